// The balloon (goal Butterfly): a coloured piece matched like a plain token that rises one cell after every
// player move, swapping with the token above; a balloon that reaches the top of its column flies away and the
// puzzle fails. Its node queues the balloons after each move and feeds new ones into the bottom row while the goal
// needs more. Owned by the board pieces.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/IActivatableMechanic.h"
#include "engine/core/MechanicNode.h"

namespace Platform {
class SoundClip;
}

namespace Quorvane::Match3 {

class ButterflyToken : public AbstractColorToken,
                       public IActivatableMechanic,
                       public ICollectableMechanic,
                       public IClampedCollectable,
                       public ICanUpdateTarget,
                       public IDoNotDespawnWhenCreatesBomb {
    PLATFORM_TYPE(ButterflyToken, AbstractColorToken, "Quorvane.Match3.Code.Token.ButterflyToken")

public:
    Platform::SoundClip* Whoosh = nullptr;

    JsonArgs GetArgs() const override;
    void Clear() override;
    void Init() override;
    void LoadArgsImpl(const JsonArgs& args) override;
    /// The first Butterfly goal still short of its amount; none otherwise.
    std::shared_ptr<PuzzleTargetInst> GetCollectableTarget() override;
    /// Collected: the balloon flies to its goal along the balloon path and counts one.
    void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                          std::shared_ptr<PuzzleTargetInst> collectableTarget) override;
    void UpdateSpriteColor() override;

    /// Rises one cell, or escapes past the top and fails the puzzle.
    void Activate() override;
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Butterfly;
    }
    std::array<int, 2> GetClampRange() const override;
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return true; }

    /// No visible cell at the point or above it in its column.
    bool HasNoCellsHereOrHigher(Platform::GridPoint point);
    /// Swaps two tokens in the model and animates them, without testing the swap for a match; the swap's sequence.
    static Platform::Sequence SimplySwap(AbstractToken* tokenA, AbstractToken* tokenB, Platform::SoundClip* whoosh,
                                         std::function<void()> onComplete, float duration);

private:
    void Escape();
};

class ButterflyMechanicNode : public MechanicNode<ButterflyMechanicNode>, public IActivatableMechanic {
    PLATFORM_TYPE(ButterflyMechanicNode, AbstractMechanicBehaviour,
                  "Quorvane.Match3.Code.Mechanic.Node.ButterflyMechanicNode")

public:
    static constexpr int kMostOnBoard = 3;

    Platform::ObjectTemplate Token;
    Platform::ObjectTemplate Ballons;  // the goal's icon

    std::vector<NodeField> Fields() override;
    void Activate() override { TryAddNew(); }

    /// After each move: every balloon, topmost first, then the node.
    static void OnMoveCompleted(const std::string& source);
    /// A new balloon in the bottom row when the goal needs one more than the board holds.
    static void TryAddNew();
    /// A bottom cell for a new balloon, the columns in random order; (-1, -1) when none fits.
    static Platform::GridPoint FindNewButterflyPoint(M3Core& core);
    /// No visible cell above the cell.
    static bool IsUpIsolated(const CellController& cell);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _moveToken = 0;
};

}  // namespace Quorvane::Match3

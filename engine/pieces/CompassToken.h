// The compass (goal Compass): points to one neighbour, turns a quarter clockwise after every move, and is collected
// only by a pop of the neighbour it points to (or an area pop over it). Owned by the board pieces.
#pragma once

#include <array>

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"

namespace Quorvane::Match3 {

class CompassToken : public AbstractToken, public ICollectableMechanic, public ICanUpdateTarget, public IDirectedPiece {
    PLATFORM_TYPE(CompassToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.CompassToken")

public:
    static const std::array<Platform::GridPoint, 4> MainDirections;  // N, E, S, W
    Platform::SceneNode* arrow = nullptr;                            // the child "Scaler/Arrow"
    Platform::GridPoint _direction = Platform::GridPoint::N;

    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Compass;
    }
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }

    void Clear() override;
    bool IsInteractive() const override { return false; }
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                          std::shared_ptr<PuzzleTargetInst> collectableTarget) override;

    /// A quarter turn clockwise.
    void OnMoveCompleted(const std::string& source);
    void SetDirection(Platform::GridPoint direction) override;
    /// Turns the arrow to the direction in 0.5 s.
    void UpdateView() override;
    int DirectionIndex() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _moveToken = 0;
};

}  // namespace Quorvane::Match3

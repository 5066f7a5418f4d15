// The colour flower (goal ColorMatch): four petals of four level colours; a pop beside it of a petal's colour fills
// that petal, a bomb fills the first open one, and the flower is collected with its last petal. Owned by the board
// pieces.
#pragma once

#include <array>

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"

namespace Quorvane::Match3 {

class ColorMatchToken : public AbstractToken, public ICollectableMechanic, public ICanUpdateTarget {
    PLATFORM_TYPE(ColorMatchToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.ColorMatchToken")

public:
    AbstractToken* _token = nullptr;  // the neighbour whose pop hit the flower last
    TokenColor _tokenColor = TokenColor::All;
    std::array<TokenColor, 4> _colors{TokenColor::All, TokenColor::All, TokenColor::All, TokenColor::All};
    std::array<Platform::SpriteView*, 4> Sprites{};  // the children "Scaler/Petal0".."Petal3"

    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::ColorMatch;
    }
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }

    void Clear() override;
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override { return IsAlmostFilled(); }
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                          std::shared_ptr<PuzzleTargetInst> collectableTarget) override;

    /// This pop fills the last petal (read when the pop starts).
    bool IsAlmostFilled() const;
    int FilledPetals() const;
    void UpdateSprites();

protected:
    void Awake() override;
};

}  // namespace Quorvane::Match3

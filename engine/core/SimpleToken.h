// The plain matchable token: one of six colours, counted for collect-tokens goals, may carry dirt.
// Owned by the match-3 core; most board tokens and every default refill are plain tokens.
#pragma once

#include <array>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/Capabilities.h"

namespace Quorvane::Match3 {

class SimpleToken : public AbstractColorToken, public ICollectableMechanic, public ICanFit {
    PLATFORM_TYPE(SimpleToken, AbstractColorToken, "Quorvane.Match3.Token.SimpleToken")

public:
    // Sprite ids of the six colours, Red first; filled from the active control on first use.
    static inline std::array<int, 6> _spriteIds{};
    static inline bool _spriteIdsFilled = false;
    // Asked when a popped plain token looks for its goal; success keeps it from being collected.
    static inline Platform::Event<SimpleToken*, M3Gravity::EventResponse&> StopCollectableEvent;

    bool CanAffectNeighbours() const override { return true; }
    bool CanBeRemovedByThisPop() const override;
    void InitColor(std::optional<TokenColor> tokenColor, bool forceLoadColor) override;
    void OnPop() override;
    std::shared_ptr<PuzzleTargetInst> GetCollectableTarget() override;
    void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                          std::shared_ptr<PuzzleTargetInst> collectableTarget) override;
    void UpdateSpriteColor() override;

    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::CollectTokens;
    }
    bool FitWith(const PuzzleTargetInst& target) const override;
    void SetUpTarget(PuzzleTargetInst& target) const override;

    // The sprite id of a colour; -1 for a colour without an entry (All).
    static int GetSpriteId(Platform::SpriteView* view, TokenColor color);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnClear();
    Platform::EventToken _clearToken = 0;
};

}  // namespace Quorvane::Match3

// The rocket basket: three hits count its timer down, then it throws up to three match bombs onto plain tokens,
// each going off where it lands, and pops itself; the duplicator: three hits, then up to four plain tokens of
// other colours take its colour, and its timer starts again. While a duplicator stands on the board the refill
// brings none of its colour. Owned by the board pieces.
#pragma once

#include "engine/core/Capabilities.h"
#include "engine/pieces/ThrowingPiece.h"

namespace Platform {
class SpriteView;
}

namespace Quorvane::Match3 {

class RocketBasket : public ThrowingPiece, public IHideInToolbar {
    PLATFORM_TYPE(RocketBasket, ThrowingPiece, "Quorvane.Match3.Mechanic.Token.RocketBasket")

public:
    bool _canPop = false;

    void Clear() override;
    bool CanBeRemovedByThisPop() const override { return _canPop; }
    /// One tick of the timer; at 0 the basket queues itself.
    void OnPop() override;
    void Activate() override;
    /// Sets off the bomb standing at the point, as a double tap would.
    static void ActivateBombByDoubleClick(Platform::GridPoint point);

protected:
    bool IsCandidate(const AbstractToken& token) const override;
    int HowMany() const override { return 3; }
    AbstractToken* MakeToken(Platform::GridPoint point) override;
    void OnLanded(AbstractToken* made) override;
    void OnFlightEnded(AbstractToken* made, Platform::SceneObject* old) override;
};

class DuplicatorToken : public ThrowingPiece, public IHandlePageUpAndDown, public ICanChangeLevelMechanic {
    PLATFORM_TYPE(DuplicatorToken, ThrowingPiece, "Quorvane.Match3.Mechanic.Token.DuplicatorToken")

public:
    TokenColor _tokenColor = TokenColor::Orange;
    Platform::SpriteView* TokenSprite = nullptr;  // "Scaler/Token"
    int _intValue = 0;

    TokenColor DuplicatorColor() const { return _tokenColor; }
    /// Its colour, so that the colour weights leave it out of the refill.
    TokenColor Color() const override { return _tokenColor; }
    /// A coloured piece that never joins a run.
    bool IsReadyForMatching() const override { return false; }

    JsonArgs GetArgs() const override;
    void Clear() override;
    bool CanBeRemovedByThisPop() const override { return false; }
    void LoadArgsImpl(const JsonArgs& args) override;
    void OnPop() override;
    void Activate() override;
    void OnPageUp() override;
    void OnPageDown() override;
    int IntValue() const override { return _intValue; }
    /// The level keys step the colour: up for a larger value, down otherwise.
    void SetIntValue(int value) override;
    int ValuesLimit() const override;
    void ShiftColor(int shift);

protected:
    void Awake() override;
    bool IsCandidate(const AbstractToken& token) const override;
    int HowMany() const override { return 4; }
    AbstractToken* MakeToken(Platform::GridPoint point) override;
    void OnLanded(AbstractToken* made) override;
    void OnFlightEnded(AbstractToken* made, Platform::SceneObject* old) override;

private:
    void UpdateSprite();
};

}  // namespace Quorvane::Match3

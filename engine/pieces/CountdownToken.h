// The countdown token (goal CountdownTokens): a coloured token matched like a plain one that counts down by one
// after every player move; when one reaches 0 the puzzle fails after a chain of blasts over every countdown token.
// Levels may let the refill drop new ones. Owned by the board pieces.
#pragma once

#include "engine/core/AbstractColorToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/IActivatableMechanic.h"
#include "platform/tween/Tween.h"

namespace Platform {
class TextLabel;
}

namespace Quorvane::Match3 {

class CountdownToken : public AbstractColorToken,
                       public IActivatableMechanic,
                       public ICollectableMechanic,
                       public IClampedCollectable,
                       public ICanChangeLevelMechanic {
    PLATFORM_TYPE(CountdownToken, AbstractColorToken, "Quorvane.Match3.Mechanic.Token.CountdownToken")

public:
    static constexpr const char* MovesKey = "Counter";
    static constexpr int InitValue = 10;
    static constexpr int kMostCounter = 99;
    static constexpr float kChainStep = 0.3f;

    Platform::TextLabel* Text = nullptr;  // "Scaler/Text"
    int _intValue = InitValue;

    JsonArgs GetArgs() const override;
    void InitColor(std::optional<TokenColor> tokenColor, bool forceLoadColor) override;
    void LoadArgsImpl(const JsonArgs& args) override;
    void OnPop() override;
    /// Registers the level's countdown setting and starts at its "newValue".
    void Init() override;
    void UpdateSpriteColor() override;

    /// One less; at 0 the puzzle fails.
    void Activate() override;
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::CountdownTokens;
    }
    std::array<int, 2> GetClampRange() const override;
    int IntValue() const override { return _intValue; }
    /// Kept within 0..99.
    void SetIntValue(int value) override;
    int ValuesLimit() const override { return kMostCounter + 1; }
    /// The blasts over every countdown token, this one first, 0.3 s apart; the display is told at the end.
    Platform::Sequence FailWithBlasts();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateCounter();

    Platform::EventToken _moveToken = 0;
};

}  // namespace Quorvane::Match3

// A bonus piece of the line mode: a coloured token with a level, shown as a number, that sets its reach. Joins a
// line of its colour like a plain token. Owned by the board pieces; base of the line bombs and the converter.
#pragma once

#include "engine/core/AbstractColorToken.h"
#include "engine/core/Capabilities.h"

namespace Platform {
class SpriteView;
class TextLabel;
}  // namespace Platform

namespace Quorvane::Match3 {

class AbstractLineBonus : public AbstractColorToken, public ICanChangeLevelMechanic {
    PLATFORM_TYPE(AbstractLineBonus, AbstractColorToken, "Quorvane.Match3.Mechanic.Token.AbstractLineBonus")

public:
    static constexpr int MinLevel = 1;

    Platform::TextLabel* Text = nullptr;     // "Scaler/Text"
    Platform::SpriteView* Symbol = nullptr;  // "Scaler/Symbol": the kind's mark, drawn by the kinds
    int _intValue = MinLevel;

    JsonArgs GetArgs() const override;
    void Clear() override;
    void InitColor(std::optional<TokenColor> tokenColor, bool forceLoadColor) override;
    void LoadArgsImpl(const JsonArgs& args) override;
    void UpdateSpriteColor() override;

    int IntValue() const override { return _intValue; }
    /// Keeps the level within [MinLevel, MaxLevel].
    void SetIntValue(int value) override;
    int ValuesLimit() const override;
    virtual int MaxLevel() const = 0;

protected:
    void Awake() override;
};

}  // namespace Quorvane::Match3

/*
 * Stores, shows and restores the colour and level of a line bonus. Every level change made here
 * goes through SetIntValue, which holds the range and rewrites the label, so code that sets
 * _intValue directly would bypass both. The upper end of the range comes from the derived kind's
 * MaxLevel.
 */
#include "engine/pieces/AbstractLineBonus.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/JsonArgs.h"
#include "engine/core/SimpleToken.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {
constexpr const char* kColorKey = "color";
constexpr const char* kLevelKey = "lineBombLevel";
}  // namespace

void AbstractLineBonus::Awake() {
    AbstractColorToken::Awake();
    if (Platform::SceneObject* text = Object().FindChild("Scaler/Text"))
        Text = text->GetComponent<Platform::TextLabel>();
    if (Platform::SceneObject* symbol = Object().FindChild("Scaler/Symbol"))
        Symbol = symbol->GetComponent<Platform::SpriteView>();
}

JsonArgs AbstractLineBonus::GetArgs() const {
    JsonArgs args = AbstractColorToken::GetArgs();
    args.ints.insert_or_assign(kColorKey, static_cast<int>(Color()));
    args.ints.insert_or_assign(kLevelKey, _intValue);
    return args;
}

void AbstractLineBonus::Clear() {
    AbstractColorToken::Clear();
    // A cleared piece goes back to level 1, with its label, so a reused one does not keep its old
    // reach.
    SetIntValue(MinLevel);
}

void AbstractLineBonus::InitColor(std::optional<TokenColor> tokenColor, bool forceLoadColor) {
    SetStoredOrRandomColor(tokenColor, forceLoadColor);
}

void AbstractLineBonus::LoadArgsImpl(const JsonArgs& args) {
    if (args.ints.empty()) return;
    const int* color = args.ints.get(kColorKey);
    // The colour decides whether anything is loaded: without it a stored level is ignored too.
    if (!color) return;
    SetColor(static_cast<TokenColor>(*color));
    const int* level = args.ints.get(kLevelKey);
    // Arguments with a colour but no level give the lowest level, not the one the piece had.
    SetIntValue(level ? *level : MinLevel);
}

void AbstractLineBonus::UpdateSpriteColor() {
    if (!sprite) return;
    // A sprite id of 0 or more wins; a negative one falls back to a sprite named after the colour.
    // For TokenColor::All with no id the sprite is left alone.
    if (const int id = SimpleToken::GetSpriteId(sprite, Color()); id >= 0)
        sprite->SetSprite(id);
    else if (Color() != TokenColor::All)
        sprite->SetSprite("NewToken" + std::string(Platform::EnumName(Color())));
}

void AbstractLineBonus::SetIntValue(int value) {
    // With a MaxLevel of 6, a value of 9 becomes 6 and 0 becomes 1.
    _intValue = std::clamp(value, MinLevel, MaxLevel());
    if (Text) Text->SetText(std::to_string(_intValue));
}

int AbstractLineBonus::ValuesLimit() const {
    // Sets no practical bound; the real limit is applied in SetIntValue.
    return std::numeric_limits<int>::max();
}

}  // namespace Quorvane::Match3

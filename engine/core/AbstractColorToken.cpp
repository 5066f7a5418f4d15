/*
 * Assigns and draws token colours within the limits of the current level. The level's colour count
 * acts as a cut-off index into ColorList, so the order of that list decides which colours a level
 * can use. SetColor and RandomColor share this limit through LevelColors, while SimplySetColor
 * bypasses it.
 */
#include "engine/core/AbstractColorToken.h"

#include <algorithm>
#include <span>

#include "engine/core/M3Core.h"
#include "engine/core/RandomUtils.h"

namespace Quorvane::Match3 {

const std::array<TokenColor, 6> AbstractColorToken::ColorList{TokenColor::Blue, TokenColor::Green,  TokenColor::Purple,
                                                              TokenColor::Red,  TokenColor::Yellow, TokenColor::Orange};

namespace {
int LevelColors() {
    M3Core* core = M3Core::Instance();
    const int colors = core ? core->colors : static_cast<int>(AbstractColorToken::ColorList.size());
    return std::clamp(colors, 0, static_cast<int>(AbstractColorToken::ColorList.size()));
}
}  // namespace

int AbstractColorToken::IndexOfColor(TokenColor color) {
    auto it = std::find(ColorList.begin(), ColorList.end(), color);
    return it == ColorList.end() ? -1 : static_cast<int>(it - ColorList.begin());
}

void AbstractColorToken::SetColor(TokenColor value) {
    _color = value == TokenColor::All ? TokenColor::Red : value;
    // With 4 level colours, Yellow (index 4) is redrawn and Red (3) stays. All has already become
    // Red here, so with 3 colours it is redrawn too. A colour missing from the list has index -1
    // and is kept.
    if (IndexOfColor(_color) >= LevelColors()) _color = RandomColor();
    UpdateSpriteColor();
}

void AbstractColorToken::SimplySetColor(TokenColor color) {
    _color = color;
    UpdateSpriteColor();
}

TokenColor AbstractColorToken::RandomColor() {
    M3Core* core = M3Core::Instance();
    std::span<const TokenColor> used(ColorList.data(), static_cast<std::size_t>(LevelColors()));
    // Without a core, all six colours weigh 100 and are equally likely.
    return Utils::CollectionUtils::RandomUtils::Random(
        used, [core](TokenColor c) { return core ? core->GetColorWeight(c) : 100; });
}

void AbstractColorToken::OnPop() {
    M3Core::OnColorTokenPopped(this);
}

TokenColor AbstractColorToken::ShiftColorBy(TokenColor colour, int shift) {
    const int index = IndexOfColor(colour);
    M3Core* core = M3Core::Instance();
    const int colours =
        std::clamp(core ? core->colors : static_cast<int>(ColorList.size()), 1, static_cast<int>(ColorList.size()));
    // With 5 colours, Yellow shifted by 1 gives 5, held at 4, so it stays Yellow. The count is at
    // least 1 to keep the upper bound from falling below 0.
    return ColorList[static_cast<std::size_t>(std::clamp(index + shift, 0, colours - 1))];
}

void AbstractColorToken::SetStoredOrRandomColor(std::optional<TokenColor> tokenColor, bool forceLoadColor) {
    M3Core* core = M3Core::Instance();
    // Even a forced colour goes through SetColor and its level limit.
    if (tokenColor && ((core && core->loadColors) || forceLoadColor))
        SetColor(*tokenColor);
    else
        SetColor(RandomColor());
}

}  // namespace Quorvane::Match3

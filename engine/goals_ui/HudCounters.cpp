/*
 * Supplies the HUD counters with their pictures and turns new values into text. UpdateValue stores
 * the text in the counter's one setting and hands that setting to the wrapped list for redrawing.
 * Icons and board sizes are looked up through singletons at each call, so a counter may exist
 * before the editor node or the core does.
 */
#include "engine/goals_ui/HudCounters.h"

#include <vector>

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Templates.h"
#include "engine/core/TemplateNodes.h"

namespace Quorvane::Match3::UI {

namespace {

// The result points into the node itself, so it is valid only as long as that node.
const Platform::ObjectTemplate* EditorIcon(Platform::ObjectTemplate EditorMechanicNode::*icon) {
    EditorMechanicNode* node = EditorMechanicNode::Instance();
    return node ? &(node->*icon) : nullptr;
}

Board* CoreBoard() {
    M3Core* core = M3Core::Instance();
    return core ? core->Board() : nullptr;
}

}  // namespace

void ResponsiveSimpleWrappedItem::UpdateValue(const std::string& text) {
    setting.text = text;
    UpdateItems(std::vector<ResponsiveSetting*>{&setting});
}

const Platform::ObjectTemplate* ResponsiveMovesSimpleWrappedItem::Picture() const {
    return EditorIcon(&EditorMechanicNode::MovesLeftIcon);
}

// The template is kept in the mutable member because the caller receives a pointer to it; the next
// call overwrites it.
const Platform::ObjectTemplate* ResponsiveRainbowSimpleWrappedItem::Picture() const {
    _picture = M3Templates::Instance().GetTokenByName("RainbowToken");
    return _picture ? &_picture : nullptr;
}

const Platform::ObjectTemplate* ResponsiveColorsSimpleWrappedItem::Picture() const {
    return EditorIcon(&EditorMechanicNode::ColorsIcon);
}

// Without a core or a board the old text stays and nothing is redrawn.
void ResponsiveWidthSimpleWrappedItem::UpdateValue() {
    if (Board* board = CoreBoard()) UpdateValue(std::to_string(board->Width()));
}

const Platform::ObjectTemplate* ResponsiveWidthSimpleWrappedItem::Picture() const {
    return EditorIcon(&EditorMechanicNode::WidthIcon);
}

void ResponsiveHeightSimpleWrappedItem::UpdateValue() {
    if (Board* board = CoreBoard()) UpdateValue(std::to_string(board->Height()));
}

const Platform::ObjectTemplate* ResponsiveHeightSimpleWrappedItem::Picture() const {
    return EditorIcon(&EditorMechanicNode::HeightIcon);
}

}  // namespace Quorvane::Match3::UI

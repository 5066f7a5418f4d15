/*
 * Holds what the line bombs share: the debris on a pop, the coloured sprites, the test for turning
 * another bomb, and the cells a blast covers. The blast cells are returned in a fixed order from
 * the centre outward, either along the bomb's directions or over the converter's area. Cells are
 * not checked against the board here.
 */
#include "engine/pieces/AbstractLineBombToken.h"

#include <algorithm>
#include <cstdlib>

#include "engine/control/line/LineControl.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/LineConverterToken.h"
#include "platform/draw/SpriteView.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

void AbstractLineBombToken::OnPop() {
    AbstractLineBonus::OnPop();
    if (StoneMechanicNode* node = StoneMechanicNode::Instance()) ShowDebrisTween(node->RockDebris);
}

void AbstractLineBombToken::UpdateSpriteColor() {
    const std::string name = Control::LineControl::GetSpriteNameByColor(Color());
    // Without a name for the colour both sprites stay as they are.
    if (name.empty()) return;
    if (sprite) sprite->SetSprite(name + "_BG");
    if (Symbol) Symbol->SetSprite(name + SymbolSuffix());
}

bool AbstractLineBombToken::CanRotate(AbstractToken* nextBomb) {
    auto* next = dynamic_cast<AbstractLineBombToken*>(nextBomb);
    // It is the reached bomb that would turn, so its own inverted kind is asked for, not this
    // bomb's.
    if (!next || next->InvertedTokenName().empty()) return false;
    const auto& mine = LineBombDirections();
    for (GridPoint d : next->LineBombDirections())
        if (std::find(mine.begin(), mine.end(), d) != mine.end()) return true;
    return false;
}

AbstractToken::OrderedSet<GridPoint> BaseLineBombToken::SelectVictims() {
    OrderedSet<GridPoint> cells;
    const int level = IntValue();
    // Distance is the outer loop, so all directions advance together. Level 2 with directions
    // (1,0) and (-1,0) gives x offsets 0, 1, -1, 2, -2; at distance 0 every direction names the
    // own cell, which the set keeps once.
    for (int i = 0; i <= level; ++i)
        for (GridPoint d : LineBombDirections()) cells.Add(Point + GridPoint{d.x * i, d.y * i});
    return cells;
}

Utils::CollectionUtils::OrderedSet<GridPoint> AreaVictims(GridPoint point, int level) {
    const auto area = LineConverterToken::GetPoints(point, level);
    std::vector<GridPoint> cells(area.begin(), area.end());
    // The area comes unordered; the blast walks it outward so its order is the same on every run.
    auto distance = [point](GridPoint c) { return std::abs(c.x - point.x) + std::abs(c.y - point.y); };
    std::sort(cells.begin(), cells.end(), [&](GridPoint a, GridPoint b) {
        // Ties in distance are broken by row and then column, leaving no two different cells
        // equal. Around (0,0), neighbours at distance 1 come as (0,-1), (-1,0), (1,0), (0,1).
        if (distance(a) != distance(b)) return distance(a) < distance(b);
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    // Starting the set with the centre puts it first even if the area leaves it out, and a repeat
    // from the area is dropped.
    Utils::CollectionUtils::OrderedSet<GridPoint> victims{point};
    for (GridPoint c : cells) victims.Add(c);
    return victims;
}

}  // namespace Quorvane::Match3

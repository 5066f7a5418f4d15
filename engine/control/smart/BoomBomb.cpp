#include "engine/control/smart/BoomBomb.h"

#include <vector>

#include "engine/control/ClassicM3Control.h"
#include "engine/control/smart/BoomBombFinal.h"
#include "engine/control/smart/SmartM3Utils.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/TemplateNodes.h"
#include "platform/draw/SpriteView.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;

void BoomBomb::OnEnable() {
    AbstractSmartM3Bomb::OnEnable();
    _removedByPopToken = OnRemovedByPopEvent.Subscribe([this] { OnRemovedByPop(); });
}

void BoomBomb::OnDisable() {
    // The awaited neighbour's subscription stays: the bomb is pooled right after its removal and the neighbour
    // goes a moment later.
    OnRemovedByPopEvent.Unsubscribe(_removedByPopToken);
    _removedByPopToken = {};
    AbstractSmartM3Bomb::OnDisable();
}

void BoomBomb::UpdateSpriteColor() {
    if (sprite) sprite->SetSprite("Bomb_" + std::string(Platform::EnumName(_color)));
}

void BoomBomb::GetBombPoints(GridPoint point, PointSet& bombPoints, int charges) {
    if (charges <= 0) return;
    for (GridPoint d : {GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W, GridPoint::NE, GridPoint::SE,
                        GridPoint::SW, GridPoint::NW})
        bombPoints.Add(point + d);
    if (charges < 2) return;
    for (int x = point.x - 2; x <= point.x + 2; ++x)
        for (int y = point.y - 2; y <= point.y + 2; ++y) bombPoints.Add(GridPoint(x, y));
}

BoomBomb::PointSet BoomBomb::GetTargetPoints() {
    PointSet area;
    area.Add(Point);
    if (_comboBomb == "RocketBomb")
        SmartM3Utils::BombAndRocketPoints(Point, area);
    else
        GetBombPoints(Point, area, _charges);
    return area;
}

void BoomBomb::OnPop() {
    AbstractSmartM3Bomb::OnPop();
    Boom();
}

void BoomBomb::Boom() {
    SmartM3Utils::SmartBlast blast;
    blast.area = GetTargetPoints();
    if (blast.area.Empty()) return;
    blast.host = this;
    blast.bomb = this;
    blast.lockMessage = "BoomBomb";
    blast.hasCarpet = IsOnCarpet();
    SmartM3Utils::Blast(blast);
}

void BoomBomb::OnRemovedByPop() {
    // A combo was its only blast; a passive partner blasts nothing.
    if (!_comboBomb.empty() || _charges <= 0) return;
    M3Core* core = Core();
    Board* b = board();
    if (!core || !b) return;
    if (auto* node = SmartM3MechanicNode::Instance())
        if (auto* second =
                dynamic_cast<BoomBombFinal*>(b->AddByPoint(Point, node->BoomBombFinal, TokenColor::All, nullptr))) {
            second->SetPower(_charges);
            core->ReadyToActivateTokens.Add(second);
        }

    // The run this bomb led makes no bomb in the pop pipeline; its bomb goes to the upper neighbour instead.
    const std::shared_ptr<PopContext> context = popContext;
    if (!context || context->tokens.Empty() || context->tokens[0] != this) return;
    auto* classic = dynamic_cast<ClassicM3Control*>(core->Control());
    if (!classic) return;
    const std::vector<AbstractToken*> run(context->tokens.begin(), context->tokens.end());
    if (!classic->ClassicM3Control::IsCreatesBomb(*context, run, context->host)) return;
    _testBombTokenName = classic->GetBombTokenName(run, *context);

    AbstractToken* upper = nullptr;
    for (AbstractToken* t : run)
        if (t && Platform::ManhattanDistance(t->Point, Point) == 1 && (!upper || t->Point.y > upper->Point.y))
            upper = t;
    if (!upper) return;
    const GridPoint cell = upper->Point;
    AbstractToken* onCell = b->GetToken(cell);
    if (onCell && onCell->IsFree()) {
        if (AbstractToken* previous = _testToken.Get())
            previous->OnRemovedByPopEvent.Unsubscribe(_testTokenSubscription);
        _testToken = Platform::Ref<AbstractToken>(onCell);
        _testTokenSubscription = onCell->OnRemovedByPopEvent.Subscribe([self = Platform::Ref<BoomBomb>(this)] {
            if (BoomBomb* bomb = self.Get()) bomb->TestHandler();
        });
        return;
    }
    // An occupied cell whose token is not free takes nothing.
    PlaceRunBomb(cell);
}

void BoomBomb::TestHandler() {
    AbstractToken* token = _testToken.Get();
    if (!token) return;
    token->OnRemovedByPopEvent.Unsubscribe(_testTokenSubscription);
    _testTokenSubscription = {};
    _testToken = nullptr;
    const std::shared_ptr<PopContext>& context = token->GetPopContext();
    if (!context || context->tokens.Empty()) return;
    // Removed by the same run: the run's bomb takes its cell.
    if (context->tokens[0] == this) PlaceRunBomb(token->Point);
}

void BoomBomb::PlaceRunBomb(GridPoint cell) {
    // The bomb keeps the random colour of its Clear: no InitBomb, no sound and no appearance effect.
    if (Board* b = board(); b && !_testBombTokenName.empty()) b->AddByPoint(cell, _testBombTokenName, TokenColor::All);
}

}  // namespace Quorvane::Match3::Control

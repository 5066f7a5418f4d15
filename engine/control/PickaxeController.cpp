/*
 * Applies the pickaxe to one cell in two stages: the area and its tokens are fixed and locked at
 * the tap, and the pop follows in the callback the display runs. A free rainbow takes its own path
 * and fires a random pop, a piece immune to the pickaxe ends the use at once, and a normal bomb
 * widens the area to its victims. PickaxeController separately builds the strike animation.
 */
#include "engine/control/PickaxeController.h"

#include <memory>
#include <vector>

#include "engine/control/ClassicM3Control.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/control/bombs/MatchBombs.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/BoardUIServices.h"
#include "engine/core/Capabilities.h"
#include "engine/core/IM3UIController.h"
#include "platform/audio/SoundClip.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Control {

void ApplyPickaxeBooster(ClassicM3Control& control, Platform::GridPoint point) {
    M3Core* core = control.m3Core.Get();
    Board* board = control.board.Get();
    if (!core || !board) return;
    auto* ui = core->UIController();
    if (!ui) return;
    Utils::CollectionUtils::OrderedSet<Platform::GridPoint> points;
    points.Add(point);
    AbstractToken* host = board->GetToken(point);

    // A rainbow that isn't free skips this branch and goes through the checks below.
    if (host && host->IsRainbow() && host->IsFree()) {
        Platform::Ref<ClassicM3Control> self(&control);
        ui->PopByPickaxe(point, [self, point] {
            if (!self || !self->board) return;
            // The rainbow may have left the cell while the tool played.
            if (auto* rainbow = dynamic_cast<RainbowToken*>(self->board->GetToken(point))) rainbow->RainbowRandomPop();
            if (M3Core* c = self->m3Core.Get())
                if (auto* display = c->UIController()) display->OnPopComplete();
        });
        return;
    }
    // An empty cell has a null host, which passes this test and goes on to the pop.
    if (dynamic_cast<IImmuneToPickaxe*>(host)) return;
    if (host && host->IsNormalBomb())
        for (const Platform::GridPoint& victim : host->SelectVictims()) points.Add(victim);

    auto context = std::make_shared<PopTokensHandler::PopContext>();
    context->host = host;
    // The points are given as well as the tokens, because PopTokens puts placeholders on empty
    // visible cells among them.
    context->points = points;
    // Held by their moving marks until the tool lands.
    context->tokens = board->Lock(core->GetBombReadyTokensByPoints({points.begin(), points.end()}), "Lock");
    context->affectNeighbours = true;
    // Unlike a bomb set off by tapping, this path neither sets byPlayer nor counts a step.
    context->byPickaxe = true;

    Platform::Ref<ClassicM3Control> self(&control);
    // The lambda shares ownership of the context, so the area chosen at the tap survives until the
    // tool lands. Completion is reported even when there is no pop handler.
    ui->PopByPickaxe(point, [self, context] {
        if (!self) return;
        if (auto* pop = self->popTokensHandler.Get()) pop->PopTokens(context);
        if (M3Core* c = self->m3Core.Get())
            if (auto* display = c->UIController()) display->OnPopComplete();
    });
}

Platform::Sequence PickaxeController::Hit(const Platform::SoundClip* clip) {
    // Raised when the strike is built, before any of its animation plays.
    UsePickaxeEvent.Raise();
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    if (Platform::SceneObject* center = Object().FindChild("Center")) {
        // Both turns are relative: the first swings to 50 degrees, the second by -70 to end at -20
        // from the starting pose. With the fade the strike lasts 0.3 + 0.3 + 0.3 = 0.9 seconds.
        sequence.Append(Platform::DOLocalRotate(center->Node(), 50.0f, 0.3f, Platform::RotateMode::LocalAxisAdd));
        sequence.Append(Platform::DOLocalRotate(center->Node(), -70.0f, 0.3f, Platform::RotateMode::LocalAxisAdd)
                            .SetEase(Platform::EaseKind::InExpo));
    }
    if (clip)
        sequence.AppendCallback([clip] {
            if (IBoardUIServices* ui = BoardUIServices(); ui && clip->IsValid()) ui->PlayEngineOneShot(*clip, 1.0f);
        });
    if (auto* view = Object().GetComponentInChildren<Platform::SpriteView>())
        sequence.Append(Platform::DOFade(*view, 0.0f, 0.3f));
    return sequence;
}

}  // namespace Quorvane::Match3::Control

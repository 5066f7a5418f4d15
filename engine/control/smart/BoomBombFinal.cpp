#include "engine/control/smart/BoomBombFinal.h"

#include "engine/control/smart/BoomBomb.h"
#include "engine/control/smart/SmartM3Utils.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Templates.h"
#include "engine/core/TemplateNodes.h"
#include "platform/core/Ref.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Control {

namespace {
Platform::Ref<AbstractToken> s_templateBoomBomb;
}  // namespace

AbstractToken* BoomBombFinal::TemplateBoomBomb() {
    if (AbstractToken* live = s_templateBoomBomb.Get()) return live;
    if (!Platform::Engine::Exists()) return nullptr;
    const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName("BoomBomb");
    if (!templ) return nullptr;
    // Kept under an inactive holder, so the copy never wakes into play; it goes with the node on Clear.
    auto* node = SmartM3MechanicNode::Instance();
    Platform::Engine& engine = Platform::Engine::Instance();
    Platform::SceneObject* holder = node ? node->Object().FindChild("TemplateTokens") : nullptr;
    if (!holder) {
        holder = engine.CreateObject("TemplateTokens", node ? &node->Object() : nullptr);
        if (!holder) return nullptr;
        holder->SetActive(false);
    }
    Platform::SceneObject* copy = engine.Instantiate(templ, holder);
    s_templateBoomBomb = Platform::Ref<AbstractToken>(copy ? copy->GetComponent<AbstractToken>() : nullptr);
    return s_templateBoomBomb.Get();
}

void BoomBombFinal::Activate() {
    Boom();
}

void BoomBombFinal::Boom() {
    Board* b = board();
    // Already gone (the board was cleared or another pop took it).
    if (!b || !b->ContainsTokenV2(this)) return;
    SmartM3Utils::SmartBlast blast;
    blast.area.Add(Point);
    BoomBomb::GetBombPoints(Point, blast.area, _charges);
    if (blast.area.Empty()) return;
    _host = TemplateBoomBomb();
    blast.host = _host ? _host : this;
    blast.bomb = this;
    blast.lockMessage = "BoomBombFinal";
    blast.hasCarpet = SmartM3Utils::HasCarpet(Point);
    blast.targetPoint = Point;
    // Immune while free, so only its own blast takes it.
    blast.extraTokens.push_back(this);
    SmartM3Utils::Blast(blast);
}

}  // namespace Quorvane::Match3::Control

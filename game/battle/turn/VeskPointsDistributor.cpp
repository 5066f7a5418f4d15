/*
 * Scores board pops for the player's knights and sends coloured spheres from the popped tokens to
 * them. The distributor takes a pop as a whole: the first token's arrow goes out, the maps get
 * their missing entries, then the living knights' weapons add to them. The dust handler works
 * token by token from a separate event and leaves the points alone; its set records the spheres
 * still flying. Both ask the wave handler for the living knights at the moment of the pop, so a
 * knight that has fallen by then gets neither points nor dust.
 */
#include "game/battle/turn/VeskPointsDistributor.h"

#include "engine/core/AbstractToken.h"
#include "game/battle/field/BattlefieldHandler.h"
#include "game/battle/turn/ColorSphere.h"
#include "game/battle/turn/CratePopHandler.h"
#include "game/battle/turn/TurnDispatchers.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/TextFormat.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::Battlefield {

using Board::Knight::VeskKnight;
using Quorvane::Match3::TokenColor;

void VeskPointsDistributor::OnEnable() {
    _popToken = Quorvane::Match3::Control::PopTokensHandler::PopTokensEvent.Subscribe(
        [this](Quorvane::Match3::Control::PopContext& context) { OnPopTokens(context); });
    // With count starting at 1 and rising here, the average in OnPopTokens has a non-zero divisor
    // from the first pop.
    _turnToken = PlayerNextTurnDispatcher::GameTurnStartEvent.Subscribe([this] { ++count; });
}

void VeskPointsDistributor::OnDisable() {
    Quorvane::Match3::Control::PopTokensHandler::PopTokensEvent.Unsubscribe(_popToken);
    PlayerNextTurnDispatcher::GameTurnStartEvent.Unsubscribe(_turnToken);
}

void VeskPointsDistributor::FireArrowOf(const Quorvane::Match3::AbstractToken& first) {
    auto save = App::Json::Persistence::Save();
    const auto record = save ? save->GetArrowJsonByTokenColor(first.Color()) : nullptr;
    // No save, or no arrow for this colour, is an ordinary case and ends silently; a record
    // without a card template is logged below.
    if (!record) return;
    UI::CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    const Platform::ObjectTemplate arrow =
        cards ? cards->GetArrowTemplateByName(record->name) : Platform::ObjectTemplate();
    if (!arrow) {
        Platform::Log::Warning("No arrow card " + record->name);
        return;
    }
    CratePopHandler::BoomArrow(first.Point, Platform::GridPoint::N, arrow, *record, first.Color());
}

// Drops the points but leaves totalTokens and count alone, so the average runs on across clears.
void VeskPointsDistributor::Clear() {
    pointsMap.clear();
    mpMap.clear();
}

void VeskPointsDistributor::Init() {
    const VeskKnightsWaveHandler* waves = knightsWaveHandler.Get();
    if (!waves) return;
    for (VeskKnight* knight : VeskKnightsWaveHandler::Living(waves->knights)) {
        // try_emplace leaves an existing entry as it is, so points from earlier pops survive: a
        // knight at 12 stays at 12, a newcomer starts at 0.
        pointsMap.try_emplace(knight, 0.0f);
        mpMap.try_emplace(knight, 0.0f);
    }
}

void VeskPointsDistributor::OnPopTokens(Quorvane::Match3::Control::PopContext& context) {
    if (context.tokens.Empty()) return;
    Quorvane::Match3::AbstractToken* first = context.tokens[0];
    // A null first token is treated like a colourless one: no arrow, but the rest of the pop is
    // still scored.
    const TokenColor firstColor = first ? first->Color() : TokenColor::All;
    if (first && firstColor != TokenColor::All && !disableArrows) FireArrowOf(*first);
    Init();
    if (const VeskKnightsWaveHandler* waves = knightsWaveHandler.Get())
        for (VeskKnight* knight : VeskKnightsWaveHandler::Living(waves->knights)) {
            const Board::Knight::Weapon::VeskWeapon* weapon = knight->weaponInst.Get();
            if (!weapon) continue;
            for (Quorvane::Match3::AbstractToken* token : context.tokens)
                if (token) weapon->ScorePointsByTokenColor(token->Color(), pointsMap, mpMap);
        }
    totalTokens += static_cast<int>(context.tokens.Count());
    // Tokens per game turn, not per pop: pops of 3 and 5 tokens with count at 2 give 8 / 2 = 4.
    // Null entries are in the total although scoring skips them.
    avgTokens = static_cast<float>(totalTokens) / static_cast<float>(count);
    Platform::Log::Info("it: " + std::to_string(count) + " avg:" + Platform::FormatFloat(avgTokens));
}

void ColorDustHandler::OnEnable() {
    _clearToken = Board::BattlefieldHandler::ClearEvent.Subscribe([this] { Clear(); });
    _poppedToken = Quorvane::Match3::AbstractToken::SubscribeTokenPopped(
        [this](Quorvane::Match3::AbstractToken* token) { OnTokenPopped(token); });
}

void ColorDustHandler::OnDisable() {
    Board::BattlefieldHandler::ClearEvent.Unsubscribe(_clearToken);
    Quorvane::Match3::AbstractToken::UnsubscribeTokenPopped(_poppedToken);
}

void ColorDustHandler::OnTokenPopped(Quorvane::Match3::AbstractToken* token) {
    if (token && token->Color() != TokenColor::All) CheckColor(*token);
}

void ColorDustHandler::CheckColor(const Quorvane::Match3::AbstractToken& token) {
    const VeskKnightsWaveHandler* waves = knightsWaveHandler.Get();
    App::Node::VeskMechanicNode* vesk = App::Node::Nodes::GetVesk();
    if (!waves || !vesk || !vesk->SphereOfColor) return;
    const TokenColor color = token.Color();
    const Platform::Vec3 towardsCamera{0.0f, 0.0f, -kTowardsCamera};
    Platform::Engine& engine = Platform::Engine::Instance();
    for (VeskKnight* knight : VeskKnightsWaveHandler::Living(waves->knights)) {
        const bool own = knight->ContainsColor(color);
        const Board::Knight::Weapon::VeskWeapon* weapon = knight->weaponInst.Get();
        // A matching colour wins over a neutral weapon, so a knight gets at most one sphere per
        // token.
        if (!own && !(weapon && weapon->neutralColor)) continue;
        Platform::SceneObject* sphere = engine.Instantiate(vesk->SphereOfColor);
        if (ColorSphere* dust = sphere->GetComponent<ColorSphere>()) {
            if (own) {
                dust->SetColor(color);
            } else {
                if (Platform::ParticleEffect* particles = dust->particleSystem.Get())
                    particles->startSize = kNeutralSphereSize;
                dust->SetColor(TokenColor::All);
            }
        }
        sphere->Node().SetPosition(token.Node().Position() + towardsCamera);
        // The target is the knight's position at launch; a knight that moves during the flight is
        // not followed. The callback holds Refs because the handler or the sphere may be gone when
        // the tween ends.
        Platform::DOMove(sphere->Node(), knight->Object().Node().Position() + towardsCamera, kFlightSeconds)
            .OnKill([self = Platform::Ref<ColorDustHandler>(this), sphere,
                     alive = Platform::Ref<Platform::SceneObject>(sphere)] { OnSphereLanded(self, sphere, alive); });
        colorDust.insert(sphere);
    }
}

// The raw pointer serves only as the key to erase and is not dereferenced; alive tells whether an
// object is left to destroy. After a Clear the erase simply finds nothing.
void ColorDustHandler::OnSphereLanded(const Platform::Ref<ColorDustHandler>& handler, Platform::SceneObject* sphere,
                                      const Platform::Ref<Platform::SceneObject>& alive) {
    if (ColorDustHandler* dust = handler.Get()) dust->colorDust.erase(sphere);
    if (Platform::SceneObject* obj = alive.Get()) Platform::Engine::Instance().Destroy(obj);
}

}  // namespace Mirelock::Battlefield

/*
 * Turns the pop of a trinket's board token into shots, and gives the trinket bomb its victims and
 * its saved form. While enabled, a shot behaviour listens to the pop event that all tokens share
 * and reacts only to its own token. The subclass then chooses template, direction and timing, and
 * the common Fire has the factory build the shot and launches it. The swap-directed behaviour also
 * listens to swaps, because the direction must be recorded before the pop that uses it.
 */
#include "game/battle/trinket/TrinketShots.h"

#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/spell/FlyingShot.h"
#include "game/battle/spell/ShotFactory.h"
#include "game/battle/spell/ShotPaths.h"
#include "game/battle/trinket/TrinketHandler.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskMechanicNode.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Spell {

using Quorvane::Match3::AbstractToken;

namespace {

Projectile::VeskProjectileFactory* Factory() {
    VeskReferences* references = VeskReferences::Instance();
    Platform::SceneComponent* component = references ? references->veskProjectileFactory.Get() : nullptr;
    // The cast of a null pointer gives null, so an absent references object, an empty reference
    // and a component of another type all end in the same warning and a null result.
    auto* factory = dynamic_cast<Projectile::VeskProjectileFactory*>(component);
    if (!factory) Platform::Log::WarningOnce("The battle has no projectile factory: the trinkets' shots do not fly");
    return factory;
}

const Platform::Vec3 kNorth(0.0f, 1.0f, 0.0f);

}  // namespace

// ---- the shared part ------------------------------------------------------------------------------------------------

bool TrinketShotBehaviour::Fire(const Platform::ObjectTemplate& projectile, TrinketHandler* trinket,
                                Platform::GridPoint cell, Platform::Vec3 direction, std::optional<bool> sine) {
    Projectile::VeskProjectileFactory* factory = Factory();
    Projectile::VeskProjectile* shot = factory ? factory->CreateProjectile(projectile, trinket, std::nullopt) : nullptr;
    if (!shot) return false;
    // The flag is set before Run, so the shot starts its flight with it. A shot without a
    // GeneticProjectile part flies all the same and ignores the flag.
    if (sine)
        if (auto* sway = shot->Object().GetComponent<Projectile::GeneticProjectile>()) sway->isSin = *sine;
    shot->Run(direction, cell);
    return true;
}

void TrinketShotBehaviour::Awake() {
    if (!token) token = Object().GetComponent<AbstractToken>();
    if (!trinketHandler) trinketHandler = Object().GetComponent<TrinketHandler>();
}

void TrinketShotBehaviour::OnEnable() {
    // The handler captures this, so the subscription must not outlive the component; OnDisable
    // ends it.
    _popToken = AbstractToken::TokenPoppedEvent.Subscribe([this](AbstractToken* popped) { OnTokenPopped(popped); });
}

void TrinketShotBehaviour::OnDisable() {
    // The exchange clears the stored id in the same step, so a later disable cannot hand in the
    // old one again.
    AbstractToken::TokenPoppedEvent.Unsubscribe(std::exchange(_popToken, 0));
}

void TrinketShotBehaviour::OnTokenPopped(AbstractToken* popped) {
    // The null check matters when token is empty too: two nulls would compare equal and the
    // dereference would fail.
    if (popped && popped == token.Get()) OnOwnTokenPopped(*popped);
}

// ---- the three behaviours -------------------------------------------------------------------------------------------

void OneProjectileTrinket::OnOwnTokenPopped(AbstractToken& popped) {
    Platform::Log::Info("here");
    Fire(projectile, trinketHandler.Get(), popped.Point, kNorth);
}

void OneProjectileTrinket::Configure(const Platform::Json& d) {
    App::Node::NodeFields::ReadTemplate(d, "projectile", projectile);
}

// The parameters are taken by value because the routine keeps running after the pop; references
// could dangle across the waits. With waves at 3, pairs leave 0, 0.1 and 0.2 s after the start,
// and one more wait follows the last. Zero or fewer waves fire nothing.
Platform::FrameRoutine GeneticShotTrinket::FirePairs(Platform::ObjectTemplate projectile,
                                                     Platform::Ref<TrinketHandler> trinket, Platform::GridPoint cell,
                                                     int waves) {
    for (int i = 0; i < waves; ++i) {
        // A token back in the pool keeps its handler: the shots still take the card's share.
        Fire(projectile, trinket.Get(), cell, kNorth, false);
        Fire(projectile, trinket.Get(), cell, kNorth, true);
        co_await Platform::WaitSeconds(kPairInterval);
    }
}

void GeneticShotTrinket::OnOwnTokenPopped(AbstractToken& popped) {
    Platform::SceneComponent* runner = App::Node::Nodes::GetVesk();
    // Without a main game node the component runs the routine itself.
    if (!runner) runner = this;
    runner->StartRoutine(FirePairs(projectile, trinketHandler, popped.Point, waves));
}

void GeneticShotTrinket::Configure(const Platform::Json& d) {
    using namespace App::Node::NodeFields;
    ReadTemplate(d, "projectile", projectile);
    ReadValue(d, "waves", waves);
}

void BehindScreenBombMatch4::OnEnable() {
    // The base call keeps the pop subscription; without it this behaviour would record swaps but
    // never fire.
    TrinketShotBehaviour::OnEnable();
    _swapToken =
        M3Core::SwapCompleteEvent.Subscribe([this](AbstractToken* a, AbstractToken* b) { OnSwapComplete(a, b); });
}

void BehindScreenBombMatch4::OnDisable() {
    TrinketShotBehaviour::OnDisable();
    M3Core::SwapCompleteEvent.Unsubscribe(std::exchange(_swapToken, 0));
    // Back in the pool: the tokens it saw may be reused for other pieces.
    bombDirections.clear();
}

void BehindScreenBombMatch4::OnSwapComplete(AbstractToken* a, AbstractToken* b) {
    // A swap without two distinct tokens has no direction to record.
    if (!a || !b || a == b) return;
    // Since the points are already exchanged, own minus other is the way moved: a token that went
    // from (2,3) to (3,3) has its partner at (2,3), giving (1,0). If both are bombs, they get
    // opposite directions. A later swap overwrites the earlier one.
    if (a->IsBomb() && !a->IsRainbow()) bombDirections.insert_or_assign(a, a->Point - b->Point);
    if (b->IsBomb() && !b->IsRainbow()) bombDirections.insert_or_assign(b, b->Point - a->Point);
}

void BehindScreenBombMatch4::OnOwnTokenPopped(AbstractToken& popped) {
    Platform::GridPoint direction = Platform::GridPoint::N;
    if (const Platform::GridPoint* stored = bombDirections.get(&popped)) {
        // Copied before the erase, because stored points into the map entry that the erase
        // removes.
        direction = *stored;
        bombDirections.erase(&popped);
    }
    // The plain shot of the main game node: an empty object would carry no shot part and fly nowhere.
    App::Node::VeskMechanicNode* vesk = App::Node::Nodes::GetVesk();
    if (!vesk) return;
    Fire(vesk->Projectile, trinketHandler.Get(), popped.Point,
         Platform::Vec3(static_cast<float>(direction.x), static_cast<float>(direction.y), 0.0f));
}

// ---- TrinketBombMatch4 ----------------------------------------------------------------------------------------------

Quorvane::Match3::AbstractToken::OrderedSet<Platform::GridPoint> TrinketBombMatch4::SelectVictims() {
    Quorvane::Match3::AbstractToken::OrderedSet<Platform::GridPoint> set;
    // The bomb's own cell goes in first, then its neighbours in the order N, E, S, W.
    set.Add(Point);
    for (const Platform::GridPoint& d : _neighbourDirections) set.Add(Point + d);
    return set;
}

Quorvane::Match3::JsonToken TrinketBombMatch4::ToJson() const {
    Quorvane::Match3::JsonToken record = AbstractToken::ToJson();
    const std::string& name = Object().Name();
    // Cuts at the first bracket whatever follows it: "Bomb(Clone)" becomes "Bomb". Without a
    // bracket, find returns npos and substr keeps the whole name. The other fields stay as the
    // base class filled them.
    record.name = name.substr(0, name.find('('));
    return record;
}

}  // namespace Mirelock::Battlefield::Board::Spell

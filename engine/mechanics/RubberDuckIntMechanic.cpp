/*
 * Keeps a duck with a prize token on a lily pad: a pop releases the prize and removes the duck,
 * and after every second completed move the duck tries to hop to an empty pad. The level drives
 * everything else, since UpdateMechanicView subscribes to the events, shows or removes the part
 * and then has UpdateToken draw the prize inside it. The prize record is drawn from the node at
 * construction, replaced by loading or by a hop, and kept in jsonToken.
 */
#include "engine/mechanics/RubberDuckIntMechanic.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/FxUtils.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3Templates.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/mechanics/OverlayParts.h"
#include "engine/mechanics/RubberDuckMechanicNode.h"
#include "engine/pieces/PinjataNutToken.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteView.h"
#include "platform/grid/Collections.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Utils::FadeUtils;

namespace {

// The key in the token's parts map, not the mechanic key "RubberDuck".
const std::string kPart = "duck";

M3Pool* CorePool() {
    M3Core* core = M3Core::Instance();
    return core ? core->Pool.Get() : nullptr;
}

Platform::SpriteView* FirstSprite(Platform::SceneObject* part) {
    return part ? part->GetComponentInChildren<Platform::SpriteView>(true) : nullptr;
}

// The ghost of a duck that hopped away goes back to the pool looking whole.
void ResetGhost(const Platform::Ref<Platform::SceneObject>& ghost) {
    if (!ghost) return;
    if (Platform::SpriteView* sprite = FirstSprite(ghost.Get())) {
        FadeUtils::FadeTransformNow(sprite->Object(), 1.0f);
        sprite->Node().SetLocalScale(1.0f);
    }
}

}  // namespace

RubberDuckIntMechanic::RubberDuckIntMechanic(AbstractToken* token) : AbstractTokenIntMechanic(token) {
    if (!token) return;
    if (RubberDuckMechanicNode* node = RubberDuckMechanicNode::Instance()) jsonToken = node->NextToken();
}

Platform::SpriteView* RubberDuckIntMechanic::DuckSprite() const {
    return Token ? FirstSprite(OverlayParts::Find(*Token, kPart)) : nullptr;
}

// True while the duck is still fading in, below alpha 0.9; a pop or a completed move in that time
// leaves it alone. A duck without a sprite does not count as showing.
bool RubberDuckIntMechanic::IsShowing() const {
    const Platform::SpriteView* sprite = DuckSprite();
    return sprite && sprite->Alpha() < 0.9f;
}

// Returns true when there was no duck to take, or it was still fading in, and false once the duck
// has been used up.
bool RubberDuckIntMechanic::OnPop() {
    if (_intValue <= 0 || IsShowing()) return true;
    // The prize is sent out only if there are ready simple tokens, but the duck goes either way.
    if (jsonToken && !PinjataNutToken::ListOfReadySimpleTokens().empty())
        PinjataNutToken::EmitToken(jsonToken->KindName(), Token, 1, jsonToken.get());
    SetIntValue(0);
    return false;
}

void RubberDuckIntMechanic::TokenOnNeighbourPopEvent(M3Gravity::EventResponse& response) {
    // Reports a success without changing the duck's own level.
    if (_intValue > 0) response.success = true;
}

void RubberDuckIntMechanic::OnMoveCompleted(const std::string&) {
    if (_intValue <= 0 || IsShowing()) return;
    // Counting from 0, the first move makes it 1 and stops here; the second makes it 2 and goes
    // on.
    if (++moves < 2) return;
    // Reset before the pads are looked up, so with no empty pad the duck waits two more moves
    // before trying again.
    moves = 0;
    std::vector<AbstractToken*> pads = RubberDuckMechanicNode::EmptyPads();
    Platform::Shuffle(pads);
    if (!pads.empty()) DuckGoesTo(pads.front());
}

void RubberDuckIntMechanic::DuckGoesTo(AbstractToken* pad) {
    if (!Token || !pad) return;
    M3Pool* pool = CorePool();
    Platform::SceneObject* ghost = OverlayParts::Find(*Token, kPart);
    if (ghost) {
        // Takes the view out of the token's parts before the level drops, because the view update
        // at level 0 returns whatever lies under this key to the pool, and the ghost must stay
        // visible for its fade.
        Token->parts.erase(kPart);
        if (pool) ghost->SetParent(pool->Transform(), true);
        Platform::Vec3 at = Token->Node().Position();
        at.z -= 1.0f;
        ghost->Node().SetPosition(at);
    }
    const Platform::GridPoint from = Token->Point;
    // Copied along with the starting point so that, after the level change below, the hop reads
    // only local values and does not depend on what becomes of this mechanic.
    std::shared_ptr<JsonToken> prize = jsonToken;
    Token->SetLevel("RubberDuck", 0);
    pad->SetLevel("RubberDuck", 1);
    // The pad's mechanic may have drawn a prize of its own when it was made; the carried one
    // replaces it and the picture is redrawn.
    auto* target = dynamic_cast<RubberDuckIntMechanic*>(pad->TryGetMechanic("RubberDuck"));
    if (target) {
        target->jsonToken = prize;
        target->UpdateToken();
    }
    Platform::SpriteView* arriving = target ? target->DuckSprite() : nullptr;
    if (arriving) {
        // Hidden at once, or the duck would stand on both pads while the old one shrinks. At alpha
        // 0 it also counts as showing, so it cannot be popped before it has faded in.
        FadeUtils::FadeTransformNow(arriving->Object(), 0.0f);
        arriving->Node().SetLocalScale(0.0f);
    }
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    // The callbacks run later, so they hold a Ref they can test instead of the raw pointer.
    Platform::Ref<Platform::SceneObject> held(ghost);
    if (Platform::SpriteView* leaving = FirstSprite(ghost)) {
        seq.Append(Platform::DOScale(leaving->Node(), 0.3f, 0.5f))
            .Join(FadeUtils::DOFadeTransform(leaving->Object(), 0.0f, 0.5f));
    }
    seq.AppendCallback([held] {
        // The pool is looked up again, since the core may be gone by the time the ghost has faded.
        if (M3Pool* p = CorePool(); p && held) p->Despawn(held.Get());
    });
    // Appended after the departure, so the hop takes 0.5 s to leave and another 0.5 s to arrive.
    if (arriving)
        seq.Append(Platform::DOScale(arriving->Node(), 1.0f, 0.5f))
            .Join(FadeUtils::DOFadeTransform(arriving->Object(), 1.0f, 0.5f));
    seq.OnKill([held] { ResetGhost(held); });
    Platform::Log::Info("duck " + from.ToString() + " goes to " + pad->Point.ToString());
}

// Returns the running sequence so that a caller can chain onto it; Appear ignores it.
Platform::Sequence RubberDuckIntMechanic::AppearTr(Platform::SceneObject& node) {
    FadeUtils::FadeTransformNow(node, 0.0f);
    node.Node().SetLocalScale(0.0f);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.Append(Platform::DOScale(node.Node(), 1.0f, 0.5f)).Join(FadeUtils::DOFadeTransform(node, 1.0f, 0.5f));
    return seq;
}

void RubberDuckIntMechanic::Appear() {
    if (Platform::SpriteView* sprite = DuckSprite()) AppearTr(sprite->Object());
}

void RubberDuckIntMechanic::SetJsonToken(std::shared_ptr<JsonToken> record, bool tryRemove) {
    // Has to come before the assignment, while jsonToken still names the old record the node is to
    // drop.
    if (tryRemove)
        if (RubberDuckMechanicNode* node = RubberDuckMechanicNode::Instance()) node->TryRemove(jsonToken);
    jsonToken = std::move(record);
    UpdateToken();
}

void RubberDuckIntMechanic::RunOnEditorInsert() {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    JsonIntMap values;
    values.insert_or_assign("maxOnField", 2);
    core->AddJsonMechanic("RubberDuck", std::make_shared<JsonMechanic>(values));
}

void RubberDuckIntMechanic::UpdateMechanicView() {
    if (!Token) return;
    // View updates can repeat at the same level, and the flag keeps each event to one
    // subscription.
    if (_intValue > 0 && !subscribed) {
        _events.Add(Token->NeighbourPopEvent, [this](M3Gravity::EventResponse& r) { TokenOnNeighbourPopEvent(r); });
        _events.Add(M3Core::MoveCompletedEvent, [this](const std::string& source) { OnMoveCompleted(source); });
        subscribed = true;
        Platform::Log::Info("subscribe " + Token->Point.ToString());
    } else if (_intValue <= 0 && subscribed) {
        Unsubscribe();
    }
    if (_intValue > 0) {
        if (RubberDuckMechanicNode* node = RubberDuckMechanicNode::Instance())
            OverlayParts::Show(*Token, kPart, node->Duck, -0.101f);
    } else {
        OverlayParts::Remove(*Token, kPart);
    }
    UpdateToken();
}

void RubberDuckIntMechanic::Unsubscribe() {
    _events.Clear();
    // Lets a later rise above 0 subscribe again.
    subscribed = false;
}

void RubberDuckIntMechanic::UpdateToken() {
    Platform::SpriteView* sprite = DuckSprite();
    if (!sprite) return;
    Platform::SceneObject& holder = sprite->Object();
    // Old pictures must go before a new one is added, or they would pile up. The loop ends because
    // DestroyNow takes the child away immediately.
    if (Platform::Engine::Exists())
        while (holder.ChildCount() > 0) Platform::Engine::Instance().DestroyNow(holder.Child(holder.ChildCount() - 1));
    // Comes after the clearing, so a duck that lost its prize also loses the picture.
    if (_intValue <= 0 || !jsonToken) return;
    RubberDuckMechanicNode::TokenToPrettyPicture(*jsonToken, holder, 0, 0.0f);
    if (RubberDuckMechanicNode* node = RubberDuckMechanicNode::Instance()) node->RegisterToken(jsonToken);
}

void RubberDuckIntMechanic::SetArgs(JsonArgs& args) {
    AbstractTokenIntMechanic::SetArgs(args);
    // The prize is saved only with a duck present, as mechTokenArgs["RubberDuck"]["jsonToken"].
    if (_intValue == 0 || !jsonToken) return;
    Platform::OrderedMap<std::string, JsonToken> record;
    record.insert_or_assign("jsonToken", *jsonToken);
    args.mechTokenArgs.insert_or_assign(MechanicKey(), record);
}

void RubberDuckIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    AbstractTokenIntMechanic::LoadArgsInternal(args);
    // A level of 3 in the file becomes 1, with a warning.
    _intValue = OverlayArgs::Clamp(_intValue, 0, 1, MechanicKey(), Token);
    const auto* entry = args.mechTokenArgs.get(MechanicKey());
    // Without a saved record the prize drawn in the constructor stays.
    if (!entry) return;
    const std::string where = Token ? " (token at " + Token->Point.ToString() + ")" : std::string();
    for (const auto& [name, record] : *entry)
        if (name != "jsonToken")
            throw std::invalid_argument("mechTokenArgs.RubberDuck." + name + ": not a value of the record" + where);
    const JsonToken* prize = entry->get("jsonToken");
    if (!prize) throw std::invalid_argument("mechTokenArgs.RubberDuck.jsonToken: missing" + where);
    // Checked here so that an unknown kind fails while loading, not when the duck is popped.
    if (!M3Templates::Instance().GetTokenByName(prize->KindName()))
        throw std::invalid_argument("mechTokenArgs.RubberDuck.jsonToken.name: no token kind '" + prize->KindName() +
                                    "'" + where);
    // A copy of its own, so the mechanic does not depend on the lifetime of args.
    jsonToken = std::make_shared<JsonToken>(*prize);
    if (Token) Platform::Log::Info("loadArgs " + Token->Point.ToString());
}

}  // namespace Quorvane::Match3

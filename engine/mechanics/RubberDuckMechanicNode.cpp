/*
 * Spawns ducks on empty pads and keeps the prize records they carry. Each completed move reaches
 * the spawner through the subscription held between OnEnable and OnDisable; when a duck is due, it
 * picks a random pad, draws a record with NextToken and passes it to the pad's duck mechanic,
 * which then shows it. Records are shared pointers compared by identity, so a duck and the prize
 * set can hold the very same object. TokenToPrettyPicture turns such a record into a picture
 * without running game scripts.
 */
#include "engine/mechanics/RubberDuckMechanicNode.h"

#include <algorithm>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/Capabilities.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3Templates.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/TemplatePictures.h"
#include "engine/mechanics/RubberDuckIntMechanic.h"
#include "engine/pieces/GlassBlockToken.h"
#include "platform/core/Log.h"
#include "platform/grid/Collections.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

constexpr const char* kDefaultPrize = "BombMatch4";

// The record of a fresh piece of the kind, as the piece itself writes it.
std::shared_ptr<JsonToken> RecordOf(const std::string& kind) {
    // A piece is spawned only so that it can write its own record, and it goes straight back to
    // the pool. Without a core, pool, template or token component, the result is a bare record
    // that holds just the name.
    M3Core* core = M3Core::Instance();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(kind);
    if (pool && templ)
        if (Platform::SceneObject* made = pool->Spawn(templ)) {
            std::shared_ptr<JsonToken> record;
            if (auto* token = made->GetComponent<AbstractToken>())
                record = std::make_shared<JsonToken>(token->ToJson());
            // The record is complete by now, so the piece is returned to the pool whether or not
            // it had a token component.
            pool->Despawn(made);
            if (record) return record;
        }
    auto record = std::make_shared<JsonToken>();
    record->name = kind;
    return record;
}

}  // namespace

std::vector<NodeField> RubberDuckMechanicNode::Fields() {
    return {
        {"Duck", &Duck, nullptr, PoolIt{}},
    };
}

void RubberDuckMechanicNode::OnEnable() {
    _moveToken =
        M3Core::MoveCompletedEvent.Subscribe([this](const std::string& source) { M3CoreOnMoveCompletedEvent(source); });
}

void RubberDuckMechanicNode::OnDisable() {
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    _moveToken = 0;
}

// The fallback record is not added to the set here, so two calls on an empty set give two separate
// records.
std::shared_ptr<JsonToken> RubberDuckMechanicNode::NextToken() {
    if (tokens.empty()) return RecordOf(kDefaultPrize);
    return Platform::RandomItem(tokens);
}

void RubberDuckMechanicNode::RegisterToken(const std::shared_ptr<JsonToken>& record) {
    if (!record) return;
    // The search compares pointers, so two records with equal contents both stay in the set.
    if (std::find(tokens.begin(), tokens.end(), record) != tokens.end()) {
        Platform::Log::Info("Already contains " + record->KindName());
        return;
    }
    tokens.push_back(record);
    Platform::Log::Info("ADD +" + record->KindName());
}

// Counts the ducks on the board that hold this very record. The duck that is giving it up must
// still hold it during the call, or it is missed in the count.
void RubberDuckMechanicNode::TryRemove(const std::shared_ptr<JsonToken>& record) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board || !record) return;
    int carriers = 0;
    for (const auto& [point, token] : board->Tokens()) {
        if (!Is<GlassBlockToken>(token) || (*token)["RubberDuck"] <= 0) continue;
        auto* duck = dynamic_cast<RubberDuckIntMechanic*>(token->TryGetMechanic("RubberDuck"));
        if (duck && duck->jsonToken == record) ++carriers;
    }
    // One carrier means nobody else needs the record. With two, the other duck still shows it;
    // with none, the set is left as it is.
    if (carriers != 1) return;
    tokens.erase(std::remove(tokens.begin(), tokens.end(), record), tokens.end());
    M3Core::MarkEditorDirty();
}

Platform::SceneObject* RubberDuckMechanicNode::TokenToPrettyPicture(const JsonToken& record,
                                                                    Platform::SceneObject& root, int order,
                                                                    float orderShift) {
    const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(record.KindName());
    if (!templ || !Platform::Engine::Exists()) return nullptr;
    Platform::SceneObject* picture = Platform::Engine::Instance().Instantiate(templ, &root);
    if (auto* token = picture->GetComponent<AbstractToken>()) {
        if (auto* bomb = As<IBombTweens>(token)) bomb->StopTweens();
        if (record.args) token->LoadArgs(&*record.args);
        // A negative colour means the record has none, so the template's own colour stays.
        if (record.color >= 0) token->SetColor(static_cast<TokenColor>(record.color));
        token->Point = {99, 99};
        token->OnVisualPositionChangedEvent(true, false);
    }
    // Scripts go last, because loading the args, the colour and the position event above all need
    // the live token component.
    UI::StripAllGameScripts(*picture);
    picture->Node().SetLocalRotationZ(0);
    picture->Node().SetLocalScale(Platform::Vec3(0.8f, 0.8f, 1));
    // Pictures are spread sideways by their order: order 2 with a shift of 15 puts this one at x =
    // 30.
    picture->Node().SetLocalPosition(Platform::Vec3(static_cast<float>(order) * orderShift, 10, -3));
    return picture;
}

std::vector<AbstractToken*> RubberDuckMechanicNode::EmptyPads() {
    std::vector<AbstractToken*> pads;
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return pads;
    for (const auto& [point, token] : board->Tokens())
        if (auto* pad = As<GlassBlockToken>(token); pad && pad->IsEmpty()) pads.push_back(token);
    return pads;
}

// Counts the ducks first, then the moves, and only then looks for a pad.
void RubberDuckMechanicNode::M3CoreOnMoveCompletedEvent(const std::string&) {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board || !core->Mechanics.contains("RubberDuck")) return;
    const int max = core->GetMechanicValue("RubberDuck", "maxOnField");
    int ducks = 0;
    for (const auto& [point, token] : board->Tokens())
        if (Is<GlassBlockToken>(token) && (*token)["RubberDuck"] == 1) ++ducks;
    // At the limit the move counter stands still, so the wait resumes from where it stopped once a
    // duck has left.
    if (ducks >= max) return;
    // The counter reads 1 and 2 on the first two moves, which return here; the third makes it 3
    // and goes on.
    if (++moves <= 2) return;
    // Reset before the pads are searched, so a turn without an empty pad is skipped and the next
    // try comes three counted moves later.
    moves = 0;
    std::vector<AbstractToken*> pads = EmptyPads();
    if (pads.empty()) return;
    Platform::Shuffle(pads);
    AbstractToken* pad = pads.front();
    // The level is set before the lookup below, which needs the pad to have its duck mechanic.
    pad->SetLevel("RubberDuck", 1);
    if (auto* duck = dynamic_cast<RubberDuckIntMechanic*>(pad->TryGetMechanic("RubberDuck"))) {
        // The prize must be in place before UpdateToken draws it, and the picture is ready before
        // the duck appears.
        duck->jsonToken = NextToken();
        duck->UpdateToken();
        duck->Appear();
    }
}

}  // namespace Quorvane::Match3

/*
 * Runs a honey token from its description to its removal, and the growth of honey over the board.
 * A pop sets the shared killedHoney flag; the Activate that follows either uses up that flag or
 * calls IncHoney, which tries free honey tokens in random order until ActivateHoney succeeds for
 * one. Growth goes through static helpers that take a board point, remove the plain token there if
 * there is one, and add a new honey token. Gains and losses both recount the Honey goal.
 */
#include "engine/pieces/HoneyToken.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/SimpleToken.h"
#include "engine/pieces/HoneyMechanicNode.h"
#include "platform/draw/SpriteView.h"
#include "platform/grid/Collections.h"
#include "platform/json/Json.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

Board* CoreBoard() {
    M3Core* core = M3Core::Instance();
    return core ? core->Board() : nullptr;
}

void PlayHoneySound(Platform::SoundClip* clip) {
    M3Core* core = M3Core::Instance();
    if (core && core->SoundController() && clip) core->SoundController()->Play(clip, 1.0f);
}

// The returned pointer is the address of the clip passed in, here a member of the token, so it is
// valid as long as the token is. A missing or non-text key gives null and leaves name and clip
// untouched.
Platform::SoundClip* ReadClip(const Platform::Json& description, const char* key, std::string& name,
                              Platform::SoundClip& clip) {
    if (!description.contains(key) || !description[key].is_string()) return nullptr;
    name = description[key].get<std::string>();
    clip = Platform::SoundLibrary::Get(name);
    return &clip;
}

}  // namespace

void HoneyToken::Configure(const Platform::Json& description) {
    // Only the path is kept here; Awake looks up the child, so the path has to be set before Awake
    // runs for the bubbles to be found.
    _bubblesPath = description.value("bubblesSprite", std::string());
    Splash = ReadClip(description, "Splash", _splashName, _splashClip);
    Step = ReadClip(description, "Step", _stepName, _stepClip);
}

void HoneyToken::Awake() {
    HoneyLikeToken::Awake();
    if (!_bubblesPath.empty())
        if (Platform::SceneObject* child = Object().FindChild(_bubblesPath))
            bubblesSprite = child->GetComponent<Platform::SpriteView>();
}

void HoneyToken::OnEnable() {
    _removedToken = OnRemovedFromModelEvent.Subscribe([this] { OnRemove(); });
    _visualToken = VisualPositionChangedEvent.Subscribe(
        [this](bool self, bool around, const std::vector<Platform::GridPoint>& points) {
            UpdateVisual(self, around, points);
        });
}

void HoneyToken::OnDisable() {
    OnRemovedFromModelEvent.Unsubscribe(_removedToken);
    VisualPositionChangedEvent.Unsubscribe(_visualToken);
    _removedToken = _visualToken = 0;
}

void HoneyToken::Init() {
    if (M3Core* core = Core()) {
        JsonIntMap values;
        // ActivateHoney reads this value: at 0 honey grows only by swallowing plain tokens, above
        // 0 it may also take a visible empty cell.
        values.insert_or_assign("allowEmpty", 0);
        core->AddJsonMechanic("HoneyToken", std::make_shared<JsonMechanic>(values));
    }
}

void HoneyToken::Clear() {
    HoneyLikeToken::Clear();
    SetIntValue(0);
    justFromJar = false;
}

void HoneyToken::SetIntValue(int value) {
    // The level is stored before the sprite check, so a token without a bubbles picture still
    // takes its extra hit.
    _intValue = value;
    if (!bubblesSprite) return;
    bubblesSprite->Object().SetActive(value > 0);
    if (value > 0)
        bubblesSprite->SetSprite("GooBubbles" + std::to_string(Platform::EngineRandom::Global().Range(1, 4)));
}

void HoneyToken::LoadArgsImpl(const JsonArgs& args) {
    if (args.ints.empty()) return;
    const int* level = args.ints.get("Level");
    // Loaded levels are held to 0 or 1: 5 becomes 1, -2 becomes 0, and a missing "Level" gives 0.
    // With no integer arguments at all, the present level stays.
    SetIntValue(level ? std::clamp(*level, 0, 1) : 0);
}

JsonArgs HoneyToken::GetArgs() const {
    JsonArgs args = HoneyLikeToken::GetArgs();
    args.ints.insert_or_assign("Level", _intValue);
    return args;
}

void HoneyToken::OnPop() {
    if (_intValue > 0) SetIntValue(std::clamp(_intValue - 1, 0, 1));
    // Set on every hit, even one that only takes the level from 1 to 0, so bursting bubbles also
    // holds back a spread.
    HoneyMechanicNode::killedHoney = true;
    PlayHoneySound(Splash);
    if (HoneyMechanicNode* node = HoneyMechanicNode::Instance()) ShowDebrisTween(node->Debris);
}

void HoneyToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    victims.Add(this);
}

void HoneyToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Honey, false, true, false);
}

// A token fresh from a jar spends its turn on its visual update and leaves killedHoney as it is.
// Otherwise a set flag costs one spread: a move that pops honey ends with the flag cleared and no
// growth, and the next move without a honey pop grows again.
void HoneyToken::Activate() {
    if (justFromJar) {
        justFromJar = false;
        OnVisualPositionChangedEvent(true, true);
    } else if (!HoneyMechanicNode::killedHoney) {
        IncHoney();
    } else {
        HoneyMechanicNode::killedHoney = false;
    }
}

void HoneyToken::IncHoney() {
    Board* board = CoreBoard();
    if (!board) return;
    // The candidates are gathered before any growth, because growing removes and adds board tokens
    // and must not happen while the board's map is being walked.
    std::vector<HoneyToken*> honey;
    for (const auto& [point, token] : board->Tokens())
        if (auto* h = As<HoneyToken>(token); h && h->IsFree()) honey.push_back(h);
    if (honey.empty()) return;
    Platform::Shuffle(honey);
    // Tokens that are hemmed in return false and the next one is tried, so at most one cell is
    // gained per call. The goal is recounted even when none could grow.
    for (HoneyToken* h : honey)
        if (h->ActivateHoney()) break;
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Honey, false, false, false);
}

bool HoneyToken::ActivateHoney() {
    Board* board = CoreBoard();
    M3Core* core = M3Core::Instance();
    if (!board || !core) return false;
    // The direction is not random: the first neighbour that fits wins. With a blocker to the North
    // and a plain token in the next direction, that plain token is eaten and the remaining
    // directions are not looked at.
    for (const Platform::GridPoint& d : CellController::BorderDirections) {
        const Platform::GridPoint p = Point + d;
        if (IsTokenEatableByHoney(board->GetToken(p), p)) {
            EatTokenWithHoney(p);
            return true;
        }
        CellController* cell = board->GetCell(p);
        if (cell && cell->IsVisible() && !board->GetToken(p) && core->GetMechanicValue<HoneyToken>("allowEmpty") > 0) {
            EatEmptyCellWithHoney(p);
            return true;
        }
    }
    return false;
}

bool HoneyToken::IsTokenEatableByHoney(const AbstractToken* token, Platform::GridPoint point) {
    Board* board = CoreBoard();
    if (!token || !board || !token->IsFree() || !Is<SimpleToken>(token)) return false;
    const CellController* cell = board->GetCell(point);
    // A point without a cell object does not protect its token; only a cell holding the
    // "ArrowCell" mechanic does.
    return !cell || !cell->ContainsMechanic("ArrowCell");
}

void HoneyToken::EatTokenWithHoney(Platform::GridPoint point) {
    // The old token leaves first, so the point is vacant when the honey is added.
    if (Board* board = CoreBoard()) board->RemoveByPoint(point);
    EatEmptyCellWithHoney(point);
}

void HoneyToken::EatEmptyCellWithHoney(Platform::GridPoint point) {
    Board* board = CoreBoard();
    if (!board) return;
    auto* honey = As<HoneyToken>(board->AddByPoint(point, "HoneyToken", TokenColor::All));
    // If the board did not yield a honey token, there is no goo to refresh and no step sound.
    if (!honey) return;
    honey->UpdateGoo();
    if (HoneyMechanicNode* node = HoneyMechanicNode::Instance()) PlayHoneySound(node->Step);
}

void HoneyToken::OnRemove() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Honey, false, false, false);
    if (M3Core* core = Core()) core->UpdateTargetsView();
    UpdateGoo();
}

}  // namespace Quorvane::Match3

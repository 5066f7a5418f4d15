/*
 * Replaces a popped sack with one randomly drawn content. The pop only raises a flag; the
 * replacement waits for the removed-from-model event, because the cell has to be free before
 * something else can be placed in it. The drawn entry's function fills the cell, then the new
 * piece is handed to the core and the goal is counted. Clear lowers the flag again and draws a new
 * colour for the next use.
 */
#include "engine/pieces/MysterySackToken.h"

#include <numeric>

#include "engine/core/Board.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/pieces/MovesAdditionToken.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/grid/Collections.h"
#include "platform/random/EngineRandom.h"

namespace Quorvane::Match3 {

namespace {

constexpr const char* kColorKey = "color";

// Gives null when there is no board, so each caller that goes on to use the piece checks it first.
AbstractToken* Place(Platform::GridPoint point, const char* kind) {
    Board* board = PieceUtils::CoreBoard();
    return board ? board->AddByPoint(point, kind) : nullptr;
}

// The overlay is set to level 1 on the new piece, and the redraw comes last so that it happens
// with the overlay in place.
void PlaceWithOverlay(Platform::GridPoint point, const char* kind, const char* overlay, bool redraw) {
    AbstractToken* token = Place(point, kind);
    if (!token) return;
    token->SetLevel(overlay, 1);
    if (redraw) token->OnVisualPositionChangedEvent(true, true);
}

void PlaceRedrawn(Platform::GridPoint point, const char* kind) {
    if (AbstractToken* token = Place(point, kind)) token->OnVisualPositionChangedEvent(true, true);
}

// The number goes in through SetIntValue, which also updates the piece's label.
void PlaceMoves(Platform::GridPoint point) {
    if (auto* moves = As<MovesAdditionToken>(Place(point, "MovesAdditionToken")))
        moves->SetIntValue(Platform::EngineRandom::Global().Range(1, 4));
}

}  // namespace

// Built on the first call and kept from then on. OnRemove draws an index over the list's size, so
// an entry added here joins the draw with the same chance as the others.
const std::vector<MysterySackToken::MysteryContent>& MysterySackToken::MysteryContents() {
    static const std::vector<MysteryContent> contents{
        {"SnowContent", [](Platform::GridPoint p) { PlaceWithOverlay(p, "SnowToken", "Snow", true); }},
        {"FixatorContent", [](Platform::GridPoint p) { PlaceWithOverlay(p, "SimpleToken", "Fixator", false); }},
        {"IceContent", [](Platform::GridPoint p) { PlaceWithOverlay(p, "SimpleToken", "Ice", false); }},
        {"SmartRocketPackContent", [](Platform::GridPoint p) { Place(p, "SmartRocketPackToken"); }},
        {"Bomb4Content", [](Platform::GridPoint p) { Place(p, "BombMatch4"); }},
        {"Bomb5Content", [](Platform::GridPoint p) { Place(p, "BombMatch5"); }},
        {"ConeContent", [](Platform::GridPoint p) { Place(p, "ConeToken"); }},
        {"HoneyContent", [](Platform::GridPoint p) { PlaceRedrawn(p, "HoneyToken"); }},
        {"MovesAdditionContent", PlaceMoves},
    };
    return contents;
}

void MysterySackToken::OnEnable() {
    AbstractColorToken::OnEnable();
    _removedToken = OnRemovedFromModelEvent.Subscribe([this] { OnRemove(); });
}

// Undoes OnEnable in reverse order, ending the subscription before the base is disabled.
void MysterySackToken::OnDisable() {
    OnRemovedFromModelEvent.Unsubscribe(_removedToken);
    _removedToken = 0;
    AbstractColorToken::OnDisable();
}

void MysterySackToken::Init() {
    AbstractColorToken::Init();
    if (M3Core* core = Core()) {
        JsonIntMap values;
        values.insert_or_assign("tFreq", 0);
        core->AddJsonMechanic("MysterySackToken", std::make_shared<JsonMechanic>(values));
    }
}

void MysterySackToken::UpdateSpriteColor() {
    PieceUtils::ShowSprite(sprite, "MysterySack_" + std::string(Platform::EnumName(Color())));
}

JsonArgs MysterySackToken::GetArgs() const {
    JsonArgs args = AbstractColorToken::GetArgs();
    args.ints.insert_or_assign(kColorKey, static_cast<int>(Color()));
    return args;
}

void MysterySackToken::Clear() {
    AbstractColorToken::Clear();
    _poppped = false;
    // A random colour stands until LoadArgsImpl finds a saved one; without the "color" key the
    // colour is left as it is.
    SetColor(RandomColor());
}

// The saved number is limited to 1 to 6 before the cast, so a bad save cannot yield a colour
// outside that range.
void MysterySackToken::LoadArgsImpl(const JsonArgs& args) {
    if (const int* color = args.ints.get(kColorKey))
        SetColor(static_cast<TokenColor>(PieceUtils::ClampLoaded(*color, 1, 6, TypeName(), kColorKey)));
}

void MysterySackToken::OnPop() {
    AbstractColorToken::OnPop();
    _poppped = true;
}

void MysterySackToken::OnRemove() {
    // A sack taken off the board in some other way than by a pop leaves nothing behind and counts
    // for nothing.
    if (!_poppped) return;
    // Every content as likely: the first of a shuffled list.
    std::vector<int> order(MysteryContents().size());
    std::iota(order.begin(), order.end(), 0);
    // The list starts as 0 to 8; if the shuffle puts 4 in front, Bomb4Content is placed.
    Platform::Shuffle(order);
    MysteryContents()[static_cast<std::size_t>(order.front())].PlaceOnBoard(Point);
    M3Core* core = Core();
    if (!core) return;
    // PlaceOnBoard returns nothing, so the new piece is read back from the cell. It is absent if
    // the placing failed, and then nothing is added.
    if (Board* board = core->Board())
        if (AbstractToken* placed = board->GetToken(Point)) core->GoingToPopAttempt.Add(placed);
    PieceUtils::Count(Quorvane::Match3::PuzzleTargetType::MysterySacks);
}

}  // namespace Quorvane::Match3

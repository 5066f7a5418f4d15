/*
 * Turns same-colour pops into hits on two counted pieces and moves their goals on. A pop beside a
 * cupcake or refrigerator reaches OnNeighbourPop, where AddIfSameColor makes the piece a victim
 * only on a colour match. The hit's OnPop then lowers a counter that the picture, the label and
 * CanBeRemovedByThisPop all read, so they change together. A refrigerator hit yields a bottle, a
 * separate piece that counts for the goal when it is popped itself.
 */
#include "engine/pieces/ColorPieces.h"

#include <algorithm>
#include <string>

#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/PieceUtils.h"
#include "engine/pieces/PinjataNutToken.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

// GetArgs writes under these keys and LoadArgsImpl reads them back, so a changed key loses the
// values in levels already saved.
constexpr const char* kCupcakeKey = "Level";
constexpr const char* kColorKey = "color";

std::string ColorName(TokenColor color) {
    return std::string(Platform::EnumName(color));
}

// Null when the child or its component is absent; the views test for that and go on without the
// part.
template <class T>
T* ChildComponent(Platform::SceneObject& object, const char* path) {
    Platform::SceneObject* child = object.FindChild(path);
    return child ? child->GetComponent<T>() : nullptr;
}

}  // namespace

// A rainbow takes the colour stored in its pop context, or All without one. So a rainbow popped
// for a colour hits only pieces of that colour, not every piece beside it.
void RefrigeratorToken::AddIfSameColor(AbstractToken* piece, AbstractToken* popped,
                                       OrderedSet<AbstractToken*>& victims) {
    if (!piece || !popped) return;
    TokenColor color = popped->Color();
    if (popped->IsRainbow()) color = popped->GetPopContext() ? popped->GetPopContext()->Color : TokenColor::All;
    if (color == piece->Color()) victims.Add(piece);
}

// ---- cupcake ---------------------------------------------------------------------------------------------------

void ColorfulCupcakeToken::Awake() {
    AbstractColorToken::Awake();
    textMesh = ChildComponent<Platform::TextLabel>(Object(), "Scaler/Text");
}

// _intValue counts from zero, so picture and label add one: a stored 2 shows as 3, the hits still
// needed.
void ColorfulCupcakeToken::UpdateSpriteColor() {
    PieceUtils::ShowSprite(sprite, ColorName(Color()) + "_Muffin_" + std::to_string(_intValue + 1));
    if (textMesh) textMesh->SetText(std::to_string(_intValue + 1));
}

void ColorfulCupcakeToken::SetIntValue(int value) {
    _intValue = value;
    UpdateSpriteColor();
}

void ColorfulCupcakeToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::ColorfulCupcakes, true, true, false);
}

JsonArgs ColorfulCupcakeToken::GetArgs() const {
    JsonArgs args = AbstractColorToken::GetArgs();
    args.ints.insert_or_assign(kCupcakeKey, _intValue);
    return args;
}

void ColorfulCupcakeToken::Clear() {
    AbstractColorToken::Clear();
    SetIntValue(0);
    SetColor(RandomColor());
    // SetIntValue drew the picture in the earlier colour, so it is drawn again once the new one is
    // set.
    UpdateSpriteColor();
}

// At zero the next hit is the last; above zero the hit only lowers the count and the piece stays.
bool ColorfulCupcakeToken::CanBeRemovedByThisPop() const {
    return _intValue <= 0 && AbstractColorToken::CanBeRemovedByThisPop();
}

void ColorfulCupcakeToken::LoadArgsImpl(const JsonArgs& args) {
    // Sets the value for a document without a level: the 0 left by Clear becomes 1, a cupcake of
    // two hits. A stored level then replaces it and may be 0, a cupcake of one hit.
    SetIntValue(std::clamp(_intValue, 1, ValuesLimit() - 1));
    if (const int* level = args.ints.get(kCupcakeKey))
        SetIntValue(PieceUtils::ClampLoaded(*level, 0, ValuesLimit() - 1, TypeName(), kCupcakeKey));
}

void ColorfulCupcakeToken::OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) {
    RefrigeratorToken::AddIfSameColor(this, popped, victims);
}

// Each hit throws debris, but the goal moves only on a hit that finds the value at zero. From 2
// the hits go 2 to 1, 1 to 0, then the counted one.
void ColorfulCupcakeToken::OnPop() {
    NutMechanicNode* nuts = NutMechanicNode::Instance();
    if (nuts) ShowDebrisTween(nuts->WoodDebris);
    if (_intValue > 0) {
        SetIntValue(_intValue - 1);
        return;
    }
    if (nuts) PieceUtils::Play(nuts->NutCrackFullSound);
    PieceUtils::Count(Quorvane::Match3::PuzzleTargetType::ColorfulCupcakes);
    PieceUtils::PlaySavedSound();
}

void ColorfulCupcakeToken::RemoveByPopTween(bool, Platform::SceneNode*, float, std::shared_ptr<PuzzleTargetInst>) {
    PieceUtils::TakeOffAndFly(*this, Quorvane::Match3::PuzzleTargetType::ColorfulCupcakes);
}

// ---- refrigerator ----------------------------------------------------------------------------------------------

void RefrigeratorToken::Awake() {
    AbstractColorToken::Awake();
    textMesh = ChildComponent<Platform::TextLabel>(Object(), "Scaler/Text");
    item2 = ChildComponent<Platform::SpriteView>(Object(), "Scaler/Item2");
    item3 = ChildComponent<Platform::SpriteView>(Object(), "Scaler/Item3");
}

void RefrigeratorToken::SetBottlesLeft(int value) {
    bottlesLeft = value;
    if (textMesh) textMesh->SetText(std::to_string(value));
    UpdateSpriteColor();
}

// Closed at three; once open, two left shows both small items, one left only item3, and none left
// hides both.
void RefrigeratorToken::UpdateSpriteColor() {
    const std::string color = ColorName(Color());
    PieceUtils::ShowSprite(sprite, color + (bottlesLeft >= 3 ? "_IcecreamClosed" : "_IcecreamFreezer"));
    if (item2) {
        PieceUtils::ShowSprite(item2, color + "_Icecream_Small_1");
        item2->Object().SetActive(bottlesLeft == 2);
    }
    if (item3) {
        PieceUtils::ShowSprite(item3, color + "_Icecream_Small_2");
        item3->Object().SetActive(bottlesLeft == 1 || bottlesLeft == 2);
    }
}

void RefrigeratorToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::RefrigeratorBottle, true, true, false);
}

JsonArgs RefrigeratorToken::GetArgs() const {
    JsonArgs args = AbstractColorToken::GetArgs();
    args.ints.insert_or_assign(kColorKey, static_cast<int>(Color()));
    return args;
}

void RefrigeratorToken::Clear() {
    AbstractColorToken::Clear();
    SetColor(RandomColor());
    // Comes after SetColor because it redraws, and the picture names are built from the colour.
    SetBottlesLeft(3);
}

// True with one bottle left, when the coming OnPop gives out the last one.
bool RefrigeratorToken::CanBeRemovedByThisPop() const {
    return bottlesLeft < 2 && AbstractColorToken::CanBeRemovedByThisPop();
}

void RefrigeratorToken::LoadArgsImpl(const JsonArgs& args) {
    const int* color = args.ints.get(kColorKey);
    // Without a stored colour the piece keeps the one it has.
    if (!color) return;
    SetColor(static_cast<TokenColor>(PieceUtils::ClampLoaded(*color, 1, 6, TypeName(), kColorKey)));
    UpdateSpriteColor();
}

void RefrigeratorToken::OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) {
    AddIfSameColor(this, popped, victims);
}

void RefrigeratorToken::OnPop() {
    // Lowered before the bottle is sent, so the view already shows one fewer. Three hits from full
    // go 3, 2, 1, 0 and give one bottle each, in the refrigerator's own colour.
    SetBottlesLeft(bottlesLeft - 1);
    const std::string bottle(RefrigeratorBottleToken::StaticType().name);
    if (!PinjataNutToken::ListOfReadySimpleTokens().empty()) {
        PinjataNutToken::EmitFrom(bottle, Point, Color(), 1, nullptr);
        return;
    }
    // Owed until the board settles; kept apart from the refrigerator, which its last hit takes off the board.
    QueuedEmission::Queue(bottle, Point, Color());
}

// ---- bottle ----------------------------------------------------------------------------------------------------

void RefrigeratorBottleToken::UpdateSpriteColor() {
    PieceUtils::ShowSprite(sprite, ColorName(Color()) + "_Icecream");
}

// The goal counts here, on the bottle's own pop; the refrigerator's OnPop leaves it alone.
void RefrigeratorBottleToken::OnPop() {
    PieceUtils::Count(Quorvane::Match3::PuzzleTargetType::RefrigeratorBottle);
}

void RefrigeratorBottleToken::RemoveByPopTween(bool, Platform::SceneNode*, float, std::shared_ptr<PuzzleTargetInst>) {
    PieceUtils::TakeOffAndFly(*this, Quorvane::Match3::PuzzleTargetType::RefrigeratorBottle);
}

}  // namespace Quorvane::Match3

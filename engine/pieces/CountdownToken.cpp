/*
 * Keeps a counter on a coloured token and fails the puzzle when it runs out. A completed move only
 * puts the token into the core's ready set; its activation then takes one off and, at zero, starts
 * the chain of blasts and marks the puzzle failed. The counter starts from the level's setting and
 * a saved record may replace it. Both ways in, like the countdown itself, pass through one clamp
 * and refresh the label, so the number shown is the number stored.
 */
#include "engine/pieces/CountdownToken.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Board.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/ClassicM3MechanicNode.h"
#include "engine/core/IM3UIController.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/SimpleToken.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

namespace {

constexpr const char* kSetting = "CountdownToken";

int Clamped(int value) {
    // A level value of 120 becomes 99, and a step below zero stays at 0 instead of going negative.
    return std::clamp(value, 0, CountdownToken::kMostCounter);
}

void TellBombsBlew() {
    M3Core* core = M3Core::Instance();
    if (IM3UIController* display = core ? core->UIController() : nullptr) display->OnBombsBlow();
}

// Runs from the tween, possibly well after the chain was built. A token gone by then reads as null
// and its blast is skipped, while the rest of the chain goes on.
void BlowUp(const Platform::Ref<AbstractToken>& held) {
    AbstractToken* token = held.Get();
    if (!token) return;
    if (ClassicM3MechanicNode* node = ClassicM3MechanicNode::Instance()) node->ShowBombBlowFx(token);
    if (CellMechanicNode* cells = CellMechanicNode::Instance()) PieceUtils::Play(cells->Explosion);
}

}  // namespace

void CountdownToken::Awake() {
    AbstractColorToken::Awake();
    if (Platform::SceneObject* text = Object().FindChild("Scaler/Text"))
        Text = text->GetComponent<Platform::TextLabel>();
}

void CountdownToken::OnEnable() {
    AbstractColorToken::OnEnable();
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([this](const std::string&) {
        // Only queues the token; the count goes down in Activate(), not while the move event is
        // being sent out.
        if (M3Core* core = Core()) core->ReadyToActivateTokens.Add(this);
    });
}

void CountdownToken::OnDisable() {
    // The handler holds a raw pointer to this token, so it must not outlive the enabled state.
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    _moveToken = 0;
    AbstractColorToken::OnDisable();
}

void CountdownToken::Init() {
    AbstractColorToken::Init();
    M3Core* core = Core();
    if (!core) return;
    JsonIntMap values;
    values.insert_or_assign("tFreq", 0);
    values.insert_or_assign("newValue", InitValue);
    // An already registered setting is kept, so this supplies defaults only. The value is read
    // back below for that reason: a level with newValue 15 starts at 15, one without the setting
    // at 10.
    core->AddJsonMechanic(kSetting, std::make_shared<JsonMechanic>(values));
    int start = InitValue;
    if (const auto* setting = core->Mechanics.get(kSetting); setting && *setting)
        if (const int* value = (*setting)->Values.get("newValue")) start = *value;
    _intValue = Clamped(start);
    UpdateCounter();
}

JsonArgs CountdownToken::GetArgs() const {
    JsonArgs args = AbstractColorToken::GetArgs();
    args.ints.insert_or_assign(MovesKey, _intValue);
    return args;
}

void CountdownToken::InitColor(std::optional<TokenColor> tokenColor, bool forceLoadColor) {
    M3Core* core = Core();
    const bool loads = core && core->loadColors;
    // A stored colour counts only when the level loads its colours or the caller forces it;
    // otherwise it is ignored and a random one is drawn.
    if (tokenColor && (loads || forceLoadColor))
        SetColor(*tokenColor);
    else
        SetColor(RandomColor());
}

void CountdownToken::LoadArgsImpl(const JsonArgs& args) {
    if (args.ints.empty()) return;
    // A record without its counter keeps the level's starting value.
    if (const int* counter = args.ints.get(MovesKey))
        SetIntValue(PieceUtils::ClampLoaded(*counter, 0, kMostCounter, TypeName(), MovesKey));
}

void CountdownToken::SetIntValue(int value) {
    _intValue = Clamped(value);
    UpdateCounter();
}

void CountdownToken::UpdateSpriteColor() {
    if (sprite) {
        const int id = SimpleToken::GetSpriteId(sprite, Color());
        // A negative id means no sprite was found for this colour, so the sprite is looked up by
        // name instead.
        if (id >= 0)
            sprite->SetSprite(id);
        else
            PieceUtils::ShowSprite(sprite, "NewToken" + std::string(Platform::EnumName(Color())));
    }
    UpdateCounter();
}

void CountdownToken::UpdateCounter() {
    if (Text) Text->SetText(std::to_string(_intValue));
}

std::array<int, 2> CountdownToken::GetClampRange() const {
    // The goal cannot be set below the tokens already placed: with four on the board the range is
    // 4 to the largest int.
    return {PieceUtils::CountOnBoard<CountdownToken>(), std::numeric_limits<int>::max()};
}

void CountdownToken::OnPop() {
    AbstractColorToken::OnPop();
    // A pop that leaves the token in place must not count towards the goal. The count also comes
    // before the node check, so it does not depend on the effects being available.
    if (!CanBeRemovedByThisPop()) return;
    PieceUtils::Count(Quorvane::Match3::PuzzleTargetType::CountdownTokens);
    if (StoneMechanicNode* node = StoneMechanicNode::Instance()) {
        PieceUtils::Play(node->StoneCrack);
        ShowDebrisTween(node->RockDebris);
    }
}

void CountdownToken::Activate() {
    M3Core* core = Core();
    PuzzleValues* values = core ? core->PuzzleValues() : nullptr;
    // Several tokens can run out on the same move. The first one marks the puzzle failed and the
    // others stop here, so only one chain of blasts starts.
    if (!values || values->IsFailed) return;
    SetIntValue(_intValue - 1);
    if (CountdownMechanicNode* node = CountdownMechanicNode::Instance()) PieceUtils::Play(node->TimerTick);
    if (_intValue > 0) return;
    // The blasts play on their own sequence, so the failure is set without waiting for them, and
    // also when there is no board to blast.
    FailWithBlasts();
    values->SetFailed();
}

Platform::Sequence CountdownToken::FailWithBlasts() {
    Board* b = board();
    if (!b) return {};
    std::vector<AbstractToken*> chain{this};
    for (const auto& [p, token] : b->Tokens())
        if (token != this && Is<CountdownToken>(token)) chain.push_back(token);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    for (AbstractToken* token : chain) {
        // Each callback keeps its own handle, because the raw pointers in the chain may no longer
        // be valid when its turn comes.
        const Platform::Ref<AbstractToken> held(token);
        seq.AppendCallback([held] { BlowUp(held); });
        // A pause follows the last blast too: three tokens blow at 0, 0.3 and 0.6 s, and the
        // display is told at 0.9 s.
        seq.AppendInterval(kChainStep);
    }
    seq.OnComplete(TellBombsBlew);
    return seq;
}

}  // namespace Quorvane::Match3

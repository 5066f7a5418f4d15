/*
 * Runs a bobber's life on its pad: appearing, being collected, waiting and jumping. The stored
 * colour is the state that counts, with All meaning no bobber, and the pictures follow it. No
 * object moves between pads in a jump: the colour passes to the target pad's own bobber at once,
 * and a tween then fades one picture out and the other in. A collected bobber is emptied and
 * counted straight away, while a pooled copy flies to the goal for show.
 */
#include "engine/pieces/BobberBehaviour.h"

#include <vector>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/Board.h"
#include "engine/core/FxUtils.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3Templates.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/pieces/GlassBlockToken.h"
#include "engine/pieces/LilyPadWater.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/grid/Collections.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

namespace {

constexpr const char* kColorKey = "bobberColor";
constexpr float kFadeTime = 0.5f;
const Platform::Vec3 kOne(1.0f, 1.0f, 1.0f);

// Scale and opacity are set together because the tweens here change both; resetting one alone
// would leave a picture small or faint.
void SetSpriteShown(Platform::SpriteView* view, float scale, float alpha) {
    if (!view) return;
    view->Node().SetLocalScale(Platform::Vec3(scale, scale, 1.0f));
    Utils::FxUtils::SetAlpha(view, alpha);
}

// The clone may be gone by the time its flight ends, hence the held reference. It goes back to the
// pool if there is one, otherwise the engine destroys it.
void DespawnClone(const Platform::Ref<Platform::SceneObject>& held) {
    Platform::SceneObject* clone = held.Get();
    if (!clone) return;
    M3Core* core = M3Core::Instance();
    if (core && core->Pool)
        core->Pool->Despawn(clone);
    else if (Platform::Engine::Exists())
        Platform::Engine::Instance().Destroy(clone);
}

// Both ends of a jump show their stored colours; the arriving bobber starts unseen.
void ShowJumpLanding(const Platform::Ref<BobberBehaviour>& from, const Platform::Ref<BobberBehaviour>& to) {
    if (BobberBehaviour* source = from.Get()) {
        // The colours are read when the callback runs, not when the jump began, so a bobber
        // collected meanwhile is hidden. The source returns to full size and opacity, ready for
        // its next bobber.
        source->SetBobberColor(source->bobberColor);
        SetSpriteShown(source->bobberSprite, 1.0f, 1.0f);
    }
    if (BobberBehaviour* target = to.Get()) {
        target->SetBobberColor(target->bobberColor);
        SetSpriteShown(target->bobberSprite, 0.0f, 0.0f);
    }
}

// The puzzle's "Bobbers" setting, the most bobbers the water keeps on the board; an existing one stays.
void RegisterBobbersSetting() {
    JsonIntMap values;
    values.insert_or_assign("maxOnField", 3);
    if (M3Core* core = PieceUtils::Core()) core->AddJsonMechanic("Bobbers", std::make_shared<JsonMechanic>(values));
}

}  // namespace

void BobberBehaviour::Awake() {
    FindViews();
}

// Fills in just the views still missing, so other methods can call it at any time without losing
// views already set.
void BobberBehaviour::FindViews() {
    if (!bobberSprite) bobberSprite = Object().GetComponentInChildren<Platform::SpriteView>(true);
    if (!textMesh) textMesh = Object().GetComponentInChildren<Platform::TextLabel>(true);
}

// The colour is stored before the view is checked, so the game state is right even on a pad
// without a picture.
void BobberBehaviour::SetBobberColor(TokenColor color) {
    bobberColor = color;
    FindViews();
    if (!bobberSprite) return;
    bobberSprite->Object().SetActive(color != TokenColor::All);
    if (color != TokenColor::All)
        PieceUtils::ShowSprite(bobberSprite, "FishingCork_" + std::string(Platform::EnumName(color)));
}

void BobberBehaviour::Appear() {
    if (!bobberSprite) return;
    SetSpriteShown(bobberSprite, 0.0f, 0.0f);
    Platform::Tweens::NewSequence()
        .SetTarget(this)
        .Append(Platform::DOScale(bobberSprite->Node(), kOne, kFadeTime))
        .Join(Platform::DOFade(*bobberSprite, 1.0f, kFadeTime));
}

void BobberBehaviour::AddBobber() {
    SetBobberColor(AbstractColorToken::RandomColor());
    Appear();
}

void BobberBehaviour::ResetMoves() {
    moves = 0;
    UpdateMovesText();
}

void BobberBehaviour::UpdateMovesText() {
    FindViews();
    if (textMesh) textMesh->SetText(std::to_string(moves));
}

// The jump is stopped first; otherwise its tweens could go on changing the picture that is put to
// rest here.
void BobberBehaviour::ResetBobber() {
    _jumpSeq.Kill();
    SetBobberColor(TokenColor::All);
    SetSpriteShown(bobberSprite, 1.0f, 1.0f);
    ResetMoves();
}

// ---- play ----------------------------------------------------------------------------------------------------

void BobberBehaviour::OnNeighbourPop(AbstractToken* popped,
                                     Utils::CollectionUtils::OrderedSet<AbstractToken*>& victims) {
    // The HasBobber test matters for an empty pad: its colour is All, which would match a popped
    // token that has no colour either.
    if (popped && hostToken && HasBobber() && popped->Color() == bobberColor) victims.Add(hostToken);
}

void BobberBehaviour::OnPop() {
    if (!HasBobber()) return;
    M3Core* core = PieceUtils::Core();
    const Platform::ObjectTemplate templ = LilyPadWater::Bobber();
    Platform::SceneObject* clone = core && core->Pool && templ ? core->Pool->Spawn(templ) : nullptr;
    // Picture name and position are taken before the pad is emptied, since the copy has to start
    // out looking like the collected bobber.
    const std::string spriteName = bobberSprite ? std::string(bobberSprite->SpriteName()) : std::string();
    const Platform::Vec3 at = bobberSprite ? bobberSprite->Node().Position() : Node().Position();
    SetBobberColor(TokenColor::All);
    PieceUtils::PlaySavedSound();
    // Counted before the clone is checked, so the goal advances even when no copy can be spawned.
    PieceUtils::Count(Quorvane::Match3::PuzzleTargetType::Bobbers);
    if (!clone) return;
    if (auto* cloneBobber = clone->GetComponent<BobberBehaviour>()) {
        // The copy only flies: its own colour stays unset, its picture is the collected one, its counter hidden.
        cloneBobber->FindViews();
        if (cloneBobber->textMesh) cloneBobber->textMesh->Object().SetActive(false);
        if (Platform::SpriteView* view = cloneBobber->bobberSprite) {
            // The picture's object is inactive on a bobber without a colour, and the copy has
            // none, so it must be switched on by hand.
            view->Object().SetActive(true);
            PieceUtils::ShowSprite(view, spriteName);
            SetSpriteShown(view, 1.0f, 1.0f);
        }
    }
    clone->SetActive(true);
    clone->Node().SetPosition(at);
    // Read after the position is set, so the rise starts from the collected bobber: 150 local
    // units up in 0.5 s, then 1 s to the goal at the starting depth.
    const Platform::Vec3 up = clone->Node().LocalPosition() + Platform::Vec3(0.0f, 150.0f, 0.0f);
    const Platform::Vec3 target = PieceUtils::FlightTarget(Quorvane::Match3::PuzzleTargetType::Bobbers);
    const Platform::Ref<Platform::SceneObject> held(clone);
    Platform::Tweens::NewSequence()
        .Append(Platform::DOLocalMove(clone->Node(), up, 0.5f))
        .Append(Platform::DOMove(clone->Node(), Platform::Vec3(target.x, target.y, at.z), 1.0f)
                    .SetEase(Platform::EaseKind::InQuad))
        .OnKill([held] { DespawnClone(held); });
}

// The first move brings the count to 1 and the bobber stays; the second brings it to 2 and it
// looks for a pad. If none is free the count keeps growing, so it tries again after each further
// move.
void BobberBehaviour::OnMoveCompleted(const std::string& /*source*/) {
    if (!HasBobber()) return;
    ++moves;
    UpdateMovesText();
    if (moves < 2) return;
    Board* board = PieceUtils::CoreBoard();
    if (!board) return;
    std::vector<GlassBlockToken*> empty;
    for (const auto& [point, token] : board->Tokens())
        if (auto* pad = dynamic_cast<GlassBlockToken*>(token); pad && pad != hostToken && pad->IsEmpty())
            empty.push_back(pad);
    if (empty.empty()) return;
    // Shuffling and taking the front gives a random choice among the free pads.
    Platform::Shuffle(empty);
    ChangeBobberPosition(*empty.front());
}

void BobberBehaviour::ChangeBobberPosition(GlassBlockToken& target) {
    BobberBehaviour* to = target.Bobber();
    if (!to || to == this) return;
    Platform::Log::Info(std::string(Platform::EnumName(bobberColor)) + " goes to " + target.Point.ToString());
    // The colour changes hands before any animation, so game logic sees the target as taken at
    // once. The fields are written directly because SetBobberColor would hide the source picture
    // before it can fade.
    to->bobberColor = bobberColor;
    to->ResetMoves();
    bobberColor = TokenColor::All;
    ResetMoves();

    const Platform::Ref<BobberBehaviour> from(this);
    const Platform::Ref<BobberBehaviour> toRef(to);
    _jumpSeq.Kill();
    _jumpSeq = Platform::Tweens::NewSequence();
    _jumpSeq.SetTarget(this);
    if (bobberSprite) {
        _jumpSeq.Append(Platform::DOScale(bobberSprite->Node(), Platform::Vec3(0.3f, 0.3f, 1.0f), kFadeTime));
        _jumpSeq.Join(Platform::DOFade(*bobberSprite, 0.0f, kFadeTime));
    }
    // Sits between the two halves: after the 0.5 s fade out it swaps the pictures, and the 0.5 s
    // fade in then starts from an invisible target.
    _jumpSeq.AppendCallback([from, toRef] { ShowJumpLanding(from, toRef); });
    if (to->bobberSprite) {
        _jumpSeq.Append(Platform::DOScale(to->bobberSprite->Node(), kOne, kFadeTime));
        _jumpSeq.Join(Platform::DOFade(*to->bobberSprite, 1.0f, kFadeTime));
    }
    // The guard covers this bobber and the reference covers the target, as either may be gone when
    // the jump ends.
    _jumpSeq.OnKill(Platform::Guarded(this, [this, toRef] { OnJumpEnded(toRef); }));
}

// The moves the target counted while the jump played do not count: its wait starts when it has landed.
void BobberBehaviour::OnJumpEnded(const Platform::Ref<BobberBehaviour>& target) {
    if (BobberBehaviour* to = target.Get()) to->ResetMoves();
}

// ---- goal and editor -----------------------------------------------------------------------------------------

void BobberBehaviour::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Bobbers, true, true, true);
}

void BobberBehaviour::RunOnEditorInsert() {
    SetBobberColor(AbstractColorToken::RandomColor());
    Appear();
    RegisterBobbersSetting();
}

void BobberBehaviour::OnPageUp() {
    if (bobberColor == TokenColor::Orange) {
        SetBobberColor(TokenColor::All);
        return;
    }
    SetBobberColor(AbstractColorToken::ShiftColorBy(bobberColor, 1));
    UpdateTarget();
    if (!HasBobber()) return;
    // Paging up can give an empty pad its first bobber without the insert step, so the setting is
    // registered here as well.
    RegisterBobbersSetting();
}

void BobberBehaviour::OnPageDown() {
    SetBobberColor(AbstractColorToken::ShiftColorBy(bobberColor, -1));
    UpdateTarget();
}

void BobberBehaviour::GetArgs(JsonArgs& args) const {
    // An empty pad writes no key, and loading reads a missing key as All, so the two agree.
    if (HasBobber()) args.ints.insert_or_assign(kColorKey, static_cast<int>(bobberColor));
}

void BobberBehaviour::LoadArgsImpl(const JsonArgs& args) {
    const int* color = args.ints.get(kColorKey);
    // The loaded number is held between All and Orange before it is cast to a colour.
    const int value = color
                          ? PieceUtils::ClampLoaded(*color, static_cast<int>(TokenColor::All),
                                                    static_cast<int>(TokenColor::Orange), "GlassBlockToken", kColorKey)
                          : static_cast<int>(TokenColor::All);
    SetBobberColor(static_cast<TokenColor>(value));
    SetSpriteShown(bobberSprite, 1.0f, 1.0f);
}

// ---- goal icon -----------------------------------------------------------------------------------------------

ICollectableMechanic* BobbersCollectable::Collectable() {
    // The pad is made on the first request and reused later. Its holder is switched off before the
    // pad is created under it, so the pad never becomes active in the scene. Without a template or
    // an engine the result is null, and the next request tries again.
    if (!_pad) {
        const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName("GlassBlockToken");
        if (!templ || !Platform::Engine::Exists()) return nullptr;
        Platform::SceneObject* holder = Object().CreateChild("[bobbers goal pad]");
        holder->SetActive(false);
        Platform::SceneObject* made = Platform::Engine::Instance().Instantiate(templ, holder);
        _pad = Platform::Ref<AbstractToken>(made ? made->GetComponent<AbstractToken>() : nullptr);
    }
    return dynamic_cast<ICollectableMechanic*>(_pad.Get());
}

}  // namespace Quorvane::Match3

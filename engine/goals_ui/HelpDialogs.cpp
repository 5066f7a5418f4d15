/*
 * Plays help dialogs as a queue of steps on one overlay, mixing text bubbles with animated
 * miniature boards. A starter fills the queue through Start, which makes the first call to
 * HelpDialogOverlay::Execute; each further call drops the running demo and takes the next step,
 * and an empty queue closes the overlay and runs its callback. Demos tag their main sequence with
 * the overlay's node as id, so that Execute can find it, and call Execute themselves once they
 * have run through. Delayed callbacks reach pieces and overlay through Refs, because either may be
 * destroyed first.
 */
#include "engine/goals_ui/HelpDialogs.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/control/GloveBooster.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/ClassicM3MechanicNode.h"
#include "engine/core/FxUtils.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3Templates.h"
#include "engine/core/MechanicNode.h"
#include "engine/core/SimpleToken.h"
#include "engine/core/TemplateNodes.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/i18n/Localizer.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Tutorials {

using Platform::GridPoint;
using Platform::Vec3;

namespace {

Platform::Engine& Engine() {
    return Platform::Engine::Instance();
}

// An empty path, a missing child and a child without the component all give an empty Ref, so
// callers have a single case to test.
template <class T>
Platform::Ref<T> ChildComponent(Platform::SceneObject& owner, const std::string& path) {
    if (path.empty()) return {};
    Platform::SceneObject* child = owner.FindChild(path);
    return Platform::Ref<T>(child ? child->GetComponent<T>() : nullptr);
}

// A new overlay from HelpMechanicNode's template at the scene's top level; none (logged) without one.
HelpDialogOverlay* NewOverlay() {
    HelpMechanicNode* node = HelpMechanicNode::Instance();
    if (!node || !node->helpDialogOverlay) {
        Platform::Log::Warning("Help dialog: HelpMechanicNode has no helpDialogOverlay template");
        return nullptr;
    }
    Platform::SceneObject* obj = Engine().Instantiate(node->helpDialogOverlay);
    auto* overlay = obj ? obj->GetComponent<HelpDialogOverlay>() : nullptr;
    if (!overlay) Platform::Log::Warning("Help dialog: the overlay template has no HelpDialogOverlay");
    return overlay;
}

// A starter's frame: the overlay, its queue, and the first step at once.
HelpDialogOverlay* Start(std::vector<std::shared_ptr<HelpDialogStep>> steps, std::function<void()> onClose = {}) {
    // The steps are queued and the callback set before Execute runs: with no steps, that first
    // Execute already closes the overlay and needs the callback. Without an overlay nothing is
    // queued, and onClose is dropped without being called.
    HelpDialogOverlay* overlay = NewOverlay();
    if (!overlay) return nullptr;
    for (auto& step : steps) overlay->Enqueue(std::move(step));
    if (onClose) overlay->SetCallback(std::move(onClose));
    overlay->Execute();
    return overlay;
}

std::shared_ptr<HelpDialogStep> Text(const char* key) {
    return std::make_shared<TextStep>(key);
}

void SetTokenAlpha(AbstractToken* token, float alpha) {
    if (token && token->sprite) token->sprite->SetAlpha(alpha);
}

// A token without a sprite gets an empty delayed call of the same length, so a sequence that
// appends or joins the result keeps its timing.
Platform::Tween FadeToken(AbstractToken& token, float alpha, float duration) {
    if (!token.sprite) return Platform::DOVirtualDelayedCall(duration, [] {});
    return Platform::DOFade(*token.sprite, alpha, duration);
}

}  // namespace

// ---- overlay ---------------------------------------------------------------------------------------------------

void HelpDialogOverlay::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    if (!d.is_object()) return;
    // Only the paths are kept here; Awake turns them into components. A missing key gives an empty
    // path, which ChildComponent treats as nothing to look up.
    _uiItemPath = d.value("uiItem", std::string());
    _textPath = d.value("textMesh", std::string());
    _spritePath = d.value("sprite", std::string());
}

// Fills only the references that are still empty, so one set before Awake wins over its configured
// path.
void HelpDialogOverlay::Awake() {
    if (!uiItem) uiItem = ChildComponent<Platform::TouchItem>(Object(), _uiItemPath);
    if (!textMesh) textMesh = ChildComponent<Platform::TextLabel>(Object(), _textPath);
    if (!sprite) sprite = ChildComponent<Platform::SpriteView>(Object(), _spritePath);
}

// A _clickToken of 0 means not subscribed, so enabling twice in a row still leaves one
// subscription and a tap is handled once.
void HelpDialogOverlay::OnEnable() {
    if (Platform::TouchItem* item = UIItem(); item && _clickToken == 0)
        _clickToken = item->OnClick.Subscribe(Platform::Guarded(this, [this] { OnClick(); }));
}

void HelpDialogOverlay::OnDisable() {
    if (Platform::TouchItem* item = UIItem()) item->OnClick.Unsubscribe(_clickToken);
    // Reset even when the touch item is gone, since OnEnable subscribes only when it finds 0.
    _clickToken = 0;
}

// Demo pieces are built under the touch item's object, or under the overlay's own when there is
// none. A mini-board demo destroys all children of this root when it ends, so nothing that must
// outlast a demo belongs there.
Platform::SceneObject& HelpDialogOverlay::DemoRoot() {
    Platform::TouchItem* item = UIItem();
    return item ? item->Object() : Object();
}

// Moves the dialog on by one step. The kill has to come first: the next step tags its own tweens
// with the same id, so killing after it had started would stop them as well.
void HelpDialogOverlay::Execute() {
    Engine().Tweens().Kill(&Node(), false);
    if (!_queue.empty()) {
        // The step leaves the queue before it runs, so a further Execute takes the one after it.
        // This local pointer keeps it alive for the length of the call; a demo that needs it
        // longer must hold its own reference.
        std::shared_ptr<HelpDialogStep> step = std::move(_queue.front());
        _queue.pop_front();
        step->Execute(*this);
        return;
    }
    Engine().Destroy(&Object());
    if (_callback) {
        // The callback is moved out and cleared before it is called, so another Execute on the
        // closing overlay cannot run it a second time.
        std::function<void()> action = std::move(_callback);
        _callback = nullptr;
        action();
    }
}

// A key without a translation blanks the label; the previous step's text does not stay behind.
void HelpDialogOverlay::SetText(std::string_view textKey) {
    Platform::TextLabel* label = TextMesh();
    if (!label) return;
    label->SetText(Platform::Localizer::Get(textKey).value_or(std::string()));
}

void HelpDialogOverlay::ShowBubble(bool visible) {
    if (Platform::SpriteView* bubble = Sprite()) bubble->Object().SetActive(visible);
    if (Platform::TextLabel* label = TextMesh()) label->Object().SetActive(visible);
}

// Starts no tween and schedules nothing, so the text stays up until something else calls Execute.
// The bubble is switched on each time because the demos hide it.
void TextStep::Execute(HelpDialogOverlay& overlay) {
    overlay.ShowBubble(true);
    overlay.SetText(_textKey);
}

// ---- mini-board builders ---------------------------------------------------------------------------------------

int HelpDialogStepUtils::Side() {
    // Falls back to 115 when no board is running, so a demo can still be laid out at a usable
    // spacing.
    M3Core* core = M3Core::Instance();
    return core && core->Board() ? core->Side() : 115;
}

// Places a token `direction` cells away from the anchor in the root's local space: with a side of
// 115, {-2, 0} puts it 230 units to the left. The result is null when the template or its token
// component is missing, and callers have to allow for that.
AbstractToken* HelpDialogStepUtils::GenerateToken(Platform::SceneObject& root, Vec3 tokenAPos, GridPoint direction,
                                                  std::string_view tokenName) {
    const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(tokenName);
    if (!templ) {
        Platform::Log::WarningOnce("Help dialog: no token template for " + std::string(tokenName));
        return nullptr;
    }
    Platform::SceneObject* obj = Engine().Instantiate(templ, &root);
    auto* token = obj ? obj->GetComponent<AbstractToken>() : nullptr;
    if (!token) return nullptr;
    const float side = static_cast<float>(Side());
    obj->Node().SetLocalPosition(tokenAPos + Vec3(direction.x * side, direction.y * side, 0.0f));
    return token;
}

// Makes a cell at the parent's origin. Position and scale are set outright, so values saved in the
// template do not shift or resize it. Clear comes before any level is written, which GenerateCell
// does afterwards.
CellController* HelpDialogStepUtils::GenerateBoardCell(Platform::SceneObject& parent) {
    CellMechanicNode* node = CellMechanicNode::Instance();
    if (!node || !node->Cell) return nullptr;
    Platform::SceneObject* obj = Engine().Instantiate(node->Cell, &parent);
    auto* cell = obj ? obj->GetComponent<CellController>() : nullptr;
    if (!cell) return nullptr;
    obj->Node().SetLocalPosition(Vec3(0, 0, 0));
    obj->Node().SetLocalScale(Vec3(1, 1, 1));
    cell->Clear(false);
    return cell;
}

CellController* HelpDialogStepUtils::GenerateCell(Platform::SceneObject& root, Vec3 tokenAPos, GridPoint direction,
                                                  int pathCellValue) {
    CellController* cell = GenerateBoardCell(root);
    if (!cell) return nullptr;
    const float side = static_cast<float>(Side());
    cell->Node().SetLocalPosition(tokenAPos + Vec3(direction.x * side, direction.y * side, 0.0f));
    // Only a non-zero value is written, so a plain cell keeps the state Clear left it in.
    if (pathCellValue != 0) cell->SetLevel("PathCell", pathCellValue);
    return cell;
}

Platform::Sequence HelpDialogStepUtils::PlayPopTween(AbstractToken& token) {
    M3Core* core = M3Core::Instance();
    // The three phases take 3, 3 and 1 parts, so the whole pop lasts one
    // simulationDurationPerCell. At 0.187 s, d is about 0.027 s: some 0.08 s up to 1.2, 0.08 s
    // down to 0.8, and a last 0.027 s down to 0.3 while the token fades.
    const float d = (core ? core->simulationDurationPerCell : 0.187f) / 7.0f;
    Platform::SceneNode& node = token.Node();
    Platform::Sequence pop = Platform::Tweens::NewSequence();
    pop.Append(Platform::DOScale(node, Vec3(1.2f, 1.2f, 1), 3 * d).SetEase(Platform::EaseKind::OutCirc));
    pop.Append(Platform::DOScale(node, Vec3(0.8f, 0.8f, 1), 3 * d).SetEase(Platform::EaseKind::InCirc));
    pop.Append(Platform::DOScale(node, Vec3(0.3f, 0.3f, 1), d).SetEase(Platform::EaseKind::InCirc));
    pop.Join(FadeToken(token, 0.0f, d));
    // The pop ends by destroying the token's object. It may be gone by then, since clearing the
    // demo root takes its children along, hence the Ref.
    pop.AppendCallback([obj = Platform::Ref<Platform::SceneObject>(&token.Object())] {
        if (obj) Engine().Destroy(obj.Get());
    });
    return pop;
}

// Gives back an empty sequence when there is no effect to show, so a caller can append the result
// either way.
Platform::Sequence HelpDialogStepUtils::ShowDummyBlowFx(AbstractToken& token) {
    Platform::Sequence show = Platform::Tweens::NewSequence();
    ClassicM3MechanicNode* node = ClassicM3MechanicNode::Instance();
    if (!node || node->BlowFxs.empty() || !node->BlowFxs[0]) return show;
    // Made without a parent, so its local position can take the token's world coordinates
    // directly. Clearing the demo root does not remove it for the same reason; the OnKill below
    // does that.
    Platform::SceneObject* fx = Engine().Instantiate(node->BlowFxs[0]);
    const Vec3 at = token.Node().Position();
    fx->Node().SetLocalPosition(Vec3(at.x, at.y, -15.0f));
    if (fx->ChildCount() > 0)
        if (auto* particles = fx->Child(0)->GetComponent<Platform::ParticleEffect>()) particles->Play(true);
    show.AppendInterval(1.0f);
    show.OnKill([ref = Platform::Ref<Platform::SceneObject>(fx)] {
        if (ref) Engine().Destroy(ref.Get());
    });
    return show;
}

// ---- the mini-board demos --------------------------------------------------------------------------------------

void MiniBoardStep::AppendSlideAndPop(Platform::Sequence& demo, AbstractToken* slider,
                                      const std::vector<AbstractToken*>& popped) {
    // Leaves the board standing for a second, slides the piece one cell to the right in half a
    // second, then pops the given tokens. The slide's end point is worked out now from the current
    // position, so the slider must stand at its start when this is called.
    demo.AppendInterval(1.0f);
    if (slider) {
        const Vec3 to = slider->Node().LocalPosition() + Vec3(static_cast<float>(HelpDialogStepUtils::Side()), 0, 0);
        demo.Append(Platform::DOLocalMove(slider->Node(), to, 0.5f));
    }
    // Marks the first token that exists, not index 0, as entries may be null. That one is appended
    // so it starts after the slide, and the others join it to pop at the same moment: for {null,
    // a, b}, a is appended and b joined.
    bool first = true;
    for (AbstractToken* token : popped) {
        if (!token) continue;
        Platform::Sequence pop = HelpDialogStepUtils::PlayPopTween(*token);
        if (first)
            demo.Append(pop);
        else
            demo.Join(pop);
        first = false;
    }
}

void MiniBoardStep::Execute(HelpDialogOverlay& overlay) {
    overlay.ShowBubble(false);
    Platform::SceneObject& root = overlay.DemoRoot();
    // Build has to run before AppendMoves, which reads the pieces it stored.
    Build(root, Anchor());

    Platform::Sequence demo = Platform::Tweens::NewSequence();
    // With this id the overlay's Execute can stop the demo when the dialog moves on early.
    demo.SetId(&overlay.Node());
    AppendMoves(demo);
    Platform::Ref<Platform::SceneObject> rootRef(&root);
    Platform::Ref<HelpDialogOverlay> overlayRef(&overlay);
    demo.AppendInterval(PauseBefore());
    demo.Append(Utils::FadeUtils::DOFadeTransform(root, 0.0f, 0.3f));
    demo.AppendInterval(PauseAfter());
    // The queue has already let go of the step, so the callbacks keep it alive through this
    // pointer. shared_from_this needs a step owned by a shared_ptr, which the starters provide
    // with make_shared.
    std::shared_ptr<MiniBoardStep> self = std::static_pointer_cast<MiniBoardStep>(shared_from_this());
    // The old pieces are cleared before Execute is called, because the next step may build under
    // the same root and would lose its own pieces to a later clearing.
    demo.AppendCallback([self, rootRef, overlayRef] {
        if (Platform::SceneObject* r = rootRef.Get()) Engine().DestroyChildren(r);
        self->OnEnding();
        if (HelpDialogOverlay* o = overlayRef.Get()) o->Execute();
    });
    // Runs when a tap kills the demo and after it ended by itself.
    demo.OnKill([self, rootRef] {
        if (Platform::SceneObject* r = rootRef.Get(); r && self->ClearsOnKill()) Engine().DestroyChildren(r);
    });
}

// The slider starts at -2, where there is no cell, and slides onto cell -1, so that the pieces
// stand side by side from -1 to 2 when they pop.
void CompassStep1::Build(Platform::SceneObject& root, Vec3 anchor) {
    _popped.clear();
    for (int k : {-1, 0, 1, 2}) HelpDialogStepUtils::GenerateCell(root, anchor, {k, 0}, 0);
    _slider = HelpDialogStepUtils::GenerateToken(root, anchor, {-2, 0}, "SimpleToken");
    AbstractToken* a = HelpDialogStepUtils::GenerateToken(root, anchor, {0, 0}, "SimpleToken");
    AbstractToken* b = HelpDialogStepUtils::GenerateToken(root, anchor, {1, 0}, "SimpleToken");
    AbstractToken* compass = HelpDialogStepUtils::GenerateToken(root, anchor, {2, 0}, "CompassToken");
    // The cast gives null for a missing token as well as for one without a direction, so neither
    // needs a check of its own.
    if (auto* pointing = dynamic_cast<IDirectedPiece*>(compass)) {
        pointing->SetDirection(GridPoint::W);
        pointing->UpdateView();
    }
    _popped = {_slider, a, b, compass};
}

void CompassStep1::AppendMoves(Platform::Sequence& demo) {
    AppendSlideAndPop(demo, _slider, _popped);
}

// After the slide three simple tokens stand on cells -1, 0 and 1, the last with Dirt at level 1,
// and all of them pop together.
void DirtStep1::Build(Platform::SceneObject& root, Vec3 anchor) {
    for (int k : {-1, 0, 1}) HelpDialogStepUtils::GenerateCell(root, anchor, {k, 0}, 0);
    _slider = HelpDialogStepUtils::GenerateToken(root, anchor, {-2, 0}, "SimpleToken");
    AbstractToken* a = HelpDialogStepUtils::GenerateToken(root, anchor, {0, 0}, "SimpleToken");
    AbstractToken* dirty = HelpDialogStepUtils::GenerateToken(root, anchor, {1, 0}, "SimpleToken");
    if (dirty) dirty->SetLevel("Dirt", 1);
    _popped = {_slider, a, dirty};
}

void DirtStep1::AppendMoves(Platform::Sequence& demo) {
    AppendSlideAndPop(demo, _slider, _popped);
}

// Moves the anchor left by half a cell, because this board has cells 0 and 1 only. With a side of
// 115 the integer half is 57, so the cell centres fall at -57 and 58 around kAnchor.
Vec3 DirtStep2::Anchor() const {
    return Vec3(kAnchor.x - static_cast<float>(HelpDialogStepUtils::Side() / 2), kAnchor.y, kAnchor.z);
}

void DirtStep2::Build(Platform::SceneObject& root, Vec3 anchor) {
    for (int k : {0, 1}) HelpDialogStepUtils::GenerateCell(root, anchor, {k, 0}, 0);
    _bomb = Platform::Ref<AbstractToken>(HelpDialogStepUtils::GenerateToken(root, anchor, {0, 0}, "BombMatch4"));
    AbstractToken* dirty = HelpDialogStepUtils::GenerateToken(root, anchor, {1, 0}, "SimpleToken");
    if (dirty) dirty->SetLevel("Dirt", 1);
    // Held as a Ref because AppendMoves reads it in a callback a second into the demo, when the
    // board may have been cleared already.
    _dirty = Platform::Ref<AbstractToken>(dirty);
}

// The callback takes no sequence time, so the Dirt level drops to 0 just as the bomb begins to
// pop. Only the bomb is popped; the other token remains, now at level 0, until the root is
// cleared.
void DirtStep2::AppendMoves(Platform::Sequence& demo) {
    demo.AppendInterval(1.0f);
    demo.AppendCallback([dirty = _dirty] {
        if (AbstractToken* token = dirty.Get()) token->SetLevel("Dirt", 0);
    });
    if (AbstractToken* bomb = _bomb.Get()) {
        demo.Append(HelpDialogStepUtils::ShowDummyBlowFx(*bomb));
        demo.Join(HelpDialogStepUtils::PlayPopTween(*bomb));
    }
}

// The dog stands on cell -1 and the bone on cell 1, with cell 0 free between them, and all three
// cells have PathCell at 1. Only the dog is remembered, since it is the piece that moves.
void DogPathStep1::Build(Platform::SceneObject& root, Vec3 anchor) {
    for (int k : {-1, 0, 1}) HelpDialogStepUtils::GenerateCell(root, anchor, {k, 0}, 1);
    _dog = Platform::Ref<AbstractToken>(HelpDialogStepUtils::GenerateToken(root, anchor, {-1, 0}, "DogToken"));
    HelpDialogStepUtils::GenerateToken(root, anchor, {1, 0}, "DogBoneToken");
}

// SetRelative makes the vector an offset instead of a target, so the dog moves one cell to the
// right of where it stands: from cell -1 it reaches cell 0.
void DogPathStep3::AppendTokenMove(Platform::Sequence& demo) {
    if (AbstractToken* dog = _dog.Get())
        demo.Append(
            Platform::DOLocalMove(dog->Node(), Vec3(static_cast<float>(HelpDialogStepUtils::Side()), 0, 0), 0.5f)
                .SetRelative());
}

// The cells carry no path value here. The treat takes the third place in the row and pops together
// with the two simple tokens once the slider has arrived.
void DogPathStep2::Build(Platform::SceneObject& root, Vec3 anchor) {
    for (int k : {-1, 0, 1}) HelpDialogStepUtils::GenerateCell(root, anchor, {k, 0}, 0);
    _slider = HelpDialogStepUtils::GenerateToken(root, anchor, {-2, 0}, "SimpleToken");
    AbstractToken* a = HelpDialogStepUtils::GenerateToken(root, anchor, {0, 0}, "SimpleToken");
    AbstractToken* treat = HelpDialogStepUtils::GenerateToken(root, anchor, {1, 0}, "DogTreatToken");
    _popped = {_slider, a, treat};
}

void DogPathStep2::AppendMoves(Platform::Sequence& demo) {
    AppendSlideAndPop(demo, _slider, _popped);
}

// ---- double tap ------------------------------------------------------------------------------------------------

void DoubleClickStep::EmitTapParticles(Vec3 p, Platform::SceneObject& root, HelpDialogOverlay& overlay) {
    const Platform::ObjectTemplate debris = AbstractMechanicBehaviour::NodeTemplate("SnowMechanicNode", "DebrisSnow");
    if (!debris) return;
    // Piece i is turned by i times 45 degrees. Piece 2, at 90 degrees, gets the direction (-1, 0)
    // and so flies 30 units to the left.
    for (int i = 0; i < 9; ++i) {
        Platform::SceneObject* piece = Engine().Instantiate(debris, p, &root);
        piece->Node().SetLocalScale(Vec3(0.7f, 0.7f, 0.7f));
        const float angle = static_cast<float>(i) * 45.0f * 3.14159265f / 180.0f;
        // (0, 1) turned about z: the first and the last piece fly straight up.
        const Vec3 to = p + Vec3(-std::sin(angle), std::cos(angle), 0) * 30.0f + Vec3(0, 0, -5);
        Platform::Sequence burst = Platform::Tweens::NewSequence();
        // Tagged like the main sequence, so the overlay's Execute stops the bursts too. The pieces
        // hang under the root and go when it does.
        burst.SetId(&overlay.Node());
        burst.Append(Platform::DOMove(piece->Node(), to, 0.15f));
        if (auto* view = piece->GetComponentInChildren<Platform::SpriteView>(true))
            burst.Append(Platform::DOFade(*view, 0.0f, 0.1f));
    }
}

// The effect is taken from the running core's pool, so without a core or a pool the second tap
// shows particles alone. A pooled object has to be handed back with Despawn, not destroyed.
void DoubleClickStep::ShowBombSeq(Vec3 p) {
    ClassicM3MechanicNode* node = ClassicM3MechanicNode::Instance();
    M3Core* core = M3Core::Instance();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    if (!node || node->BlowFxs.empty() || !node->BlowFxs[0] || !pool) return;
    Platform::SceneObject* fx = pool->Spawn(node->BlowFxs[0]);
    if (!fx) return;
    fx->Node().SetLocalPosition(Vec3(p.x, p.y, -5.0f));
    if (fx->ChildCount() > 0)
        if (auto* particles = fx->Child(0)->GetComponent<Platform::ParticleEffect>()) particles->Play(true);
    // Carries no overlay id on purpose of its lifetime: the five seconds run on when the overlay
    // goes to its next step or closes. Effect and pool may each be gone by then, so both Refs are
    // tested.
    Platform::Sequence back = Platform::Tweens::NewSequence();
    back.AppendInterval(5.0f);
    back.OnKill([fxRef = Platform::Ref<Platform::SceneObject>(fx), poolRef = Platform::Ref<M3Pool>(pool)] {
        if (fxRef && poolRef) poolRef->Despawn(fxRef.Get());
    });
}

// The callbacks capture positions and Refs but not the step itself, so unlike a MiniBoardStep this
// one need not outlive the call.
void DoubleClickStep::Execute(HelpDialogOverlay& overlay) {
    overlay.ShowBubble(false);
    Platform::SceneObject& root = overlay.DemoRoot();
    const Vec3 p(0, -775, -45);
    AbstractToken* bomb = nullptr;
    if (const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName("BombMatch5")) {
        Platform::SceneObject* obj = Engine().Instantiate(templ, p, &root);
        bomb = obj ? obj->GetComponent<AbstractToken>() : nullptr;
        Vec3 local = obj->Node().LocalPosition();
        local.z -= 1;
        obj->Node().SetLocalPosition(local);
    }
    Platform::SceneObject* finger = nullptr;
    if (InstructorMechanicNode* node = InstructorMechanicNode::Instance(); node && node->instructorFinger) {
        finger = Engine().Instantiate(node->instructorFinger, p, &root);
        finger->Node().SetPosition(p + Vec3(0, -100, -5));
    }
    Platform::Ref<HelpDialogOverlay> overlayRef(&overlay);
    Platform::Ref<Platform::SceneObject> rootRef(&root);
    Platform::Sequence taps = Platform::Tweens::NewSequence();
    taps.SetId(&overlay.Node()).SetDelay(0.25f);
    if (finger) {
        // One loop presses at p, draws back 30 units, presses again and returns here: 0.15 + 0.15
        // + 0.15 + 0.25 s of movement and 0.5 s of rest, 1.2 s in all, so five loops take 6 s
        // apart from the delay. The position is read now, before any tween has moved the finger.
        const Vec3 start = finger->Node().Position();
        // Needs both objects alive: the pieces are parented to the root, and their tweens take the
        // overlay's node as id.
        const auto burst = [p, rootRef, overlayRef] {
            if (rootRef && overlayRef) EmitTapParticles(p, *rootRef.Get(), *overlayRef.Get());
        };
        taps.Append(Platform::DOMove(finger->Node(), p + Vec3(0, 0, -5), 0.15f).SetEase(Platform::EaseKind::Linear));
        taps.AppendCallback(burst);
        taps.Append(Platform::DOMove(finger->Node(), p + Vec3(0, -30, -5), 0.15f).SetEase(Platform::EaseKind::Linear));
        taps.Append(Platform::DOMove(finger->Node(), p + Vec3(0, 0, -5), 0.15f).SetEase(Platform::EaseKind::Linear));
        taps.AppendCallback([burst, p] {
            burst();
            ShowBombSeq(p);
        });
        taps.Append(Platform::DOMove(finger->Node(), start, 0.25f).SetEase(Platform::EaseKind::Linear));
        taps.AppendInterval(0.5f);
    }
    taps.SetLoops(5, Platform::LoopType::Restart);
    Platform::Ref<AbstractToken> bombRef(bomb);
    Platform::Ref<Platform::SceneObject> fingerRef(finger);
    // Hung on completion and not on the kill: Execute itself kills this sequence, so advancing
    // from the kill would take a second step off the queue.
    taps.OnComplete([overlayRef, bombRef, fingerRef] {
        HelpDialogOverlay* o = overlayRef.Get();
        if (!o) return;
        Platform::Sequence fade = Platform::Tweens::NewSequence();
        fade.SetId(&o->Node());
        // The zero-length interval gives both fades a common start to join, so the finger's fade
        // does not depend on the bomb being there.
        fade.AppendInterval(0.0f);
        if (AbstractToken* b = bombRef.Get()) fade.Join(FadeToken(*b, 0.0f, 0.5f));
        if (Platform::SceneObject* f = fingerRef.Get())
            if (auto* view = f->GetComponentInChildren<Platform::SpriteView>(true))
                fade.Join(Platform::DOFade(*view, 0.0f, 0.5f));
        fade.AppendCallback([overlayRef] {
            if (HelpDialogOverlay* again = overlayRef.Get()) again->Execute();
        });
    });
}

// ---- glove -----------------------------------------------------------------------------------------------------

void GloveTweenStep::Execute(HelpDialogOverlay& overlay) {
    overlay.ShowBubble(false);
    Platform::SceneObject& parent = overlay.DemoRoot();
    const float side = static_cast<float>(HelpDialogStepUtils::Side());
    // Makes a simple token of a given colour at a fixed place. The result is null when the
    // template or the SimpleToken component is missing, which is why a and b are tested before use
    // below.
    const auto plain = [&](Vec3 at, TokenColor color) -> AbstractToken* {
        const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName("SimpleToken");
        if (!templ) return nullptr;
        Platform::SceneObject* obj = Engine().Instantiate(templ, at, &parent);
        auto* token = obj ? obj->GetComponent<SimpleToken>() : nullptr;
        if (token) token->SimplySetColor(color);
        return token;
    };
    AbstractToken* a = plain(Vec3(-58, -775, -45), TokenColor::Red);
    if (a) {
        Vec3 local = a->Node().LocalPosition();
        local.z -= 1;
        a->Node().SetLocalPosition(local);
    }
    // One side to the right of the first: with a side of 115 the pair stands at x -58 and 57,
    // centred on 0 to within half a unit.
    AbstractToken* b = plain(Vec3(-58 + side, -775, -45), TokenColor::Blue);

    M3Core* core = M3Core::Instance();
    const float d = core ? core->simulationDurationPerCell : 0.187f;
    const Vec3 offset(-50, -50, -2);
    Control::GloveController* glove = nullptr;
    // The glove takes its place from a's position, so it is made only when that token exists.
    if (HelpMechanicNode* node = HelpMechanicNode::Instance(); node && node->glove && a) {
        Platform::SceneObject* obj = Engine().Instantiate(node->glove, &parent);
        glove = obj->GetComponent<Control::GloveController>();
        obj->Node().SetPosition(a->Node().Position() + offset);
    }
    Platform::SpriteView* gloveSprite =
        glove ? glove->Object().GetComponentInChildren<Platform::SpriteView>(true) : nullptr;
    // Hidden before the sequence starts, so that nothing shows during the 0.25 s delay ahead of
    // the fade-in.
    SetTokenAlpha(a, 0);
    SetTokenAlpha(b, 0);
    if (gloveSprite) gloveSprite->SetAlpha(0);

    Platform::Sequence swaps = Platform::Tweens::NewSequence();
    swaps.SetId(&overlay.Node()).SetDelay(0.25f);
    if (a && b) {
        // Both start positions are stored before anything moves, since each token's target is the
        // other's start.
        const Vec3 aStart = a->Node().LocalPosition();
        const Vec3 bStart = b->Node().LocalPosition();
        swaps.Append(FadeToken(*a, 1.0f, 0.5f));
        swaps.Join(FadeToken(*b, 1.0f, 0.5f));
        if (gloveSprite) swaps.Join(Platform::DOFade(*gloveSprite, 1.0f, 0.5f));
        // The swap takes 6 * d, about 1.12 s at 0.187. Both moves and both scalings start here and
        // end together, as each scaling is two halves of 3 * d. With the two half-second fades a
        // loop lasts about 2.12 s, and three loops about 6.4 s.
        swaps.Append(Platform::DOLocalMove(a->Node(), bStart + Vec3(0, 0, -1), 6 * d));
        swaps.Join(Platform::DOLocalMove(b->Node(), aStart, 6 * d));
        if (glove) {
            CellMechanicNode* cells = CellMechanicNode::Instance();
            const Platform::SoundClip* whoosh = cells ? cells->TokenFall : nullptr;
            // The target has the same offset from b as the glove's start had from a, so the glove
            // ends in the same place relative to the cell it moves to.
            swaps.Join(glove->Swap(b->Node().Position() + offset, whoosh, 6 * d));
        }
        // Grows to 1.2 and returns to 1 while the other token shrinks to 0.8 and returns. Each
        // pair of scalings is its own sequence, so that the two halves follow one another although
        // the pair is joined to the move.
        Platform::Sequence growA = Platform::Tweens::NewSequence();
        growA.Append(Platform::DOScale(a->Node(), 1.2f, 3 * d));
        growA.Append(Platform::DOScale(a->Node(), 1.0f, 3 * d));
        swaps.Join(growA);
        Platform::Sequence shrinkB = Platform::Tweens::NewSequence();
        shrinkB.Append(Platform::DOScale(b->Node(), 0.8f, 3 * d));
        shrinkB.Append(Platform::DOScale(b->Node(), 1.0f, 3 * d));
        swaps.Join(shrinkB);
        swaps.Append(FadeToken(*a, 0.0f, 0.5f));
        swaps.Join(FadeToken(*b, 0.0f, 0.5f));
    }
    swaps.SetLoops(3, Platform::LoopType::Restart);
    // ShowGloveTutorial queues this step last, so the Execute after the final loop finds the queue
    // empty, closes the overlay and runs the starter's callback.
    swaps.OnComplete([overlayRef = Platform::Ref<HelpDialogOverlay>(&overlay)] {
        if (HelpDialogOverlay* o = overlayRef.Get()) o->Execute();
    });
}

// ---- starters --------------------------------------------------------------------------------------------------

HelpDialogOverlay* DoubleClickStep::ShowDoubleClickTutorial() {
    return Start({Text("Learn/learn_double_click"), std::make_shared<DoubleClickStep>()});
}

HelpDialogOverlay* DogPathStep1::ShowTutorial() {
    return Start({Text("Learn/learn_dog_path"), std::make_shared<DogPathStep1>(), std::make_shared<DogPathStep2>(),
                  std::make_shared<DogPathStep3>()});
}

HelpDialogOverlay* DirtStep1::ShowTutorial() {
    // Each text holds the dialog until it is moved on, so the second explanation comes up after
    // the first demo has ended or been skipped, and before the demo it belongs to.
    return Start({Text("Learn/learn_dirt_1"), std::make_shared<DirtStep1>(), Text("Learn/learn_dirt_2"),
                  std::make_shared<DirtStep2>()});
}

HelpDialogOverlay* CompassStep1::ShowTutorial() {
    return Start({Text("Learn/learn_compass"), std::make_shared<CompassStep1>()});
}

HelpDialogOverlay* CountdownTokenStep1::ShowTutorial() {
    // No demo is queued, so the next Execute after the text closes the overlay.
    return Start({Text("Learn/learn_countdown")});
}

// The callback gets true when the overlay closes, whether the demo ran through or was cut short.
// When no overlay can be made the result is null and the callback is not called.
HelpDialogOverlay* GloveTweenStep::ShowGloveTutorial(std::function<void(bool)> callback) {
    return Start({Text("Learn/learn_glove"), std::make_shared<GloveTweenStep>()}, [callback] {
        if (callback) callback(true);
    });
}

bool ShowHelpDialogByName(std::string_view starter) {
    // The table holds pointers to functions without parameters, so a starter that takes a
    // callback, such as ShowGloveTutorial, does not fit in it. Names are compared exactly, case
    // included.
    static const std::pair<std::string_view, HelpDialogOverlay* (*)()> kStarters[] = {
        {"DoubleClickStep.ShowDoubleClickTutorial", &DoubleClickStep::ShowDoubleClickTutorial},
        {"DogPathStep1.ShowTutorial", &DogPathStep1::ShowTutorial},
        {"DirtStep1.ShowTutorial", &DirtStep1::ShowTutorial},
        {"CompassStep1.ShowTutorial", &CompassStep1::ShowTutorial},
        {"CountdownTokenStep1.ShowTutorial", &CountdownTokenStep1::ShowTutorial},
    };
    // False can mean two things: a known starter that could not make its overlay, which NewOverlay
    // has logged, or an unknown name, which is logged below.
    for (const auto& [name, show] : kStarters)
        if (name == starter) return show() != nullptr;
    Platform::Log::Warning("Help dialog: no starter named " + std::string(starter));
    return false;
}

}  // namespace Quorvane::Match3::Tutorials

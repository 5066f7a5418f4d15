/*
 * Builds the board's small visual effects: fades, scale pops, floating texts, coin bursts, plasma
 * beams, flights to the goal and shine sweeps. Most functions start a tween or sequence and return
 * its handle, so callers can chain or kill it. Effects that spawn objects take them through
 * SpawnPooled and give them back through DespawnPooled in the sequence's kill callback, holding
 * them by Ref in case they are destroyed first. Fades with practically no duration and delay are
 * applied at once and return an empty handle. The components at the end run by themselves from
 * Start or Update.
 */
#include "engine/core/FxUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CellMechanicNode.h"
#include "engine/core/ClassicM3MechanicNode.h"
#include "engine/core/IPuzzleTargetHandler.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/grid/BoardLayout.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/random/EngineRandom.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Utils {

using Platform::Sequence;
using Platform::Tween;
using Platform::TweenHandle;
using Platform::Vec3;

namespace {

constexpr float kInstant = 0.0001f;

// Both values must be near zero; a fade with no duration but a real delay still needs a tween to
// wait.
bool IsInstant(float duration, float delay) {
    return std::fabs(delay) < kInstant && std::fabs(duration) < kInstant;
}

// Without a core or a pool the object is instantiated directly. The result can be null, for one
// when there is no pool and the template is empty, so callers check it.
Platform::SceneObject* SpawnPooled(const Platform::ObjectTemplate& templ) {
    M3Core* core = M3Core::Instance();
    if (core && core->Pool) return core->Pool->Spawn(templ);
    return templ ? Platform::Engine::Instance().Instantiate(templ) : nullptr;
}

void DespawnPooled(Platform::SceneObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    M3Core* core = M3Core::Instance();
    // The object may have been instantiated while there was no pool, so the pool is asked whether
    // it owns it; an object it doesn't know is destroyed instead.
    if (core && core->Pool && core->Pool->IsSpawned(obj))
        core->Pool->Despawn(obj);
    else
        Platform::Engine::Instance().Destroy(obj);
}

// The alpha tween of one drawing's colour, delayed; a sequence so the delay is its own.
template <class C>
Sequence DelayedColourFade(C* c, float alpha, float duration, float delay) {
    Sequence seq = Platform::Tweens::NewSequence();
    seq.Append(Platform::DOFade(*c, alpha, duration));
    seq.SetDelay(delay);
    return seq;
}

}  // namespace

// ---------------------------------------------------------------- alpha setters

void SpriteUtils::SetAlpha(Platform::DrawComponent* element, float alpha) {
    // A null element fails both casts and is ignored, as is any other kind of drawing.
    if (auto* view = dynamic_cast<Platform::SpriteView*>(element)) {
        view->SetAlpha(alpha);
    } else if (auto* text = dynamic_cast<Platform::TextSprite*>(element)) {
        auto c = text->Color();
        c.a = alpha;
        text->SetColor(c);
        // A gradient text has a second colour with its own alpha; left alone, that end of the
        // gradient would keep its old opacity.
        if (text->UseGradient()) {
            auto c2 = text->Color2();
            c2.a = alpha;
            text->SetColor2(c2);
        }
    }
}

void FadeUtils::SetAlpha(Platform::TextLabel* label, float alpha) {
    if (label) label->SetAlpha(alpha);
}

void FxUtils::SetAlpha(Platform::SpriteDrawer* drawer, float alpha) {
    if (drawer) drawer->SetAlpha(alpha);
}
void FxUtils::SetAlpha(Platform::SpriteView* view, float alpha) {
    if (view) view->SetAlpha(alpha);
}
void FxUtils::SetAlpha(Platform::TextLabel* label, float alpha) {
    if (label) label->SetAlpha(alpha);
}

// ---------------------------------------------------------------- fades

TweenHandle FadeUtils::Fade(Platform::DrawComponent* element, float alpha, float duration, float delay) {
    if (!element) return {};
    if (IsInstant(duration, delay)) {
        SpriteUtils::SetAlpha(element, alpha);
        return {};
    }
    if (auto* text = dynamic_cast<Platform::TextSprite*>(element)) {
        // The getters and setters hold the raw text pointer, so each tween is linked to the text's
        // lifetime.
        Sequence seq = Platform::Tweens::NewSequence();
        seq.Append(Platform::Tweens::To([text] { return text->Color().a; },
                                        [text](float a) {
                                            auto c = text->Color();
                                            c.a = a;
                                            text->SetColor(c);
                                        },
                                        alpha, duration)
                       .SetLink(text));
        // The second colour is joined so that both ends of the gradient fade together. Whether
        // there is a gradient is decided here, when the fade is made, and not again while it runs.
        if (text->UseGradient())
            seq.Join(Platform::Tweens::To([text] { return text->Color2().a; },
                                          [text](float a) {
                                              auto c = text->Color2();
                                              c.a = a;
                                              text->SetColor2(c);
                                          },
                                          alpha, duration)
                         .SetLink(text));
        // Gives the sequence the text as its target, so that it can be found by the element it
        // fades; the delay holds back both colours alike.
        seq.SetTarget(text).SetDelay(delay);
        return seq;
    }
    if (auto* view = dynamic_cast<Platform::SpriteView*>(element))
        return Platform::DOFade(*view, alpha, duration).SetDelay(delay);
    // Other drawing kinds have no fade here, and the empty handle tells the caller that nothing
    // was started.
    return {};
}

TweenHandle FadeUtils::Fade(Platform::TextLabel* label, float alpha, float duration, float delay) {
    if (!label) return {};
    if (IsInstant(duration, delay)) {
        label->SetAlpha(alpha);
        return {};
    }
    return DelayedColourFade(label, alpha, duration, delay);
}

TweenHandle FadeUtils::Fade(Platform::SpriteDrawer* drawer, float alpha, float duration, float delay) {
    if (!drawer) return {};
    if (IsInstant(duration, delay)) {
        drawer->SetAlpha(alpha);
        return {};
    }
    return DelayedColourFade(drawer, alpha, duration, delay);
}

Sequence FadeUtils::DOFadeTransform(Platform::SceneObject& node, float alpha, float duration, float delay) {
    Sequence seq = Platform::Tweens::NewSequence();
    // Fade returns an empty handle when it has set the alpha directly, and such a handle can't be
    // joined. For an instant fade the parts have therefore changed already when this function
    // returns, and the sequence is empty.
    auto add = [&seq](TweenHandle t) {
        if (t) seq.Join(t);
    };
    for (auto* view : node.GetComponentsInChildren<Platform::SpriteView>()) add(Fade(view, alpha, duration, delay));
    for (auto* text : node.GetComponentsInChildren<Platform::TextSprite>()) add(Fade(text, alpha, duration, delay));
    for (auto* label : node.GetComponentsInChildren<Platform::TextLabel>()) add(Fade(label, alpha, duration, delay));
    for (auto* drawer : node.GetComponentsInChildren<Platform::SpriteDrawer>())
        add(Fade(drawer, alpha, duration, delay));
    return seq;
}

// Sets sprite views and text sprites only; labels and sprite drawers under the node keep their
// alpha, unlike in DOFadeTransform.
void FadeUtils::FadeTransformNow(Platform::SceneObject& node, float alpha) {
    for (auto* view : node.GetComponentsInChildren<Platform::SpriteView>(true)) SpriteUtils::SetAlpha(view, alpha);
    for (auto* text : node.GetComponentsInChildren<Platform::TextSprite>(true)) SpriteUtils::SetAlpha(text, alpha);
}

// ---------------------------------------------------------------- scale pops

Tween ShakeUtils::ShakeScale(float end, Platform::SceneNode& node) {
    // Brings running tweens of the node to their end first, so an earlier pop can't go on scaling
    // against this one.
    Platform::Engine::Instance().Tweens().Complete(&node);
    node.SetLocalScale(Vec3(0.8f, 0.8f, 1.0f));
    return Platform::DOScale(node, Vec3(end, end, 1.0f), 0.35f).SetEase(Platform::EaseKind::OutCirc);
}

Tween ShakeUtils::ShakeScaleBounce(Platform::SceneNode& node, float delay) {
    // The small scale is set at once and not after the delay, so the node waits at 0.7 until the
    // bounce begins.
    node.SetLocalScale(Vec3(0.7f, 0.7f, 1.0f));
    return Platform::DOScale(node, Vec3(1, 1, 1), 0.8f).SetEase(Platform::EaseKind::OutBounce).SetDelay(delay);
}

Tween ShakeUtils::ShakeScaleBiggerBounce(Platform::SceneNode& node, float delay) {
    node.SetLocalScale(Vec3(1.2f, 1.2f, 1.0f));
    return Platform::DOScale(node, Vec3(1, 1, 1), 0.8f).SetEase(Platform::EaseKind::OutBounce).SetDelay(delay);
}

Tween ShakeUtils::ShakeScaleBounceRememberInit(Platform::SceneNode& node) {
    // The scale found now is the one the bounce returns to, so the node should be at rest. Called
    // halfway through another pop, this would make the passing scale permanent.
    const Vec3 init = node.LocalScale();
    node.SetLocalScale(init * 0.7f);
    return Platform::DOScale(node, init, 0.8f).SetEase(Platform::EaseKind::OutBounce);
}

// ---------------------------------------------------------------- floating text

void FxUtils::ShowFloatingText(std::string_view text) {
    ShowFloatingText(text, Vec3(0, 0, 0));
}

void FxUtils::ShowFloatingText(std::string_view text, const Vec3& position) {
    CellMechanicNode* node = CellMechanicNode::Instance();
    if (!node) return;
    ShowFloatingText(text, position, node->Text);
}

void FxUtils::ShowFloatingText(std::string_view text, const Vec3& position, const Platform::ObjectTemplate& templ) {
    M3Core* core = M3Core::Instance();
    // Checked before spawning, so a hidden text takes nothing from the pool.
    if (core && core->hideFloadingText) return;
    Platform::SceneObject* obj = SpawnPooled(templ);
    if (!obj) return;
    auto* label = obj->GetComponentInChildren<Platform::TextLabel>(true);
    if (label) label->SetText(text);
    obj->Node().SetPosition(position);

    // The callbacks run later, when the object may already be gone, so they hold Refs and test
    // them.
    Platform::Ref<Platform::SceneObject> objRef(obj);
    Platform::Ref<Platform::TextLabel> labelRef(label);
    Sequence seq = Platform::Tweens::NewSequence();
    if (label) {
        seq.Append(Platform::DOScale(label->Node(), Vec3(18, 18, 1), 0.1f));
        seq.Join(Platform::DOFade(*label, 1.0f, 0.1f));
    } else {
        // The intervals stand in for the label's tweens, so an object without a label lives just
        // as long: 0.1 in, 1.5 rising and 0.6 out, 2.2 seconds in all.
        seq.AppendInterval(0.1f);
    }
    seq.Append(Platform::DOMoveY(obj->Node(), position.y + 100.0f, 1.5f));
    if (label)
        seq.Append(Platform::DOFade(*label, 0.0f, 0.6f));
    else
        seq.AppendInterval(0.6f);
    // A pooled object comes back with the scale and alpha its last use left, here 18 and 0, so
    // both are set again before the pop from 15 to 18.
    seq.OnStart([objRef, labelRef] {
        if (auto* o = objRef.Get()) o->Node().SetLocalZ(-50.0f);
        if (auto* l = labelRef.Get()) {
            l->Node().SetLocalScale(Vec3(15, 15, 1));
            l->SetAlpha(0.0f);
        }
    });
    // The kill callback is the one place that returns the object, so it is also returned when the
    // text is cut short.
    seq.OnKill([objRef] { DespawnPooled(objRef.Get()); });
}

// ---------------------------------------------------------------- coins

Sequence FxUtils::CreateCoins(const Platform::ObjectTemplate& templ, const Vec3& from, const Vec3& to, int amount,
                              bool /*isSoundOff*/, bool /*isInShopView*/, std::function<void()> callback,
                              std::function<void()> innerCallback) {
    // The two flags are accepted but have no effect; this overload only supplies the core's pool
    // functions.
    return CreateCoins(CoinPool{SpawnPooled, DespawnPooled}, templ, from, to, amount, std::move(callback),
                       std::move(innerCallback));
}

Sequence FxUtils::CreateCoins(const CoinPool& pool, const Platform::ObjectTemplate& templ, const Vec3& from,
                              const Vec3& to, int amount, std::function<void()> callback,
                              std::function<void()> innerCallback) {
    // A large reward still shows at most 30 coins, so innerCallback can't be used to count the
    // amount one by one. Zero or less gives an empty sequence.
    amount = std::clamp(amount, 0, 30);
    Sequence all = Platform::Tweens::NewSequence();
    // Starts the angles so that they lie evenly about straight up: 3 coins get -100, 0 and 100
    // degrees, 4 coins -150, -50, 50 and 150. Steps of 100 degrees wrap around the circle, so many
    // coins spread to all sides.
    float angle = 50.0f - 50.0f * static_cast<float>(amount);
    for (int i = 0; i < amount; ++i, angle += 100.0f) {
        Platform::SceneObject* coin = pool.spawn(templ);
        // A coin that can't be spawned is left out but still uses up its angle, so the others keep
        // their places.
        if (!coin) continue;
        coin->Node().SetPosition(Vec3(from.x, from.y, -90.0f));
        const int r1 = Platform::Random::Range(1, 5);
        const int r2 = Platform::Random::Range(1, 5);
        const int r3 = Platform::Random::Range(1, 5);
        // Sine goes to x and cosine to y, so 0 degrees points up and positive angles turn to the
        // right. The random values shift each coin by multiples of 10 units, so that bursts don't
        // look regular.
        const float rad = angle * Platform::Deg2Rad;
        const Vec3 burst(from.x + 150.0f * std::sin(rad) + 10.0f * static_cast<float>(r1),
                         from.y + 150.0f * std::cos(rad) + 10.0f * static_cast<float>(r2), -90.0f);
        // The flag is shared by all copies of the lambda. Arrival and kill both call it, and a
        // second despawn could take back a coin the pool has already given to someone else.
        auto despawned = std::make_shared<bool>(false);
        Platform::Ref<Platform::SceneObject> coinRef(coin);
        auto despawnOnce = [coinRef, despawned, despawn = pool.despawn] {
            if (*despawned) return;
            *despawned = true;
            if (Platform::SceneObject* live = coinRef.Get()) despawn(live);
        };
        Sequence one = Platform::Tweens::NewSequence();
        one.Append(Platform::DOMove(coin->Node(), burst, 0.3f).SetEase(Platform::EaseKind::OutCirc));
        // r3 varies the length of the flight, so the coins arrive one after another rather than
        // all at once.
        one.Append(Platform::DOMove(coin->Node(), Vec3(to.x, to.y, -90.0f), 0.8f + 0.1f * static_cast<float>(r3))
                       .SetEase(Platform::EaseKind::InCubic));
        // innerCallback runs for each coin that arrives, while that coin is still spawned. A coin
        // whose sequence is killed on the way is returned without it.
        one.AppendCallback([innerCallback, despawnOnce] {
            if (innerCallback) innerCallback();
            despawnOnce();
        });
        one.OnKill(despawnOnce);
        // Joined, so all coins fly at the same time and the final callback waits for the slowest.
        all.Join(one);
    }
    if (callback) all.OnComplete(std::move(callback));
    return all;
}

// ---------------------------------------------------------------- plasma beam

float VFX::PlasmaAngle(const Vec3& a, const Vec3& b) {
    const float distance = Platform::Distance(a, b);
    const float phi = std::asin((b.x - a.x) / distance) * Platform::Rad2Deg;
    return b.y - a.y > 0 ? 90.0f - phi : phi - 90.0f;
}

void VFX::DrawPlasmaLine(const Vec3& a, const Vec3& b, float interval) {
    ClassicM3MechanicNode* node = ClassicM3MechanicNode::Instance();
    if (!node) return;
    Platform::SceneObject* beam = SpawnPooled(node->Plasma);
    Platform::SceneObject* ray = SpawnPooled(node->RayPoint);
    const float distance = Platform::Distance(a, b);
    if (ray) ray->Node().SetLocalPosition(b + Vec3(0, 0, 0.01f));
    if (beam) {
        beam->Node().SetLocalPosition(a + Vec3(0, 0, 0.01f));
        const float angle = PlasmaAngle(a, b);
        // With both ends at the same point there is no direction, and the beam keeps the rotation
        // it has.
        if (!std::isnan(angle)) beam->Node().SetLocalRotationZ(angle);
        beam->SetName(std::to_string(static_cast<int>(distance)));
        if (auto* tiled = beam->GetComponentInChildren<Platform::SpriteView>(true)) {
            // The width starts at zero because a pooled beam still has the length of its last use;
            // the tween then draws it out from a toward b.
            tiled->SetDimensions(Platform::Vec2(0, 64));
            TweenPlasmaLine(distance, *tiled, 0.3f);
        }
    }
    Platform::Ref<Platform::SceneObject> beamRef(beam);
    Platform::Ref<Platform::SceneObject> rayRef(ray);
    Sequence wait = Platform::Tweens::NewSequence();
    // The interval is the lifetime of beam and ray point. It should be over 0.3 seconds, or the
    // beam goes before it reaches b.
    wait.AppendInterval(interval);
    // Either object may be missing; DespawnPooled ignores null, so no check is needed here.
    wait.OnKill([beamRef, rayRef] {
        DespawnPooled(beamRef.Get());
        DespawnPooled(rayRef.Get());
    });
}

Tween VFX::TweenPlasmaLine(float distance, Platform::SpriteView& tiledSprite, float duration) {
    Platform::SpriteView* s = &tiledSprite;
    const float scaleX = s->Node().LocalScale().x;
    // The tiled width is in the sprite's local units, so the distance is divided by its own x
    // scale, which must not be zero: 300 units at scale 0.5 need a width of 600.
    return Platform::Tweens::To([s] { return s->TiledWidth(); }, [s](float w) { s->SetTiledWidth(w); },
                                distance / scaleX, duration)
        .SetTarget(s)
        .SetLink(s);
}

// ---------------------------------------------------------------- fly to the goal

Sequence TweenLibrary::DoSimpleFly(Platform::SceneObject& node, PuzzleTargetType goalType,
                                   Platform::GridPoint gridPoint, TokenColor tokenColor) {
    M3Core* core = M3Core::Instance();
    Platform::SceneNode& n = node.Node();
    n.SetZ(n.Position().z - 10.0f);
    // All timing follows the simulation's pace per cell: one cell's time to lift off and six to
    // reach the goal. At 0.1 seconds that makes 0.7 in all; without a core a cell counts as 1
    // second.
    const float cell = core ? core->simulationDurationPerCell : 1.0f;
    Vec3 cellPos(0, 0, 0);
    if (core) {
        const Platform::Vec2 p = core->map().GridToWorld(gridPoint);
        cellPos = Vec3(p.x, p.y, 0);
    }
    // Without a core or a target handler the piece flies to the origin, so the sequence still ends
    // and releases it.
    Vec3 target(0, 0, 0);
    if (core && core->puzzleTargetHandler) target = core->puzzleTargetHandler->GetFlightTarget(goalType, tokenColor);
    Platform::Ref<Platform::SceneObject> ref(&node);
    Sequence seq = Platform::Tweens::NewSequence();
    seq.Append(Platform::DOLocalMove(n, cellPos + Vec3(0, 30, -10), cell));
    seq.Append(Platform::DOMove(n, target + Vec3(0, 0, -10), 6.0f * cell).SetEase(Platform::EaseKind::InQuad));
    // The node serves as the id, so the flight can be looked up by the piece it moves.
    seq.SetId(&n);
    // The flight takes over the object: it is returned to the pool or destroyed when the sequence
    // is killed, so callers must not use it after that.
    seq.OnKill([ref] { DespawnPooled(ref.Get()); });
    return seq;
}

// ---------------------------------------------------------------- screen

Platform::Rect GeometryUtils::ScreenRect() {
    const auto& cam = Platform::ViewCamera::Main();
    const float w = static_cast<float>(cam.PixelWidth());
    const float h = static_cast<float>(cam.PixelHeight());
    // The origin is the centre of the screen: 1920 by 1080 pixels give a rectangle from (-960,
    // -540).
    return Platform::Rect{-w / 2.0f, -h / 2.0f, w, h};
}

// ---------------------------------------------------------------- shine

namespace {

// Runs until its host stops it. The material is passed by value, so the routine shares ownership
// of it for as long as it sweeps.
Platform::FrameRoutine Sweep(std::shared_ptr<Platform::DrawMaterial> material, float duration) {
    if (!material) {
        Platform::Log::Warning("there is no material parameter!");
        co_return;
    }
    float location = 0.0f;
    // The location goes from 0 to 1 once per duration, in ticks of 0.04 seconds: a duration of 2
    // gives steps of 0.02, or 50 ticks. The duration must be above zero.
    const float step = 0.04f / duration;
    for (;;) {
        co_await Platform::WaitSeconds(0.04f);
        material->SetFloat("_ShineLocation", location);
        location += step;
        if (location > 1.0f) location = 0.0f;
    }
}

}  // namespace

void GlintFx::shineObject(Platform::SceneObject& object, float width, float duration) {
    // The sweep needs a component to run on, and the first one found on the object serves as host.
    Platform::SceneComponent* host = object.GetComponent<Platform::SceneComponent>();
    if (!host) {
        Platform::Log::Warning("GlintFx: there is no component on " + object.Name());
        return;
    }
    std::shared_ptr<Platform::DrawMaterial> material;
    if (auto* view = object.GetComponent<Platform::SpriteView>()) {
        material = view->SharedMaterial();
        if (!material) {
            // Called for its effect only: the view may hold no shared material until its own has
            // been requested, so it is read again afterwards.
            view->Material();
            material = view->SharedMaterial();
        }
    }
    if (material) material->SetFloat("_ShineWidth", width);
    // Ends an earlier sweep, which would otherwise write the same location in turn with the new
    // one. It also stops every other routine of the host component, so don't use this on a host
    // that needs its own.
    host->StopAllRoutines();
    host->StartRoutine(Sweep(material, duration));
}

void ShiningItem::Start() {
    sr = Object().GetComponent<Platform::SpriteDrawer>();
}

void ShiningItem::Update() {
    // One shine at a time: the pointer is ignored until the routine clears the flag.
    if (isShining) return;
    const Platform::Vec2 pixel = Platform::TouchSystem::PointerScreenPosition();
    bool hit = false;
    for (auto* item : Object().GetComponentsInChildren<Platform::TouchItem>())
        if (item->HitsScreenPoint(pixel)) hit = true;
    if (!hit || !sr) return;
    // Set before the routine starts, so the next frame can't begin a second one.
    isShining = true;
    Platform::Ref<ShiningItem> self(this);
    // The lambda captures nothing and takes the Ref as a parameter, since a coroutine keeps its
    // parameters while the lambda object itself is gone after this statement.
    StartRoutine([](Platform::Ref<ShiningItem> me) -> Platform::FrameRoutine {
        Platform::DrawMaterial& material = me->sr->Material();
        material.SetFloat("_Width", me->width);
        float elapsed = 0.0f;
        while (elapsed <= me->shiningTime) {
            elapsed += Platform::FrameClock::DeltaTime();
            // Time is added before it is used, so the last pass can go beyond shiningTime; the
            // minimum holds the controller at exactly 1.
            material.SetFloat("_TimeController", std::min(elapsed / me->shiningTime, 1.0f));
            co_await Platform::WaitNextFrame();
            // The item may have been destroyed during the wait, so it is tested before any member
            // is read again.
            if (!me) co_return;
        }
        // Rests for a second before the width returns to zero, which also limits how soon a
        // pointer that stays on the item can start the next shine.
        co_await Platform::WaitSeconds(1.0f);
        if (!me) co_return;
        material.SetFloat("_Width", 0.0f);
        me->isShining = false;
    }(self));
}

// ---------------------------------------------------------------- self-running components

void FloatingText::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    _moveAmount = d.value("moveAmount", _moveAmount);
    _duration = d.value("duration", _duration);
}

void FloatingText::Start() {
    Platform::SceneNode& n = Node();
    // The target height is taken from the position at Start, so the text must be placed before
    // then.
    Platform::DOLocalMoveY(n, n.LocalPosition().y + _moveAmount, _duration).SetEase(Platform::EaseKind::OutCubic);
    // The label stays as it is for the first half and fades in the second: with a duration of 2,
    // it waits 1 second and fades for 1. Neither tween removes the object.
    if (auto* label = Object().GetComponentInChildren<Platform::TextLabel>())
        Platform::DOFade(*label, 0.0f, _duration / 2.0f)
            .SetDelay(_duration / 2.0f)
            .SetEase(Platform::EaseKind::OutQuint);
}

void Autodestroy::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    timeAlive = d.value("timeAlive", timeAlive);
}

void Autodestroy::Start() {
    // Object and time are passed as parameters so that they live in the coroutine. The time is
    // read once here, and changing timeAlive later has no effect.
    StartRoutine([](Platform::SceneObject* obj, float seconds) -> Platform::FrameRoutine {
        co_await Platform::WaitSeconds(seconds);
        Platform::Engine::Instance().Destroy(obj);
    }(&Object(), timeAlive));
}

void MouseFollow::Update() {
    Vec3 p = Platform::TouchSystem::PointerWorldPosition();
    // Keeps the follower on the board's plane, whatever depth the pointer position carries.
    p.z = 0.0f;
    Node().SetPosition(p);
}

}  // namespace Quorvane::Match3::Utils

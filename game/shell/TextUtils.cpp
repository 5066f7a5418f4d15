/*
 * Puts short-lived texts and icons on screen and lets them clean up after themselves. The public
 * calls choose a template and a position, take an object from the scene pool or make a plain copy,
 * and pass it to Float, which builds one tween sequence for its whole life. When that sequence
 * dies the object is given back, so a caller that restyles the returned label must not hold on to
 * it longer. The other functions are thin links to the engine's effects, the toast window and the
 * save.
 */
#include "game/shell/TextUtils.h"

#include "engine/core/FxUtils.h"
#include "game/shell/GameNode.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/windows/Windows.h"
#include "platform/draw/DrawTweens.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/pool/RecyclePool.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::App::Utils {

using Platform::Ref;
using Platform::Sequence;
using Platform::Vec3;

namespace {

// A floating object's return: to the pool that spawned it, or destroyed when it was a plain copy.
void Finish(const Ref<Platform::SceneObject>& object, bool pooled) {
    // The object may be gone by the time its sequence dies, so the ref is resolved here and an
    // empty one ends the work.
    Platform::SceneObject* obj = object.Get();
    if (!obj) return;
    Platform::RecyclePool* pool = pooled ? Node::MY_CUSTOM_AbstractMechanicBehaviour::ScenePool() : nullptr;
    // An object the pool does not count as spawned must not be despawned, so it is destroyed, as
    // it is when the scene pool itself is missing.
    if (pool && pool->IsSpawned(obj))
        pool->Despawn(obj);
    else
        Platform::Engine::Instance().Destroy(obj);
}

// The shared life of a floating text or icon: on start the object comes forward to z -50 and the shown part takes
// its start scale and alpha 0; it pops to its end scale while fading in (0.1 s), the object rises 10 units
// (1.5 s), the part fades out (0.6 s); when the sequence dies the object goes back.
template <class Part>
void Float(Platform::SceneObject& obj, Part* part, Vec3 position, Vec3 startScale, Vec3 endScale, bool pooled) {
    // The callbacks below run after this function has returned, so they capture refs to look up
    // again instead of raw pointers that could dangle.
    const Ref<Platform::SceneObject> objRef(&obj);
    const Ref<Part> partRef(part);
    Sequence seq = Platform::Tweens::NewSequence();
    // Join runs the fade beside the scaling, while Append waits for what came before: 0.1 + 1.5 +
    // 0.6 = 2.2 s in all. Without a part, empty intervals of the same length keep the rise and the
    // return on time.
    if (part) {
        seq.Append(Platform::DOScale(part->Node(), endScale, 0.1f));
        seq.Join(Platform::DOFade(*part, 1.0f, 0.1f));
    } else {
        seq.AppendInterval(0.1f);
    }
    // The target height is absolute and comes from the position passed in, not from the node: a
    // text placed at y 270 ends at y 280.
    seq.Append(Platform::DOMoveY(obj.Node(), position.y + 10.0f, 1.5f));
    if (part)
        seq.Append(Platform::DOFade(*part, 0.0f, 0.6f));
    else
        seq.AppendInterval(0.6f);
    // The local z set here replaces the depth the caller's position gave; x and y stay as they
    // were.
    seq.OnStart([objRef, partRef, startScale] {
        if (auto* o = objRef.Get()) o->Node().SetLocalZ(-50.0f);
        if (auto* p = partRef.Get()) {
            p->Node().SetLocalScale(startScale);
            p->SetAlpha(0.0f);
        }
    });
    // Tied to the kill and not to the last step, so a sequence stopped early still gives its
    // object back.
    seq.OnKill([objRef, pooled] { Finish(objRef, pooled); });
}

Platform::TextLabel* FloatingText(Platform::SceneObject* obj, const std::string& text, Vec3 position, float scale,
                                  bool pooled) {
    if (!obj) return nullptr;
    // This scale sits on the object and the pop on the label, so for a label on a child node they
    // multiply: scale 2 with the end scale 18 shows as 36.
    obj->Node().SetLocalScale(Vec3(scale, scale, scale));
    auto* label = obj->GetComponentInChildren<Platform::TextLabel>(true);
    if (label) {
        // A pooled copy may still carry the text and colour of its last use, so both are set again
        // each time.
        label->SetSortingOrder(TextUtils::kSortingOrder);
        label->SetText(text);
        label->SetColor(Platform::ColorRgba::White);
    }
    obj->Node().SetPosition(position);
    Float(*obj, label, position, Vec3(15, 15, 1), Vec3(18, 18, 1), pooled);
    return label;
}

Node::VeskMechanicNode* MainNode() {
    return Node::Nodes::GetVesk();
}

}  // namespace

// Null without a scene pool; FloatingText and ShowFloatingSceneObject take that as nothing to
// show.
Platform::SceneObject* TextUtils::Spawn(const Platform::ObjectTemplate& templ) {
    Platform::RecyclePool* pool = Node::MY_CUSTOM_AbstractMechanicBehaviour::ScenePool();
    return pool ? pool->Spawn(templ) : nullptr;
}

void TextUtils::ShowFloatingText(const std::string& text) {
    ShowFloatingTextAt(text, Vec3(0, 0, 0), 1.0f);
}

Platform::TextLabel* TextUtils::ShowFloatingTextAt(const std::string& text, Vec3 position, float scale) {
    Node::VeskMechanicNode* node = MainNode();
    return node ? ShowFloatingText(text, position, node->Text, scale) : nullptr;
}

void TextUtils::ShowTextOverKnight(const Platform::SceneObject& unit, const std::string& text, float scale) {
    Node::VeskMechanicNode* node = MainNode();
    if (!node) return;
    const Platform::SceneNode& n = unit.Node();
    // The offset follows the unit's own up direction, so it tilts with the unit. For an upright
    // unit at y 100 the text starts at y 370.
    ShowFloatingText(text, n.Position() + n.Up() * kOverKnightHeight, node->SkillNameText, scale);
}

Platform::TextLabel* TextUtils::ShowFloatingText(const std::string& text, Vec3 position,
                                                 const Platform::ObjectTemplate& templ, float scale) {
    return FloatingText(Spawn(templ), text, position, scale, true);
}

void TextUtils::ShowFloatingTextNoPool(const std::string& text, Vec3 position, const Platform::ObjectTemplate& templ,
                                       float scale) {
    if (!templ) return;
    // The copy never belonged to the pool, so pooled is false and Finish destroys it.
    FloatingText(Platform::Engine::Instance().Instantiate(templ), text, position, scale, false);
}

void TextUtils::ShowFloatingSceneObject(Vec3 position, const Platform::ObjectTemplate& templ, float scale) {
    Platform::SceneObject* obj = Spawn(templ);
    if (!obj) return;
    obj->Node().SetLocalScale(Vec3(scale, scale, scale));
    auto* drawer = obj->GetComponentInChildren<Platform::SpriteDrawer>(true);
    if (drawer) drawer->SetSortingOrder(kSortingOrder);
    obj->Node().SetPosition(position);
    // An icon without a drawer still rises and returns to the pool, only without the pop and the
    // fades.
    Float(*obj, drawer, position, Vec3(0.3f, 0.3f, 1), Vec3(0.4f, 0.4f, 1), true);
}

void TextUtils::ShowIcon(const Platform::SceneObject& node, const Platform::ObjectTemplate& icon) {
    ShowFloatingSceneObject(node.Node().Position() + node.Node().Up() * kIconHeight, icon, 1.0f);
}

void TextUtils::SetAlpha(Platform::TextLabel* label, float alpha) {
    Quorvane::Match3::Utils::FxUtils::SetAlpha(label, alpha);
}
void TextUtils::SetAlpha(Platform::SpriteView* view, float alpha) {
    Quorvane::Match3::Utils::FxUtils::SetAlpha(view, alpha);
}
void TextUtils::SetAlpha(Platform::SpriteDrawer* drawer, float alpha) {
    Quorvane::Match3::Utils::FxUtils::SetAlpha(drawer, alpha);
}

UI::MessageWindow* TextUtils::ShowInfo(const std::string& text) {
    return UI::Windows::OpenToast(text);
}

// The owned amount is red whether or not it covers the price, and reads 0 when there is no save.
std::string TextUtils::GenerateNicePriceText(const UI::WeaponUI::SupplyPrice& price) {
    auto save = Json::Persistence::Save();
    const int owned = save ? save->ValueOf(price.supplyType) : 0;
    return std::to_string(price.amount) + " (<color=#FF3F56>" + std::to_string(owned) + "</color> )";
}

Sequence TextUtils::CreateCoins(const Platform::ObjectTemplate& coin, Vec3 start, Vec3 target, int amount,
                                bool /*isSoundOff*/, bool /*isInShopView*/, std::function<void()> onComplete,
                                std::function<void()> perCoin) {
    // The coin effect reaches the game's pool only through these two functions. Returning a coin
    // goes through Finish, so a coin the pool does not count as spawned is destroyed.
    Quorvane::Match3::Utils::FxUtils::CoinPool pool{
        [](const Platform::ObjectTemplate& t) { return Spawn(t); },
        [](Platform::SceneObject* obj) { Finish(Ref<Platform::SceneObject>(obj), true); }};
    return Quorvane::Match3::Utils::FxUtils::CreateCoins(pool, coin, start, target, amount, std::move(onComplete),
                                                         std::move(perCoin));
}

}  // namespace Mirelock::App::Utils

/*
 * Turns touches, or the mouse standing in for one, into press, release, click and hover events on
 * the items under them. Enabled items sit in one process-wide list. Each frame the routing step
 * updates the hover, drops presses whose finger or item is gone, then handles fingers that began
 * or ended, keeping a record of finger and item between the two. Handlers run in the middle of
 * this and may destroy items, so items are held by Ref and looked up again before use. The records
 * belong to one engine's input and start empty with the next.
 */
#include "platform/input/TouchItem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/camera/ViewCamera.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

unsigned long long g_touchItemCount = 0;

// One finger can own several records: the item it hit and the ancestors that take presses from
// their children.
struct FingerPress {
    int fingerId;
    Ref<TouchItem> item;
};

// Per-engine routing state; `owner` is the serial of the input it was made for.
struct RoutingState {
    std::uint64_t owner = 0;
    std::vector<FingerPress> pressed;
    Ref<TouchItem> hovered;
};

RoutingState& State() {
    static RoutingState state;
    return state;
}

// Enabled items of every scene; items leave it when disabled or destroyed.
std::vector<TouchItem*>& LiveItems() {
    static std::vector<TouchItem*> items;
    return items;
}

Vec2 ReadVec2(const Json& j, Vec2 fallback) {
    // Anything but two leading numbers gives the fallback: [3] is refused, while [3, 4, 5] reads
    // as (3, 4).
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
    return Vec2(j[0].get<float>(), j[1].get<float>());
}

}  // namespace

Event<> TouchSystem::InputUpdateEvent;

// --- TouchItem --------------------------------------------------------------------------------

TouchItem::TouchItem() : _creationIndex(++g_touchItemCount) {}

TouchItem::~TouchItem() {
    TouchSystem::Unregister(this);
}

void TouchItem::SetCamera(ViewCamera* camera) {
    _camera = camera;
    _hasCamera = camera != nullptr;
}

const ViewCamera& TouchItem::Camera() const {
    // A chosen camera that has since been destroyed counts as none, and the item falls back to the
    // main camera.
    if (_hasCamera)
        if (const ViewCamera* c = _camera.Get()) return *c;
    return ViewCamera::Main();
}

void TouchItem::SetMessageTarget(SceneObject* target, std::string message) {
    _messageTarget = target;
    _clickMessage = std::move(message);
}

bool TouchItem::HitsScreenPoint(Vec2 pixel) const {
    // Only x and y are compared, and no step of the inverse transform mixes z into them, so the point's depth
    // (the item's own, which would take a walk up the hierarchy) does not matter.
    return HitsWorldPoint(Camera().ScreenToWorld(pixel, 0.0f));
}

bool TouchItem::HitsWorldPoint(const Vec3& world) const {
    const SceneNode& node = Node();
    const Vec3 scale = node.LossyScale();
    // An item flattened to zero width or height has no usable inverse transform, so it can't be
    // hit.
    if (scale.x == 0 || scale.y == 0) return false;
    // The test runs in the item's own space, so the shape's size and offset follow the node's
    // position, rotation and scale.
    return _shape.Contains(node.InverseTransformPoint(world).xy());
}

bool TouchItem::Accepts() const {
    return IsActiveAndEnabled() && _shape.enabled;
}

// Raises the events directly, without setting the pressed flag or adding a finger record, so
// IsPressed and PressedItems don't show the simulated tap.
void TouchItem::SimulateClick() {
    if (!Accepts()) return;
    // A handler may destroy this item; each later step checks the reference before touching a
    // member again.
    Ref<TouchItem> self(this);
    OnPress.Raise();
    if (!self) return;
    OnRelease.Raise();
    if (!self) return;
    OnClick.Raise();
    if (!self) return;
    if (SceneObject* target = _messageTarget.Get(); target && !_clickMessage.empty())
        target->SendMessage(_clickMessage, std::any(this));
}

// A field that is absent or of the wrong type keeps its current value, so a description may hold
// just the fields it changes.
void TouchItem::Configure(const Json& d) {
    if (!d.is_object()) return;
    if (d.contains("size")) _shape.size = ReadVec2(d["size"], _shape.size);
    if (d.contains("offset")) _shape.offset = ReadVec2(d["offset"], _shape.offset);
    if (d.contains("shape") && d["shape"].is_string()) _shape.name = d["shape"].get<std::string>();
    if (d.contains("isTrigger") && d["isTrigger"].is_boolean()) _shape.isTrigger = d["isTrigger"].get<bool>();
    if (d.contains("clickMessage") && d["clickMessage"].is_string())
        _clickMessage = d["clickMessage"].get<std::string>();
    if (d.contains("registerPressFromChildren") && d["registerPressFromChildren"].is_boolean())
        registerPressFromChildren = d["registerPressFromChildren"].get<bool>();
}

void TouchItem::OnEnable() {
    TouchSystem::Install();
    TouchSystem::Register(this);
}

void TouchItem::OnDisable() {
    TouchSystem::Unregister(this);
}

void TouchItem::Press() {
    // Set before the event so that handlers already see the item as pressed.
    _pressed = true;
    OnPress.Raise();
}

void TouchItem::Release(bool click) {
    // Cleared before the handlers run, so one that calls ReleaseAllUnder doesn't release this item
    // a second time.
    _pressed = false;
    Ref<TouchItem> self(this);
    OnRelease.Raise();
    if (!self || !click) return;
    OnClick.Raise();
    if (!self) return;
    if (SceneObject* target = _messageTarget.Get(); target && !_clickMessage.empty())
        target->SendMessage(_clickMessage, std::any(this));
}

void TouchItem::SetHovered(bool hovered) {
    if (_hovered == hovered) return;
    _hovered = hovered;
    OnHover.Raise(hovered);
}

// --- TouchSystem ------------------------------------------------------------------------------

void TouchSystem::Install() {
    if (!Engine::Exists()) return;
    RoutingState& st = State();
    const std::uint64_t serial = Engine::Instance().GetInput().Serial();
    // A matching serial means the hook is already on this engine; adding it again would be
    // redundant. A new serial drops the old engine's presses and hover, but not the list of live
    // items.
    if (st.owner == serial) return;
    st = RoutingState{};
    st.owner = serial;
    Engine::Instance().AddPhaseHook(Engine::Phase::Update, "TouchSystem", [](float) { TouchSystem::Update(); });
}

bool TouchSystem::IsInstalled() {
    return Engine::Exists() && State().owner == Engine::Instance().GetInput().Serial();
}

void TouchSystem::Register(TouchItem* item) {
    auto& items = LiveItems();
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
}

void TouchSystem::Unregister(TouchItem* item) {
    std::erase(LiveItems(), item);
    // The flags are cleared without raising OnRelease or OnHover, so an item disabled while held
    // goes quiet and later comes back neither pressed nor hovered.
    item->_pressed = false;
    item->_hovered = false;
    // The press and hover records die with the item's anchor or are skipped as not accepting.
    RoutingState& st = State();
    std::erase_if(st.pressed, [item](const FingerPress& p) { return p.item.Unchecked() == item; });
    if (st.hovered.Unchecked() == item) st.hovered.Reset();
}

std::vector<TouchItem*> TouchSystem::ItemsAt(Vec2 pixel) {
    std::vector<std::pair<float, TouchItem*>> hits;
    for (TouchItem* item : LiveItems())
        if (item->Accepts() && item->HitsScreenPoint(pixel)) hits.emplace_back(item->Node().Position().z, item);
    // Items at z 0 (created 3rd), 0 (created 8th) and -2 (created 5th) come out as the 5th, the
    // 8th, the 3rd.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second->CreationIndex() > b.second->CreationIndex();
    });
    std::vector<TouchItem*> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.second);
    return out;
}

// The first of ItemsAt's order, found without sorting (the hover test asks it every frame).
TouchItem* TouchSystem::ItemAt(Vec2 pixel) {
    TouchItem* top = nullptr;
    float topZ = 0;
    // Most items share a camera: the pixel is turned into world space once per camera in a row.
    const ViewCamera* camera = nullptr;
    Vec3 world;
    for (TouchItem* item : LiveItems()) {
        if (!item->Accepts()) continue;
        // Only the last camera is remembered: items using cameras A, A, B, A cost three
        // conversions, not four.
        if (const ViewCamera& c = item->Camera(); &c != camera) {
            camera = &c;
            world = c.ScreenToWorld(pixel, 0.0f);
        }
        if (!item->HitsWorldPoint(world)) continue;
        const float z = item->Node().Position().z;
        // Must agree with the sort in ItemsAt, or the item pressed would differ from the first one
        // listed there.
        if (!top || z < topZ || (z == topZ && item->CreationIndex() > top->CreationIndex())) {
            top = item;
            topZ = z;
        }
    }
    return top;
}

std::vector<TouchItem*> TouchSystem::PressedItems() {
    std::vector<TouchItem*> out;
    for (auto& p : State().pressed)
        if (TouchItem* item = p.item.Get()) out.push_back(item);
    return out;
}

// The records are removed first and the events raised afterwards, because a handler may change the
// record list. A finger left without records does nothing more until it begins again, while an
// item on `node` itself keeps its press and still gets its own release.
void TouchSystem::ReleaseAllUnder(const SceneObject& node) {
    std::vector<Ref<TouchItem>> released;
    auto& pressed = State().pressed;
    for (auto it = pressed.begin(); it != pressed.end();) {
        TouchItem* item = it->item.Get();
        if (item && item->Object().IsChildOf(node)) {
            released.push_back(it->item);
            it = pressed.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& ref : released)
        if (TouchItem* item = ref.Get(); item && item->_pressed) item->Release(false);
}

Vec2 TouchSystem::PointerScreenPosition() {
    const Input& in = Input::Current();
    return in.TouchCount() > 0 ? in.GetTouch(0).position : in.MousePosition();
}

Vec3 TouchSystem::PointerWorldPosition(const ViewCamera* camera, float worldZ) {
    const ViewCamera& cam = camera ? *camera : ViewCamera::Main();
    return cam.ScreenToWorld(PointerScreenPosition(), worldZ);
}

void TouchSystem::Update() {
    const Input& in = Input::Current();
    RoutingState& st = State();
    std::vector<Touch> touches;
    // Works on a copy, so every step of this frame sees the same touches whatever the handlers do
    // to the input.
    for (int i = 0, n = in.TouchCount(); i < n; ++i) touches.push_back(in.GetTouch(i));

    // Hover follows touch 0, or the mouse when nothing touches.
    const Vec2 hoverAt = touches.empty() ? in.MousePosition() : touches.front().position;
    TouchItem* top = ItemAt(hoverAt);
    if (top != st.hovered.Get()) {
        Ref<TouchItem> previous = st.hovered;
        Ref<TouchItem> next(top);
        // Stored before the events are raised, so that Unregister can clear it if a handler
        // disables the new item.
        st.hovered = next;
        if (TouchItem* p = previous.Get()) p->SetHovered(false);
        // The second test catches the old item's handler disabling the new one, which resets the
        // record; the new item then isn't told it is hovered.
        if (TouchItem* n = next.Get(); n && st.hovered == n) n->SetHovered(true);
    }

    // Fingers that vanished without an end (or whose item died) let go without a click.
    std::vector<Ref<TouchItem>> lost;
    // A finger in its Ended or Canceled frame is still in the list, so its records stay here and
    // are handled below. Records of dead items are dropped with no event.
    std::erase_if(st.pressed, [&](const FingerPress& p) {
        const bool present =
            std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == p.fingerId; });
        if (present && p.item) return false;
        if (p.item) lost.push_back(p.item);
        return true;
    });
    for (auto& ref : lost)
        if (TouchItem* item = ref.Get(); item && item->_pressed) item->Release(false);

    // Moving fingers need no step here: an item stays pressed when the finger slides off it, and
    // sliding onto another item doesn't press that one.
    for (const Touch& t : touches) {
        const bool held = std::any_of(st.pressed.begin(), st.pressed.end(),
                                      [&](const FingerPress& p) { return p.fingerId == t.fingerId; });
        if (t.phase == TouchPhase::Began) {
            if (held) continue;
            TouchItem* item = ItemAt(t.position);
            // A second finger on a held item is ignored; it doesn't fall through to an item
            // behind.
            if (!item || item->_pressed) continue;
            std::vector<Ref<TouchItem>> chain{Ref<TouchItem>(item)};
            // The chain is completed before any handler runs, since an OnPress handler may destroy
            // or move the objects this walk passes through.
            for (SceneObject* up = item->Object().Parent(); up; up = up->Parent())
                for (TouchItem* parent : up->GetComponents<TouchItem>())
                    if (parent->registerPressFromChildren && parent->Accepts() && !parent->_pressed)
                        chain.emplace_back(parent);
            for (const Ref<TouchItem>& ref : chain) st.pressed.push_back(FingerPress{t.fingerId, ref});
            for (const Ref<TouchItem>& ref : chain)
                if (TouchItem* pressed = ref.Get(); pressed && !pressed->_pressed) pressed->Press();
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            if (!held) continue;
            std::vector<Ref<TouchItem>> released;
            // The finger's records leave the list before the first OnRelease, so handlers find it
            // already let go.
            std::erase_if(st.pressed, [&](const FingerPress& p) {
                if (p.fingerId != t.fingerId) return false;
                released.push_back(p.item);
                return true;
            });
            // Looked up once, before the handlers: a button that disables itself on release
            // doesn't cost the ancestor its click. If the button is destroyed instead, the
            // reference is empty and the ancestor is released without one.
            const Ref<TouchItem> under(ItemAt(t.position));
            for (const Ref<TouchItem>& ref : released) {
                TouchItem* item = ref.Get();
                if (!item || !item->_pressed) continue;
                TouchItem* over = under.Get();
                // Pressing button A in a registering list and lifting over button B of the same
                // list clicks the list but not A.
                const bool onIt = over == item ||
                                  (item->registerPressFromChildren && over && over->Object().IsChildOf(item->Object()));
                item->Release(t.phase == TouchPhase::Ended && onIt);
            }
        }
    }

    // Raised last, so listeners see the pressed and hovered state as this frame's routing left it.
    InputUpdateEvent.Raise();
}

}  // namespace Platform

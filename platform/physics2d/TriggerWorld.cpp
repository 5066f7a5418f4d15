#include "platform/physics2d/TriggerWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

using PairKey = std::pair<unsigned long long, unsigned long long>;

struct Contact {
    Ref<Collider2D> a, b;
};

// Per-engine contact state; `owner` is the serial of the input it was made for.
struct WorldState {
    std::uint64_t owner = 0;
    std::vector<Collider2D*> live;  // in the order they were enabled
    std::map<PairKey, Contact> contacts;
    std::vector<Contact> pendingExits;  // contacts of colliders disabled since the last step
};

WorldState& State() {
    static WorldState state;
    return state;
}

PairKey KeyOf(const Collider2D& a, const Collider2D& b) {
    return std::minmax(a.Serial(), b.Serial());
}

// A shape in world space: a box as its axis-aligned bounds (a turned box by the bounds of its corners), a circle
// by its centre and largest scaled radius.
struct WorldShape {
    bool circle = false;
    Vec2 center;
    Vec2 half;
    float radius = 0;
};

WorldShape ShapeOf(const Collider2D& c) {
    const HitShape& s = c.Shape();
    const SceneNode& node = c.Node();
    WorldShape w;
    if (s.kind == ShapeKind::Circle) {
        const Vec3 scale = node.LossyScale();
        w.circle = true;
        w.center = node.TransformPoint(Vec3(s.offset.x, s.offset.y, 0.0f)).xy();
        w.radius = s.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        return w;
    }
    const float hx = 0.5f * std::fabs(s.size.x), hy = 0.5f * std::fabs(s.size.y);
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const auto& [sx, sy] : std::array<std::pair<float, float>, 4>{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}) {
        const Vec2 p = node.TransformPoint(Vec3(s.offset.x + sx * hx, s.offset.y + sy * hy, 0.0f)).xy();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    w.center = {0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y)};
    w.half = {0.5f * (hi.x - lo.x), 0.5f * (hi.y - lo.y)};
    return w;
}

// The earliest t in 0..1 at which p0 + t d lies in the box of half extents h about the origin.
std::optional<float> SegmentBox(Vec2 p0, Vec2 d, Vec2 h) {
    float t0 = 0.0f, t1 = 1.0f;
    const float p[2] = {p0.x, p0.y}, v[2] = {d.x, d.y}, e[2] = {h.x, h.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(v[axis]) < 1e-9f) {
            if (std::fabs(p[axis]) > e[axis]) return std::nullopt;
            continue;
        }
        float enter = (-e[axis] - p[axis]) / v[axis], leave = (e[axis] - p[axis]) / v[axis];
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        if (t0 > t1) return std::nullopt;
    }
    return t0;
}

// The earliest t in 0..1 at which p0 + t d lies within r of the point c.
std::optional<float> SegmentCircle(Vec2 p0, Vec2 d, Vec2 c, float r) {
    const Vec2 m{p0.x - c.x, p0.y - c.y};
    const float cc = m.x * m.x + m.y * m.y - r * r;
    if (cc <= 0.0f) return 0.0f;
    const float a = d.x * d.x + d.y * d.y;
    if (a < 1e-12f) return std::nullopt;
    const float b = m.x * d.x + m.y * d.y;
    const float disc = b * b - a * cc;
    if (b > 0.0f || disc < 0.0f) return std::nullopt;
    const float t = (-b - std::sqrt(disc)) / a;
    if (t > 1.0f) return std::nullopt;
    return std::max(t, 0.0f);
}

std::optional<float> Earliest(std::optional<float> x, std::optional<float> y) {
    if (!x) return y;
    if (!y) return x;
    return std::min(*x, *y);
}

// The earliest moment of the step at which the two shapes touch: one moves relative to the other from where they
// were at the last step to where they are now.
std::optional<float> SweepTouch(const WorldShape& a, Vec2 aLast, const WorldShape& b, Vec2 bLast) {
    const Vec2 p0{aLast.x - bLast.x, aLast.y - bLast.y};
    const Vec2 p1{a.center.x - b.center.x, a.center.y - b.center.y};
    const Vec2 d{p1.x - p0.x, p1.y - p0.y};
    if (!a.circle && !b.circle) return SegmentBox(p0, d, {a.half.x + b.half.x, a.half.y + b.half.y});
    if (a.circle && b.circle) return SegmentCircle(p0, d, {0.0f, 0.0f}, a.radius + b.radius);
    // A box and a circle: the box grown by the radius, with rounded corners.
    const Vec2 h = a.circle ? b.half : a.half;
    const float r = a.circle ? a.radius : b.radius;
    std::optional<float> t = Earliest(SegmentBox(p0, d, {h.x + r, h.y}), SegmentBox(p0, d, {h.x, h.y + r}));
    for (const auto& [sx, sy] : std::array<std::pair<float, float>, 4>{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}})
        t = Earliest(t, SegmentCircle(p0, d, {sx * h.x, sy * h.y}, r));
    return t;
}

// The live components of the collider's object that listen to contacts, taken before any of them runs.
std::vector<std::pair<Ref<SceneComponent>, ITriggerListener2D*>> ListenersOf(const Collider2D& c) {
    std::vector<std::pair<Ref<SceneComponent>, ITriggerListener2D*>> out;
    for (const auto& component : c.Object().Components())
        if (auto* listener = dynamic_cast<ITriggerListener2D*>(component.get()))
            out.emplace_back(Ref<SceneComponent>(component.get()), listener);
    return out;
}

void Notify(Collider2D& self, Collider2D& other, bool enter) {
    const Ref<Collider2D> selfRef(&self), otherRef(&other);
    for (auto& [component, listener] : ListenersOf(self)) {
        if (!selfRef || !otherRef) return;
        SceneComponent* c = component.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (enter)
            listener->OnTriggerEnter2D(other);
        else
            listener->OnTriggerExit2D(other);
    }
    if (!selfRef || !otherRef) return;
    (enter ? self.OnTriggerEnter : self.OnTriggerExit).Raise(other);
}

void DeliverExit(const Contact& contact) {
    Collider2D* a = contact.a.Get();
    Collider2D* b = contact.b.Get();
    if (!a || !b) return;
    if (a->Takes()) Notify(*a, *b, false);
    if (contact.a && contact.b && b->Takes()) Notify(*b, *a, false);
}

}  // namespace

void TriggerWorld::Install() {
    if (!Engine::Exists()) return;
    WorldState& st = State();
    const std::uint64_t serial = Engine::Instance().GetInput().Serial();
    if (st.owner == serial) return;
    st = WorldState{};
    st.owner = serial;
    Engine::Instance().AddPhaseHook(Engine::Phase::FixedStep, "TriggerWorld", [](float) { TriggerWorld::Step(); });
}

void TriggerWorld::Register(Collider2D* collider) {
    auto& live = State().live;
    if (std::find(live.begin(), live.end(), collider) != live.end()) return;
    live.push_back(collider);
    StartSweepHere(*collider);
}

void TriggerWorld::StartSweepHere(Collider2D& collider) {
    collider._lastCenter = ShapeOf(collider).center;
}

void TriggerWorld::Unregister(Collider2D* collider) {
    WorldState& st = State();
    std::erase(st.live, collider);
    // Its contacts end; the other side hears the exit at the next step, and a collider enabled again starts over.
    for (auto it = st.contacts.begin(); it != st.contacts.end();) {
        if (it->second.a.Unchecked() == collider || it->second.b.Unchecked() == collider) {
            st.pendingExits.push_back(it->second);
            it = st.contacts.erase(it);
        } else {
            ++it;
        }
    }
}

void TriggerWorld::Step() {
    WorldState& st = State();
    std::vector<Contact> exits = std::move(st.pendingExits);
    st.pendingExits.clear();

    const std::vector<Collider2D*> live = st.live;
    std::vector<WorldShape> shapes;
    std::vector<Vec2> last;
    shapes.reserve(live.size());
    last.reserve(live.size());
    for (Collider2D* c : live) {
        shapes.push_back(ShapeOf(*c));
        last.push_back(c->_lastCenter);
    }

    struct Enter {
        float t;
        PairKey key;
        Contact contact;
    };
    std::vector<Enter> enters;
    std::map<PairKey, Contact> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
        Collider2D& a = *live[i];
        if (!a.Takes()) continue;
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            Collider2D& b = *live[j];
            if (!b.Takes() || (!a.Shape().isTrigger && !b.Shape().isTrigger)) continue;
            const std::optional<float> t = SweepTouch(shapes[i], last[i], shapes[j], last[j]);
            if (!t) continue;
            const PairKey key = KeyOf(a, b);
            if (auto old = st.contacts.find(key); old != st.contacts.end())
                kept.emplace(key, old->second);
            else
                enters.push_back({*t, key, Contact{&a, &b}});
        }
    }
    for (const auto& [key, contact] : st.contacts)
        if (!kept.contains(key)) exits.push_back(contact);
    st.contacts = std::move(kept);
    for (std::size_t i = 0; i < live.size(); ++i) live[i]->_lastCenter = shapes[i].center;

    for (const Contact& contact : exits) DeliverExit(contact);
    // The sweeps' order: a shot that crosses two targets in one step meets the nearer one first.
    std::stable_sort(enters.begin(), enters.end(), [](const Enter& x, const Enter& y) { return x.t < y.t; });
    for (const Enter& e : enters) {
        Collider2D* a = e.contact.a.Get();
        Collider2D* b = e.contact.b.Get();
        if (!a || !b || !a->Takes() || !b->Takes()) continue;
        st.contacts.emplace(e.key, e.contact);
        Notify(*a, *b, true);
        if (e.contact.a && e.contact.b && b->Takes()) Notify(*b, *a, true);
    }
}

std::vector<Collider2D*> TriggerWorld::OverlapPointAll(Vec2 world, std::string_view layer) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : State().live)
        if (c->Takes() && c->Shape().layer == layer && c->ContainsWorldPoint(world)) out.push_back(c);
    return out;
}

Collider2D* TriggerWorld::OverlapPoint(Vec2 world, std::string_view layer) {
    for (Collider2D* c : State().live)
        if (c->Takes() && c->Shape().layer == layer && c->ContainsWorldPoint(world)) return c;
    return nullptr;
}

bool TriggerWorld::InContact(const Collider2D& a, const Collider2D& b) {
    return State().contacts.contains(KeyOf(a, b));
}

}  // namespace Platform

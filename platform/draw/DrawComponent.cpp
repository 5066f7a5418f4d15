/*
 * Turns the live scene tree into one frame's sorted draw list. CollectDrawList walks the
 * persistent scene and then the active one; Walk pushes an object's clips, lets its drawing
 * components add items through DrawContext, visits the children and pops the clips again. Items
 * are stamped with depth, sorting order and serial as they are begun, and the final sort works
 * from those stamps. Screen passes are gathered last, once the items are in order.
 */
#include "platform/draw/DrawComponent.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/draw/DrawMaterial.h"
#include "platform/draw/JsonFields.h"
#include "platform/draw/MaskRect.h"
#include "platform/draw/ScreenEffect.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace Platform {
namespace {

// Shared by all drawing components, so serials follow construction order; atomic, so no two
// constructions get the same number.
std::atomic<std::uint64_t> g_nextSerial{1};

using DrawRole = SceneComponent::DrawRole;

// Clips are pushed in a first pass over the components, so a mask also clips drawers listed before
// it on the same object. They stay in force for the children and are popped by count, which leaves
// the stack as it was found.
void Walk(SceneObject& obj, DrawContext& ctx) {
    if (!obj.ActiveSelf()) return;
    int pushed = 0;
    bool draws = false;
    // Only live components count, so a destroyed mask or drawer is skipped like an inactive one.
    for (const auto& c : obj.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->GetDrawRole() == DrawRole::Clips) {
            // The cast is unchecked: a component with the Clips role must be a MaskRect, just as
            // one with the Draws role must be a DrawComponent.
            ctx.PushClip(static_cast<MaskRect&>(*c).WorldRect());
            ++pushed;
        }
        draws = draws || c->GetDrawRole() == DrawRole::Draws;
    }
    if (draws)
        for (const auto& c : obj.Components())
            if (c->GetDrawRole() == DrawRole::Draws && c->IsActiveAndEnabled())
                static_cast<DrawComponent&>(*c).Draw(ctx);
    for (const auto& child : obj.Children()) Walk(*child, ctx);
    for (int i = 0; i < pushed; ++i) ctx.PopClip();
}

}  // namespace

// Probes the node with the local origin and two unit points; subtracting the origin leaves the
// axes without the translation. A node at (5, 2) with scale 2 and no rotation gives origin (5, 2),
// ex (2, 0) and ey (0, 2), so local (1, 1) lands on (7, 4).
Affine2 Affine2::Of(const SceneNode& node) {
    const Vec3 o = node.TransformPoint({0, 0, 0});
    const Vec3 x = node.TransformPoint({1, 0, 0});
    const Vec3 y = node.TransformPoint({0, 1, 0});
    return {o.xy(), (x - o).xy(), (y - o).xy()};
}

Rect Affine2::Bound(const Rect& local) const {
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // extreme. Turned 90 degrees anticlockwise, the square (0, 0) to (1, 1) covers (-1, 0) to (0,
    // 1).
    const Vec2 corners[4] = {(*this)(local.Min()), (*this)({local.xMax(), local.yMin()}), (*this)(local.Max()),
                             (*this)({local.xMin(), local.yMax()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::MinMax(lo, hi);
}

DrawItem& DrawContext::Begin(const DrawComponent& component, std::string_view kind) {
    // The returned reference points into the items vector, so finish filling one item before
    // beginning the next: growth may move them all.
    DrawItem& item = _list.items.emplace_back();
    item.kind = kind;
    item.objectName = component.Object().Name();
    item.z = component.Node().Position().z;
    item.sortingOrder = component.SortingOrder();
    item.serial = component.Serial();
    item.clip = CurrentClip();
    item.mask = component.GetMaskInteraction();
    item.source = &component;
    return item;
}

void DrawContext::AddQuad(DrawItem& item, const Affine2& p, const Rect& local, const Rect& uv, ColorRgba bl,
                          ColorRgba br, ColorRgba tr, ColorRgba tl) {
    // uv rows run downwards, local y upwards: the local top edge takes the uv rect's top row.
    const DrawVertex vbl{p(local.Min()), {uv.xMin(), uv.yMax()}, bl};
    const DrawVertex vbr{p({local.xMax(), local.yMin()}), {uv.xMax(), uv.yMax()}, br};
    const DrawVertex vtr{p(local.Max()), {uv.xMax(), uv.yMin()}, tr};
    const DrawVertex vtl{p({local.xMin(), local.yMax()}), {uv.xMin(), uv.yMin()}, tl};
    // Both triangles share the diagonal from bottom left to top right.
    item.triangles.insert(item.triangles.end(), {vbl, vbr, vtr, vbl, vtr, vtl});
    const Rect bound = p.Bound(local);
    // The first quad replaces the unset rectangle instead of joining it. Otherwise a quad from
    // (10, 10) to (12, 12) would be stretched back to the empty rectangle's corner.
    if (item.worldRect.width == 0 && item.worldRect.height == 0 && item.triangles.size() == 6) {
        item.worldRect = bound;
    } else {
        item.worldRect = Rect::MinMax(
            {std::min(item.worldRect.xMin(), bound.xMin()), std::min(item.worldRect.yMin(), bound.yMin())},
            {std::max(item.worldRect.xMax(), bound.xMax()), std::max(item.worldRect.yMax(), bound.yMax())});
    }
}

// Each entry is already intersected with those below it, so the top alone is the effective clip.
void DrawContext::PushClip(const Rect& world) {
    if (_clips.empty()) {
        _clips.push_back(world);
        return;
    }
    const Rect& top = _clips.back();
    const float x0 = std::max(top.xMin(), world.xMin()), y0 = std::max(top.yMin(), world.yMin());
    const float x1 = std::min(top.xMax(), world.xMax()), y1 = std::min(top.yMax(), world.yMax());
    // Disjoint areas clamp to zero size: x ranges 0 to 4 and 6 to 9 give a width of max(0, 4 - 6)
    // = 0. The empty clip is still pushed, so that each PopClip has its match.
    _clips.push_back(Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)));
}

DrawComponent::DrawComponent() : _serial(g_nextSerial++) {
    SetDrawRole(DrawRole::Draws);
}
// The base is default-constructed, not copied, so the role has to be set again here. The material
// pointer is shared, which means a later tint change shows on both components.
DrawComponent::DrawComponent(const DrawComponent& other)
    : SceneComponent(),
      _sortingOrder(other._sortingOrder),
      _maskInteraction(other._maskInteraction),
      _material(other._material),
      _serial(g_nextSerial++) {
    SetDrawRole(DrawRole::Draws);
}
DrawComponent::~DrawComponent() = default;

DrawMaterial& DrawComponent::Material() {
    // Stored on first use, so later calls and later copies of this component get the same
    // material.
    if (!_material) _material = DrawMaterial::Create("Sprite");
    return *_material;
}

// The box is flat: its depth is zero and it sits at the node's own z, even if the node is tilted.
BoundsBox DrawComponent::Bounds() const {
    const Rect r = Affine2::Of(Node()).Bound(LocalRect());
    return BoundsBox(Vec3(r.Center().x, r.Center().y, Node().Position().z), Vec3(r.width, r.height, 0));
}

void DrawComponent::Configure(const Json& d) {
    ApplyDrawFields(ReadDrawFields(d));
}

DrawComponent::DrawFields DrawComponent::ReadDrawFields(const Json& d) {
    DrawFields f;
    // A missing, null or unreadable value leaves the field unset, which ApplyDrawFields takes as
    // "keep the current order".
    if (auto it = d.find("sortingOrder"); it != d.end() && !it->is_null()) {
        try {
            f.sortingOrder = it->get<int>();
        } catch (const std::exception&) {
        }
    }
    // Unknown text sets nothing, whereas "none" explicitly switches masking off.
    const std::string mask = ReadField<std::string>(d, "maskInteraction", "");
    if (mask == "inside") f.maskInteraction = MaskInteraction::VisibleInsideMask;
    if (mask == "outside") f.maskInteraction = MaskInteraction::VisibleOutsideMask;
    if (mask == "none") f.maskInteraction = MaskInteraction::None;
    return f;
}

void DrawComponent::ApplyDrawFields(const DrawFields& f) {
    if (f.sortingOrder) _sortingOrder = *f.sortingOrder;
    if (f.maskInteraction) _maskInteraction = *f.maskInteraction;
}

DrawList CollectDrawList(Engine& engine) {
    DrawList list;
    list.frame = FrameClock::FrameCount();
    DrawContext ctx(list);
    for (Scene* scene : {&engine.PersistentScene(), &engine.ActiveScene()})
        for (const auto& root : scene->Roots()) Walk(*root, ctx);
    // Sorted as small keys, then each item moved once; the walk order breaks ties, as a stable sort would.
    struct Key {
        float z;
        int sortingOrder;
        std::uint64_t serial;
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(list.items.size());
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        keys.push_back({item.z, item.sortingOrder, item.serial, i});
    }
    // Larger z is farther away and comes first: z 5 is drawn before z -1, whatever their sorting
    // orders. Items from one component tie on the first three fields, so the index keeps them in
    // the order Draw added them.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.index < b.index;
    });
    std::vector<DrawItem> sorted;
    sorted.reserve(keys.size());
    // Moves from each old slot exactly once, as every index appears in one key; the emptied vector
    // is then replaced.
    for (const Key& k : keys) sorted.push_back(std::move(list.items[k.index]));
    list.items = std::move(sorted);
    CollectScreenPasses(engine, list);
    return list;
}

}  // namespace Platform

// Base of every component that shows something: sorting order, mask interaction, shared material, bounds,
// and the per-frame call that adds its draw items. The scene object owns it like any component.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/math/Rect.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {

class Engine;
class SceneNode;
class DrawMaterial;

// A node's 2D placement: world point of a local point = origin + ex * x + ey * y.
struct Affine2 {
    Vec2 origin;
    Vec2 ex{1, 0};
    Vec2 ey{0, 1};
    static Affine2 Of(const SceneNode& node);
    Vec2 operator()(Vec2 local) const { return origin + ex * local.x + ey * local.y; }
    // World axis-aligned rectangle around a transformed local rectangle.
    Rect Bound(const Rect& local) const;
};

// Collects one frame's items; components call it from Draw.
class DrawContext {
public:
    explicit DrawContext(DrawList& list) : _list(list) {}
    // A new item stamped with the component's z, order, serial, mask interaction and current clip; `kind` is
    // static text (a literal or a type name), kept by reference.
    DrawItem& Begin(const DrawComponent& component, std::string_view kind);
    // Two triangles covering `local` (units) with the texture region `uv`; corner colours bl, br, tr, tl.
    static void AddQuad(DrawItem& item, const Affine2& placement, const Rect& local, const Rect& uv,
                        ColorRgba bottomLeft, ColorRgba bottomRight, ColorRgba topRight, ColorRgba topLeft);
    static void AddQuad(DrawItem& item, const Affine2& placement, const Rect& local, const Rect& uv, ColorRgba color) {
        AddQuad(item, placement, local, uv, color, color, color, color);
    }
    void AddMaskArea(const Rect& world) { _list.maskAreas.push_back(world); }
    std::optional<Rect> CurrentClip() const {
        return _clips.empty() ? std::nullopt : std::optional<Rect>(_clips.back());
    }
    void PushClip(const Rect& world);
    void PopClip() { _clips.pop_back(); }
    DrawList& List() { return _list; }

private:
    DrawList& _list;
    std::vector<Rect> _clips;
};

class DrawComponent : public SceneComponent {
    PLATFORM_TYPE(DrawComponent, SceneComponent, "Platform.DrawComponent")

public:
    DrawComponent();
    ~DrawComponent() override;

    // Ties at the same world z are drawn by ascending sorting order, then by creation order.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    MaskInteraction GetMaskInteraction() const { return _maskInteraction; }
    void SetMaskInteraction(MaskInteraction m) { _maskInteraction = m; }
    std::uint64_t Serial() const { return _serial; }

    // The material shared with other drawers (none by default); its colour tints the drawing.
    const std::shared_ptr<DrawMaterial>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<DrawMaterial> material) { _material = std::move(material); }
    // The shared material, made on first use when there is none.
    DrawMaterial& Material();

    // Extents in the node's own units (untransformed); world bounds are derived from it.
    virtual Rect LocalRect() const { return {}; }
    // World axis-aligned box of the drawing, z at the node.
    BoundsBox Bounds() const;

    // Adds this component's items to the frame. Called only while active and enabled.
    virtual void Draw(DrawContext& context) = 0;

    // Reads "sortingOrder" and "maskInteraction" ("none", "inside", "outside").
    void Configure(const Json& description) override;

protected:
    // Those two fields read from a description, for kinds that read theirs once and apply them many times.
    struct DrawFields {
        std::optional<int> sortingOrder;
        std::optional<MaskInteraction> maskInteraction;
    };
    static DrawFields ReadDrawFields(const Json& description);
    void ApplyDrawFields(const DrawFields& fields);

    // For CloneComponent of the drawing kinds: the look and the shared material, with a serial of its own.
    DrawComponent(const DrawComponent& other);

private:
    int _sortingOrder = 0;
    MaskInteraction _maskInteraction = MaskInteraction::None;
    std::shared_ptr<DrawMaterial> _material;
    std::uint64_t _serial;
};

// The frame's draw list of every live drawing component of the engine's scenes, in draw order, then the
// full-screen passes of the live screen effects.
DrawList CollectDrawList(Engine& engine);

}  // namespace Platform

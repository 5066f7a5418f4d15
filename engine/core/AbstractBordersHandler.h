// Outline pieces around one square of a region (edges, outer and inner corners) by which neighbours lie outside.
// Owned by the match-3 core; each outlined feature (cells, water, snow, honey) derives the region it outlines.
#pragma once

#include <array>
#include <vector>

#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/ObjectTemplate.h"

class M3Core;

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3::Code::Mechanic::Borders {

class AbstractBordersHandler {
public:
    // Edges, outer corners, inner corners; each in piece order (sides S, E, N, W; vertices SE, EN, NW, WS).
    using PieceArrays = std::array<std::array<Platform::ObjectTemplate, 4>, 3>;

    // ---- fields, in declared order ----
    static const std::array<Platform::GridPoint, 4> Directions;  // S, E, N, W
    Platform::Ref<M3Core> _m3Core;
    Platform::OrderedMap<int, Platform::SceneObject*> _snowBorders;  // shown pieces by index 0-11
    Platform::SceneObject* _transform = nullptr;

    explicit AbstractBordersHandler(Platform::SceneObject* transform) : _transform(transform) {}
    virtual ~AbstractBordersHandler() = default;

    // ---- slots, in order ----
    // The owner belongs to a region at all.
    virtual bool CanHaveBorders() const = 0;
    virtual Platform::GridPoint Point() const = 0;
    // The outline passes between the owner and the point: the point is outside the region.
    virtual bool HasBorderWith(Platform::GridPoint point) const = 0;
    virtual const PieceArrays& Arrays() const = 0;

    // Brings the shown pieces in line with the neighbourhood; pieces already shown stay where they are.
    void UpdateBorders();
    const Platform::ObjectTemplate& GetSnowPartByIndex(int index) const;
    void AddSnowPart(int index, const Platform::ObjectTemplate& templ);
    M3Core* Core();

    // A kind's arrays from its node's three template lists (up to 4 each, in piece order).
    static void FillArrays(PieceArrays& arrays, const std::vector<Platform::ObjectTemplate>& edges,
                           const std::vector<Platform::ObjectTemplate>& outerCorners,
                           const std::vector<Platform::ObjectTemplate>& innerCorners);

private:
    void DespawnPart(Platform::SceneObject* part);
};

}  // namespace Quorvane::Match3::Code::Mechanic::Borders

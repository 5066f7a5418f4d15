/*
 * Keeps the outline pieces of one square in step with its eight neighbours. UpdateBorders asks the
 * derived class which neighbours lie outside the region, works out the wanted piece indices, then
 * spawns what is missing and despawns what is no longer wanted. _snowBorders records what is
 * shown, and both steps work from it.
 */
#include "engine/core/AbstractBordersHandler.h"

#include <vector>

#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Code::Mechanic::Borders {

using Platform::GridPoint;

// The cyclic order matters: each entry and the next are perpendicular, so their sum is the
// diagonal between them, with W wrapping round to S.
const std::array<GridPoint, 4> AbstractBordersHandler::Directions = {GridPoint::S, GridPoint::E, GridPoint::N,
                                                                     GridPoint::W};

namespace {
float SignOf(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}
}  // namespace

M3Core* AbstractBordersHandler::Core() {
    if (!_m3Core) _m3Core = Platform::Ref<M3Core>(M3Core::Instance());
    return _m3Core.Get();
}

// Index 9 gives list 9 / 4 = 2 (inner corners) and piece 9 % 4 = 1; at() throws on an index
// outside 0-11.
const Platform::ObjectTemplate& AbstractBordersHandler::GetSnowPartByIndex(int index) const {
    return Arrays().at(static_cast<std::size_t>(index / 4)).at(static_cast<std::size_t>(index % 4));
}

void AbstractBordersHandler::AddSnowPart(int index, const Platform::ObjectTemplate& templ) {
    M3Core* core = Core();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    // Nothing is recorded on these early returns, so the next UpdateBorders tries the piece again.
    if (!pool || !templ) return;
    Platform::SceneObject* part = pool->Spawn(templ);
    if (!part) return;
    part->SetParent(_transform, false);
    Platform::SceneNode& node = part->Node();
    node.SetLocalPosition(Platform::Vec3(0.0f, 0.0f, 0.0f));
    const Platform::Vec3 scale = node.LocalScale();
    // Keeps a template's mirroring but drops its size: (-0.8, 1.2) becomes (-1, 1).
    node.SetLocalScale(Platform::Vec3(SignOf(scale.x), SignOf(scale.y), 1.0f));
    _snowBorders.insert_or_assign(index, part);
}

void AbstractBordersHandler::FillArrays(PieceArrays& arrays, const std::vector<Platform::ObjectTemplate>& edges,
                                        const std::vector<Platform::ObjectTemplate>& outerCorners,
                                        const std::vector<Platform::ObjectTemplate>& innerCorners) {
    const std::vector<Platform::ObjectTemplate>* sources[3] = {&edges, &outerCorners, &innerCorners};
    for (std::size_t kind = 0; kind < 3; ++kind)
        for (std::size_t i = 0; i < 4 && i < sources[kind]->size(); ++i) arrays[kind][i] = (*sources[kind])[i];
}

void AbstractBordersHandler::DespawnPart(Platform::SceneObject* part) {
    M3Core* core = Core();
    if (M3Pool* pool = core ? core->Pool.Get() : nullptr; pool && part) pool->Despawn(part);
}

void AbstractBordersHandler::UpdateBorders() {
    if (!CanHaveBorders()) {
        for (auto& [index, part] : _snowBorders) DespawnPart(part);
        _snowBorders.clear();
        return;
    }
    const GridPoint point = Point();
    std::array<bool, 4> side{};
    std::array<bool, 4> open{};
    for (int i = 0; i < 4; ++i) {
        const GridPoint d = Directions[i];
        const GridPoint e = Directions[(i + 1) % 4];
        side[i] = HasBorderWith(point + d);
        open[i] = !HasBorderWith(point + d + e);
    }
    std::array<bool, 12> wanted{};
    for (int i = 0; i < 4; ++i) {
        const int next = (i + 1) % 4;
        wanted[i] = side[i];
        wanted[4 + i] = side[i] && side[next];
        // Example: with only S and E outside, edges 0 and 1 and outer corner 4 are wanted, plus
        // inner corner 9 if the diagonal between E and N is inside. Of the two region squares
        // beside the gap at such a vertex, just one sees it in this order, so the corner is not
        // drawn twice.
        wanted[8 + i] = side[i] && !side[next] && open[i];
    }
    for (int index = 0; index < 12; ++index)
        if (wanted[index] && !_snowBorders.contains(index)) AddSnowPart(index, GetSnowPartByIndex(index));

    // Collected first so that the map is not changed while it is being walked.
    std::vector<int> dropped;
    for (const auto& [index, part] : _snowBorders)
        if (!wanted[index]) dropped.push_back(index);
    for (int index : dropped) {
        DespawnPart(_snowBorders.at(index));
        _snowBorders.erase(index);
    }
}

}  // namespace Quorvane::Match3::Code::Mechanic::Borders

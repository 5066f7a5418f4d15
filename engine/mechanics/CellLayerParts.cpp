/*
 * Finds the running core, board and cells, answering null at each missing step, and swaps the view
 * objects kept in a cell's parts map. ShowMark leaves the swap to AbstractToken, while
 * UpdateCoverView does it here: the old part goes first, then a new one is spawned, placed and
 * registered.
 */
#include "engine/mechanics/CellLayerParts.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::CellLayerParts {

M3Core* Core() {
    return M3Core::Instance();
}

Board* BoardOf() {
    M3Core* core = Core();
    return core ? core->Board() : nullptr;
}

CellController* CellAt(Platform::GridPoint point) {
    Board* board = BoardOf();
    return board && board->HasCells() ? board->GetCell(point) : nullptr;
}

Platform::SceneObject* Find(const CellController& cell, const std::string& key) {
    Platform::SceneObject* const* part = cell.parts.get(key);
    return part ? *part : nullptr;
}

void ShowMark(CellController& cell, bool show, const std::string& key, const Platform::ObjectTemplate* templ, float z,
              const PartInit& init) {
    // A show request without a template returns before touching the parts, so a mark already shown
    // stays. Hiding may pass null, as `none` then fills the parameter.
    if (show && (!templ || !*templ)) return;
    static const Platform::ObjectTemplate none;
    AbstractToken::UpdateTokenPartView(cell.parts, show, key, &cell.Object(), templ ? *templ : none,
                                       AbstractToken::SimplyRemovePart, init, z);
}

void UpdateCoverView(CellController& cell, const std::string& key, int level,
                     const std::vector<Platform::ObjectTemplate>* templates, const PartInit& init) {
    M3Core* core = Core();
    M3Pool* pool = core ? core->Pool.Get() : nullptr;
    if (Platform::SceneObject* old = Find(cell, key)) {
        if (pool) pool->Despawn(old);
        cell.parts.erase(key);
    }
    // Checked after the old part is gone, so a level without a template leaves the cell bare.
    // Levels count from 1: level 2 takes templates[1].
    if (level <= 0 || !templates || level > static_cast<int>(templates->size()) || !pool) return;
    const Platform::ObjectTemplate& templ = (*templates)[static_cast<std::size_t>(level - 1)];
    if (!templ) return;
    Platform::SceneObject* part = pool->Spawn(templ);
    if (!part) return;
    // A pooled part may keep state from its last use, so it is reset before `init`, which can then
    // override any of it.
    part->SetActive(true);
    part->SetParent(&cell.Object(), false);
    part->Node().SetLocalScale(1.0f);
    part->Node().SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (init) init(part);
    cell.parts.insert_or_assign(key, part);
}

void SendUpdateMechanicView(CellController& cell) {
    // A receiver may replace parts: walk a copy.
    const std::vector<Platform::SceneObject*> parts = cell.parts.values();
    for (Platform::SceneObject* part : parts)
        if (part) part->SendMessage("UpdateMechanicView", std::any(cell.Point));
}

const Platform::GridPoint* MessagePoint(const std::any& argument) {
    // The pointer form gives null on a type mismatch instead of throwing; the result points into
    // `argument` and lives no longer than it.
    return std::any_cast<Platform::GridPoint>(&argument);
}

bool StepBackByRow(Platform::SceneObject& picture, std::string_view name, const std::any& argument) {
    if (name != "UpdateMechanicView") return false;
    const Platform::GridPoint* point = MessagePoint(argument);
    if (!point) return false;
    Platform::Vec3 position = picture.Node().LocalPosition();
    position.z += static_cast<float>(point->y) * 0.001f;
    picture.Node().SetLocalPosition(position);
    return true;
}

}  // namespace Quorvane::Match3::CellLayerParts

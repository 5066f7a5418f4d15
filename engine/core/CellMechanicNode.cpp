/*
 * Supplies the templates and sounds for cells and plain tokens, refreshes the board's outlines and
 * shows the token-pop effect. Fields ties each resource name to the member that receives it. While
 * the node is enabled, the core's visual-borders event leads to UpdateCellsBorders, which goes
 * through all cells. ShowTokenPopFx is static and finds the node itself; it borrows an object from
 * the core's pool, and a timed routine gives it back.
 */
#include "engine/core/CellMechanicNode.h"

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "platform/app/AppHost.h"
#include "platform/draw/ParticleEffect.h"
#include "platform/routine/FrameRoutine.h"

namespace Quorvane::Match3 {

// Each row gives a name, then the address of a single template or of a list, then the pooling,
// then the address of a sound. A nullopt means no pool, as for Circle and the sounds. The
// addresses point into this node, so the rows must not outlive it.
std::vector<NodeField> CellMechanicNode::Fields() {
    return {
        {"CellBorders", nullptr, &CellBorders, PoolIt{}},
        {"CellRightInCorners", nullptr, &CellRightInCorners, PoolIt{}},
        {"CellOutCorners", nullptr, &CellOutCorners, PoolIt{}},
        {"Cell", &Cell, nullptr, PoolIt{100}},
        {"SimpleToken", &SimpleToken, nullptr, PoolIt{100}},
        {"TokenPop", &TokenPop, nullptr, PoolIt{100}},
        {"BonusFx", &BonusFx, nullptr, PoolIt{10}},
        {"Text", &Text, nullptr, PoolIt{}},
        {"EmptyToken", &EmptyToken, nullptr, PoolIt{30}},
        {"ProductiveMark", &ProductiveMark, nullptr, PoolIt{}},
        {"MovingLock", &MovingLock, nullptr, PoolIt{}},
        {"ColorFixedMark", &ColorFixedMark, nullptr, PoolIt{}},
        {"BombLock", &BombLock, nullptr, PoolIt{}},
        {"Circle", &Circle, nullptr, std::nullopt},
        {"Boosters", nullptr, &Boosters, PoolIt{}},
        {"TokenFall", nullptr, nullptr, std::nullopt, &TokenFall},
        {"SavedBlackieSound", nullptr, nullptr, std::nullopt, &SavedBlackieSound},
        {"Explosion", nullptr, nullptr, std::nullopt, &Explosion},
        {"TokenPopSound", nullptr, nullptr, std::nullopt, &TokenPopSound},
        {"StartBoosterAppear", nullptr, nullptr, std::nullopt, &StartBoosterAppear},
    };
}

const Platform::ObjectTemplate* CellMechanicNode::GetBoosterByKey(std::string_view key) const {
    int index = -1;
    if (key == "Bombs") index = 0;
    if (key == "Rainbow") index = 1;
    if (key == "RainbowBomb") index = 2;
    // The index relies on the order of the Boosters list. A list of two has no entry for
    // "RainbowBomb", index 2, and gives null. The returned pointer goes stale if the list is
    // resized.
    if (index < 0 || index >= static_cast<int>(Boosters.size())) return nullptr;
    return &Boosters[static_cast<std::size_t>(index)];
}

void CellMechanicNode::UpdateCellsBorders() {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    for (const auto& [point, cell] : board->Cells()) {
        if (!cell) continue;
        cell->UpdateCellBorders();
        // Neighbour links are refreshed even for cells whose outline is disabled.
        cell->UpdateDiagCells();
    }
}

void CellMechanicNode::OnEnable() {
    _bordersToken = M3Core::VisualBordersUpdateEvent.Subscribe([this] { UpdateCellsBorders(); });
}

void CellMechanicNode::OnDisable() {
    // The token from OnEnable must be handed back, or the event would go on calling a disabled
    // node through the captured pointer.
    M3Core::VisualBordersUpdateEvent.Unsubscribe(_bordersToken);
    _bordersToken = 0;
}

namespace {
// The arguments are taken by value because the routine outlives the call that started it. After
// the wait the object or the core may be gone, so both are checked then and not before.
Platform::FrameRoutine DespawnLater(Platform::Ref<Platform::SceneObject> obj, float seconds) {
    co_await Platform::WaitSeconds(seconds);
    M3Core* core = M3Core::Instance();
    if (obj && core && core->Pool) core->Pool->Despawn(obj.Get());
}
}  // namespace

void CellMechanicNode::ShowTokenPopFx(Platform::GridPoint point) {
    // The sparkle is only a look; a run that is never drawn spares its object, particles and timer on every pop.
    if (Platform::AppHost::NothingDrawn()) return;
    CellMechanicNode* node = Instance();
    M3Core* core = M3Core::Instance();
    // All of this is checked before spawning, since DespawnLater is the one place here that
    // returns the object to the pool.
    if (!node || !core || !core->Pool || !core->Board() || !node->TokenPop) return;
    Platform::SceneObject* fx = core->Pool->Spawn(node->TokenPop);
    if (!fx) return;
    Platform::Vec3 position = core->Board()->GetPosition(point);
    position.z = -5;
    fx->Node().SetLocalPosition(position);
    if (auto* particles = fx->GetComponentInChildren<Platform::ParticleEffect>(true)) particles->Play(true);
    node->StartRoutine(DespawnLater(Platform::Ref<Platform::SceneObject>(fx), 1.1f));
}

}  // namespace Quorvane::Match3

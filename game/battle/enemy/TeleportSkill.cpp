/*
 * Picks the unit's target and moves the unit beside it on the board's model in one step. The
 * target is stored before any check of distance or space, so it stands even when no jump follows.
 */
#include "game/battle/enemy/TeleportSkill.h"

#include "game/battle/field/VeskBoard.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/AudioManager.h"
#include "game/shell/windows/WindowsNode.h"
#include "platform/grid/Collections.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

void TeleportSkill::Awake() {
    if (!veskKnight) veskKnight = Object().GetComponent<VeskKnight>();
}

void TeleportSkill::SelectTargetAndComeClose(const std::vector<VeskKnight*>& candidates) {
    VeskKnight* unit = veskKnight.Get();
    if (!unit || candidates.empty()) return;
    VeskKnight* target = nullptr;
    // The first candidate with an attack magnet wins, so the order of the list decides between
    // several; chance comes in only when none has one.
    for (VeskKnight* c : candidates)
        if (!c->attackMagnets.empty()) {
            target = c;
            break;
        }
    if (!target) target = Platform::RandomItem(candidates);
    unit->targetInstance = target;
    if (unit->DistanceFrom(*target) < 2) return;
    VeskBoard* grid = unit->board.Get();
    if (!grid) return;
    const std::vector<Platform::GridPoint> free = grid->GetEmptyNeighboursOf(target->point);
    if (free.empty()) return;
    // The unit leaves its old cells before it is put on the new one, so that the model does not
    // hold it twice.
    grid->RemoveFromModel(unit);
    grid->PutOnBoard(Platform::RandomItem(free), unit, false);
    if (auto* windows = App::Node::WindowsNode::Instance()) App::Audio::Sounds::Play(windows->lightSwooshSound);
}

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy

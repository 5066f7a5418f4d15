/*
 * Adds one ore to the save and commits at once, without waiting for the battle's end; with no save
 * nothing is added, but the routine still takes its frame.
 */
#include "game/battle/enemy/VeskOre.h"

#include "game/shell/Persistence.h"
#include "game/shell/Supplies.h"
#include "game/shell/VeskSaveJson.h"

namespace Mirelock::Battlefield::Board::Knight::Enemy {

Platform::FrameRoutine VeskOre::GiveReward() {
    if (auto save = App::Json::Persistence::Save()) {
        save->Add(Json::Supplies::VeskOre, 1);
        App::Json::Persistence::Commit();
    }
    co_await Platform::WaitNextFrame();
}

}  // namespace Mirelock::Battlefield::Board::Knight::Enemy

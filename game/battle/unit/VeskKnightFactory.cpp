/*
 * Turns a template into a unit ready for battle: it instantiates the object, checks that it is a
 * unit, fills in its links and footprint, and only then hands it to the grid. A failure returns
 * null and leaves no object behind.
 */
#include "game/battle/unit/VeskKnightFactory.h"

#include "game/battle/enemy/VeskChest.h"
#include "game/battle/field/VeskBoard.h"
#include "game/battle/field/VeskKnightSize.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Board::Knight {

VeskKnight* VeskKnightFactory::CreateKnight(Platform::GridPoint point, const Platform::ObjectTemplate& templ) {
    if (!templ) {
        Platform::Log::Error("No unit template to create at " + point.ToString());
        return nullptr;
    }
    auto& engine = Platform::Engine::Instance();
    Platform::SceneObject* obj = engine.Instantiate(templ, knightsRoot.Get());
    auto* unit = obj->GetComponent<VeskKnight>();
    // The object already exists at this point, so it is destroyed before returning; otherwise it
    // would stay under the root.
    if (!unit) {
        Platform::Log::Error("The template " + templ.Name() + " is no battle unit");
        engine.DestroyNow(obj);
        return nullptr;
    }
    // The chest kind is set only if the component and a save are both present; otherwise the
    // template's own setting stays.
    if (templ.Name() == VeskKnightsWaveHandler::kChestName)
        if (auto* chest = obj->GetComponent<Enemy::VeskChest>())
            if (auto save = App::Json::Persistence::Save()) chest->SetChestType(save->NextChestLotId());
    unit->InitTemplateHolder();
    unit->knightName = templ.Name();
    unit->board = board;
    unit->knightsWaveHandler = knightsWaveHandler;
    VeskKnightSize* footprint = obj->GetComponent<VeskKnightSize>();
    if (!footprint) footprint = obj->AddComponent<VeskKnightSize1>();
    // Unit and footprint point to each other and share the board. These links are set before
    // PutOnBoard, so the grid receives a complete unit. Without a board the unit is still
    // returned, just not placed.
    footprint->veskKnight = unit;
    footprint->board = board;
    unit->veskKnightSize = footprint;
    if (VeskBoard* grid = board.Get()) grid->PutOnBoard(point, unit, false);
    return unit;
}

}  // namespace Mirelock::Battlefield::Board::Knight

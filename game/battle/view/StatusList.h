// The list view of status entries on a unit's bar block, one item per entry named by its object. A designer part of
// the bar block; the block owns the list and the list its items. The battle leaves it empty.
#pragma once

#include <string>

#include "engine/goals_ui/ItemsController.h"
#include "engine/goals_ui/SmallHelpers.h"

namespace Mirelock::Battlefield::Board::Knight {

class StatusItem : public Quorvane::Match3::Items::Common::ItemController,
                   public Quorvane::Match3::Utils::ExtensionMethods::IHasName {
    PLATFORM_TYPE(StatusItem, Quorvane::Match3::Items::Common::ItemController,
                  "Mirelock.Battlefield.Board.Knight.StatusItem")

public:
    std::string Name() const override;
};

class StatusItems : public Quorvane::Match3::Items::Common::ItemsController<StatusItem> {
    PLATFORM_TYPE(StatusItems, Platform::SceneComponent, "Mirelock.Battlefield.Board.Knight.StatusItems")
};

}  // namespace Mirelock::Battlefield::Board::Knight

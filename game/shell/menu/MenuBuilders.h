// What the main menu asks of the builders that the card screens provide: the shop page, the inventory grid of the
// collection page and the group builders of its card sections. The menu finds them by these interfaces on the
// objects its template names; without them those steps are skipped. Implemented by the meta game's components.
#pragma once

#include <memory>

namespace Mirelock::Json {
class VeskSaveJson;
}

namespace Mirelock::UI {

class IShopWizard {
public:
    virtual ~IShopWizard() = default;
    /// Builds the shop page.
    virtual void SetUpShop() = 0;
};

class IInventoryWizard {
public:
    virtual ~IInventoryWizard() = default;
    /// A new grid over the collection list, filled for the active tab.
    virtual void InsertInventory() = 0;
    virtual void ClearInventory() = 0;
    /// A new empty grid.
    virtual void SetUpItemsWizard() = 0;
    /// Fills the grid for the active inventory tab.
    virtual void PopulateInventory() = 0;
};

class IPackGroupWizard {
public:
    virtual ~IPackGroupWizard() = default;
    /// Fills a card section of the collection page from the save.
    virtual void Init(const std::shared_ptr<Mirelock::Json::VeskSaveJson>& save) = 0;
};

}  // namespace Mirelock::UI

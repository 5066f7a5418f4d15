// The main menu's root: it starts the bottom menu, shows the first page, builds the shop and the collection page
// (titles, card sections, selector, inventory grid), reloads the inventory grid on request, and handles the back
// key (Escape on the desktop). One scene component in the menu scene "VeskUI".
#pragma once

#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class ScrollArea;
}

namespace Mirelock::UI {

namespace PackUI {
class PackPageItems;
class PackPageItem;
}  // namespace PackUI
class BottomMenuButtonsHandler;
class IInventoryWizard;
class IShopWizard;
class VeskUIPageScrollableArea;

class UIWizard : public Platform::SceneComponent {
    PLATFORM_TYPE(UIWizard, Platform::SceneComponent, "Mirelock.UI.UIWizard")

public:
    /// The collection page is built this long after the menu starts.
    static constexpr float kBuildDelay = 0.1f;

    /// Replaces quitting on the back key when set; nothing in the game sets it.
    static inline std::function<void()> customESCAction;

    Platform::Ref<PackUI::PackPageItems> packPageItems;
    Platform::ObjectTemplate selectorPackItem;
    Platform::ObjectTemplate veskKnightsUIPack, weaponsUIPack, arrowsUIPack, trinketsUIPack, boostersUIPack;
    Platform::Ref<BottomMenuButtonsHandler> bottomMenuButtonsHandler;
    Platform::Ref<Platform::ScrollArea> packScrollableArea;
    Platform::Ref<VeskUIPageScrollableArea> pageScrollableArea;
    Platform::Ref<Platform::SceneComponent> uiWizardShop;       // an IShopWizard
    Platform::Ref<Platform::SceneComponent> uiInventoryWizard;  // an IInventoryWizard
    int initPage = 2;

    /// Clears the inventory grid, sets its builder up again and fills it for the active tab; then the
    /// collection's length grows to fit.
    void ReloadInventory();
    /// The collection list's total height becomes its scroll length when forced or when it grew.
    void UpdatePackPageContentLength(bool force);
    /// A title row (the windows node's packTitleItem) with the text, appended to the collection list.
    void InsertTitle(const std::string& text);
    void InsertSelector();
    /// Whether the collection list has been built since the menu started.
    bool IsBuilt() const { return _built; }

    /// The back key: nothing while a focus overlay exists; else the top open window is dismissed as by its
    /// cancel button (a window without one stays and keeps the key); else customESCAction, or quit ("quit").
    void HandleBackKey();

    // Template fields: "packPageItems", "bottomMenuButtonsHandler", "packScrollableArea", "pageScrollableArea",
    // "uiWizardShop", "uiInventoryWizard" (paths from this object), the five section templates and
    // "selectorPackItem", "initPage".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    Platform::FrameRoutine BuildCollection();
    PackUI::PackPageItem* InsertSection(const Platform::ObjectTemplate& templ, bool withSave);
    IShopWizard* Shop() const;
    IInventoryWizard* Inventory() const;

    std::string _paths[6];
    bool _built = false;
};

}  // namespace Mirelock::UI

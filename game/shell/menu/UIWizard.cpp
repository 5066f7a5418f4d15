/*
 * Brings the main menu up in stages. Configure keeps paths and templates, Awake turns the paths
 * into references, and Start prepares the bottom menu and the first page, then starts a routine
 * that builds the shop and the collection after a short delay. While enabled, the component also
 * offers its inventory reload through a shell hook, so other code can ask for it without knowing
 * this class. Update watches for the back key.
 */
#include "game/shell/menu/UIWizard.h"

#include <nlohmann/json.hpp>

#include "game/shell/GameNodeFields.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskText.h"
#include "game/shell/menu/BottomMenu.h"
#include "game/shell/menu/MenuBuilders.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/menu/VeskUIPageScrollableArea.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/AbstractMessageWindow.h"
#include "game/shell/windows/FocusWindow.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ScrollArea.h"

namespace Mirelock::UI {

namespace {

// A missing key shows as the key itself, so a title row is not blank.
std::string WindowsText(std::string_view key) {
    return App::Utils::VeskText::Get(App::Utils::VeskText::Windows, key).value_or(std::string(key));
}

// The references hold plain components, so the interface is found by a run-time cast. An empty
// reference or a component without the interface gives null, which callers must test.
template <class Interface>
Interface* As(const Platform::Ref<Platform::SceneComponent>& ref) {
    return dynamic_cast<Interface*>(ref.Get());
}

// The first component of the object at the path that offers the interface.
template <class Interface>
Platform::SceneComponent* FindOffering(const Platform::SceneObject& root, std::string_view path) {
    Platform::SceneObject* obj = ObjectAtPath(root, path);
    if (!obj) return nullptr;
    for (const auto& c : obj->Components())
        if (dynamic_cast<Interface*>(c.get())) return c.get();
    return nullptr;
}

}  // namespace

void UIWizard::Configure(const Platform::Json& d) {
    // The order of the keys is the index order of _paths that Awake relies on; a key moved here
    // must move there too.
    static const char* const keys[6] = {"packPageItems",      "bottomMenuButtonsHandler",
                                        "packScrollableArea", "pageScrollableArea",
                                        "uiWizardShop",       "uiInventoryWizard"};
    for (int i = 0; i < 6; ++i) _paths[i] = ReadText(d, keys[i]);
    using App::Node::NodeFields::ReadTemplate;
    ReadTemplate(d, "selectorPackItem", selectorPackItem);
    ReadTemplate(d, "veskKnightsUIPack", veskKnightsUIPack);
    ReadTemplate(d, "weaponsUIPack", weaponsUIPack);
    ReadTemplate(d, "arrowsUIPack", arrowsUIPack);
    ReadTemplate(d, "trinketsUIPack", trinketsUIPack);
    ReadTemplate(d, "boostersUIPack", boostersUIPack);
    initPage = ReadInt(d, "initPage", initPage);
}

void UIWizard::Awake() {
    ResolveRef(packPageItems, Object(), _paths[0]);
    ResolveRef(bottomMenuButtonsHandler, Object(), _paths[1]);
    ResolveRef(packScrollableArea, Object(), _paths[2]);
    ResolveRef(pageScrollableArea, Object(), _paths[3]);
    // A shop or inventory reference that is already set is kept; the path is searched only for an
    // empty one.
    if (!uiWizardShop)
        uiWizardShop = Platform::Ref<Platform::SceneComponent>(FindOffering<IShopWizard>(Object(), _paths[4]));
    if (!uiInventoryWizard)
        uiInventoryWizard =
            Platform::Ref<Platform::SceneComponent>(FindOffering<IInventoryWizard>(Object(), _paths[5]));
}

// The hook captures a reference and tests it at each call, not a bare this pointer.
void UIWizard::OnEnable() {
    Platform::Ref<UIWizard> self(this);
    App::ShellHooks::ReloadInventory = [self] {
        if (UIWizard* me = self.Get()) me->ReloadInventory();
    };
}

// The hook is a single slot, cleared here without a look at who filled it, so it serves one
// enabled wizard at a time.
void UIWizard::OnDisable() {
    App::ShellHooks::ReloadInventory = nullptr;
}

void UIWizard::Start() {
    if (BottomMenuButtonsHandler* menu = bottomMenuButtonsHandler.Get()) menu->InitBottomMenu();
    if (VeskUIPageScrollableArea* area = pageScrollableArea.Get()) area->SetPageWithoutScroll(initPage);
    StartRoutine(BuildCollection());
}

IShopWizard* UIWizard::Shop() const {
    return As<IShopWizard>(uiWizardShop);
}

IInventoryWizard* UIWizard::Inventory() const {
    return As<IInventoryWizard>(uiInventoryWizard);
}

// Rows are appended in the order they appear on the page, so moving a call moves the section. The
// inventory goes in before the length is measured, or its rows would not count. IsBuilt turns true
// only after the last step.
Platform::FrameRoutine UIWizard::BuildCollection() {
    co_await Platform::WaitSeconds(kBuildDelay);
    if (IShopWizard* shop = Shop()) shop->SetUpShop();
    if (PackUI::PackPageItems* list = packPageItems.Get()) list->DestroyAllNow();
    InsertTitle(WindowsText("heroes_banner"));
    InsertSection(veskKnightsUIPack, true);
    InsertSection(weaponsUIPack, true);
    InsertSection(arrowsUIPack, false);
    InsertTitle(WindowsText("spells"));
    InsertSection(trinketsUIPack, false);
    InsertTitle(WindowsText("boosters"));
    InsertSection(boostersUIPack, false);
    InsertSelector();
    if (IInventoryWizard* inventory = Inventory()) inventory->InsertInventory();
    // Forced, because the length set before the rebuild may be larger than the new total and would
    // otherwise stay.
    UpdatePackPageContentLength(true);
    _built = true;
}

// Returns null when there is no list or no row was made. With withSave, the group builder found in
// the new row's children is given the current save; a row without such a builder is left as
// appended.
PackUI::PackPageItem* UIWizard::InsertSection(const Platform::ObjectTemplate& templ, bool withSave) {
    PackUI::PackPageItems* list = packPageItems.Get();
    PackUI::PackPageItem* section = list ? list->Append(templ) : nullptr;
    if (section && withSave)
        if (auto* builder = section->Object().GetComponentInChildren<IPackGroupWizard>(true))
            builder->Init(App::Json::Persistence::Save());
    return section;
}

void UIWizard::InsertTitle(const std::string& text) {
    if (PackUI::PackPageItems* list = packPageItems.Get()) list->InsertTitle(text);
}

void UIWizard::InsertSelector() {
    InsertSection(selectorPackItem, false);
}

// The length update is not forced, so a grid that became shorter keeps the longer scroll length.
// The update runs even without an inventory builder.
void UIWizard::ReloadInventory() {
    if (IInventoryWizard* inventory = Inventory()) {
        inventory->ClearInventory();
        inventory->SetUpItemsWizard();
        inventory->PopulateInventory();
    }
    UpdatePackPageContentLength(false);
}

void UIWizard::UpdatePackPageContentLength(bool force) {
    PackUI::PackPageItems* list = packPageItems.Get();
    Platform::ScrollArea* area = packScrollableArea.Get();
    if (!list || !area) return;
    // An empty list counts as 0 without being asked for its size. Unforced, with a length of 1200,
    // a total of 1000 changes nothing and a total of 1500 sets 1500.
    const float total = list->Count() > 0 ? list->GetTotalMainSize() : 0.0f;
    if (force || total > area->ContentLength()) area->SetContentLength(total);
}

void UIWizard::Update() {
    if (Platform::Input::Current().GetKeyDown(Platform::KeyCode::Escape)) HandleBackKey();
}

void UIWizard::HandleBackKey() {
    if (Platform::Engine::Instance().FindObjectOfType<FocusWindow>(true)) return;
    if (AbstractMessageWindow* top = AbstractMessageWindow::TopWindow()) {
        // The return stands outside the test, so an open window that cannot be cancelled still
        // stops the key from reaching the quit below.
        if (top->HasCancelPath()) top->CancelButtonClick();
        return;
    }
    // The action is copied before the call, so it may replace or clear customESCAction while it
    // runs.
    if (auto action = customESCAction) {
        action();
        return;
    }
    Platform::Log::Info("quit");
    Platform::AppHost::Quit();
}

}  // namespace Mirelock::UI

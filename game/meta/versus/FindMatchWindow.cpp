/*
 * Shows a found opponent as a window over the main menu. OpenFindMatchWindow finds or builds the
 * single window and switches it off, then Open stores the opponent's save and Init fills the page
 * from it and switches the window on. Awake resolves the paths that Configure read, so the fill
 * relies on both having run. The enable and disable hooks swap visibility with the main menu,
 * which is held in uiWizard.
 */
#include "game/meta/versus/FindMatchWindow.h"

#include "game/shell/GameNodeFields.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/MenuBuilders.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/menu/ResourceLabels.h"
#include "game/shell/menu/UIWizard.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Versus {

namespace {

// The text of the main menu's first rank counter.
std::string MenuRankText(const UIWizard* menu) {
    // The search covers inactive children too, so a hidden menu still yields its rank. No menu or
    // no rank counter gives an empty text.
    if (!menu) return {};
    for (auto* counter : menu->Object().GetComponentsInChildren<ResourcesUI::UIResourceLabelHandler>(true))
        if (counter->supplyType == Json::Supplies::VeskRank) return counter->Text();
    return {};
}

}  // namespace

void FindMatchWindow::Configure(const Platform::Json& d) {
    _paths[0] = ReadText(d, "messageWindow", ".");
    _paths[1] = ReadText(d, "packPageItems");
    _paths[2] = ReadText(d, "myPlayerRank");
    _paths[3] = ReadText(d, "enemyRank");
    App::Node::NodeFields::ReadTemplate(d, "veskKnightsUIPack", veskKnightsUIPack);
    App::Node::NodeFields::ReadTemplate(d, "weaponsUIPack", weaponsUIPack);
}

void FindMatchWindow::Awake() {
    ResolveRef(messageWindow, Object(), _paths[0]);
    ResolveRef(packPageItems, Object(), _paths[1]);
    ResolveRef(myPlayerRank, Object(), _paths[2]);
    ResolveRef(enemyRank, Object(), _paths[3]);
    // Clears cards that came with the template, so that the page starts empty.
    if (PackUI::PackPageItems* list = packPageItems.Get()) list->DestroyAllNow();
    uiWizard = Platform::Ref<UIWizard>(Platform::Engine::Instance().FindObjectOfType<UIWizard>(true));
    // The player's rank is copied from the menu's counter because VeskAPIUIWizard only announces
    // it to the counters and does not put it in the save.
    if (Platform::TextLabel* mine = myPlayerRank.Get()) mine->SetText(MenuRankText(uiWizard.Get()));
}

void FindMatchWindow::OnEnable() {
    if (UIWizard* menu = uiWizard.Get()) menu->Object().SetActive(false);
}

void FindMatchWindow::OnDisable() {
    if (UIWizard* menu = uiWizard.Get()) menu->Object().SetActive(true);
    // The counters are refreshed after the menu is active again, from the player's current save.
    App::Json::Persistence::Save()->UpdateResourcesUI();
}

FindMatchWindow* FindMatchWindow::OpenFindMatchWindow(std::shared_ptr<Json::VeskSaveJson> save) {
    Platform::Engine& engine = Platform::Engine::Instance();
    FindMatchWindow* window = engine.FindObjectOfType<FindMatchWindow>(true);
    if (!window) {
        Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad(kTemplate);
        if (!templ) {
            Platform::Log::Error(std::string("no opponent window template ") + kTemplate);
            return nullptr;
        }
        Platform::SceneObject* object = engine.Instantiate(templ);
        window = object->GetComponent<FindMatchWindow>();
        if (!window) {
            Platform::Log::Error(std::string(kTemplate) + " has no FindMatchWindow");
            // An instance without the component is useless here and would otherwise stay in the
            // scene, so it is destroyed before giving up.
            engine.DestroyNow(object);
            return nullptr;
        }
    }
    // Switched off first, so that the activation in Init is a real change for a reused window as
    // well.
    window->Object().SetActive(false);
    return window->Open(std::move(save));
}

FindMatchWindow* FindMatchWindow::Open(std::shared_ptr<Json::VeskSaveJson> save) {
    pvpSaveJson = std::move(save);
    Init();
    return this;
}

void FindMatchWindow::Init() {
    if (MessageWindow* frame = messageWindow.Get()) frame->Open("");
    Object().SetActive(true);
    // A reused window still holds the previous opponent's sections; without this the new ones
    // would be appended after them.
    if (PackUI::PackPageItems* list = packPageItems.Get()) list->DestroyAllNow();
    InitHeroes();
    AddPack(weaponsUIPack);
    // With a pvpRank of 12 the label reads "12"; without a save it is emptied, so no earlier rank
    // stays on view.
    if (Platform::TextLabel* label = enemyRank.Get())
        label->SetText(pvpSaveJson ? std::to_string(pvpSaveJson->pvpRank) : std::string());
}

void FindMatchWindow::InitHeroes() {
    AddPack(veskKnightsUIPack);
}

// The section's builder fills it from the opponent's save, as the collection page's sections are filled from the
// player's.
void FindMatchWindow::AddPack(const Platform::ObjectTemplate& pack) {
    PackUI::PackPageItems* list = packPageItems.Get();
    // Without a list, a template or a save the section is left out quietly and the rest of the
    // window still opens.
    if (!list || !pack || !pvpSaveJson) return;
    PackUI::PackPageItem* section = list->Append(pack);
    if (!section) return;
    if (auto* builder = section->Object().GetComponentInChildren<IPackGroupWizard>(true)) builder->Init(pvpSaveJson);
}

}  // namespace Mirelock::UI::Versus

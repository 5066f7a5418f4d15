/*
 * Builds one tab for each entry of kMaps and ties the tabs together through the browser's static
 * mapIndex. A tap writes that index, and each tab compares it with its own in Update, so no tab
 * has to switch another off and a map change made elsewhere moves the mark too.
 */
#include "tools/waves/MapTabs.h"

#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "tools/waves/DistinctEnemiesPreviewHandler.h"

namespace Mirelock::UI::Map::EnemyPreview::MapTabs {

using DistinctEnemies::DistinctEnemiesPreviewHandler;

void MapTabButtonHandler::Configure(const Platform::Json& d) {
    _paths[0] = ReadText(d, "selection", _paths[0]);
    _paths[1] = ReadText(d, "buttonText", _paths[1]);
}

void MapTabButtonHandler::Awake() {
    uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
    // A reference that is already set wins over the configured path.
    if (!selection) selection = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[0]));
    ResolveRef(buttonText, Object(), _paths[1]);
}

void MapTabButtonHandler::SetTabIndex(int index) {
    tabIndex = index;
    // The index is kept even when the label is missing, so marking and taps still work. Index -1
    // reads "map--1".
    if (Platform::TextLabel* label = buttonText.Get()) label->SetText("map-" + std::to_string(index));
}

void MapTabButtonHandler::Update() {
    Platform::SceneObject* mark = selection.Get();
    if (!mark) return;
    // SetActive is called only when the state differs, not on every update.
    if (const bool on = tabIndex == DistinctEnemiesPreviewHandler::mapIndex; mark->ActiveSelf() != on)
        mark->SetActive(on);
}

void MapTabButtonHandler::HandleClick() {
    // The map is set before the browser opens, because Open takes no map argument. It stays
    // selected even when no browser is found.
    DistinctEnemiesPreviewHandler::mapIndex = tabIndex;
    if (auto* browser = Platform::Engine::Instance().FindObjectOfType<DistinctEnemiesPreviewHandler>(true))
        browser->Open();
}

void MapTabItem::Awake() {
    if (!buttonHandler)
        buttonHandler = Platform::Ref<MapTabButtonHandler>(Object().GetComponentInChildren<MapTabButtonHandler>(true));
}

void MapTabItems::Start() {
    // Emptying the list first keeps earlier tabs from standing beside the new ones.
    Clear();
    for (int map : kMaps)
        if (MapTabItem* tab = AddOne())
            if (MapTabButtonHandler* button = tab->buttonHandler.Get()) button->SetTabIndex(map);
}

}  // namespace Mirelock::UI::Map::EnemyPreview::MapTabs

/*
 * Shows one map's levels a page at a time and hands a chosen level to the level view. Show
 * rebuilds the rows from the static mapIndex and from page, so a change to either is visible only
 * after Show runs. Open and Close swap two scene objects, and Open also writes the stored settings
 * that OpenOnStart reads on the next start to choose between them. A row carries its level number
 * to its button handler, while the new-level button polls the browser for room on the page.
 */
#include "tools/waves/DistinctEnemiesPreviewHandler.h"

#include <algorithm>

#include "game/shell/Nodes.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "tools/waves/EnemyPreviewItem.h"
#include "tools/waves/LevelRecordStore.h"
#include "tools/waves/VeskLevelEditor.h"

namespace Mirelock::UI::Map::EnemyPreview::DistinctEnemies {

using App::Json::VeskKnightLocation;
using VeskLevel::VeskLevelEditor;

// An object without a parent is its own top. The handler and the level view search from here
// because their paths start at the scene root, not at their own object.
Platform::SceneObject& TopOf(Platform::SceneObject& object) {
    Platform::SceneObject* top = &object;
    while (top->Parent()) top = top->Parent();
    return *top;
}

// Only paths are stored here; Resolve turns them into parts later. The index of each path must
// match the one Resolve uses.
void DistinctEnemiesPreviewItem::Configure(const Platform::Json& d) {
    ItemController::Configure(d);
    _paths[0] = ReadText(d, "levelNumberText", _paths[0]);
    _paths[1] = ReadText(d, "maxText", _paths[1]);
    _paths[2] = ReadText(d, "enemyPreviewItems", _paths[2]);
}

void DistinctEnemiesPreviewItem::Awake() {
    Resolve();
}

void DistinctEnemiesPreviewItem::Resolve() {
    ResolveRef(levelNumberText, Object(), _paths[0]);
    ResolveRef(maxText, Object(), _paths[1]);
    ResolveRef(enemyPreviewItems, Object(), _paths[2]);
}

void DistinctEnemiesPreviewHandler::Configure(const Platform::Json& d) {
    _paths[0] = ReadText(d, "items", _paths[0]);
    _paths[1] = ReadText(d, "pageText", _paths[1]);
    _paths[2] = ReadText(d, "pageObj", _paths[2]);
    _paths[3] = ReadText(d, "levelPageObj", _paths[3]);
}

void DistinctEnemiesPreviewHandler::Awake() {
    Resolve();
}

void DistinctEnemiesPreviewHandler::Resolve() {
    // The browser may be opened while it is still inactive (and so not awake), when the scene starts on the level
    // view.
    if (_resolved) return;
    // Set before the lookups, so they run once: a part that is not found now is not searched for
    // again by later calls.
    _resolved = true;
    Platform::SceneObject& top = TopOf(Object());
    ResolveRef(items, top, _paths[0]);
    ResolveRef(pageText, top, _paths[1]);
    if (!pageObj) pageObj = Platform::Ref<Platform::SceneObject>(ObjectAtPath(top, _paths[2]));
    if (!levelPageObj) levelPageObj = Platform::Ref<Platform::SceneObject>(ObjectAtPath(top, _paths[3]));
}

void DistinctEnemiesPreviewHandler::OpenOnStart() {
    Resolve();
    const int level = Platform::PrefsStore::GetInt(VeskLevelEditor::LevelKey(mapIndex), 1);
    // The level view is restored through Close, which writes no settings. Going through Open here
    // would replace the saved level page with the browser page.
    if (Platform::PrefsStore::GetInt(VeskLevelEditor::EDITOR_LOCATION, VeskLevelEditor::kBrowserPage) ==
        VeskLevelEditor::kLevelPage) {
        Close();
        VeskLevelEditor::LoadLevel(level);
        return;
    }
    Open();
}

void DistinctEnemiesPreviewHandler::Open() {
    Resolve();
    if (Platform::SceneObject* view = levelPageObj.Get()) view->SetActive(false);
    if (Platform::SceneObject* browser = pageObj.Get()) browser->SetActive(true);
    // Levels count from 1 and pages from 0, hence the subtraction before the integer division:
    // levels 1 to 6 give page 0, level 7 gives page 1, and level 13 gives (13 - 1) / 6 = 2, which
    // lists 13 to 18.
    page = (Platform::PrefsStore::GetInt(VeskLevelEditor::LevelKey(mapIndex), 1) - 1) / PAGE_SIZE;
    Platform::PrefsStore::SetInt(VeskLevelEditor::EDITOR_LOCATION, VeskLevelEditor::kBrowserPage);
    Platform::PrefsStore::SetInt(VeskLevelEditor::EDITOR_MAP, mapIndex);
    Show();
}

void DistinctEnemiesPreviewHandler::Close() {
    Resolve();
    if (Platform::SceneObject* browser = pageObj.Get()) browser->SetActive(false);
    if (Platform::SceneObject* view = levelPageObj.Get()) view->SetActive(true);
}

// The last page ends at the map's last level: with 9 levels, page 1 gives min(12, 9) = 9. A map
// without levels gives 0, which is below FirstLevelOnPage, so the loop in Show makes no rows.
int DistinctEnemiesPreviewHandler::LastLevelOnPage() const {
    return std::max(0, std::min(page * PAGE_SIZE + PAGE_SIZE, VeskKnightLocation::GetLastLevelNumber(mapIndex)));
}

void DistinctEnemiesPreviewHandler::Show() {
    Resolve();
    if (Platform::TextLabel* label = pageText.Get()) label->SetText("page: " + std::to_string(page + 1));
    DistinctEnemiesPreviewItems* list = items.Get();
    if (!list) return;
    list->Clear();
    auto* cards = App::Node::Nodes::Cards();
    for (int n = FirstLevelOnPage(); n <= LastLevelOnPage(); ++n) {
        DistinctEnemiesPreviewItem* row = list->AddOne();
        if (!row) continue;
        // The row may not have woken yet under an inactive browser, so its parts are found here
        // before they are filled.
        row->Resolve();
        // HandleClick of the row's button reads this number to know which level to open.
        row->levelNumber = n;
        const VeskKnightLocation location = VeskKnightLocation::FromLevelNumber(n, mapIndex);
        if (Platform::TextLabel* number = row->levelNumberText.Get()) number->SetText(std::to_string(n));
        if (Platform::TextLabel* power = row->maxText.Get())
            power->SetText(cards ? std::to_string(cards->GetEnemyPowerAtLocation(location)) : "?");
        EnemyPreviewItems* enemies = row->enemyPreviewItems.Get();
        if (!enemies) continue;
        enemies->Clear();
        // A level without its resource keeps its row, with number and power, but gets no enemy
        // cards; the remaining rows are still built.
        if (!location.GetTextAsset()) {
            Platform::Log::Error("No level: " + location.ToLevelPath());
            continue;
        }
        for (const std::string& name : location.GetDistinctEnemies())
            if (EnemyPreviewItem* card = enemies->AddOne()) card->SetEnemy(name);
    }
}

void DistinctEnemiesPreviewHandler::Next() {
    ++page;
    Show();
}

void DistinctEnemiesPreviewHandler::Prev() {
    page = std::max(0, page - 1);
    Show();
}

// Counts the levels on the page: 9 levels on page 1 give 9 - 7 + 1 = 3, so there is room, while a
// full first page gives 6 - 1 + 1 = 6 and there is none.
bool DistinctEnemiesPreviewHandler::IsPageNotFilled() const {
    return LastLevelOnPage() - FirstLevelOnPage() + 1 < PAGE_SIZE;
}

void DistinctEnemiesPreviewHandler::CreateNewLevelJson() {
    const VeskKnightLocation location = VeskKnightLocation::FromNextLevelNumber(mapIndex);
    // Counted at once, so the browser and the battle's next-level rule see the new level.
    if (VeskLevel::LevelRecordStore::SaveAt(App::Json::LevelJson{}, location))
        VeskLevel::LevelRecordStore::UpdateLevelsCount(mapIndex);
    // Runs after a failed save too; the page number stays as it was, so the new level appears in
    // the list only if this page covers it.
    Show();
}

void DistinctEnemiesPreviewItemButtonHandler::Awake() {
    uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
    if (!item)
        item = Platform::Ref<DistinctEnemiesPreviewItem>(Object().GetComponentInParent<DistinctEnemiesPreviewItem>());
}

void DistinctEnemiesPreviewItemButtonHandler::HandleClick() {
    DistinctEnemiesPreviewItem* row = item.Get();
    if (!row) return;
    const int level = row->levelNumber;
    // The browser is hidden before the level is loaded. Without a browser in the scene the level
    // is loaded all the same.
    if (auto* browser = Platform::Engine::Instance().FindObjectOfType<DistinctEnemiesPreviewHandler>(true))
        browser->Close();
    VeskLevelEditor::LoadLevel(level);
}

void NewLevelButtonHandler::Configure(const Platform::Json& d) {
    _viewPath = ReadText(d, "view", _viewPath);
}

// The touch item is taken from the view object, not from this one. Update hides and shows that
// view, so this component's own object stays active and can bring the button back.
void NewLevelButtonHandler::Awake() {
    if (!view) view = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _viewPath));
    if (Platform::SceneObject* look = view.Get())
        uiItem = Platform::Ref<Platform::TouchItem>(look->GetComponent<Platform::TouchItem>());
    if (!distinctEnemiesPreviewHandler)
        distinctEnemiesPreviewHandler = Platform::Ref<DistinctEnemiesPreviewHandler>(
            Object().GetComponentInParent<DistinctEnemiesPreviewHandler>());
}

void NewLevelButtonHandler::Update() {
    const DistinctEnemiesPreviewHandler* browser = distinctEnemiesPreviewHandler.Get();
    Platform::SceneObject* look = view.Get();
    if (!browser || !look) return;
    // The state is compared first, so SetActive is called only when the page fills up or gains
    // room, not on each frame.
    if (const bool on = browser->IsPageNotFilled(); look->ActiveSelf() != on) look->SetActive(on);
}

void NewLevelButtonHandler::HandleClick() {
    if (DistinctEnemiesPreviewHandler* browser = distinctEnemiesPreviewHandler.Get()) browser->CreateNewLevelJson();
}

}  // namespace Mirelock::UI::Map::EnemyPreview::DistinctEnemies

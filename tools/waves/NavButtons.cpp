/*
 * Routes a tap on next or previous to either the level editor or the enemy browser. The base class
 * finds both targets once in Awake, and each tap asks OnLevelView afresh which one applies, so the
 * buttons hold no page state of their own.
 */
#include "tools/waves/NavButtons.h"

#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "tools/waves/DistinctEnemiesPreviewHandler.h"
#include "tools/waves/EnemyPreviewEditor.h"

namespace Mirelock::UI::Map::EnemyPreview::NavButtons {

void NavButtonHandler::Awake() {
    uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
    Platform::Engine& engine = Platform::Engine::Instance();
    // The search runs only for a reference not already set, and it is not repeated after Awake.
    if (!enemyPreviewEditor)
        enemyPreviewEditor = Platform::Ref<EnemyPreviewEditor>(engine.FindObjectOfType<EnemyPreviewEditor>(true));
    if (!distinctEnemiesPreviewHandler)
        distinctEnemiesPreviewHandler = Platform::Ref<DistinctEnemies::DistinctEnemiesPreviewHandler>(
            engine.FindObjectOfType<DistinctEnemies::DistinctEnemiesPreviewHandler>(true));
}

bool NavButtonHandler::OnLevelView() const {
    const DistinctEnemies::DistinctEnemiesPreviewHandler* browser = distinctEnemiesPreviewHandler.Get();
    // The level page is reached through the browser, so a missing browser or page counts as not
    // being on the level view.
    const Platform::SceneObject* view = browser ? browser->levelPageObj.Get() : nullptr;
    return view && view->ActiveSelf();
}

void NextButtonHandler::HandleClick() {
    if (OnLevelView()) {
        // With the level view showing but no editor found, the tap does nothing; the else belongs
        // to the outer test, so the browser's page does not move behind the view.
        if (EnemyPreviewEditor* editor = enemyPreviewEditor.Get()) editor->Next();
    } else if (auto* browser = distinctEnemiesPreviewHandler.Get()) {
        browser->Next();
    }
}

void PrevButtonHandler::HandleClick() {
    if (OnLevelView()) {
        if (EnemyPreviewEditor* editor = enemyPreviewEditor.Get()) editor->Prev();
    } else if (auto* browser = distinctEnemiesPreviewHandler.Get()) {
        browser->Prev();
    }
}

}  // namespace Mirelock::UI::Map::EnemyPreview::NavButtons

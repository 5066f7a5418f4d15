// The wave editor's level browser: the levels of one map six to a page, each row with its enemy power and a card
// per distinct enemy; paging, the map tabs' map and the new-level button. A component on the browser's root; the
// map index it holds is shared by every part of the editor for the whole run.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "engine/goals_ui/ItemsController.h"
#include "platform/core/Ref.h"

namespace Platform {
class TextLabel;
class SceneObject;
}  // namespace Platform
namespace Mirelock::UI::Map::EnemyPreview {
class EnemyPreviewItems;
}

namespace Mirelock::UI::Map::EnemyPreview::DistinctEnemies {

class DistinctEnemiesPreviewItem : public Quorvane::Match3::Items::Common::ItemController {
    PLATFORM_TYPE(DistinctEnemiesPreviewItem, Quorvane::Match3::Items::Common::ItemController,
                  "Mirelock.UI.Map.EnemyPreview.DistinctEnemies.DistinctEnemiesPreviewItem")

public:
    Platform::Ref<Platform::TextLabel> levelNumberText, maxText;
    Platform::Ref<EnemyPreviewItems> enemyPreviewItems;
    int levelNumber = 0;

    /// Finds the parts (also before the row wakes).
    void Resolve();

    // Template fields: "levelNumberText", "maxText", "enemyPreviewItems" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _paths[3];
};

class DistinctEnemiesPreviewItems
    : public Quorvane::Match3::Items::Common::ItemsController<DistinctEnemiesPreviewItem> {
    PLATFORM_TYPE(DistinctEnemiesPreviewItems, Platform::SceneComponent,
                  "Mirelock.UI.Map.EnemyPreview.DistinctEnemies.DistinctEnemiesPreviewItems")
};

class DistinctEnemiesPreviewHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(DistinctEnemiesPreviewHandler, Platform::SceneComponent,
                  "Mirelock.UI.Map.EnemyPreview.DistinctEnemies.DistinctEnemiesPreviewHandler")

public:
    static constexpr int PAGE_SIZE = 6;
    /// The map being edited; kept for the whole run.
    static inline int mapIndex = 1;

    Platform::Ref<DistinctEnemiesPreviewItems> items;
    Platform::Ref<Platform::TextLabel> pageText;
    Platform::Ref<Platform::SceneObject> pageObj, levelPageObj;
    int page = 0;

    /// Restores the page saved in the settings: the level view of the map's stored level, or the browser.
    void OpenOnStart();
    /// Shows the browser on the page of the map's stored level.
    void Open();
    /// Shows the level view.
    void Close();
    void Show();
    void Next();
    void Prev();
    bool IsPageNotFilled() const;
    /// Stores a new empty level after the map's last one and shows the page again.
    void CreateNewLevelJson();
    /// The level numbers the current page lists.
    int FirstLevelOnPage() const { return page * PAGE_SIZE + 1; }
    int LastLevelOnPage() const;

    // Template fields: "items", "pageText", "pageObj", "levelPageObj" (paths from the scene root).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    void Resolve();

    std::string _paths[4];
    bool _resolved = false;
};

// A tap on a row opens its level.
class DistinctEnemiesPreviewItemButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(DistinctEnemiesPreviewItemButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Map.EnemyPreview.DistinctEnemies.DistinctEnemiesPreviewItemButtonHandler")

public:
    Platform::Ref<DistinctEnemiesPreviewItem> item;
    void HandleClick() override;

protected:
    void Awake() override;
};

// Shown only while the page has room; adds a level to the map.
class NewLevelButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(NewLevelButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Map.EnemyPreview.DistinctEnemies.NewLevelButtonHandler")

public:
    Platform::Ref<DistinctEnemiesPreviewHandler> distinctEnemiesPreviewHandler;
    /// The button's look, shown while the page is not filled.
    Platform::Ref<Platform::SceneObject> view;
    void HandleClick() override;

    // Template fields: "view" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string _viewPath;
};

/// The top object of the tree the object is in.
Platform::SceneObject& TopOf(Platform::SceneObject& object);

}  // namespace Mirelock::UI::Map::EnemyPreview::DistinctEnemies

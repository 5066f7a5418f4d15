// The wave editor's next and previous buttons: the level view's level while it shows, else the browser's page.
#pragma once

#include "engine/goals_ui/AnimatedView.h"
#include "platform/core/Ref.h"

namespace Mirelock::UI::Map::EnemyPreview {
class EnemyPreviewEditor;
namespace DistinctEnemies {
class DistinctEnemiesPreviewHandler;
}
}  // namespace Mirelock::UI::Map::EnemyPreview

namespace Mirelock::UI::Map::EnemyPreview::NavButtons {

class NavButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(NavButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Map.EnemyPreview.NavButtons.NavButtonHandler")

public:
    Platform::Ref<EnemyPreviewEditor> enemyPreviewEditor;
    Platform::Ref<DistinctEnemies::DistinctEnemiesPreviewHandler> distinctEnemiesPreviewHandler;

protected:
    void Awake() override;
    /// The level view when its root is active.
    bool OnLevelView() const;
};

class NextButtonHandler : public NavButtonHandler {
    PLATFORM_TYPE(NextButtonHandler, NavButtonHandler, "Mirelock.UI.Map.EnemyPreview.NavButtons.NextButtonHandler")
public:
    void HandleClick() override;
};

class PrevButtonHandler : public NavButtonHandler {
    PLATFORM_TYPE(PrevButtonHandler, NavButtonHandler, "Mirelock.UI.Map.EnemyPreview.NavButtons.PrevButtonHandler")
public:
    void HandleClick() override;
};

}  // namespace Mirelock::UI::Map::EnemyPreview::NavButtons

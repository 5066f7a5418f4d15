// The wave editor's enemy picker: a card per enemy of the dungeon's collection; a tap chooses the enemy and closes
// the picker, the close button or Escape closes it without a choice. Opened by making its object active.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::UI {
class DynamicButtonHandler;
}
namespace Mirelock::UI::Map::EnemyPreview {
class EnemyPreviewItems;
}

namespace Mirelock::UI::Map {

class SelectEnemyWizard : public Platform::SceneComponent {
    PLATFORM_TYPE(SelectEnemyWizard, Platform::SceneComponent, "Mirelock.UI.Map.SelectEnemyWizard")

public:
    Platform::Ref<EnemyPreview::EnemyPreviewItems> enemyPreviewItems;
    Platform::Ref<DynamicButtonHandler> closeButtonHandler;
    std::string selectedEnemyName;  // empty while nothing is chosen

    void Close();

    // Template fields: "enemyPreviewItems", "closeButtonHandler" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::string _paths[2];
};

}  // namespace Mirelock::UI::Map

// An enemy card of the wave editor: the enemy's look under its add button's "Center", its health and attack
// shares and colour, with add, remove and duplicate buttons whose actions the owner sets. A list item of the
// editor's rows, the browser's rows and the picker.
#pragma once

#include <string>
#include <vector>

#include "engine/goals_ui/ItemsController.h"
#include "platform/core/Ref.h"

namespace Platform {
class TextLabel;
class SceneObject;
}  // namespace Platform
namespace Mirelock::UI {
class DynamicButtonHandler;
}
namespace Mirelock::Battlefield::Board::Knight {
class VeskKnightColorHandler;
}

namespace Mirelock::UI::Map::EnemyPreview {

class EnemyPreviewItem : public Quorvane::Match3::Items::Common::ItemController {
    PLATFORM_TYPE(EnemyPreviewItem, Quorvane::Match3::Items::Common::ItemController,
                  "Mirelock.UI.Map.EnemyPreview.EnemyPreviewItem")

public:
    static constexpr float kUnitDrop = 90.0f;
    static constexpr float kFootprintScale = 0.5f;

    Platform::Ref<Platform::TextLabel> hpTextMesh, attackTextMesh;
    Platform::Ref<Battlefield::Board::Knight::VeskKnightColorHandler> colorHandler;
    Platform::Ref<DynamicButtonHandler> addButton, removeButton, duplicateButton;
    Platform::Ref<Platform::SceneObject> emptyHint;  // the empty card's mark, hidden under an enemy

    /// Fills the card with the enemy (a hero of that name when no enemy has it). An unknown name is logged as an
    /// error and leaves the card empty; false then.
    bool SetEnemy(const std::string& name);
    /// Only the add button stays: colour, hp, attack, remove and duplicate hidden.
    void SetEmptyAllData();
    /// The enemy shown, empty when none.
    const std::string& EnemyName() const { return _enemyName; }
    /// The component kinds of the enemy template without one "VeskKnight" and one "VeskInsect", a line each.
    std::string SkillsText() const;
    /// Shows SkillsText as a floating text at the world origin (nothing when it is empty).
    void ShowSkills() const;

    // Template fields: "hpTextMesh", "attackTextMesh", "colorHandler", "addButton", "removeButton",
    // "duplicateButton", "emptyHint" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    void Resolve();

    std::string _paths[7];
    std::string _enemyName;
    std::vector<std::string> _componentKinds;
    bool _resolved = false;
};

class EnemyPreviewItems : public Quorvane::Match3::Items::Common::ItemsController<EnemyPreviewItem> {
    PLATFORM_TYPE(EnemyPreviewItems, Platform::SceneComponent, "Mirelock.UI.Map.EnemyPreview.EnemyPreviewItems")
};

}  // namespace Mirelock::UI::Map::EnemyPreview

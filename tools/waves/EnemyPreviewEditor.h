// The wave editor's level view: one level's puzzle name, enemy power and waves as rows of enemy cards, with the
// edits (add, insert, duplicate, remove enemies and waves) stored through the level record store and the view
// rebuilt from the resource after each. A component on the level view's root; its keys work while it is active.
#pragma once

#include <optional>
#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "engine/goals_ui/ItemsController.h"
#include "game/shell/LevelJson.h"
#include "game/shell/VeskKnightLocation.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"

namespace Platform {
class TextLabel;
}
namespace Mirelock::App::Node {
class VeskMechanicNode;
}
namespace Mirelock::UI::Map {
class SelectEnemyWizard;
}

namespace Mirelock::UI::Map::EnemyPreview {

class EnemyPreviewItems;

// One wave's row (or the last row, for a new wave): a line of enemy cards.
class EnemyPreviewSection : public Quorvane::Match3::Items::Common::ItemController {
    PLATFORM_TYPE(EnemyPreviewSection, Quorvane::Match3::Items::Common::ItemController,
                  "Mirelock.UI.Map.EnemyPreview.EnemyPreviewSection")

public:
    Platform::Ref<Platform::TextLabel> titleText;
    Platform::Ref<EnemyPreviewItems> items;

    /// Finds the parts (also before the section wakes, under an inactive view).
    void Resolve();

    // Template fields: "titleText", "items" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _paths[2];
};

class EnemyPreviewSections : public Quorvane::Match3::Items::Common::ItemsController<EnemyPreviewSection> {
    PLATFORM_TYPE(EnemyPreviewSections, Platform::SceneComponent, "Mirelock.UI.Map.EnemyPreview.EnemyPreviewSections")
};

class EnemyPreviewEditor : public Platform::SceneComponent {
    PLATFORM_TYPE(EnemyPreviewEditor, Platform::SceneComponent, "Mirelock.UI.Map.EnemyPreview.EnemyPreviewEditor")

public:
    static inline const std::string kDefaultMark = " (default)";
    static constexpr float kRowsThatFit = 6.0f;
    static constexpr float kCardsThatFit = 7.0f;

    Platform::Ref<App::Node::VeskMechanicNode> node;
    Platform::Ref<EnemyPreviewSections> enemyPreviewItems;  // one section per wave plus the last one
    Platform::Ref<SelectEnemyWizard> selectEnemyWizard;
    Platform::Ref<Platform::TextLabel> puzzleName, enemyPower;
    std::optional<App::Json::VeskKnightLocation> location;
    App::Json::LevelJson level;

    static std::string GetDefaultPuzzleName() { return "set-71"; }

    /// Opens level n of the current map (the view rebuilt from its resource).
    void ShowEnemyPreview(int levelNumber);
    void Next();
    void Prev();
    /// Back to the browser.
    void Back();
    /// Appends the name to the wave, or with -1 adds a new last wave holding it; stored and rebuilt.
    void AddEnemy(const std::string& name, int waveIndex);
    /// Removes one enemy; an emptied wave goes too; stored and rebuilt.
    void RemoveEnemyAction(int wave, int enemyIndex);
    /// A new empty wave after the wave; stored and rebuilt.
    void InsertWaveAfter(int wave);
    void SetPuzzleName(const std::string& text);
    /// Stores the level, rebuilds the view and brings the map's level count up to date.
    void SaveLevelAndReloadPreview();
    /// The picker opened for the wave (-1: a new last wave); its choice goes to AddEnemy. A picker opened again
    /// before a choice takes the pending choice over.
    void PickEnemyFor(int waveIndex);
    /// Puzzle button: the text-input window, its text to SetPuzzleName.
    void EditPuzzleName();
    /// The wave a pending pick will add to, none when no pick waits.
    std::optional<int> PendingPickWave() const;

    // Template fields: "enemyPreviewItems", "selectEnemyWizard", "puzzleName", "enemyPower" (child paths, from
    // the scene root).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Resolve();
    void Rebuild();
    void FitRows(EnemyPreviewSections& sections) const;
    bool CanStore() const;
    void ClearSections();
    Platform::FrameRoutine WaitForPick(int waveIndex);

    std::string _paths[4];
    Platform::RoutineHandle _pick;
    std::optional<int> _pickWave;
    bool _resolved = false;
    bool _levelRead = false;
};

// The level view's buttons.
class EnemiesPreviewButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(EnemiesPreviewButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Map.EnemyPreview.EnemiesPreviewButtonHandler")

public:
    Platform::Ref<EnemyPreviewEditor> enemyPreviewEditor;

protected:
    void Awake() override;
};

class EnemiesPreviewBackButtonHandler : public EnemiesPreviewButtonHandler {
    PLATFORM_TYPE(EnemiesPreviewBackButtonHandler, EnemiesPreviewButtonHandler,
                  "Mirelock.UI.Map.EnemyPreview.EnemiesPreviewBackButtonHandler")
public:
    void HandleClick() override;
};

class EnemiesPreviewPowerButtonHandler : public EnemiesPreviewButtonHandler {
    PLATFORM_TYPE(EnemiesPreviewPowerButtonHandler, EnemiesPreviewButtonHandler,
                  "Mirelock.UI.Map.EnemyPreview.EnemiesPreviewPowerButtonHandler")
public:
    void HandleClick() override;
};

class EnemiesPreviewPuzzleButtonHandler : public EnemiesPreviewButtonHandler {
    PLATFORM_TYPE(EnemiesPreviewPuzzleButtonHandler, EnemiesPreviewButtonHandler,
                  "Mirelock.UI.Map.EnemyPreview.EnemiesPreviewPuzzleButtonHandler")
public:
    void HandleClick() override;
};

class EnemiesPreviewSaveButtonHandler : public EnemiesPreviewButtonHandler {
    PLATFORM_TYPE(EnemiesPreviewSaveButtonHandler, EnemiesPreviewButtonHandler,
                  "Mirelock.UI.Map.EnemyPreview.EnemiesPreviewSaveButtonHandler")
public:
    void HandleClick() override;
};

}  // namespace Mirelock::UI::Map::EnemyPreview

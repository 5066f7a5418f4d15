// The match-3 scene's heads-up display: counters, goals, time and caption, booster buttons, the button bars, the
// win and loss notices, and the level editor's HUD tools. Owned by the goals and board UI subsystem.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/IAudioHandler.h"
#include "engine/core/IM3UIController.h"
#include "engine/goals_ui/HudCounters.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneSingleton.h"

namespace Platform {
class SceneObject;
class TextLabel;
class TextSprite;
class TouchItem;
}  // namespace Platform

namespace Quorvane::Match3 {
class ICollectableMechanic;
class JsonMechanic;
struct JsonToken;
struct NewJsonCell;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::UI2018::LibWrapped {
class ValueItemIconsController;
}

// The level editor's own HUD pieces, supplied with the editing operations.
namespace Quorvane::Match3::M3EditorUI {
class SelectableUIItem;
class MechanicViewItemsController;
class ToolbarTiles;
}  // namespace Quorvane::Match3::M3EditorUI

namespace Quorvane::Match3::UI {

class ButtonItemController;
class ButtonItemsController;

// Gives the core and the controls the board UI's services (BoardUIServices: the message window and the HUD's
// editing steps); safe to call again.
void RegisterBoardUI();
// Registers the component types the HUD templates name (the HUD windows' types included), and the board UI.
void RegisterM3UITypes();

// The HUD template ("Templates/M3UI") instantiated under `parent` (the scene's top level when none), its types
// registered first. The controller is awake but not started: the launcher wires the core, then calls StartM3UI.
class M3UIController;
M3UIController* CreateM3UI(Platform::SceneObject* parent = nullptr);

class M3UIController : public Platform::SceneSingleton<M3UIController>, public IM3UIController, public IAudioHandler {
    PLATFORM_TYPE(M3UIController, Platform::SceneComponent, "M3UIController")

public:
    M3UIController();
    ~M3UIController() override;

    // ---- fields, in declared order (references are set from the scene template) -------------------
    Platform::Ref<Platform::TextSprite> timeText;
    Platform::Ref<Platform::TouchItem> nextButton;
    Platform::Ref<Platform::TextSprite> levelText;  // a TouchItem sits on the same object
    Platform::Ref<Platform::SceneObject> Clipboard;
    Platform::Ref<Platform::TextLabel> autoCounter;
    Platform::Ref<Platform::SceneObject> pickaxeShining;
    Platform::Ref<Platform::SceneObject> gloveShining;
    Platform::Ref<Platform::TouchItem> pickaxeButton;
    ResponsiveMovesSimpleWrappedItem _responsiveMovesItem;
    ResponsiveRainbowSimpleWrappedItem _responsiveRainbowItem;
    ResponsiveColorsSimpleWrappedItem _responsiveColorsItem;
    ResponsiveWidthSimpleWrappedItem _responsiveWidthItem;
    ResponsiveHeightSimpleWrappedItem _responsiveHeightItem;
    Platform::Ref<UI2018::LibWrapped::ValueItemIconsController> upItemsController;
    Platform::Ref<UI2018::LibWrapped::ValueItemIconsController> boardsItemsController;
    Platform::Ref<ButtonItemsController> undoButtons;
    Platform::Ref<ButtonItemsController> bottomButtons;
    Platform::Ref<ButtonItemsController> westButtons;
    Platform::Ref<Platform::SceneObject> MechanicTools;  // parent of the editor's mechanic tool buttons
    Platform::Ref<M3EditorUI::ToolbarTiles> connectedToolbar;
    Platform::Ref<M3EditorUI::MechanicViewItemsController> mechanicViewItems;
    static const std::map<std::string, std::string, std::less<>> rusTexts;
    Platform::Ref<Platform::SceneObject> saveButton;
    static inline Platform::Event<> WinEvent;
    Platform::ObjectTemplate pickaxeController;
    Platform::Ref<M3EditorUI::SelectableUIItem> SelectedUIItem;
    Platform::Ref<Platform::TouchItem> gloveButton;
    Platform::Ref<ButtonItemController> undo;
    Platform::Ref<ButtonItemController> redo;
    int _autoCounter = 0;

    // ---- IM3UIController ---------------------------------------------------------------------------
    bool IsPopViewOpen() override;
    bool IsGloveViewOpen() override;
    void SetRainbowValue(int value, int maxValue) override;
    void SetSteps(int steps, int maxSteps) override;
    void SetTargetText(const Targets& targets) override;
    void OnLoad() override;
    void Clear() override;
    void OnWin() override;
    void OnOutOfMoves() override;
    void OpenPopView() override;
    void OnPopComplete() override {}
    void PopByPickaxe(Platform::GridPoint point, std::function<void()> callback) override;
    void ClosePopView() override;
    void OnPrepareToKillTwins() override {}
    void UpdateTimeView() override;
    void ChangePitch(float pitchChange) override;
    void ResetPitch() override;
    void OnButterflyGone() override;
    void OnBombsBlow() override;
    Platform::SceneNode* GetRainbowUIItem() override;
    Platform::SceneNode* GetStepsTarget() override;
    void OnGlovePopComplete() override;
    void PiggyBankShow(PiggyBankController* piggyBankController) override;
    // The hint amount is not used.
    void FinalizePiggy(PiggyBankController* piggyBankController, int hintsAmount) override;
    // No animation: `finalCallback` runs at once when given.
    void PiggyIncrement(PiggyBankController* piggyBankController, Platform::Vec3 startPos, int amount,
                        std::function<void()> finalCallback) override;
    void SpendByKey(const std::string& boosterKey) override;
    void OpenGloveView(bool skipHelp) override;
    // No animation: `callback` runs at once.
    void AnimateGloveSwap(AbstractToken* t1, AbstractToken* t2, std::function<void()> callback) override;

    // ---- IAudioHandler: volume on the core's sound source, one play, then the pitch change ---------
    void PlayOneShot(const Platform::SoundClip* clip, float scale, float pitchChange) override;

    // ---- display -----------------------------------------------------------------------------------
    // Builds the buttons and wires the counters; once, after the launcher has set up the core.
    void StartM3UI();
    // The name, then "(часть 2)" for a second part, "(часть 1)" when a second part is loaded.
    void SetLevelText(const std::string& puzzleName);
    void HideNextButton();
    void CloseGloveView();
    void UpdateColorsText();
    void UpdateColorBonusText();
    // The auto-play bot's counter: one more, shown at once (the classic control counts the levels it finishes).
    void IncAutoCounter() override;
    void CallOnWin();
    void Restart();
    void ToggleSound(ButtonItemController* button);
    void UpdateSoundButton(ButtonItemController* button);
    static void StripAllGameScripts(Platform::SceneObject& inst);
    static Platform::SceneObject* SetPrettyPicture(Platform::SceneObject& item, const Platform::ObjectTemplate* templ,
                                                   float scale);

    // The undo and redo buttons' actions and their refresh: the editor command manager's Undo, Redo, UpdateUI;
    // nothing without an editor (the battle).
    static void EditorUndo();
    static void EditorRedo();
    static void EditorRefreshUndoButtons();
    // Whether a puzzle name is the second part of a two-part level ("<set>-<n>-<part>": three parts at "-").
    static bool IsSecondPartName(const std::string& puzzleName);
    // The time line for `remaining` seconds: "Время: mm:ss" (hours drop out).
    static std::string FormatTimeLine(float remaining);
    // The sound button, set up by StartM3UI.
    ButtonItemController* SoundButton() const { return _soundButton.Get(); }
    ButtonItemController* ExitButton() const { return _exitButton.Get(); }
    ButtonItemController* RestartButton() const { return _restartButton.Get(); }
    // The goal list of the template ("goalsList"), for the launcher's goals panel; none without one.
    UI2018::LibWrapped::ValueItemIconsController* GoalsList() const { return _goalsList.Get(); }
    // The object at the template path configured under `key`; none when the key is not configured.
    Platform::SceneObject* ChildAt(std::string_view key) const;

    // ---- level editing (the editing source file) ---------------------------------------------------
    // Shows the save button; the HUD listens to M3Core::MarkEditorDirtyEvent while enabled.
    static void MarkDirty();
    void ChangeSteps(int value);
    void ChangeColors(int value);
    void ChangeW(int value);
    void ChangeH(int value);
    void ChangeColorBonus(int value);
    void ChangeCollectableValue(ICollectableMechanic* collectable, int value);
    void ChangeEggs(int value) override;
    void AddTime(int value);
    void ChangeUIItem(int value);
    void ChangeCollectableNumber(int value);
    void OpenPuzzleView();
    bool CanSavePuzzle();
    void UpdateMechanicsView();
    void ChangeValue(const std::string& key, std::shared_ptr<JsonMechanic> mechanic, const std::string& valueKey,
                     int delta);
    static std::string GetRusText(std::string_view key);
    void SetToClipboard(const JsonToken& jsonToken);
    void SetToClipboard(const Platform::ObjectTemplate& templ);
    void SetToClipboard(const NewJsonCell& jsonCell);
    // The level caption's touch: switches between the two parts of a two-part level.
    void OnLevelTextClick();

    // Child paths of the references: "timeText", "nextButton", "levelText", "Clipboard", "autoCounter",
    // "pickaxeShining", "gloveShining", "pickaxeButton", "upItemsController", "boardsItemsController",
    // "undoButtons", "bottomButtons", "westButtons", "MechanicTools", "connectedToolbar", "mechanicViewItems",
    // "saveButton", "gloveButton", "goalsList"; "pickaxeController": a template name or description.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ResolveReferences();

    std::map<std::string, std::string, std::less<>> _paths;
    Platform::Ref<ButtonItemController> _soundButton;
    Platform::Ref<ButtonItemController> _exitButton;
    Platform::Ref<ButtonItemController> _restartButton;
    Platform::Ref<UI2018::LibWrapped::ValueItemIconsController> _goalsList;
    Platform::EventToken _dirtyToken = 0;
    Platform::EventToken _mechanicsToken = 0;
    Platform::EventToken _captionToken = 0;
    Platform::EventToken _nextToken = 0;
    Platform::EventToken _pickaxeToken = 0;
    Platform::EventToken _gloveToken = 0;
    Platform::Ref<Platform::TouchItem> _captionTouch;
    bool _started = false;
};

}  // namespace Quorvane::Match3::UI

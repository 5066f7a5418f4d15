/*
 * Runs the board's HUD: it builds the button bars, shows counters, caption and time, opens the
 * booster views and controls the sound. The core and the controls reach it through a static
 * service object that looks up the current HUD on each call, so they work without one. Types must
 * be registered before the HUD template is instantiated. Configure then stores child paths,
 * ResolveReferences turns them into references, and StartM3UI connects the touches once. Most
 * handlers fetch the core afresh and do nothing, or fall back to a default, when it is absent.
 */
#include "engine/goals_ui/M3UIController.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <typeinfo>

#include "engine/control/ClassicM3Control.h"
#include "engine/control/GloveBooster.h"
#include "engine/control/PickaxeController.h"
#include "engine/control/line/LineMechanicNode.h"
#include "engine/core/Board.h"
#include "engine/core/ControlBehaviour.h"
#include "engine/core/FxUtils.h"
#include "engine/core/IControl.h"
#include "engine/core/IGoalsPanel.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/PiggyBankController.h"
#include "engine/core/TemplateNodes.h"
#include "engine/core/TemplatePictures.h"
#include "engine/goals_ui/AudioManager.h"
#include "engine/goals_ui/ChooseCellView.h"
#include "engine/goals_ui/CustomImageEffect.h"
#include "engine/goals_ui/DropMaster.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/HelpDialogs.h"
#include "engine/goals_ui/HowToTutorials.h"
#include "engine/goals_ui/M3Windows.h"
#include "engine/goals_ui/PuzzleTargets.h"
#include "engine/goals_ui/TutorialController.h"
#include "engine/goals_ui/TutorialFigures.h"
#include "engine/goals_ui/WrappedItems.h"
#include "platform/app/AppHost.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextInputField.h"

namespace Quorvane::Match3::UI {

namespace {

// The line node's Points edits open the scene's text dialog, when it has one.
void OpenAmountDialog(const std::string& text, std::function<void(const std::string&)> answer) {
    SimpleDialog* dialog = SimpleDialog::Instance();
    if (!dialog) return;
    Platform::Ref<SimpleDialog> ref(dialog);
    // The answer comes later, so the dialog is reached through a Ref and the answer is dropped if
    // it no longer resolves. A dialog without an input field answers with an empty string.
    dialog->Open(text, [ref, answer] {
        if (SimpleDialog* shown = ref.Get()) answer(shown->TextInput ? shown->TextInput->Text() : std::string());
    });
}

constexpr const char* kVolumeKey = "M3_VOLUME";
constexpr float kBoosterButtonZ = -20.0f;  // in front of the chooser's dimming
constexpr float kPitchEpsilon = 0.0001f;
constexpr float kPickaxeDelay = 0.7f;

// Turns the std::bad_cast that Control() can throw into null, so callers have a single pointer to
// test. Other exceptions still pass through.
Quorvane::Match3::Control::IControl* ActiveControl(M3Core& core) {
    try {
        return core.Control();
    } catch (const std::bad_cast&) {
        return nullptr;
    }
}

// Null when there is no core, no sound controller or no source, which callers treat as silence.
Platform::SoundSource* CoreSoundSource() {
    M3Core* core = M3Core::Instance();
    M3SoundController* sound = core ? core->SoundController() : nullptr;
    return sound ? sound->Source : nullptr;
}

EditorMechanicNode* EditorNode() {
    return EditorMechanicNode::Instance();
}

void SetActiveIfAny(const Platform::Ref<Platform::SceneObject>& obj, bool active) {
    if (Platform::SceneObject* o = obj.Get()) o->SetActive(active);
}

void SetLocalZ(const Platform::Ref<Platform::TouchItem>& item, float z) {
    if (Platform::TouchItem* touch = item.Get()) touch->Node().SetLocalZ(z);
}

// The board UI as the core and the controls reach it: the scene's message window and HUD.
class HudServices final : public IBoardUIServices {
public:
    IMessageWindow* OpenMessageWindow(const std::string& message) override {
        return M3Windows::OpenMessageWindow(message);
    }
    void ChangeSteps(int step) override { Step<&M3UIController::ChangeSteps>(step); }
    void ChangeColors(int step) override { Step<&M3UIController::ChangeColors>(step); }
    void ChangeW(int step) override { Step<&M3UIController::ChangeW>(step); }
    void ChangeH(int step) override { Step<&M3UIController::ChangeH>(step); }
    void ChangeColorBonus(int step) override { Step<&M3UIController::ChangeColorBonus>(step); }
    void ChangeCollectableValue(ICollectableMechanic* collectable, int step) override {
        if (M3UIController* hud = M3UIController::Instance()) hud->ChangeCollectableValue(collectable, step);
    }
    void PlayEngineOneShot(const Platform::SoundClip& clip, float volume) override {
        if (UI2018::AudioManager* audio = UI2018::AudioManager::Instance()) audio->PlayOneShot(clip, volume);
    }
    std::unique_ptr<IHowToTutorials> MakeTutorialController() override {
        return std::make_unique<Tutorials::TutorialController>();
    }
    bool ShowHelpDialog(std::string_view starter) override { return Tutorials::ShowHelpDialogByName(starter); }

private:
    // The member function is a template argument, so the five step calls share one lookup and null
    // test. A step that arrives while there is no HUD is dropped.
    template <void (M3UIController::*Change)(int)>
    static void Step(int step) {
        if (M3UIController* hud = M3UIController::Instance()) (hud->*Change)(step);
    }
};

}  // namespace

void RegisterBoardUI() {
    // Static storage keeps the object alive after this function returns, since the registry is
    // given only its address.
    static HudServices services;
    RegisterBoardUIServices(&services);
    RegisterGoalKinds();
    Tutorials::RegisterHowToTutorials();
    // The tutorial controller the services make instantiates these from their templates.
    Platform::ComponentRegistry::Register<Tutorials::InstructorController>();
    Platform::ComponentRegistry::Register<Tutorials::FingerController>();
    Platform::ComponentRegistry::Register<Tutorials::HowToTutorialEventListener>();
    Platform::ComponentRegistry::Register<Tutorials::HelpDialogOverlay>();
    Platform::ComponentRegistry::Register<Control::GloveController>();  // the glove help's demo glove
}

void RegisterM3UITypes() {
    RegisterBoardUI();
    RegisterHudWindowTypes();
    M3EditorUI::RegisterEditorHookTypes();
    Platform::ComponentRegistry::Register<M3UIController>();
    Platform::ComponentRegistry::Register<ChooseCellView>();
    Platform::ComponentRegistry::Register<UI2018::LibWrapped::ValueItemIconController>();
    Platform::ComponentRegistry::Register<UI2018::LibWrapped::ValueItemIconsController>();
    Platform::ComponentRegistry::Register<UI2018::LibWrapped::ValueItemButtonHandler>();
    Platform::ComponentRegistry::Register<Utils::Autodestroy>();
    Platform::ComponentRegistry::Register<Utils::FloatingText>();
    Platform::ComponentRegistry::Register<Utils::CustomImageEffect>();
    Platform::ComponentRegistry::Register<Control::PickaxeController>();
    Platform::ComponentRegistry::Register<Drops::DropMaster>();
    // The line node opens its text dialog through this static hook, which takes its text and hands
    // back the typed answer.
    Control::LineMechanicNode::AmountDialog = &OpenAmountDialog;
}

// Returns null without an engine, without the template, or when the instance carries no
// M3UIController; the last two cases are logged as errors.
M3UIController* CreateM3UI(Platform::SceneObject* parent) {
    if (!Platform::Engine::Exists()) return nullptr;
    // Registration comes first because the template's components are created from their registered
    // types.
    RegisterM3UITypes();
    const Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad("Templates/M3UI");
    if (!templ) {
        Platform::Log::Error("The HUD template \"Templates/M3UI\" is missing");
        return nullptr;
    }
    Platform::SceneObject* obj = Platform::Engine::Instance().Instantiate(templ, parent);
    M3UIController* hud = obj ? obj->GetComponent<M3UIController>() : nullptr;
    if (!hud) Platform::Log::Error("The HUD template \"Templates/M3UI\" has no M3UIController");
    return hud;
}

// A name that SplitName cuts into exactly three pieces belongs to the second part of a level; two
// or four pieces do not qualify.
bool M3UIController::IsSecondPartName(const std::string& puzzleName) {
    return M3FileUtils::SplitName(puzzleName).size() == 3;
}

// The change handlers are bound here, while the list views the items draw into are known only
// after the references are resolved and are set in StartM3UI.
M3UIController::M3UIController() {
    _responsiveMovesItem.changeAction = [this](int delta) { ChangeSteps(delta); };
    _responsiveRainbowItem.changeAction = [this](int delta) { ChangeColorBonus(delta); };
    _responsiveColorsItem.changeAction = [this](int delta) { ChangeColors(delta); };
    _responsiveWidthItem.changeAction = [this](int delta) { ChangeW(delta); };
    _responsiveHeightItem.changeAction = [this](int delta) { ChangeH(delta); };
}

M3UIController::~M3UIController() = default;

// ---- scene wiring ----------------------------------------------------------------------------------

void M3UIController::Configure(const Platform::Json& description) {
    Platform::SceneComponent::Configure(description);
    if (!description.is_object()) return;
    // String fields are stored as child paths under their own key and are not looked up yet.
    // Values of other kinds are ignored, except for the pickaxe template.
    for (const auto& [key, value] : description.items()) {
        if (key == "type") continue;
        if (key == "pickaxeController") {
            // A string names a registered or loadable template, while an object holds the
            // template's description inline.
            if (value.is_string())
                pickaxeController = Platform::TemplateRegistry::FindOrLoad(value.get<std::string>());
            else if (value.is_object())
                pickaxeController = Platform::ObjectTemplate::FromJson(value);
            continue;
        }
        if (value.is_string()) _paths[key] = value.get<std::string>();
    }
}

// The path counts from the HUD's own object. A key that was not configured and one with an empty
// path both give null, so a scene can leave out parts of the HUD.
Platform::SceneObject* M3UIController::ChildAt(std::string_view key) const {
    auto it = _paths.find(key);
    if (it == _paths.end() || it->second.empty()) return nullptr;
    return Object().FindChild(it->second);
}

// Fills only references that are still empty. That makes it repeatable: Awake runs it first,
// StartM3UI runs it again to catch children that were not there before, and a reference assigned
// directly is never overwritten.
void M3UIController::ResolveReferences() {
    // The component type is deduced from the reference passed in, so a child that exists but lacks
    // that component leaves the reference empty.
    auto component = [this]<class C>(std::string_view key, Platform::Ref<C>& ref) {
        if (ref) return;
        if (Platform::SceneObject* child = ChildAt(key))
            if (C* c = child->GetComponent<C>()) ref = Platform::Ref<C>(c);
    };
    auto object = [this](std::string_view key, Platform::Ref<Platform::SceneObject>& ref) {
        if (ref) return;
        if (Platform::SceneObject* child = ChildAt(key)) ref = Platform::Ref<Platform::SceneObject>(child);
    };
    if (!timeText)
        if (Platform::SceneObject* child = ChildAt("timeText")) timeText = child->GetComponent<Platform::TextSprite>();
    if (!levelText)
        if (Platform::SceneObject* child = ChildAt("levelText"))
            levelText = child->GetComponent<Platform::TextSprite>();
    component("nextButton", nextButton);
    object("Clipboard", Clipboard);
    component("autoCounter", autoCounter);
    object("pickaxeShining", pickaxeShining);
    object("gloveShining", gloveShining);
    component("pickaxeButton", pickaxeButton);
    component("upItemsController", upItemsController);
    component("boardsItemsController", boardsItemsController);
    component("undoButtons", undoButtons);
    component("bottomButtons", bottomButtons);
    component("westButtons", westButtons);
    object("MechanicTools", MechanicTools);
    object("saveButton", saveButton);
    component("gloveButton", gloveButton);
    component("goalsList", _goalsList);
}

void M3UIController::Awake() {
    ResolveReferences();
}

// The caption answers touches only if its object also carries a TouchItem; without one the HUD
// works on with a plain caption.
void M3UIController::OnEnable() {
    _dirtyToken = M3Core::MarkEditorDirtyEvent.Subscribe([] { MarkDirty(); });
    _mechanicsToken = M3Core::MechanicListChangedEvent.Subscribe([this] { UpdateMechanicsView(); });
    Platform::TouchItem* caption = nullptr;
    if (Platform::TextSprite* text = levelText.Get()) caption = text->Object().GetComponent<Platform::TouchItem>();
    if (caption) {
        // The touched item is remembered apart from levelText, so that OnDisable unsubscribes from
        // the same item even if levelText has been changed since.
        _captionTouch = Platform::Ref<Platform::TouchItem>(caption);
        _captionToken = caption->OnClick.Subscribe([this] { OnLevelTextClick(); });
    }
}

void M3UIController::OnDisable() {
    M3Core::MarkEditorDirtyEvent.Unsubscribe(_dirtyToken);
    M3Core::MechanicListChangedEvent.Unsubscribe(_mechanicsToken);
    if (Platform::TouchItem* caption = _captionTouch.Get()) caption->OnClick.Unsubscribe(_captionToken);
    // Tokens and the remembered item are cleared together, so enabling again starts from nothing
    // and a second disable has no old token to give back.
    _dirtyToken = _mechanicsToken = _captionToken = 0;
    _captionTouch.Reset();
}

// ---- start-up --------------------------------------------------------------------------------------

void M3UIController::StartM3UI() {
    ResolveReferences();
    // These assignments stand before the guard below, so a repeated start still rebinds the
    // counters to their bars. Moves, rainbow and colours share the upper bar; width and height use
    // the boards bar.
    _responsiveMovesItem.itemsController = upItemsController;
    _responsiveRainbowItem.itemsController = upItemsController;
    _responsiveColorsItem.itemsController = upItemsController;
    _responsiveWidthItem.itemsController = boardsItemsController;
    _responsiveHeightItem.itemsController = boardsItemsController;
    // Started twice, the touches and bars would double up.
    if (_started) return;
    _started = true;

    if (Platform::TouchItem* next = nextButton.Get())
        next->OnClick.Subscribe([this] {
            // OnLoad hides the button too, but hiding it here does not depend on the load getting
            // that far.
            M3FileUtils::LoadNext();
            HideNextButton();
        });

    // Without the editor node the buttons are still made and still act; they are only set up with
    // an empty icon template.
    EditorMechanicNode* icons = EditorNode();
    const Platform::ObjectTemplate none;
    // Returns null when the bar is missing, so each later use of a button has to allow for null.
    auto addButton = [&](const Platform::Ref<ButtonItemsController>& bar, const Platform::ObjectTemplate& icon,
                         std::function<void()> action) -> ButtonItemController* {
        ButtonItemsController* list = bar.Get();
        ButtonItemController* button = list ? list->AddOne() : nullptr;
        if (button) button->SetUp(icon, std::move(action));
        return button;
    };

    undo = addButton(undoButtons, icons ? icons->ArrowLeftIcon : none, [] { EditorUndo(); });
    redo = addButton(undoButtons, icons ? icons->ArrowRightIcon : none, [] { EditorRedo(); });
    // Runs after undo and redo are stored, because the refresh reaches both through the HUD
    // instance to show their present state.
    EditorRefreshUndoButtons();

    _exitButton = addButton(bottomButtons, icons ? icons->ExitIcon : none, [] { Platform::AppHost::Quit(); });
    // The sound button starts without an action because its action needs a reference to the button
    // itself, which exists only after AddOne. A Ref is captured, not the raw pointer, since the
    // bar owns the button's life.
    ButtonItemController* sound = addButton(bottomButtons, icons ? icons->SoundOnIcon : none, {});
    if (sound) {
        Platform::Ref<ButtonItemController> soundRef(sound);
        sound->_action = [this, soundRef] { ToggleSound(soundRef.Get()); };
    }
    _soundButton = sound;
    // A missing preference counts as 1, so a first start has full volume. The volume must be set
    // before the button is updated, because the icon is chosen from the listener's volume and not
    // from the preference.
    Platform::AudioListener::SetVolume(static_cast<float>(Platform::PrefsStore::GetInt(kVolumeKey, 1)));
    UpdateSoundButton(sound);

    _restartButton = addButton(westButtons, icons ? icons->RestartIcon : none, [this] { Restart(); });
    // The editor opens another level by its typed name.
    if (M3Core::IsEditor())
        if (ButtonItemsController* west = westButtons.Get())
            if (ButtonItemController* open = west->AddOne()) open->SetUp("Открыть", [this] { OpenPuzzleView(); });

    if (Platform::TouchItem* pickaxe = pickaxeButton.Get()) pickaxe->OnClick.Subscribe([this] { OpenPopView(); });
    if (Platform::TouchItem* glove = gloveButton.Get()) glove->OnClick.Subscribe([this] { OpenGloveView(false); });
}

// ---- editor history -------------------------------------------------------------------------------

namespace {

// Null when no editor selection is registered, which turns undo, redo and the refresh into no-ops.
CommandManager* EditorCommands() {
    IEditorSelection* editor = EditorSelection();
    return editor ? &editor->Commands() : nullptr;
}

constexpr float kUnavailableButtonAlpha = 0.4f;

// An unavailable button is faded to 0.4 and not hidden, so the bar keeps its layout; its action
// stays set.
void ShowAvailable(ButtonItemController* button, bool available) {
    if (!button) return;
    Utils::FadeUtils::FadeTransformNow(button->Object(), available ? 1.0f : kUnavailableButtonAlpha);
}

}  // namespace

void M3UIController::EditorUndo() {
    // The buttons are not refreshed from here: their look follows the onUpdateUI callback
    // installed by EditorRefreshUndoButtons.
    if (CommandManager* commands = EditorCommands()) commands->Undo();
}

void M3UIController::EditorRedo() {
    if (CommandManager* commands = EditorCommands()) commands->Redo();
}

// Needs both the command manager and a HUD, and does nothing if either is absent. A later call
// replaces the callback, so the newest HUD receives the updates.
void M3UIController::EditorRefreshUndoButtons() {
    CommandManager* commands = EditorCommands();
    M3UIController* hud = Instance();
    if (!commands || !hud) return;
    Platform::Ref<M3UIController> self(hud);
    // The command manager is not owned by the HUD and may keep this callback longer than the HUD
    // lives, hence the Ref and the test inside.
    commands->onUpdateUI = [self](bool canUndo, bool canRedo) {
        if (M3UIController* me = self.Get()) {
            ShowAvailable(me->undo.Get(), canUndo);
            ShowAvailable(me->redo.Get(), canRedo);
        }
    };
    // Called after the callback is installed, so the buttons show the current history without
    // waiting for the next command.
    commands->UpdateUI();
}

// ---- counters --------------------------------------------------------------------------------------

void M3UIController::SetRainbowValue(int value, int maxValue) {
    // The pair is shown as a fraction: 3 of 10 becomes "3/10".
    _responsiveRainbowItem.UpdateValue(std::to_string(value) + "/" + std::to_string(maxValue));
}

void M3UIController::SetSteps(int steps, int maxSteps) {
    _responsiveMovesItem.UpdateValue(std::to_string(steps) + "/" + std::to_string(maxSteps));
}

void M3UIController::UpdateColorsText() {
    if (M3Core* core = M3Core::Instance()) _responsiveColorsItem.UpdateValue(std::to_string(core->colors));
}

void M3UIController::UpdateColorBonusText() {
    if (M3Core* core = M3Core::Instance()) SetRainbowValue(core->currentRainbowValue, core->maxRainbowValue);
}

void M3UIController::IncAutoCounter() {
    // The count goes up even without a label, so the number is kept apart from its display.
    ++_autoCounter;
    if (Platform::TextLabel* label = autoCounter.Get()) label->SetText(std::to_string(_autoCounter));
}

// Gives the node of the counter's sprite, or null while the item has none; callers must test it.
Platform::SceneNode* M3UIController::GetRainbowUIItem() {
    Platform::SceneObject* sprite = _responsiveRainbowItem.SpriteNode();
    return sprite ? &sprite->Node() : nullptr;
}

Platform::SceneNode* M3UIController::GetStepsTarget() {
    Platform::SceneObject* sprite = _responsiveMovesItem.SpriteNode();
    return sprite ? &sprite->Node() : nullptr;
}

// ---- goals -----------------------------------------------------------------------------------------

void M3UIController::SetTargetText(const Targets& targets) {
    M3Core* core = M3Core::Instance();
    // Goals go to the panel the core holds and not to _goalsList directly. After the panel has
    // been detached the call does nothing.
    if (auto* panel = core ? core->UITargets() : nullptr) panel->UpdateItems(targets);
}

void M3UIController::Clear() {
    M3Core* core = M3Core::Instance();
    if (auto* panel = core ? core->UITargets() : nullptr) panel->Clear();
}

// ---- level load, caption and time ------------------------------------------------------------------

void M3UIController::OnLoad() {
    UpdateColorsText();
    _responsiveHeightItem.UpdateValue();
    _responsiveWidthItem.UpdateValue();
    M3Core* core = M3Core::Instance();
    // When the core has no usable control, its part of the load is skipped and the remaining views
    // are still refreshed.
    if (auto* control = core ? ActiveControl(*core) : nullptr) control->OnLoadUIMockup();
    UpdateMechanicsView();
    HideNextButton();
    SetLevelText(core ? core->puzzleName : std::string());
}

// The text comes from the argument, but the part suffix is chosen from the core's own puzzle name
// and second-part data. OnLoad passes that same name, so the two agree there. The three-piece test
// goes first, so a second part is never labelled as the first.
void M3UIController::SetLevelText(const std::string& puzzleName) {
    M3Core* core = M3Core::Instance();
    std::string caption = puzzleName;
    if (core && IsSecondPartName(core->puzzleName))
        caption += "(часть 2)";
    else if (core && core->Part2Json())
        caption += "(часть 1)";
    if (Platform::TextSprite* text = levelText.Get()) text->SetText(caption);
}

void M3UIController::HideNextButton() {
    if (Platform::TouchItem* next = nextButton.Get()) next->Object().SetActive(false);
}

std::string M3UIController::FormatTimeLine(float remaining) {
    // Rounded to the millisecond, then read as a time of day: only minutes of the hour and whole seconds show.
    const auto ms = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(remaining) * 1000.0));
    // Division drops the fraction left after rounding: 1.9996 gives 2000 ms and shows 00:02, while
    // 1.9994 gives 1999 ms and shows 00:01. Whole hours drop out as well: 3725 seconds are 62
    // minutes and 5 seconds, shown as 02:05.
    const std::int64_t totalSeconds = ms / 1000;
    const int minutes = static_cast<int>((totalSeconds / 60) % 60);
    const int seconds = static_cast<int>(totalSeconds % 60);
    // The remainders keep each number within two digits, so a clock such as "59:59" needs five
    // characters and the terminator. UpdateTimeView does not pass negative times on.
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", minutes, seconds);
    return std::string("Время: ") + clock;
}

void M3UIController::UpdateTimeView() {
    Platform::TextSprite* text = timeText.Get();
    M3Core* core = M3Core::Instance();
    if (!text || !core) return;
    // A limit of zero or less means an untimed level, so the line is emptied to remove a time left
    // from the level before.
    if (core->maxTime <= 0) {
        text->SetText("");
        return;
    }
    const float remaining = static_cast<float>(core->maxTime) - core->currentTime;
    if (remaining < 0.0f) return;  // the last second shown stays
    text->SetText(FormatTimeLine(remaining));
}

// ---- end of the level ------------------------------------------------------------------------------

void M3UIController::OnWin() {
    M3Core* core = M3Core::Instance();
    EditorMechanicNode* node = EditorNode();
    if (M3SoundController* sound = core ? core->SoundController() : nullptr)
        sound->Play(node ? node->OnWin : nullptr, 1.0f);
    Utils::FxUtils::ShowFloatingText("Victory!");
    if (Platform::TouchItem* next = nextButton.Get()) next->Object().SetActive(true);
    // Comes last, so win listeners find the floating text requested and the next button already
    // switched on.
    CallOnWin();
}

void M3UIController::CallOnWin() {
    if (WinEvent.HasListeners()) WinEvent.Raise();
}

void M3UIController::OnOutOfMoves() {
    M3Core* core = M3Core::Instance();
    // One handler serves both kinds of defeat: a positive time limit selects the message about
    // time, otherwise the one about moves is shown.
    const bool timed = core && core->maxTime > 0;
    Utils::FxUtils::ShowFloatingText(std::string(timed ? "Закончилось время" : "Закончились ходы") + " :(");
}

void M3UIController::OnButterflyGone() {
    Utils::FxUtils::ShowFloatingText("Шарик улетел, конец игры...");
}

void M3UIController::OnBombsBlow() {
    Utils::FxUtils::ShowFloatingText("Все взорвалось, конец игры...");
}

void M3UIController::Restart() {
    // The level is loaded again by the core's current name, so restarting during a second part
    // reloads that part and not the first.
    if (M3Core* core = M3Core::Instance()) M3FileUtils::LoadPuzzle(core->puzzleName);
}

// ---- piggy bank ------------------------------------------------------------------------------------

void M3UIController::PiggyBankShow(PiggyBankController* piggyBankController) {
    if (!piggyBankController) return;
    // The value is reset before the object is switched on, so an earlier total does not appear for
    // a moment.
    piggyBankController->SetValue(0);
    piggyBankController->Object().SetActive(true);
}

void M3UIController::FinalizePiggy(PiggyBankController* /*piggyBankController*/, int /*hintsAmount*/) {
    M3Core* core = M3Core::Instance();
    // The win goes through whichever display the core holds, which need not be this HUD. There is
    // no final animation here, so the level ends at once.
    if (auto* display = core ? core->UIController() : nullptr) display->OnWin();
}

void M3UIController::PiggyIncrement(PiggyBankController* /*piggyBankController*/, Platform::Vec3 /*startPos*/,
                                    int /*amount*/, std::function<void()> finalCallback) {
    // The HUD shows no flight to the piggy bank. The callback therefore runs before this returns,
    // so a caller waiting for the animation can go on.
    if (finalCallback) finalCallback();
}

void M3UIController::SpendByKey(const std::string& boosterKey) {
    Platform::Log::Info("SpendByKey: " + boosterKey);
}

void M3UIController::AnimateGloveSwap(AbstractToken* /*t1*/, AbstractToken* /*t2*/, std::function<void()> callback) {
    // The swap has no animation here, and the callback is called directly to let the swap proceed.
    if (callback) callback();
}

// ---- booster views ---------------------------------------------------------------------------------

bool M3UIController::IsPopViewOpen() {
    return PopView::IsOpen();
}

bool M3UIController::IsGloveViewOpen() {
    return GloveView::IsOpen();
}

// The pickaxe button works as a toggle. With its own view open it closes that view; with the glove
// view open it only closes the glove, and another touch is needed to open this one. The two views
// are thus not opened together from here.
void M3UIController::OpenPopView() {
    if (IsPopViewOpen()) {
        ClosePopView();
        return;
    }
    if (IsGloveViewOpen()) {
        CloseGloveView();
        return;
    }
    // The button is moved forward so that it stays visible above the dimming and can be touched
    // again to close the view.
    SetLocalZ(pickaxeButton, kBoosterButtonZ);
    SetActiveIfAny(pickaxeShining, true);
    M3Windows::OpenPopView();
    if (ChooseCellView* chooser = ChooseCellView::Instance()) {
        chooser->Open();
        chooser->SelectVisibleCells();
    }
}

// Undoes each step of OpenPopView: depth, shine, window and cell chooser. Depth 0 is taken as the
// button's resting place. PopByPickaxe also ends here.
void M3UIController::ClosePopView() {
    SetLocalZ(pickaxeButton, 0.0f);
    SetActiveIfAny(pickaxeShining, false);
    PopView::ClosePopView();
    if (ChooseCellView* chooser = ChooseCellView::Instance()) chooser->Close();
}

void M3UIController::OpenGloveView(bool skipHelp) {
    M3Core* core = M3Core::Instance();
    if (IsGloveViewOpen()) {
        auto* classic = core ? dynamic_cast<Control::ClassicM3Control*>(core->control.Get()) : nullptr;
        // A second touch on an open glove view goes through the classic control's completion, not
        // straight to CloseGloveView, so that the control takes part in ending glove mode.
        if (classic) Control::OnGloveComplete(*classic, true);
        return;
    }
    // Mirrors OpenPopView: an open pickaxe view is closed first, and the glove needs a further
    // touch.
    if (IsPopViewOpen()) {
        ClosePopView();
        return;
    }
    if (M3Core::IsEditor() && !skipHelp) {
        // The help shows first; the view opens when it closes, however it ends.
        Platform::Ref<M3UIController> self(this);
        // Passing true skips the help on the second call; without it the help would open again
        // each time it closed. The Ref covers a HUD that has gone while the help was showing.
        const auto reopen = [self](bool) {
            if (M3UIController* hud = self.Get()) hud->OpenGloveView(true);
        };
        // False means that no help was shown, and the view then opens in this same call.
        if (Tutorials::GloveTweenStep::ShowGloveTutorial(reopen)) return;
    }
    if (core) {
        // The selection and any running or pending hint are ended before the chooser opens, so
        // they do not carry over into glove mode. The order matters for the help as well: while it
        // shows, none of this has happened yet.
        core->ClearSelection();
        if (auto* control = ActiveControl(*core)) {
            control->StopHintAnimation();
            control->StopWaitingForHint();
        }
    }
    SetLocalZ(gloveButton, kBoosterButtonZ);
    SetActiveIfAny(gloveShining, true);
    M3Windows::OpenGloveView();
    if (ChooseCellView* chooser = ChooseCellView::Instance()) {
        chooser->Open();
        chooser->SelectVisibleCells();
    }
}

// The counterpart of OpenGloveView; OnGlovePopComplete calls it when the glove's pop is done. It
// does not restart the hints that opening stopped.
void M3UIController::CloseGloveView() {
    SetLocalZ(gloveButton, 0.0f);
    SetActiveIfAny(gloveShining, false);
    GloveView::CloseView();
    if (ChooseCellView* chooser = ChooseCellView::Instance()) chooser->Close();
}

void M3UIController::OnGlovePopComplete() {
    CloseGloveView();
}

void M3UIController::PopByPickaxe(Platform::GridPoint point, std::function<void()> callback) {
    auto& engine = Platform::Engine::Instance();
    // The tool is only a picture: without a template, or with one that has no PickaxeController,
    // the callback below still comes after the same delay.
    if (pickaxeController) {
        Platform::SceneObject* pickaxe = engine.Instantiate(pickaxeController);
        // No callback is handed to the tool, because the timing of the pop belongs to the sequence
        // below.
        if (auto* tool = pickaxe ? pickaxe->GetComponent<Control::PickaxeController>() : nullptr) tool->Hit(nullptr);
        if (pickaxe) {
            M3Core* core = M3Core::Instance();
            // The cell is turned into a board position through the core's map, with the origin
            // used when there is no core. The depth of -5 is set separately, since the map gives
            // only x and y.
            const Platform::Vec2 at = core ? core->map()[point] : Platform::Vec2(0, 0);
            pickaxe->Node().SetPosition(Platform::Vec3(at.x, at.y, -5.0f));
        }
    }
    // Waits 0.7 seconds before the callback, giving the swing time to show. The link ties the
    // sequence to this component, which should therefore stay alive for the wait.
    Platform::Tweens::NewSequence()
        .AppendInterval(kPickaxeDelay)
        .AppendCallback([callback = std::move(callback)] {
            if (callback) callback();
        })
        .SetLink(this);
    // The view closes at once, without waiting for the delayed callback.
    ClosePopView();
}

// ---- sound -----------------------------------------------------------------------------------------

void M3UIController::PlayOneShot(const Platform::SoundClip* clip, float scale, float pitchChange) {
    Platform::SoundSource* source = CoreSoundSource();
    if (!source) return;
    // The volume belongs to the shared source, so it is set before the clip starts and stays for
    // later sounds. A null clip plays nothing, but volume and pitch still change.
    source->SetVolume(scale);
    if (clip) source->PlayOneShot(*clip);
    // The change is added after the clip has been started and adds up over calls: from 1.0, two
    // calls with 0.05 leave 1.1. ResetPitch brings it back.
    ChangePitch(pitchChange);
}

void M3UIController::ChangePitch(float pitchChange) {
    // A change smaller than 0.0001 in either direction counts as none, so ordinary sounds leave
    // the pitch untouched.
    if (std::fabs(pitchChange) < kPitchEpsilon) return;
    if (Platform::SoundSource* source = CoreSoundSource()) source->SetPitch(source->Pitch() + pitchChange);
}

void M3UIController::ResetPitch() {
    if (Platform::SoundSource* source = CoreSoundSource()) source->SetPitch(1.0f);
}

void M3UIController::ToggleSound(ButtonItemController* button) {
    // Anything below full volume counts as off: 0.5 and 0 both go to 1, and 1 goes to 0. Only
    // these two values result, so storing the volume as an integer loses nothing.
    const float volume = Platform::AudioListener::Volume() < 1.0f ? 1.0f : 0.0f;
    Platform::AudioListener::SetVolume(volume);
    Platform::PrefsStore::SetInt(kVolumeKey, static_cast<int>(volume));
    UpdateSoundButton(button);
}

void M3UIController::UpdateSoundButton(ButtonItemController* button) {
    EditorMechanicNode* icons = EditorNode();
    // Without the editor node there are no icons to choose from, and the button keeps the one it
    // has.
    if (!button || !icons) return;
    button->SetIcon(Platform::AudioListener::Volume() > 0.0f ? icons->SoundOnIcon : icons->SoundOffIcon);
}

// ---- pictures --------------------------------------------------------------------------------------

void M3UIController::StripAllGameScripts(Platform::SceneObject& inst) {
    // The qualifier is needed: the bare name would find this member first and call itself without
    // end.
    UI::StripAllGameScripts(inst);
}

Platform::SceneObject* M3UIController::SetPrettyPicture(Platform::SceneObject& item,
                                                        const Platform::ObjectTemplate* templ, float scale) {
    // Qualified for the same reason as above, with the helper's result passed back unchanged.
    return UI::SetPrettyPicture(item, templ, scale);
}

}  // namespace Quorvane::Match3::UI

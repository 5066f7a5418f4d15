/*
 * Implements the buttons and hover captions of the level editor's interface. Click handlers act on
 * the running core, the puzzle files or the current editor selection, which they look up at the
 * moment of the click and skip when absent. Configure stores child paths that Awake later resolves
 * into references. Components that listen to events subscribe in OnEnable or Start and drop the
 * subscription in the matching OnDisable or OnDestroy, because their callbacks may hold a plain
 * pointer to the component.
 */
#include "engine/goals_ui/EditorButtons.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/NewPuzzleJsonAlgorithms.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/HelpView.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/M3Windows.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::M3EditorUI {

namespace {

// Gives null for a missing start object, an empty path, an unknown child or a child without the
// component, so the result can be stored in a reference without further checks.
template <class T>
T* ComponentAt(Platform::SceneObject* from, const std::string& path) {
    if (!from || path.empty()) return nullptr;
    Platform::SceneObject* child = from->FindChild(path);
    return child ? child->GetComponent<T>() : nullptr;
}

std::string PathOf(const Platform::Json& description, const char* key) {
    // The key is tested before it is read, since indexing a const JSON object with an absent key
    // is undefined. A missing or non-string value becomes an empty path, which the lookups treat
    // as not configured.
    if (!description.is_object() || !description.contains(key) || !description[key].is_string()) return {};
    return description[key].get<std::string>();
}

// A plain coloured token with nothing on it, on a cell that does not pin its colour.
bool IsZenRemovable(const AbstractToken& token, const CellController* cell) {
    if (token.TypeName() != "SimpleToken" || token.MechanicsCount() != 0) return false;
    // A token without a cell counts as not pinned.
    return !cell || (*cell)["FixedColorCell"] <= 0;
}

}  // namespace

// ---- zen mode ------------------------------------------------------------------------------------------------

void ZenButtonHandler::HandleClick() {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return;
    const std::shared_ptr<NewPuzzleJson> document = core->GetNewPuzzleJson();
    // The reachable cells are collected before the first removal, so cells that only open up
    // through these removals are not visited.
    const auto reachable = NewPuzzleJsonAlgorithms::FindAccessibleCells(*document, false, &board->Tokens());
    for (Platform::GridPoint point : reachable) {
        // A reachable cell may hold no token, hence the null check.
        AbstractToken* token = board->GetToken(point);
        if (token && IsZenRemovable(*token, board->GetCell(point))) board->RemoveByPoint(point);
    }
    core->ZenMode = true;
    // A pending or playing hint may concern tokens that were just removed, so both the wait and
    // the animation are stopped.
    if (Control::IControl* control = core->Control()) {
        control->StopWaitingForHint();
        control->StopHintAnimation();
    }
    UI::M3UIController::MarkDirty();
}

// ---- save ----------------------------------------------------------------------------------------------------

void SaveButtonHandler::HandleClick() {
    UI::M3UIController* hud = UI::M3UIController::Instance();
    // A refusal leaves the file unwritten and the button visible, so the user can correct the
    // goals and try again. Without a HUD there is nothing to ask, and the save goes ahead.
    if (hud && !hud->CanSavePuzzle()) {
        UI::M3Windows::OpenMessageWindow(kPartGoalsDiffer);
        return;
    }
    M3FileUtils::SavePuzzle(false);
    if (hud)
        if (SelectableUIItem* selected = hud->SelectedUIItem.Get()) selected->UnSelect();
    Object().SetActive(false);
}

void SaveButtonVisibilityHandler::Configure(const Platform::Json& description) {
    Platform::SceneComponent::Configure(description);
    _buttonPath = PathOf(description, "buttonHandler");
}

void SaveButtonVisibilityHandler::Awake() {
    if (!buttonHandler) buttonHandler = ComponentAt<SaveButtonHandler>(&Object(), _buttonPath);
}

void SaveButtonVisibilityHandler::Hide() {
    // Switches off the button's object rather than this component's, so a button found as a child
    // can be hidden while this component keeps listening for loads.
    if (SaveButtonHandler* button = buttonHandler.Get()) button->Object().SetActive(false);
}

void SaveButtonVisibilityHandler::Start() {
    Hide();
}

void SaveButtonVisibilityHandler::OnEnable() {
    // Every puzzle load hides the save button again, in addition to the one time at Start.
    _loadedToken = M3Core::PuzzleLoadedEvent.Subscribe([this] { Hide(); });
}

void SaveButtonVisibilityHandler::OnDisable() {
    // The callback captures this, so it must not outlive the enabled period; OnEnable subscribes
    // afresh.
    M3Core::PuzzleLoadedEvent.Unsubscribe(_loadedToken);
    _loadedToken = 0;
}

// ---- clear and parts -----------------------------------------------------------------------------------------

void RemoveAllButtonHandler::HandleClick() {
    UI::MessageViewLite* window = UI::M3Windows::OpenMessageWindow(kQuestion);
    // Nothing is removed if the window cannot be opened; the removal itself runs only from the OK
    // action.
    if (!window) return;
    window->SetOkText("OK")->SetOkAction([] {
        // The selection is looked up when OK is pressed, not when the window opens, so one that
        // has gone in between is simply skipped.
        if (IEditorSelection* selection = EditorSelection()) selection->RemoveAll();
    });
}

void RemovePart2ButtonHandler::HandleClick() {
    M3FileUtils::DeletePuzzlePart();
}

void RemovePart2ButtonHandler::OnPuzzleLoaded() {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    // Visible only when the puzzle's name splits into more than two pieces; with two or fewer the
    // button hides itself.
    Object().SetActive(M3FileUtils::SplitName(core->puzzleName).size() > 2);
}

// The subscription lasts from Start to OnDestroy, not from OnEnable to OnDisable, because
// OnPuzzleLoaded deactivates this very object. Unsubscribing on disable would leave the hidden
// button deaf to the next load, which may need to show it.
void RemovePart2ButtonHandler::Start() {
    _loadedToken = M3Core::PuzzleLoadedEvent.Subscribe([this] { OnPuzzleLoaded(); });
    // A puzzle opened before the HUD started counts as the first load.
    if (M3Core* core = M3Core::Instance(); core && core->Puzzle()) OnPuzzleLoaded();
}

void RemovePart2ButtonHandler::OnDestroy() {
    M3Core::PuzzleLoadedEvent.Unsubscribe(_loadedToken);
    _loadedToken = 0;
}

void AddPart2ButtonHandler::HandleClick() {
    M3FileUtils::LoadNextPart();
}

// ---- interface root ------------------------------------------------------------------------------------------

void EyeButtonHandler::Configure(const Platform::Json& description) {
    AnimatedView::SimpleButtonHandler::Configure(description);
    _rootPath = PathOf(description, "uiRoot");
}

void EyeButtonHandler::Awake() {
    AnimatedView::SimpleButtonHandler::Awake();
    // The path is resolved from the parent, so it can name a sibling of this button.
    if (!uiRoot && !_rootPath.empty())
        if (Platform::SceneObject* parent = Object().Parent()) uiRoot = parent->FindChild(_rootPath);
}

void EyeButtonHandler::HandleClick() {
    // Flips the root's own active flag, so each click undoes the one before.
    if (Platform::SceneObject* root = uiRoot.Get()) root->SetActive(!root->ActiveSelf());
}

// ---- colour buttons ------------------------------------------------------------------------------------------

void ColorChangerUIComponent::Configure(const Platform::Json& description) {
    Platform::SceneComponent::Configure(description);
    _plusPath = PathOf(description, "colorPlusButton");
    _minusPath = PathOf(description, "colorMinusButton");
}

void ColorChangerUIComponent::Awake() {
    if (!colorPlusButton) colorPlusButton = ComponentAt<Platform::TouchItem>(&Object(), _plusPath);
    if (!colorMinusButton) colorMinusButton = ComponentAt<Platform::TouchItem>(&Object(), _minusPath);
}

void ColorChangerUIComponent::OnEnable() {
    if (Platform::TouchItem* plus = colorPlusButton.Get()) {
        // Remembers the button actually subscribed to. The token belongs to that button, so
        // OnDisable must use it even if colorPlusButton has been pointed elsewhere meanwhile.
        _plusWired = colorPlusButton;
        _plusToken = plus->OnClick.Subscribe([] {
            if (IEditorSelection* selection = EditorSelection()) selection->PageUp();
        });
    }
    if (Platform::TouchItem* minus = colorMinusButton.Get()) {
        _minusWired = colorMinusButton;
        _minusToken = minus->OnClick.Subscribe([] {
            if (IEditorSelection* selection = EditorSelection()) selection->PageDown();
        });
    }
}

void ColorChangerUIComponent::OnDisable() {
    if (Platform::TouchItem* plus = _plusWired.Get()) plus->OnClick.Unsubscribe(_plusToken);
    if (Platform::TouchItem* minus = _minusWired.Get()) minus->OnClick.Unsubscribe(_minusToken);
    // Clearing both references and tokens means a later OnDisable without a wired button does
    // nothing.
    _plusWired.Reset();
    _minusWired.Reset();
    _plusToken = _minusToken = 0;
}

// Covers the tooltip and help components as well as the buttons of this namespace; a new editor
// component needs its own line here to be registered.
void RegisterEditorButtonTypes() {
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<ZenButtonHandler>();
    ComponentRegistry::Register<SaveButtonHandler>();
    ComponentRegistry::Register<SaveButtonVisibilityHandler>();
    ComponentRegistry::Register<RemoveAllButtonHandler>();
    ComponentRegistry::Register<RemovePart2ButtonHandler>();
    ComponentRegistry::Register<AddPart2ButtonHandler>();
    ComponentRegistry::Register<EyeButtonHandler>();
    ComponentRegistry::Register<ColorChangerUIComponent>();
    ComponentRegistry::Register<Mechanics::TooltipController>();
    ComponentRegistry::Register<HelpButtonHandler>();
    ComponentRegistry::Register<HelpItem>();
    ComponentRegistry::Register<HelpItems>();
    ComponentRegistry::Register<HelpView>();
}

}  // namespace Quorvane::Match3::M3EditorUI

namespace Quorvane::Match3::M3EditorUI::Mechanics {

void TooltipController::OnEnable() {
    // Falls back to the touch item on the same object when none was assigned.
    if (!uiItem) uiItem = Object().GetComponent<Platform::TouchItem>();
    if (Platform::TouchItem* item = uiItem.Get()) {
        // Kept apart from uiItem so that OnDisable unsubscribes from the item that issued the
        // token.
        _wired = uiItem;
        _hoverToken = item->OnHover.Subscribe([this](bool hovered) { OnHover(hovered); });
    }
}

void TooltipController::OnDisable() {
    if (Platform::TouchItem* item = _wired.Get()) item->OnHover.Unsubscribe(_hoverToken);
    _wired.Reset();
    _hoverToken = 0;
}

// Uses the text of the parent's sprite as the key into the HUD's rusTexts table. No parent, no
// sprite or no entry gives an empty caption.
std::string TooltipController::Caption() const {
    const Platform::SceneObject* parent = Object().Parent();
    const Platform::TextSprite* sprite = parent ? parent->GetComponent<Platform::TextSprite>() : nullptr;
    if (!sprite) return {};
    const auto& texts = UI::M3UIController::rusTexts;
    auto it = texts.find(sprite->Text());
    return it != texts.end() ? it->second : std::string();
}

Platform::TextLabel* TooltipController::MakeText() {
    // The label is made on the first hover and reused afterwards; it is made again only if the
    // reference has gone empty.
    if (Platform::TextLabel* made = text.Get()) return made;
    CellMechanicNode* node = CellMechanicNode::Instance();
    if (!node || !node->Text) return nullptr;
    Platform::SceneObject* copy = Platform::Engine::Instance().Instantiate(node->Text, &Object());
    if (!copy) return nullptr;
    Platform::Vec3 position = copy->Node().LocalPosition();
    // Only the height is replaced; x and z stay as the template placed them.
    position.y = kTextY;
    copy->Node().SetLocalPosition(position);
    text = copy->GetComponentInChildren<Platform::TextLabel>(true);
    return text.Get();
}

void TooltipController::OnHover(bool hovered) {
    if (!hovered) {
        // Reads the reference directly instead of calling MakeText, so a pointer that leaves never
        // creates a label just to hide it.
        if (Platform::TextLabel* label = text.Get()) label->Object().SetActive(false);
        return;
    }
    Platform::TextLabel* label = MakeText();
    if (!label) return;
    // The caption is looked up on every hover, so it follows a change of the sprite's text, and it
    // is set before the label shows.
    label->SetText(Caption());
    label->Object().SetActive(true);
}

}  // namespace Quorvane::Match3::M3EditorUI::Mechanics

/*
 * Puts a pooled button over each unit that still exists and runs the chosen routine on the main
 * game node, not on the window. OpenBoosterWindow opens the window before it returns, so the
 * chained setters act on a window that is already open; routine, effect and finishing action are
 * read only when a button is tapped. The tap hands copies of them to RunChosen, so the window can
 * close while the routine goes on. The buttons belong to the pool and the shade is a window of its
 * own, so ClearButtons has to release both.
 */
#include "game/battle/booster/BoosterWindow.h"

#include "game/battle/field/VeskBoard.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/GameNode.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/ui/SceneUtils.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "game/shell/windows/WindowsNode.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/pool/RecyclePool.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI {

namespace {

// Index 0 is the large view that SetPortrait shows, index 1 the small one it hides.
const char* const kPortraitViews[2] = {"Full", "Small"};

// SetPortrait checks the result for null, so an object with neither view can still serve as a
// portrait.
Platform::SceneObject* ViewOf(Platform::SceneObject& card, int which) {
    return card.FindChild(kPortraitViews[which]);
}

}  // namespace

BoosterWindow* BoosterWindow::OpenBoosterWindow(const std::vector<Platform::Ref<VeskKnight>>& units) {
    auto* node = App::Node::WindowsNode::Instance();
    Platform::SceneObject* parent = Platform::Engine::Instance().Find(kParentName);
    // A missing windows node gives null here too, so the check below covers both failures.
    BoosterWindow* window =
        node ? Windows::OpenTemplate<BoosterWindow>(node->boosterWindow, "boosterWindow", parent) : nullptr;
    if (!window) return nullptr;
    // Only the height is replaced; x and z stay as they came.
    Platform::Vec3 p = window->Node().LocalPosition();
    window->Node().SetLocalPosition({p.x, kLocalY, p.z});
    window->Open(units);
    return window;
}

// References that are already set win over a lookup. The paths come from Configure, so it has to
// run first for the lookups to have anything to go by.
void BoosterWindow::Awake() {
    if (!messageWindow) messageWindow = Object().GetComponent<MessageWindow>();
    ResolveRef(bodyUIItem, Object(), _paths[0]);
    ResolveRef(lowerTextMesh, Object(), _paths[1]);
    if (!boosterPortrait && !_paths[2].empty()) boosterPortrait = ObjectAtPath(Object(), _paths[2]);
}

void BoosterWindow::Open(const std::vector<Platform::Ref<VeskKnight>>& units) {
    // Keeps the list as given, including references that no longer resolve; those are filtered out
    // below.
    knights = units;
    if (MessageWindow* window = messageWindow.Get()) {
        window->Open(std::string());
        window->SetCancelAction(Platform::Guarded(this, [this] { ClearButtons(); }));
    }
    // Text, buttons and focus holes all work from this one list, so they agree on the units. With
    // three references of which one is gone, two units remain.
    std::vector<VeskKnight*> living;
    for (const auto& ref : knights)
        if (VeskKnight* unit = ref.Get()) living.push_back(unit);
    SetLowerText(living.empty() ? kNoTargetsText : kChooseTargetText);

    auto* vesk = App::Node::Nodes::GetVesk();
    Platform::RecyclePool* pool = App::Node::MY_CUSTOM_AbstractMechanicBehaviour::ScenePool();
    for (VeskKnight* unit : living) {
        // Without the main node, its button template or the pool there are no buttons, but the
        // window and its text stay.
        if (!vesk || !vesk->dynamicButton || !pool) break;
        Platform::SceneObject* button = pool->Spawn(vesk->dynamicButton);
        // A unit at (10, 20, 0) gets its button at (10, 110, -130); its focus hole below lies at
        // (10, 110, 0), without the shift towards the viewer.
        button->Node().SetPosition(unit->Node().Position() + Platform::Vec3(0.0f, kButtonRaise, -kButtonTowardsViewer));
        auto* handler = button->GetComponent<DynamicButtonHandler>();
        // A button from the pool may still carry the handler of an earlier use, so one is added
        // only when it is absent.
        if (!handler) handler = button->AddComponent<DynamicButtonHandler>();
        // The action holds a reference, not the raw pointer, because the unit may be gone by the
        // time of the tap.
        handler->clickAction =
            Platform::Guarded(this, [this, target = Platform::Ref<VeskKnight>(unit)] { OnButton(target); });
        buttons.emplace_back(handler);
    }

    if (MessageWindow* focus = Windows::OpenFocusWindow()) {
        focusWindow = focus;
        if (auto* holes = focus->Object().GetComponent<FocusWindow>()) {
            if (Platform::SpriteDrawer* shade = holes->shadow.Get()) shade->SetAlpha(kShadowAlpha);
            const Battlefield::VeskReferences* references = Battlefield::VeskReferences::Instance();
            const Battlefield::Board::VeskBoard* grid = references ? references->veskBoard.Get() : nullptr;
            // Each hole is a square one board cell wide; the side is 0 when there is no board.
            const float side = grid ? grid->ScaledCellSide() : 0.0f;
            std::vector<Platform::Vec3> points;
            for (VeskKnight* unit : living)
                points.push_back(unit->Node().Position() + Platform::Vec3(0.0f, kButtonRaise, 0.0f));
            holes->FocusOn(points, {}, {side, side}, std::string(), true);
        }
    }
    SetBodyUIItemEnabled(false);
}

// The argument is taken by value because Execute clears the buttons, and with them the click
// action that held the reference. Execute has copied what it needs before Close is reached.
void BoosterWindow::OnButton(Platform::Ref<VeskKnight> unit) {
    if (auto* vesk = App::Node::Nodes::GetVesk()) vesk->StartRoutine(Execute(unit));
    Close();
}

// A plain function, not a coroutine: its body runs in full at the call, so the fields are copied
// and the buttons gone before the returned routine waits for anything.
Platform::FrameRoutine BoosterWindow::Execute(Platform::Ref<VeskKnight> unit) {
    // Everything the routine needs leaves the window now: the window closes at the first wait.
    Platform::ObjectTemplate fx = fxTemplate;
    SkillRoutine routine = skillRoutine;
    std::function<void()> finish = executeAction;
    ClearButtons();
    return RunChosen(std::move(unit), std::move(fx), std::move(routine), std::move(finish));
}

// Static, so it cannot touch the window. The parameters are values because a coroutine keeps those
// in its own frame; references to Execute's locals would dangle after the first wait.
Platform::FrameRoutine BoosterWindow::RunChosen(Platform::Ref<VeskKnight> unit, Platform::ObjectTemplate fx,
                                                SkillRoutine routine, std::function<void()> finish) {
    // Without an effect there is no one-second wait either, and the routine starts at once.
    if (fx) {
        const Battlefield::VeskReferences* references = Battlefield::VeskReferences::Instance();
        const Battlefield::Board::VeskBoard* grid = references ? references->veskBoard.Get() : nullptr;
        Platform::SceneNode* centre = grid ? grid->gridCenter : nullptr;
        Platform::SceneObject* parent = centre ? &centre->Object() : nullptr;
        Platform::Engine::Instance().Instantiate(fx, parent);
        co_await Platform::WaitSeconds(kFxSeconds);
    }
    // The unit is resolved only now, so one that vanished during the effect reaches the routine as
    // null.
    if (routine) {
        if (auto* vesk = App::Node::Nodes::GetVesk()) {
            Platform::RoutineHandle run = vesk->StartRoutine(routine(unit.Get()));
            // Waiting for the nested routine keeps the finishing action from running before the
            // skill or booster has done its work.
            co_await run;
        }
    }
    if (finish) finish();
}

// A repeated call finds an empty list and no focus window, so it does nothing more.
void BoosterWindow::ClearButtons() {
    Platform::RecyclePool* pool = App::Node::MY_CUSTOM_AbstractMechanicBehaviour::ScenePool();
    for (const auto& ref : buttons)
        if (DynamicButtonHandler* button = ref.Get()) {
            // Dropped before the button goes back, or its next user would inherit an action aimed
            // at the old unit.
            button->clickAction = nullptr;
            // Only an object the pool counts as spawned is returned to it; any other is destroyed,
            // as is every button when there is no pool.
            if (pool && pool->IsSpawned(&button->Object()))
                pool->Despawn(&button->Object());
            else
                Platform::Engine::Instance().Destroy(&button->Object());
        }
    buttons.clear();
    if (MessageWindow* focus = focusWindow.Get()) focus->Close();
    focusWindow = {};
}

// Leaves the buttons and the focus shade alone; ClearButtons is the one that removes them.
void BoosterWindow::Close() {
    if (MessageWindow* window = messageWindow.Get()) window->Close();
}

BoosterWindow* BoosterWindow::SetTitle(const std::string& text) {
    if (MessageWindow* window = messageWindow.Get()) window->SetTitle(text);
    return this;
}

// Works on a copy, so the card itself keeps its views and scripts. Each call adds one more copy
// under the holder.
BoosterWindow* BoosterWindow::SetPortrait(const Platform::SceneObject& card) {
    Platform::SceneObject* holder = boosterPortrait.Get();
    if (!holder) return this;
    Platform::SceneObject* copy = Platform::Engine::Instance().InstantiateCopy(card, holder);
    // The copied card may have been inactive.
    copy->SetActive(true);
    // One unit nearer the viewer than the holder, since negative z points that way here.
    copy->Node().SetLocalPosition({0.0f, 0.0f, -1.0f});
    if (Platform::SceneObject* full = ViewOf(*copy, 0)) full->SetActive(true);
    if (Platform::SceneObject* small = ViewOf(*copy, 1)) small->SetActive(false);
    SceneObjectUtils::StripAllGameScripts(*copy);
    return this;
}

BoosterWindow* BoosterWindow::SetMessage(const std::string& text) {
    if (MessageWindow* window = messageWindow.Get())
        if (Platform::TextLabel* label = window->messageTextMesh.Get()) label->SetText(text);
    return this;
}

BoosterWindow* BoosterWindow::SetLowerText(const std::string& text) {
    if (Platform::TextLabel* label = lowerTextMesh.Get()) label->SetText(text);
    return this;
}

// May be set after opening, but must be in place before the tap, when Execute copies it.
BoosterWindow* BoosterWindow::SetSkillRoutine(SkillRoutine routine) {
    skillRoutine = std::move(routine);
    return this;
}

BoosterWindow* BoosterWindow::SetFxTemplate(Platform::ObjectTemplate fx) {
    fxTemplate = std::move(fx);
    return this;
}

BoosterWindow* BoosterWindow::SetExecuteAction(std::function<void()> action) {
    executeAction = std::move(action);
    return this;
}

BoosterWindow* BoosterWindow::SetCancelAction(std::function<void()> action) {
    if (MessageWindow* window = messageWindow.Get()) window->SetCancelAction(std::move(action));
    return this;
}

BoosterWindow* BoosterWindow::SetOkAction(std::function<void()> action) {
    if (MessageWindow* window = messageWindow.Get()) window->SetOkAction(std::move(action));
    return this;
}

// Replaces the stored list only; the buttons and holes made by Open do not follow it.
BoosterWindow* BoosterWindow::SetKnights(std::vector<Platform::Ref<VeskKnight>> units) {
    knights = std::move(units);
    return this;
}

BoosterWindow* BoosterWindow::SetBodyUIItemEnabled(bool enabled) {
    if (Platform::TouchItem* item = bodyUIItem.Get()) item->SetEnabled(enabled);
    return this;
}

void BoosterWindow::Configure(const Platform::Json& d) {
    // The order matters: Awake reads these paths by index, 0 for the body, 1 for the lower text, 2
    // for the portrait.
    static const char* const keys[3] = {"bodyUIItem", "lowerTextMesh", "boosterPortrait"};
    for (int i = 0; i < 3; ++i) _paths[i] = ReadText(d, keys[i]);
    App::Node::NodeFields::ReadTemplate(d, "fxTemplate", fxTemplate);
}

}  // namespace Mirelock::UI

/*
 * Builds and runs the row of chest slots from the save's chest records.
 * ChestSlotsHandler::UpdateSlots creates the slots and gives each its record through Init and then
 * SetState, which rebuilds background and chest from templates or plain fallbacks. From then on a
 * slot polls its record's timer in Update and turns itself ready when the time is up. A touch goes
 * through Click to LockedChestWindow or straight to OpenChest, which clears the record in the save
 * and passes the chest object to OpenChestView. Save, slot and window share one record, so a timer
 * started in the window shows up here.
 */
#include "game/meta/chests/ChestSlots.h"

#include <stdexcept>

#include "game/meta/chests/LockedChestWindow.h"
#include "game/meta/chests/OpenChestView.h"
#include "game/shell/ChestContent.h"
#include "game/shell/Lots.h"
#include "game/shell/Persistence.h"
#include "game/shell/TimeFormat.h"
#include "game/shell/TimerJson.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TouchHelpers.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Chests {

using App::Json::Persistence;

void ChestHandler::SetReadyToOpen() {
    _ready = true;
    // The player is looked up on each call and not kept, so the parameter reaches just a player
    // that exists by then; one added later needs another call.
    if (auto* animator = Object().GetComponentInChildren<Platform::AnimationPlayer>())
        animator->SetBool(kReadyParameter, true);
}

void ChestHandler::Open() {
    _opened = true;
    if (auto* animator = Object().GetComponentInChildren<Platform::AnimationPlayer>())
        animator->SetTrigger(kOpenTrigger);
}

void ChestHandler::SetSpeed(float speed) {
    _speed = speed;
    if (auto* animator = Object().GetComponentInChildren<Platform::AnimationPlayer>()) animator->SetSpeed(speed);
}

namespace {

constexpr float kSlotSize = 200.0f;

// The handler sits on the root and the player on a child, which is why ChestHandler searches the
// children while callers find the handler with GetComponent on the instance itself. The tint is
// captured by value, so the builder does not depend on the parameter staying alive.
Platform::ObjectTemplate ChestTemplate(const std::string& name, Platform::ColorRgba tint) {
    return Platform::ObjectTemplate(name, [tint](Platform::SceneObject& root) {
        // The animation poses its own node, so it lives on a child and the root stays free for flights.
        Platform::SceneObject* body = root.CreateChild("Body");
        auto* drawer = body->AddComponent<Platform::SpriteDrawer>();
        drawer->SetSprite("EnemyChest");
        drawer->SetColor(tint);
        body->AddComponent<Platform::AnimationPlayer>()->animatePhysics = false;
        root.AddComponent<ChestHandler>();
    });
}

}  // namespace

ChestsNode::ChestsNode()
    : chestRank1(ChestTemplate("ChestRank1", {1.0f, 1.0f, 1.0f, 1.0f})),
      chestRank2(ChestTemplate("ChestRank2", {1.0f, 0.85f, 0.3f, 1.0f})),
      chestRank3(ChestTemplate("ChestRank3", {0.8f, 0.45f, 1.0f, 1.0f})) {}

ChestsNode& ChestsNode::Instance() {
    static ChestsNode node;
    return node;
}

// An id without a rank yields _none, which tests false, so AddChestObject then shows no chest
// instead of a wrong one. The reference points into the singleton.
const Platform::ObjectTemplate& ChestsNode::GetByLotId(const std::string& lotId) const {
    if (lotId == Lots::WoodenChest) return chestRank1;
    if (lotId == Lots::GoldenChest) return chestRank2;
    if (lotId == Lots::PurpleChest) return chestRank3;
    return _none;
}

// ---- slot

void ChestSlotItem::Awake() {
    auto& engine = Platform::Engine::Instance();
    // A reference that is already set wins, then a child of that name, and only then is a new node
    // made, so a designed slot keeps its own layout.
    if (!slotRoot) slotRoot = Platform::Ref<Platform::SceneObject>(Object().FindChild("SlotRoot"));
    if (!slotRoot) slotRoot = Platform::Ref<Platform::SceneObject>(Object().CreateChild("SlotRoot"));
    if (!chestRoot) chestRoot = Platform::Ref<Platform::SceneObject>(Object().FindChild("ChestRoot"));
    if (!chestRoot) {
        chestRoot = Platform::Ref<Platform::SceneObject>(Object().CreateChild("ChestRoot"));
        // Lower z is nearer the viewer: the chest at -1 covers the background, and an added timer
        // label at -2 stays in front of the chest.
        chestRoot->Node().SetLocalPosition({0, 15, -1});
    }
    if (!buttonHandler) {
        if (!Object().GetComponent<Platform::TouchItem>())
            Object().AddComponent<Platform::TouchItem>()->SetSize({kSlotSize, kSlotSize});
        buttonHandler = Platform::Ref<DynamicButtonHandler>(Object().AddComponent<DynamicButtonHandler>());
    }
    buttonHandler->clickAction = [this] { Click(); };
    engine.DestroyChildren(chestRoot.Get(), true);
}

const Platform::ObjectTemplate& ChestSlotItem::ChestTemplateAccordingToRank() const {
    const ChestsNode& node = ChestsNode::Instance();
    return chestJson ? node.GetByLotId(chestJson->lotId) : node.chestRank1;
}

// There is no shortcut for an unchanged state: the view is torn down and rebuilt, so a chestInst
// or timerText fetched before the call must be fetched again.
void ChestSlotItem::SetState(ChestSlotState state) {
    _state = state;
    UpdateView();
}

void ChestSlotItem::Init(int index, std::shared_ptr<Json::ChestJson> record) {
    // Checked before anything is stored, so a throw leaves the slot as it was. Init does not
    // redraw; a SetState call must follow.
    if (index < 0 || index >= Json::VeskSaveJson::kChestSlots)
        throw std::out_of_range("chest slot " + std::to_string(index) + " is not one of the four");
    chestIndex = index;
    chestJson = std::move(record);
}

namespace {

// A background copy, or a panel of the state's name when the template is missing.
Platform::SceneObject* Background(const Platform::ObjectTemplate& templ, const char* name,
                                  Platform::SceneObject* parent) {
    auto& engine = Platform::Engine::Instance();
    if (templ) return engine.Instantiate(templ, parent);
    Platform::SceneObject* panel = engine.CreateObject(name, parent);
    auto* drawer = panel->AddComponent<Platform::SpriteDrawer>();
    drawer->SetSprite(std::string(name) == "ReadyToOpen" ? "Button" : "Panel");
    drawer->SetDrawMode(Platform::SpriteDrawMode::Sliced);
    drawer->SetSize({kSlotSize, kSlotSize});
    return panel;
}

// The first text label of the background; one is added when it has none.
Platform::TextLabel* TimeLabel(Platform::SceneObject& background) {
    if (auto* label = background.GetComponentInChildren<Platform::TextLabel>()) return label;
    Platform::SceneObject* timer = background.CreateChild("Timer");
    timer->Node().SetLocalPosition({0, -70, -2});
    auto* label = timer->AddComponent<Platform::TextLabel>();
    label->SetFontSize(260);
    return label;
}

}  // namespace

void ChestSlotItem::UpdateView() {
    auto& engine = Platform::Engine::Instance();
    engine.DestroyChildren(slotRoot.Get(), true);
    engine.DestroyChildren(chestRoot.Get(), true);
    // Both pointed at objects just destroyed. Clearing them keeps Update from writing to a dead
    // label; only Full sets timerText again, and Update fills in its text on the next run.
    timerText = {};
    chestInst = {};
    switch (_state) {
        case ChestSlotState::Empty:
            Background(empty, "Empty", slotRoot.Get());
            break;
        case ChestSlotState::FullNotStarted: {
            Platform::SceneObject* bg = Background(fullNotStarted, "FullNotStarted", slotRoot.Get());
            TimeLabel(*bg)->SetText(App::Utils::TimeFormat::Format(chestJson ? chestJson->timerSeconds : 0));
            AddChestObject();
            break;
        }
        case ChestSlotState::Full: {
            Platform::SceneObject* bg = Background(full, "Full", slotRoot.Get());
            timerText = Platform::Ref<Platform::TextLabel>(TimeLabel(*bg));
            AddChestObject();
            break;
        }
        case ChestSlotState::ReadyToOpen:
            Background(readyToOpen, "ReadyToOpen", slotRoot.Get());
            AddChestObject();
            // Empty when the record's lot id has no rank template.
            if (chestInst)
                if (auto* chest = chestInst->GetComponent<ChestHandler>()) chest->SetReadyToOpen();
            break;
        default:
            throw std::out_of_range("chest slot state " + std::to_string(static_cast<int>(_state)));
    }
}

void ChestSlotItem::AddChestObject() {
    const Platform::ObjectTemplate& templ = ChestTemplateAccordingToRank();
    if (!templ) return;
    Platform::SceneObject* chest = Platform::Engine::Instance().Instantiate(templ, chestRoot.Get());
    chest->Node().SetLocalPosition({0, 0, 0});
    chestInst = Platform::Ref<Platform::SceneObject>(chest);
}

void ChestSlotItem::Update() {
    if (!chestJson) return;
    auto timer = chestJson->GetTimer();
    if (!timer) return;
    const bool ready = timer->IsReady();
    if (timerText) timerText->SetText(timer->GetTimeLeftFormatted());
    // Acts only on the change from running to finished, so the view is not rebuilt every frame.
    // Since prevState starts false, a slot built with a timer that has already run out turns ready
    // on its first Update.
    if (ready && !prevState) SetState(ChestSlotState::ReadyToOpen);
    prevState = ready;
}

void ChestSlotItem::Click() {
    switch (_state) {
        case ChestSlotState::FullNotStarted:
            StartOpening();
            break;
        case ChestSlotState::ReadyToOpen:
            OpenChest();
            break;
        case ChestSlotState::Full:
            LockedChestWindow::OpenForSlot(chestJson, this);
            break;
        case ChestSlotState::Empty:
            break;
    }
}

void ChestSlotItem::StartOpening() {
    if (LockedChestWindow* window = LockedChestWindow::OpenForSlot(chestJson, this)) window->SetNotStarted();
}

void ChestSlotItem::OpenChest() {
    if (!chestJson) return;
    const std::string lotId = chestJson->lotId;
    // A paid skip arrives here while the slot is still Full, so the view is rebuilt first to get a
    // chest in its openable pose for the opening view.
    SetState(ChestSlotState::ReadyToOpen);
    VeskChestContentDataObj content = VeskChestContentDataObj::CreateRegularChestContent(lotId);
    Platform::SceneObject* chest = chestInst.Get();
    // Detached from chestRoot, or SetState(Empty) below would destroy it with the root's other
    // children just after it was handed to the opening view.
    if (chest) chest->SetParent(nullptr);
    chestInst = {};
    // The slot is emptied and counted before the grant, so the grant's commit carries all of it: no moment
    // on disk holds both the rewards and the chest that gave them.
    auto save = Persistence::Save();
    chestJson = nullptr;
    save->analytics.chestsOpened += 1;
    save->analytics.IncChest(lotId);
    save->ClearChest(chestIndex);
    OpenChestView::OpenNew(content, chest);
    SetState(ChestSlotState::Empty);
    Persistence::Commit();
}

// ---- bar

namespace {
constexpr float kSlotSpacing = 220.0f;
}

void ChestSlotsHandler::UpdateSlots() {
    auto& engine = Platform::Engine::Instance();
    for (auto& slot : chestSlotItems)
        if (slot) engine.DestroyNow(&slot->Object());
    chestSlotItems.clear();
    auto save = Persistence::Save();
    for (int i = 0; i < Json::VeskSaveJson::kChestSlots; ++i) {
        Platform::SceneObject* object = slotTemplate ? engine.Instantiate(slotTemplate, &Object())
                                                     : engine.CreateObject("Slot" + std::to_string(i), &Object());
        // Centres a row of four: x is -330, -110, 110 and 330 for i from 0 to 3.
        if (!slotTemplate) object->Node().SetLocalPosition({(static_cast<float>(i) - 1.5f) * kSlotSpacing, 0, 0});
        auto* slot = object->GetComponent<ChestSlotItem>();
        if (!slot) slot = object->AddComponent<ChestSlotItem>();
        chestSlotItems.emplace_back(slot);
        // A chest list shorter than four, or a null entry in it, counts as an empty slot.
        std::shared_ptr<Json::ChestJson> record =
            static_cast<std::size_t>(i) < save->chests.size() ? save->chests[static_cast<std::size_t>(i)] : nullptr;
        using State = ChestSlotItem::ChestSlotState;
        State state = State::Empty;
        if (record) {
            slot->Init(i, record);
            // A finished timer also gives Full here; the slot's own Update then moves it to
            // ReadyToOpen.
            state = Json::TimerJson::GetById(record->timerId) ? State::Full : State::FullNotStarted;
        } else {
            slot->Init(i, nullptr);
        }
        slot->SetState(state);
    }
}

}  // namespace Mirelock::UI::Chests

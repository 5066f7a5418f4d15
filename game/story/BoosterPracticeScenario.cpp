/*
 * Runs the guide as two parts in a row on one routine. Script() awaits LockedFirstSlot() only when
 * the save puts a heal potion in slot 0, then goes on to the hero's skill. The first part reports
 * failure through _skipped, which Script() reads as soon as the await returns.
 */
#include "game/story/BoosterPracticeScenario.h"

#include "game/battle/booster/BoosterBar.h"
#include "game/battle/booster/BoosterDragHandler.h"
#include "game/battle/booster/BoosterWindow.h"
#include "game/battle/turn/TurnDispatchers.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/unit/VeskKnightPlayer.h"
#include "game/shell/Persistence.h"
#include "game/shell/Supplies.h"
#include "game/shell/VeskSaveJson.h"
#include "game/story/PracticeSteps.h"
#include "game/story/StorySteps.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::VeskStory {

using namespace Practice;
using Battlefield::Board::Booster::BoosterWizard;

namespace {

constexpr const char* kName = "BoosterPracticeScenario";
// Also the limit of the wait for the slot's card: at this turn that wait ends with or without one.
constexpr int kUnlockTurn = 2;
constexpr int kSkillTurn = 3;

}  // namespace

bool BoosterPracticeScenario::HealPotionInFirstSlot() {
    const auto save = App::Json::Persistence::Save();
    const std::string_view potion = Json::NameOf(Json::Supplies::HealPotionBooster);
    if (!save || !save->HasAny(potion)) return false;
    const auto slot = save->boosterMap.find("0");
    // A missing key or an empty entry counts as no potion, and the entry is tested before it is
    // dereferenced.
    return slot != save->boosterMap.end() && slot->second && *slot->second == potion;
}

Platform::TouchItem* BoosterPracticeScenario::FirstSlotTouch() {
    auto* bar = Platform::Engine::Instance().FindObjectOfType<BoosterWizard>();
    auto* items = bar ? bar->boosterSlotItems.Get() : nullptr;
    // An empty list stands in when there is no bar or no slot list, so each missing link ends in
    // nullptr and the function can be polled while the bar is being built.
    const auto slots = items ? items->Items() : decltype(items->Items()){};
    auto* card = slots.empty() || !slots.front() ? nullptr : slots.front()->shown.Get();
    return card ? card->uiItem.Get() : nullptr;
}

// Steps 1 and 2: the slot is locked until game turn 2, then the focus on it lasts until its picker opens.
Platform::FrameRoutine BoosterPracticeScenario::LockedFirstSlot() {
    // The bar fills its slots when it starts, which may come a frame after the set-up.
    co_await Platform::WaitUntil(
        [] { return FirstSlotTouch() || Battlefield::PlayerNextTurnDispatcher::turnNumber >= kUnlockTurn; });
    // Looked up again because the wait may have ended on the turn count, with no card shown.
    Platform::Ref<Platform::TouchItem> touch(FirstSlotTouch());
    if (!touch) {
        LogSkipped(kName, "the first booster slot shows no card");
        _skipped = true;
        co_return;
    }
    touch->SetEnabled(false);
    co_await WaitForGameTurn(kUnlockTurn);
    // The card may have gone during the wait, so the reference is tested again. The slot must be
    // unlocked before the focus opens, since the focus closes only after the player's tap has
    // opened the picker.
    if (touch) touch->SetEnabled(true);
    UI::MessageWindow* focus = StorySteps::FocusOnBoosterSlotItem(StoryText("booster_help"));
    if (!focus) {
        _skipped = true;
        LogSkipped(kName, "no focus on the first booster slot");
        co_return;
    }
    // Until the player's tap on the slot has opened its target picker.
    co_await StorySteps::CloseOnCondition(
        focus, [] { return Platform::Engine::Instance().FindObjectOfType<UI::BoosterWindow>() != nullptr; });
}

Platform::FrameRoutine BoosterPracticeScenario::Script() {
    if (HealPotionInFirstSlot()) {
        co_await LockedFirstSlot();
        // A failed booster step drops the skill part too, while a save without the potion in slot
        // 0 goes straight to it.
        if (_skipped) co_return;
    }
    co_await WaitForGameTurn(kSkillTurn);
    auto* player = Platform::Engine::Instance().FindObjectOfType<Battlefield::Board::Knight::VeskKnightPlayer>();
    // The knight the player refers to comes first; if that reference is empty, the knight
    // component on the player's own object is used.
    auto* hero = !player              ? nullptr
                 : player->veskKnight ? player->veskKnight.Get()
                                      : player->Object().GetComponent<Battlefield::Board::Knight::VeskKnight>();
    if (!hero) {
        LogSkipped(kName, "no hero on the battlefield");
        co_return;
    }
    hero->FillMp();
    co_await StorySteps::ShowCloudText(StoryText("skill_help"));
    co_await StorySteps::ShowCloudText(StoryText("tap_skill"));
}

}  // namespace Mirelock::VeskStory

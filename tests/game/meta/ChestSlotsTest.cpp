// The chest bar on a menu save and the fake clock: skip prices, the start rule with and without the pass, slot
// states from the save (a timer that ran out while closed), the chest window's offers, and a chest's whole life
// from earning to the reward grid, with the written save checked after each step; bad input grants nothing twice.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/meta/MetaComponents.h"
#include "game/meta/chests/ChestSlots.h"
#include "game/meta/chests/LockedChestWindow.h"
#include "game/meta/chests/OpenChestView.h"
#include "game/shell/FileUtils.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/TimerJson.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "platform/draw/TextLabel.h"
#include "platform/i18n/Localizer.h"
#include "platform/random/EngineRandom.h"
#include "tests/game/shell/ShellFixture.h"

namespace MetaTest {
namespace {

using Mirelock::App::Json::Persistence;
using Mirelock::Json::Supplies;
using Mirelock::Json::TimerJson;
using Mirelock::Json::VeskSaveJson;
using Mirelock::UI::Chests::ChestHandler;
using Mirelock::UI::Chests::ChestSlotItem;
using Mirelock::UI::Chests::ChestSlotsHandler;
using Mirelock::UI::Chests::LockedChestWindow;
using Mirelock::UI::Chests::OpenChestView;
using State = ChestSlotItem::ChestSlotState;
using Platform::Duration;

// Drives the chest bar, the chest window and the opening view through one shared in-memory save,
// and compares that save with the file it is written to. A test first puts chests into the save,
// then builds the bar from it, clicks a slot, and looks up the resulting window or view in the
// scene. The order matters: the bar reads the save when its slots are updated, so a later change
// to the chests needs another update. Timers follow the fake clock, while window prices and ready
// states appear only once a frame has run. The random generator is seeded in the setup, so rewards
// repeat from run to run.
class ChestSlotsTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        Mirelock::App::Node::RegisterShellComponentTypes();
        Mirelock::UI::RegisterMetaComponentTypes();
        Platform::Localizer::SetLanguage("Russian");
        save = Fresh();
        Platform::EngineRandom::Global().Seed(17);
    }
    // The level-2 preset without the chests it comes with.
    std::shared_ptr<VeskSaveJson> Fresh() {
        auto s = UsePreset(0, 2);
        // A null entry is a free slot. Assigning the full length also fixes the list's size, so
        // chests added afterwards land at index 0, 1 and so on, which the tests rely on when they
        // address a slot by number.
        s->chests.assign(VeskSaveJson::kChestSlots, nullptr);
        return s;
    }
    // Fills the slots at once and runs no frame, so a test can look at the state taken straight
    // from the save before the first frame changes it.
    ChestSlotsHandler* Bar() {
        auto* bar = Engine().CreateObject("Chests")->AddComponent<ChestSlotsHandler>();
        bar->UpdateSlots();
        return bar;
    }
    // Puts a chest into the first free slot and, when asked, starts its timer now.
    void Earn(const std::string& lotId, bool started = false) {
        // A duration of 0 adds the chest without a timer. A failed assertion here leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(save->AddChest(lotId, 0));
        if (started)
            for (auto& chest : save->chests)
                if (chest && chest->lotId == lotId && !chest->timerId) {
                    chest->InitTimer(TimerJson::NotificationType::LockedChest);
                    break;
                }
    }
    void PassFor(Duration d) { TimerJson::CreateOrGetTimerWithId("VeskPass", d); }
    // The save as written on disk.
    static nlohmann::json Written() {
        // Reads the file anew on each call, so a check sees what was committed and not what is
        // merely in memory. An unreadable file gives a null document.
        auto text = Mirelock::App::Utils::FileUtils::ReadPersistent(Persistence::SaveFile);
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }
    static LockedChestWindow* OpenWindow() {
        auto windows = Platform::Engine::Instance().ActiveScene().FindObjectsOfType<LockedChestWindow>();
        for (auto* w : windows)
            if (!w->IsClosed()) return w;
        return nullptr;
    }
    static OpenChestView* View() {
        auto views = Platform::Engine::Instance().ActiveScene().FindObjectsOfType<OpenChestView>();
        return views.empty() ? nullptr : views.front();
    }
    static std::string ChildName(Platform::SceneObject* root) {
        if (!root || !root->Child(0)) return {};
        const std::string& name = root->Child(0)->Name();
        // Instantiated templates carry the clone suffix. Without it find returns npos and substr
        // keeps the whole name. A missing root or child gives an empty string, which is how an
        // empty slot's chest is recognised.
        return name.substr(0, name.find("(Clone)"));
    }

    std::shared_ptr<VeskSaveJson> save;
};

TEST_F(ChestSlotsTest, SkipPriceRoundsHalvesToEvenWithAFloorOfOneAndACapOf65) {
    // The cases fit one gem per 250 seconds. 625 s is 2.5 and goes down to 2, 875 s is 3.5 and
    // goes up to 4, 60 s is 0.24 and is lifted to 1, and 16375 s is 65.5, which the cap holds at
    // 65.
    const std::vector<std::pair<int, int>> cases{{0, 1},      {60, 1},     {125, 1},    {375, 2},   {625, 2},
                                                 {875, 4},    {900, 4},    {3600, 14},  {3625, 14}, {3875, 16},
                                                 {16250, 65}, {16375, 65}, {21600, 65}, {86400, 65}};
    for (const auto& [seconds, gems] : cases) {
        const auto price = LockedChestWindow::GetSkipTimePrice(seconds);
        EXPECT_EQ(price.amount, gems) << seconds << " s";
        EXPECT_EQ(price.supplyType, Supplies::CrystalShards);
    }
    EXPECT_EQ(LockedChestWindow::GetSkipTimePriceForChest(3600).amount, 14);
    // The content is empty on purpose: the mere presence of a scenario chest makes the chest price
    // zero, while the plain time price below stays at 14.
    Mirelock::App::Node::Nodes::Story()->FixedChestByScenario = Mirelock::UI::Chests::VeskChestContentDataObj{};
    EXPECT_EQ(LockedChestWindow::GetSkipTimePriceForChest(3600).amount, 0);
    EXPECT_EQ(LockedChestWindow::GetSkipTimePrice(3600).amount, 14);
    Mirelock::App::Node::Nodes::Story()->FixedChestByScenario.reset();
}

TEST_F(ChestSlotsTest, StartRuleAllowsOneOpeningAtATimeAndTwoWithThePass) {
    struct Case {
        int running;
        // Chests whose timer has run out but which still occupy a slot; they do not count as being
        // opened.
        int finished;
        bool pass;
        bool allowed;
    };
    const std::vector<Case> cases{{0, 0, false, true}, {1, 0, false, false}, {1, 0, true, true},
                                  {2, 0, true, false}, {0, 2, false, true},  {1, 1, false, false}};
    for (const Case& c : cases) {
        // A new save per case drops the pass timer of the case before. If the pass from {2, 0,
        // true} lived on, {1, 1, false} would be allowed and the check would fail.
        save = Fresh();
        for (int i = 0; i < c.finished; ++i) ASSERT_TRUE(save->AddChest("WoodenChest", 1));
        // Two seconds outlast the one-second timers. The running chests are added afterwards and
        // so begin with their full hour.
        if (c.finished) _clock.Advance(Duration::FromSeconds(2));
        for (int i = 0; i < c.running; ++i) ASSERT_TRUE(save->AddChest("GoldenChest", 3600));
        if (c.pass) PassFor(Duration::FromDays(30));
        EXPECT_EQ(LockedChestWindow::CheckOpeningSlotIsReady(), c.allowed)
            << c.running << " running, " << c.finished << " finished, pass " << c.pass;
    }
    // An expired pass is no pass.
    save = Fresh();
    ASSERT_TRUE(save->AddChest("GoldenChest", 3600));
    PassFor(Duration::FromMinutes(1));
    _clock.Advance(Duration::FromMinutes(2));
    EXPECT_FALSE(LockedChestWindow::CheckOpeningSlotIsReady());
}

TEST_F(ChestSlotsTest, SlotsComeUpFromTheSaveAndARunOutTimerTurnsReadyOnTheFirstFrame) {
    Earn("WoodenChest");
    Earn("GoldenChest", true);
    save->AddChest("PurpleChest", 0);
    // The length has to be set before the timer is created from it. With 60 seconds, this chest is
    // finished after the five minutes below, while the golden one still has 55 of its 60 minutes
    // left.
    save->chests[2]->timerSeconds = 60;
    save->chests[2]->InitTimer(TimerJson::NotificationType::LockedChest);
    _clock.Advance(Duration::FromMinutes(5));  // ran out while the game was closed
    ChestSlotsHandler* bar = Bar();
    ASSERT_EQ(bar->chestSlotItems.size(), 4u);
    // Before any frame the finished chest at index 2 still counts as Full; only the frame further
    // down turns it to ReadyToOpen.
    const std::vector<State> before{State::FullNotStarted, State::Full, State::Full, State::Empty};
    const std::vector<std::string> backgrounds{"FullNotStarted", "Full", "Full", "Empty"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bar->chestSlotItems[i]->State(), before[i]) << i;
        EXPECT_EQ(ChildName(bar->chestSlotItems[i]->slotRoot.Get()), backgrounds[i]) << i;
        EXPECT_EQ(bar->chestSlotItems[i]->chestIndex, static_cast<int>(i));
    }
    EXPECT_EQ(ChildName(bar->chestSlotItems[0]->chestRoot.Get()), "ChestRank1");
    EXPECT_EQ(ChildName(bar->chestSlotItems[3]->chestRoot.Get()), "");

    Frames(1.0f / 60);
    EXPECT_EQ(bar->chestSlotItems[1]->State(), State::Full);
    EXPECT_EQ(bar->chestSlotItems[1]->timerText->Text(), "55м ") << "an hour's chest started five minutes ago";
    ChestSlotItem* done = bar->chestSlotItems[2].Get();
    EXPECT_EQ(done->State(), State::ReadyToOpen);
    ASSERT_TRUE(done->chestInst);
    EXPECT_TRUE(done->chestInst->GetComponent<ChestHandler>()->IsReadyToOpen());
    EXPECT_EQ(ChildName(done->chestInst->Parent()), "ChestRank3");
}

TEST_F(ChestSlotsTest, BadSlotIndexAndStateAreErrors) {
    auto* slot = Engine().CreateObject("Slot")->AddComponent<ChestSlotItem>();
    // Valid indices are 0 to 3, so 4 is the first one past the end.
    for (int index : {-1, 4, 9}) EXPECT_THROW(slot->Init(index, nullptr), std::out_of_range) << index;
    EXPECT_THROW(slot->SetState(static_cast<State>(7)), std::out_of_range);
    slot->OpenChest();  // an empty slot opens nothing
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(save->analytics.chestsOpened, 0);
}

TEST_F(ChestSlotsTest, SecondChestOffersOnlyTheGemsPriceUnlessThePassAllowsAStart) {
    Earn("GoldenChest", true);
    Earn("PurpleChest");
    // The run without the pass must come first, because the pass timer stays in the save once it
    // has been created.
    for (bool pass : {false, true}) {
        if (pass) PassFor(Duration::FromDays(30));
        ChestSlotsHandler* bar = Bar();
        bar->chestSlotItems[1]->Click();
        LockedChestWindow* window = OpenWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->chestTitle->Text(), "Пурпурный сундук");
        // Starting and paying exclude each other here: with the pass the start button shows,
        // without it the gems button and the notice about the other chest do.
        EXPECT_EQ(window->startButton->ActiveSelf(), pass);
        EXPECT_EQ(window->otherChestOpeningText->ActiveSelf(), !pass);
        EXPECT_EQ(window->gemsButton->ActiveSelf(), !pass);
        Frames(1.0f / 60);
        if (!pass) EXPECT_EQ(window->gemsPrice.amount, 65);
        window->Close();
        // The next round builds its own bar, so the old one is removed at once to leave a single
        // bar in the scene.
        Engine().DestroyNow(&bar->Object());
    }
}

TEST_F(ChestSlotsTest, AChestsWholeLifeOnOneSave) {
    // Earn: the reward chest takes the first free slot, not started.
    Earn("GoldenChest");
    Persistence::Commit();
    EXPECT_EQ(Written()["chests"][0]["lotId"], "GoldenChest");
    EXPECT_TRUE(Written()["chests"][0]["timerId"].is_null());

    // Start: the window's start button creates and writes the timer; the slot counts down.
    ChestSlotsHandler* bar = Bar();
    ChestSlotItem* slot = bar->chestSlotItems[0].Get();
    slot->Click();
    LockedChestWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->startButton->ActiveSelf());
    EXPECT_EQ(window->timerText->Text(), "1ч ");
    window->StartOpen();
    window->StartOpen();  // a second tap starts nothing more
    EXPECT_EQ(slot->State(), State::Full);
    // No commit is made by the test between the start and this read, so the id being in the file
    // shows that starting writes the save itself.
    const std::string timerId = Written()["chests"][0]["timerId"];
    EXPECT_EQ(timerId.rfind("Chest_", 0), 0u);
    EXPECT_EQ(timerId.size(), 6u + 11u);
    EXPECT_TRUE(Written()["timers"].contains(timerId));
    Frames(0.1f);
    EXPECT_EQ(OpenWindow(), nullptr) << "the start closes the window";

    // Skip: the price is that of the whole hour, however long it has run.
    _clock.Advance(Duration::FromMinutes(40));
    slot->Click();
    window = OpenWindow();
    ASSERT_NE(window, nullptr);
    // The price is filled in by a frame, so paying before this one would do nothing.
    Frames(1.0f / 60);
    EXPECT_EQ(window->gemsPrice.amount, 14);
    const int gems = save->ValueOf(Supplies::CrystalShards);
    // A chest can add to any of these three lists, so their combined size is what tells how many
    // cards were granted.
    const std::size_t cards = save->weapons.size() + save->arrows.size() + save->trinkets.size();
    window->PayGems();
    window->PayGems();  // a double tap pays and opens once

    // Open and grant: one commit holds the payment, the rewards, the empty slot and the counters.
    EXPECT_EQ(save->ValueOf(Supplies::CrystalShards), gems - 14);
    EXPECT_EQ(slot->State(), State::Empty);
    EXPECT_FALSE(slot->HasChest());
    nlohmann::json written = Written();
    EXPECT_TRUE(written["chests"][0].is_null());
    // The timer has to go together with the chest, or the save would keep an entry that no slot
    // refers to.
    EXPECT_FALSE(written["timers"].contains(timerId));
    EXPECT_EQ(written["analytics"]["chestsOpened"], 1);
    EXPECT_EQ(written["analytics"]["rarityChestsOpened"]["GoldenChest"], 1);
    EXPECT_EQ(written["resources"]["CrystalShards"], gems - 14);
    const std::size_t granted = save->weapons.size() + save->arrows.size() + save->trinkets.size() - cards;
    EXPECT_GE(granted, 1u);
    // The file must hold the new cards already, since the test has not committed anything after
    // the payment.
    EXPECT_EQ(written["weapons"].size() + written["arrows"].size() + written["trinkets"].size(), cards + granted);

    // The reveal: everything granted is in the grid before a single card flies; the claim comes at the end.
    OpenChestView* view = View();
    ASSERT_NE(view, nullptr);
    // The view counts supplies as rewards too, so its number may exceed the number of new cards.
    EXPECT_GE(view->RewardCount(), granted);
    EXPECT_FALSE(view->claimShown);
    Frames(20.0f);
    EXPECT_TRUE(view->claimShown);
    EXPECT_EQ(view->revealed.size(), view->RewardCount());
    view->Claim();
    Frames(1.0f);
    EXPECT_EQ(View(), nullptr);
    EXPECT_EQ(save->analytics.chestsOpened, 1) << "nothing is granted twice";
}

TEST_F(ChestSlotsTest, NotEnoughGemsChargesNothingAndKeepsTheChest) {
    Earn("PurpleChest", true);
    save->Spend(Supplies::CrystalShards, save->ValueOf(Supplies::CrystalShards));
    // 64 is one gem short of the 65 this chest costs.
    save->Add(Supplies::CrystalShards, 64);
    Persistence::Commit();
    ChestSlotsHandler* bar = Bar();
    bar->chestSlotItems[0]->Click();
    LockedChestWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    window->PayGems();  // before the first frame there is no price yet: nothing happens
    EXPECT_FALSE(window->IsClosed());
    Frames(1.0f / 60);
    EXPECT_EQ(window->gemsPrice.amount, 65);
    window->PayGems();
    // A refused payment still closes the window; the chest and its running timer stay in the slot.
    EXPECT_TRUE(window->IsClosed());
    EXPECT_EQ(save->ValueOf(Supplies::CrystalShards), 64);
    EXPECT_EQ(bar->chestSlotItems[0]->State(), State::Full);
    EXPECT_EQ(Written()["chests"][0]["lotId"], "PurpleChest");
    // One toast in all shows that the early tap, made while there was no price, raised none.
    ASSERT_EQ(ShellTest::ToastTexts().size(), 1u);
    EXPECT_EQ(ShellTest::ToastTexts()[0].rfind("Не хватает: ", 0), 0u);
    EXPECT_EQ(View(), nullptr);
}

TEST_F(ChestSlotsTest, AFinishedChestOpensOnATouchAndAScenarioChestSkipsForFree) {
    Earn("WoodenChest", true);
    _clock.Advance(Duration::FromMinutes(2));
    ChestSlotsHandler* bar = Bar();
    Frames(1.0f / 60);
    ASSERT_EQ(bar->chestSlotItems[0]->State(), State::ReadyToOpen);
    bar->chestSlotItems[0]->Click();
    // The first click has already emptied the slot, so this one finds nothing to open.
    bar->chestSlotItems[0]->Click();
    EXPECT_EQ(save->analytics.chestsOpened, 1);
    EXPECT_EQ(Engine().ActiveScene().FindObjectsOfType<OpenChestView>().size(), 1u);

    // A one-shot scenario chest: the skip costs nothing and the content is the scenario's.
    Earn("GoldenChest", true);
    Mirelock::UI::Chests::VeskChestContentDataObj fixed;
    fixed.inventoryItems.push_back({Supplies::Souls, 77});
    Mirelock::App::Node::Nodes::Story()->FixedChestByScenario = fixed;
    const int souls = save->ValueOf(Supplies::Souls);
    const int gems = save->ValueOf(Supplies::CrystalShards);
    // The bar existed before this chest was earned and has to be told to read the save again.
    bar->UpdateSlots();
    bar->chestSlotItems[0]->Click();
    LockedChestWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    Frames(1.0f / 60);
    EXPECT_EQ(window->gemsPrice.amount, 0);
    window->PayGems();
    EXPECT_EQ(save->ValueOf(Supplies::CrystalShards), gems);
    // A rise of exactly 77 shows that the fixed content replaced the chest's own rewards and was
    // not added to them.
    EXPECT_EQ(save->ValueOf(Supplies::Souls), souls + 77);
    EXPECT_FALSE(Mirelock::App::Node::Nodes::Story()->FixedChestByScenario);
}

TEST_F(ChestSlotsTest, RewardsAreRevealedSecondAndThirdSwappedAndABgTouchSpeedsUp) {
    // The list gives the grid place of each reveal in turn. The swap begins at three rewards: with
    // two the order stays 0, 1, with three it is 0, 2, 1, and from the fourth reveal on each goes
    // to its own place.
    const std::vector<std::pair<int, std::vector<int>>> cases{
        {1, {0}}, {2, {0, 1}}, {3, {0, 2, 1}}, {7, {0, 2, 1, 3, 4, 5, 6}}};
    for (const auto& [count, places] : cases) {
        std::vector<int> got;
        for (int n = 0; n < count; ++n) got.push_back(OpenChestView::GridIndexOf(n, count));
        EXPECT_EQ(got, places) << count;
    }

    Mirelock::UI::Chests::VeskChestContentDataObj content;
    content.inventoryItems = {{Supplies::Souls, 5}, {Supplies::CrystalShards, 2}, {Supplies::VeskEnergy, 1}};
    const int souls = save->ValueOf(Supplies::Souls);
    OpenChestView* view = OpenChestView::OpenNew(content, nullptr);
    EXPECT_EQ(save->ValueOf(Supplies::Souls), souls + 5) << "granted before the reveal";
    EXPECT_EQ(Written()["resources"]["Souls"], souls + 5);
    ASSERT_EQ(view->RewardCount(), 3u);
    Frames(0.2f);
    // The touch comes 0.2 seconds in, while the reveal is still going on, and must change the
    // delay and both speeds at once.
    view->BgClick();
    EXPECT_EQ(view->animationDelay, 0.5f);
    EXPECT_EQ(view->animationSpeed, 6.0f);
    EXPECT_EQ(view->chestAnimSpeed, 2.0f);
    Frames(6.0f);
    ASSERT_TRUE(view->claimShown);
    ASSERT_EQ(view->revealed.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(view->revealed[k].Get(),
                  view->Places()[static_cast<std::size_t>(OpenChestView::GridIndexOf(static_cast<int>(k), 3))].Get())
            << k;
    // The second reveal went to place 2, not 1. This keeps the loop above from passing if the swap
    // were lost on both sides.
    EXPECT_NE(view->revealed[1].Get(), view->Places()[1].Get());
    EXPECT_TRUE(view->chestObject->GetComponent<ChestHandler>()->IsOpened());
}

}  // namespace
}  // namespace MetaTest

// The season pass on the fake clock: the three timers over the 30 days and after, the start rule and the badge
// they drive, the free-chest counter, buying the pass on the shop's pass tile, collecting the daily gems through
// the gem drop, and a second activation while the pass runs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/goals_ui/DropMaster.h"
#include "game/meta/chests/LockedChestWindow.h"
#include "game/meta/shop/DailyChestTile.h"
#include "game/meta/shop/GemsDrop.h"
#include "game/meta/shop/GemsPriceButton.h"
#include "game/meta/shop/SeasonPass.h"
#include "game/shell/TimerJson.h"
#include "platform/draw/TextLabel.h"
#include "tests/game/meta/ShopFixture.h"

namespace MetaTest {
namespace {

using Mirelock::Json::Supplies;
using Mirelock::Json::TimerJson;
using Mirelock::UI::Chests::LockedChestWindow;
using Mirelock::UI::Shop::VeskPassBadge;
using Mirelock::UI::Shop::VeskPassBuyButton;
using Mirelock::UI::Shop::VeskPassChestCounter;
using Mirelock::UI::Shop::VeskPassUIButton;
using Mirelock::UI::Shop::VeskPassWindow;
using Platform::Duration;

// Runs the pass on a clock that the tests move by hand. An activation starts three timers: the
// pass itself for 30 days, and the gems and the chest for one second at first, then for a day
// after each collection. The tests read these timers directly, through the shop's parts and in the
// written save, so that memory, screen and file are compared.
class SeasonPassTest : public ShopTestBase {
protected:
    static std::shared_ptr<TimerJson> Timer(const char* id) { return TimerJson::GetById(std::string(id)); }
    // Moves the clock without running a frame. A timer asked directly answers by the new time at
    // once, while the shop's marks and counters need a frame to catch up.
    void Later(Duration by) { _clock.Advance(by); }
    // One chest opening for 100 days: the start rule then depends on the pass alone.
    void OneChestRunning() {
        // The 100 days outlast the 45 that the longest test walks through, so this chest holds its
        // slot throughout.
        Save()->AddChest("PurpleChest", 100 * 24 * 3600);
        Mirelock::App::Json::Persistence::Commit();
    }
};

TEST_F(SeasonPassTest, ThePassLastsThirtyDaysWhileItsGemsAndChestFollowTheirOwnTimers) {
    OneChestRunning();
    OpenShop();
    auto* badge = InShop<VeskPassBadge>();
    auto* gems = InShop<VeskPassUIButton>();
    auto* counter = InShop<VeskPassChestCounter>();
    ASSERT_TRUE(badge && gems && counter);
    EXPECT_FALSE(badge->view->ActiveSelf());
    // The running chest takes the one slot available without the pass.
    EXPECT_FALSE(LockedChestWindow::CheckOpeningSlotIsReady());
    Frames(1);
    EXPECT_EQ(counter->counterText->Text(), "1");  // a new save's daily chest waits

    VeskPassWindow::Activate();
    EXPECT_EQ(ShellTest::ToastTexts().back(), "Спасибо!\nПревосходство Веска активно.");
    EXPECT_TRUE(badge->view->ActiveSelf()) << "every badge is refreshed at the activation";
    EXPECT_TRUE(AllWritten());
    const nlohmann::json written = Written();
    EXPECT_TRUE(written["timers"].contains("VeskPass"));
    EXPECT_TRUE(written["timers"].contains("VeskPassGems"));
    EXPECT_TRUE(written["timers"].contains("VeskPassChest"));
    EXPECT_EQ(Timer(VeskPassWindow::kPassTimer)->interval, Duration::FromDays(30));
    for (const char* id : {VeskPassWindow::kPassTimer, VeskPassWindow::kGemsTimer, VeskPassWindow::kChestTimer})
        EXPECT_EQ(Timer(id)->notificationId, -1) << id << " schedules no notification";

    struct Step {
        Duration after;  // since the activation
        bool active;     // also: a second chest may start
        bool gemsReady;  // also: the gems button's full mark
        int waiting;     // free chests, with the daily one always ready
    };
    // Half a second in, the pass is active but both benefits are still waiting; at one second they
    // are due, and the daily chest plus the pass chest make 2. The pass is still active an hour
    // before its end and already over at exactly 30 days. Benefits not yet collected stay ready
    // after that.
    const std::vector<Step> steps{{Duration::FromMilliseconds(500), true, false, 1},
                                  {Duration::FromSeconds(1), true, true, 2},
                                  {Duration::FromDays(29) + Duration::FromHours(23), true, true, 2},
                                  {Duration::FromDays(30), false, true, 2},
                                  {Duration::FromDays(45), false, true, 2}};
    Duration now = Duration::Zero();
    for (const Step& s : steps) {
        // The steps count from the activation, so the clock moves by the difference. Adding the
        // full values would run past the 30-day limit too early.
        Later(s.after - now);
        now = s.after;
        Frames(1);
        const std::string at = s.after.ToString();
        EXPECT_EQ(Save()->IsVeskPassActive(), s.active) << at;
        EXPECT_EQ(LockedChestWindow::CheckOpeningSlotIsReady(), s.active) << at;
        EXPECT_EQ(gems->full->ActiveSelf(), s.gemsReady) << at;
        EXPECT_EQ(VeskPassChestCounter::WaitingChests(), s.waiting) << at;
        EXPECT_EQ(counter->counterText->Text(), std::to_string(s.waiting)) << at;
        // The number is shown from 2 upwards. With the daily chest alone the text is still set to
        // 1, but its view is hidden.
        EXPECT_EQ(counter->view->ActiveSelf(), s.waiting > 1) << at;
    }
    // the badge is judged when it starts: a menu opened after the 30 days shows none
    EXPECT_TRUE(badge->view->ActiveSelf());
    // Opens a new menu, whose badge starts after the pass has ended, and therefore has to be
    // looked up again.
    OpenShop();
    EXPECT_FALSE(InShop<VeskPassBadge>()->view->ActiveSelf());
}

TEST_F(SeasonPassTest, TheDailyGemsComeOnceADayThroughTheGemDrop) {
    SetGems(10);
    OpenShop();
    auto* gems = InShop<VeskPassUIButton>();
    ASSERT_NE(gems, nullptr);
    // The log keeps growing, so silence is shown by an unchanged count.
    const std::size_t toasts = ShellTest::ToastTexts().size();
    gems->HandleClick();  // never activated: nothing
    EXPECT_EQ(ShellTest::ToastTexts().size(), toasts);
    EXPECT_EQ(Save()->ValueOf(Supplies::CrystalShards), 10);

    VeskPassWindow::Activate();
    Seconds(1.0f);  // the thanks toast goes
    // Beyond the one-second first interval, so the gems are due.
    Later(Duration::FromSeconds(2));
    Frames(1);
    ASSERT_TRUE(gems->full->ActiveSelf());
    // The first tap re-arms the timer for a day and sends off the coins. The second finds the
    // timer running, so 30 gems are on their way and not 60.
    Tap(gems->Node().Position());
    Tap(gems->Node().Position());  // a double tap: the second only tells how long to wait
    auto timer = Timer(VeskPassWindow::kGemsTimer);
    ASSERT_FALSE(ShellTest::ToastTexts().empty());
    EXPECT_EQ(ShellTest::ToastTexts().back(), std::string(VeskPassUIButton::kWaitText) + timer->GetTimeLeftFormatted());
    // Exactly a day, because the clock hasn't moved since the first tap.
    EXPECT_EQ(timer->GetTimeLeft(), Duration::FromDays(1));
    EXPECT_EQ(Written()["resources"]["CrystalShards"], 10) << "nothing credited before the coins land";
    Seconds(3.0f);  // the coins fly to the gem counter
    // 10 + 30: the double tap paid once.
    EXPECT_EQ(Save()->ValueOf(Supplies::CrystalShards), 40);
    EXPECT_EQ(Written()["resources"]["CrystalShards"], 40) << "the drop's end commits";
    auto* drop = Engine().FindObjectOfType<Mirelock::UI::Shop::GemsDropMaster>()->dropMaster.Get();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->target.Get(), Engine().Find("VeskUI/ResourceBar/Gems")) << "the coins fly to the gem counter";
    EXPECT_EQ(timer->interval, Duration::FromDays(1));
    // Three seconds of coin flight have run by now, yet the start still equals the present:
    // running frames doesn't move this clock, and landing doesn't re-arm the timer at another
    // time.
    EXPECT_EQ(timer->startDate, TimerJson::GetDateTimeNow());
    EXPECT_FALSE(gems->full->ActiveSelf());
    EXPECT_TRUE(AllWritten());

    // a day later the next 30
    Later(Duration::FromDays(1));
    Seconds(1.0f);
    gems->HandleClick();
    Seconds(3.0f);
    EXPECT_EQ(Written()["resources"]["CrystalShards"], 70);
}

TEST_F(SeasonPassTest, ThePassTileSellsThePassOnceAndCanNotBeBoughtWithoutTheGems) {
    struct Case {
        int gems;
        int taps;
        bool active;
        int gemsAfter;
    };
    // 299 is one gem short and leaves everything as it was. 300 pays exactly and is tapped twice,
    // so the second tap must neither charge nor change anything. 1000 leaves 700.
    const std::vector<Case> cases{{299, 1, false, 299}, {300, 2, true, 0}, {1000, 1, true, 700}};
    for (const Case& c : cases) {
        // A fresh save for each round; a pass bought in the round before would already have hidden
        // the button.
        UsePreset(0, 2);
        SetGems(c.gems);
        OpenShop();
        auto* offer = InShop<VeskPassBuyButton>();
        ASSERT_NE(offer, nullptr);
        ASSERT_TRUE(offer->button->ActiveSelf());
        EXPECT_EQ(offer->gemsButtonColorHandler->gemsPrice.amount, 300);
        // Toasts of earlier rounds remain in the log, so the later comparison proves that this
        // round added one of its own.
        const std::size_t toasts = ShellTest::ToastTexts().size();
        for (int i = 0; i < c.taps; ++i) Tap(offer->button->Node().Position());
        const std::string name = std::to_string(c.gems) + " gems";
        const nlohmann::json written = Written();
        // Read from the written save: a purchase that was made in memory alone would fail here.
        EXPECT_EQ(written["resources"]["CrystalShards"], c.gemsAfter) << name;
        EXPECT_EQ(written["timers"].contains("VeskPass"), c.active) << name;
        EXPECT_EQ(written["timers"].contains("VeskPassChest"), c.active) << name;
        EXPECT_EQ(offer->button->ActiveSelf(), !c.active) << name;
        ASSERT_GT(ShellTest::ToastTexts().size(), toasts) << name;
        // Compares the beginning of the toast; what follows it, such as the missing amount, is
        // left open.
        EXPECT_EQ(ShellTest::ToastTexts().back().rfind(c.active ? "Спасибо!" : "Не хватает: ", 0), 0u) << name;
        EXPECT_TRUE(AllWritten()) << name;
    }
}

TEST_F(SeasonPassTest, ASecondActivationRestartsTheThirtyDaysAndTheBenefitsAreDueASecondLater) {
    OpenShop();
    VeskPassWindow::Activate();
    // Past the first second, so both benefits can be collected.
    Later(Duration::FromSeconds(2));
    InShop<VeskPassUIButton>()->HandleClick();  // the gems: re-armed for a day
    auto* daily = InShop<Mirelock::UI::Shop::PurchaseDailyChestButtonHandler>();
    // Both chests are due at this point. The claim takes the pass chest, which the day-long
    // interval shows, and leaves the daily one for another claim.
    daily->ClaimDailyChest();  // the pass chest goes first: re-armed for a day
    EXPECT_EQ(Timer(VeskPassWindow::kChestTimer)->interval, Duration::FromDays(1));
    EXPECT_TRUE(daily->IsReady()) << "the daily chest still waits";

    // 20 days of the first pass remain. They are not added to the new one: the second activation
    // starts again at 30 days from now.
    Later(Duration::FromDays(10));
    VeskPassWindow::Activate();
    const Platform::DateTime now = TimerJson::GetDateTimeNow();
    EXPECT_EQ(Timer(VeskPassWindow::kPassTimer)->startDate, now);
    EXPECT_EQ(Timer(VeskPassWindow::kPassTimer)->interval, Duration::FromDays(30));
    // Both timers had run out during the ten days. The activation sets them back to one second, so
    // for that moment they are not ready again.
    for (const char* id : {VeskPassWindow::kGemsTimer, VeskPassWindow::kChestTimer}) {
        EXPECT_EQ(Timer(id)->startDate, now) << id;
        EXPECT_EQ(Timer(id)->interval, Duration::FromSeconds(1)) << id;
        EXPECT_FALSE(Timer(id)->IsReady()) << id;
    }
    Later(Duration::FromSeconds(1));
    EXPECT_TRUE(Timer(VeskPassWindow::kGemsTimer)->IsReady());
    EXPECT_TRUE(Timer(VeskPassWindow::kChestTimer)->IsReady());
    // Now 29 days, 23 hours and one second after the second activation, but almost 40 days after
    // the first, so the pass is active only because its start was moved.
    Later(Duration::FromDays(29) + Duration::FromHours(23));
    EXPECT_TRUE(Save()->IsVeskPassActive()) << "30 days from the second activation";
    EXPECT_TRUE(AllWritten());
}

}  // namespace
}  // namespace MetaTest

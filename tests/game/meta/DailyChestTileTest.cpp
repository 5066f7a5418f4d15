// The shop's daily chest tile on a menu save and the fake clock: the skip price, the claim with and without a
// ready season-pass chest, the gems button that can't be paid or is tapped twice, and the price colour; the written
// save is checked after each claim.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/meta/MetaComponents.h"
#include "game/meta/chests/LockedChestWindow.h"
#include "game/meta/chests/OpenChestView.h"
#include "game/meta/shop/DailyChestTile.h"
#include "game/meta/shop/GemsPriceButton.h"
#include "game/shell/FileUtils.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/TimerJson.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/VeskText.h"
#include "platform/draw/TextLabel.h"
#include "platform/i18n/Localizer.h"
#include "platform/input/TouchItem.h"
#include "platform/random/EngineRandom.h"
#include "tests/game/shell/ShellFixture.h"

namespace MetaTest {
namespace {

using Mirelock::App::Json::Persistence;
using Mirelock::Json::Supplies;
using Mirelock::Json::TimerJson;
using Mirelock::Json::VeskSaveJson;
using Mirelock::UI::Chests::OpenChestView;
using Mirelock::UI::Shop::DailyChestGemsButton;
using Mirelock::UI::Shop::GemsButtonHandler;
using Mirelock::UI::Shop::PurchaseDailyChestButtonHandler;
using Platform::Duration;

// Drives the shop's daily chest tile and the gems buttons against one in-memory save, and compares
// it with the written file. Two timers in that save decide what a tap does: the daily one, which
// also decides what the tile shows, and the season-pass one, which is used first when it has run
// out. Tests set a timer's start date into the past in place of moving the clock, then build the
// tile, which needs a frame to show its state. A claim opens a view, restarts the timer it used
// and writes the save. Views and toasts pile up within a test, so loops destroy old views or count
// from a baseline.
constexpr const char* kDaily = "DailyChest";
constexpr const char* kPass = "VeskPassChest";

class DailyChestTileTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        Mirelock::App::Node::RegisterShellComponentTypes();
        Mirelock::UI::RegisterMetaComponentTypes();
        Platform::Localizer::SetLanguage("Russian");
        save = UsePreset(0, 2);
        // Both timers are removed so that a test begins with neither and creates just the ones it
        // needs. Without a pass timer, a tap depends on the daily timer alone.
        save->RemoveTimerById(std::string(kDaily));
        save->RemoveTimerById(std::string(kPass));
        Platform::EngineRandom::Global().Seed(17);
    }
    // A daily timer of 24 hours that started `ago`.
    void DailyStartedAgo(Duration ago) {
        auto timer = TimerJson::CreateOrGetTimerWithId(kDaily, Duration::FromHours(24));
        // Only this timer's start moves. With 25 hours the 24-hour timer is an hour past its end,
        // with 1 hour it has 23 left, and other timers are untouched.
        timer->startDate = TimerJson::GetDateTimeNow() - ago;
    }
    void PassChestReady() {
        auto timer = TimerJson::CreateOrGetTimerWithId(kPass, Duration::FromDays(1));
        // A one-day timer begun two days ago ran out a day ago, so the pass chest is ready.
        timer->startDate = TimerJson::GetDateTimeNow() - Duration::FromDays(2);
    }
    void SetGems(int n) {
        // Spending the whole balance first makes the result exactly n, whatever the preset held.
        // The commit brings the file level with memory, so a later snapshot of it is a true
        // starting point.
        save->Spend(Supplies::CrystalShards, save->ValueOf(Supplies::CrystalShards));
        save->Add(Supplies::CrystalShards, n);
        Persistence::Commit();
    }
    PurchaseDailyChestButtonHandler* Tile() {
        auto* tile = Engine().CreateObject("DailyTile")->AddComponent<PurchaseDailyChestButtonHandler>();
        Frames(1.0f / 60);  // starts and shows the first frame
        return tile;
    }
    static DailyChestGemsButton* Pay(PurchaseDailyChestButtonHandler* tile) {
        return tile->gemsButton->GetComponent<DailyChestGemsButton>();
    }
    std::size_t Views() { return Engine().ActiveScene().FindObjectsOfType<OpenChestView>().size(); }
    // The save as written on disk.
    static nlohmann::json Written() {
        auto text = Mirelock::App::Utils::FileUtils::ReadPersistent(Persistence::SaveFile);
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }
    static std::size_t Cards(const nlohmann::json& w) {
        // The document is const, so these keys must exist: a const lookup does not create missing
        // ones. A save has to be on disk before this is called.
        return w["weapons"].size() + w["arrows"].size() + w["trinkets"].size();
    }
    // Cards and supplies held in all.
    static int Held(const nlohmann::json& w) {
        int n = static_cast<int>(Cards(w));
        for (const auto& [name, amount] : w["resources"].items()) n += amount.get<int>();
        return n;
    }
    // Whether the in-memory document has anything the file lacks.
    static bool AllWritten() {
        const nlohmann::json before = Written();
        Persistence::Commit();
        return Written() == before;
    }

    std::shared_ptr<VeskSaveJson> save;
};

TEST_F(DailyChestTileTest, SkipPriceIsTheCapOf65WhateverTimeIsLeftOrAPendingScenarioChest) {
    // The last entry leaves one minute. By the chest slots' time price a minute costs 1 gem, but
    // the tile stays at 65, which fits a price on the full day: 86400 / 250 is far above the cap.
    const std::vector<Duration> elapsed{Duration::FromSeconds(0), Duration::FromMinutes(1), Duration::FromHours(12),
                                        Duration::FromHours(23) + Duration::FromMinutes(59)};
    for (const Duration& ago : elapsed) {
        DailyStartedAgo(ago);
        auto* tile = Tile();
        Frames(1.0f / 60);
        EXPECT_TRUE(tile->gemsButton->ActiveSelf());
        EXPECT_FALSE(tile->uiItem->Enabled());
        EXPECT_EQ(tile->gemsButtonColorHandler->gemsPrice.amount, 65) << ago.TotalSeconds() << " s elapsed";
        EXPECT_EQ(tile->gemsButtonColorHandler->gemsPrice.supplyType, Supplies::CrystalShards);
        EXPECT_EQ(tile->timerText->Text().rfind(
                      Mirelock::App::Utils::VeskTextTab::Windows()["next_free_in"].value_or("next_free_in") + " ", 0),
                  0u);
        Engine().DestroyNow(&tile->Object());
    }
    // a chest slot's skip would be free here; the daily chest's is not
    Mirelock::App::Node::Nodes::Story()->FixedChestByScenario = Mirelock::UI::Chests::VeskChestContentDataObj{};
    auto* tile = Tile();
    Frames(1.0f / 60);
    EXPECT_EQ(tile->gemsButtonColorHandler->gemsPrice.amount, 65);
    Mirelock::App::Node::Nodes::Story()->FixedChestByScenario.reset();
}

TEST_F(DailyChestTileTest, ReadyClaimGrantsRestartsTheTimerAndCountsInOneWrittenSave) {
    DailyStartedAgo(Duration::FromHours(25));
    auto* tile = Tile();
    EXPECT_FALSE(tile->gemsButton->ActiveSelf());
    EXPECT_TRUE(tile->uiItem->Enabled());
    EXPECT_EQ(tile->timerText->Text(), "");
    // Taken before the tap so that the growth in holdings and the untouched rarity counters can be
    // measured against it.
    const nlohmann::json before = Written();
    const int opened = save->analytics.dailyChestsOpened;

    tile->HandleClick();
    // The first tap restarted the daily timer and no pass chest exists, so the second one has
    // nothing to claim.
    tile->HandleClick();  // a double tap
    EXPECT_EQ(Views(), 1u);
    const nlohmann::json after = Written();
    EXPECT_TRUE(AllWritten());
    EXPECT_EQ(after["analytics"]["dailyChestsOpened"], opened + 1);
    EXPECT_GT(Engine().ActiveScene().FindObjectsOfType<OpenChestView>().front()->RewardCount(), 0u);
    EXPECT_GT(Held(after), Held(before));
    auto daily = TimerJson::GetById(std::string(kDaily));
    ASSERT_TRUE(daily);
    // The new day counts from the moment of the claim. Counting from the old end would put the
    // start an hour back, as 25 hours had passed.
    EXPECT_EQ(daily->startDate, TimerJson::GetDateTimeNow());
    EXPECT_EQ(daily->interval, Duration::FromHours(24));
    // The tile must hold the restarted timer itself, or its countdown would follow an old one.
    EXPECT_EQ(tile->timerJson, daily);
    EXPECT_NE(tile->chestInst.Get(), nullptr);  // a fresh chest on the tile

    // The claim alone does not switch the tile; the next frame sees the running timer and brings
    // back the gems button.
    Frames(1.0f / 60);
    EXPECT_TRUE(tile->gemsButton->ActiveSelf());
    EXPECT_FALSE(tile->uiItem->Enabled());
    EXPECT_EQ(tile->gemsButtonColorHandler->gemsPrice.amount, 65);
    // the chest's own count of the chest table is not raised by the daily chest
    EXPECT_EQ(after["analytics"]["rarityChestsOpened"], before["analytics"]["rarityChestsOpened"]);
}

TEST_F(DailyChestTileTest, AReadyPassChestIsUsedFirstAndTheDailyTimerSecond) {
    struct Case {
        bool dailyReady;
        int claims;      // taps on the tile, each after the previous chest was claimed
        int granted;     // opening views in all
        bool passUsed;   // the pass chest restarted now for a day
        bool dailyUsed;  // the daily timer restarted now
    };
    // Two taps with both ready open two chests, pass first and daily second. With the daily timer
    // still running, the second tap opens nothing, so two taps give one chest.
    const std::vector<Case> cases{
        {true, 1, 1, true, false}, {true, 2, 2, true, true}, {false, 1, 1, true, false}, {false, 2, 1, true, false}};
    for (const Case& c : cases) {
        save = UsePreset(0, 2);
        save->RemoveTimerById(std::string(kPass));
        save->RemoveTimerById(std::string(kDaily));
        DailyStartedAgo(c.dailyReady ? Duration::FromHours(30) : Duration::FromHours(1));
        // Kept to tell a restarted daily timer from one that was left alone, since both are still
        // present after the taps.
        const Platform::DateTime dailyStart = TimerJson::GetById(std::string(kDaily))->startDate;
        PassChestReady();
        auto* tile = Tile();
        int granted = 0;
        for (int i = 0; i < c.claims; ++i) {
            const std::size_t views = Views();
            tile->HandleClick();
            // Counts only the view this tap added, so a refused tap adds zero.
            granted += static_cast<int>(Views() - views);
            for (auto* view : Engine().ActiveScene().FindObjectsOfType<OpenChestView>())
                Engine().DestroyNow(&view->Object());
        }
        const std::string label =
            std::string("daily ready ") + (c.dailyReady ? "yes" : "no") + ", " + std::to_string(c.claims) + " claims";
        EXPECT_EQ(granted, c.granted) << label;
        EXPECT_TRUE(AllWritten()) << label;
        auto pass = TimerJson::GetById(std::string(kPass));
        ASSERT_TRUE(pass) << label;
        EXPECT_EQ(pass->startDate == TimerJson::GetDateTimeNow() && pass->interval == Duration::FromDays(1), c.passUsed)
            << label;
        EXPECT_EQ(TimerJson::GetById(std::string(kDaily))->startDate != dailyStart, c.dailyUsed) << label;
        // Chests taken from the pass count as daily chests as well: two taps with both ready give
        // a counter of 2.
        EXPECT_EQ(Written()["analytics"]["dailyChestsOpened"], c.granted) << label;
        Engine().DestroyNow(&tile->Object());
    }
}

TEST_F(DailyChestTileTest, GemsButtonChargesOnlyWhatCanBePaidAndOnlyOnceForADoubleTap) {
    struct Case {
        int gems;
        int taps;
        int gemsAfter;
        std::size_t views;
    };
    // 64 is one short and 65 is just enough. 200 could pay for three chests, yet two taps leave
    // 200 - 65 = 135, so only the first is charged.
    const std::vector<Case> cases{{64, 1, 64, 0}, {0, 2, 0, 0}, {65, 1, 0, 1}, {200, 2, 135, 1}};
    for (const Case& c : cases) {
        // The view count covers the whole scene, so a view left by the case before would be
        // counted in this one.
        for (auto* view : Engine().ActiveScene().FindObjectsOfType<OpenChestView>())
            Engine().DestroyNow(&view->Object());
        save = UsePreset(0, 2);
        save->RemoveTimerById(std::string(kDaily));
        DailyStartedAgo(Duration::FromHours(2));
        SetGems(c.gems);
        const Platform::DateTime dailyStart = TimerJson::GetById(std::string(kDaily))->startDate;
        const nlohmann::json before = Written();
        auto* tile = Tile();
        // Toasts of earlier cases are still in the list; the baseline lets the check count only
        // the new ones.
        const std::size_t toasts = ShellTest::ToastTexts().size();
        for (int i = 0; i < c.taps; ++i) Pay(tile)->HandleClick();
        const std::string label = std::to_string(c.gems) + " gems, " + std::to_string(c.taps) + " taps";
        EXPECT_EQ(save->ValueOf(Supplies::CrystalShards), c.gemsAfter) << label;
        EXPECT_EQ(Written()["resources"]["CrystalShards"], c.gemsAfter) << label;
        EXPECT_EQ(Views(), c.views) << label;
        EXPECT_TRUE(AllWritten()) << label;
        // No view means the payment was refused. Then the counters, the cards and the timer must
        // be as before, and each tap must have raised its own toast: two taps with 0 gems give
        // two.
        if (c.views == 0) {
            EXPECT_EQ(Written()["analytics"], before["analytics"]) << label;
            EXPECT_EQ(Cards(Written()), Cards(before)) << label;
            EXPECT_EQ(TimerJson::GetById(std::string(kDaily))->startDate, dailyStart) << label;
            ASSERT_EQ(ShellTest::ToastTexts().size(), toasts + c.taps) << label;
            EXPECT_EQ(ShellTest::ToastTexts().back().rfind("Не хватает: ", 0), 0u) << label;
        } else {
            EXPECT_EQ(Written()["analytics"]["dailyChestsOpened"],
                      before["analytics"]["dailyChestsOpened"].get<int>() + 1)
                << label;
            // A paid chest restarts the daily timer from now, just as a free claim does, so the
            // two hours already waited are given up.
            EXPECT_EQ(TimerJson::GetById(std::string(kDaily))->startDate, TimerJson::GetDateTimeNow()) << label;
        }
        Engine().DestroyNow(&tile->Object());
    }
}

TEST_F(DailyChestTileTest, PayingWhileAPassChestIsReadyUsesThePassChestAndTheDailyTimerKeepsRunning) {
    DailyStartedAgo(Duration::FromHours(3));
    const Platform::DateTime dailyStart = TimerJson::GetById(std::string(kDaily))->startDate;
    PassChestReady();
    SetGems(100);
    auto* tile = Tile();
    EXPECT_FALSE(tile->uiItem->Enabled());  // the frame looks at the daily timer only
    EXPECT_TRUE(tile->gemsButton->ActiveSelf());
    Pay(tile)->HandleClick();
    EXPECT_EQ(Views(), 1u);
    // The full 65 is taken from 100 although the chest comes from the pass.
    EXPECT_EQ(Written()["resources"]["CrystalShards"], 35);
    // The daily timer keeps its three hours of progress, because only the timer of the chest that
    // was used is restarted.
    EXPECT_EQ(TimerJson::GetById(std::string(kDaily))->startDate, dailyStart);
    EXPECT_EQ(TimerJson::GetById(std::string(kPass))->startDate, TimerJson::GetDateTimeNow());
    EXPECT_TRUE(AllWritten());
}

TEST_F(DailyChestTileTest, TouchBeforeTheChestIsReadyOnlyAsksToWait) {
    DailyStartedAgo(Duration::FromHours(1));
    auto* tile = Tile();
    const nlohmann::json before = Written();
    tile->HandleClick();
    EXPECT_EQ(Views(), 0u);
    ASSERT_EQ(ShellTest::ToastTexts().size(), 1u);
    EXPECT_EQ(ShellTest::ToastTexts()[0],
              Mirelock::App::Utils::VeskTextTab::Windows()["please_wait"].value_or("please_wait"));
    // The whole document is compared, so a touch that comes too early may not change a timer or a
    // counter either.
    EXPECT_EQ(Written(), before);
}

TEST_F(DailyChestTileTest, PriceIsWhiteWhenItCanBePaidAndRedOtherwise) {
    struct Case {
        int price;
        int gems;
        bool red;
    };
    // Holding exactly the price counts as enough, and a price of 0 can be paid with no gems at
    // all.
    const std::vector<Case> cases{{0, 0, false}, {1, 0, true}, {65, 65, false}, {65, 64, true}};
    // White is the fallback for a colour string that can't be read. In that case red would equal
    // white and the two colour checks below would contradict each other, so the test would fail
    // and not pass by accident.
    const auto red = Platform::ColorRgba::FromHex(GemsButtonHandler::kCantPayColor, Platform::ColorRgba::White);
    for (const Case& c : cases) {
        SetGems(c.gems);
        auto* button = Engine().CreateObject("Gems")->AddComponent<GemsButtonHandler>();
        button->SetPrice({Supplies::CrystalShards, c.price});
        Frames(1.0f / 60);
        const auto* text = button->priceHandler->priceText.Get();
        EXPECT_EQ(text->Text(), std::to_string(c.price));
        EXPECT_EQ(text->Color() == red, c.red) << c.price << " of " << c.gems;
        EXPECT_EQ(text->Color() == Platform::ColorRgba::White, !c.red) << c.price << " of " << c.gems;
        // earning the missing gem recolours at once
        if (c.red) {
            // Adds just what is lacking, 65 - 64 = 1 in the last case. No frame runs before the
            // check, so the colour has to react to the change of the balance itself.
            save->Add(Supplies::CrystalShards, c.price - c.gems);
            EXPECT_EQ(text->Color(), Platform::ColorRgba::White) << c.price << " of " << c.gems;
        }
        Engine().DestroyNow(&button->Object());
    }
}

TEST_F(DailyChestTileTest, PremiumChestGemsTouchChargesThePriceOnce) {
    struct Case {
        int gems;
        int gemsAfter;
        std::size_t views;
    };
    // The cases fit a price of 250: 300 leaves 50, 500 leaves 250 though it would cover a second
    // charge, and 249 is refused with nothing taken.
    const std::vector<Case> cases{{300, 50, 1}, {500, 250, 1}, {249, 249, 0}};
    for (const Case& c : cases) {
        for (auto* view : Engine().ActiveScene().FindObjectsOfType<OpenChestView>())
            Engine().DestroyNow(&view->Object());
        SetGems(c.gems);
        auto* window = Mirelock::UI::Chests::LockedChestWindow::OpenForPremium("RareChest", {});
        // No frame runs between opening and paying, so this window must have its price from the
        // start, unlike the one opened from a chest slot.
        window->PayGems();
        EXPECT_EQ(save->ValueOf(Supplies::CrystalShards), c.gemsAfter) << c.gems << " gems";
        EXPECT_EQ(Views(), c.views) << c.gems << " gems";
        Frames(1.0f / 60);
    }
}

}  // namespace
}  // namespace MetaTest

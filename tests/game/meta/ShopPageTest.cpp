// The shop page of the main menu reached by touches: its rows in order, the premium tiles' titles, prices and
// price colours, and a premium chest bought through its window by touches on a small save, the save on disk
// checked after each step (a double tap buys once; a price the player can't pay charges nothing).
#include <gtest/gtest.h>

#include <algorithm>

#include "game/meta/chests/LockedChestWindow.h"
#include "game/meta/shop/DailyChestTile.h"
#include "game/meta/shop/EpicChestTile.h"
#include "game/meta/shop/GemsPriceButton.h"
#include "game/meta/shop/SeasonPass.h"
#include "game/shell/Lots.h"
#include "platform/draw/TextLabel.h"
#include "tests/game/meta/ShopFixture.h"

namespace MetaTest {
namespace {

using Mirelock::Json::Supplies;
using Mirelock::UI::Chests::LockedChestWindow;
using Mirelock::UI::Chests::Lots;
using Mirelock::UI::Shop::EpicChestButtonHandler;
using Mirelock::UI::Shop::EpicChestsLotsGroupWizard;
using Mirelock::UI::Shop::GemsButtonHandler;
using Mirelock::UI::Shop::PurchaseDailyChestButtonHandler;
using Mirelock::UI::Shop::ShopPageItem;
using Mirelock::UI::Shop::ShopTitleItem;
using Mirelock::UI::Shop::VeskPassBuyButton;
using Platform::Vec3;

const Platform::ColorRgba kRed = Platform::ColorRgba::FromHex(GemsButtonHandler::kCantPayColor, {});

class ShopPageTest : public ShopTestBase {
protected:
    std::vector<ShopPageItem*> Rows() { return shop->shopPageItems->Items(); }
    EpicChestButtonHandler* Tile(const std::string& lotId) {
        for (auto* tile : shop->Object().GetComponentsInChildren<EpicChestButtonHandler>())
            if (tile->LotId() == lotId) return tile;
        return nullptr;
    }
    // The middle of a tile's panel.
    static Vec3 Middle(const Platform::SceneComponent& part, const char* child) {
        return part.Object().FindChild(child)->Node().Position();
    }
    std::vector<LockedChestWindow*> OpenWindows() {
        std::vector<LockedChestWindow*> out;
        for (auto* w : Engine().ActiveScene().FindObjectsOfType<LockedChestWindow>())
            if (!w->IsClosed()) out.push_back(w);
        return out;
    }
    static int SkipTimeEvents() {
        auto events = ShellTest::SentEvents();
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [](const std::string& e) { return e.rfind("skipTime", 0) == 0; }));
    }
};

TEST_F(ShopPageTest, TheShopOpensFromTheMenuWithThePassTheDailyChestATitleAndThePremiumRow) {
    SetGems(300);
    OpenShop();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NE(rows[0]->Object().GetComponentInChildren<VeskPassBuyButton>(), nullptr);
    EXPECT_NE(rows[1]->Object().GetComponentInChildren<PurchaseDailyChestButtonHandler>(), nullptr);
    auto* title = dynamic_cast<ShopTitleItem*>(rows[2]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Title(), "Особые сундуки");
    EXPECT_NE(rows[3]->Object().GetComponent<EpicChestsLotsGroupWizard>(), nullptr);
    // the scroll length is the rows' total height, and the rows stack without gaps
    EXPECT_FLOAT_EQ(shop->shopScrollableArea->ContentLength(), shop->shopPageItems->GetTotalMainSize());
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_FLOAT_EQ(rows[i - 1]->Node().LocalPosition().y - rows[i]->Node().LocalPosition().y,
                        rows[i - 1]->GetMainSize(Quorvane::Match3::Items::Common::ItemsLayout::Vertical))
            << i;

    struct Case {
        const char* lotId;
        const char* title;
        int price;
        bool red;  // with 300 gems
    };
    const std::vector<Case> cases{{"RareChest", "Редкий сундук", 250, false},
                                  {"EpicChest", "Эпический сундук", 750, true},
                                  {"LegendaryChest", "Легендарный сундук", 1500, true}};
    for (const Case& c : cases) {
        auto* tile = Tile(c.lotId);
        ASSERT_NE(tile, nullptr) << c.lotId;
        EXPECT_EQ(tile->chestTitle->Text(), c.title);
        EXPECT_EQ(tile->gemsPriceHandler->Price().amount, c.price);
        EXPECT_EQ(tile->gemsPriceHandler->priceText->Text(), std::to_string(c.price));
        EXPECT_EQ(tile->gemsPriceHandler->priceText->Color() == kRed, c.red) << c.lotId;
        EXPECT_NE(tile->chestInst.Get(), nullptr) << c.lotId;
    }
    // earning gems recolours the tiles that can now be paid
    Save()->Add(Supplies::CrystalShards, 500);
    EXPECT_NE(Tile("EpicChest")->gemsPriceHandler->priceText->Color(), kRed);
    EXPECT_EQ(Tile("LegendaryChest")->gemsPriceHandler->priceText->Color(), kRed);
}

TEST_F(ShopPageTest, APremiumChestIsBoughtOnceByTouchesAndWhatCanNotBePaidChargesNothing) {
    SetGems(300);
    OpenShop();
    const nlohmann::json start = Written();
    const Lots::EpicChestData& rare = Lots::Get("RareChest");

    // 1. the tile opens the window; nothing is written
    Tap(Middle(*Tile("RareChest"), "Frame"));
    auto windows = OpenWindows();
    ASSERT_EQ(windows.size(), 1u);
    LockedChestWindow* window = windows[0];
    EXPECT_EQ(window->epicChestKey, "RareChest");
    EXPECT_EQ(window->chestTitle->Text(), "Редкий сундук");
    EXPECT_EQ(window->itemsAmount->Text(), std::to_string(rare.itemsMin) + "-" + std::to_string(rare.itemsMax));
    Frames(2);
    EXPECT_EQ(window->gemsButtonHandler->priceHandler->priceText->Text(), "250");
    EXPECT_NE(window->chestInst.Get(), nullptr);
    EXPECT_EQ(Written(), start);

    // 2. a double tap on the buy button pays once and grants once, in one written save
    const Vec3 buy = window->gemsButton->Node().Position();
    Tap(buy);
    Tap(buy);
    EXPECT_TRUE(OpenWindows().empty());
    ASSERT_EQ(Views().size(), 1u);
    nlohmann::json bought = Written();
    EXPECT_EQ(bought["resources"]["CrystalShards"], 50);
    EXPECT_GE(Cards(bought), Cards(start) + static_cast<std::size_t>(rare.itemsMin));
    EXPECT_LE(Cards(bought), Cards(start) + static_cast<std::size_t>(rare.itemsMax));
    EXPECT_EQ(bought["analytics"], start["analytics"]);  // premium chests are not counted
    EXPECT_EQ(SkipTimeEvents(), 1);
    EXPECT_TRUE(AllWritten());
    Views()[0]->Claim();
    Seconds(1.0f);
    ASSERT_TRUE(Views().empty());

    // 3. a price that can't be paid: the missing-amount message, nothing charged or granted, skipTime all the same
    bought = Written();
    Tap(Middle(*Tile("LegendaryChest"), "Frame"));
    ASSERT_EQ(OpenWindows().size(), 1u);
    Frames(2);
    EXPECT_EQ(OpenWindows()[0]->gemsButtonHandler->priceHandler->priceText->Color(), kRed);
    Tap(OpenWindows()[0]->gemsButton->Node().Position());
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_TRUE(Views().empty());
    ASSERT_FALSE(ShellTest::ToastTexts().empty());
    EXPECT_EQ(ShellTest::ToastTexts().back().rfind("Не хватает: ", 0), 0u) << ShellTest::ToastTexts().back();
    EXPECT_EQ(Written(), bought);
    EXPECT_EQ(SkipTimeEvents(), 2);
    EXPECT_TRUE(AllWritten());

    // 4. the close button leaves without buying
    Seconds(3.0f);  // the message goes
    Tap(Middle(*Tile("RareChest"), "Frame"));
    ASSERT_EQ(OpenWindows().size(), 1u);
    Tap(OpenWindows()[0]->Object().FindChild("Body/Close")->Node().Position());
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_TRUE(Views().empty());
    EXPECT_EQ(Written(), bought);
    EXPECT_EQ(SkipTimeEvents(), 2);
}

TEST_F(ShopPageTest, TheDailyTileClaimsTheReadyChestOfANewSaveByATouch) {
    OpenShop();
    const nlohmann::json start = Written();
    auto* daily = InShop<PurchaseDailyChestButtonHandler>();
    ASSERT_NE(daily, nullptr);
    ASSERT_TRUE(daily->IsReady());
    EXPECT_FALSE(daily->gemsButton->ActiveSelf());
    Tap(Middle(*daily, "Frame"));
    ASSERT_EQ(Views().size(), 1u);
    const nlohmann::json claimed = Written();
    EXPECT_EQ(claimed["analytics"]["dailyChestsOpened"], start["analytics"]["dailyChestsOpened"].get<int>() + 1);
    EXPECT_GT(Views()[0]->RewardCount(), 0u);
    EXPECT_NE(claimed["timers"]["DailyChest"], start["timers"]["DailyChest"]);
    Views()[0]->Claim();
    Seconds(1.0f);
    EXPECT_TRUE(daily->gemsButton->ActiveSelf());
    EXPECT_EQ(daily->gemsButtonColorHandler->gemsPrice.amount, 65);
    EXPECT_EQ(daily->timerText->Text().rfind("Следующий бесплатный через ", 0), 0u) << daily->timerText->Text();
}

}  // namespace
}  // namespace MetaTest

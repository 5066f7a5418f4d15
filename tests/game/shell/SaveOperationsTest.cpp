/*
 * Exercises the operations that change a save during play: spending and adding supplies, filling
 * chest slots, equipping boosters, tempering and levelling weapons, and the presets that
 * development starts from. Most tests work on the document that SetUp obtains from UsePreset, and
 * rely on its starting amounts. Effects are observed in three ways: in the document's fields,
 * through the static events of VeskSaveJson, and in toasts or log lines. Chest timers live in the
 * same document as the chests, linked by id, so both sides must change together.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/shell/CardHandles.h"
#include "game/shell/DevSaveFactory.h"
#include "game/shell/ShellHooks.h"
#include "platform/core/Log.h"

namespace {

using Mirelock::App::Json::DevSaveFactory;
using Mirelock::App::Json::Persistence;
using Mirelock::Json::Supplies;
using Mirelock::Json::VeskSaveJson;
using Mirelock::UI::CardUI::CardUITemplateHolder;

class SaveOperationsTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        // An override replaces the base version, so the base set-up runs only because it is called
        // here, ahead of the preset.
        ShellTestBase::SetUp();
        // The tests below count on the amounts of this preset: 500 Souls, 30 CrystalShards and 10
        // VeskEnergy.
        _save = UsePreset(0, 1);
    }
    std::shared_ptr<VeskSaveJson> _save;
};

TEST_F(SaveOperationsTest, SpendingTheExactAmountLeavesZeroAndTheListenersSeeItAfterTheSuccessAction) {
    std::vector<std::string> order;
    // The listener receives the new amount, not the change. The subscription is declared after the
    // vector, so it is destroyed first.
    Platform::ScopedSubscription<Supplies, int> sub(VeskSaveJson::SuppliesAmountChanged, [&](Supplies kind, int n) {
        order.push_back(std::string(Mirelock::Json::NameOf(kind)) + "=" + std::to_string(n));
    });
    _save->Spend(
        Supplies::Souls, 500, [&] { order.push_back("success"); }, [&] { order.push_back("failure"); });
    EXPECT_EQ(order, (std::vector<std::string>{"success", "Souls=0"}));
    EXPECT_EQ(_save->ValueOf(Supplies::Souls), 0);
}

TEST_F(SaveOperationsTest, AFailedSpendNamesTheFullPriceRunsTheFailureActionAndKeepsTheAmount) {
    _save->Spend(Supplies::CrystalShards, 27);  // 3 left of 30
    bool failed = false;
    int events = 0;
    Platform::ScopedSubscription<Supplies, int> sub(VeskSaveJson::SuppliesAmountChanged,
                                                    [&](Supplies, int) { ++events; });
    // The toast gives the whole price, 5, and the amount held, 3, not the missing 2. No event is
    // raised, since the amount stays as it was.
    _save->Spend(Supplies::CrystalShards, 5, {}, [&] { failed = true; });
    EXPECT_TRUE(failed);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(_save->ValueOf(Supplies::CrystalShards), 3);
    const auto toasts = ShellTest::ToastTexts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], "Не хватает: CrystalShards!\nНужно 5 (<color=#FF3F56>3</color> )");
    // By text id a failure only logs.
    Platform::LogCapture capture;
    bool ran = false;
    _save->Spend("HealPotionBooster", 1, [&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(capture.Contains("no money for that!"));
    // Still the one toast from the failed spend by kind.
    EXPECT_EQ(ShellTest::ToastTexts().size(), 1u);
}

TEST_F(SaveOperationsTest, ValueOfByTextCreatesNoKeyButByKindDoes) {
    EXPECT_EQ(_save->ValueOf(std::string_view("PrayerBooster")), 0);
    EXPECT_FALSE(_save->resources.contains("PrayerBooster"));
    EXPECT_FALSE(_save->HasAny("PrayerBooster"));
    // Must run before the lookup by kind below, which creates the key with 0 and would end the
    // throwing. HasAny answers false for a missing key, but HasEnough doesn't tolerate one.
    EXPECT_THROW((void)_save->HasEnough("PrayerBooster", 1), std::out_of_range);
    EXPECT_EQ(_save->ValueOf(Supplies::PrayerBooster), 0);
    EXPECT_TRUE(_save->resources.contains("PrayerBooster"));
    _save->Add("PrayerBooster", 2);
    EXPECT_TRUE(_save->HasEnough("PrayerBooster", 2));
    // Keys appear in the order of first use.
    std::vector<std::string> keys;
    for (const auto& [k, v] : _save->resources) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"VeskEnergy", "Souls", "CrystalShards", "PrayerBooster"}));
    EXPECT_EQ(VeskSaveJson::GetMaxOf(Supplies::VeskEnergy), 10);
    // Souls report 0 although the preset holds 500, so a maximum of 0 can't be read as an upper
    // limit.
    EXPECT_EQ(VeskSaveJson::GetMaxOf(Supplies::Souls), 0);
}

TEST_F(SaveOperationsTest, ChestsTakeTheFirstFreeSlotAndAFifthIsRefused) {
    // Four empty slots, and the number stays four: an empty slot is a null entry, not a shorter
    // list.
    _save->chests = {nullptr, nullptr, nullptr, nullptr};
    for (const char* lot : {"WoodenChest", "GoldenChest", "PurpleChest"}) EXPECT_TRUE(_save->AddChest(lot, -1));
    // Frees a slot in the middle while slot 3 is also empty; the next chest must land in 1, the
    // lower of the two.
    _save->ClearChest(1);
    EXPECT_TRUE(_save->AddChest("DailyChest", -1));
    EXPECT_EQ(_save->chests[1]->lotId, "DailyChest");
    // The -1 isn't stored: the chest gets a waiting time of 900 instead, and the timer isn't
    // started. An explicit time, such as 15 below, is stored as given and starts the timer
    // immediately.
    EXPECT_EQ(_save->chests[1]->timerSeconds, 900);
    EXPECT_FALSE(_save->chests[1]->timerId.has_value());  // not started
    EXPECT_TRUE(_save->AddChest("WoodenChest", 15));
    EXPECT_EQ(_save->chests[3]->timerSeconds, 15);
    ASSERT_TRUE(_save->chests[3]->timerId.has_value());
    EXPECT_TRUE(_save->chests[3]->timerId->starts_with("Chest_"));
    // Six characters of prefix and eleven more make 17.
    EXPECT_EQ(_save->chests[3]->timerId->size(), 17u);
    EXPECT_TRUE(_save->chests[3]->IsInProgress());
    EXPECT_FALSE(_save->AddChest("GoldenChest", -1));
    // All four slots are taken here, and still an unknown lot throws instead of returning false:
    // the lot is looked up before a full row is reported.
    EXPECT_THROW(_save->AddChest("NoSuchChest", -1), std::out_of_range);
    // Clearing a started chest removes its timer.
    const std::string timer = *_save->chests[3]->timerId;
    _save->ClearChest(3);
    EXPECT_FALSE(_save->timers.contains(timer));
}

TEST_F(SaveOperationsTest, NextBattleChest) {
    // Away from map 0, where the level has a say too, as the end of this test shows; here the
    // count of received chests decides.
    _save->location->mapIndex = 1;
    struct Case {
        int received;
        const char* lot;
    };
    // In these cases 5 and 105 give the golden chest, 21 and 42 the purple one. 105 is 5 times 21,
    // so the golden rule wins where both fit. 0 is divisible by everything and yet gives a wooden
    // chest, so it needs its own exception.
    for (const Case& c : {Case{0, "WoodenChest"}, Case{5, "GoldenChest"}, Case{21, "PurpleChest"},
                          Case{42, "PurpleChest"}, Case{105, "GoldenChest"}, Case{7, "WoodenChest"}}) {
        _save->analytics.chestsReceived = c.received;
        EXPECT_EQ(_save->NextChestLotId(), c.lot) << c.received;
    }
    _save->location = std::make_shared<Mirelock::App::Json::VeskKnightLocation>(
        Mirelock::App::Json::VeskKnightLocation::FromLevelNumber(8, 0));
    // The count is still 7 from the last case, which gave a wooden chest; level 8 of map 0 alone
    // turns it golden, and level 7 doesn't.
    EXPECT_EQ(_save->NextChestLotId(), "GoldenChest");
    _save->location->SetLevel(7);
    EXPECT_EQ(_save->NextChestLotId(), "WoodenChest");
}

TEST_F(SaveOperationsTest, EquipmentQueriesAndBoosterSlots) {
    auto mid = DevSaveFactory::Get(-1, 1);  // the intro save has spells in every shape
    const std::string spell = mid->trinkets[1]->id;
    EXPECT_TRUE(mid->IsEquipped(spell));  // in "trinketMap" though no hero carries it
    EXPECT_TRUE(mid->IsWeaponEquipped(mid->weapons[0]->id));
    EXPECT_FALSE(mid->IsEquipped("0123"));

    auto* obj = Engine().CreateObject("HealPotionBooster");
    auto* holder = obj->AddComponent<CardUITemplateHolder>();
    // The holder is its own template, so the name given to the object is the text that ends up in
    // the slots.
    holder->template_ = Platform::Ref<Platform::SceneObject>(obj);
    int choices = 0;
    Mirelock::App::ShellHooks::SelectBoosterSlot = [&](CardUITemplateHolder&) { ++choices; };
    // The same booster may fill all three slots; no check for duplicates stops it.
    for (int i = 0; i < 3; ++i) _save->EquipBooster(*holder);
    EXPECT_EQ(*_save->boosterMap["2"], "HealPotionBooster");
    EXPECT_TRUE(_save->IsBoosterEquipped("HealPotionBooster"));
    _save->EquipBooster(*holder);  // a fourth: the slot choice, nothing changes here
    EXPECT_EQ(choices, 1);
    // With the same booster in every slot its name can't tell which one to empty, so the holder's
    // slot key decides.
    holder->SetSlotKey("1");
    _save->UnequipBooster(*holder);
    EXPECT_FALSE(_save->boosterMap["1"].has_value());
}

TEST_F(SaveOperationsTest, TemperingAndLevelUp) {
    auto weapon = _save->weapons[0];
    weapon->level = 20;
    std::vector<std::string> levelled;
    Platform::ScopedSubscription<const std::string&, const std::shared_ptr<Mirelock::App::Json::VeskWeaponJson>&> sub(
        VeskSaveJson::WeaponLevelUpEvent,
        [&](const std::string& id, const std::shared_ptr<Mirelock::App::Json::VeskWeaponJson>&) {
            levelled.push_back(id);
        });
    _save->TemperWeapon(weapon->id);
    // Tempering trades levels for a higher stage: 20 falls back to 1 while the stage rises to 2.
    EXPECT_EQ(weapon->level, 1);
    EXPECT_EQ(weapon->tempering, 2);

    // A card of rarity Uncommon at tempering 2: cap 30.
    struct Card : Platform::SceneComponent, Mirelock::UI::CardUI::IVeskCard {
        Mirelock::UI::CardUI::Stats stats;
        std::string Name() const override { return "Dagger_1"; }
        Mirelock::UI::CardUI::Stats* GetStats() override { return &stats; }
        std::string Title() const override { return "Кинжал"; }
        std::string Desc() const override { return ""; }
        void Equip(CardUITemplateHolder&) override {}
    } card;
    card.stats.rarity = Mirelock::UI::CardUI::Rarity::Uncommon;
    // The pair is levels gained and experience left over: 1 + 5 = 6, with 40 kept. The card
    // supplies the rarity that the cap depends on.
    _save->LevelUpTrinketOrWeaponAt(weapon->id, card, {5, 40});
    EXPECT_EQ(weapon->level, 6);
    EXPECT_EQ(weapon->experience, 40);
    _save->LevelUpTrinketOrWeaponAt(weapon->id, card, {50, 40});
    // 6 + 50 would be 56, so the cap of 30 cuts it.
    EXPECT_EQ(weapon->level, 30);
    EXPECT_EQ(weapon->experience, 0);  // at the cap the rest is dropped
    // One tempering and two level-ups add up to three events, so listeners can't take an event to
    // mean that the level rose.
    EXPECT_EQ(levelled.size(), 3u);
}

TEST_F(SaveOperationsTest, Presets) {
    auto afterIntro = DevSaveFactory::Get(0, 1);
    EXPECT_EQ(afterIntro->knightsMap.size(), 1u);
    EXPECT_TRUE(afterIntro->arrows.empty());
    EXPECT_TRUE(afterIntro->trinkets.empty());
    // The slot is present but empty: the maps hold optional ids, and no value means nothing is
    // equipped.
    EXPECT_FALSE(afterIntro->arrowsMap["0"].has_value());
    EXPECT_FALSE(afterIntro->trinketMap["square"].has_value());
    EXPECT_EQ(afterIntro->ValueOf(Supplies::Souls), 500);
    EXPECT_EQ(afterIntro->ValueOf(Supplies::CrystalShards), 30);
    EXPECT_EQ(afterIntro->ValueOf(Supplies::VeskEnergy), 10);
    EXPECT_EQ(afterIntro->chests[0], nullptr);
    EXPECT_TRUE(afterIntro->timers["DailyChest"]->IsReady());

    auto seven = DevSaveFactory::Get(0, 7);
    EXPECT_EQ(seven->knightsMap.size(), 2u);
    EXPECT_TRUE(seven->knightsMap.contains("Mage"));
    ASSERT_EQ(seven->weapons.size(), 3u);
    EXPECT_EQ(seven->weapons[1]->name, "Dagger_17");
    EXPECT_EQ(seven->weapons[2]->name, "MageStuff");
    // Asserted, not expected, because the lines below dereference the chest and a null would crash
    // the whole run.
    ASSERT_NE(seven->chests[0], nullptr);
    EXPECT_EQ(seven->chests[0]->lotId, "WoodenChest");
    EXPECT_FALSE(seven->chests[0]->timerId.has_value());

    auto mid = DevSaveFactory::Get(1, 1);
    EXPECT_EQ(mid->knights.size(), 3u);
    EXPECT_EQ(mid->location->ToEventLabel(), "00001001");
    EXPECT_EQ(mid->location->openedMaps, (std::vector<int>{0, 1}));

    auto boss = DevSaveFactory::Get(-1, 1);
    EXPECT_EQ(boss->location->mapIndex, -1);
    EXPECT_EQ(boss->knightsMap.size(), 3u);
    // Each call builds a new document, so two calls with the same arguments agree in content but
    // not in user id.
    EXPECT_NE(boss->analytics.userId, DevSaveFactory::Get(-1, 1)->analytics.userId);  // each player their own id
}

}  // namespace

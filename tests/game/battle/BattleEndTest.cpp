// The battle's end on screen: the defeat window with its revive for gems, the victory window with its reward, the
// back button with its confirmation and the back key, leaving for the menu, and the soul counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/core/M3Core.h"
#include "engine/goals_ui/DropMaster.h"
#include "game/battle/end/BackToMenuButtonHandler.h"
#include "game/battle/end/DefeatWindow.h"
#include "game/battle/end/VeskSoulKeeper.h"
#include "game/battle/end/VictoryWindow.h"
#include "game/battle/enemy/VeskChest.h"
#include "game/battle/field/BattlefieldHandler.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/draw/TextLabel.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/Input.h"

namespace BattleTest {
namespace {

using Mirelock::Battlefield::Board::Knight::Enemy::VeskChest;
using Mirelock::Battlefield::Final::BackToMenuButtonHandler;
using Mirelock::Battlefield::Final::DefeatWindow;
using Mirelock::Battlefield::Final::VeskSoulKeeper;
using Mirelock::Battlefield::Final::VictoryWindow;
using Mirelock::Json::Supplies;
using Mirelock::UI::MessageWindow;

// The battle lab with the game's own end windows and a scene loader that records what it was asked to load.
class BattleEndTest : public BattleLabBase {
protected:
    // The order matters: the base SetUp installs hooks that only count the end windows, and the
    // Reset after it drops them so the game's real windows open. The base's victoryWindows and
    // defeatWindows counters therefore stay at 0 in these tests.
    void SetUp() override {
        BattleLabBase::SetUp();
        BattleWindows::Reset();
        // The recorder only appends the name and loads nothing, so the battle's objects can still
        // be read after a test has left for the menu.
        Mirelock::App::ShellHooks::LoadSceneInBackground = [this](const std::string& scene) {
            loadedScenes.push_back(scene);
        };
        // This is a static member that outlives a test. A chest id left by an earlier test would
        // put a chest into the next reward, so it is cleared at both ends.
        VeskChest::gotChestLotId.reset();
    }
    void TearDown() override {
        VeskChest::gotChestLotId.reset();
        BattleLabBase::TearDown();
    }

    // Open windows whose object name starts with the prefix, not closing.
    std::vector<MessageWindow*> Open(const std::string& prefix) {
        // Matching at position 0 only makes this a starts-with test. Windows that are closing may
        // still be in the scene, so isClosedAlready filters them out.
        std::vector<MessageWindow*> out;
        for (auto* w : Engine().ActiveScene().FindObjectsOfType<MessageWindow>())
            if (w->Object().Name().rfind(prefix, 0) == 0 && !w->isClosedAlready) out.push_back(w);
        return out;
    }
    // A missing label yields a readable text, so a comparison fails with a message instead of
    // dereferencing null.
    static std::string Text(const Platform::Ref<Platform::TextLabel>& label) {
        return label ? label->Text() : std::string("<no label>");
    }
    // The key is held for one frame and released for another, so a second call counts as a new
    // press and not as a key still held.
    void PressBack() {
        Engine().GetInput().InjectKeyDown(Platform::KeyCode::Escape);
        Engine().AdvanceFrames(1);
        Engine().GetInput().InjectKeyUp(Platform::KeyCode::Escape);
        Engine().AdvanceFrames(1);
    }
    // The lab's battle lost: one hero left and killed.
    void Lose() {
        // The damage is far above any hero's health here, so one hit kills. The second of game
        // time lets the damage routine and the opening of the defeat window play out.
        Enemy("Slime", {2, 3});
        VeskKnight* rogue = Hero("Rogue", {0, 0});
        rogue->StartRoutine(rogue->TakeDamage(100000, {}, {}));
        Engine().Advance(1.0f);
    }

    // An analytics event of that name was sent (with or without a label).
    static bool Sent(const std::string& name) {
        // The colon keeps longer names apart: "fail" matches "fail" and "fail:x", but not
        // "failed".
        const std::vector<std::string> events = ShellTest::SentEvents();
        return std::any_of(events.begin(), events.end(),
                           [&name](const std::string& e) { return e == name || e.rfind(name + ":", 0) == 0; });
    }

    // Names in the order they were requested. Comparing the whole vector also catches a scene
    // loaded twice.
    std::vector<std::string> loadedScenes;
};

TEST_F(BattleEndTest, TheDefeatWindowOffersTheReviveForItsPriceAndKeepsOpenWhenTheGemsAreShort) {
    LoadLab();
    auto save = Save();
    // This amount must stay below the revive price, while the 40 gems of the next test must cover
    // it. A change of price has to respect both.
    save->resources["CrystalShards"] = 34;
    Lose();
    ASSERT_EQ(Open("DefeatWindow").size(), 1u);
    // Open finds the generic MessageWindow; the DefeatWindow is a separate component on the same
    // object.
    auto* defeat = Open("DefeatWindow")[0]->Object().GetComponent<DefeatWindow>();
    ASSERT_NE(defeat, nullptr);
    EXPECT_EQ(Text(defeat->reviveText), "Воскресить героев за 50?");
    EXPECT_EQ(defeat->messageWindow->CancelText(), "Уйти");
    EXPECT_EQ(DefeatWindow::Price().supplyType, Supplies::CrystalShards);
    // Only the leading amount and the space after it are compared, so whatever follows in the
    // label is free to change.
    EXPECT_EQ(Text(defeat->priceTextMesh).rfind(std::to_string(DefeatWindow::Price().amount) + " ", 0), 0u);
    EXPECT_TRUE(Sent("fail"));

    // One gem short: the missing-amount message, nothing spent, the window stays and nobody comes back.
    defeat->Revive();
    // Time has to pass before the checks, or a late close or revive would go unnoticed.
    Engine().Advance(1.0f);
    EXPECT_EQ(save->ValueOf(Supplies::CrystalShards), 34);
    EXPECT_EQ(Open("DefeatWindow").size(), 1u);
    EXPECT_FALSE(ShellTest::ToastTexts().empty());
    // Both outcomes are accepted: the fallen hero has left the list, or is still in it without
    // health.
    EXPECT_TRUE(battle->waves->knights.empty() ||
                std::none_of(battle->waves->knights.begin(), battle->waves->knights.end(),
                             [](const auto& k) { return k && k->hp > 0; }));
}

TEST_F(BattleEndTest, ARevivePaysTheGemsClosesTheWindowAndBringsEveryHeroBackAtHalfHealth) {
    LoadLab();
    auto save = Save();
    save->resources["CrystalShards"] = 40;
    Lose();
    auto windows = Open("DefeatWindow");
    ASSERT_EQ(windows.size(), 1u);
    // The price button's tap.
    Platform::SceneObject* button = windows[0]->Object().FindChild("Body")->FindChild("Revive");
    ASSERT_NE(button, nullptr);
    // This goes through the button's own component, whereas the test above calls Revive directly,
    // so the wiring from button to window is covered as well.
    button->GetComponent<Mirelock::Battlefield::Final::ReviveGemsButton>()->HandleClick();
    Engine().Advance(1.0f);
    EXPECT_EQ(save->ValueOf(Supplies::CrystalShards), 40 - DefeatWindow::Price().amount);
    EXPECT_TRUE(Open("DefeatWindow").empty());
    // The expected number comes from the save and not from the field: only the Rogue stood there,
    // yet every hero in knightsMap returns.
    ASSERT_EQ(battle->waves->knights.size(), save->knightsMap.size());
    for (const auto& knight : battle->waves->knights) {
        SCOPED_TRACE(knight->knightName);
        // The cast cuts the fraction off, so a maxHP of 75 gives 37.
        EXPECT_EQ(knight->hp, static_cast<int>(0.5f * static_cast<float>(knight->maxHP)));
    }
    EXPECT_EQ(battle->Result(), BattleScene::Outcome::Playing);
    EXPECT_TRUE(Sent("revive"));
    // The spend is written.
    const auto text = Platform::FileSystem::ReadAllText(
        Platform::FileSystem::PersistentFile(Mirelock::App::Json::Persistence::SaveFile));
    ASSERT_TRUE(text);
    // The amount is parsed from the file again, because the save in memory would show the spend
    // even if nothing had been written.
    EXPECT_EQ(Mirelock::App::Json::Persistence::ReadSaveText(*text, "save")->ValueOf(Supplies::CrystalShards),
              40 - DefeatWindow::Price().amount);
    EXPECT_TRUE(loadedScenes.empty());
}

TEST_F(BattleEndTest, LeavingTheDefeatWindowLoadsTheMenu) {
    LoadLab();
    Lose();
    auto windows = Open("DefeatWindow");
    ASSERT_EQ(windows.size(), 1u);
    // Cancel is the leave button of this window, as its CancelText shows in the first test.
    windows[0]->CancelButtonClick();
    Engine().Advance(1.0f);
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"VeskUI"});
    EXPECT_FALSE(battle->core->allowChecks);
}

TEST_F(BattleEndTest, TheVictoryWindowListsAndGrantsTheSoulsButNotTheChestAlreadyInItsSlot) {
    LoadLab();
    auto save = Save();
    // Both amounts are read before the win, since the checks below compare against what the save
    // held already.
    const int souls = save->ValueOf(Supplies::Souls);
    const int chests = save->ValueOf(Supplies::WoodenChest);
    VeskChest::gotChestLotId = "WoodenChest";
    battle->soulKeeper->SetSouls(17);
    VeskKnight* slime = Enemy("Slime", {2, 3});
    VeskKnight* chest = Enemy("Chest", {4, 4});
    Hero("Rogue", {0, 0});
    slime->StartRoutine(slime->TakeDamage(100000, {}, {}));
    // With the chest still standing the battle is not won, so the slime's death alone must open
    // nothing.
    Engine().Advance(0.6f);
    EXPECT_TRUE(Open("VictoryWindow").empty());
    // The last, the chest.
    chest->StartRoutine(chest->TakeDamage(100000, {}, {}));
    Engine().Advance(2.0f);
    auto windows = Open("VictoryWindow");
    ASSERT_EQ(windows.size(), 1u);
    auto* victory = windows[0]->Object().GetComponent<VictoryWindow>();
    ASSERT_NE(victory, nullptr);
    const std::string lines = Text(victory->rewardText);
    EXPECT_NE(lines.find("Деревянный сундук: 1"), std::string::npos) << lines;
    // The slime's souls count too.
    const int counted = battle->soulKeeper->Souls();
    EXPECT_GT(counted, 17);
    EXPECT_NE(lines.find("Души: " + std::to_string(counted)), std::string::npos) << lines;
    // Listing and granting differ here: the souls are added to the save, while the chest named in
    // the window leaves its count unchanged.
    EXPECT_EQ(save->ValueOf(Supplies::Souls), souls + counted);
    EXPECT_EQ(save->ValueOf(Supplies::WoodenChest), chests);

    windows[0]->OkButtonClick();
    Engine().Advance(1.0f);
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"VeskUI"});
}

TEST_F(BattleEndTest, ARewardHasTheChestOnlyWhenOneWasPlacedAndShardsThreeTimesInFour) {
    // SetUp cleared the chest id, so the souls come first in the list. MakeReward is static and
    // needs no battle, hence no LoadLab.
    auto none = VictoryWindow::MakeReward(5);
    ASSERT_FALSE(none.inventoryItems.empty());
    EXPECT_EQ(none.inventoryItems[0].supplyType, Supplies::Souls);
    EXPECT_EQ(none.inventoryItems[0].amount, 5);

    // A placed chest takes index 0. The list never falls below two entries even for 0 souls, so a
    // third entry can only be the shards.
    VeskChest::gotChestLotId = "GoldenChest";
    int withShards = 0;
    // The slots are indexed by the amount itself; 1 to 4 are used.
    std::vector<int> amounts(6, 0);
    const int draws = 400;
    for (int i = 0; i < draws; ++i) {
        auto reward = VictoryWindow::MakeReward(0);
        ASSERT_GE(reward.inventoryItems.size(), 2u);
        EXPECT_EQ(reward.inventoryItems[0].supplyType, Supplies::GoldenChest);
        if (reward.inventoryItems.size() == 3) {
            ++withShards;
            ASSERT_EQ(reward.inventoryItems[2].supplyType, Supplies::CrystalShards);
            const int amount = reward.inventoryItems[2].amount;
            // This check also guards the index into amounts just below.
            ASSERT_TRUE(amount >= 1 && amount <= 4) << amount;
            ++amounts[static_cast<std::size_t>(amount)];
        }
    }
    // 0.75 of 400 draws is 300, and the tolerance accepts about 268 to 332. That is more than
    // three standard deviations, so chance alone rarely breaks it.
    EXPECT_NEAR(static_cast<double>(withShards) / draws, 0.75, 0.08);
    for (int a = 1; a <= 4; ++a) EXPECT_GT(amounts[static_cast<std::size_t>(a)], 0) << a;
}

TEST_F(BattleEndTest, TheBackKeyAsksOnceWhileTheConfirmationIsOpenAndAgainAfterItWasCancelled) {
    LoadLab();
    PressBack();
    auto windows = Open("MessageWindow");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->TitleText(), "Покинуть бой");
    EXPECT_EQ(windows[0]->MessageText(), "Уже уходите?\n\nВесь прогресс этого боя будет потерян.");
    PressBack();
    EXPECT_EQ(Open("MessageWindow").size(), 1u) << "the open confirmation keeps the key";
    windows[0]->CancelButtonClick();
    Engine().Advance(1.0f);
    EXPECT_TRUE(Open("MessageWindow").empty());
    EXPECT_TRUE(loadedScenes.empty());
    PressBack();
    windows = Open("MessageWindow");
    ASSERT_EQ(windows.size(), 1u);
    windows[0]->OkButtonClick();
    // The two steps bracket the delay: nothing is loaded 0.2 s after the confirmation, and the
    // menu is requested by 0.7 s.
    Engine().Advance(0.2f);
    EXPECT_TRUE(loadedScenes.empty()) << "the loading view shows a moment first";
    Engine().Advance(0.5f);
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"VeskUI"});
}

TEST_F(BattleEndTest, DuringTheMapTestTheBackButtonLeavesAtOnceForTheMap) {
    LoadLab();
    auto test = Save();
    // The hook is set after LoadLab, so the lab itself loads as usual. The lambda holds its own
    // shared pointer, which keeps the save alive as long as the hook exists.
    Mirelock::App::ShellHooks::MapTestSave = [test] { return test; };
    battle->backButton->HandleClick();
    EXPECT_TRUE(Open("MessageWindow").empty());
    Engine().Advance(1.0f);
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"VeskMap"});
}

TEST_F(BattleEndTest, TheSoulKeeperCountsEachDropUpInAboutFiftyFrames) {
    LoadLab();
    VeskSoulKeeper& keeper = *battle->soulKeeper;
    struct Case {
        int souls, step, frames;
    };
    // The rows fit a step of souls / 50 rounded down, but at least 1: 120 gives 2 and needs 60
    // frames, while 30 would give 0 and so counts by 1 for 30 frames.
    for (const Case& c : {Case{120, 2, 60}, Case{30, 1, 30}, Case{500, 10, 50}, Case{1, 1, 1}}) {
        SCOPED_TRACE(c.souls);
        keeper.SetSouls(0);
        Drops::DropMaster::ResourceDroppedEvent.Raise("Souls", c.souls);
        // Raised after the souls, this would change the step or the total if the keeper did not
        // look at the resource's name.
        Drops::DropMaster::ResourceDroppedEvent.Raise("CrystalShards", 7);  // not a soul
        EXPECT_EQ(keeper.step, c.step);
        // Stopping one frame early pins the exact length: for 120 souls, 59 frames of 2 reach 118,
        // and the next frame reaches 120.
        Engine().AdvanceFrames(c.frames - 1);
        EXPECT_LT(keeper.Souls(), c.souls);
        Engine().AdvanceFrames(1);
        EXPECT_EQ(keeper.Souls(), c.souls);
        EXPECT_EQ(keeper.rest, 0);
        EXPECT_EQ(Text(keeper.soulsTextMesh), std::to_string(c.souls));
    }
    // The last case left the counter at 1, so reading 0 shows that the event really cleared it.
    Mirelock::Battlefield::Board::BattlefieldHandler::ClearEvent.Raise();
    EXPECT_EQ(keeper.Souls(), 0);
}

}  // namespace
}  // namespace BattleTest

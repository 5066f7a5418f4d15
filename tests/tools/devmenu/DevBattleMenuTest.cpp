// The battle's developer window: its labels and entries, the combat text switch that outlives a window, and the
// entries that drive the running battle.
#include <gtest/gtest.h>

#include "game/battle/unit/CombatTexts.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "tests/game/battle/BattleFixture.h"
#include "tools/devmenu/DevButtonItem.h"
#include "tools/devmenu/DevMainView.h"
#include "tools/devmenu/DevMenuButtons.h"
#include "tools/devmenu/DevMenuSetup.h"

namespace {

using Mirelock::Battlefield::Board::Knight::VeskKnight;
using Mirelock::Battlefield::Board::Knight::Texts::TextsNode;
using Mirelock::UI::DevUI::DevButtonItem;
using Mirelock::UI::DevUI::DevMainView;
using Mirelock::UI::DevUI::OpenDevViewButtonHandler;
using Titles = std::vector<std::string>;

// Runs the developer window inside a real lab battle. A test loads the lab, opens the window
// through the battle's own button and taps entries by title, then watches the battle or the save
// change. Some entries close the window, so tests hold it through a Ref whenever they look at it
// after such a tap.
class DevBattleMenuTest : public BattleTest::BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        Mirelock::UI::DevUI::RegisterDevMenuTypes();
        // The switch is static and outlives windows and battles, so it is cleared both before and
        // after each test.
        TextsNode::useNewDamageNumbers = false;
    }
    void TearDown() override {
        TextsNode::useNewDamageNumbers = false;
        BattleLabBase::TearDown();
    }
    // Throws when the battle has no button, but returns null when no window or view results. The
    // extra frame lets the new window set itself up before its entries are read.
    DevMainView* OpenWindow() {
        auto* button = Engine().FindObjectOfType<OpenDevViewButtonHandler>(true);
        if (!button) throw std::runtime_error("the battle has no developer button");
        auto* window = button->OpenDevView();
        Engine().AdvanceFrames(1);
        return window ? window->Object().GetComponent<DevMainView>() : nullptr;
    }
    // Looks the entry up by its current title, so a relabelled entry must be tapped under its new
    // one. A missing title ends this helper, not the calling test. The view may be gone on return.
    void Tap(DevMainView& view, const std::string& title) {
        DevButtonItem* found = nullptr;
        for (DevButtonItem* item : view.devButtonItems->Items())
            if (item->Title() == title) found = item;
        ASSERT_NE(found, nullptr) << "no button " << title;
        found->uiItem->SimulateClick();
        Engine().AdvanceFrames(1);
    }
};

TEST_F(DevBattleMenuTest, TheBattleWindowListsItsEntriesAndTheLocation) {
    LoadLab();
    auto* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Titles(), (Titles{"Texts", "Defeat", "Victory Event", "Victory View", "Take Damage", "Fill MP",
                                      "Kill Hero", "Kill Enemy", "Skeleton Death Anim", "Wave", "SkipTurn"}));
    EXPECT_EQ(view->waveHandler.Get(), battle->waves);
    EXPECT_EQ(view->levelNumberText->Text(), "Level: 00001001") << "map as five digits, level as three";
    // Computed from the same save and card data as the window, so a change in balance does not
    // break the test.
    EXPECT_EQ(view->enemyPowerText->Text(),
              "Enemy power: " + std::to_string(Mirelock::App::Node::Nodes::Cards()->GetEnemyPowerAtLocation(
                                    *Mirelock::App::Json::Persistence::Save()->location)));
    EXPECT_EQ(view->versionTextMesh->Text(), "build 1\n01/01/2026 00:00:00");

    // The entry swaps the list inside the same window, so the view pointer stays usable.
    Tap(*view, "Texts");
    EXPECT_EQ(view->Titles(), (Titles{"Weak Test", "Strong Test", "New Strong", "Numbers:old", "Show Dmg.Number"}));
    Tap(*view, "Numbers:old");
    EXPECT_TRUE(TextsNode::useNewDamageNumbers);
    EXPECT_EQ(view->Titles()[3], "Numbers:new") << "relabelled at once";
    EXPECT_TRUE(view->Object().ActiveSelf()) << "every texts entry keeps the window open";
    auto* fresh = OpenWindow();
    Tap(*fresh, "Texts");
    EXPECT_EQ(fresh->Titles()[3], "Numbers:new") << "the switch outlives the window";
}

TEST_F(DevBattleMenuTest, TheUnitEntriesHurtFillAndKill) {
    LoadLab();
    VeskKnight* hero = Hero("Rogue", {1, 0});
    VeskKnight* slime = Enemy("Slime", {2, 4});
    auto* view = OpenWindow();
    Tap(*view, "Fill MP");
    EXPECT_EQ(hero->MP(), static_cast<float>(hero->maxMP));

    // A window is opened afresh for this step instead of relying on the one before still being
    // there.
    view = OpenWindow();
    // Empties when the unit is destroyed, whereas the plain pointer would dangle after the kill.
    Platform::Ref<VeskKnight> enemy(slime);
    Tap(*view, "Kill Enemy");
    // Gives the death time to finish, because the reference empties once the unit is really
    // removed.
    Engine().Advance(3.0f);
    EXPECT_FALSE(enemy) << "dead and gone";
    EXPECT_TRUE(view->Object().ActiveSelf()) << "the window stays open";
    EXPECT_TRUE(battle->waves->Won());

    // Taken as a baseline because the win may have opened a window already; the entry must add
    // exactly one more.
    const int windows = victoryWindows;  // the last enemy's death won the battle
    view = OpenWindow();
    Tap(*view, "Victory View");
    EXPECT_EQ(victoryWindows, windows + 1);
}

TEST_F(DevBattleMenuTest, DefeatTakesEveryHeroDownAndThenClosesTheWindow) {
    LoadLab();
    Hero("Rogue", {1, 0});
    Hero("Mage", {3, 0});
    Enemy("Slime", {2, 4});
    auto* view = OpenWindow();
    Platform::Ref<DevMainView> open(view);
    Tap(*view, "Defeat");
    EXPECT_TRUE(open) << "open while the heroes go down";
    // Stops after ten seconds at most, so the check below is what tells a closed window from a
    // timeout.
    Engine().RunUntil([&open] { return !open; }, 10.0f);
    EXPECT_FALSE(open);
    EXPECT_TRUE(battle->waves->knights.empty());
    // Two heroes fall, but defeat is announced once.
    EXPECT_EQ(defeatWindows, 1);
}

TEST_F(DevBattleMenuTest, TheSkeletonTestShootsOnlyWhenASkeletonStands) {
    LoadLab();
    Hero("Rogue", {1, 0});
    auto* view = OpenWindow();
    Platform::Ref<DevMainView> open(view);
    // The same arrow entry is read again after each tap, so a change made in the save shows
    // through it.
    auto arrow = Mirelock::App::Json::Persistence::Save()->GetArrowJsonByTokenColor(Quorvane::Match3::TokenColor::Red);
    ASSERT_NE(arrow, nullptr);
    const int level = arrow->level;
    Tap(*view, "Skeleton Death Anim");
    Engine().Advance(1.0f);
    EXPECT_FALSE(open) << "no skeleton: the window closes at once";
    EXPECT_EQ(arrow->level, level) << "and nothing changes";

    VeskKnight* skeleton = Enemy("Skeleton", {2, 4});
    // The arrows may kill the skeleton, so its health is noted beforehand and it is later reached
    // through the reference.
    Platform::Ref<VeskKnight> alive(skeleton);
    const int hp = skeleton->HP();
    view = OpenWindow();

    // Pointed at the second window; the first one closed and left the reference empty.
    open = Platform::Ref<DevMainView>(view);
    Tap(*view, "Skeleton Death Anim");
    // The entry rewrites the red arrow in the save itself before shooting, unlike the run without
    // a skeleton.
    EXPECT_EQ(arrow->level, 30);
    EXPECT_EQ(arrow->tempering, 3);
    EXPECT_TRUE(open) << "open while the five arrows fly";
    Engine().RunUntil([&open] { return !open; }, 10.0f);
    EXPECT_FALSE(open);
    // Being destroyed counts as a hit too, and is tested first so that health is not read from a
    // unit that is gone.
    EXPECT_TRUE(!alive || alive->HP() < hp) << "the arrows hit the skeleton";
}

}  // namespace

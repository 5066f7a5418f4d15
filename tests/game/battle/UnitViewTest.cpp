// The views over the battle units: the bar block's colour markers and colour table, the enemy's block without
// points, the touch item that opens a hero's skill window or an info cloud (driven by touches on the headless
// screen), and the boss's wide bar that flies to the top and halves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "engine/control/BoardUIItemHandler.h"
#include "engine/goals_ui/SmallHelpers.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/unit/VeskKnightProgressBar.h"
#include "game/battle/view/BossBar.h"
#include "game/battle/view/DrawOrderGroup.h"
#include "game/battle/view/UnitTouchItem.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/windows/MessageCloudView.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/SceneObject.h"

namespace BattleTest {
namespace {

using Mirelock::Battlefield::Board::Knight::BossProgressBar;
using Mirelock::Battlefield::Board::Knight::VeskKnightColorHandler;
using Mirelock::Battlefield::Board::Knight::VeskKnightProgressBar;
using Mirelock::Battlefield::Board::Knight::VeskKnightUIItem;
using Mirelock::UI::HorizontalAlignment;
using Mirelock::UI::MessageCloudView;
using Mirelock::UI::MessageWindow;
using Platform::ColorRgba;
using Quorvane::Match3::TokenColor;

// Touches here travel through the engine's injected mouse input rather than by calling the touch
// item directly, so the camera, the hit area and the press timing all take part. Opening a skill
// window is replaced by a recorder, which lets a test count openings and read whose window it was
// without building one.
class UnitViewTest : public BattleLabBase {
protected:
    void SetUp() override {
        BattleLabBase::SetUp();
        // The callback is static and captures this fixture, so it must not outlive the test.
        // TearDown empties it before the base class takes the battle down.
        VeskKnightUIItem::OpenSkillWindow = [this](VeskKnight& unit) { skillWindows.push_back(unit.knightName); };
    }
    void TearDown() override {
        VeskKnightUIItem::OpenSkillWindow = nullptr;
        BattleLabBase::TearDown();
    }

    // A unit without a bar block throws here, which ends the test with a readable message instead
    // of a null dereference. The unit's view must already have been built when this is called.
    static VeskKnightProgressBar& Bar(VeskKnight* unit) {
        VeskKnightProgressBar* bar = unit->progressBar.Get();
        if (!bar) throw std::runtime_error("no bar block");
        return *bar;
    }
    // The pixel of the unit's touch item on the headless screen.
    static Platform::Vec2 PixelOf(VeskKnight* unit) {
        // The position is projected afresh on each call, so a unit that has moved since the last
        // touch is still hit.
        return Platform::ViewCamera::Main().WorldToScreen(unit->uiItem->Node().Position());
    }
    // The pointer is moved before the button goes down, so the press lands on the unit. One frame
    // then has to run for the input to be seen. The button stays down until Release, which is what
    // the holding test relies on.
    void Press(VeskKnight* unit) {
        Engine().GetInput().InjectMouseMove(PixelOf(unit));
        Engine().GetInput().InjectMouseButton(0, true);
        Engine().AdvanceFrames(1);
    }
    void Release() {
        Engine().GetInput().InjectMouseButton(0, false);
        Engine().AdvanceFrames(1);
    }
    // Press and release are one frame apart and the clock is not moved by hand between them, so
    // this counts as a tap and not as a hold.
    void Tap(VeskKnight* unit) {
        Press(unit);
        Release();
    }
    // The info clouds open now.
    std::vector<MessageWindow*> Clouds() {
        // Other message windows may exist in the scene. A window counts as a cloud only when its
        // own object also carries the cloud view.
        std::vector<MessageWindow*> clouds;
        for (auto* w : Engine().ActiveScene().FindObjectsOfType<MessageWindow>())
            if (w->Object().GetComponent<MessageCloudView>()) clouds.push_back(w);
        return clouds;
    }
    void CloseClouds() {
        // Clouds returns its own list of pointers, so destroying the objects while looping does
        // not disturb the iteration. The destruction is immediate, and a following call to Clouds
        // no longer finds them.
        for (MessageWindow* cloud : Clouds()) Engine().DestroyNow(&cloud->Object());
    }

    // Names of the units whose skill window was asked for, in order. A refused tap adds nothing.
    std::vector<std::string> skillWindows;
};

TEST_F(UnitViewTest, TheColourTableGivesEachTokenColourItsTint) {
    // Black is the fallback for text that does not parse. No row of the table expects black, so a
    // mistyped hex string would show up as a mismatch.
    const auto hex = [](const char* text) { return ColorRgba::FromHex(text, ColorRgba::Black); };
    const std::pair<TokenColor, ColorRgba> table[] = {
        {TokenColor::All, ColorRgba::White},         {TokenColor::Red, hex("#EA2311")},
        {TokenColor::Green, hex("#32CA2F")},         {TokenColor::Blue, hex("#1362EA")},
        {TokenColor::Purple, hex("#843BFF")},        {TokenColor::Yellow, hex("#E7C300")},
        {TokenColor::Orange, ColorRgba(1, 0, 1, 1)},
    };
    // The enum value is printed on failure, since the tint alone would not tell which row went
    // wrong.
    for (const auto& [color, tint] : table)
        EXPECT_EQ(VeskKnightColorHandler::GetColorByTokenColor(color), tint) << static_cast<int>(color);
}

TEST_F(UnitViewTest, TwoColoursShowOnSwappedMarkersOneColourHidesTheSecondAndEnemiesShowNoPoints) {
    LoadLab();
    // A spear of two colours (Red, Purple) on the rogue.
    auto save = Mirelock::App::Json::Persistence::Save();
    // The unit is made and added to the waves by hand because the test needs to change its weapon
    // first. The weapon is set before any frame runs, so the bar block's markers are checked
    // against the spear's two colours.
    VeskKnight* spear = battle->waves->CreateKnight({1, 0}, "Rogue", *save);
    spear->weapon = Mirelock::App::Node::Nodes::Cards()->GetWeaponTemplateByName("Spear_16");
    battle->waves->knights.emplace_back(spear);
    Engine().AdvanceFrames(2);
    VeskKnight* mage = Hero("Mage", {3, 0});
    VeskKnight* slime = Enemy("Slime", {2, 4});

    // Both markers exist in the block whatever the weapon. A single colour switches the second one
    // off rather than removing it, as the mage below shows.
    VeskKnightColorHandler* primary = Bar(spear).primaryColorHandler.Get();
    VeskKnightColorHandler* secondary = Bar(spear).secondaryColorHandler.Get();
    ASSERT_TRUE(primary && secondary);
    EXPECT_EQ(primary->color, TokenColor::Red);
    EXPECT_EQ(secondary->color, TokenColor::Purple);
    EXPECT_TRUE(secondary->Object().ActiveSelf());
    EXPECT_EQ(primary->colorSprite->Color(), VeskKnightColorHandler::GetColorByTokenColor(TokenColor::Red));
    // The template puts the primary marker above the secondary one; two colours swap them.
    EXPECT_LT(primary->Node().LocalPosition().y, secondary->Node().LocalPosition().y);

    EXPECT_EQ(Bar(mage).primaryColorHandler->color, TokenColor::Blue);
    EXPECT_FALSE(Bar(mage).secondaryColorHandler->Object().ActiveSelf()) << "one colour, one marker";
    EXPECT_GT(Bar(mage).primaryColorHandler->Node().LocalPosition().y,
              Bar(mage).secondaryColorHandler->Node().LocalPosition().y);

    // The enemy's points bar is present but inactive. This differs from the boss's block, where
    // the reference itself is null, so code that touches the points bar has to allow for both.
    ASSERT_NE(Bar(slime).pointsBar.Get(), nullptr);
    EXPECT_FALSE(Bar(slime).pointsBar->Object().ActiveSelf()) << "an enemy's block shows no points";
    EXPECT_TRUE(Bar(mage).pointsBar->Object().ActiveSelf());
    EXPECT_EQ(Bar(slime).primaryColorHandler->color, TokenColor::Green);
}

TEST_F(UnitViewTest, ATapOpensAChargedHerosSkillWindowOnlyAndNothingWhileTheBoardIsBusy) {
    LoadLab();
    VeskKnight* rogue = Hero("Rogue", {2, 0});
    // Half of the maximum leaves the hero short of a full charge, so the tap is refused with a log
    // line.
    rogue->SetMP(static_cast<float>(rogue->maxMP) / 2.0f);
    {
        // The capture lives only inside this block, so the message must come from this tap and not
        // from later ones.
        Platform::LogCapture log;
        Tap(rogue);
        EXPECT_TRUE(log.Contains("not enough mp"));
        EXPECT_TRUE(skillWindows.empty()) << "half mana on a device opens nothing";
        EXPECT_TRUE(Clouds().empty()) << "a hero's tap shows no cloud";
    }
    rogue->FillMp();
    Tap(rogue);
    EXPECT_EQ(skillWindows, std::vector<std::string>{"Rogue"});

    // Both units are pinned so that the move started below cannot kill the rogue or the slime and
    // change the outcome of the later taps.
    rogue->canMove = false;  // nobody falls in the units' turn of the move
    Enemy("Slime", {2, 4})->canMove = false;
    const auto move = battle->FindMove();
    ASSERT_TRUE(move);
    ASSERT_TRUE(battle->Swap(move->first, move->second));  // a move is under way: the busy marker goes up
    // The marker does not have to be up in the same frame as the swap, so the test waits for it,
    // for at most two seconds. Tapping earlier could find the board still free.
    ASSERT_TRUE(Engine().RunUntil([this] { return battle->indicator->IsShown(); }, 2.0f));
    // Mana is filled again before the tap, so the only thing left to refuse it is the busy board.
    // The count stays at 1 from the earlier opening.
    rogue->FillMp();
    Tap(rogue);
    EXPECT_EQ(skillWindows.size(), 1u) << "busy: nothing";
    ASSERT_TRUE(battle->RunUntilReady());
    // One more frame lets the busy marker go down after the battle reports ready. The next line
    // insists on it, since the last tap proves nothing while the marker is up.
    Engine().AdvanceFrames(1);
    ASSERT_FALSE(battle->indicator->IsShown());
    // The same tap with the same full mana now opens the window and takes the count from 1 to 2,
    // which shows that the refusal was temporary.
    rogue->FillMp();
    Tap(rogue);
    EXPECT_EQ(skillWindows.size(), 2u);
}

TEST_F(UnitViewTest, HoldingAHeroShowsItsHealthAndAttackInACloudUnderIt) {
    LoadLab();
    VeskKnight* rogue = Hero("Rogue", {2, 0});
    // Health and maximum are given different values, so the expected text "120/150" also proves
    // which number comes first.
    rogue->maxHP = 150;
    rogue->SetHP(120);
    const int attack = rogue->weaponInst->GetValueAtLevel();

    Press(rogue);
    // The hold is measured in time, so the clock is moved by hand and a frame is run for the item
    // to notice. At 300 ms there is no cloud yet, and a further 200 ms brings the total to 500 ms,
    // so the threshold lies between the two.
    _clock.Advance(Platform::Duration::FromMilliseconds(300));
    Engine().AdvanceFrames(1);
    EXPECT_TRUE(Clouds().empty()) << "held 300 ms";
    _clock.Advance(Platform::Duration::FromMilliseconds(200));
    Engine().AdvanceFrames(1);
    const auto clouds = Clouds();
    ASSERT_EQ(clouds.size(), 1u) << "held 500 ms";
    EXPECT_EQ(clouds[0]->MessageText(), "Rogue: HP 120/150\nATK " + std::to_string(attack));
    auto* view = clouds[0]->Object().GetComponent<MessageCloudView>();
    EXPECT_EQ(view->GetVerticalAlignment(), Mirelock::UI::VerticalAlignment::Up);
    EXPECT_EQ(view->GetHorizontalAlignment(), HorizontalAlignment::Middle);
    // The cloud is pinned to the hero's own object, which is how it ends up at the unit rather
    // than at a fixed place on the screen.
    EXPECT_EQ(view->pivot.Get(), &rogue->Object());
    // A smaller z is nearer to the viewer here. The cloud must be more than 10 units nearer than
    // the grid's centre, or the cells could cover it.
    EXPECT_LT(view->Node().Position().z, rogue->board->gridCenter->Position().z - 10.0f) << "in front of the cells";
    Release();
    EXPECT_TRUE(skillWindows.empty()) << "the release after a hold taps nothing open without mana";
}

TEST_F(UnitViewTest, ATapOnAnEnemyShowsItsCloudWithoutAttackCornerByColumn) {
    LoadLab();
    // The field has five columns. The two on the left use the Left corner, the middle one is
    // centred and the two on the right use the Right corner.
    const std::pair<int, HorizontalAlignment> table[] = {
        {0, HorizontalAlignment::Left},  {1, HorizontalAlignment::Left},  {2, HorizontalAlignment::Middle},
        {3, HorizontalAlignment::Right}, {4, HorizontalAlignment::Right},
    };
    for (const auto& [column, side] : table) {
        SCOPED_TRACE(column);
        // The field is emptied on each pass, so the new slime is the only unit that the tap can
        // reach.
        ClearField();
        VeskKnight* slime = Enemy("Slime", {column, 3});
        EXPECT_EQ(slime->uiItem->Object().Name(), "EnemyCollider");
        EXPECT_TRUE(slime->uiItem->Shape().isTrigger);
        // Unlike a hero, an enemy needs no hold: press and release are enough, and the cloud is
        // still open after the release.
        Tap(slime);
        const auto clouds = Clouds();
        ASSERT_EQ(clouds.size(), 1u);
        // The expected text ends after the health, so an attack line added for enemies would fail
        // here.
        EXPECT_EQ(clouds[0]->MessageText(),
                  "Slime: HP " + std::to_string(slime->hp) + "/" + std::to_string(slime->maxHP));
        EXPECT_EQ(clouds[0]->Object().GetComponent<MessageCloudView>()->GetHorizontalAlignment(), side);
        // Without this the next column would find two clouds and fail its count of one.
        CloseClouds();
    }
}

TEST_F(UnitViewTest, TheBlockOfAUnitUnderAHerosHitAreaFadesToHalfAndComesBack) {
    LoadLab();
    VeskKnight* rogue = Hero("Rogue", {2, 1});
    VeskKnight* slime = Enemy("Slime", {2, 3});
    VeskKnightProgressBar& bar = Bar(slime);
    // The raising only concerns blocks that have floating switched on and a sorting group to
    // change, so both are required before the rest has any meaning.
    ASSERT_TRUE(bar.enableFloatingUp);
    ASSERT_NE(bar.sortingGroup.Get(), nullptr);
    EXPECT_EQ(Bar(rogue).sortingGroup->SortingOrder(), VeskKnightProgressBar::kRestingOrder)
        << "a hero's own block is not under its own hit area";
    Platform::SpriteDrawer* health = bar.healthProgressBar->_background.Get();
    // The resting order is read from the drawer instead of being written as a number. The later
    // checks then depend only on the shift of 10 and on its being undone.
    const int restingOrder = health->SortingOrder();
    // The block goes where the hero's hit area is.
    const Platform::Vec3 home = bar.Node().LocalPosition();
    // The block is moved in world space onto the hero's touch item while the slime itself stays in
    // its cell. It is therefore the block's own position that decides whether it is covered. The
    // local position was kept beforehand so that it can be put back exactly.
    bar.Node().SetPosition(rogue->uiItem->Node().Position());
    Engine().AdvanceFrames(1);
    EXPECT_EQ(bar.sortingGroup->SortingOrder(), VeskKnightProgressBar::kRaisedOrder);
    // The group's order and the sprite's own order and alpha are checked separately: the group
    // could be raised while the sprites inside it kept their old values.
    EXPECT_FLOAT_EQ(health->Alpha(), 0.5f);
    EXPECT_EQ(health->SortingOrder(), restingOrder + 10) << "the whole block comes forward";
    // Going back to the resting place must undo both effects within one frame. A shift that was
    // added again instead of removed would show as a wrong order here.
    bar.Node().SetLocalPosition(home);
    Engine().AdvanceFrames(1);
    EXPECT_EQ(bar.sortingGroup->SortingOrder(), VeskKnightProgressBar::kRestingOrder);
    EXPECT_FLOAT_EQ(health->Alpha(), 1.0f);
    EXPECT_EQ(health->SortingOrder(), restingOrder);
}

TEST_F(UnitViewTest, TheBossBarGrowsFliesToTheTopAndHalvesBeforeTheHealthDoes) {
    BattleScene& scene = LoadLevelRecord(R"({"puzzleName": "battle-1", "waves": [{"enemyNames": ["IntroBoss"]}]})");
    // The bar may appear some time after the enemy joins the wave, so both are waited for, up to
    // five seconds. The timings below are measured from that moment.
    ASSERT_TRUE(Engine().RunUntil(
        [&scene] { return !scene.waves->enemies.empty() && scene.waves->enemies[0]->progressBar; }, 5.0f));
    VeskKnight* boss = scene.waves->enemies[0].Get();
    VeskKnightProgressBar& block = Bar(boss);
    auto* bar = block.Object().GetComponent<BossProgressBar>();
    ASSERT_NE(bar, nullptr) << "the boss names its own bar block";
    ASSERT_TRUE(bar->bg && bar->bg2 && bar->fg);
    // The flight is sampled on both sides of its end: at 0.9 s the block still has the raised
    // order 10, and at 1.1 s it has landed with order 1.
    Engine().Advance(0.9f);
    EXPECT_EQ(block.sortingGroup->SortingOrder(), 10) << "still flying";
    Engine().Advance(0.2f);
    // By the time it lands, the block hangs under the units' root and no longer under the boss, so
    // it does not follow the boss's movements.
    EXPECT_EQ(block.Object().Parent()->Name(), "KnightsRoot");
    EXPECT_NEAR(block.Node().Position().x, 0.0f, 0.01f);
    EXPECT_NEAR(block.Node().Position().y, 837.0f, 0.01f);
    EXPECT_NEAR(block.Node().Position().z, -1.0f, 0.01f);
    EXPECT_EQ(block.sortingGroup->SortingOrder(), 1);
    EXPECT_NEAR(bar->bg->Size().x, 11.52f, 1e-4f);
    // The inner frame and the fill share one width at full health. The check at the end of the
    // halving repeats that equality with the smaller size.
    EXPECT_NEAR(bar->bg2->Size().x, 1.162f, 1e-4f);
    EXPECT_NEAR(bar->fg->Size().x, 1.162f, 1e-4f);
    EXPECT_EQ(block.pointsBar.Get(), nullptr) << "the boss block has no points";

    // An odd maximum shows the rounding: 15 halves to 7, not 7.5 or 8.
    boss->maxHP = 15;
    boss->SetHP(15);
    boss->HalfHP();
    // Half a second in, the bar is still shrinking and the health must be unchanged. After 1.05 s
    // in total both have been halved.
    Engine().Advance(0.5f);
    EXPECT_EQ(boss->maxHP, 15) << "the health waits for the bar";
    Engine().Advance(0.55f);
    // The widths are exact halves: 1.162 becomes 0.581 and 11.52 becomes 5.76.
    EXPECT_NEAR(bar->fg->Size().x, 0.581f, 1e-4f);
    EXPECT_NEAR(bar->bg->Size().x, 5.76f, 1e-4f);
    EXPECT_EQ(boss->maxHP, 7);
    EXPECT_EQ(boss->hp, 7);
    // Health and maximum are halved together, so the filled share is 7/7 and stays at 1. The bar
    // gets shorter without looking damaged.
    EXPECT_NEAR(block.HP(), 1.0f, 1e-6f);
    EXPECT_NEAR(bar->fg->Size().x, bar->bg2->Size().x, 1e-4f) << "the fill follows the halved frame";

    // Away under the units' root, the bar would stay at the top once the boss has gone.
    const Platform::Ref<Platform::SceneObject> blockObject(&block.Object());
    // The reference turns false once its object is destroyed, which makes it usable after the
    // block has gone. Two frames give the boss's destruction time to reach the bar.
    Engine().Destroy(&boss->Object());
    Engine().AdvanceFrames(2);
    EXPECT_FALSE(blockObject) << "the bar goes with its boss";
}

}  // namespace
}  // namespace BattleTest

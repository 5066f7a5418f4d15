// The line mode's unit lists and its enemy spot, fed by the line control: the hero row's progress texts and bonus
// pictures, the editor's enemy list with health and colour clicks, and the spot after kills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/line/EnemyController.h"
#include "engine/control/line/LineEnemyTypes.h"
#include "engine/control/line/HeroController.h"
#include "engine/control/line/M3LineUIController.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/goals_ui/EngineRegistry.h"
#include "engine/goals_ui/LineUnitLists.h"
#include "engine/goals_ui/M3UILineController.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/engine/control/LineScene.h"
#include "tests/engine/goals_ui/WindowTemplates.h"

namespace LineTest {
namespace {

using Quorvane::Match3::PuzzleTargetInst;
using Quorvane::Match3::UI::HeroSimpleWrappedItems;
using Quorvane::Match3::UI::LineControlMockUI;
using Quorvane::Match3::UI::M3UILineController;
using Quorvane::Match3::UI2018::LibWrapped::ValueItemIconController;
using Quorvane::Match3::UI2018::LibWrapped::ValueItemIconsController;

// Each test gets a fresh LineScene, while the engine types are registered once for the whole
// suite. The tests push state into the line control and then read the icons or the spot back, so a
// failure may lie in the control or in its display.
class LineUnitListsTest : public ::testing::Test {
protected:
    // Runs before the first fixture is built, so the types are already registered when a LineScene
    // and its components are created.
    static void SetUpTestSuite() { Quorvane::Match3::RegisterEngineTypes(); }

    ValueItemIconsController* NewList(const char* name) {
        auto* list = s.scene.engine->CreateObject(name)->AddComponent<ValueItemIconsController>();
        list->Item = WindowTest::ValueIconTemplate("Icon", 50, true);
        return list;
    }
    // Null covers both an icon without a Sprite child and one whose Sprite holds nothing, so a
    // check for null means only that no picture is shown.
    static Platform::SceneObject* PictureOf(ValueItemIconController* icon) {
        Platform::SceneObject* sprite = icon->Object().FindChild("Sprite");
        return sprite && sprite->ChildCount() ? sprite->Child(0) : nullptr;
    }

    LineScene s;
};

TEST_F(LineUnitListsTest, TheHeroRowShowsProgressAndTheBonusPieceInTheHerosColourAndLevel) {
    s.LoadLine(ControlTest::QuietRows(5, 5));
    struct Case {
        // A null bonus also means that background and level are null, and the loop leaves before
        // it compares them.
        TokenColor colour;
        const char* bonus;  // none: the empty hero
        int cardLevel;
        int popped;
        const char* text;
        const char* background;
        const char* level;
    };
    // The counter runs to 16 and starts again: 15 pops read 15/16, while 16 pops have filled it
    // once and read 0/16. The number on the picture is not the raw card level: 9 shows as 3 and 30
    // as 6.
    const std::vector<Case> cases{
        {TokenColor::Red, "Templates/HorLineBombToken", 9, 15, "15/16", "Blue_BG", "3"},
        {TokenColor::Green, "Templates/LineConverterToken", 1, 0, "0/16", "Green_Converter", "1"},
        {TokenColor::Purple, "Templates/VertLineBombToken", 30, 16, "0/16", "Pink_BG", "6"},
        {TokenColor::Yellow, nullptr, 5, 3, "", nullptr, nullptr},
    };
    std::vector<Ctl::HeroController*> heroes;
    for (const Case& c : cases) {
        Ctl::HeroController* hero = s.AddHero(c.colour, 10);
        if (c.bonus) hero->Bonus = Platform::TemplateRegistry::FindOrLoad(c.bonus);
        hero->heroData = std::make_shared<Ctl::HeroData>(Ctl::HeroData{c.cardLevel});
        // Progress is made one piece at a time through the hero's own counter, so the return to
        // zero at 16 is covered as well as the text.
        for (int i = 0; i < c.popped; ++i) hero->IncBonusPorgress();
        heroes.push_back(hero);
    }
    HeroSimpleWrappedItems row;
    row.itemsController = NewList("Heroes");
    row.UpdateHeroes(heroes);
    // A copy of the list of icon pointers. It is read again after the second UpdateHeroes, so that
    // update has to keep the existing icons rather than make new ones.
    const auto icons = row.itemsController->Items();
    ASSERT_EQ(icons.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(icons[i]->Value(), c.text);
        Platform::SceneObject* picture = PictureOf(icons[i]);
        if (!c.bonus) {
            EXPECT_EQ(picture, nullptr);
            // The remaining expectations are null for this case and there is no picture to look
            // into.
            continue;
        }
        ASSERT_NE(picture, nullptr);
        // A still copy: its pictures and number, no piece behind it.
        EXPECT_EQ(picture->GetComponentInChildren<Quorvane::Match3::AbstractToken>(true), nullptr);
        auto* sprite = picture->GetComponentInChildren<Platform::SpriteView>(true);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->SpriteName(), c.background);
        auto* number = picture->GetComponentInChildren<Platform::TextLabel>(true);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->Text(), c.level);
    }
    // The row follows the progress.
    heroes[0]->IncBonusPorgress();
    // The first hero stood at 15, so one more piece fills the counter and the text goes from 15/16
    // to 0/16.
    row.UpdateHeroes(heroes);
    EXPECT_EQ(icons[0]->Value(), "0/16");
    row.Clear();
    EXPECT_TRUE(row.itemsController->Items().empty());
}

TEST_F(LineUnitListsTest, TheShippedHeroRowShowsTheLevelsHeroesWhileEnabled) {
    auto templ = Platform::TemplateRegistry::FindOrLoad("M3LineMechanics/M3LineHeroes");
    ASSERT_TRUE(templ);
    // The row is made before the level is loaded: it hands its list to the line as it comes alive,
    // and the load then fills that list.
    Platform::SceneObject* object = s.scene.engine->Instantiate(templ, s.scene.m3);
    auto* row = object->GetComponent<Quorvane::Match3::UI::LineHeroRow>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(s.line->heroItems, &row->_heroWrappedItems);
    // Level 5: the red and the green hero have arrived; the other colours fight with the empty hero.
    s.LoadLineWithUnits(ControlTest::QuietRows(5, 5), 20, {}, "row-5");
    const auto icons = row->heroItems->Items();
    ASSERT_EQ(icons.size(), 5u);
    EXPECT_EQ(icons[0]->Value(), "0/16");
    EXPECT_EQ(icons[1]->Value(), "0/16");
    EXPECT_NE(PictureOf(icons[0]), nullptr);
    // The three remaining places still have icons, but with neither text nor picture, so the row
    // keeps its length of five.
    for (std::size_t i = 2; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i]->Value(), "") << i;
        EXPECT_EQ(PictureOf(icons[i]), nullptr) << i;
    }
    // Switching the object off must take the list back from the line, or the line would go on
    // updating a row that is no longer enabled.
    object->SetActive(false);
    EXPECT_EQ(s.line->heroItems, nullptr);
}

// The panel is joined to the line by hand here, and the list is redrawn only through explicit
// UpdateEnemyView calls. The icons are expected in queue order, which is why index 2 is the colour
// weak enemy throughout.
TEST_F(LineUnitListsTest, TheEnemyListShowsHealthAndAClickRecoloursAColourWeakEnemy) {
    s.LoadLine(ControlTest::QuietRows(5, 5));
    s.line->LoadEnemies(std::vector<std::string>{"RegularEnemy", "LargeEnemy", "ColorWeakEnemy"});
    auto* panel = s.scene.engine->CreateObject("EnemyDetails")->AddComponent<LineControlMockUI>();
    panel->enemyItems = NewList("Enemies");
    s.line->MockUI = panel;
    s.line->UpdateEnemyView();
    auto icons = panel->enemyItems->Items();
    ASSERT_EQ(icons.size(), 3u);
    const std::vector<std::string> healths{"1500", "4500", "3000"};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i]->Value(), healths[i]) << i;
        Platform::SceneObject* picture = PictureOf(icons[i]);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Name(), "Sprite1(Clone)");
    }
    // The cast fails if the queue order or the type made for that name changes, and the test stops
    // before it uses the pointer.
    auto* weak = dynamic_cast<Ctl::ColorWeakEnemy*>(s.line->Enemies()[2]);
    ASSERT_NE(weak, nullptr);
    Platform::SceneObject* mark = icons[2]->Object().FindChild("Sprite/Sprite1(Clone)/ColorSprite");
    ASSERT_NE(mark, nullptr);
    // Clicks until the colour changes (a click may draw the same colour again).
    const TokenColor before = weak->Color();
    // The handler writes to this local, so it must be unsubscribed before the test returns; the
    // event is reached through M3Core and outlives the test.
    int dirty = 0;
    const auto token = M3Core::MarkEditorDirtyEvent.Subscribe([&dirty] { ++dirty; });
    // The limit of forty clicks keeps the test from hanging if the colour never changes; the check
    // after the loop then reports it.
    for (int i = 0; i < 40 && weak->Color() == before; ++i) icons[2]->HandleClick();
    M3Core::MarkEditorDirtyEvent.Unsubscribe(token);
    EXPECT_NE(weak->Color(), before);
    // Only a lower bound can be given, because the number of clicks until a new colour is drawn
    // differs from run to run.
    EXPECT_GE(dirty, 1);
    EXPECT_EQ(mark->GetComponent<Platform::SpriteView>()->SpriteName(),
              Ctl::LineControl::GetSpriteNameByColor(weak->Color()));
    // A plain enemy's icon ignores clicks.
    dirty = 0;
    const auto again = M3Core::MarkEditorDirtyEvent.Subscribe([&dirty] { ++dirty; });
    icons[0]->HandleClick();
    M3Core::MarkEditorDirtyEvent.Unsubscribe(again);
    EXPECT_EQ(dirty, 0);
    // A kill takes the enemy off the list.
    s.line->DamageEnemy(1500);
    s.line->UpdateEnemyView();
    EXPECT_EQ(panel->enemyItems->Items().size(), 2u);
    panel->Clear();
    EXPECT_TRUE(panel->enemyItems->Items().empty());
    // Undoes the assignment above, so that the line no longer refers to the panel when the scene
    // is taken down.
    s.line->MockUI = nullptr;
}

TEST_F(LineUnitListsTest, TheSpotHoldsTheFirstEnemyThatSurvives) {
    auto templ = Platform::TemplateRegistry::FindOrLoad("M3LineMechanics/M3LineUI");
    auto* display = s.scene.engine->Instantiate(templ, s.scene.m3)->GetComponent<Ctl::M3LineUIController>();
    ASSERT_NE(display, nullptr);
    s.LoadLine(ControlTest::QuietRows(5, 5));
    struct Case {
        std::vector<std::string> queue;
        int hit;
        int onSpotHealth;  // -1: the spot is empty
    };
    // Damage beyond one enemy's health passes to the next. In the second case 3500 kills two
    // enemies of 1500 each, and the last 500 leaves the large one at 4500 - 500 = 4000. A hit of
    // exactly 1500 on a lone enemy empties the spot.
    const std::vector<Case> cases{
        {{"RegularEnemy", "RegularEnemy"}, 0, 1500},
        {{"RegularEnemy", "RegularEnemy", "LargeEnemy"}, 3500, 4000},
        {{"RegularEnemy"}, 1500, -1},
        {{}, 0, -1},
    };
    for (const Case& c : cases) {
        // The cases share one line, so enemies left from the case before must go first or they
        // would take the hit.
        s.line->ClearEnemies();
        s.line->LoadEnemies(c.queue);
        s.line->UpdateEnemyView();
        if (c.hit) s.line->DamageEnemy(c.hit);
        // The spot is read only after a frame, when the enemies removed by the hit have had time
        // to leave it.
        s.scene.engine->RunFrame(1.0f / 60.0f);
        std::vector<Ctl::EnemyController*> onSpot;
        for (const auto& child : display->EnemySpot->Children())
            if (auto* enemy = child->GetComponent<Ctl::EnemyController>()) onSpot.push_back(enemy);
        if (c.onSpotHealth < 0) {
            EXPECT_TRUE(onSpot.empty()) << c.queue.size();
            continue;
        }
        // More than one enemy here would mean that a killed one stayed behind or that the next
        // came forward too early.
        ASSERT_EQ(onSpot.size(), 1u);
        EXPECT_EQ(onSpot[0], s.line->CurrentEnemy());
        EXPECT_EQ(onSpot[0]->Health(), c.onSpotHealth);
        EXPECT_TRUE(onSpot[0]->Object().ActiveSelf());
    }
}

TEST_F(LineUnitListsTest, TheEditorPanelRemakesTheQueueOrForgetsTheStoredOne) {
    auto* object = s.scene.engine->CreateObject("LinePanel");
    auto* panel = object->AddComponent<M3UILineController>();
    panel->EstPointsText = object->CreateChild("Est")->AddComponent<Platform::TextLabel>();
    panel->CreateEnemiesButton = object->CreateChild("Create")->AddComponent<Platform::TouchItem>();
    panel->ClearEnemiesButton = object->CreateChild("Clear")->AddComponent<Platform::TouchItem>();
    // The label and both buttons are in place before this frame, so that the panel can start with
    // them and answer their clicks.
    s.scene.engine->RunFrame(1.0f / 60.0f);
    panel->SetEstPoints(1234);
    EXPECT_EQ(panel->EstPointsText->Text(), "EST: 1234");
    // The puzzle asks for 5000 points, yet after the load the line has an Enemies goal and a queue
    // of two made from that budget.
    s.LoadLineWithUnits(ControlTest::QuietRows(5, 5), 20,
                        R"("targets":[{"type":"Points","amount":5000,"tokenColor":"All","argsList":[]}])", "goals-5");
    EXPECT_EQ(panel->EstPointsText->Text(), "EST: 0") << "a loaded puzzle starts the estimate again";
    Ctl::LineControl& line = *s.line;
    ASSERT_NE(line.FindEnemiesTarget(), nullptr);
    // Kept only to compare addresses with the new queue. The enemies may be gone after the remake,
    // so these pointers must not be followed.
    const std::vector<Ctl::EnemyController*> first = line.Enemies();
    ASSERT_EQ(first.size(), 2u);

    // With the Enemies goal the queue is made again from the same budget.
    panel->ClearEnemiesButton->SimulateClick();
    ASSERT_NE(line.FindEnemiesTarget(), nullptr);
    EXPECT_EQ(line.FindPointsTarget(), nullptr);
    ASSERT_EQ(line.Enemies().size(), 2u);
    EXPECT_NE(line.Enemies()[0], first[0]);
    EXPECT_EQ(line.CurrentEnemy()->Points(), 5000);
    // The goal's amount counts enemies, not points, so it has to match the length of the new
    // queue.
    EXPECT_EQ(line.FindEnemiesTarget()->amount, 2);

    // With the Points goal only its stored queue is forgotten.
    panel->CreateEnemiesButton->SimulateClick();
    PuzzleTargetInst* points = line.FindPointsTarget();
    ASSERT_NE(points, nullptr);
    // The Points goal carries the queue in its argument list, one entry for each of the two
    // enemies.
    EXPECT_EQ(points->argsList.size(), 2u);
    panel->WOFx();
    EXPECT_TRUE(points->argsList.empty());
    // The same goal object stays in use; only its arguments were emptied.
    EXPECT_EQ(line.FindPointsTarget(), points);
    EXPECT_EQ(line.FindEnemiesTarget(), nullptr);
    // Forward again: a new queue from the budget, since none is stored.
    panel->CreateEnemiesButton->SimulateClick();
    ASSERT_NE(line.FindEnemiesTarget(), nullptr);
    EXPECT_EQ(line.Enemies().size(), 2u);
}

}  // namespace
}  // namespace LineTest

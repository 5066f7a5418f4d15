// The first battle's guide to attacking, played through the player's touches on map 0's level 1: the switches it
// sets, the board focus that the hinted swipe closes, the texts after game turn 1 and at the third wave, and the
// waits' edges (an early pop, a level of fewer waves, the second battle of a run).
#include <gtest/gtest.h>

#include "PracticeFixture.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/control/bombs/MatchBombs.h"
#include "game/battle/board/VeskSmartM3Control.h"
#include "game/battle/end/BackToMenuButtonHandler.h"
#include "game/story/AttackPracticeScenario.h"
#include "platform/input/TouchItem.h"

namespace StoryTest {
namespace {

using Mirelock::VeskStory::AttackPracticeScenario;
using Quorvane::Match3::TokenColor;

constexpr float kCloudHalfHeight = 100.0f;  // the overlay's cloud is 200 units high

class AttackPracticeTest : public PracticeTestBase {
protected:
    AttackPracticeScenario* Scenario() { return Engine().FindObjectOfType<AttackPracticeScenario>(); }
    // The first second of the battle, up to the focus on the hinted run.
    void ToTheFocus() {
        ASSERT_TRUE(RunUntil([this] { return Focus() != nullptr; }, 3.0f));
        EXPECT_EQ(FocusText(), StoryText("match_tokens"));
        // The text stands clear above the hinted cells.
        const Platform::SceneObject& hole = *Focus()->Holes().at(0).Get();
        const float holeTop = hole.Node().Position().y + hole.Node().LocalScale().y * FocusWindow::kSquareMaskSize / 2;
        EXPECT_GT(Focus()->cloudText->Node().Position().y - kCloudHalfHeight, holeTop);
    }
    // The hinted move: (6, 3) drawn West completes the run with (3, 3) and (4, 3).
    void PlayTheHint() {
        ASSERT_TRUE(battle->RunUntilReady(20.0f));
        Swipe({6, 3}, {5, 3});
    }
};

TEST_F(AttackPracticeTest, FromTheSetUpToTheThirdWaveWithArrowsAndSpellsOff) {
    // A green arrow and spells in the slots, so that a match would fire or make them were they not switched off.
    Battle(1, [](VeskSaveJson& save) {
        EquipArrow(save, TokenColor::Green);
        EquipSpell(save, "square", "BombMatch4Health");
        EquipSpell(save, "match4", "BombMatch4Health");
    });
    ASSERT_NE(Scenario(), nullptr) << "the story row of map 0 level 1 made the scenario";
    EXPECT_FALSE(battle->backButton->uiItem->Object().ActiveSelf()) << "the back button is hidden";
    EXPECT_TRUE(battle->distributor->disableArrows);
    EXPECT_TRUE(battle->battleControl->disableSpells);
    EXPECT_EQ(Focus(), nullptr) << "the focus waits a second";
    ToTheFocus();
    for (GridPoint p : {GridPoint{3, 3}, GridPoint{4, 3}, GridPoint{6, 3}})
        EXPECT_EQ(battle->board->GetToken(p)->Color(), TokenColor::Green) << "the level pins the hinted run";

    PlayTheHint();
    ASSERT_TRUE(RunUntil([this] { return Focus() == nullptr; }, 5.0f)) << "the pop closes the focus";
    ASSERT_TRUE(RunUntil([this] { return Cloud() != nullptr; }, 30.0f));
    EXPECT_FALSE(shotSeen) << "the green run fires no arrow";
    EXPECT_EQ(Turn(), 1);
    EXPECT_EQ(CloudText(), StoryText("more_tokens"));
    ASSERT_TRUE(CloseCloud());

    ASSERT_TRUE(PlayUntil([this] { return Cloud() != nullptr; }));
    EXPECT_EQ(CloudText(), StoryText("awesome_tokens"));
    EXPECT_EQ(battle->waves->waveNumber(), AttackPracticeScenario::kPraiseWave);
    EXPECT_GE(Turn(), 2);
    EXPECT_FALSE(shotSeen) << "no arrow in all those turns";
    for (const auto& [point, token] : battle->core->Tokens())
        EXPECT_EQ(dynamic_cast<Quorvane::Match3::Control::AbstractBomb*>(token), nullptr) << "no spell made";
    ASSERT_TRUE(CloseCloud());
    Engine().AdvanceFrames(2);
    EXPECT_EQ(Scenario(), nullptr) << "the scenario's object is gone";
    EXPECT_TRUE(battle->distributor->disableArrows) << "the switches last for the battle";
    EXPECT_TRUE(battle->battleControl->disableSpells);
}

TEST_F(AttackPracticeTest, APopBeforeTheFocusAlreadySatisfiesItsWait) {
    Battle(1);
    ASSERT_EQ(Focus(), nullptr) << "still in the first second";
    // A pop during the first second, before the focus opens.
    auto context = std::make_shared<Quorvane::Match3::Control::PopContext>();
    context->tokens.Add(battle->board->GetToken({0, 0}));
    battle->board->Lock(context->tokens, "test pop");
    battle->pop->PopTokens(context);
    ToTheFocus();
    EXPECT_TRUE(RunUntil([this] { return Focus() == nullptr; }, 2.0f)) << "closed without a move";
    EXPECT_EQ(Turn(), 0);
    EXPECT_EQ(Cloud(), nullptr);
    ASSERT_TRUE(PlayUntil([this] { return Cloud() != nullptr; }));
    EXPECT_EQ(Turn(), 1);
    EXPECT_EQ(CloudText(), StoryText("more_tokens"));
}

TEST_F(AttackPracticeTest, ALevelOfFewerThanThreeWavesNeverPraises) {
    // One wave and the chest's: the wave number stops at 2.
    overlay.Put("NewLevels/map-0/level-1", R"({"puzzleName": "hintrun-green", "waves": [{"enemyNames": ["Slime"]}]})");
    Battle(1);
    ToTheFocus();
    PlayTheHint();
    std::vector<std::string> clouds;
    const bool ended = PlayUntil(
        [&] {
            if (Cloud()) {
                clouds.push_back(CloudText());
                CloseCloud();
            }
            return battle->Result() != BattleTest::BattleScene::Outcome::Playing;
        },
        80);
    ASSERT_TRUE(ended);
    EXPECT_EQ(battle->Result(), BattleTest::BattleScene::Outcome::Victory);
    EXPECT_EQ(clouds, std::vector<std::string>{StoryText("more_tokens")});
    ASSERT_NE(Scenario(), nullptr);
    EXPECT_TRUE(Scenario()->IsScriptRunning()) << "still waiting for a third wave when the battle ends";
}

TEST_F(AttackPracticeTest, TheSecondBattleOfARunCountsItsOwnTurns) {
    Battle(1);
    ToTheFocus();
    PlayTheHint();
    ASSERT_TRUE(PlayUntil([this] {
        if (Cloud()) CloseCloud();
        return Turn() >= 3;
    }));
    // The same battle again, as after leaving it: its turns count from 0, so its waits come as in the first.
    Battle(1);
    EXPECT_EQ(Turn(), 0);
    ToTheFocus();
    PlayTheHint();
    ASSERT_TRUE(RunUntil([this] { return Cloud() != nullptr; }, 30.0f));
    EXPECT_EQ(Turn(), 1);
    EXPECT_EQ(CloudText(), StoryText("more_tokens"));
}

TEST_F(AttackPracticeTest, ABoardWithoutTheHintedCellSkipsTheStoryAndTheBattleGoesOn) {
    // The hinted mover's cell is a hole in this board.
    overlay.Put("M3Puzzles/no-mover",
                R"({"width": 8, "height": 7, "colors": 4, "maxSteps": 20, "targets": [], "tokens": [], "cells": [)"
                R"({"x": 6, "y": 3, "args": {"mechanics": [], "mechArgs": {}, "mechTokenArgs": {}, "flags": )"
                R"({"hidden": true}, "ints": {}}}], "Mechanics": {}})");
    overlay.Put("NewLevels/map-0/level-1", R"({"puzzleName": "no-mover", "waves": [{"enemyNames": ["Slime"]}]})");
    Platform::LogCapture log;
    Battle(1);
    ASSERT_EQ(battle->board->GetToken({6, 3}), nullptr);
    Engine().Advance(1.5f);
    EXPECT_TRUE(log.Contains("story: AttackPracticeScenario skipped")) << "one line says why";
    EXPECT_EQ(Focus(), nullptr);
    ASSERT_TRUE(PlayUntil([this] { return Turn() >= 2 || Cloud(); }));
    EXPECT_EQ(Cloud(), nullptr) << "no more of the story";
    EXPECT_EQ(battle->Result(), BattleTest::BattleScene::Outcome::Playing);
}

}  // namespace
}  // namespace StoryTest

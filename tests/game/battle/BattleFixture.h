// One test's battle: the game shell's world (a fresh data folder, a fixed clock, a headless engine) with the battle
// scene "VeskMain" loaded by name for a save, seeded randomness, and the windows the battle's end opens counted.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/battle/launcher/BattleScene.h"
#include "game/battle/turn/BattleWindows.h"
#include "game/battle/turn/TurnDispatchers.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "platform/loop/SceneManager.h"
#include "platform/random/EngineRandom.h"
#include "tests/game/shell/ShellFixture.h"

namespace BattleTest {

using Mirelock::Battlefield::BattleScene;
using Mirelock::Battlefield::BattleWindows;
using Mirelock::Battlefield::Board::Knight::VeskKnight;

class BattleTestBase : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        Platform::Random::Seed(7);
        Platform::Localizer::SetLanguage("Russian");  // the menu's entry object sets it before any battle
        BattleWindows::Reset();
        BattleWindows::OpenVictoryWindowHook = [this] { ++victoryWindows; };
        BattleWindows::OpenDefeatWindowHook = [this] { ++defeatWindows; };
        Mirelock::Battlefield::VeskKnightsWaveHandler::isPVPMatch = false;
        BattleScene::RegisterScene();
    }
    void TearDown() override {
        BattleWindows::Reset();
        ShellTestBase::TearDown();
    }

    // Makes the save current and loads the battle scene; runs frames until its battlefield is built.
    BattleScene& LoadBattle(std::shared_ptr<Mirelock::Json::VeskSaveJson> save) {
        Mirelock::App::Json::Persistence::SetSave(std::move(save));
        Engine().Scenes().LoadScene(BattleScene::kSceneName);
        Engine().AdvanceFrames(1);
        BattleScene* scene = BattleScene::Current();
        if (!scene) throw std::runtime_error("the battle scene did not load");
        Engine().RunUntil([scene] { return scene->IsBuilt(); }, 5.0f);
        return *scene;
    }
    BattleScene& LoadPreset(int map, int level) { return LoadBattle(Mirelock::App::Json::DevSaveFactory::Get(map, level)); }

    int victoryWindows = 0;
    int defeatWindows = 0;
};

}  // namespace BattleTest

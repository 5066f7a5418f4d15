// One test's battle: the game shell's world (a fresh data folder, a fixed clock, a headless engine) with the battle
// scene "VeskMain" loaded by name for a save, seeded randomness, and the windows the battle's end opens counted. The
// lab on top of it puts chosen units on chosen cells and runs one units' turn at a time; level records a test writes
// replace the shipped ones through a resource overlay.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "game/battle/enemy/EnemyNode.h"
#include "game/battle/field/VeskBoard.h"
#include "game/battle/launcher/BattleScene.h"
#include "game/battle/turn/BattleWindows.h"
#include "game/battle/turn/TurnDispatchers.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/turn/VeskPointsDistributor.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/unit/VeskKnightFactory.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskCardNode.h"
#include "platform/loop/SceneManager.h"
#include "platform/random/EngineRandom.h"
#include "platform/resources/ResourceStore.h"
#include "tests/game/shell/ShellFixture.h"
#include "tests/platform/TempFolder.h"

namespace BattleTest {

using Mirelock::Battlefield::BattleScene;
using Mirelock::Battlefield::BattleWindows;
using Mirelock::Battlefield::KnightValues;
using Mirelock::Battlefield::PlayerNextTurnDispatcher;
using Mirelock::Battlefield::VeskKnightsWaveHandler;
using Mirelock::Battlefield::Board::Knight::VeskKnight;
using Platform::GridPoint;

// The shipped data under a folder of links to it, where a test may replace or remove single resources: the folders
// on the way to a changed file become real folders of links, everything else stays the shipped file.
class ResourceOverlay {
public:
    ResourceOverlay() : _shipped(Platform::ResourceStore::Root()) {
        LinkChildren(_shipped, _root.Path());
        Platform::ResourceStore::SetRoot(_root.Path());
    }
    ~ResourceOverlay() { Platform::ResourceStore::SetRoot(_shipped); }
    ResourceOverlay(const ResourceOverlay&) = delete;
    ResourceOverlay& operator=(const ResourceOverlay&) = delete;

    /// Writes the resource ("NewLevels/map-0/level-3") as JSON text.
    void Put(const std::string& resource, const std::string& text) {
        const std::filesystem::path file = Unfold(resource);
        std::filesystem::remove(file);
        _root.Put(std::filesystem::relative(file, _root.Path()).string(), text);
    }
    void Remove(const std::string& resource) { std::filesystem::remove(Unfold(resource)); }

private:
    static void LinkChildren(const std::filesystem::path& from, const std::filesystem::path& to) {
        for (const auto& entry : std::filesystem::directory_iterator(from))
            std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
    }
    // The resource's file in the overlay, with every folder on its way made real.
    std::filesystem::path Unfold(const std::string& resource) {
        const std::filesystem::path relative = std::filesystem::path("resources") / (resource + ".json");
        std::filesystem::path shipped = _shipped, here = _root.Path();
        for (const auto& part : relative.parent_path()) {
            shipped /= part;
            here /= part;
            if (std::filesystem::is_symlink(here)) {
                std::filesystem::remove(here);
                std::filesystem::create_directory(here);
                LinkChildren(shipped, here);
            } else if (!std::filesystem::exists(here)) {
                std::filesystem::create_directory(here);
            }
        }
        return here / relative.filename();
    }

    std::string _shipped;
    PlatformTest::TempFolder _root;
};

// The board's token at the point replaced by a new one of the kind and colour.
inline Quorvane::Match3::AbstractToken* PutToken(Quorvane::Match3::Board& board, GridPoint p, std::string_view kind,
                                                 Quorvane::Match3::TokenColor color) {
    if (Quorvane::Match3::AbstractToken* old = board.GetToken(p)) board.RemoveToken(old);
    Quorvane::Match3::AbstractToken* made = board.AddByPoint(p, kind, color);
    made->SetColor(color);
    return made;
}

class BattleTestBase : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        Platform::Random::Seed(7);
        Platform::Localizer::SetLanguage("Russian");  // the menu's entry object sets it before any battle
        BattleWindows::Reset();
        BattleWindows::OpenVictoryWindowHook = [this] { ++victoryWindows; };
        BattleWindows::OpenDefeatWindowHook = [this] { ++defeatWindows; };
        VeskKnightsWaveHandler::isPVPMatch = false;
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
    BattleScene& LoadPreset(int map, int level) {
        return LoadBattle(Mirelock::App::Json::DevSaveFactory::Get(map, level));
    }
    // The battle of a level record written for the test at map 1's level 1, with the three heroes of a map-1 save.
    BattleScene& LoadLevelRecord(const std::string& record) {
        overlay.Put("NewLevels/map-1/level-1", record);
        return LoadPreset(1, 1);
    }

    ResourceOverlay overlay;
    int victoryWindows = 0;
    int defeatWindows = 0;
};

// A battle whose field the test sets: the level's own units leave, chosen ones come on chosen cells.
class BattleLabBase : public BattleTestBase {
protected:
    // A battle of one slime wave, with the field then emptied and no wave left to come.
    BattleScene& LoadLab() {
        BattleScene& scene = LoadLevelRecord(R"({"puzzleName": "battle-1", "waves": [{"enemyNames": ["Slime"]}]})");
        battle = &scene;
        Engine().Advance(2.0f);  // the first wave has appeared
        ClearField();
        return scene;
    }
    void ClearField() {
        auto& waves = *battle->waves;
        for (auto* list : {&waves.knights, &waves.enemies}) {
            for (const auto& unit : *list)
                if (VeskKnight* u = unit.Get()) Engine().DestroyNow(&u->Object());
            list->clear();
        }
        waves.waveQueue.clear();
        battle->field->tokens.clear();
    }
    // A hero of the save on the cell, set up for battle.
    VeskKnight* Hero(const std::string& name, GridPoint at) {
        auto save = Mirelock::App::Json::Persistence::Save();
        VeskKnight* unit = battle->waves->CreateKnight(at, name, *save);
        if (!unit) throw std::runtime_error("no hero " + name);
        battle->waves->knights.emplace_back(unit);
        Engine().AdvanceFrames(2);
        return unit;
    }
    // An enemy of the enemy catalogue on the cell, set up for battle.
    VeskKnight* Enemy(const std::string& name, GridPoint at) {
        auto* node = Mirelock::Battlefield::Board::Knight::Enemy::EnemyNode::Instance();
        VeskKnight* unit = battle->factory->CreateKnight(at, node->GetEnemyByName(name));
        if (!unit) throw std::runtime_error("no enemy " + name);
        battle->waves->enemies.emplace_back(unit);
        Engine().AdvanceFrames(2);
        return unit;
    }
    // One units' turn with these points for the heroes; runs until it has ended (false when it did not in time).
    bool UnitsTurn(KnightValues points, float maxSeconds = 30.0f) {
        KnightValues mana;
        battle->waves->ActivateThis(points, mana);
        return Engine().RunUntil([this] { return !battle->turns->MoveInProgress(); }, maxSeconds);
    }

    // Every map-1 level at this enemy power (the lab's save stands on map 1).
    static void SetEnemyPower(int power) {
        auto& settings = Mirelock::App::Node::Nodes::Cards()->statsSettings;
        settings.map1Init = power;
        settings.growthStepLevels = 0;
    }

    BattleScene* battle = nullptr;
};

}  // namespace BattleTest

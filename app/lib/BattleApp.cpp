#include "app/lib/BattleApp.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <string>

#include "app/lib/SaveLocation.h"
#include "app/lib/StoryWindowTapper.h"
#include "engine/control/AutoPlayUtils.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/PopContext.h"
#include "engine/core/TemplateNodes.h"
#include "game/battle/booster/BoosterBar.h"
#include "game/battle/booster/BoosterDragHandler.h"
#include "game/battle/booster/BoosterWindow.h"
#include "game/battle/booster/PrayerAction.h"
#include "game/battle/effects/Swooshes.h"
#include "game/battle/enemy/EnemyNode.h"
#include "game/battle/launcher/BattleScene.h"
#include "game/battle/turn/TurnDispatchers.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/turn/VeskPointsDistributor.h"
#include "game/battle/unit/HeroSkillBase.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/view/UnitTouchItem.h"
#include "game/battle/weapon/WeaponSkillHandler.h"
#include "game/shell/DevSaveFactory.h"
#include "game/shell/FileUtils.h"
#include "game/shell/LevelJson.h"
#include "game/shell/Persistence.h"
#include "game/shell/TimerWebSync.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskUIEntryPoint.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/story/BattleStoryScenario.h"
#include "game/story/StoryComponents.h"
#include "platform/app/AppHost.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/fs/FileSystem.h"
#include "platform/i18n/Localizer.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/random/EngineRandom.h"
#include "platform/resources/ResourceStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/Screenshot.h"

namespace Mirelock {

namespace {

using Battlefield::BattleScene;
using Battlefield::PlayerNextTurnDispatcher;
using Battlefield::VeskKnightsWaveHandler;
using Battlefield::Board::Knight::VeskKnight;
using Battlefield::Board::Knight::VeskKnightUIItem;
using Quorvane::Match3::TokenColor;

constexpr int kScreenshotWidth = 720;
constexpr int kScreenshotHeight = 1280;
constexpr float kMaxBattleSeconds = 3600.0f;  // simulated seconds a whole battle may take
constexpr float kMaxTurnSeconds = 120.0f;     // simulated seconds the board may take to accept the next move
constexpr float kStuckSeconds = 5.0f;         // the bot finds no move on a board that takes one
constexpr int kCloudFrames = 4;               // the info cloud pops in before the picture
constexpr int kPictureTurn = 3;               // the fight's picture: from this game turn, with a shot in flight
constexpr float kPickerSettle = 0.6f;         // a booster's picker pops in before its picture
constexpr float kOverTheField = BattleScene::kBattlefieldCenterY - 250.0f;  // above the battlefield's first row
// A file's battle stands in for this level: its location gives the enemy power.
constexpr int kFileMap = 1;
constexpr int kFileLevel = 1;

int Code(RunExit e) {
    return static_cast<int>(e);
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}

struct BattleChoice {
    int map = 0;
    int level = 0;
    std::string title;
    App::Json::LevelJson record;
};

// The battle level the option names, or the one line that says why not.
std::optional<BattleChoice> ChooseBattle(const std::string& name, std::string& error) {
    BattleChoice choice;
    std::string text;
    std::string source;
    if (name.ends_with(".json")) {
        const std::optional<std::string> file = Platform::FileSystem::ReadAllText(name);
        if (!file) {
            error = "cannot read the battle level file '" + name + "'";
            return std::nullopt;
        }
        text = *file;
        source = name;
        choice = {kFileMap, kFileLevel, name, {}};
    } else {
        static const std::regex shipped(R"(map-(-?[0-9]{1,3})/level-([0-9]{1,4}))");
        std::smatch m;
        const std::string resource = "NewLevels/" + name;
        const std::optional<std::string> found =
            std::regex_match(name, m, shipped) ? Platform::ResourceStore::LoadText(resource) : std::nullopt;
        if (!found) {
            error = "unknown battle level '" + name + "' (shipped ones are map-M/level-L under NewLevels)";
            return std::nullopt;
        }
        text = *found;
        source = resource;
        choice = {std::stoi(m[1]), std::stoi(m[2]), name, {}};
    }
    try {
        choice.record = App::Utils::FileUtils::Deserialize<App::Json::LevelJson>(text, source);
    } catch (const std::exception& e) {
        error = "battle level '" + name + "' cannot be read: " + e.what();
        return std::nullopt;
    }
    if (!choice.record.puzzleName.empty() &&
        !Platform::ResourceStore::Exists("M3Puzzles/" + choice.record.puzzleName)) {
        error = "battle level '" + name + "' names the puzzle '" + choice.record.puzzleName + "', which is not shipped";
        return std::nullopt;
    }
    if (name.ends_with(".json"))
        Platform::ResourceStore::SetTextOverride(
            App::Json::VeskKnightLocation::FromLevelNumber(kFileLevel, kFileMap).ToLevelPath(), text);
    return choice;
}

// The enemies the record names that the enemy catalogue lacks, as one text; empty when all are known.
std::string UnknownEnemies(const App::Json::LevelJson& record) {
    auto* node = Battlefield::Board::Knight::Enemy::EnemyNode::Instance();
    std::string unknown;
    for (const auto& wave : record.waves)
        for (const auto& enemy : wave.enemyNames)
            if (!node || !node->GetEnemyByName(enemy)) unknown += (unknown.empty() ? "" : ", ") + enemy;
    return unknown;
}

// The save the battle runs on: the data folder's (repaired when it must be) or a developer save of the location.
std::shared_ptr<Json::VeskSaveJson> BattleSave(const BattleChoice& choice, std::ostream& out) {
    using App::Json::Persistence;
    std::shared_ptr<Json::VeskSaveJson> save;
    if (Platform::FileSystem::Exists(Platform::FileSystem::PersistentFile(Persistence::SaveFile))) {
        save = Persistence::Save();
        out << "save: the data folder's save.json, " << (save ? save->knightsMap.size() : 0) << " heroes\n";
    } else {
        save = App::Json::DevSaveFactory::Get(choice.map, choice.level);
        out << "save: the developer save of map " << choice.map << ", " << (save ? save->knightsMap.size() : 0)
            << " heroes\n";
    }
    if (!save) return nullptr;
    *save->location = App::Json::VeskKnightLocation::FromLevelNumber(choice.level, choice.map);
    Persistence::SetSave(save);
    return save;
}

// Reports the fight as it goes: the points of each game turn's pops by colour and the units after each turn.
class TurnReporter {
public:
    TurnReporter(BattleScene& battle, std::ostream& out) : _battle(battle), _out(out) {
        _turnToken = PlayerNextTurnDispatcher::GameTurnStartEvent.Subscribe([this] { PrintTurn(); });
        _popToken = Quorvane::Match3::Control::PopTokensHandler::PopTokensEvent.Subscribe(
            [this](Quorvane::Match3::Control::PopContext& pop) { CountPop(pop); });
    }
    ~TurnReporter() {
        PlayerNextTurnDispatcher::GameTurnStartEvent.Unsubscribe(_turnToken);
        Quorvane::Match3::Control::PopTokensHandler::PopTokensEvent.Unsubscribe(_popToken);
    }
    TurnReporter(const TurnReporter&) = delete;
    TurnReporter& operator=(const TurnReporter&) = delete;

    int Turns() const { return _turns; }

private:
    void CountPop(Quorvane::Match3::Control::PopContext& pop) {
        for (Quorvane::Match3::AbstractToken* token : pop.tokens)
            if (token) {
                const int c = static_cast<int>(token->Color());
                if (c >= 1 && c <= 5) ++_points[static_cast<std::size_t>(c - 1)];
            }
    }
    static void Units(std::ostream& out, const std::vector<Platform::Ref<VeskKnight>>& units) {
        bool first = true;
        for (const auto& ref : units)
            if (const VeskKnight* unit = ref.Get(); unit && unit->IsSetUp()) {
                out << (first ? " " : ", ") << unit->knightName << unit->point.ToString() << " " << unit->hp << "/"
                    << unit->maxHP;
                first = false;
            }
        if (first) out << " none";
    }
    void PrintTurn() {
        _turns = PlayerNextTurnDispatcher::turnNumber;
        static constexpr std::array<const char*, 5> kNames = {"red", "green", "blue", "purple", "yellow"};
        _out << "turn " << _turns << ": points";
        for (std::size_t i = 0; i < kNames.size(); ++i) _out << ' ' << kNames[i] << '=' << _points[i];
        _points = {};
        const auto& waves = *_battle.waves;
        _out << "; heroes";
        Units(_out, waves.knights);
        _out << "; enemies";
        Units(_out, waves.enemies);
        // An enemy still appearing has no health yet; it counts as left.
        std::size_t left = 0;
        for (const auto& ref : waves.enemies)
            if (const VeskKnight* unit = ref.Get(); unit && (!unit->IsSetUp() || unit->IsAlive())) ++left;
        for (const auto& wave : waves.waveQueue) left += wave.size();
        _out << "; enemies left " << left << ", wave " << waves.waveNumber() << " of " << waves.totalWaves << '\n';
    }

    BattleScene& _battle;
    std::ostream& _out;
    std::array<int, 5> _points{};
    int _turns = 0;
    Platform::EventToken _turnToken = 0;
    Platform::EventToken _popToken = 0;
};

// Makes the board's moves with the auto-play bot whenever the board takes one.
class BattleBot {
public:
    BattleBot() {
        _token = Quorvane::Match3::Control::AutoPlayUtils::MovePlayedEvent.Subscribe(
            [this](const Quorvane::Match3::Control::AutoPlayUtils::PlayedMove&) { _played = true; });
    }
    ~BattleBot() { Quorvane::Match3::Control::AutoPlayUtils::MovePlayedEvent.Unsubscribe(_token); }
    BattleBot(const BattleBot&) = delete;
    BattleBot& operator=(const BattleBot&) = delete;

    /// One bot move on the board; false when the bot found none.
    bool Move(M3Core& core) {
        _played = false;
        core.NextMove();
        core.autoPlay = false;  // one move per ask, not the bot's own drive
        if (_played) ++moves;
        return _played;
    }
    int moves = 0;

private:
    bool _played = false;
    Platform::EventToken _token = 0;
};

// Uses one booster on some game turns when one is owned and has a target: the first slot's in bar order, aimed at
// the first unit its picker offers. Deterministic, so a seed still plays the same battle.
class BoosterBot {
public:
    static constexpr int kFirstTurn = 2;
    static constexpr int kEvery = 3;

    explicit BoosterBot(std::ostream& out) : _out(out) {}

    /// True when it used one now (the frame's move waits).
    bool MaybeUse() {
        const int turn = PlayerNextTurnDispatcher::turnNumber;
        if (turn < kFirstTurn || (turn - kFirstTurn) % kEvery != 0 || turn == _lastTurn) return false;
        _lastTurn = turn;
        auto* bar = Platform::Engine::Instance().FindObjectOfType<Battlefield::Board::Booster::BoosterWizard>();
        auto save = App::Json::Persistence::Save();
        if (!bar || !bar->boosterSlotItems || !save) return false;
        for (Battlefield::Board::Booster::BoosterSlotItem* slot : bar->boosterSlotItems->Items()) {
            Battlefield::Board::Booster::BoosterDragHandler* card = slot ? slot->shown.Get() : nullptr;
            auto* action = card ? card->Object().GetComponent<Battlefield::Boosters::AbstractBoosterAction>() : nullptr;
            if (!action || !save->HasAny(card->Name()) || !action->HasTargets()) continue;
            UI::BoosterWindow* window = card->OnClick();
            if (!window) continue;
            for (std::size_t i = 0; i < window->buttons.size() && i < window->knights.size(); ++i)
                if (VeskKnight* unit = window->knights[i].Get(); unit && unit->IsAlive() && window->buttons[i]) {
                    _out << "booster " << card->Name() << " on " << unit->knightName << unit->point.ToString()
                         << " at turn " << turn << '\n';
                    ++used;
                    if (beforePress) beforePress();
                    window->buttons[i]->clickAction();
                    return true;
                }
            window->Close();  // nothing to aim at: cancelled, nothing spent
        }
        return false;
    }
    int used = 0;
    /// Runs with the picker open, just before its button is pressed (the picker's picture).
    std::function<void()> beforePress;

private:
    std::ostream& _out;
    int _lastTurn = -1;
};

// Casts a hero's special skill once its mana is full, as a player does through the target picker: on the first
// living unit the skill offers. The bot makes no move while a cast runs.
class SkillCaster {
public:
    explicit SkillCaster(std::ostream& out) : _out(out) {}

    /// A cast runs (its hero still on the field).
    bool Busy() const { return _running && _caster; }
    /// Whether a cast's lines are drawn: the picture of a skill in flight.
    bool LinesOut() const {
        const VeskKnight* hero = _caster.Get();
        const auto* handler = Busy() && hero ? hero->specialSkillHandler.Get() : nullptr;
        return handler && !handler->_arcaneLines.empty();
    }
    /// Starts one cast when a living hero's skill is ready; true when one started.
    bool TryCast(const BattleScene& battle) {
        for (const auto& ref : battle.waves->knights) {
            VeskKnight* hero = ref.Get();
            if (!hero || !hero->IsSetUp() || !hero->IsAlive() || !hero->IsSkillReady()) continue;
            SpecialSkill* skill = hero->SpecialSkill();
            if (!skill) continue;
            VeskKnight* target = nullptr;
            for (VeskKnight* unit : skill->GetAllTargets(*hero))
                if (unit && unit->IsSetUp() && unit->IsAlive()) {
                    target = unit;
                    break;
                }
            if (!target) continue;
            std::string name = skill->Object().Name();
            name = name.substr(0, name.find('('));
            _out << "cast: " << hero->knightName << " " << name << " on " << target->knightName
                 << target->point.ToString() << '\n';
            _caster = Platform::Ref<VeskKnight>(hero);
            _running = true;
            hero->StartRoutine(Cast(hero, Platform::Ref<VeskKnight>(target)));
            return true;
        }
        return false;
    }

private:
    using SpecialSkill = Battlefield::Board::Knight::SpecialSkill::AbstractSpecialSkill;

    Platform::FrameRoutine Cast(VeskKnight* hero, Platform::Ref<VeskKnight> target) {
        co_await hero->ActivateWithTarget(target);
        _running = false;
    }

    std::ostream& _out;
    Platform::Ref<VeskKnight> _caster;
    bool _running = false;
};

// Story: the battle's story scenario ended the battle and loaded another scene (the intro boss's end).
enum class RunEnd { Victory, Defeat, Hang, Stuck, Closed, Story };

struct RunState {
    RunEnd end = RunEnd::Closed;
    float simulated = 0.0f;
    std::string problem;
    bool pictureTaken = false;
};

// A unit's swoosh is half visible or more.
bool SwooshFlashing() {
    for (const Swoosh* swoosh : Platform::Engine::Instance().ActiveScene().FindObjectsOfType<Swoosh>())
        for (const auto* sprite :
             {swoosh->SwooshSprite.Get(), swoosh->SwooshUpSprite.Get(), swoosh->SwooshDownSprite.Get()})
            if (sprite && sprite->Alpha() >= 0.5f) return true;
    return false;
}

// The info cloud of the unit (the heroes first, then the enemies); false when there is no such living unit.
bool ShowUnitCloud(const BattleScene& battle, int index) {
    std::vector<VeskKnight*> units = VeskKnightsWaveHandler::Living(battle.waves->knights);
    for (VeskKnight* enemy : VeskKnightsWaveHandler::Living(battle.waves->enemies)) units.push_back(enemy);
    if (index >= static_cast<int>(units.size()) || !units[static_cast<std::size_t>(index)]->uiItem) return false;
    auto* item = units[static_cast<std::size_t>(index)]->uiItem->Object().GetComponent<VeskKnightUIItem>();
    return item && item->ShowMessageCloud();
}

// The fight's picture: the first frame from the picture turn with a shot in flight (the board's shots, or a ranged
// attack's), with a hero's cast drawing its lines, or with a swoosh flashing.
bool PictureDue(const BattleScene& battle, const SkillCaster& caster) {
    if (PlayerNextTurnDispatcher::turnNumber < kPictureTurn - 1) return false;
    if (caster.LinesOut()) return true;
    if (SwooshFlashing()) return true;
    // A board's shot once it flies over the battlefield.
    if (battle.projectiles)
        for (const Platform::SceneObject* shot : battle.projectiles->activeBombs)
            if (shot->Node().Position().y > kOverTheField) return true;
    auto* gun = Quorvane::Match3::GunMechanicNode::Instance();
    M3Pool* pool = battle.core ? battle.core->Pool.Get() : nullptr;
    return gun && pool && gun->Projectile && pool->SpawnedCount(gun->Projectile) > 0;
}

// A scenario of the battle's story is still under way.
bool StoryRunning(Platform::Engine& engine) {
    // The arrow, weapon and booster practices keep their object once their script is over: only a running script
    // counts.
    for (const auto* scenario : engine.ActiveScene().FindObjectsOfType<VeskStory::BattleStoryScenario>())
        if (scenario->IsScriptRunning()) return true;
    return false;
}

// Frames until the battle ends or a bound is hit; the bot moves on every board that takes one.
RunState Play(Platform::Engine& engine, BattleScene& battle, BattleBot* bot, SkillCaster& caster, BoosterBot* boosters,
              StoryWindowTapper* tapper, bool windowed, const std::string& screenshot, std::optional<int> cloudUnit,
              std::ostream& err, const std::function<void()>& afterFrame) {
    RunState state;
    float sinceReady = 0.0f, idleSince = -1.0f;
    // The first booster's picker is the picture, once it has popped in.
    if (boosters && !screenshot.empty() && !windowed)
        boosters->beforePress = [&engine, &state, &screenshot, &err] {
            if (state.pictureTaken) return;
            engine.Advance(kPickerSettle);
            state.pictureTaken = Platform::SaveScreenshot(engine, screenshot, kScreenshotWidth, kScreenshotHeight);
            if (!state.pictureTaken) err << "mirelock: cannot write the screenshot '" << screenshot << "'\n";
        };
    while (battle.Result() == BattleScene::Outcome::Playing) {
        if (windowed && Platform::AppHost::QuitRequested()) return state;
        const float dt = windowed ? engine.MeasuredFrameDelta() : engine.FrameDelta();
        engine.RunFrame(dt);
        // The player left the battle (the back button), or its story moved on: another scene has taken its place.
        if (BattleScene::Current() != &battle) {
            if (bot) state.end = RunEnd::Story;  // nobody pressed back
            return state;
        }
        state.simulated += dt;
        if (afterFrame) afterFrame();
        if (!screenshot.empty() && !state.pictureTaken && !windowed && PictureDue(battle, caster)) {
            if (cloudUnit) {
                if (!ShowUnitCloud(battle, *cloudUnit)) err << "mirelock: no living unit " << *cloudUnit << '\n';
                engine.AdvanceFrames(kCloudFrames);
            }
            state.pictureTaken = Platform::SaveScreenshot(engine, screenshot, kScreenshotWidth, kScreenshotHeight);
            if (!state.pictureTaken) err << "mirelock: cannot write the screenshot '" << screenshot << "'\n";
        }
        if (windowed && !bot) continue;  // a person plays as long as they like
        if (state.simulated > kMaxBattleSeconds) {
            state.end = RunEnd::Hang;
            state.problem = "the battle did not end within " + Seconds(kMaxBattleSeconds) + " s";
            return state;
        }
        // A story window stands: the bot reads it and taps it away before it plays on.
        if (tapper && tapper->AfterFrame(engine, dt)) {
            if (tapper->WaitingSeconds() > kMaxTurnSeconds) {
                state.end = RunEnd::Hang;
                state.problem = "a window stayed open for " + Seconds(kMaxTurnSeconds) + " s of taps";
                return state;
            }
            continue;
        }
        if (!battle.CanMove()) {
            sinceReady += dt;
            idleSince = -1.0f;
            if (battle.Result() == BattleScene::Outcome::Playing && sinceReady > kMaxTurnSeconds) {
                state.end = RunEnd::Hang;
                state.problem = "the board took no move for " + Seconds(kMaxTurnSeconds) + " s";
                return state;
            }
            continue;
        }
        sinceReady = 0.0f;
        if (caster.Busy() || caster.TryCast(battle)) {
            idleSince = -1.0f;
            continue;
        }
        if (boosters && boosters->MaybeUse()) continue;
        if (bot->Move(*battle.core)) {
            idleSince = -1.0f;
            continue;
        }
        if (idleSince < 0.0f) idleSince = state.simulated;
        if (state.simulated - idleSince > kStuckSeconds) {
            state.end = RunEnd::Stuck;
            state.problem = "the bot found no move to play";
            return state;
        }
    }
    state.end = battle.Result() == BattleScene::Outcome::Victory ? RunEnd::Victory : RunEnd::Defeat;
    // The battle's story may go on past its end (the intro boss closes its clouds and takes the player to the
    // menu): the bot waits for it, tapping nothing, so the end's window stays.
    for (float waited = 0.0f; bot && !windowed && StoryRunning(engine) && waited < kMaxTurnSeconds;) {
        engine.RunFrame(engine.FrameDelta());
        waited += engine.FrameDelta();
        state.simulated += engine.FrameDelta();
        if (BattleScene::Current() != &battle) {
            state.end = RunEnd::Story;
            return state;
        }
    }
    // A person sees the end's window and may revive or leave; the window stays until it is closed.
    if (windowed) engine.RunWindowFrames();
    return state;
}

const char* EndName(RunEnd end) {
    switch (end) {
        case RunEnd::Victory:
            return "victory";
        case RunEnd::Defeat:
            return "defeat";
        case RunEnd::Hang:
            return "hang";
        case RunEnd::Stuck:
            return "stuck";
        case RunEnd::Story:
            return "story";
        case RunEnd::Closed:
            break;
    }
    return "closed";
}

RunExit ExitOf(RunEnd end) {
    switch (end) {
        case RunEnd::Victory:
        case RunEnd::Closed:
        case RunEnd::Story:
            return RunExit::Win;
        case RunEnd::Defeat:
            return RunExit::OutOfMoves;
        case RunEnd::Hang:
        case RunEnd::Stuck:
            return RunExit::Hang;
    }
    return RunExit::Error;
}

// Clears what this run put in place of shipped resources, however it ends.
struct OverrideScope {
    ~OverrideScope() { Platform::ResourceStore::ClearTextOverrides(); }
};

// The battle the option names, or the one line that says why not (the checks log nothing of their own).
std::optional<BattleChoice> ChooseQuietly(const std::string& name, std::string& error) {
    const Platform::LogCapture quiet;
    return ChooseBattle(name, error);
}

// The battle of the save's location: the save read (or a new player's made) and reported, its location checked.
std::optional<BattleChoice> ChooseFromSave(std::ostream& out, std::string& error) {
    const bool hadSave =
        Platform::FileSystem::Exists(Platform::FileSystem::PersistentFile(App::Json::Persistence::SaveFile));
    const auto save = App::Json::Persistence::Save();
    PrintSaveSource(out, hadSave);
    if (!save || !save->location) {
        error = "the save has no location";
        return std::nullopt;
    }
    const auto& location = *save->location;
    if (const std::string problem = LocationProblem(location); !problem.empty()) {
        error = "the save's location (map " + std::to_string(location.mapIndex) + " level " +
                std::to_string(location.level()) + ") names no battle: " + problem;
        return std::nullopt;
    }
    out << "game: no window; the bot plays the battle of the save's location, " << BattleNameOf(location) << '\n';
    return ChooseQuietly(BattleNameOf(location), error);
}

}  // namespace

int RunBattlePlayer(const CommandLineOptions& options, AppStreams streams, const std::function<void()>& afterFrame) {
    std::ostream& out = streams.out ? *streams.out : std::cout;
    std::ostream& err = streams.err ? *streams.err : std::cerr;
    const std::clock_t cpuStart = std::clock();
    const OverrideScope overrides;
    if (!options.dataDir.empty()) Platform::FileSystem::SetPersistentDataPath(options.dataDir);

    // A named battle is checked before any window opens; the save's location needs the game's nodes.
    const bool fromSave = options.battle.empty();
    std::string error;
    std::optional<BattleChoice> choice;
    if (!fromSave) {
        choice = ChooseQuietly(options.battle, error);
        if (!choice) {
            err << "mirelock: " << error << '\n';
            return Code(RunExit::BadInput);
        }
    }

    const std::uint32_t seed = options.seed.value_or(Platform::EngineRandom::kDefaultSeed);
    Platform::EngineOptions engineOptions;
    bool windowed = false;
    if (!fromSave && !options.headless && options.screenshot.empty() && Platform::DisplayAvailable()) {
        engineOptions.backend = Platform::CreateDesktopBackend({});
        windowed = engineOptions.backend != nullptr;
    }
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    if (windowed || !options.screenshot.empty()) Platform::InstallDesktopImaging();
    // A headless battle keeps to the device clock: no time service is asked.
    if (!windowed) Platform::AppHost::SetSetting(App::Web::TimerWebSync::HostSetting, "");
    Platform::AppHost::ClearQuitRequest();
    Platform::Engine engine(std::move(engineOptions));
    Platform::Guid::Seed(seed);
    Platform::Random::Seed(seed);
    Platform::Localizer::SetLanguage("Russian");  // as the menu's entry sets it before any battle
    BattleScene::RegisterScene();
    Player::VeskUIEntryPoint::RegisterScene();  // leaving the battle goes to the menu
    VeskStory::RegisterStoryComponentTypes();
    if (fromSave) {
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);  // the new player's start logs its steps
        choice = ChooseFromSave(out, error);
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
        if (!choice) {
            err << "mirelock: " << error << '\n';
            return Code(RunExit::BadInput);
        }
    }

    if (const std::string unknown = UnknownEnemies(choice->record); !unknown.empty()) {
        err << "mirelock: battle level '" << choice->title << "' names enemies the game does not have: " << unknown
            << '\n';
        return Code(RunExit::BadInput);
    }
    const auto save = BattleSave(*choice, out);
    if (!save || save->knightsMap.empty()) {
        err << "mirelock: the save gives no hero to fight the battle (save.json of the data folder has none, and no "
               "default hero could be given)\n";
        return Code(RunExit::BadInput);
    }

    engine.Scenes().LoadScene(BattleScene::kSceneName);
    engine.AdvanceFrames(1);
    BattleScene* battle = BattleScene::Current();
    if (!battle || !engine.RunUntil([battle] { return battle->IsBuilt(); }, 10.0f)) {
        err << "mirelock: error: the battle scene did not build\n";
        return Code(RunExit::Error);
    }
    const bool botPlays = options.autoplay || !windowed;
    out << "battle " << choice->title << ": puzzle " << battle->core->puzzleName << ", " << battle->waves->totalWaves
        << " waves (the chest's last), " << save->knightsMap.size() << " heroes, seed " << seed << ", "
        << (botPlays ? "the bot plays the board" : "you play the board") << '\n';
    if (windowed)
        out << "window open: swipe tokens on the board to play the battle; close the window to quit\n" << std::flush;

    const TurnReporter reporter(*battle, out);
    BattleBot bot;
    SkillCaster caster(out);
    BoosterBot boosters(out);
    StoryWindowTapper tapper(out);
    const RunState state =
        Play(engine, *battle, botPlays ? &bot : nullptr, caster, botPlays ? &boosters : nullptr,
             botPlays ? &tapper : nullptr, windowed, options.screenshot, options.unitCloud, err, afterFrame);
    if (!options.screenshot.empty() && !state.pictureTaken) {
        // No shot flew late enough: the picture of the end (the victory or defeat window once it has opened).
        engine.Advance(1.5f);
        if (!Platform::SaveScreenshot(engine, options.screenshot, kScreenshotWidth, kScreenshotHeight)) {
            err << "mirelock: cannot write the screenshot '" << options.screenshot << "'\n";
            return Code(RunExit::Error);
        }
    }
    if (!options.screenshot.empty())
        out << "screenshot: " << options.screenshot << " (" << kScreenshotWidth << "x" << kScreenshotHeight << ", "
            << (state.pictureTaken ? "mid-fight" : "the end") << ")\n";
    if (state.end == RunEnd::Closed) return Code(RunExit::Win);
    if (state.end == RunEnd::Story) {
        const auto now = App::Json::Persistence::Save();
        out << "story: the battle's story loaded " << engine.Scenes().ActiveSceneName();
        if (now && now->location)
            out << "; the save stands on map " << now->location->mapIndex << " level " << now->location->level();
        out << '\n';
    }
    // The battle's objects are gone once a person has left it for the menu.
    const bool stayed = BattleScene::Current() == battle;
    out << "result=" << EndName(state.end) << " turns=" << PlayerNextTurnDispatcher::turnNumber
        << " moves=" << (stayed ? battle->core->currentStep : 0) << " botmoves=" << bot.moves
        << " sim=" << Seconds(state.simulated) << "s boosters=" << boosters.used << "\n";
    if (!state.problem.empty()) err << "mirelock: error: " << state.problem << '\n';
    char cpu[32];
    std::snprintf(cpu, sizeof cpu, "%.3f", static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    err << "cpu=" << cpu << "s\n";
    return Code(ExitOf(state.end));
}

}  // namespace Mirelock

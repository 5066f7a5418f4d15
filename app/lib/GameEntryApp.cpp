#include "app/lib/GameEntryApp.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

#include "engine/core/M3Core.h"
#include "game/battle/field/VeskBoard.h"
#include "game/battle/launcher/BattleScene.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/TimerWebSync.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskUIEntryPoint.h"
#include "platform/app/AppHost.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/i18n/Localizer.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/random/EngineRandom.h"
#include "platform/sdl/Screenshot.h"
#include "platform/text/TextFormat.h"

namespace Mirelock {

namespace {

using App::Json::Persistence;

// What the menu would hand over to a scene that is not built yet.
std::string DueText(const std::optional<std::string>& scene, const Json::VeskSaveJson& save) {
    const auto& location = *save.location;
    if (!scene)
        return "the menu stays (map " + std::to_string(location.mapIndex) + " level " +
               std::to_string(location.level()) + ")";
    if (*scene == "VeskMain") return "the intro boss battle is due: loading VeskMain";
    if (*scene == "VeskStory") return "a hero introduction is due: loading VeskStory (the stories are not built yet)";
    return "loading " + *scene;
}

// The sync runs off the main thread; the frames go on while it lasts, at most a few seconds of real time.
void RunWhileSyncing(Platform::Engine& engine) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    auto* sync = App::Web::TimerWebSync::Instance();
    while (sync && sync->IsSyncing() && std::chrono::steady_clock::now() < end) {
        engine.AdvanceFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// One line per unit of the battle as it was set up: name, cell, health.
void PrintBattle(std::ostream& out, const Battlefield::BattleScene& battle) {
    out << "battle: puzzle " << battle.core->puzzleName << ", wave " << battle.waves->waveNumber() << " of "
        << battle.waves->totalWaves << " (the chest's last)\n";
    auto print = [&out](const char* side, const std::vector<Platform::Ref<Battlefield::Board::Knight::VeskKnight>>& units) {
        for (const auto& ref : units)
            if (const auto* unit = ref.Get())
                out << "battle: " << side << " " << unit->knightName << " at " << unit->point.ToString() << ", "
                    << unit->hp << "/" << unit->maxHP << " HP\n";
    };
    print("hero", battle.waves->knights);
    print("enemy", battle.waves->enemies);
}

// The due battle scene, set up and its first wave on the field; none (reported) when it did not build.
const Battlefield::BattleScene* EnterBattle(Platform::Engine& engine, std::ostream& out, std::ostream& err) {
    engine.Scenes().LoadScene(Battlefield::BattleScene::kSceneName);
    engine.AdvanceFrames(1);
    const Battlefield::BattleScene* battle = Battlefield::BattleScene::Current();
    if (!battle || !engine.RunUntil([battle] { return battle->IsBuilt(); }, 10.0f)) {
        err << "mirelock: error: the battle scene did not build\n";
        return nullptr;
    }
    // The first wave shows itself after its smoke clears.
    engine.Advance(2.0f);
    PrintBattle(out, *battle);
    return battle;
}

}  // namespace

int RunGameEntry(const CommandLineOptions& options, AppStreams streams) {
    std::ostream& out = streams.out ? *streams.out : std::cout;
    std::ostream& err = streams.err ? *streams.err : std::cerr;
    if (!options.dataDir.empty()) Platform::FileSystem::SetPersistentDataPath(options.dataDir);
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    if (options.seed) {
        Platform::Guid::Seed(*options.seed);
        Platform::Random::Seed(*options.seed);
    }
    const std::string savePath = Platform::FileSystem::PersistentFile(Persistence::SaveFile);
    const bool hadSave = Platform::FileSystem::Exists(savePath);
    out << "game: data folder " << Platform::FileSystem::PersistentDataPath() << '\n';
    if (!options.headless) out << "game: the menus come later; the entry runs without a window\n";

    Platform::AppHost::ClearQuitRequest();
    Platform::Engine engine;
    // The story scenes are not built yet: the entry's hand-over is printed, and a due battle is entered below.
    App::ShellHooks::LoadSceneInBackground = [](const std::string&) {};
    Player::VeskUIEntryPoint::RegisterScene();
    Battlefield::BattleScene::RegisterScene();
    engine.Scenes().LoadScene("VeskUI");
    engine.AdvanceFrames(2);
    auto* entry = engine.FindObjectOfType<Player::VeskUIEntryPoint>();
    auto save = Persistence::HasSave() ? Persistence::Save() : nullptr;
    if (!entry || !save) {
        err << "mirelock: error: the menu scene did not start\n";
        return 1;
    }
    std::optional<bool> synced;
    Platform::ScopedSubscription<bool> onSync(App::Web::TimerWebSync::SyncFinishedEvent,
                                              [&synced](bool measured) { synced = measured; });
    App::Web::TimerWebSync::GetTime();  // the game clock's first use starts its sync
    RunWhileSyncing(engine);

    if (!Persistence::KeptAsideFile().empty())
        out << "save: save.json was unreadable; it is kept as " << Persistence::KeptAsideFile()
            << " and a new player starts\n";
    else if (hadSave)
        out << "save: loaded save.json\n";
    else
        out << "save: a new player from intro-boss-save; save.json written\n";
    const auto text = Platform::FileSystem::ReadAllText(savePath);
    if (!text) {
        err << "mirelock: error: save.json was not written\n";
        return 1;
    }
    const std::string again = Platform::ToJsonText(*Persistence::ReadSaveText(*text, Persistence::SaveFile));
    const bool exact = again == *text;
    out << "save: " << text->size() << " bytes, "
        << (exact ? "parses and round-trips byte-exactly" : "DIFFERS when written back") << '\n';
    out << "save: location " << save->location->ToEventLabel() << " (map " << save->location->mapIndex << " level "
        << save->location->level() << "), heroes " << save->knightsMap.size() << ", energy "
        << save->ValueOf(Json::Supplies::VeskEnergy) << '\n';
    out << "entry: language " << Platform::Localizer::CurrentLanguage() << '\n';
    out << "entry: " << DueText(entry->DueScene(), *save) << '\n';
    out << "entry: notifications set up, ambience " << entry->ambience.Name() << " on channel 0, story script "
        << (entry->MadeStoryObject() ? "made" : "none for this location") << '\n';
    auto* sync = App::Web::TimerWebSync::Instance();
    const Platform::Duration offset = sync ? sync->Offset() : Platform::Duration::Zero();
    out << "clock: game time " << App::Web::TimerWebSync::GetTime().ToIsoZ() << ", offset to the web time service "
        << offset.ToString() << ", "
        << (synced == std::optional<bool>(true) ? "measured now"
                                                : "not measured this run (the device clock and the stored offset)")
        << '\n';
    App::ShellHooks::LoadSceneInBackground = nullptr;
    if (!exact) return 1;
    if (entry->DueScene() == std::optional<std::string>(Battlefield::BattleScene::kSceneName))
        if (!EnterBattle(engine, out, err)) return 1;
    if (!options.screenshot.empty() && !Platform::SaveScreenshot(engine, options.screenshot, 720, 1280)) {
        err << "mirelock: error: the screenshot could not be written\n";
        return 1;
    }
    return 0;
}

}  // namespace Mirelock

#include "app/lib/GameEntryApp.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

#include "app/lib/SaveLocation.h"
#include "engine/core/M3Core.h"
#include "engine/goals_ui/EngineRegistry.h"
#include "game/battle/launcher/BattleScene.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/meta/chests/ChestSlots.h"
#include "game/meta/map/DragScroll.h"
#include "game/meta/map/MapViewport.h"
#include "game/meta/shop/EpicChestTile.h"
#include "game/meta/versus/FindMatchWindow.h"
#include "game/meta/versus/VersusButtons.h"
#include "game/meta/versus/VeskAPIUIWizard.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/TimerWebSync.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskUIEntryPoint.h"
#include "game/shell/menu/UIWizard.h"
#include "game/shell/menu/VeskUIPageHelper.h"
#include "game/shell/menu/VeskUIPageScrollableArea.h"
#include "game/shell/ui/LoadingView.h"
#include "game/shell/windows/Windows.h"
#include "game/story/StoryComponents.h"
#include "game/story/StoryMaster.h"
#include "platform/app/AppHost.h"
#include "platform/camera/ViewCamera.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/i18n/Localizer.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"
#include "platform/loop/SceneManager.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/Screenshot.h"
#include "platform/text/TextFormat.h"
#include "tools/devmenu/DevMenuButtons.h"
#include "tools/devmenu/DevMenuSetup.h"

namespace Mirelock {

namespace {

using App::Json::Persistence;

// What the entry handed over to, as the story node decided it.
std::string DueText(const std::optional<std::string>& scene, const Json::VeskSaveJson& save) {
    const auto& location = *save.location;
    if (!scene)
        return "the menu stays (map " + std::to_string(location.mapIndex) + " level " +
               std::to_string(location.level()) + ")";
    if (*scene == "VeskMain") return "the intro boss battle is due: loading VeskMain";
    if (*scene == "VeskStory") return "a hero introduction is due: loading VeskStory";
    return "loading " + *scene;
}

// One line for a scene the game changed to: what the player now sees.
std::string SceneText(const std::string& scene) {
    auto save = Persistence::HasSave() ? Persistence::Save() : nullptr;
    const std::string where = save && save->location ? " (map " + std::to_string(save->location->mapIndex) + " level " +
                                                           std::to_string(save->location->level()) + ")"
                                                     : "";
    if (scene == "VeskMain") return "VeskMain, the battle" + where;
    if (scene == "VeskStory") return "VeskStory, a hero introduction" + where;
    if (scene == "VeskUI") return "VeskUI, the menu" + where;
    return scene;
}

constexpr int kScreenshotWidth = 720;
constexpr int kScreenshotHeight = 1280;

// The page row's pages by their object names, in page order.
std::string PageNames(const UI::VeskUIPageHelper& helper) {
    std::string names;
    for (const auto& page : helper.pages)
        if (const Platform::SceneObject* p = page.Get()) names += (names.empty() ? "" : ", ") + p->Name();
    return names;
}

// A point of the map page's window that no button or mark covers, as a screen pixel; none when there is none.
std::optional<Platform::Vec2> MapOpenSpot(const UI::Map::MapViewport& viewport) {
    const Platform::TouchItem* window = viewport.Object().GetComponent<Platform::TouchItem>();
    const Platform::ViewCamera& camera = Platform::ViewCamera::Main();
    for (float y = -150; y <= 250; y += 37)
        for (float x = -420; x <= 420; x += 41) {
            const Platform::Vec2 pixel = camera.WorldToScreen({x, y, 0});
            if (Platform::TouchSystem::ItemAt(pixel) == window) return pixel;
        }
    return std::nullopt;
}

// The map dragged by the finger over ten frames and let go; the picture catches its glide.
bool DragMap(Platform::Engine& engine, std::pair<float, float> by, bool picture, std::ostream& out, std::ostream& err) {
    auto* viewport = engine.FindObjectOfType<UI::Map::MapViewport>();
    auto spot = viewport ? MapOpenSpot(*viewport) : std::nullopt;
    if (!spot) {
        err << "mirelock: error: the map page shows no map to drag\n";
        return false;
    }
    UI::Map::DragScroll* drag = viewport->dragScroll.Get();
    const Platform::Vec3 before = drag->Node().Position();
    Platform::Input& input = engine.GetInput();
    const Platform::ViewCamera& camera = Platform::ViewCamera::Main();
    const Platform::Vec3 start = camera.ScreenToWorld(*spot, 0.0f);
    input.InjectMouseMove(*spot);
    input.InjectMouseButton(0, true);
    engine.AdvanceFrames(1);
    for (int i = 1; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        input.InjectMouseMove(camera.WorldToScreen(start + Platform::Vec3{by.first * t, by.second * t, 0}));
        engine.AdvanceFrames(1);
    }
    input.InjectMouseButton(0, false);
    engine.AdvanceFrames(picture ? 8 : 70);
    const Platform::Vec3 after = drag->Node().Position();
    out << "menu: map dragged by (" << by.first << ", " << by.second << "), moved by (" << after.x - before.x << ", "
        << after.y - before.y << ")" << (picture ? ", gliding" : "") << "\n";
    return true;
}

// Two fingers on the map spreading (or closing) until its scale has changed by the factor or stops changing.
bool ZoomMap(Platform::Engine& engine, float factor, std::ostream& out, std::ostream& err) {
    auto* viewport = engine.FindObjectOfType<UI::Map::MapViewport>();
    auto spot = viewport ? MapOpenSpot(*viewport) : std::nullopt;
    Platform::SceneObject* scaled = viewport && viewport->dragScroll ? viewport->dragScroll->map.Get() : nullptr;
    if (!spot || !scaled) {
        err << "mirelock: error: the map page shows no map to pinch\n";
        return false;
    }
    const float from = scaled->Node().LocalScale().x;
    const float target = from * factor;
    Platform::Input& input = engine.GetInput();
    float gap = 40.0f;
    input.InjectTouchBegin(0, *spot - Platform::Vec2{gap, 0});
    input.InjectTouchBegin(1, *spot + Platform::Vec2{gap, 0});
    engine.AdvanceFrames(1);
    const float step = factor >= 1.0f ? 1.5f : -1.5f;
    for (int i = 0;
         i < 200 && (factor >= 1.0f ? scaled->Node().LocalScale().x < target : scaled->Node().LocalScale().x > target);
         ++i) {
        gap = std::max(8.0f, gap + step);
        input.InjectTouchMove(0, *spot - Platform::Vec2{gap, 0});
        input.InjectTouchMove(1, *spot + Platform::Vec2{gap, 0});
        engine.AdvanceFrames(1);
    }
    input.InjectTouchEnd(1, *spot + Platform::Vec2{gap, 0});
    input.InjectTouchEnd(0, *spot - Platform::Vec2{gap, 0});
    engine.AdvanceFrames(2);
    out << "menu: map pinched from scale " << from << " to " << scaled->Node().LocalScale().x << "\n";
    return true;
}

// The versus entry once the service has answered: the search, then the opponent window.
bool SearchVersus(Platform::Engine& engine, std::ostream& out, std::ostream& err) {
    auto* search = engine.FindObjectOfType<UI::Versus::SearchPVPMatchButtonHandler>(true);
    if (!search || !engine.RunUntil([search] { return search->Object().ActiveInHierarchy(); }, 5.0f)) {
        err << "mirelock: error: the versus entry did not show\n";
        return false;
    }
    search->HandleClick();
    UI::Versus::FindMatchWindow* window = nullptr;
    engine.RunUntil(
        [&engine, &window] {
            window = engine.FindObjectOfType<UI::Versus::FindMatchWindow>();
            return window != nullptr;
        },
        5.0f);
    if (!window) {
        err << "mirelock: error: no opponent was found\n";
        return false;
    }
    engine.Advance(1.5f);  // past the pop-in and the search message's close
    out << "menu: versus opponent window open (opponent rank "
        << (window->pvpSaveJson ? window->pvpSaveJson->pvpRank : 0) << ")\n";
    return true;
}

// The menu as the options ask for it: the page, then the message window over it, each given time to settle.
bool ArrangeMenu(Platform::Engine& engine, const CommandLineOptions& options, bool picture, std::ostream& out,
                 std::ostream& err) {
    auto* helper = engine.FindObjectOfType<UI::VeskUIPageHelper>();
    auto* area = helper ? helper->pageScrollableArea.Get() : nullptr;
    if (!helper || !area) {
        err << "mirelock: error: the menu has no page row\n";
        return false;
    }
    // The collection page is built a moment after the start; for a picture, a toast of the start (the clock's) has
    // also gone by itself. A player in a window sees it all happen.
    engine.Advance(picture ? 3.0f : 0.2f);
    if (options.page) {
        if (*options.page >= static_cast<int>(helper->pages.size())) {
            err << "mirelock: --page needs a page from 0 to " << helper->pages.size() - 1 << "\n";
            return false;
        }
        area->SetPageWithoutScroll(*options.page);
        if (picture) engine.Advance(0.2f);
    }
    out << "menu: pages " << PageNames(*helper) << "; page " << area->CurrentPage() << " shown\n";
    if (!options.message.empty()) {
        if (!UI::Windows::OpenMessageWindow(options.message)) {
            err << "mirelock: error: the message window did not open\n";
            return false;
        }
        if (picture) engine.Advance(0.5f);  // past the pop-in
        out << "menu: a message window is open over it\n";
    }
    if (options.devMenu) {
        // The scene's developer button, hidden outside the editor, opens it as a tap would.
        auto* button = engine.FindObjectOfType<UI::DevUI::OpenDevViewButtonHandler>(true);
        if (!button || !button->OpenDevView()) {
            err << "mirelock: error: the menu has no developer window\n";
            return false;
        }
        if (picture) engine.Advance(0.5f);  // past the pop-in
        out << "menu: the developer window is open over it\n";
    }
    if (options.mapDrag && !DragMap(engine, *options.mapDrag, picture, out, err)) return false;
    if (options.mapZoom && !ZoomMap(engine, *options.mapZoom, out, err)) return false;
    if (options.versus && !SearchVersus(engine, out, err)) return false;
    if (options.chestSlot) {
        auto* bar = engine.FindObjectOfType<UI::Chests::ChestSlotsHandler>();
        if (!bar || static_cast<int>(bar->chestSlotItems.size()) <= *options.chestSlot) {
            err << "mirelock: error: the menu has no chest slot " << *options.chestSlot << "\n";
            return false;
        }
        UI::Chests::ChestSlotItem* slot = bar->chestSlotItems[static_cast<std::size_t>(*options.chestSlot)].Get();
        const auto before = slot ? static_cast<int>(slot->State()) : -1;
        if (slot) slot->Click();
        if (picture) engine.Advance(4.0f);  // the chest's flight and the first rewards
        out << "menu: chest slot " << *options.chestSlot << " touched (state " << before << ")\n";
    }
    if (!options.shopChest.empty()) {
        UI::Shop::EpicChestButtonHandler* tile = nullptr;
        for (auto* t : engine.ActiveScene().FindObjectsOfType<UI::Shop::EpicChestButtonHandler>())
            if (t->LotId() == options.shopChest) tile = t;
        if (!tile) {
            err << "mirelock: error: the shop has no tile of the chest '" << options.shopChest << "'\n";
            return false;
        }
        tile->HandleClick();
        if (picture) engine.Advance(0.5f);
        out << "menu: the shop's " << options.shopChest << " tile touched\n";
    }
    return true;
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
    auto print = [&out](const char* side,
                        const std::vector<Platform::Ref<Battlefield::Board::Knight::VeskKnight>>& units) {
        for (const auto& ref : units)
            if (const auto* unit = ref.Get())
                out << "battle: " << side << " " << unit->knightName << " at " << unit->point.ToString() << ", "
                    << unit->hp << "/" << unit->maxHP << " HP\n";
    };
    print("hero", battle.waves->knights);
    print("enemy", battle.waves->enemies);
}

// The battle the entry handed over to, set up and its first wave on the field; false (reported) when it did not
// build.
bool ShowBattle(Platform::Engine& engine, std::ostream& out, std::ostream& err) {
    const Battlefield::BattleScene* battle = Battlefield::BattleScene::Current();
    if (!battle || !engine.RunUntil([battle] { return battle->IsBuilt(); }, 10.0f)) {
        err << "mirelock: error: the battle scene did not build\n";
        return false;
    }
    // The first wave shows itself after its smoke clears.
    engine.Advance(2.0f);
    PrintBattle(out, *battle);
    return true;
}

// The frames of a windowed run until the window closes or the hook ends it, with a line per scene change.
void RunWindow(Platform::Engine& engine, const GameFrameHook& afterFrame, std::ostream& out) {
    std::string scene = engine.Scenes().ActiveSceneName();
    engine.RunWindowFrames([&] {
        if (const std::string& now = engine.Scenes().ActiveSceneName(); now != scene) {
            scene = now;
            out << "scene: " << SceneText(scene) << '\n' << std::flush;
        }
        return !afterFrame || afterFrame(engine);
    });
}

}  // namespace

int RunGameEntry(const CommandLineOptions& options, AppStreams streams, const GameFrameHook& afterFrame) {
    std::ostream& out = streams.out ? *streams.out : std::cout;
    std::ostream& err = streams.err ? *streams.err : std::cerr;
    StartQuietRun(options);
    const std::string savePath = Platform::FileSystem::PersistentFile(Persistence::SaveFile);
    const bool hadSave = Platform::FileSystem::Exists(savePath);
    out << "game: data folder " << Platform::FileSystem::PersistentDataPath() << '\n';

    const bool picture = !options.screenshot.empty();
    Platform::EngineOptions engineOptions;
    bool windowed = false;
    if (!options.headless && Platform::DisplayAvailable()) {
        engineOptions.backend = Platform::CreateDesktopBackend({});
        windowed = engineOptions.backend != nullptr;
        if (!windowed) out << "game: no window could be opened; the menu runs headless\n";
    }
    // The blurred background reads back what the camera shows: the renderer's pixels, a software target headless.
    if (windowed || picture) Platform::InstallDesktopImaging();
    Platform::AppHost::ClearQuitRequest();
    Platform::Engine engine(std::move(engineOptions));
    // The menu's own page or message holds the scene the entry hands over to; otherwise the hand-over is real.
    const bool menuAsked = options.AsksForMenu();
    std::optional<std::string> held;
    if (menuAsked) App::ShellHooks::LoadSceneInBackground = [&held](const std::string& scene) { held = scene; };
    Player::VeskUIEntryPoint::RegisterScene();
    Battlefield::BattleScene::RegisterScene();
    VeskStory::Intro::StoryMaster::RegisterScene();
    // The cards' templates carry battle and meta components (the prayer booster's action) wherever they load, and
    // the story rows' scenario objects story components.
    VeskStory::RegisterStoryComponentTypes();
    // The menu's cards hold the board's bomb tokens (a trinket's bomb), whose types only a board scene registers.
    Quorvane::Match3::RegisterEngineTypes();
    // Each game scene gets the developer button (shown at once only inside the engine's editor).
    UI::DevUI::RegisterDevMenuTypes();
    engine.Scenes().LoadScene("VeskUI");
    engine.AdvanceFrames(2);
    auto* entry = engine.FindObjectOfType<Player::VeskUIEntryPoint>();
    auto save = Persistence::HasSave() ? Persistence::Save() : nullptr;
    if (!entry || !save) {
        err << "mirelock: error: the menu scene did not start\n";
        return 1;
    }
    // The entry goes with the menu scene once the hand-over has loaded another: what it decided is kept now.
    const std::optional<std::string> due = entry->DueScene();
    const std::string ambience = entry->ambience.Name();
    const bool madeStoryObject = entry->MadeStoryObject();
    std::optional<bool> synced;
    Platform::ScopedSubscription<bool> onSync(App::Web::TimerWebSync::SyncFinishedEvent,
                                              [&synced](bool measured) { synced = measured; });
    App::Web::TimerWebSync::GetTime();  // the game clock's first use starts its sync
    // Headless the hand-over waits for the lines below; a window shows the loading view meanwhile.
    if (windowed) RunWhileSyncing(engine);

    PrintSaveSource(out, hadSave);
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
    if (const std::string problem = LocationProblem(*save->location); !problem.empty())
        out << "entry: the save's location names no battle: " << problem << "; no story, the menu stays\n";
    out << "entry: " << DueText(due, *save) << '\n';
    out << "entry: notifications set up, ambience " << ambience << " on channel 0, story script "
        << (madeStoryObject ? "made" : "none for this location") << '\n';
    if (!windowed) RunWhileSyncing(engine);
    auto* sync = App::Web::TimerWebSync::Instance();
    const Platform::Duration offset = sync ? sync->Offset() : Platform::Duration::Zero();
    out << "clock: game time " << App::Web::TimerWebSync::GetTime().ToIsoZ() << ", offset to the web time service "
        << offset.ToString() << ", "
        << (synced == std::optional<bool>(true) ? "measured now"
                                                : "not measured this run (the device clock and the stored offset)")
        << '\n';
    if (due && menuAsked) {
        // The play button's loading routine reaches its load after a moment; it is held there.
        engine.RunUntil([&held] { return held.has_value(); }, 2.0f);
        if (auto* view = engine.FindObjectOfType<UI::LoadingView>()) view->Object().SetActive(false);
        out << "menu: the " << (*due == Battlefield::BattleScene::kSceneName ? "battle" : "story")
            << " waits; the menu shows for --page and --message\n";
    }
    // From here on scenes load for real: leaving a battle goes back to the menu.
    App::ShellHooks::LoadSceneInBackground = nullptr;
    int code = exact ? 0 : 1;
    const bool handedOver = due && !menuAsked;
    if (handedOver && !engine.RunUntil([&engine, &due] { return engine.Scenes().ActiveSceneName() == *due; }, 10.0f)) {
        err << "mirelock: error: " << *due << " did not load\n";
        return 1;
    }
    if (handedOver) out << "scene: " << SceneText(*due) << '\n';
    const bool battle = handedOver && *due == Battlefield::BattleScene::kSceneName;
    bool shown = true;
    if (battle)
        shown = ShowBattle(engine, out, err);
    else if (handedOver)
        engine.Advance(picture ? 2.0f : 0.2f);  // the story's first steps
    else
        shown = ArrangeMenu(engine, options, picture, out, err);
    if (!shown) {
        code = options.page ? 2 : 1;
    } else if (picture && windowed) {
        // The window's own picture, exactly as it shows, then the window closes.
        Platform::RequestWindowCapture(engine.Backend(), options.screenshot);
        engine.AdvanceFrames(2);
        out << "screenshot: " << options.screenshot << " (the window)\n";
    } else if (picture) {
        if (Platform::SaveScreenshot(engine, options.screenshot, kScreenshotWidth, kScreenshotHeight))
            out << "screenshot: " << options.screenshot << " (" << kScreenshotWidth << "x" << kScreenshotHeight
                << ")\n";
        else {
            err << "mirelock: cannot write the screenshot '" << options.screenshot << "'\n";
            code = 1;
        }
    } else if (windowed) {
        out << "window open: swipe tokens on the board to play a battle, tap a story's windows to read on, swipe "
               "or tap the bottom buttons to turn the menu's pages; Escape closes the top window, or quits when "
               "none is open\n"
            << std::flush;
        RunWindow(engine, afterFrame, out);
    }
    App::ShellHooks::LoadSceneInBackground = nullptr;
    return code;
}

}  // namespace Mirelock

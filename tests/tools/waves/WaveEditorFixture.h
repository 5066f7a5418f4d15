// One test's wave editor: a scratch data root (the shipped one, with its own copies of the level records and level
// properties, so edits never reach the repository's data), a fresh persistent folder, a headless engine and the
// "VeskMap" scene loaded. Process-wide stores of the shell are emptied before and after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/goals_ui/EngineRegistry.h"
#include "game/battle/launcher/BattleScene.h"
#include "game/shell/LevelJson.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskUIEntryPoint.h"
#include "game/shell/ui/TouchHelpers.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/Input.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/SceneManager.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/resources/ResourceStore.h"
#include "tests/game/shell/ShellFixture.h"
#include "tools/waves/DistinctEnemiesPreviewHandler.h"
#include "tools/waves/EnemyPreviewEditor.h"
#include "tools/waves/EnemyPreviewItem.h"
#include "tools/waves/LevelRecordStore.h"
#include "tools/waves/SelectEnemyWizard.h"
#include "tools/waves/SelectedOnMapLevel.h"
#include "tools/waves/VeskLevelEditor.h"
#include "tools/waves/WaveEditorScene.h"

namespace WavesTest {

namespace fs = std::filesystem;
using Mirelock::App::Json::LevelJson;
using Mirelock::App::Json::VeskKnightLocation;
using Mirelock::App::Json::WaveJson;
using Mirelock::UI::Map::SelectedOnMapLevel;
using Mirelock::UI::Map::SelectEnemyWizard;
using Mirelock::UI::Map::EnemyPreview::EnemyPreviewEditor;
using Mirelock::UI::Map::EnemyPreview::EnemyPreviewItem;
using Mirelock::UI::Map::EnemyPreview::DistinctEnemies::DistinctEnemiesPreviewHandler;
using Mirelock::UI::VeskLevel::LevelRecordStore;
using Mirelock::UI::VeskLevel::VeskLevelEditor;
using Waves = std::vector<std::vector<std::string>>;

// The shipped data root with real copies of "NewLevels" and "LevelsProps" (everything else linked).
class ScratchLevelData {
public:
    ScratchLevelData() {
        // The current root is read before anything is replaced, because SetRoot at the end makes
        // the store point at the scratch folder.
        const fs::path data = Platform::ResourceStore::Root();
        const fs::path root(_root.Path());
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename() != "resources")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        // This folder is a real directory and not a link. Were it linked, the copies made below
        // would land inside the shipped data.
        fs::create_directories(root / "resources");
        for (const auto& entry : fs::directory_iterator(data / "resources")) {
            const fs::path target = root / "resources" / entry.path().filename();
            const auto name = entry.path().filename();
            // Only these two folders are written by the editor tests, so only they are copied in
            // full. Writing through a link would change the original file, while the rest is just
            // read and is quicker to link.
            if (name == "NewLevels" || name == "LevelsProps")
                fs::copy(entry.path(), target, fs::copy_options::recursive);
            else if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), target);
            else
                fs::create_symlink(entry.path(), target);
        }
        // Comes last, so the store never points at a half-filled folder.
        Platform::ResourceStore::SetRoot(_root.Path());
    }
    // The destructor's body runs before the members are destroyed, so the store lets go of the
    // scratch root before the folder itself is removed.
    ~ScratchLevelData() { Platform::ResourceStore::SetRoot({}); }
    fs::path Resources() const { return fs::path(_root.Path()) / "resources"; }

private:
    PlatformTest::TempFolder _root;
};

// Each inner list becomes one wave, in order: {{"Bat"}, {"Golem"}} gives two waves of one enemy
// each. The puzzle name has a default because most callers care only about the waves.
inline LevelJson MakeLevel(const Waves& waves, std::string puzzle = "battle-1") {
    LevelJson level;
    level.puzzleName = std::move(puzzle);
    for (const auto& names : waves) level.waves.push_back(WaveJson{names});
    return level;
}

// The reverse of MakeLevel for the waves alone. The puzzle name is dropped, so comparing two
// results says nothing about it.
inline Waves WavesOf(const LevelJson& level) {
    Waves out;
    for (const WaveJson& wave : level.waves) out.push_back(wave.enemyNames);
    return out;
}

class WaveEditorTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        // The scratch data is made here and not with the fixture, after the base has set up the
        // shell and before any scene is registered or level read. The optional also lets TearDown
        // choose the moment it goes away.
        _scratch.emplace();
        // The sink stores each message in this fixture, so it must not outlive it. The previous
        // one is kept to be put back in TearDown.
        _oldSink = Platform::Log::SetSink([this](const Platform::LogEntry& e) { logged.push_back(e.text); });
        Mirelock::UI::VeskLevel::RegisterWaveEditorScene();
        Mirelock::Player::VeskUIEntryPoint::RegisterScene();
        Mirelock::Battlefield::BattleScene::RegisterScene();
        Quorvane::Match3::RegisterEngineTypes();
        // The map index is static and would otherwise keep the value left by an earlier test. The
        // tests put their levels on map 1 to match.
        DistinctEnemiesPreviewHandler::mapIndex = 1;
    }
    void TearDown() override {
        // Put back first, since the installed sink writes into this object. The base is then torn
        // down while the scratch root still exists, and the data goes last, so nothing in the
        // shell loses its files while shutting down.
        Platform::Log::SetSink(_oldSink);
        ShellTestBase::TearDown();
        _scratch.reset();
    }

public:
    // Puts a level record into the scratch data.
    void PutLevel(int map, int level, const LevelJson& record) {
        // Takes map then level, while FromLevelNumber wants level then map, so the arguments are
        // swapped here on purpose.
        ASSERT_TRUE(LevelRecordStore::SaveAt(record, VeskKnightLocation::FromLevelNumber(level, map)));
    }
    static LevelJson ReadLevel(int map, int level) {
        auto read = VeskKnightLocation::FromLevelNumber(level, map).LoadLevel();
        // A level that cannot be read comes back as an empty record. Comparing its waves with an
        // expected non-empty list then fails plainly, with no null to handle.
        return read ? *read : LevelJson{};
    }
    void OpenScene() {
        Engine().Scenes().LoadScene(Mirelock::UI::VeskLevel::kWaveEditorScene);
        // Two frames let the scene load and its objects start before the editor is looked up.
        Engine().AdvanceFrames(2);
        ASSERT_NE(Editor(), nullptr);
    }
    // The lookups pass true to include inactive objects, because the browser, the level view and
    // the picker take turns on screen. Whether one is shown is asked separately, through
    // ActiveInHierarchy, which also counts hidden parents.
    EnemyPreviewEditor* Editor() { return Engine().FindObjectOfType<EnemyPreviewEditor>(true); }
    DistinctEnemiesPreviewHandler* Browser() { return Engine().FindObjectOfType<DistinctEnemiesPreviewHandler>(true); }
    SelectEnemyWizard* Picker() { return Engine().FindObjectOfType<SelectEnemyWizard>(true); }
    bool LevelViewShown() { return Editor()->Object().ActiveInHierarchy(); }
    bool BrowserShown() { return Browser()->Object().ActiveInHierarchy(); }

    // The level view's rows as the enemy names of their cards (empty cards left out), the last row included.
    Waves Rows() {
        Waves rows;
        auto* sections = Editor()->enemyPreviewItems.Get();
        for (auto* section : sections->Items()) {
            std::vector<std::string> names;
            for (auto* card : section->items->Items())
                if (!card->EnemyName().empty()) names.push_back(card->EnemyName());
            rows.push_back(names);
        }
        return rows;
    }
    // Card j of row i (the wave's enemies first, then the add card and the insert card).
    EnemyPreviewItem* Card(int row, int j) {
        // Both lookups use at(), so a wrong index throws and fails the test instead of reading
        // past the end.
        auto sections = Editor()->enemyPreviewItems->Items();
        auto cards = sections.at(row)->items->Items();
        return cards.at(j);
    }
    void Click(const Platform::Ref<Mirelock::UI::DynamicButtonHandler>& button) {
        ASSERT_TRUE(button);
        // Calls the handler directly, then runs one frame so that views rebuilt by the click are
        // up to date for the next lookup. Card pointers fetched before a click should be looked up
        // again.
        button->HandleClick();
        Engine().AdvanceFrames(1);
    }
    void Key(Platform::KeyCode key, std::optional<Platform::KeyCode> held = std::nullopt) {
        Platform::Input& input = Engine().GetInput();
        // The held key goes down before the main key and comes up after it, so the frame that sees
        // the press also sees the modifier. The second frame lets the releases be processed, so
        // the next press counts as a new one.
        if (held) input.InjectKeyDown(*held);
        input.InjectKeyDown(key);
        Engine().AdvanceFrames(1);
        input.InjectKeyUp(key);
        if (held) input.InjectKeyUp(*held);
        Engine().AdvanceFrames(1);
    }
    bool Logged(const std::string& text) const {
        // Looks for the text anywhere within a message, so a test can name just the telling part
        // of a line.
        for (const auto& line : logged)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> logged;

private:
    std::optional<ScratchLevelData> _scratch;
    Platform::Log::Sink _oldSink;
};

}  // namespace WavesTest

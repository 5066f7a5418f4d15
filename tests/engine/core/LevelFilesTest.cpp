// Level files: names, the level root, saving, stepping and the generic JSON file service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/M3FileUtils.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/resources/ResourceStore.h"
#include "tools/StandaloneSettings.h"

namespace CoreTest {
namespace {

using Mirelock::Tools::StandaloneSettings;
using Quorvane::Match3::FileUtils_M3Core;
using Quorvane::Match3::M3FileUtils;

// Drives the level file calls against a temporary folder and checks names, paths, saving, stepping
// to neighbours, second parts and JSON round trips. The calls on M3FileUtils are static, so the
// tests pass state through the scene's core: they set puzzleName, the settings or the control's
// folder, make a call, then read the result from the core or from disk. Settings have to be in
// place before a path is asked for, because the level root comes from them. The editor fixture
// further down also moves the resource root, so that a level saved there can be loaded again by
// name.
class LevelFilesTest : public BoardSceneTest {
protected:
    // Gives the core a settings object whose level root is the "levels" folder under the temp
    // folder. Tests that skip this call run with the core's initial settings, where the root is
    // the temp folder itself.
    void UseLevelRoot() {
        auto settings = std::make_shared<StandaloneSettings>();
        settings->PuzzlesPersistentDataPath = scene.temp / "levels";
        scene.core->StandaloneSettings = settings;
    }
};

// Splitting keeps repeated parts and gives a name without a dash back as a single part, so
// "a-1-1-1" yields four entries and "plain" yields one.
TEST_F(LevelFilesTest, NamesSplitAtEveryDash) {
    struct Case {
        const char* name;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"set-12", {"set", "12"}},
        {"set-12-1", {"set", "12", "1"}},
        {"plain", {"plain"}},
        {"a-1-1-1", {"a", "1", "1", "1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(M3FileUtils::SplitName(c.name), c.parts) << c.name;
}

TEST_F(LevelFilesTest, LevelRootIsTheSettingsPathWhenSettingsAreHeld) {
    // Checked before UseLevelRoot, because this is the fallback used while the core holds no
    // settings.
    EXPECT_EQ(M3FileUtils::GetPuzzlesPersistentDataPath(), scene.temp.Path());
    UseLevelRoot();
    EXPECT_EQ(M3FileUtils::GetPuzzlesPersistentDataPath(), scene.temp / "levels");
    EXPECT_EQ(M3FileUtils::PuzzleFilePath("set-7"), scene.temp / "levels/M3Puzzles/set-7.json");
    // The path is root, control folder, then name plus ".json". The folder is read from the
    // control at the time of the call, so changing it moves the path without touching the
    // settings.
    scene.control->folder = "M3SmartPuzzles";
    EXPECT_EQ(M3FileUtils::PuzzleFilePath("set-7"), scene.temp / "levels/M3SmartPuzzles/set-7.json");
}

// The two queries differ on purpose. From "set-7" the next name is simply one higher, "set-8",
// even though that file exists, while the next new name passes over 8 and 9 and stops at "set-10".
TEST_F(LevelFilesTest, NextFreeNameSkipsExistingFiles) {
    UseLevelRoot();
    scene.temp.Put("levels/M3Puzzles/set-8.json", "{}");
    scene.temp.Put("levels/M3Puzzles/set-9.json", "{}");
    scene.core->puzzleName = "set-7";
    EXPECT_EQ(M3FileUtils::GetNextNewPuzzleFileName(), "set-10");
    EXPECT_EQ(M3FileUtils::GetNextPuzzleName(), "set-8");
    // A name without a number has no successor: the query answers with an empty string and
    // LoadNext reports failure.
    scene.core->puzzleName = "nonumber";
    EXPECT_EQ(M3FileUtils::GetNextPuzzleName(), "");
    EXPECT_FALSE(M3FileUtils::LoadNext());
}

TEST_F(LevelFilesTest, SaveRebuildsTheDocumentAndWritesUnlessOnlyUpdating) {
    UseLevelRoot();
    ASSERT_TRUE(scene.LoadText("save-3", PlainLevel(3, 2, 11)));
    int saved = 0;
    // Counts how often the saved event fires, which tells a real write from a mere update.
    M3FileUtils::PuzzleSavedEvent.Subscribe([&] { ++saved; });
    // Keeps the handle from before the save, so that a replaced document can be told from one
    // edited in place.
    const auto before = scene.core->Puzzle();

    // With true the document is rebuilt from the board, but no file appears and the event stays
    // silent. The 3 by 2 board gives 3 * 2 = 6 tokens.
    M3FileUtils::SavePuzzle(true);
    EXPECT_NE(scene.core->Puzzle(), before) << "the document was rebuilt from the board";
    EXPECT_EQ(scene.core->Puzzle()->tokens.size(), 6u);
    EXPECT_FALSE(Platform::FileSystem::Exists(M3FileUtils::PuzzleFilePath("save-3")));
    EXPECT_EQ(saved, 0);

    // With false the same rebuild is followed by a write and one event, and the file has to match
    // the document's text exactly.
    M3FileUtils::SavePuzzle(false);
    EXPECT_EQ(saved, 1);
    const std::string written = scene.temp.Get("levels/M3Puzzles/save-3.json");
    EXPECT_EQ(written, scene.core->Puzzle()->ToText());

    // An explicit name sends the write to another file instead of the one named after the loaded
    // level.
    M3FileUtils::SavePuzzle(false, "save-4");
    EXPECT_TRUE(Platform::FileSystem::Exists(M3FileUtils::PuzzleFilePath("save-4")));
    // The handler refers to the local counter and the event is static, so it has to be dropped
    // before the test returns.
    M3FileUtils::PuzzleSavedEvent.Clear();
}

// The link works in both directions: loading a base level fills Part2Json, and loading its "-1"
// part fills BasePuzzleJson. The step limits, 12 for the part and 20 for the base, show which
// document was found.
TEST_F(LevelFilesTest, LoadingAPartFindsItsCounterpartQuietly) {
    Platform::LogCapture log;
    ASSERT_TRUE(M3FileUtils::LoadPuzzle("set-63"));
    ASSERT_NE(scene.core->Part2Json(), nullptr);
    EXPECT_EQ(scene.core->Part2Json()->maxSteps, 12);
    EXPECT_EQ(scene.core->BasePuzzleJson(), nullptr);

    // Follows a level that had a second part, so the null check below also proves that the earlier
    // counterpart is not left behind.
    ASSERT_TRUE(M3FileUtils::LoadPuzzle("set-71"));
    EXPECT_FALSE(log.Contains("No such puzzle")) << "a missing second part is looked for quietly";
    EXPECT_EQ(scene.core->Part2Json(), nullptr);

    ASSERT_TRUE(M3FileUtils::LoadPuzzle("set-63-1"));
    ASSERT_NE(scene.core->BasePuzzleJson(), nullptr);
    EXPECT_EQ(scene.core->BasePuzzleJson()->maxSteps, 20);
}

TEST_F(LevelFilesTest, EveryStartRewritesTheCurrentLoadCopy) {
    ASSERT_TRUE(M3FileUtils::LoadPuzzle("set-71"));
    const std::string first = scene.temp.Get("current-load.json");
    ASSERT_TRUE(M3FileUtils::LoadPuzzle("timed-1"));
    const std::string second = scene.temp.Get("current-load.json");
    EXPECT_NE(first, second);
    // Parsing the copy shows that it is a complete level document, and the time limit of 60 ties
    // it to "timed-1".
    const auto copy = Quorvane::Match3::NewPuzzleJson::FromText(second);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->maxTime, 60);
}

// Stepping starts from puzzleName alone, so the name is assigned without loading that level first.
// Both directions meet at "set-63", once from 62 and once from 64.
TEST_F(LevelFilesTest, StepsToNeighbourLevels) {
    UseLevelRoot();
    scene.core->puzzleName = "set-62";
    EXPECT_TRUE(M3FileUtils::LoadNext());
    EXPECT_EQ(scene.core->puzzleName, "set-63");
    scene.core->puzzleName = "set-64";
    EXPECT_TRUE(M3FileUtils::LoadPrev());
    EXPECT_EQ(scene.core->puzzleName, "set-63");
}

TEST_F(LevelFilesTest, JsonFileServiceReadsWritesAndKeepsQuietAboutMissingFiles) {
    StandaloneSettings settings = StandaloneSettings::Defaults();
    settings.MaxStepsDefault = 44;
    ASSERT_TRUE(FileUtils_M3Core::SafeWriteToFile(settings, StandaloneSettings::FileName));
    const auto read = FileUtils_M3Core::LoadAndDeserialize<StandaloneSettings>(StandaloneSettings::FileName);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->PuzzleName, "set-63");
    EXPECT_EQ(read->MaxStepsDefault, 44);

    // A second write to the same name checks that old content is replaced: 44 has to be gone and
    // 45 read back.
    settings.MaxStepsDefault = 45;
    ASSERT_TRUE(FileUtils_M3Core::SafeWriteToFile(settings, StandaloneSettings::FileName));
    EXPECT_EQ(FileUtils_M3Core::LoadAndDeserialize<StandaloneSettings>(StandaloneSettings::FileName)->MaxStepsDefault,
              45)
        << "writing replaces the file";

    Platform::LogCapture log;
    // An absent file is an ordinary answer here: the result is empty and nothing is logged.
    EXPECT_FALSE(FileUtils_M3Core::LoadAndDeserialize<StandaloneSettings>("absent.json"));
    EXPECT_TRUE(log.Entries().empty());

    const auto partial = FileUtils_M3Core::Deserialize<StandaloneSettings>(R"({"PuzzleName":"x"})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->MaxStepsDefault, 30) << "a missing key keeps its default";
    // The string is first turned into JSON, which adds outer quotes and a backslash before the
    // inner quote, and then percent-encoded. So the quote becomes %22, the space %20, the slash
    // %2F and the backslash %5C.
    EXPECT_EQ(FileUtils_M3Core::SerializeAndEscape(std::string("a b/\"")), "%22a%20b%2F%5C%22%22");
}

}  // namespace
}  // namespace CoreTest

namespace CoreTest {
namespace {

// The editor's level root is the shipped resources folder, so what it writes opens again by name.
class EditorLevelFilesTest : public BoardSceneTest {
protected:
    // The resource root is the temp folder and the level root is "resources" beneath it. The two
    // have to agree, or a freshly written part could not be loaded by its name.
    void SetUp() override {
        Platform::ResourceStore::SetRoot(scene.temp.Path());
        auto settings = std::make_shared<Mirelock::Tools::StandaloneSettings>();
        settings->PuzzlesPersistentDataPath = scene.temp / "resources";
        scene.core->StandaloneSettings = settings;
        // The extra JSON gives the level a target and a rainbow value of its own, so the test can
        // tell inherited values from defaults.
        scene.temp.Put("resources/M3Puzzles/edit-5.json",
                       PlainLevel(4, 3, 9, 0, R"("targets":[{"type":"Nuts","amount":6}],"maxRainbowValue":7)"));
    }
    // The resource root is static and outlives the fixture, so it is reset here; otherwise later
    // tests would go on looking in this temp folder.
    void TearDown() override { Platform::ResourceStore::SetRoot({}); }
};

// A new part takes over the board size, the targets and maxRainbowValue from its base, but not the
// step limit. Creating it also opens it, which is why puzzleName changes at once.
TEST_F(EditorLevelFilesTest, CreateThenDeleteASecondPart) {
    ASSERT_TRUE(M3FileUtils::LoadPuzzle("edit-5"));
    ASSERT_TRUE(M3FileUtils::CreateSecondPart());
    EXPECT_EQ(scene.core->puzzleName, "edit-5-1");
    const auto written = Quorvane::Match3::NewPuzzleJson::FromText(scene.temp.Get("resources/M3Puzzles/edit-5-1.json"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width, 4);
    EXPECT_EQ(written->height, 3);
    EXPECT_EQ(written->maxRainbowValue, 7);
    EXPECT_EQ(written->maxSteps, 30) << "the new part starts from the document defaults";
    ASSERT_EQ(written->targets.size(), 1u);
    EXPECT_EQ(written->targets[0].amount, 6);

    // Deletion takes the split name, here "edit", "5" and "1", removes that part's file and goes
    // back to the base level.
    ASSERT_TRUE(M3FileUtils::DeleteSecondPart(M3FileUtils::SplitName(scene.core->puzzleName)));
    EXPECT_FALSE(Platform::FileSystem::Exists(scene.temp / "resources/M3Puzzles/edit-5-1.json"));
    EXPECT_EQ(scene.core->puzzleName, "edit-5");
}

}  // namespace
}  // namespace CoreTest

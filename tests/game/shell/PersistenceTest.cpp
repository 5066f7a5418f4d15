/*
 * Exercises the life of the player's save against a real data folder: reading or creating it,
 * committing it, and recovering when the file or the disk misbehaves. The first access reads
 * save.json or builds a new player, and later accesses share that one document in memory until
 * Reset or Delete drops it. Commit writes the document back as a whole. Tests therefore put files
 * in place before the first access, and call Reset when a changed file has to be read again. A
 * mapIndex of -1 is the sign of a new player throughout.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/shell/ChestContent.h"
#include "game/shell/DevSaveFactory.h"
#include "game/shell/FileUtils.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"

namespace {

using Mirelock::App::Json::DevSaveFactory;
using Mirelock::App::Json::Persistence;
using Mirelock::App::Utils::FileUtils;
using Mirelock::Json::Supplies;
using Mirelock::Json::VeskSaveJson;
using ShellTest::SentEvents;

// Adds two views of the data folder, so tests can compare what is on disk with the document in
// memory.
class PersistenceTest : public ShellTest::ShellTestBase {
protected:
    // Reads the file anew on each call, so a text stored earlier can be compared with the present
    // one.
    std::string SaveText() { return _data.Get("save.json"); }
    // Files of the data folder whose names start with the prefix.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) {
        // Holds bare file names without the folder, ready to be compared with expected names or
        // joined to the data path again.
        std::vector<std::string> out;
        for (const auto& path : Platform::FileSystem::ListFiles(_data.Path()))
            if (Platform::FileSystem::FileName(path).starts_with(prefix))
                out.push_back(Platform::FileSystem::FileName(path));
        return out;
    }
};

// Plays three starts within one test: no file, an existing file, and a deleted file. The recorded
// events are cleared in between, so each list shows one start only.
TEST_F(PersistenceTest, AFirstStartBuildsTheIntroSaveWritesItAndSendsFirstOpenThenOpen) {
    auto save = Save();
    EXPECT_EQ(save->location->mapIndex, -1);
    EXPECT_EQ(save->knightsMap.size(), 3u);
    ASSERT_TRUE(Platform::FileSystem::Exists(_data / "save.json"));
    // The file must match the document in memory right after creation, without a Commit from the
    // test.
    EXPECT_EQ(SaveText(), Platform::ToJsonText(*save));
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"first_open", "open"}));
    EXPECT_EQ(Save(), save);  // read once
    EXPECT_EQ(SentEvents().size(), 2u);

    // A second start of the app reads the file and sends only "open".
    Persistence::Reset();
    Platform::AnalyticsService::ClearRecord();
    auto again = Save();
    // Reading the file and writing the document out again gives the same text, so nothing is lost
    // on the way.
    EXPECT_EQ(Platform::ToJsonText(*again), SaveText());
    EXPECT_EQ(SentEvents(), std::vector<std::string>{"open"});

    // After Delete the next access is a first start again.
    Persistence::Delete();
    EXPECT_FALSE(Platform::FileSystem::Exists(_data / "save.json"));
    Platform::AnalyticsService::ClearRecord();
    Save();
    EXPECT_EQ(SentEvents(), (std::vector<std::string>{"first_open", "open"}));
}

// An empty file holds nothing worth keeping, so it is treated like a missing one and no copy is
// put aside.
TEST_F(PersistenceTest, AnEmptyFileStartsANewPlayer) {
    _data.Put("save.json", "");
    EXPECT_EQ(Save()->location->mapIndex, -1);
    EXPECT_TRUE(FilesStartingWith("save.unreadable").empty());
}

// Whatever is wrong with the file, it is kept aside under a new name, reported once, and a new player starts.
TEST_F(PersistenceTest, AnUnreadableSaveIsKeptAsideAndANewPlayerStarts) {
    const std::string good = Platform::ToJsonText(*DevSaveFactory::Get(0, 3));
    // 200 opening brackets, put behind a valid key below, so the nesting and not the start of the
    // document is the trouble.
    std::string deep(200, '[');
    struct Case {
        const char* name;
        std::string text;
    };
    // The cases fail at different depths: some are not valid JSON at all, while others parse well
    // and only have the wrong type at the top, in a resource or in a nested object.
    for (const Case& c : {Case{"truncated", good.substr(0, good.size() / 2)}, Case{"not JSON", "save me"},
                          Case{"wrong type", R"({"resources":{"Souls":"many"}})"},
                          Case{"wrong nested type", R"({"location":{"mapIndex":"zero"}})"},
                          Case{"not an object", "[1,2,3]"}, Case{"nested too deep", R"({"knights":)" + deep}}) {
        SCOPED_TRACE(c.name);
        // Reset forces the next access to read the file again. The copies of earlier cases are
        // deleted as well, since the test expects exactly one file aside and the name is the same
        // in every case.
        Persistence::Reset();
        for (const auto& f : FilesStartingWith("save")) Platform::FileSystem::Delete(_data / f);
        _data.Put("save.json", c.text);
        Platform::AnalyticsService::ClearRecord();
        Platform::LogCapture capture;
        auto save = Save();
        EXPECT_EQ(save->location->mapIndex, -1);
        const auto aside = FilesStartingWith("save.unreadable-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0], Persistence::KeptAsideFile());
        EXPECT_EQ(aside[0], "save.unreadable-20260506-070809.json");
        EXPECT_EQ(_data.Get(aside[0]), c.text);  // kept as it was
        EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains("it is kept as " + aside[0]));
        EXPECT_EQ(SaveText(), Platform::ToJsonText(*save));  // the new player is saved
        EXPECT_EQ(SentEvents(), (std::vector<std::string>{"first_open", "open"}));
    }
}

// Starts from a valid save and damages three values, so that everything else can be expected to
// survive: the level stays 3 and the crystal shards stay 30.
TEST_F(PersistenceTest, UnknownKeysAndNegativeSuppliesAreReportedOnceAndTheRestIsKept) {
    auto saved = DevSaveFactory::Get(0, 3);
    Platform::Json j = Platform::Json::parse(Platform::ToJsonText(*saved));
    j["fromTheFuture"] = 1;
    j["location"]["weather"] = "rain";
    j["resources"]["Souls"] = -40;
    _data.Put("save.json", j.dump());
    Platform::LogCapture capture;
    auto save = Save();
    EXPECT_EQ(save->location->level(), 3);
    EXPECT_EQ(save->ValueOf(Supplies::Souls), 0);
    EXPECT_EQ(save->ValueOf(Supplies::CrystalShards), 30);
    EXPECT_TRUE(capture.Contains("save.json: unknown keys ignored: location.weather; fromTheFuture"));
    EXPECT_TRUE(capture.Contains("negative amount of \"Souls\" (-40) set to 0"));
    // Both unknown keys share one warning and the negative amount gets its own, which makes two.
    EXPECT_EQ(capture.Count(Platform::LogLevel::Warning), 2);
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 0);
    EXPECT_TRUE(FilesStartingWith("save.unreadable").empty());
}

// Fails the write at each of its four stages in turn. Whatever the stage, the file must still hold
// the text from before the 1234 souls were added.
TEST_F(PersistenceTest, ACommitThatFailsMidWriteLeavesThePreviousSaveWhole) {
    auto save = Save();
    ASSERT_TRUE(Persistence::Commit());
    const std::string before = SaveText();
    save->Add(Supplies::Souls, 1234);
    for (Platform::WriteStage stage : {Platform::WriteStage::Open, Platform::WriteStage::Write,
                                       Platform::WriteStage::Sync, Platform::WriteStage::Rename}) {
        // The hook returns true for the stage that should fail. The stage is captured by value, so
        // each round has its own.
        Platform::FileSystem::SetWriteFailureHook([stage](Platform::WriteStage s) { return s == stage; });
        Platform::LogCapture capture;
        EXPECT_FALSE(Persistence::Commit());
        EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 1);
        EXPECT_EQ(SaveText(), before);
        EXPECT_EQ(FilesStartingWith("save.json.").size(), 0u);  // no temporary file left behind
    }
    // An empty hook lets writes succeed again; with the last one in place the next commit would
    // fail at the rename.
    Platform::FileSystem::SetWriteFailureHook({});
    EXPECT_TRUE(Persistence::Commit());
    EXPECT_NE(SaveText().find("\"Souls\":1234"), std::string::npos);
    // The game goes on with the document in memory meanwhile.
    EXPECT_EQ(Save()->ValueOf(Supplies::Souls), 1234);
}

// Goes from 20 weapons to 1 and then to 30. After the shrink, a write over the old text without
// cutting it would leave the tail of the longer document behind.
TEST_F(PersistenceTest, LongerAndShorterDocumentsReplaceTheFileWhole) {
    auto save = Save();
    for (int i = 0; i < 20; ++i) save->AddWeapon("Dagger_" + std::to_string(i));
    Persistence::Commit();
    save->weapons.resize(1);
    Persistence::Commit();
    EXPECT_EQ(SaveText(), Platform::ToJsonText(*save));
    save->weapons.clear();
    for (int i = 0; i < 30; ++i) save->AddWeapon("Axe_" + std::to_string(i));
    Persistence::Commit();
    EXPECT_EQ(SaveText(), Platform::ToJsonText(*save));
}

TEST_F(PersistenceTest, SafeWriteMakesTheFolders) {
    // Neither a nor a/b exists yet, and a plain write into a missing folder would fail.
    EXPECT_TRUE(FileUtils::SafeWrite(_data / "a/b/c.json", "{}"));
    EXPECT_EQ(_data.Get("a/b/c.json"), "{}");
}

// While the hook is set, its document replaces the player's save, and Commit returns false so that
// a test run cannot touch real progress.
TEST_F(PersistenceTest, DuringAMapTestTheTestDocumentIsUsedAndNothingIsWritten) {
    auto test = DevSaveFactory::Get(1, 5);
    Mirelock::App::ShellHooks::MapTestSave = [test] { return test; };
    EXPECT_TRUE(Persistence::IsEditorMapTest());
    EXPECT_EQ(Save(), test);
    EXPECT_FALSE(Persistence::Commit());
    EXPECT_FALSE(Platform::FileSystem::Exists(_data / "save.json"));
    Mirelock::App::ShellHooks::MapTestSave = nullptr;
    // With the hook gone the next access builds the player's own save, a new one here, so the test
    // document has not been kept.
    EXPECT_EQ(Save()->location->mapIndex, -1);
}

// The first access writes the settings file with its default. The second half shows that
// disableSave counts only in the editor: with the same setting, Commit fails there and succeeds
// outside it.
TEST_F(PersistenceTest, DeveloperSettingsAreMadeWhenMissingAndStopCommitsInTheEditor) {
    EXPECT_FALSE(Persistence::GetDevSettings().disableSave);
    EXPECT_EQ(_data.Get("dev-settings.json"), R"({"disableSave":false})");
    // The settings were already read above, so without this the changed file could go unnoticed.
    Persistence::Reset();
    _data.Put("dev-settings.json", R"({"disableSave":true})");
    Save();
    Platform::FileSystem::Delete(_data / "save.json");
    Platform::AppHost::SetEditor(true);
    EXPECT_FALSE(Persistence::Commit());
    Platform::AppHost::SetEditor(false);
    EXPECT_TRUE(Persistence::Commit());
}

// The backup is taken before 77 souls are added, so loading it must bring the amount back to 0,
// both in memory and in save.json.
TEST_F(PersistenceTest, BackupsAndTheVersusOpponent) {
    auto save = Save();
    ASSERT_TRUE(Persistence::WriteBackup(1));
    save->Add(Supplies::Souls, 77);
    Persistence::Commit();
    EXPECT_EQ(_data.Get("backup-save1.json"), Platform::ToJsonText(*Persistence::ReadBackup(1)));
    ASSERT_TRUE(Persistence::LoadBackup(1));
    EXPECT_EQ(Save()->ValueOf(Supplies::Souls), 0);
    EXPECT_EQ(SaveText(), _data.Get("backup-save1.json"));
    Platform::LogCapture capture;
    EXPECT_FALSE(Persistence::LoadBackup(2));
    EXPECT_TRUE(capture.Contains("No backup backup-save2.json"));
    // A backup that exists but cannot be read is refused like a missing one, and the current save
    // stays as it was.
    _data.Put("backup-save2.json", "{broken");
    EXPECT_FALSE(Persistence::LoadBackup(2));
    EXPECT_EQ(Save()->ValueOf(Supplies::Souls), 0);  // unchanged

    auto opponent = DevSaveFactory::Get(0, 1);
    opponent->pvpRank = 115;
    EXPECT_TRUE(Persistence::CommitAsPvp(*opponent));
    // The opponent goes into a file of its own, beside the player's save.
    EXPECT_EQ(_data.Get("save-pvp.json"), Platform::ToJsonText(*opponent));
}

// Loot comes in two forms: amounts for supplies, and objects for cards, of which the save stores
// only the name. One call adds them all, asks for one reload of the inventory and writes the file.
TEST_F(PersistenceTest, CollectingLootAddsSuppliesAndCardsAndCommits) {
    Save();
    int reloads = 0;
    Mirelock::App::ShellHooks::ReloadInventory = [&] { ++reloads; };
    Mirelock::UI::Chests::VeskChestContentDataObj loot;
    // The new player has no souls, so the 40 here are also the expected total.
    loot.inventoryItems = {{Supplies::Souls, 40}, {Supplies::VeskOreShards, 2}};
    loot.weapons.emplace_back(Engine().CreateObject("Spear_16"));
    loot.arrows.emplace_back(Engine().CreateObject("Arrow_00"));
    loot.trinkets.emplace_back(Engine().CreateObject("BombMatch4Health"));
    Persistence::CollectLoot(loot);
    auto save = Save();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(save->ValueOf(Supplies::Souls), 40);
    EXPECT_EQ(save->weapons.back()->name, "Spear_16");
    EXPECT_EQ(save->arrows.back()->name, "Arrow_00");
    EXPECT_EQ(save->trinkets.back()->name, "BombMatch4Health");
    EXPECT_EQ(SaveText(), Platform::ToJsonText(*save));
}

// If the damaged file can be neither read nor moved, it is the only copy of the player's progress.
// The game then runs on a new document in memory while every Commit is refused.
TEST_F(PersistenceTest, AnUnreadableSaveThatCannotBeMovedIsNeverOverwritten) {
    // The name of the copy can be foreseen because the clock gives the same time in every test.
    _data.Put("save.json", "broken");
    // A folder in the way of the aside name makes the move fail.
    Platform::FileSystem::CreateDirectory(_data / "save.unreadable-20260506-070809.json");
    Platform::LogCapture capture;
    auto save = Save();
    EXPECT_EQ(save->location->mapIndex, -1);  // the game still starts
    EXPECT_FALSE(Persistence::Commit());
    EXPECT_EQ(_data.Get("save.json"), "broken");
    EXPECT_TRUE(capture.Contains("nor kept aside"));
    // Deleting the save (a developer's reset) lifts the block.
    Persistence::Delete();
    Save();
    EXPECT_NE(_data.Get("save.json"), "broken");
}

// What the fuzz target does, with a fixed set of mutants so every run checks the same cases.
TEST_F(PersistenceTest, MutatedSavesAreReadOrRefusedButNeverCrash) {
    const std::string good = Platform::ToJsonText(*DevSaveFactory::Get(1, 3));
    // A fixed start value gives the same series of numbers each time. The arithmetic is unsigned,
    // so overflow wraps around and is well defined.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int refused = 0;
    Platform::LogCapture quiet;
    for (int i = 0; i < 300; ++i) {
        std::string text = good;
        // Between one and four edits per mutant: a character replaced, up to 8 erased, up to 3
        // inserted, or the rest cut off. Small edits keep many mutants close to a valid save,
        // where mistakes in reading are harder to notice.
        for (int edits = 1 + next() % 4; edits > 0; --edits) {
            const std::size_t at = next() % text.size();
            switch (next() % 4) {
                case 0:
                    text[at] = static_cast<char>(next() % 128);
                    break;
                case 1:
                    text.erase(at, 1 + next() % 8);
                    break;
                case 2:
                    text.insert(at, std::string(1 + next() % 3, "{}[]\",-1"[next() % 7]));
                    break;
                default:
                    text.resize(at);
                    break;
            }
            // Erasing or cutting can leave no text, and the next edit would then take a remainder
            // by zero.
            if (text.empty()) text = "{";
        }
        try {
            auto save = Persistence::ReadSaveText(text, "mutant");
            ASSERT_NE(save->location, nullptr);  // a document read is always usable
            // The reader makes up for what an edit removed, so at least four chests are there even
            // when the text lists fewer.
            EXPECT_EQ(save->chests.size() >= 4, true);
        } catch (const std::exception&) {
            ++refused;
        }
    }
    // Both outcomes must occur. With none or all 300 refused, one of the two paths would not have
    // been tested.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 300);
}

TEST_F(PersistenceTest, AListenerThatAsksForTheSaveWhileANewPlayerIsMadeGetsAnAnswer) {
    // The menu's energy label asks for the save on every supply event, and making a new player raises some.
    int asked = 0;
    // Subscribed before the first access, so the events raised while the new player is being built
    // reach it. The subscription ends with the test's scope.
    Platform::ScopedSubscription<Supplies, int> sub(VeskSaveJson::SuppliesAmountChanged, [&asked](Supplies, int) {
        ++asked;
        // This call comes from inside the outer Save(), before that has returned. It must get a
        // document and must not start building a second player.
        ASSERT_NE(Persistence::Save(), nullptr);
    });
    auto save = Persistence::Save();
    ASSERT_NE(save, nullptr);
    EXPECT_GT(asked, 0);
    EXPECT_EQ(save->location->mapIndex, -1) << "the new player's save, not the bare one";
    // The document made during the nested calls is the one that stays, so later accesses return
    // the same object.
    EXPECT_EQ(Persistence::Save(), save);
}

}  // namespace

/*
 * Checks that a static key-value store saves typed values to prefs.json and reads them back. The
 * fixture points the persistent data path at a temporary folder and reloads before each test, so
 * no test sees another's values. Setters and deletes change memory, Save writes the file, and
 * Reload drops what is in memory so that later reads come from the file.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/prefs/PrefsStore.h"

namespace {

using Platform::PrefsStore;

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::FileSystem::SetPersistentDataPath(_temp.Path());
        PrefsStore::Reload();
    }
    void TearDown() override {
        // The store is static and outlives the fixture, so its values are dropped before the path
        // is cleared.
        PrefsStore::Reload();
        Platform::FileSystem::SetPersistentDataPath({});
    }
    PlatformTest::TempFolder _temp;
};

TEST_F(PrefsStoreTest, ValuesPersistAcrossReloadWithTheirTypes) {
    EXPECT_FALSE(PrefsStore::HasKey("M3_VOLUME"));
    EXPECT_EQ(PrefsStore::GetInt("M3_VOLUME", 1), 1);
    PrefsStore::SetInt("M3_VOLUME", 0);
    PrefsStore::SetFloat("music_volume", 0.4f);
    PrefsStore::SetFloat("fx_volume", 1.0f);
    PrefsStore::SetString("battleId", "Пещера-3");
    ASSERT_TRUE(PrefsStore::Save());
    // The whole number 1.0 keeps its decimal point in the file, which lets it come back as a
    // float, while 0 stays an int.
    EXPECT_EQ(_temp.Get("prefs.json"), R"({"M3_VOLUME":0,"music_volume":0.4,"fx_volume":1.0,"battleId":"Пещера-3"})");

    PrefsStore::Reload();
    EXPECT_TRUE(PrefsStore::HasKey("M3_VOLUME"));
    EXPECT_EQ(PrefsStore::GetInt("M3_VOLUME", 1), 0);
    EXPECT_EQ(PrefsStore::GetFloat("music_volume", 1.0f), 0.4f);
    EXPECT_EQ(PrefsStore::GetFloat("fx_volume", 0.0f), 1.0f);
    EXPECT_EQ(PrefsStore::GetString("battleId"), "Пещера-3");
    // Another type under the key reads as the default.
    EXPECT_EQ(PrefsStore::GetFloat("M3_VOLUME", 7.0f), 7.0f);
    EXPECT_EQ(PrefsStore::GetInt("fx_volume", 7), 7);
    EXPECT_EQ(PrefsStore::GetString("M3_VOLUME", "none"), "none");
}

TEST_F(PrefsStoreTest, UnsavedChangesAndDeletesAreLocalUntilSave) {
    PrefsStore::SetInt("VeskLevelEditorMap", 3);
    ASSERT_TRUE(PrefsStore::Save());
    PrefsStore::SetInt("VeskLevelEditorMap", 4);
    // Neither the unsaved 4 nor this delete reaches the file, so Reload brings back the saved 3.
    PrefsStore::DeleteKey("VeskLevelEditorMap");
    EXPECT_FALSE(PrefsStore::HasKey("VeskLevelEditorMap"));
    PrefsStore::Reload();
    EXPECT_EQ(PrefsStore::GetInt("VeskLevelEditorMap", 1), 3);
    PrefsStore::DeleteAll();
    ASSERT_TRUE(PrefsStore::Save());
    PrefsStore::Reload();
    EXPECT_FALSE(PrefsStore::HasKey("VeskLevelEditorMap"));
}

TEST_F(PrefsStoreTest, MalformedFileIsLoggedAndStartsEmpty) {
    // The second text is valid JSON but not an object, and it counts as malformed too.
    for (const char* bad : {"{not json", "[1,2]"}) {
        _temp.Put("prefs.json", bad);
        PrefsStore::Reload();
        // Capturing starts after Reload and still sees the error, so the file is parsed on the
        // first read.
        Platform::LogCapture log;
        EXPECT_EQ(PrefsStore::GetInt("M3_VOLUME", 1), 1) << bad;
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1) << bad;
    }
    PrefsStore::SetInt("M3_VOLUME", 0);
    ASSERT_TRUE(PrefsStore::Save());
    EXPECT_EQ(_temp.Get("prefs.json"), R"({"M3_VOLUME":0})");
}

}  // namespace

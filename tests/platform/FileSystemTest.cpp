/*
 * Runs the static FileSystem functions against real files in a temporary folder. The fixture
 * points the persistent data path at that folder before a test and resets the path, the working
 * path and the write failure hook afterwards, because these settings are static and would carry
 * over into the next test. Failures come from the hook, which picks a write stage, or from paths
 * that are missing or blocked, and are checked through both the return value and the captured log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"

namespace {

using Platform::FileSystem;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::WriteStage;

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { FileSystem::SetPersistentDataPath(_temp.Path()); }
    // An empty argument puts a setting back to its default. FailedFirstWriteCreatesNothing leaves
    // its hook installed until this point.
    void TearDown() override {
        FileSystem::SetWriteFailureHook({});
        FileSystem::SetPersistentDataPath({});
        FileSystem::SetWorkingPath({});
    }
    std::string Path(const std::string& name) const { return _temp / name; }
    PlatformTest::TempFolder _temp;
};

TEST_F(FileSystemTest, WriteCreatesFoldersAndReplacesWholeFile) {
    const std::string file = Path("levels/map-0/level-1.json");
    ASSERT_TRUE(FileSystem::WriteAllText(file, "a longer first text"));
    // The second text is shorter on purpose: written over the first without truncation it would
    // leave "shortger first text".
    ASSERT_TRUE(FileSystem::WriteAllText(file, "short"));
    EXPECT_EQ(FileSystem::ReadAllText(file), "short");
    EXPECT_TRUE(FileSystem::Exists(file));
    EXPECT_FALSE(FileSystem::Exists(Path("levels")));  // a folder is not a file
    EXPECT_TRUE(FileSystem::DirectoryExists(Path("levels/map-0")));
    EXPECT_EQ(FileSystem::ListFiles(Path("levels/map-0")), (std::vector<std::string>{file}));
}

TEST_F(FileSystemTest, FailedWriteKeepsPreviousFileAndLeavesNoTempFile) {
    const std::string file = FileSystem::PersistentFile("save.json");
    for (WriteStage failing : {WriteStage::Open, WriteStage::Write, WriteStage::Sync, WriteStage::Rename}) {
        ASSERT_TRUE(FileSystem::WriteAllText(file, R"({"version":1})"));
        // The hook answers true at the stage that is to fail, so the stages before it run
        // normally.
        FileSystem::SetWriteFailureHook([failing](WriteStage stage) { return stage == failing; });
        LogCapture log;
        EXPECT_FALSE(FileSystem::WriteAllText(file, R"({"version":2,"padding":"xxxxxxxxxxxxxxxx"})"));
        // Must be cleared before the next round, whose first write has to succeed.
        FileSystem::SetWriteFailureHook({});

        EXPECT_EQ(FileSystem::ReadAllText(file), R"({"version":1})") << static_cast<int>(failing);
        // The listing takes in the whole folder, so a leftover temporary file would show up as a
        // second entry.
        EXPECT_EQ(FileSystem::ListFiles(_temp.Path()), (std::vector<std::string>{file}));
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_NE(log.Entries()[0].text.find("save.json"), std::string::npos);
        EXPECT_FALSE(log.Entries()[0].stack.empty());
    }
}

TEST_F(FileSystemTest, FailedFirstWriteCreatesNothing) {
    // Failing at Write lets Open pass, so whatever opening created has to be removed again.
    FileSystem::SetWriteFailureHook([](WriteStage stage) { return stage == WriteStage::Write; });
    LogCapture log;
    EXPECT_FALSE(FileSystem::WriteAllText(Path("new.json"), "{}"));
    EXPECT_TRUE(FileSystem::ListFiles(_temp.Path()).empty());
}

TEST_F(FileSystemTest, IoErrorsAreLoggedWithAStackAndGiveNoResult) {
    LogCapture log;
    EXPECT_EQ(FileSystem::ReadAllText(Path("missing.json")), std::nullopt);
    EXPECT_EQ(FileSystem::ReadBytes(Path("missing.png")), std::nullopt);
    // A plain file stands where the next write needs a parent folder, so that folder cannot be
    // created.
    _temp.Put("blocker", "file, not folder");
    EXPECT_FALSE(FileSystem::WriteAllText(Path("blocker/inner.json"), "{}"));
    EXPECT_TRUE(FileSystem::ListFiles(Path("no-such-folder"), "*.json").empty());

    // One error for each of the four calls above, in call order. Listing a missing folder logs
    // too, although its result is just an empty list.
    ASSERT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_NE(log.Entries()[0].stack.find("No such file"), std::string::npos) << log.Entries()[0].stack;
    for (const auto& e : log.Entries()) EXPECT_FALSE(e.stack.empty()) << e.text;
}

TEST_F(FileSystemTest, ListsMatchingFilesSortedByName) {
    // "a.json.tmp" contains the pattern's text but does not end with it, and "sub/d.json" would
    // match by name but lies in a subfolder, which the listing does not enter.
    for (const char* name : {"b.json", "a.json", "c.txt", "a.json.tmp", "10.json", "sub/d.json"}) _temp.Put(name, "{}");
    // The order is by text, not by number or creation: '1' sorts before the letters, so "10.json"
    // comes first.
    EXPECT_EQ(FileSystem::ListFiles(_temp.Path(), "*.json"),
              (std::vector<std::string>{Path("10.json"), Path("a.json"), Path("b.json")}));
    EXPECT_EQ(FileSystem::ListFiles(_temp.Path(), "?.txt"), (std::vector<std::string>{Path("c.txt")}));
}

TEST_F(FileSystemTest, DeleteBytesAndRelativePaths) {
    // Zero bytes inside the data would cut it short if it were handled as a C string.
    const std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', 0, 0, 0xFF};
    ASSERT_TRUE(FileSystem::WriteBytes(Path("img.png"), bytes));
    EXPECT_EQ(FileSystem::ReadBytes(Path("img.png")), bytes);

    EXPECT_TRUE(FileSystem::Delete(Path("img.png")));
    EXPECT_FALSE(FileSystem::Exists(Path("img.png")));
    EXPECT_TRUE(FileSystem::Delete(Path("img.png")));  // already gone is fine

    FileSystem::SetWorkingPath(_temp.Path());
    ASSERT_TRUE(FileSystem::WriteAllText("index.html", "<html/>"));
    // Read back through the temp folder first, so the location is proved without relying on
    // FileSystem to resolve the same relative name.
    EXPECT_EQ(_temp.Get("index.html"), "<html/>");
    EXPECT_EQ(FileSystem::ReadAllText("index.html"), "<html/>");
}

TEST_F(FileSystemTest, PathHelpers) {
    EXPECT_EQ(FileSystem::Combine("/data", "save.json"), "/data/save.json");
    EXPECT_EQ(FileSystem::FileName("/a/b/level-1.json"), "level-1.json");
    // The extension keeps its dot, so the two parts join up again: "level-1" + ".json".
    EXPECT_EQ(FileSystem::FileNameWithoutExtension("/a/b/level-1.json"), "level-1");
    EXPECT_EQ(FileSystem::Extension("/a/b/level-1.json"), ".json");
    EXPECT_EQ(FileSystem::DirectoryName("/a/b/level-1.json"), "/a/b");
    EXPECT_EQ(FileSystem::PersistentFile("save.json"), Path("save.json"));
}

TEST_F(FileSystemTest, PersistentFolderDefaultsToTheUserDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards old serves only as
    // a was-it-set flag.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    // Drops the path given by SetUp, so the default is derived from the variable set above.
    FileSystem::SetPersistentDataPath({});
    EXPECT_EQ(FileSystem::PersistentDataPath(), "/tmp/xdg-test/mirelock");
    // A variable that was unset has to be unset again, since an empty value is a different state.
    // The check above is an EXPECT, so this runs even when it fails.
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    FileSystem::SetPersistentDataPath(_temp.Path());
    EXPECT_EQ(FileSystem::PersistentDataPath(), _temp.Path());
}

}  // namespace

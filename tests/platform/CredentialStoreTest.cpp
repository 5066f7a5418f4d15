/*
 * Exercises the credential file from saving to reading back, with attention to its permissions and
 * to what reaches the log. The store is static, so the fixture points it at a file in a temporary
 * folder before a test and puts the default path back afterwards. Tests call Reload to drop the
 * values in memory, which makes the next Get read the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/secrets/CredentialStore.h"

namespace {

using Platform::CredentialStore;

// Keeps just the permission bits, without the file type. A path that cannot be read gives 0, which
// matches none of the modes expected here.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

// Searches the stack text as well as the message, because a value could reach the log through
// either.
bool LogMentions(const Platform::LogCapture& log, const std::string& text) {
    for (const auto& entry : log.Entries())
        if (entry.text.find(text) != std::string::npos || entry.stack.find(text) != std::string::npos) return true;
    return false;
}

class CredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override { CredentialStore::SetFilePath(File()); }
    void TearDown() override { CredentialStore::SetFilePath({}); }
    std::string File() const { return temp / "config/mirelock/credentials.json"; }

    PlatformTest::TempFolder temp;
};

TEST_F(CredentialStoreTest, SavedValuesComeBackFromAFileOnlyTheOwnerCanRead) {
    // A permissive umask must not widen the file at any moment: it is created private.
    const mode_t previous = ::umask(0);
    CredentialStore::Set("access_token", "sl.token-1");
    CredentialStore::Set("uid", "4711");
    // The result is kept rather than asserted at once: a failing ASSERT returns from the test and
    // would leave the whole process with a umask of 0.
    const bool saved = CredentialStore::Save();
    ::umask(previous);
    ASSERT_TRUE(saved);
    EXPECT_EQ(ModeOf(File()), 0600u);
    EXPECT_EQ(ModeOf(temp / "config/mirelock"), 0700u);
    // No temporary file may stay behind next to the finished one.
    EXPECT_FALSE(std::filesystem::exists(File() + ".tmp"));

    CredentialStore::Reload();
    EXPECT_EQ(CredentialStore::Get("access_token"), "sl.token-1");
    EXPECT_EQ(CredentialStore::Get("uid"), "4711");
    EXPECT_EQ(CredentialStore::Get("other"), "");
}

TEST_F(CredentialStoreTest, AnUnsavedChangeIsForgottenOnReload) {
    CredentialStore::Set("access_token", "kept");
    ASSERT_TRUE(CredentialStore::Save());
    CredentialStore::Set("access_token", "not saved");
    CredentialStore::Reload();
    EXPECT_EQ(CredentialStore::Get("access_token"), "kept");
}

TEST_F(CredentialStoreTest, AMissingOrGarbledFileReadsAsEmptyWithoutQuotingIt) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        bool warned;
    };
    for (const Case& c : {Case{"missing", nullptr, false}, Case{"not json", "{\"access_token\": \"sl.leak-me", true},
                          Case{"not an object", "[\"sl.leak-me\"]", true}, Case{"empty", "", true}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(File());
        if (c.text) temp.Put("config/mirelock/credentials.json", c.text);
        CredentialStore::Reload();
        // The capture opens after Reload, so the expected warning has to come from the Get that
        // reads the file. An absent file is a normal first start and gives no warning, while an
        // empty one does.
        Platform::LogCapture log;
        EXPECT_EQ(CredentialStore::Get("access_token"), "");
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning) > 0, c.warned);
        EXPECT_FALSE(LogMentions(log, "leak-me"));
    }
    // The next save replaces the garbled file with a good one.
    CredentialStore::Set("uid", "7");
    ASSERT_TRUE(CredentialStore::Save());
    CredentialStore::Reload();
    EXPECT_EQ(CredentialStore::Get("uid"), "7");
}

TEST_F(CredentialStoreTest, ASaveMakesAFileOpenToOthersPrivateAgain) {
    temp.Put("config/mirelock/credentials.json", R"({"uid":"1"})");
    ::chmod(File().c_str(), 0644);
    CredentialStore::Reload();
    Platform::LogCapture log;
    EXPECT_EQ(CredentialStore::Get("uid"), "1");
    EXPECT_TRUE(log.Contains("open to other users"));
    ASSERT_TRUE(CredentialStore::Save());
    EXPECT_EQ(ModeOf(File()), 0600u);
}

TEST_F(CredentialStoreTest, TheDefaultFileIsInTheUsersConfigFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned; old is afterwards
    // only tested for null.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
    // An empty path selects the default, which is worked out from the environment variable set
    // just above.
    CredentialStore::SetFilePath({});
    EXPECT_EQ(CredentialStore::FilePath(), temp / "mirelock/credentials.json");
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace

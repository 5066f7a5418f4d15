// `mirelock --editor`: which level it opens, the refusal without a window, and its one picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/EditorApp.h"
#include "app/lib/StandaloneApp.h"
#include "platform/fs/FileSystem.h"
#include "tests/platform/TempFolder.h"

namespace Mirelock {
namespace {

// Gives each test its own data folder and keeps the output of the last Run in out and err. The
// path is set in SetUp because EditorLevelName is also called directly, without a run whose
// --data-dir names the folder.
class EditorAppTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::FileSystem::SetPersistentDataPath(data.Path()); }
    void TearDown() override { Platform::FileSystem::SetPersistentDataPath({}); }

    int Run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(data.Path());
        std::ostringstream outStream, errStream;
        const int code = RunMirelock(args, {&outStream, &errStream});
        out = outStream.str();
        err = errStream.str();
        return code;
    }

    PlatformTest::TempFolder data;
    std::string out;
    std::string err;
};

// The steps add one source at a time: with no file the default set-63, with the settings file
// set-71, and with --level walls-1 the option wins though the file is still there.
TEST_F(EditorAppTest, TheLevelIsTheOptionsElseTheSettingsElseTheDefault) {
    EXPECT_EQ(EditorLevelName(ParseCommandLine({"--editor"})), "set-63") << "no settings file";
    data.Put("standalone-settings.json", R"({"PuzzleName":"set-71"})");
    EXPECT_EQ(EditorLevelName(ParseCommandLine({"--editor"})), "set-71");
    EXPECT_EQ(EditorLevelName(ParseCommandLine({"--editor", "--level", "walls-1"})), "walls-1");
}

TEST_F(EditorAppTest, HeadlessWithoutAPictureSaysItNeedsAWindow) {
    EXPECT_EQ(Run({"--editor", "--headless"}), 2);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("needs a window"), std::string::npos) << err;
    EXPECT_TRUE(out.empty()) << out;
}

TEST_F(EditorAppTest, AnUnknownLevelIsBadInput) {
    // The picture is asked for so that the missing window cannot be what gives exit code 2.
    EXPECT_EQ(Run({"--editor", "--headless", "--screenshot", data / "e.png", "--level", "no-such-level"}), 2);
    EXPECT_FALSE(Platform::FileSystem::Exists(data / "e.png"));
}

TEST_F(EditorAppTest, AScreenshotShowsTheEditorOnTheSettingsLevel) {
    // Without a settings file the puzzle folder named by the defaults does not exist here: the shipped levels serve.
    const std::string png = data / "editor.png";
    EXPECT_EQ(Run({"--editor", "--headless", "--screenshot", png}), 0) << err;
    EXPECT_TRUE(Platform::FileSystem::Exists(png));
    // The whole output is compared, so a further printed line fails the test.
    EXPECT_EQ(out, "screenshot: " + png + " (1920x1080)\n");
}

}  // namespace
}  // namespace Mirelock

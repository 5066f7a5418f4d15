// `mirelock --game`: the game started from its entry with the data folder's save.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/lib/CommandLine.h"
#include "app/lib/StandaloneApp.h"
#include "game/shell/Persistence.h"
#include "game/shell/TimerWebSync.h"
#include "platform/app/AppHost.h"
#include "platform/fs/FileSystem.h"
#include "platform/json/Json.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/platform/TempFolder.h"

namespace Mirelock {
namespace {

class GameEntryAppTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        Reset();
        Platform::FileSystem::SetPersistentDataPath({});
    }
    // A second start of the app is a new process: nothing of the last run stays in memory.
    void Reset() {
        App::Json::Persistence::Reset();
        Platform::PrefsStore::Reload();
        Platform::AppHost::Reset();
        Platform::AppHost::SetSetting(App::Web::TimerWebSync::HostSetting, "");
    }
    std::string Run(int expectedCode = 0) {
        std::ostringstream out, err;
        EXPECT_EQ(RunMirelock({"--game", "--headless", "--seed", "3", "--data-dir", data.Path()}, {&out, &err}),
                  expectedCode)
            << out.str() << err.str();
        return out.str();
    }
    PlatformTest::TempFolder data;
};

TEST_F(GameEntryAppTest, AFreshDataFolderGetsANewSaveThatRoundTripsAndASecondRunLoadsIt) {
    const std::string first = Run();
    EXPECT_NE(first.find("save: a new player from intro-boss-save; save.json written"), std::string::npos) << first;
    EXPECT_NE(first.find("parses and round-trips byte-exactly"), std::string::npos);
    EXPECT_NE(first.find("entry: language Russian"), std::string::npos);
    EXPECT_NE(first.find("entry: the intro boss battle is due: loading VeskMain"), std::string::npos);
    const std::string text = data.Get("save.json");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(Platform::Json::parse(text).dump(), text);  // compact JSON, key order kept

    Reset();
    const std::string second = Run();
    EXPECT_NE(second.find("save: loaded save.json"), std::string::npos) << second;
    EXPECT_NE(second.find("parses and round-trips byte-exactly"), std::string::npos);
    EXPECT_EQ(data.Get("save.json"), text);
    EXPECT_NE(data.Get("analytics.jsonl").find("\"event\":\"first_open\""), std::string::npos);
}

TEST_F(GameEntryAppTest, AnUnreadableSaveIsKeptAsideAndTheGameStarts) {
    data.Put("save.json", "{\"location\":{\"mapIndex\":");
    const std::string out = Run();
    EXPECT_NE(out.find("save: save.json was unreadable; it is kept as save.unreadable-"), std::string::npos) << out;
    EXPECT_NE(out.find("parses and round-trips byte-exactly"), std::string::npos);
}

TEST_F(GameEntryAppTest, GameTakesNoLevelOptions) {
    std::ostringstream out, err;
    EXPECT_EQ(RunMirelock({"--game", "--level", "set-63"}, {&out, &err}), 2);
    EXPECT_NE(err.str().find("--game takes only --headless, --data-dir, --seed and --screenshot"), std::string::npos);
    EXPECT_TRUE(ParseCommandLine({"--game"}).game);
    EXPECT_FALSE(ParseCommandLine({}).game);
}

}  // namespace
}  // namespace Mirelock

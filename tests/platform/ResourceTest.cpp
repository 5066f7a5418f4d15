/*
 * Tests loading resources by name from a folder, reading them as text, JSON or typed records,
 * along with the curve type such records can hold and the static application host. Files go under
 * resources/ in a temporary root and are asked for without their extension. A missing resource
 * quietly gives no value, while a malformed one also logs an error. The curve tests fix the
 * interpolation between keys, and the host tests cover settings, flags and recorded requests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/resources/ResourceStore.h"
#include "platform/resources/ValueCurve.h"

namespace ResourceFixtures {

struct DamageSettings {
    int baseDamage = 10;
    std::vector<int> steps;
    Platform::ValueCurve damageOverPoints;
    // Ties each JSON name to a member. A name absent from the JSON leaves the member at its
    // initial value, which is how baseDamage stays 10 below.
    static void Fields(Platform::FieldTable<DamageSettings>& t) {
        t.Field("baseDamage", &DamageSettings::baseDamage);
        t.Field("steps", &DamageSettings::steps);
        t.Field("damageOverPoints", &DamageSettings::damageOverPoints);
    }
};

}  // namespace ResourceFixtures

namespace {

using Platform::AppHost;
using Platform::ResourceStore;
using Platform::ValueCurve;

class ResourceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ResourceStore::SetRoot(_root.Path()); }
    // Root and host state are static, so both are put back here; otherwise a setting or the editor
    // flag would carry over into the next test.
    void TearDown() override {
        ResourceStore::SetRoot({});
        AppHost::Reset();
    }
    // The name includes the extension here, unlike the names passed to the store.
    void Put(const std::string& name, const std::string& text) { _root.Put("resources/" + name, text); }
    PlatformTest::TempFolder _root;
};

TEST_F(ResourceStoreTest, TextLoadsPreferJsonThenTxtAndMissingIsSilent) {
    Put("intro-boss-save.json", R"({"a":1})");
    Put("intro-boss-save.txt", "plain");
    Put("NewLevels/map-0/level-1.txt", "puzzle: set-63");
    Put("M3Puzzles/set-63.json", R"({"name":"set-63"})");

    Platform::LogCapture log;
    EXPECT_EQ(ResourceStore::LoadText("intro-boss-save"), R"({"a":1})");
    EXPECT_EQ(ResourceStore::LoadText("NewLevels/map-0/level-1"), "puzzle: set-63");
    EXPECT_EQ(ResourceStore::LoadText("NewLevels/map-0/level-2"), std::nullopt);
    EXPECT_EQ(ResourceStore::LoadJson("nothing-here"), std::nullopt);
    // Looking for a missing resource is an ordinary question, so neither lookup above may log
    // anything.
    EXPECT_EQ(log.Entries().size(), 0u);

    const auto level = ResourceStore::LoadJson("M3Puzzles/set-63");
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ((*level)["name"], "set-63");
    EXPECT_TRUE(ResourceStore::Exists("M3Puzzles/set-63"));
    EXPECT_FALSE(ResourceStore::Exists("M3Puzzles/set-64"));
}

TEST_F(ResourceStoreTest, MalformedJsonResourceIsLoggedAndGivesNone) {
    // The object is cut off after its colon, so the file exists but cannot be parsed. The result
    // is the same as for a missing file, and the log entry naming the resource tells the two
    // apart.
    Put("broken.json", "{\"a\":");
    Platform::LogCapture log;
    EXPECT_EQ(ResourceStore::LoadJson("broken"), std::nullopt);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("broken"));
}

TEST_F(ResourceStoreTest, ListsNamesWithoutExtensionSortedOnce) {
    // set-1 exists with both extensions but is listed once; the .md file and the subfolder are
    // left out. Names sort as text, so set-10 comes before set-2.
    for (const char* name : {"set-2.json", "set-10.json", "set-1.txt", "set-1.json", "notes.md", "deeper/set-3.json"})
        Put("M3Puzzles/" + std::string(name), "{}");
    EXPECT_EQ(ResourceStore::List("M3Puzzles"), (std::vector<std::string>{"set-1", "set-10", "set-2"}));
    EXPECT_TRUE(ResourceStore::List("NoSuchFolder").empty());
}

TEST_F(ResourceStoreTest, DataAssetsReadAsTypedRecords) {
    // Both tangents equal the slope between the keys, 10 / 5 = 2, so the curve is a straight line
    // here and gives 5 at time 2.5.
    Put("DamageSettings.json",
        R"({"steps":[1,2],"damageOverPoints":{"keys":[{"time":0,"value":0,"inTangent":2,"outTangent":2},)"
        R"({"time":5,"value":10,"inTangent":2,"outTangent":2}]}})");
    const auto asset = ResourceStore::LoadAsset<ResourceFixtures::DamageSettings>("DamageSettings");
    ASSERT_TRUE(asset.has_value());
    EXPECT_EQ(asset->baseDamage, 10);
    EXPECT_EQ(asset->steps, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(asset->damageOverPoints.Evaluate(2.5f), 5.0f);
    EXPECT_EQ(ResourceStore::LoadAsset<ResourceFixtures::DamageSettings>("Missing"), std::nullopt);
}

TEST_F(ResourceStoreTest, EditorResourcesAreWrittenOnlyInTheEditor) {
    {
        // The block ends the capture's life before the editor flag is turned on, so it covers just
        // the refused write.
        Platform::LogCapture log;
        EXPECT_FALSE(ResourceStore::WriteEditorResource("M3Puzzles/set-9", "{}"));
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
        EXPECT_FALSE(ResourceStore::Exists("M3Puzzles/set-9"));
    }
    AppHost::SetEditor(true);
    // The name is given without an extension and the store adds .json, so the same name loads the
    // text back.
    ASSERT_TRUE(ResourceStore::WriteEditorResource("M3Puzzles/set-9", R"({"name":"set-9"})"));
    EXPECT_EQ(_root.Get("resources/M3Puzzles/set-9.json"), R"({"name":"set-9"})");
    EXPECT_EQ(ResourceStore::LoadText("M3Puzzles/set-9"), R"({"name":"set-9"})");
}

TEST_F(ResourceStoreTest, AppSettingsComeFromTheirResource) {
    Put("app-settings.json", R"({"timeHost":"time.example.org","timePort":3000})");
    EXPECT_EQ(AppHost::Setting("timeHost"), "time.example.org");
    // The file holds the port as a number, but settings are handed out as text.
    EXPECT_EQ(AppHost::Setting("timePort"), "3000");
    EXPECT_EQ(AppHost::Setting("privacyHost", "fallback"), "fallback");
    // A value set in code lasts until ReloadSettings, which goes back to the file. The file has no
    // privacyHost, so the key is missing again afterwards.
    AppHost::SetSetting("privacyHost", "p.example.org");
    EXPECT_EQ(AppHost::Setting("privacyHost"), "p.example.org");
    AppHost::ReloadSettings();
    EXPECT_EQ(AppHost::Setting("privacyHost"), "");
}

TEST(ValueCurveTest, LinearKeysInterpolateAndClamp) {
    // Arguments are start time, start value, end time and end value. The value rises by 10 per
    // unit of time, so 1.5 gives 15; times outside 1 to 3 keep the nearest end's value.
    const ValueCurve line = ValueCurve::Linear(1.0f, 10.0f, 3.0f, 30.0f);
    struct Case {
        float t, value;
    };
    for (const Case& c : {Case{-5.0f, 10.0f}, Case{1.0f, 10.0f}, Case{1.5f, 15.0f}, Case{2.0f, 20.0f},
                          Case{2.9f, 29.0f}, Case{3.0f, 30.0f}, Case{100.0f, 30.0f}}) {
        EXPECT_NEAR(line.Evaluate(c.t), c.value, 1e-4f) << c.t;
    }
}

TEST(ValueCurveTest, HermiteKeysUseTheirTangents) {
    // Flat tangents ease in and out: smoothstep between the keys.
    ValueCurve ease({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // Smoothstep is 3t² - 2t³, which at 0.25 gives 0.1875 - 0.03125 = 0.15625. The value at 0.75
    // mirrors it: 1 - 0.15625 = 0.84375.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.75f), 0.84375f);

    ValueCurve steps;
    steps.AddKey({2.0f, 5.0f, 0.0f, 0.0f});
    // This key is added last but has the earlier time, so AddKey must keep the keys sorted. Its
    // infinite out tangent holds the value at 1 until the next key is reached, so 1.9 still gives
    // 1 and 2.0 jumps to 5.
    steps.AddKey({0.0f, 1.0f, 0.0f, std::numeric_limits<float>::infinity()});
    EXPECT_FLOAT_EQ(steps.keys.front().time, 0.0f);
    EXPECT_FLOAT_EQ(steps.Evaluate(1.9f), 1.0f);
    EXPECT_FLOAT_EQ(steps.Evaluate(2.0f), 5.0f);

    // A curve without keys evaluates to 0 instead of failing.
    EXPECT_FLOAT_EQ(ValueCurve().Evaluate(3.0f), 0.0f);
    EXPECT_FLOAT_EQ(ValueCurve::Constant(4.0f).Evaluate(-1.0f), 4.0f);
}

TEST(ValueCurveTest, JsonRoundTrip) {
    const ValueCurve curve({{0.0f, 1.0f, 0.5f, 0.5f}, {2.0f, 3.5f, -1.0f, 0.0f}});
    const std::string text = Platform::ToJsonText(curve);
    EXPECT_EQ(text, R"({"keys":[{"time":0,"value":1,"inTangent":0.5,"outTangent":0.5},)"
                    R"({"time":2,"value":3.5,"inTangent":-1,"outTangent":0}]})");
    ValueCurve back;
    ASSERT_TRUE(Platform::FromJsonText(text, back));
    // Halfway between the keys the tangents matter: they lift the value from the plain average
    // 2.25 to 2.625, so losing them on the way would show.
    EXPECT_FLOAT_EQ(back.Evaluate(1.0f), curve.Evaluate(1.0f));
}

TEST(AppHostTest, FlagsQuitAndUrlsAreRecorded) {
    // The host is static, so the defaults can be checked only after a reset.
    AppHost::Reset();
    EXPECT_FALSE(AppHost::IsEditor());
    EXPECT_TRUE(AppHost::IsPlaying());
    EXPECT_EQ(AppHost::Platform(), Platform::PlatformKind::Desktop);
    EXPECT_EQ(AppHost::TargetFrameRate(), 60);
    AppHost::SetEditor(true);
    AppHost::SetPlatform(Platform::PlatformKind::Android);
    AppHost::SetTargetFrameRate(30);
    AppHost::SetRunInBackground(true);
    EXPECT_TRUE(AppHost::IsEditor());
    EXPECT_EQ(AppHost::Platform(), Platform::PlatformKind::Android);
    EXPECT_EQ(AppHost::TargetFrameRate(), 30);
    EXPECT_TRUE(AppHost::RunInBackground());

    EXPECT_FALSE(AppHost::QuitRequested());
    // Quit just records the request here; the process keeps running and the caller has to look at
    // the flag.
    AppHost::Quit();
    EXPECT_TRUE(AppHost::QuitRequested());

    std::vector<std::string> opened;
    // The opener holds a reference to a local vector, so it must not be called after this test
    // ends. The host keeps its own list as well, and both must agree in content and order.
    AppHost::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    AppHost::OpenUrl("https://example.org/privacy.html");
    AppHost::OpenUrl("https://example.org/store/apps/details?id=x");
    EXPECT_EQ(AppHost::OpenedUrls(), opened);
    EXPECT_EQ(opened.size(), 2u);

    AppHost::Reset();
    EXPECT_FALSE(AppHost::IsEditor());
    EXPECT_FALSE(AppHost::QuitRequested());
    EXPECT_TRUE(AppHost::OpenedUrls().empty());
}

}  // namespace

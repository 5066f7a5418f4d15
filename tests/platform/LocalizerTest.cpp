/*
 * Runs the localizer's static lookup against one small JSON file written to a temporary folder.
 * The fixture points the resource root at that folder before a test and resets the localizer
 * before and after, because the language and the root are process-wide and would otherwise leak
 * into the next test. A test selects a language first and then asks for terms.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/i18n/Localizer.h"
#include "platform/resources/ResourceStore.h"

namespace {

using Platform::Localizer;

class LocalizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _temp.Put(
            "resources/Localization/Russian.json",
            R"({"Windows":{"settings":"Настройки","can_revive":"Воскресить за {0}?"},"Story":{"joined":"Присоединился!"},"Broken":[1]})");
        Platform::ResourceStore::SetRoot(_temp.Path());
        Localizer::Reset();
    }
    void TearDown() override {
        Localizer::Reset();
        Platform::ResourceStore::SetRoot({});
    }
    PlatformTest::TempFolder _temp;
};

TEST_F(LocalizerTest, TermsAreTableSlashKeyAndComeBackAsWritten) {
    Localizer::SetLanguage("Russian");
    EXPECT_EQ(Localizer::CurrentLanguage(), "Russian");
    EXPECT_EQ(Localizer::Get("Windows/settings"), "Настройки");
    EXPECT_EQ(Localizer::Get("Story/joined"), "Присоединился!");
    EXPECT_EQ(Localizer::Get("Windows/can_revive"), "Воскресить за {0}?");  // no substitution
    // The order is that of the file, not of the alphabet, and "Broken" is absent because its value
    // is an array.
    EXPECT_EQ(Localizer::Tables(), (std::vector<std::string>{"Windows", "Story"}));
}

TEST_F(LocalizerTest, AMissingTermIsNoneAndReportedOnce) {
    Platform::LogCapture capture;
    Localizer::SetLanguage("Russian");
    EXPECT_EQ(Localizer::Get("Windows/no_such_key"), std::nullopt);
    EXPECT_EQ(Localizer::Get("Windows/no_such_key"), std::nullopt);
    EXPECT_EQ(Localizer::Get("Nowhere/settings"), std::nullopt);
    EXPECT_EQ(Localizer::Get("settings"), std::nullopt);  // a key alone is not a term
    EXPECT_FALSE(Localizer::Has("Windows/no_such_key"));
    int reports = 0;
    for (const auto& e : capture.Entries()) reports += e.text.find("no_such_key") != std::string::npos;
    // Three lookups above name this key, two through Get and one through Has, yet together they
    // may log it once.
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(capture.Contains("table Broken"));  // a table that is not an object is skipped, said once
}

TEST_F(LocalizerTest, ALanguageWithoutTextsHasNoTerms) {
    Platform::LogCapture capture;
    Localizer::SetLanguage("Klingon");
    EXPECT_EQ(Localizer::Get("Windows/settings"), std::nullopt);
    EXPECT_TRUE(capture.Contains("no texts for the language Klingon"));
    Localizer::SetLanguage("Russian");
    EXPECT_EQ(Localizer::Get("Windows/settings"), "Настройки");
}

}  // namespace

// The three hero introductions played from their start to their end by the player's taps and typing: the windows in
// order, the save on disk after each commit, the hero shown and hidden, the rogue's chest and monsters, and the
// scene each one leads to.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "IntroFixture.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/DevSaveFactory.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/story/CompanionIntro.h"
#include "game/story/RogueIntro.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/text/TextFormat.h"

namespace {

using Mirelock::App::Json::DevSaveFactory;
using Mirelock::Json::Supplies;
using Mirelock::Json::VeskSaveJson;
using Mirelock::VeskStory::Intro::CompanionIntro;
using Mirelock::VeskStory::Intro::RogueIntro;
using StoryTest::IntroTestBase;

// Both tests walk a table of cases, and each pass builds its own save and opens the story afresh.
// The two helpers here look up the running script and read how far a figure has faded in; taps,
// typing and disk reads come from the base.
class IntroScriptsTest : public IntroTestBase {
protected:
    // Finds the script by its type. Null means no such script was found, which the tests also use
    // to show that the other kind of introduction did not start.
    template <class T>
    T* Intro() {
        return Engine().FindObjectOfType<T>();
    }
    // The alpha of a figure's body picture.
    static float BodyAlpha(const Platform::SceneObject& figure) {
        // The last drawer in the list counts as the body. Without any drawer the result is -1,
        // outside the range of an alpha, so the checks for about 0.5 and for 1 fail on it.
        auto drawers = figure.GetComponentsInChildren<Platform::SpriteDrawer>();
        return drawers.empty() ? -1.0f : drawers.back()->Material().Color().a;
    }
};

TEST_F(IntroScriptsTest, TheRogueStartsANewSaveTakesItsNameShowsTheChestAndMonstersAndStartsTheFirstBattle) {
    struct Case {
        const char* name;
        // No value leaves the offered name as it is. The three-space case does type something, yet
        // must end with the same default name.
        std::optional<std::string> typed;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a typed name", std::string("Тень"), "Тень"},
        {"the default kept", std::nullopt, StoryText("rogue_name")},
        {"a blank name keeps the default", std::string("   "), StoryText("rogue_name")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's list outlives one pass: without this, the second case would still hold the
        // first one's battle scene and fail the check that nothing is loaded before the last
        // cloud.
        loads.clear();
        // Whatever the save held before: a named rogue, a second hero, many souls.
        auto before = DevSaveFactory::Get(0, 1);
        // Each of these values must be gone after the new save: the name becomes unset, the heroes
        // shrink to the rogue alone and the souls drop from 9999 to 500.
        before->GetKnightJson("Rogue")->userName = "Старое имя";
        before->AddDefaultWeaponAndKnightByIndex(1);
        before->resources["Souls"] = 9999;
        // Must exist before the story opens, since the line about the opened maps is looked for in
        // it further down.
        Platform::LogCapture log;
        OpenStory(before);
        auto* intro = Intro<RogueIntro>();
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(Intro<CompanionIntro>(), nullptr) << "only the rogue is due on level 1";

        // The privacy notice first; only its OK takes it away.
        ASSERT_NE(OpenWindow("PrivacyNotice"), nullptr);
        // A tap away from the button, then 0.6 s in which a wrongly started closing would show.
        Tap(Platform::Vec3(0, 800, 0));
        Seconds(0.6f);
        ASSERT_NE(OpenWindow("PrivacyNotice"), nullptr);
        ConfirmPrivacy();

        EXPECT_EQ(intro->Hero(), nullptr);
        EXPECT_EQ(SavedFile()->ValueOf(Supplies::Souls), 9999) << "the old save stands until the plate is gone";
        TapAway("StoryPlate", StoryText("story_plate_1"));

        // The hero on its place and the new save, committed.
        auto* hero = intro->Hero();
        ASSERT_NE(hero, nullptr);
        // A result of 0 from this search means the name starts with the hero's name, so a suffix
        // after it is accepted.
        EXPECT_EQ(hero->Object().Name().rfind("Rogue", 0), 0u);
        const Platform::SceneObject* place = Mirelock::UI::ObjectAtPath(intro->Object(), "HeroPlace");
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(hero->Node().Position(), place->Node().Position());
        // Read back from the file, so the checks below cover what was committed and not just what
        // is in memory.
        auto fresh = SavedFile();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(HeroNames(*fresh), std::vector<std::string>{"Rogue"});
        EXPECT_EQ(UserName(*fresh, "Rogue"), std::nullopt) << "the earlier name is lost";
        EXPECT_EQ(fresh->ValueOf(Supplies::Souls), 500);
        EXPECT_EQ(fresh->ValueOf(Supplies::CrystalShards), 30);
        EXPECT_EQ(fresh->ValueOf(Supplies::VeskEnergy), 10);
        // This stops the test on a wrong count, because the next check reads the first weapon.
        ASSERT_EQ(fresh->weapons.size(), 1u) << "only the rogue's default weapon";
        EXPECT_EQ(fresh->GetKnightJson("Rogue")->weaponId, fresh->weapons[0]->id);
        EXPECT_TRUE(fresh->arrows.empty());
        EXPECT_TRUE(fresh->trinkets.empty());
        // The new save keeps all its slots and only their contents are empty: five arrow keys and
        // three spell shapes, each present without a value.
        EXPECT_EQ(fresh->arrowsMap.size(), 5u);
        for (const auto& [slot, arrow] : fresh->arrowsMap) EXPECT_FALSE(arrow.has_value()) << "arrow slot " << slot;
        EXPECT_EQ(fresh->trinketMap.size(), 3u);
        for (const auto& [shape, spell] : fresh->trinketMap) EXPECT_FALSE(spell.has_value()) << shape;
        EXPECT_EQ(fresh->location->mapIndex, 0);
        EXPECT_EQ(fresh->location->level(), 1);
        EXPECT_TRUE(log.Contains("RogueIntro: openedMaps: "));

        // A second's pause, then the hero asks for its name.
        Seconds(0.8f);
        EXPECT_EQ(OpenWindow("StoryCloud"), nullptr);
        Seconds(0.3f);
        TapAway("StoryCloud", StoryText("hi_my_name"));
        // The returned text is compared with the default name in every case, typed or not. What
        // the player's input led to is checked on the next two lines.
        EXPECT_EQ(ConfirmName(c.typed), StoryText("rogue_name"));
        EXPECT_EQ(UserName(*SavedFile(), "Rogue"), c.expected) << "committed before the closing texts";
        EXPECT_EQ(intro->Name(), c.expected);

        const std::string greeting = TextOf("StoryCloud");
        Seconds(0.5f);  // the cloud's opening animation
        // The loop variable is a reference into the table, so comparing addresses picks out the
        // first case and the picture is taken once.
        if (&c == &cases.front()) Picture("rogue-greeting");
        EXPECT_EQ(greeting, Platform::FormatIndexed(StoryText("hi_my_name_f"), {c.expected}));
        // The equality above would also hold if the text had no place for the name; this check
        // makes sure the name really appears.
        EXPECT_NE(greeting.find(c.expected), std::string::npos) << greeting;
        TapAway("StoryCloud", greeting);

        // The hero fades out and is only hidden; then the chest and its cloud.
        ASSERT_TRUE(Engine().RunUntil([hero] { return !hero->Object().ActiveSelf(); }, 1.0f));
        EXPECT_EQ(intro->Chest(), nullptr);
        EXPECT_EQ(OpenWindow("StoryCloud"), nullptr);
        ASSERT_TRUE(Engine().RunUntil([intro] { return intro->Chest() != nullptr; }, 1.0f));
        EXPECT_EQ(intro->Chest()->Parent(), &intro->Object());
        EXPECT_EQ(intro->Hero(), hero);
        EXPECT_EQ(TextOf("StoryCloud"), StoryText("this_is_what"));
        Tap(Platform::Vec3(300, 300, 0));

        // The monsters, one a second, each fading in from clear.
        ASSERT_EQ(intro->slimes.size(), 3u);
        const Platform::SceneObject& first = intro->slimes[0]->Object();
        const Platform::SceneObject& second = intro->slimes[1]->Object();
        const Platform::SceneObject& third = intro->slimes[2]->Object();
        // The first monster's appearance is time zero for the checks that follow. At 0.5 s it is
        // half faded in, at 1.05 s it is opaque and the second is active, at 2.05 s the third is,
        // and at 3.05 s the next cloud is up. The extra 0.05 s steps just past each full second.
        ASSERT_TRUE(Engine().RunUntil([&first] { return first.ActiveSelf(); }, 1.0f));
        EXPECT_LT(BodyAlpha(first), 0.1f);
        EXPECT_FALSE(second.ActiveSelf());
        Seconds(0.5f);
        EXPECT_NEAR(BodyAlpha(first), 0.5f, 0.1f);
        EXPECT_FALSE(second.ActiveSelf());
        Seconds(0.55f);
        EXPECT_TRUE(second.ActiveSelf());
        EXPECT_FLOAT_EQ(BodyAlpha(first), 1.0f);
        EXPECT_FALSE(third.ActiveSelf());
        Seconds(1.0f);
        EXPECT_TRUE(third.ActiveSelf());
        EXPECT_EQ(OpenWindow("StoryCloud"), nullptr) << "the last monster gets its second too";
        Seconds(1.0f);
        if (&c == &cases.front()) Picture("rogue-monsters");
        TapAway("StoryCloud", StoryText("full_of_monsters"));
        EXPECT_TRUE(loads.empty());
        TapAway("StoryCloud", StoryText("crush_them"));

        // The first battle of the new save, through the play button: one attempt counted and written first.
        Seconds(0.5f);
        EXPECT_EQ(loads, std::vector<std::string>{"VeskMain"});
        EXPECT_EQ(SavedFile()->GetAttempts(), 1);
        EXPECT_EQ(SavedFile()->ValueOf(Supplies::VeskEnergy), 10) << "the story's battle costs no energy";
    }
}

// The number of heroes decides whether one is added: the mage joins a save with one hero, the
// warrior a save with one or two. Default hero 1 is the mage and 2 the warrior, so the last case
// has two heroes but no mage. Nobody is added there, nobody can be named, and the script goes
// straight to the menu.
TEST_F(IntroScriptsTest, TheMageAndTheWarriorJoinByTheHeroCountAreNamedAndLeadBackToTheMenu) {
    struct Case {
        const char* name;
        const char* hero;  // the intro's hero
        int level;
        std::vector<int> extraHeroes;  // default heroes added to the rogue's save first
        std::optional<std::string> typed;
        std::vector<std::string> heroes;   // the save's heroes after the name
        std::optional<std::string> named;  // the hero's name after it; none when the intro is skipped
    };
    const std::vector<Case> cases = {
        {"the mage joins the rogue", "Mage", 3, {}, std::string("Огонёк"), {"Rogue", "Mage"}, "Огонёк"},
        {"the mage of a two-hero save is named, nobody added",
         "Mage",
         3,
         {1},
         std::nullopt,
         {"Rogue", "Mage"},
         StoryText("mage_name")},
        {"the warrior on a rogue-only save: hero 2, no mage",
         "Warrior",
         5,
         {},
         std::nullopt,
         {"Rogue", "Warrior"},
         StoryText("warrior_name")},
        {"the warrior joins two", "Warrior", 5, {1}, std::string("Гром"), {"Rogue", "Mage", "Warrior"}, "Гром"},
        {"three heroes: nobody added", "Warrior", 5, {1, 2}, std::string("Гром"), {"Rogue", "Mage", "Warrior"}, "Гром"},
        {"no mage to name: skipped to the menu",
         "Mage",
         3,
         {2},
         std::string("Огонёк"),
         {"Rogue", "Warrior"},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loads.clear();
        const bool mage = std::string(c.hero) == "Mage";
        auto save = DevSaveFactory::Get(0, c.level);
        for (int index : c.extraHeroes) save->AddDefaultWeaponAndKnightByIndex(index);
        // Taken before the story opens, as the baseline for two later checks: nothing is saved
        // before the name is given, and weapons grow in step with heroes.
        const std::vector<std::string> heroesBefore = HeroNames(*save);
        const std::size_t weaponsBefore = save->weapons.size();
        Platform::LogCapture log;
        OpenStory(save);
        auto* intro = Intro<CompanionIntro>();
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(intro->Details().heroName, std::string(c.hero));
        EXPECT_EQ(Intro<RogueIntro>(), nullptr);
        EXPECT_EQ(OpenWindow("PrivacyNotice"), nullptr);
        EXPECT_EQ(intro->Hero(), nullptr);
        TapAway("StoryPlate", StoryText(mage ? "story_plate_2" : "story_plate_3"));

        auto* hero = intro->Hero();
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->Object().Name().rfind(c.hero, 0), 0u) << hero->Object().Name();
        Seconds(0.8f);
        EXPECT_EQ(OpenWindow("StoryCloud"), nullptr);
        Seconds(0.3f);
        TapAway("StoryCloud", StoryText("hi_my_name"));
        EXPECT_EQ(HeroNames(*SavedFile()), heroesBefore) << "nothing changes before the name is given";
        EXPECT_EQ(ConfirmName(c.typed), StoryText(mage ? "mage_name" : "warrior_name"));

        auto saved = SavedFile();
        EXPECT_EQ(HeroNames(*saved), c.heroes);
        // Compares growth, not totals. The warrior joining two heroes gives 3 - 2 = 1 new hero and
        // so one new weapon; where nobody joins, both sides are 0.
        EXPECT_EQ(saved->weapons.size() - weaponsBefore, c.heroes.size() - heroesBefore.size())
            << "each added hero brings its default weapon";
        if (c.named) {
            EXPECT_EQ(UserName(*saved, c.hero), c.named) << "committed before the closing texts";
            TapAway("StoryCloud",
                    Platform::FormatIndexed(StoryText(mage ? "hi_my_name_m" : "hi_my_name_w"), {*c.named}));
            // Two clouds follow each other here, so the gap is checked first: the hero is hidden
            // with no cloud up, and only then is the second cloud awaited.
            ASSERT_TRUE(Engine().RunUntil([hero] { return !hero->Object().ActiveSelf(); }, 1.0f));
            EXPECT_EQ(OpenWindow("StoryCloud"), nullptr);
            ASSERT_TRUE(Engine().RunUntil([this] { return OpenWindow("StoryCloud") != nullptr; }, 1.0f));
            TapAway("StoryCloud", Platform::FormatIndexed(StoryText("joined"), {*c.named}));
        } else {
            // Even the skipped script shows its hero and takes a name; it is only after the
            // confirmation that the closing texts are left out.
            EXPECT_TRUE(log.Contains("story: MageIntro skipped")) << "logged";
            EXPECT_EQ(OpenWindow("StoryCloud"), nullptr);
        }
        // The menu must not be requested at once, but within the next half second, on both the
        // named and the skipped path.
        EXPECT_TRUE(loads.empty());
        Seconds(0.5f);
        EXPECT_EQ(loads, std::vector<std::string>{"VeskUI"});
    }
}

TEST_F(IntroScriptsTest, ShowingNoMonstersEndsAtOnce) {
    Platform::SceneObject* object = Engine().CreateObject("Intro");
    // Switched off before the component is added, so the object is never active with the script on
    // it and the test starts the monsters' routine by itself.
    object->SetActive(false);
    auto* intro = object->AddComponent<RogueIntro>();
    Platform::RoutineHandle handle = Run(intro->ShowMonsters());
    // No time is advanced between the start and this check: with an empty monster list the routine
    // must finish without any of its one-second waits.
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace

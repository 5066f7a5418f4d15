// The weapon level-up scenario in the menu, driven by taps on its focused targets: the collection, the Rogue's
// weapon, its level-up button, a spare weapon, the pay button; the gift of Souls comes before the price is paid,
// and the completion mark is written with it. When it starts: three weapons and no mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuScenarioFixture.h"
#include "game/meta/ButtonMarkers.h"
#include "game/meta/cards/LevelUpWindow.h"
#include "game/shell/menu/BannerTabs.h"
#include "game/story/WeaponLevelUpScenario.h"

namespace {

using Mirelock::App::Json::Persistence;
using Mirelock::Json::Supplies;
using Mirelock::UI::Window::LevelUp::LevelUpAnimView;
using Mirelock::UI::Window::LevelUp::LevelUpWindow;
using Mirelock::VeskStory::WeaponLevelUpScenario;

class WeaponLevelUpScenarioTest : public StoryTest::MenuScenarioTestBase {
protected:
    void TearDown() override {
        Mirelock::UI::BannerTabButtonHandler::activeFilter = Mirelock::UI::InventoryFilter::Items;
        MenuScenarioTestBase::TearDown();
    }
    // Map 0 level 9, the shipped row: the Rogue with Dagger_1, the Mage with his staff and a spare Dagger_17.
    std::shared_ptr<Mirelock::Json::VeskSaveJson> At9() {
        auto save = UsePreset(0, 9);
        save->resources.insert_or_assign("Souls", 500);
        return save;
    }
    static bool Marked(const nlohmann::json& save) {
        const auto& done = save["analytics"]["completedScenarios"];
        return std::find(done.begin(), done.end(), "WeaponLevelUpScenario") != done.end();
    }
};

TEST_F(WeaponLevelUpScenarioTest, ItStartsWithThreeWeaponsAndNoCompletionMark) {
    struct Case {
        const char* name;
        int weapons;
        bool marked;
        bool starts;
    };
    const std::vector<Case> cases{
        {"two weapons", 2, false, false},
        {"three weapons", 3, false, true},
        {"four weapons", 4, false, true},
        {"three weapons, done before", 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto save = At9();
        ASSERT_EQ(save->weapons.size(), 3u);
        if (c.weapons < 3) save->weapons.pop_back();  // the spare dagger
        if (c.weapons > 3) save->AddWeapon("Sword_9");
        if (c.marked) save->analytics.completedScenarios.emplace_back("WeaponLevelUpScenario");
        OpenMenu();
        ASSERT_NE(Engine().FindObjectOfType<WeaponLevelUpScenario>(), nullptr) << "the shipped row of level 9";
        EXPECT_EQ(AwaitFocus("lets_level_up", 0.5f), c.starts);
    }
}

TEST_F(WeaponLevelUpScenarioTest, TheGuideLevelsTheRoguesWeaponWithTheGiftAddedBeforeThePrice) {
    auto save = At9();
    Persistence::Commit();
    const std::string rogueWeapon = save->GetKnightJson("Rogue")->weaponId;
    const int levelBefore = save->GetWeaponJsonById(rogueWeapon)->level;
    OpenMenu();

    Follow("lets_level_up");
    ASSERT_TRUE(Engine().RunUntil([this] { return area->CurrentPage() == 1; }, 2));
    Follow("select_weapon");
    ASSERT_TRUE(AwaitFocus("tap_level_up"));
    EXPECT_TRUE(HoleOnTarget()) << "the hole on the details view's level-up button";
    EXPECT_EQ(Save()->ValueOf(Supplies::Souls), 500) << "no gift yet";
    Seconds(0.5f);
    Picture("story-level-up-button");
    Follow("tap_level_up");
    ASSERT_TRUE(Engine().RunUntil([] { return Platform::Engine::Instance().FindObjectOfType<LevelUpWindow>(); }, 1));

    Follow("select_old_weapon");
    auto* window = Engine().FindObjectOfType<LevelUpWindow>();
    ASSERT_TRUE(Engine().RunUntil([window] { return !window->trinketIds.empty(); }, 1)) << "a spare weapon picked";

    // The pay button's focus: the gift is in the save the moment it opens, not yet written, nothing paid.
    ASSERT_TRUE(AwaitFocus("tap_level_up"));
    EXPECT_NE(Engine().FindObjectOfType<Mirelock::UI::Window::LevelUp::LevelUpButtonHandler>(), nullptr);
    EXPECT_TRUE(HoleOnTarget()) << "the hole on the pay button";
    EXPECT_EQ(Save()->ValueOf(Supplies::Souls), 510);
    EXPECT_EQ(Written()["resources"].value("Souls", 0), 500);
    EXPECT_FALSE(Marked(Written()));
    const int price = window->Price().amount;
    ASSERT_GT(price, 0);

    Follow("tap_level_up");
    ASSERT_TRUE(Engine().RunUntil([] { return Platform::Engine::Instance().FindObjectOfType<LevelUpAnimView>(); }, 1));
    Seconds(0.1f);
    EXPECT_TRUE(Marked(Written()));
    EXPECT_EQ(Written()["resources"].value("Souls", 0), 510 - price) << "the gift and the price, written together";
    EXPECT_EQ(CurrentFocus(), nullptr) << "the last focus closed";

    // Once the animation has applied it, the Rogue's weapon is up a level; a new menu starts no guide.
    Seconds(6);
    EXPECT_GT(Save()->GetWeaponJsonById(rogueWeapon)->level, levelBefore);
    OpenMenu();
    EXPECT_FALSE(AwaitFocus("lets_level_up", 0.5f));
}

}  // namespace

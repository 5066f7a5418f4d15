// The battle boosters: the bar's slots and amounts, a tap with none owned, the picker with no target, each of the
// six actions on its target, the spend only after the action's routine (an effect first), and a free cancel.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "game/battle/booster/BoosterBar.h"
#include "game/battle/booster/BoosterDragHandler.h"
#include "game/battle/booster/BoosterWindow.h"
#include "game/battle/booster/SkillWindow.h"
#include "game/battle/unit/HeroSkillBase.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace BattleTest {
namespace {

using Mirelock::Battlefield::Board::Booster::BoosterDragHandler;
using Mirelock::Battlefield::Board::Booster::BoosterSlotItem;
using Mirelock::Battlefield::Board::Booster::BoosterWizard;
using Mirelock::UI::BoosterWindow;

// A hero's skill that counts its casts on the chosen units.
class CountingHeroSkill : public Mirelock::Battlefield::Board::Knight::SpecialSkill::AbstractSpecialSkill {
    PLATFORM_TYPE(CountingHeroSkill, AbstractSpecialSkill, "Tests.CountingHeroSkill")

public:
    // Holds the targets in the order the cast was given them, one entry for each, so a plain
    // vector compare shows who was hit and how often.
    std::vector<VeskKnight*> hit;
    Platform::FrameRoutine ActivateImpl(Platform::Ref<VeskKnight>, std::vector<Platform::Ref<VeskKnight>> targets,
                                        float) override {
        // The targets are recorded before the first suspension, so they are in hit as soon as the
        // routine starts to run. The co_await after the loop is what makes this function a
        // coroutine at all.
        for (const auto& t : targets) hit.push_back(t.Get());
        co_await Platform::WaitNextFrame();
    }
};

// A test calls Equip to fill slot 0, Use to tap the card and a target, and Amount to read what is
// left. Equip and Amount work on the same save, so a spend shows without reading the bar.
class BoosterTest : public BattleLabBase {
protected:
    // The order matters: the bar is looked up in the scene that LoadLab has loaded. The enemy
    // power of 120 is what the damage to all enemies is worked out from further down (10% = 12).
    void SetUp() override {
        BattleLabBase::SetUp();
        LoadLab();
        SetEnemyPower(120);
        bar = Engine().FindObjectOfType<BoosterWizard>();
        // An exception here counts as a fatal failure in gtest, so the test body does not run with
        // a null bar.
        if (!bar) throw std::runtime_error("the battle has no booster bar");
    }
    // The booster in slot 0 with that amount; returns its card in the bar.
    BoosterDragHandler* Equip(const std::string& name, int amount) {
        // The save is changed first and the bar built after it, since Build has to find the new
        // name and amount. insert_or_assign replaces the old booster in slot 0, which lets one
        // test equip several in turn.
        auto save = Save();
        save->boosterMap.insert_or_assign("0", name);
        save->resources.insert_or_assign(name, amount);
        bar->Build();
        Engine().AdvanceFrames(1);
        BoosterSlotItem* slot = bar->boosterSlotItems->Items().at(0);
        if (!slot->shown) throw std::runtime_error("no card shown for " + name);
        return slot->shown.Get();
    }
    int Amount(const std::string& name) { return Save()->ValueOf(name); }
    // The int index is cast for at(), which throws on a slot that does not exist instead of
    // reading past the end.
    static std::string SlotText(BoosterWizard& wizard, int i) {
        return wizard.boosterSlotItems->Items().at(static_cast<std::size_t>(i))->amountTextMesh->Text();
    }
    // Counts the pickers in the active scene, so 0 means the window is really gone and not just
    // that a pointer was dropped.
    static int OpenPickers() {
        return static_cast<int>(Platform::Engine::Instance().ActiveScene().FindObjectsOfType<BoosterWindow>().size());
    }
    // Taps the booster, then the button over the target; runs until the action and the spend are over.
    void Use(BoosterDragHandler& card, VeskKnight* target) {
        // OnClick gives the opened picker, or null when it refuses. A failed ASSERT in this helper
        // leaves only Use; the checks of the calling test still run after it.
        BoosterWindow* window = card.OnClick();
        ASSERT_NE(window, nullptr);
        // knights and buttons run in parallel: the button at an index belongs to the knight at
        // that index. If the target is not offered, index ends at knights.size(), and the check
        // below stops before a wrong button is pressed.
        std::size_t index = 0;
        while (index < window->knights.size() && window->knights[index].Get() != target) ++index;
        ASSERT_LT(index, window->buttons.size());
        window->buttons[index]->clickAction();
        // Three seconds cover the closing of the picker, the action and the spend, which comes
        // last.
        Engine().Advance(3.0f);
    }

    BoosterWizard* bar = nullptr;
};

TEST_F(BoosterTest, TheBarShowsTheEquippedBoostersAndFollowsTheirAmounts) {
    auto save = Save();
    save->boosterMap.insert_or_assign("0", "HealPotionBooster");
    // The slot has an entry but no booster in it. This differs from slot 2, which has a booster
    // but no amount in the save.
    save->boosterMap.insert_or_assign("1", std::nullopt);
    save->boosterMap.insert_or_assign("2", "DamageBooster");
    save->resources.insert_or_assign("HealPotionBooster", 4);
    bar->Build();
    Engine().AdvanceFrames(1);
    const auto slots = bar->boosterSlotItems->Items();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(SlotText(*bar, 0), "4");
    EXPECT_EQ(SlotText(*bar, 1), "") << "an empty slot stays blank";
    EXPECT_FALSE(slots[1]->shown);
    EXPECT_EQ(SlotText(*bar, 2), "0") << "an absent amount shows 0";
    ASSERT_TRUE(slots[0]->shown);
    EXPECT_FALSE(slots[0]->shown->full->ActiveSelf());
    EXPECT_TRUE(slots[0]->shown->small->ActiveSelf());
    // No Build follows, so the new text must come from the bar reacting to the spend itself.
    save->Spend(Mirelock::Json::Supplies::HealPotionBooster, 1);
    EXPECT_EQ(SlotText(*bar, 0), "3");
}

TEST_F(BoosterTest, ABoosterWithNoneOwnedOpensNoPicker) {
    // The hero is a possible target for the potion, so only the amount of 0 can be the reason that
    // no picker opens.
    Hero("Warrior", {2, 0});
    BoosterDragHandler* card = Equip("HealPotionBooster", 0);
    EXPECT_EQ(card->OnClick(), nullptr);
    Engine().AdvanceFrames(2);
    EXPECT_EQ(OpenPickers(), 0);
}

TEST_F(BoosterTest, WithNothingToAimAtThePickerSaysSoAndOnlyCancelClosesItForFree) {
    // A hero alone on the field: the damage booster aims at enemies, so the picker opens with no
    // button.
    Hero("Warrior", {2, 0});
    BoosterDragHandler* card = Equip("DamageBooster", 2);
    BoosterWindow* window = card->OnClick();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lowerTextMesh->Text(), "Нет доступных целей");
    EXPECT_TRUE(window->buttons.empty());
    // After a second without input the window is still there; it does not close by itself when it
    // has nothing to offer.
    Engine().Advance(1.0f);
    EXPECT_EQ(OpenPickers(), 1);
    window->messageWindow->CancelButtonClick();
    Engine().Advance(1.5f);
    EXPECT_EQ(OpenPickers(), 0);
    EXPECT_EQ(Amount("DamageBooster"), 2);
}

// Each row gets a fresh field and two boosters. Its setUp picks the target and sets the health the
// numbers need, Use plays the booster, and check reads the result.
TEST_F(BoosterTest, EachActionWorksOnItsTargetAndSpendsOneBooster) {
    struct Case {
        const char* booster;
        // The target goes in by reference because setUp chooses it; the loop then hands the same
        // unit to Use and to check.
        std::function<void(BoosterTest&, VeskKnight*& target)> setUp;
        std::function<void(BoosterTest&, VeskKnight* target)> check;
    };
    struct Field {
        VeskKnight *warrior, *rogue, *mage, *slime, *skeleton;
        VeskKnightsWaveHandler* waves;
    };
    // Static, so the lambdas in the table can use it without a capture. The loop refills it for
    // each row, since its pointers are of no use once the field is cleared.
    static Field field;
    const Case table[] = {
        {"HealPotionBooster",
         [](BoosterTest&, VeskKnight*& t) {
             t = field.warrior;
             // 60% of 33 is 19.8, which rounds to 20, and 1 + 20 gives the 21 checked below.
             // Truncation would give 20.
             t->maxHP = 33;
             t->SetHP(1);
             field.rogue->SetHP(1);
         },
         [](BoosterTest&, VeskKnight* t) {
             EXPECT_EQ(t->hp, 21) << "nearest(19.8) = 20";
             EXPECT_EQ(field.rogue->hp, 1) << "only the tapped knight";
         }},
        {"HealAllPotionBooster",
         [](BoosterTest&, VeskKnight*& t) {
             t = field.rogue;
             // 60% of 35 is 21, so the warrior goes from 1 to 22 although the rogue is the one
             // tapped.
             field.warrior->maxHP = 35;
             field.warrior->SetHP(1);
             field.rogue->SetHP(1);
         },
         [](BoosterTest&, VeskKnight*) {
             EXPECT_EQ(field.warrior->hp, 22) << "every knight, whichever was tapped: nearest(21)";
             EXPECT_GT(field.rogue->hp, 1);
         }},
        {"FillMPPotion",
         [](BoosterTest&, VeskKnight*& t) {
             t = field.warrior;
             // One point short of full: a larger refill has to stop at maxMP.
             t->SetMP(static_cast<float>(t->maxMP - 1));
         },
         [](BoosterTest&, VeskKnight* t) { EXPECT_FLOAT_EQ(t->mp, static_cast<float>(t->maxMP)) << "clamped"; }},
        {"DamageBooster",
         [](BoosterTest&, VeskKnight*& t) {
             t = field.skeleton;
             // The hit is 20 points, so 30 leaves 10, while the slime must keep its full health.
             t->SetHP(30);
         },
         [](BoosterTest&, VeskKnight* t) {
             EXPECT_EQ(t->hp, 10);
             EXPECT_EQ(field.slime->hp, field.slime->maxHP);
         }},
        {"DamageAllBooster", [](BoosterTest&, VeskKnight*& t) { t = field.slime; },
         [](BoosterTest&, VeskKnight*) {
             EXPECT_EQ(field.slime->maxHP - field.slime->hp, 12) << "nearest(10% of 120) on every enemy";
             EXPECT_EQ(field.skeleton->maxHP - field.skeleton->hp, 12);
         }},
        {"HalfAllEnemiesHPBooster",
         [](BoosterTest&, VeskKnight*& t) {
             // 15 / 2 is 7 in integer division. The health of 7 is not halved as well; it just
             // fits under the new maximum.
             t = field.skeleton;
             t->maxHP = 15;
             t->SetHP(7);
         },
         [](BoosterTest&, VeskKnight* t) {
             EXPECT_EQ(t->maxHP, 7);
             EXPECT_EQ(t->hp, 7);
         }},
        {"PrayerBooster", [](BoosterTest&, VeskKnight*& t) { t = field.rogue; },
         [](BoosterTest&, VeskKnight*) {
             // The prayer changes nothing here but is still used up: the loop expects one booster
             // left for this row too.
             EXPECT_EQ(field.waves->knights.size(), 3u) << "no hero was down: nothing else happens";
         }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.booster);
        // The units of the row before must go first, as the new ones take the same cells.
        ClearField();
        // The values are matched by position, so they must follow the order of the members in
        // Field.
        field = {Hero("Warrior", {1, 0}), Hero("Rogue", {3, 0}),     Hero("Mage", {4, 0}),
                 Enemy("Slime", {1, 4}),  Enemy("Skeleton", {3, 4}), battle->waves};
        field.slime->canMove = field.skeleton->canMove = false;
        // Starting from two, an amount of 1 afterwards shows that exactly one was spent.
        BoosterDragHandler* card = Equip(c.booster, 2);
        VeskKnight* target = nullptr;
        c.setUp(*this, target);
        Use(*card, target);
        c.check(*this, target);
        EXPECT_EQ(Amount(c.booster), 1);
        EXPECT_EQ(OpenPickers(), 0);
    }
}

TEST_F(BoosterTest, APrayerBringsBackTheFallenHero) {
    VeskKnight* warrior = Hero("Warrior", {1, 0});
    Hero("Rogue", {3, 0});
    Hero("Mage", {4, 0});
    Enemy("Slime", {1, 4})->canMove = false;
    BoosterDragHandler* card = Equip("PrayerBooster", 1);
    // Damage equal to the hero's whole health kills it. The warrior pointer is not used again
    // after this.
    warrior->StartRoutine(warrior->TakeDamage(warrior->hp, {}, {}));
    Engine().Advance(2.0f);
    ASSERT_EQ(battle->waves->knights.size(), 2u);
    // The tap goes to a living hero, because the fallen one is no longer in knights and has no
    // button.
    Use(*card, battle->waves->knights[0].Get());
    EXPECT_EQ(battle->waves->knights.size(), 3u);
    EXPECT_EQ(Amount("PrayerBooster"), 0);
}

TEST_F(BoosterTest, TheBoosterIsSpentOnlyAfterItsEffectAndActionHaveRun) {
    Hero("Warrior", {1, 0});
    VeskKnight* skeleton = Enemy("Skeleton", {3, 4});
    skeleton->canMove = false;
    BoosterDragHandler* card = Equip("DamageBooster", 3);
    // With an effect set, the action has to wait for it. The name given here is the one looked for
    // below as "Flash(Clone)".
    card->fxTemplate = Platform::ObjectTemplate::FromJson(nlohmann::ordered_json::parse(R"({"name": "Flash"})"));
    const int hp = skeleton->hp;
    BoosterWindow* window = card->OnClick();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lowerTextMesh->Text(), "Выберите цель, чтобы использовать");
    // The hero is on the field too, but only the enemy is offered.
    ASSERT_EQ(window->buttons.size(), 1u);
    Engine().Advance(0.5f);
    ASSERT_TRUE(window->focusWindow) << "the shade over the field";
    EXPECT_TRUE(window->focusWindow->Object().ActiveInHierarchy());
    const auto* holes = window->focusWindow->Object().GetComponent<Mirelock::UI::FocusWindow>();
    ASSERT_NE(holes, nullptr);
    EXPECT_EQ(holes->Holes().size(), 1u) << "one hole over the one enemy";
    window->buttons[0]->clickAction();
    // 0.6 s after the tap lies before the 1 s mark, so the effect is in the scene while health and
    // amount are untouched. The next 1.0 s brings it to 1.6 s, past the action and the spend.
    Engine().Advance(0.6f);
    EXPECT_EQ(OpenPickers(), 0) << "the picker closes while the effect plays";
    EXPECT_EQ(skeleton->hp, hp) << "the action begins 1 s after the effect";
    EXPECT_EQ(Amount("DamageBooster"), 3);
    EXPECT_NE(battle->field->gridCenter->Object().FindChild("Flash(Clone)"), nullptr);
    Engine().Advance(1.0f);
    EXPECT_EQ(hp - skeleton->hp, 20);
    EXPECT_EQ(Amount("DamageBooster"), 2);
}

TEST_F(BoosterTest, AHerosReadySkillOpensThePickerOnItsTargetsAndCastsWithoutSpending) {
    using Mirelock::Battlefield::Board::Booster::SkillWindow;
    using Mirelock::Battlefield::Board::Knight::SpecialSkill::SpecialSkillTargetTeam;
    using Mirelock::Battlefield::Board::Knight::SpecialSkill::SpecialSkillTargetType;
    VeskKnight* mage = Hero("Mage", {2, 0});
    VeskKnight* slime = Enemy("Slime", {1, 4});
    VeskKnight* skeleton = Enemy("Skeleton", {3, 4});
    slime->canMove = skeleton->canMove = false;
    // The counting skill is put on the weapon's own object and set as its skill, so the cast goes
    // through the normal way of a weapon.
    auto* skill = mage->weaponInst->Object().AddComponent<CountingHeroSkill>();
    mage->weaponInst->specialSkillInst = skill;  // in place of the staff's own skill
    skill->targetTeam = SpecialSkillTargetTeam::Enemies;
    skill->targetType = SpecialSkillTargetType::One;
    skill->description = "Урон {0}";
    // The percent fills the {0} of the description, which gives the "Урон 25%" checked in the
    // message.
    skill->percent = 25;
    mage->SetMP(0);
    EXPECT_EQ(SkillWindow::OpenSpecialSkillWindow(*mage), nullptr) << "not ready: nothing opens";
    mage->SetMP(static_cast<float>(mage->maxMP));
    // Read before the cast and compared after it, so the check does not depend on what the lab
    // save holds.
    const int amount = Amount("DamageBooster");
    BoosterWindow* window = SkillWindow::OpenSpecialSkillWindow(*mage);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->messageWindow->messageTextMesh->Text(), "Урон 25%");
    ASSERT_EQ(window->knights.size(), 2u) << "the skill's targets: both enemies";
    ASSERT_EQ(window->buttons.size(), 2u);
    // The second button belongs to the skeleton, the second enemy placed. The exact compare below
    // also shows that the slime was not hit and that the cast ran once.
    window->buttons[1]->clickAction();
    Engine().Advance(1.0f);
    EXPECT_EQ(skill->hit, std::vector<VeskKnight*>{skeleton});
    EXPECT_FLOAT_EQ(mage->mp, 0.0f) << "the cast empties the mana";
    EXPECT_EQ(Amount("DamageBooster"), amount) << "a skill spends no booster";
    EXPECT_EQ(OpenPickers(), 0);
}

}  // namespace
}  // namespace BattleTest

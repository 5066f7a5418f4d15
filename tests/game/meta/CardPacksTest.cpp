// The cards page's equipment packs on a small save (heroes, weapons, arrow, spell and booster slots, with records
// the catalogue lacks), the family parts of the card views, the change buttons and the arrow colour picker, the
// booster slot choice, the drawn level-up animation, and a spell equipped through injected touches from the
// inventory tabs to save.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "game/battle/cards/ArrowCard.h"
#include "game/battle/spell/ShotPaths.h"
#include "game/battle/unit/VeskKnightProgressBar.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/meta/MetaComponents.h"
#include "game/meta/cards/ArrowColourPicker.h"
#include "game/meta/cards/BoosterSlotChoice.h"
#include "game/meta/cards/CardPacks.h"
#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/EquipWindow.h"
#include "game/meta/cards/FamilyDetailsViews.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/meta/cards/LevelUpWindow.h"
#include "game/meta/cards/SlotButtons.h"
#include "game/shell/CardHandles.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/BannerTabs.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/menu/ResourceLabels.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/FocusWindow.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextLabel.h"
#include "platform/fs/FileSystem.h"
#include "platform/sdl/Screenshot.h"
#include "platform/ui/ScrollArea.h"
#include "tests/game/shell/MenuFixture.h"

namespace MetaTest {
namespace {

using Mirelock::App::Json::Persistence;
using Mirelock::App::Json::VeskWeaponJson;
using Mirelock::Json::VeskSaveJson;
using Mirelock::UI::BannerTabButtonHandler;
using Mirelock::UI::InventoryFilter;
using Mirelock::UI::ArrowsUI::SelectFractionView;
using Mirelock::UI::CardUI::ArrowUIDetailsView;
using Mirelock::UI::CardUI::CardUITemplateHolder;
using Mirelock::UI::CardUI::CardWindows;
using Mirelock::UI::CardUI::ColorClassItems;
using Mirelock::UI::CardUI::CommonUIDetailsView;
using Mirelock::UI::CardUI::OpenDetailsViewButtonHandler;
using Mirelock::UI::CardUI::TrinketUIDetailsView;
using Mirelock::UI::CardUI::VeskKnightUITemplateHolder;
using Mirelock::UI::CardUI::WeaponUIDetailsView;
using Mirelock::UI::Inventory::UIInventoryWizard;
using Mirelock::UI::PackUI::ArrowsPackGroupWizard;
using Mirelock::UI::PackUI::BoosterSlotSelector;
using Mirelock::UI::PackUI::BoostersPackGroupWizard;
using Mirelock::UI::PackUI::PackGroupWizard;
using Mirelock::UI::PackUI::TrinketsPackGroupWizard;
using Mirelock::UI::PackUI::VeskKnightUIPackGroupWizard;
using Mirelock::UI::PackUI::WeaponsPackGroupWizard;
using Mirelock::UI::Window::LevelUp::EquipWindow;
using Mirelock::UI::Window::LevelUp::Filter;
using Mirelock::UI::Window::LevelUp::LevelUpAnimProjectile;
using Mirelock::UI::Window::LevelUp::LevelUpAnimView;
using Mirelock::UI::Window::LevelUp::LevelUpWindow;

// Drives the cards page over a real menu scene: a test writes records into the save, opens the
// menu, runs frames, then clicks handlers or injects touches and reads the resulting scene
// objects. SmallSave has to run before OpenMenu, because the packs take their contents from the
// save. Results are checked in two places, the live scene and save.json read back through Saved,
// so a change held in memory alone does not pass for a commit. The tab filter, the picked arrow
// colour and the pending booster are static and outlive a scene, so the fixture resets them around
// the tests.
class CardPacksTest : public ShellTest::MenuTestBase {
protected:
    void SetUp() override {
        MenuTestBase::SetUp();
        Mirelock::UI::RegisterMetaComponentTypes();
        // -1 stands for no colour chosen. The field is static, so an index left by an earlier test
        // would otherwise still be there when this one starts.
        SelectFractionView::fractionSelected = -1;
    }
    void TearDown() override {
        // The filter is static as well. The touch test leaves it on Spells, while CardMenuTest
        // expects its first inventory view to be the items tab.
        BannerTabButtonHandler::activeFilter = InventoryFilter::Items;
        // An ASSERT that stops a test between EquipBooster and the slot touch leaves a choice
        // pending. It is dropped here so the next test's first booster touch is not taken as the
        // answer to it.
        BoosterSlotSelector::SetPending(nullptr);
        MenuTestBase::TearDown();
    }

    // The small save of these tests: Rogue and Mage; an arrow in slot "2" and one of an unknown card in "4"; a
    // spell in "match4", an id naming no record in "square"; Meat-free boosters: three potions in slot "0", an
    // unknown booster in "1"; a spare spell and a spare arrow in the inventory.
    void SmallSave() {
        auto save = Save();
        // Index 1 adds the Mage with MageStuff. The Rogue with Dagger_1 comes from the starting
        // save, which gives the heroes and weapons packs their two places each.
        save->AddDefaultWeaponAndKnightByIndex(1);
        save->arrowsMap.insert_or_assign("2", save->AddArrow("VeskArrow")->id);
        // The record exists and the slot points to it, but the catalogue has no card of that name.
        // Such a place stays empty and does not react to touches, unlike the "square" spell slot
        // below, whose id leads to no record at all.
        save->arrowsMap.insert_or_assign("4", save->AddArrow("GhostArrow")->id);
        save->AddTrinket("PoisonBubbleTrinket");
        // The slot takes the id of the record just appended, so this line has to stay directly
        // after its AddTrinket call.
        save->trinketMap.insert_or_assign("match4", save->trinkets.back()->id);
        save->trinketMap.insert_or_assign("square", std::optional<std::string>("0123456789abcdef0123456789abcdef"));
        // The spare spell is a second record of the same card as the equipped one. Their template
        // names are equal, so tests that need to know which of the two is in a place compare ids.
        save->AddTrinket("PoisonBubbleTrinket");
        spareSpell = save->trinkets.back();
        spareArrow = save->AddArrow("VeskArrow");
        save->resources.insert_or_assign("HealPotionBooster", 3);
        save->resources.insert_or_assign("FillMPPotion", 2);
        save->boosterMap.insert_or_assign("0", std::optional<std::string>("HealPotionBooster"));
        // An unknown booster still occupies its slot. That is why an equipped booster lands in
        // "2", the first place without an entry, and "1" keeps its value.
        save->boosterMap.insert_or_assign("1", std::optional<std::string>("NoSuchBooster"));
    }
    template <class Pack>
    Pack* PackOf() {
        return Engine().FindObjectOfType<Pack>();
    }
    // Keeps two cases apart: "" is a holder whose place is empty, "?" means there was no pack or
    // no holder at that index. A missing cell therefore cannot pass as an empty place.
    static std::string TemplateAt(PackGroupWizard* pack, int i) {
        CardUITemplateHolder* h = pack ? pack->HolderAt(i) : nullptr;
        return h ? h->TemplateName() : "?";
    }
    // A cell without a touch handler counts as not interactive. The cell itself is dereferenced
    // unchecked, so the index must be below the pack's Count.
    static bool Interactive(PackGroupWizard* pack, int i) {
        auto* touch = pack->GetCell(i)->Object().GetComponent<OpenDetailsViewButtonHandler>();
        return touch && !touch->isNonInteractive;
    }
    // A handle on a scene object of its own.
    CardUITemplateHolder& Handle(Filter family, const std::shared_ptr<VeskWeaponJson>& record,
                                 std::optional<std::string> key = std::nullopt) {
        auto* cards = Mirelock::App::Node::Nodes::Cards();
        auto* h = Engine().CreateObject("Handle")->AddComponent<CardUITemplateHolder>();
        // The entity is looked up by the record's name within the family, so the two must belong
        // together. The key says where the card was opened from: a slot key for a card in a slot,
        // nullopt for one from the inventory.
        h->Load(cards->GetEntityByName(record->name, family), record, std::move(key));
        return *h;
    }
    // Opens the view from its template path and runs two frames before returning it, so callers
    // can read labels and parts at once. The handle must belong to a family that the chosen
    // template shows.
    CommonUIDetailsView* Details(const char* view, CardUITemplateHolder& h) {
        auto* d = CardWindows::OpenWeaponDetailsView(Platform::TemplateRegistry::FindOrLoad(view), h);
        Frames(2);
        return d;
    }
    // The true argument includes inactive objects. The booster test depends on it: it finds the
    // hidden change button and then checks that it is hidden. A null view gives a null button.
    template <class Button>
    Button* ButtonIn(CommonUIDetailsView* view) {
        return view ? view->Object().GetComponentInChildren<Button>(true) : nullptr;
    }
    // With MIRELOCK_CARD_PICTURES set to a folder, the screen as a PNG there (to look at by eye).
    void Picture([[maybe_unused]] const std::string& name) {
#ifdef MIRELOCK_TEST_PICTURES
        // Works only when MIRELOCK_TEST_PICTURES is defined for the build and the environment
        // variable is set. Otherwise the call does nothing, so tests can keep their Picture calls
        // in place.
        if (const char* dir = std::getenv("MIRELOCK_CARD_PICTURES"))
            Platform::SaveScreenshot(Engine(), std::string(dir) + "/" + name + ".png", 720, 1280);
#endif
    }
    // Parses the file on disk instead of returning the save in memory, which makes it the proof
    // that a commit took place. Gives nullptr when the file cannot be read, so callers assert on
    // it before using it where that matters.
    std::shared_ptr<VeskSaveJson> Saved() {
        auto text = Platform::FileSystem::ReadAllText(Platform::FileSystem::PersistentFile(Persistence::SaveFile));
        return text ? Persistence::ReadSaveText(*text, "save") : nullptr;
    }

    // Filled by SmallSave and null until then. Handle dereferences its record, so a test that
    // passes one of these must have called SmallSave first.
    std::shared_ptr<VeskWeaponJson> spareSpell, spareArrow;
};

TEST_F(CardPacksTest, PacksFillFromTheSaveAndUnknownCardsLeaveEmptyPlacesThatOpenNothing) {
    SmallSave();
    OpenMenu();
    Frames(2);
    struct Place {
        const char* pack;
        int index;
        std::string templateName;  // "" for an empty place
        std::optional<std::string> slotKey;
        bool interactive;
    };
    // The packs, names and counts arrays run in parallel: index 2 is the arrows pack, "arrows" and
    // 5 in turn. A new pack needs an entry at the same position in each, and the loop bound
    // raised.
    PackGroupWizard* packs[] = {PackOf<VeskKnightUIPackGroupWizard>(), PackOf<WeaponsPackGroupWizard>(),
                                PackOf<ArrowsPackGroupWizard>(), PackOf<TrinketsPackGroupWizard>(),
                                PackOf<BoostersPackGroupWizard>()};
    const char* names[] = {"heroes", "weapons", "arrows", "spells", "boosters"};
    // Heroes and weapons count what the save owns, here two of each. Arrows, spells and boosters
    // have fixed places, 5, 3 and 3, whether or not the slots are filled.
    const int counts[] = {2, 2, 5, 3, 3};
    for (int p = 0; p < 5; ++p) {
        ASSERT_NE(packs[p], nullptr) << names[p];
        EXPECT_EQ(packs[p]->Count(), counts[p]) << names[p];
    }
    // An empty template name comes with both values of interactive. A slot with nothing usable in
    // it, such as arrow "0" or spell "square", still takes touches; a slot holding a card the
    // catalogue lacks, arrow "4" or booster "1", does not.
    const Place places[] = {
        {"heroes", 0, "Rogue", std::nullopt, true},
        {"heroes", 1, "Mage", std::nullopt, true},
        {"weapons", 0, "Dagger_1", std::nullopt, true},
        {"weapons", 1, "MageStuff", std::nullopt, true},
        {"arrows", 0, "", "0", true},  // an empty slot: its touch offers the equip window
        {"arrows", 2, "VeskArrow", "2", true},
        {"arrows", 4, "", "4", false},      // an arrow the catalogue lacks
        {"spells", 0, "", "square", true},  // an id naming no record: an empty place with its shape
        {"spells", 1, "PoisonBubbleTrinket", "match4", true},
        {"spells", 2, "", "match5", true},
        {"boosters", 0, "HealPotionBooster", "0", true},
        {"boosters", 1, "", "1", false},
        {"boosters", 2, "", "2", true},
    };
    for (const Place& c : places) {
        // Turns the pack's name into its index, so "spells" gives 3 and packs[3]. A name missing
        // from the list would give 5, one past the end, so the spelling in the table must match.
        PackGroupWizard* pack = packs[std::find_if(std::begin(names), std::end(names),
                                                   [&](const char* n) { return std::string(n) == c.pack; }) -
                                      std::begin(names)];
        SCOPED_TRACE(std::string(c.pack) + " " + std::to_string(c.index));
        EXPECT_EQ(TemplateAt(pack, c.index), c.templateName);
        EXPECT_EQ(pack->HolderAt(c.index)->SlotKey(), c.slotKey);
        EXPECT_EQ(Interactive(pack, c.index), c.interactive);
    }
    // The weapons pack knows each weapon's hero; the booster place counts the save's potions.
    EXPECT_EQ(
        PackOf<WeaponsPackGroupWizard>()->GetCell(1)->Object().GetComponent<VeskKnightUITemplateHolder>()->KnightName(),
        "Mage");
    auto* amount = PackOf<BoostersPackGroupWizard>()
                       ->GetCell(0)
                       ->Object()
                       .GetComponent<Mirelock::UI::Inventory::InventoryItem>()
                       ->amountLabel.Get();
    EXPECT_EQ(amount->Text(), "3");
    // The place of the unknown arrow opens nothing.
    PackOf<ArrowsPackGroupWizard>()->GetCell(4)->Object().GetComponent<OpenDetailsViewButtonHandler>()->HandleClick();
    // The frames give a window time to appear. Without them the check below would pass even if the
    // click had opened one.
    Frames(2);
    EXPECT_EQ(Engine().FindObjectOfType<EquipWindow>(), nullptr);
}

TEST_F(CardPacksTest, EquippingOnAHeroRefreshesOnlyThatHerosWeaponPlace) {
    SmallSave();
    OpenMenu();
    Frames(2);
    auto* weapons = PackOf<WeaponsPackGroupWizard>();
    // The staff is added while the menu is already open, so the pack can show it only by reacting
    // to the equip. It is the same card the Mage already holds.
    auto staff = Save()->AddWeapon("MageStuff");
    CardUITemplateHolder& offered = Handle(Filter::Weapons, staff);
    Save()->EquipWeapon(offered);
    Frames(1);
    // Old and new weapon are both MageStuff, so the template name would look right without a
    // refresh. The record id is what shows that the place was redrawn.
    EXPECT_EQ(weapons->HolderAt(1)->weaponJson->id, staff->id);
    EXPECT_EQ(TemplateAt(weapons, 0), "Dagger_1");
    EXPECT_NE(weapons->HolderAt(0)->weaponJson->id, staff->id);
}

TEST_F(CardPacksTest, FamilyPartsShowTheSlotShapeTheSlotColourAndTheWeaponsColourClasses) {
    SmallSave();
    OpenMenu();
    // A spell from its "match4" slot shows only that shape; from the inventory it shows its own shape.
    struct SpellCase {
        std::optional<std::string> slot;
        std::string shown;
    };
    // Both cases expect "match4" because that is also the spell's own shape: the first gets it
    // from the slot key, the second from the card.
    for (const SpellCase& c : {SpellCase{"match4", "match4"}, SpellCase{std::nullopt, "match4"}}) {
        auto* view = Details("Templates/SpellDetailsView", Handle(Filter::Trinkets, spareSpell, c.slot));
        ASSERT_NE(view, nullptr);
        auto* part = view->Object().GetComponent<TrinketUIDetailsView>();
        EXPECT_EQ(part->ShownShape(), c.shown);
        EXPECT_FALSE(part->square->ActiveSelf());
        EXPECT_TRUE(part->match4->ActiveSelf());
        EXPECT_FALSE(part->match5->ActiveSelf());
        EXPECT_EQ(view->cardType, Filter::Trinkets);
        EXPECT_EQ(view->Title(), "Ядовитые пузыри");
        EXPECT_GT(view->trinketPortrait->ChildCount(), 0) << "the spell's picture";
        view->Close(true);
        Frames(2);
    }
    // An arrow from slot "2" shows the blue token; from the inventory no colour.
    {
        // Slot keys are colour indexes in the order the picker uses: 0 red, 1 green, 2 blue, 3
        // purple, 4 yellow. Key "2" therefore shows NewTokenBlue.
        auto* view = Details("Templates/ArrowDetailsView", Handle(Filter::Arrows, spareArrow, std::string("2")));
        auto* part = view->Object().GetComponent<ArrowUIDetailsView>();
        ASSERT_TRUE(part->factionBlock->ActiveSelf());
        EXPECT_EQ(part->factionBlock->GetComponent<Platform::SpriteDrawer>()->Sprite()->Name(), "NewTokenBlue");
        view->Close(true);
        Frames(2);
        view = Details("Templates/ArrowDetailsView", Handle(Filter::Arrows, spareArrow));
        EXPECT_FALSE(view->Object().GetComponent<ArrowUIDetailsView>()->factionBlock->ActiveSelf());
        view->Close(true);
        Frames(2);
    }
    // Slot keys run from "0" to "4". A number beyond them and a text that is no number raise the
    // same exception, so a caller has one type to catch.
    EXPECT_THROW(ArrowUIDetailsView::SlotIndex("7"), std::invalid_argument);
    EXPECT_THROW(ArrowUIDetailsView::SlotIndex("x"), std::invalid_argument);
    // A weapon: its class, rarity frame, colour markers and colour classes (a neutral weapon lists All last).
    auto dagger = Save()->AddWeapon("Dagger_1");
    auto* view = Details("Templates/CardDetailsView", Handle(Filter::Weapons, dagger));
    auto* part = view->Object().GetComponent<WeaponUIDetailsView>();
    auto* weapon = Mirelock::App::Node::Nodes::Cards()
                       ->GetWeaponByName("Dagger_1")
                       ->GetComponent<Mirelock::Battlefield::Board::Knight::Weapon::VeskWeapon>();
    EXPECT_EQ(part->classLabel->Text(), "Class:\nDagger");
    EXPECT_EQ(part->outline->Sprite()->Name(), "RarityFrameCommon");
    // The expected list is built from the catalogue weapon rather than written out, so the test
    // holds when Dagger_1 gets other colours. The order matters: the weapon's own colours first,
    // then All if it is neutral.
    std::vector<Quorvane::Match3::TokenColor> expected = weapon->weaponColors;
    if (weapon->neutralColor) expected.push_back(Quorvane::Match3::TokenColor::All);
    EXPECT_EQ(part->colorClassItems->Colors(), expected);
    // The second colour marker depends on the number of colours alone. A weapon with one colour
    // plus neutral keeps it hidden.
    EXPECT_EQ(part->colorsHandler->secondaryColorHandler->Object().ActiveSelf(), weapon->weaponColors.size() >= 2);
    ASSERT_TRUE(part->weaponClone);
    EXPECT_NE(part->weaponClone->GetComponent<Mirelock::Battlefield::Board::Knight::Weapon::VeskWeapon>(), nullptr)
        << "a live copy of the weapon, showing its damage area";
}

TEST_F(CardPacksTest, ColourClassesListEachColourAndAllForANeutralWeapon) {
    OpenMenu();
    struct Case {
        std::vector<Quorvane::Match3::TokenColor> colors;
        bool neutral;
        std::size_t items;
    };
    using TC = Quorvane::Match3::TokenColor;
    auto* weapon = Mirelock::App::Node::Nodes::Cards()
                       ->GetWeaponByName("Sword_1")
                       ->GetComponent<Mirelock::Battlefield::Board::Knight::Weapon::VeskWeapon>();
    // The weapon is the catalogue's own object, not a copy, and the cases below overwrite its
    // colours. Without the values kept here, later users of Sword_1 would see the last case,
    // yellow and not neutral.
    const auto kept = std::make_pair(weapon->weaponColors, weapon->neutralColor);
    auto* list = Engine().CreateObject("Classes")->AddComponent<ColorClassItems>();
    list->Item = Platform::TemplateRegistry::FindOrLoad("Templates/ColorClassRow");
    // A neutral weapon gets one row more than it has colours: red and blue with neutral give 3
    // rows ending in All, the same colours without it give 2 ending in blue.
    for (const Case& c : {Case{{TC::Red, TC::Blue}, true, 3}, Case{{TC::Red, TC::Blue}, false, 2},
                          Case{{TC::Green}, true, 2}, Case{{TC::Yellow}, false, 1}}) {
        weapon->weaponColors = c.colors;
        weapon->neutralColor = c.neutral;
        // One list object serves the four cases, so the rows of the previous case are cleared
        // before Init fills it. The expected counts 3, 2, 2 and 1 are those of a single case.
        list->ClearPreviewItems();
        list->Init(*weapon);
        ASSERT_EQ(list->Colors().size(), c.items);
        EXPECT_EQ(list->Colors().back(), c.neutral ? TC::All : c.colors.back());
        EXPECT_EQ(list->Items()[0]->colorClassTextMesh->Text(), "NotUsed");
    }
    weapon->weaponColors = kept.first;
    weapon->neutralColor = kept.second;
}

TEST_F(CardPacksTest, ChangeButtonsOpenTheEquipWindowOfTheRightPlaceWithTheCardNowThere) {
    SmallSave();
    OpenMenu();
    Frames(2);
    struct Case {
        const char* name;
        const char* view;
        Filter family;
        std::function<std::shared_ptr<VeskWeaponJson>()> record;
        std::optional<std::string> slot;
        int colour;                   // the picker's choice, -1 when no picker shows
        std::string expectedSlotKey;  // of the equip window
        std::string expectedShape;    // of the equip window
        std::string currentTemplate;  // the card now in the place, "" for an empty place
    };
    // A spell's place is named by its shape, so its slot key stays "" and the shape filter is set;
    // for arrows it is the other way round. A picked colour becomes the slot key: choice 2 gives
    // "2", where SmallSave put a VeskArrow, and choice 0 gives "0", which is empty and so has no
    // current card.
    const Case cases[] = {
        {"spell from the inventory", "Templates/SpellDetailsView", Filter::Trinkets, [&] { return spareSpell; },
         std::nullopt, -1, "", "match4", "PoisonBubbleTrinket"},
        {"arrow from slot 3", "Templates/ArrowDetailsView", Filter::Arrows, [&] { return spareArrow; },
         std::string("3"), -1, "3", "", "VeskArrow"},
        {"arrow from the inventory, third colour", "Templates/ArrowDetailsView", Filter::Arrows,
         [&] { return spareArrow; }, std::nullopt, 2, "2", "", "VeskArrow"},
        {"arrow from the inventory, first colour", "Templates/ArrowDetailsView", Filter::Arrows,
         [&] { return spareArrow; }, std::nullopt, 0, "0", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* view = Details(c.view, Handle(c.family, c.record(), c.slot));
        ASSERT_NE(view, nullptr);
        // Both button types share this base, so the click and the checks after it are the same for
        // spells and arrows.
        Mirelock::UI::WeaponUI::SlotButtonHandler* button = nullptr;
        if (c.family == Filter::Trinkets)
            button = ButtonIn<Mirelock::UI::WeaponUI::ChangeTrinketButtonHandler>(view);
        else
            button = ButtonIn<Mirelock::UI::WeaponUI::ChangeArrowButtonHandler>(view);
        ASSERT_NE(button, nullptr);
        button->HandleClick();
        button->HandleClick();  // a double tap opens one window
        Frames(2);
        // With no slot key an arrow has no place yet, so the button opens the colour picker and
        // the equip window follows once a colour is touched. Cases with -1 go straight to the
        // equip window.
        if (c.colour >= 0) {
            auto* picker = Engine().FindObjectOfType<SelectFractionView>();
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(Engine().ActiveScene().FindObjectsOfType<SelectFractionView>().size(), 1u);
            EXPECT_EQ(Engine().FindObjectOfType<EquipWindow>(), nullptr) << "the colour first";
            picker->fractionItems->Items()[static_cast<std::size_t>(c.colour)]
                ->Object()
                .GetComponent<Mirelock::UI::ArrowsUI::FractionItemButtonHandler>()
                ->HandleClick();
            Frames(30);
        }
        auto windows = Engine().ActiveScene().FindObjectsOfType<EquipWindow>();
        ASSERT_EQ(windows.size(), 1u);
        EquipWindow* window = windows[0];
        EXPECT_EQ(window->filter, c.family);
        EXPECT_EQ(window->slotKey, c.expectedSlotKey);
        EXPECT_EQ(window->trinketShapeFilter, c.expectedShape);
        // The first portrait is the card now in the place, the second the one offered for it. The
        // first may have no holder or an empty one; both compare as "".
        CardUITemplateHolder* current = window->portrait1TemplateHolder();
        EXPECT_EQ(current ? current->TemplateName() : "", c.currentTemplate);
        window->Close();
        view->Close(true);
        // Lets the window and the view finish closing. The next case counts the open equip windows
        // and expects exactly one, so a leftover would fail it.
        Frames(60);
    }
}

TEST_F(CardPacksTest, ThePickerOffersFiveColoursAndClosingItEquipsNothing) {
    SmallSave();
    OpenMenu();
    auto* view = Details("Templates/ArrowDetailsView", Handle(Filter::Arrows, spareArrow));
    auto* button = ButtonIn<Mirelock::UI::WeaponUI::ChangeArrowButtonHandler>(view);
    EXPECT_EQ(button->Object().GetComponentInChildren<Platform::TextLabel>(true)->Text(), "Equip");
    // Index 3 is purple. If opening the picker did not reset it, the old value would look like a
    // choice made at once.
    SelectFractionView::fractionSelected = 3;  // left from an earlier choice
    button->HandleClick();
    Frames(2);
    auto* picker = Engine().FindObjectOfType<SelectFractionView>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(SelectFractionView::fractionSelected, -1) << "each opening starts without a choice";
    // The order is part of the contract, since an item's index becomes the arrow's slot key.
    // Swapping two sprites here or in the picker would put arrows in the slot of another colour.
    const char* sprites[] = {"NewTokenRed", "NewTokenGreen", "NewTokenBlue", "NewTokenPurple", "NewTokenYellow"};
    ASSERT_EQ(picker->fractionItems->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        auto* item = picker->fractionItems->Items()[static_cast<std::size_t>(i)];
        EXPECT_EQ(item->Index, i);
        EXPECT_EQ(item->Object().GetComponentInChildren<Platform::SpriteDrawer>(true)->Sprite()->Name(), sprites[i]);
    }
    const std::string before = Save()->arrowsMap["2"].value_or("");
    picker->Close();
    Frames(60);
    EXPECT_EQ(Engine().FindObjectOfType<SelectFractionView>(), nullptr);
    // Setting the static directly imitates a choice arriving when nobody should be waiting for it.
    // The ten frames give a wait that was not cancelled the chance to open the equip window.
    SelectFractionView::fractionSelected = 2;  // a late choice after the picker went away
    Frames(10);
    EXPECT_EQ(Engine().FindObjectOfType<EquipWindow>(), nullptr);
    EXPECT_EQ(Save()->arrowsMap["2"].value_or(""), before);
    // Opening again works after a cancel.
    button->HandleClick();
    Frames(2);
    EXPECT_NE(Engine().FindObjectOfType<SelectFractionView>(), nullptr);
}

TEST_F(CardPacksTest, BoosterButtonsEquipRemoveAndChangeOnceEach) {
    SmallSave();
    OpenMenu();
    Frames(2);
    // A booster has no record of its own in the save: its count is under resources and its slot
    // stores the name. The record is therefore made here, with the name used as the id.
    auto potion = std::make_shared<VeskWeaponJson>("FillMPPotion");
    potion->id = "FillMPPotion";
    auto heal = std::make_shared<VeskWeaponJson>("HealPotionBooster");
    heal->id = "HealPotionBooster";
    struct Case {
        const char* name;
        std::shared_ptr<VeskWeaponJson> record;
        std::optional<std::string> slot;
        bool removeShown, changeShown;
        std::string label;
        std::string slot0, slot2;  // the booster slots after a double tap on the remove / equip button
    };
    // One button both equips and removes, and its label tells which. The potion finds "0" and "1"
    // occupied and goes to "2"; the second tap must not take it out again. The heal potion, opened
    // from "0", leaves that slot empty, and its second tap must not put it back.
    const Case cases[] = {
        {"inventory booster, not equipped", potion, std::nullopt, true, false, "Надеть", "HealPotionBooster",
         "FillMPPotion"},
        {"equipped booster from its slot", heal, std::string("0"), true, true, "Снять", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The slots are set again for each case, because the first one leaves FillMPPotion in "2"
        // and the second expects that slot empty.
        Save()->boosterMap.insert_or_assign("0", std::optional<std::string>("HealPotionBooster"));
        Save()->boosterMap.insert_or_assign("2", std::nullopt);
        auto* h = Engine().CreateObject("Handle")->AddComponent<CardUITemplateHolder>();
        h->Load(Mirelock::App::Node::Nodes::Cards()->GetInventoryItemByName(c.record->name), c.record, c.slot);
        auto* view = Details("Templates/BoosterDetailsView", *h);
        auto* remove = ButtonIn<Mirelock::UI::WeaponUI::RemoveBoosterButtonHandler>(view);
        auto* change = ButtonIn<Mirelock::UI::WeaponUI::ChangeBoosterButtonHandler>(view);
        EXPECT_EQ(remove->Object().ActiveSelf(), c.removeShown);
        EXPECT_EQ(change->Object().ActiveSelf(), c.changeShown);
        EXPECT_EQ(remove->Object().GetComponentInChildren<Platform::TextLabel>(true)->Text(), c.label);
        remove->HandleClick();
        remove->HandleClick();
        Frames(30);
        auto saved = Saved();
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->boosterMap["0"].value_or(""), c.slot0);
        EXPECT_EQ(saved->boosterMap["1"].value_or(""), "NoSuchBooster");
        EXPECT_EQ(saved->boosterMap["2"].value_or(""), c.slot2) << "a double tap equips once";
    }
}

TEST_F(CardPacksTest, AFourthBoosterWaitsForASlotTouchAndClosingTheChoiceChangesNothing) {
    SmallSave();
    // Together with the heal potion in "0" these two fill the three slots. With no free place,
    // EquipBooster has to ask which one to replace instead of writing at once.
    Save()->boosterMap.insert_or_assign("1", std::optional<std::string>("FillMPPotion"));
    Save()->boosterMap.insert_or_assign("2", std::optional<std::string>("PrayerBooster"));
    Save()->resources.insert_or_assign("PrayerBooster", 1);
    OpenMenu();
    Frames(2);
    auto* boosters = PackOf<BoostersPackGroupWizard>();
    auto prayer = std::make_shared<VeskWeaponJson>("PrayerBooster");
    prayer->id = "PrayerBooster";
    auto* h = Engine().CreateObject("Handle")->AddComponent<CardUITemplateHolder>();
    h->Load(Mirelock::App::Node::Nodes::Cards()->GetInventoryItemByName("HealPotionBooster"), prayer, std::nullopt);
    h->weaponJson = std::make_shared<VeskWeaponJson>("HealPotionBooster");

    // Cancelled: the focus overlay closed, every slot as it was, the page scrolls again.
    Save()->EquipBooster(*h);
    Frames(2);
    ASSERT_NE(BoosterSlotSelector::Pending(), nullptr);
    auto* focus = Engine().FindObjectOfType<Mirelock::UI::FocusWindow>();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->Holes().size(), 1u);
    EXPECT_FALSE(helper->Enabled()) << "the pager and its scroll areas wait meanwhile";
    EXPECT_FALSE(helper->packScrollableArea->Enabled());
    focus->Object().GetComponent<Mirelock::UI::MessageWindow>()->Close();
    Frames(60);
    // Closing the overlay must clear the pending choice too. Otherwise the next touch on a booster
    // place would equip the booster instead of opening its details.
    EXPECT_EQ(BoosterSlotSelector::Pending(), nullptr);
    EXPECT_EQ(Save()->boosterMap["2"].value_or(""), "PrayerBooster");
    EXPECT_TRUE(helper->Enabled());

    // Chosen: the touched place takes the booster, one commit; a second touch picks nothing more.
    Save()->EquipBooster(*h);
    Frames(2);
    auto* place = boosters->GetCell(2)->Object().GetComponent<OpenDetailsViewButtonHandler>();
    auto* other = boosters->GetCell(1)->Object().GetComponent<OpenDetailsViewButtonHandler>();
    // Both places are touched with no frame between them, so the first touch has to use up the
    // pending choice immediately. Slot "1" keeping FillMPPotion shows that the second was not
    // taken as a choice.
    place->HandleClick();
    other->HandleClick();
    Frames(2);
    // rfind with position 0 matches only at the start of the name, so npos means the name does not
    // begin with WeaponDetailsView.
    EXPECT_EQ(Engine().FindObjectOfType<CommonUIDetailsView>(true)->Object().Name().rfind("WeaponDetailsView", 0),
              std::string::npos)
        << "no details view opened";
    Frames(60);
    auto saved = Saved();
    EXPECT_EQ(saved->boosterMap["2"].value_or(""), "HealPotionBooster");
    EXPECT_EQ(saved->boosterMap["1"].value_or(""), "FillMPPotion");
    EXPECT_EQ(TemplateAt(boosters, 2), "HealPotionBooster") << "the place redraws from the event";
    EXPECT_EQ(BoosterSlotSelector::Pending(), nullptr);
    EXPECT_EQ(Engine().FindObjectOfType<Mirelock::UI::FocusWindow>(), nullptr);
}

TEST_F(CardPacksTest, TheLevelUpAnimationFliesEachSacrificedCardAndShakesThePortraitOnLanding) {
    // This card is the one levelled up, and the three copies added next are the sacrifices. The
    // window's list is expected to hold 3, so the held card is not offered as its own sacrifice.
    auto card = Save()->AddWeapon("Dagger_1");
    for (int i = 0; i < 3; ++i) Save()->AddWeapon("Dagger_1");
    Save()->resources.insert_or_assign("Souls", 50000);
    OpenMenu();
    CardUITemplateHolder& held = Handle(Filter::Weapons, card);
    auto* window = LevelUpWindow::Open()->SetFilter(Filter::Weapons)->SetTrinket(held);
    Frames(2);
    ASSERT_EQ(window->inventoryWizard->Count(), 3);
    for (int i = 0; i < 3; ++i)
        window->inventoryWizard->GetElement(i)->Object().GetComponent<OpenDetailsViewButtonHandler>()->HandleClick();
    Frames(1);
    window->LevelUpButtonClick();
    // No frame is run between the click and this line. The times below count from the click, so an
    // extra Frames call here would shift the whole schedule.
    auto* anim = Engine().FindObjectOfType<LevelUpAnimView>();
    ASSERT_NE(anim, nullptr);
    auto flying = [&] { return Engine().ActiveScene().FindObjectsOfType<LevelUpAnimProjectile>().size(); };
    EXPECT_EQ(flying(), 0u) << "only the hidden template";
    // Cards leave 0.45 s apart, the first at 0.45 s, so 0.46 s falls just after the first start.
    Engine().Advance(0.46f);
    ASSERT_EQ(anim->emitted, 1);
    auto items = Engine().ActiveScene().FindObjectsOfType<LevelUpAnimProjectile>();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0]->IsFlying());
    EXPECT_GT(items[0]->Object().ChildCount(), 0) << "it carries the sacrificed card's picture";
    const Platform::Vec3 start = items[0]->Node().LocalPosition();
    Engine().Advance(0.2f);
    EXPECT_NE(items[0]->Node().LocalPosition().y, start.y) << "on its way";
    Picture("levelup-midflight");
    // The clock is now at 0.46 + 0.2 + 0.45 = 1.11 s. The first card left at 0.45 and landed at
    // 1.05, so the portrait is still in its punch; the second left at 0.90 and the third is due at
    // 1.35.
    Engine().Advance(0.45f);  // the first landed (0.6 s), the second is under way
    EXPECT_EQ(anim->emitted, 2);
    EXPECT_NE(anim->root->Node().LocalScale().x, 1.0f) << "the landing punches the portrait";
    EXPECT_FALSE(anim->applied);
    // This brings the clock to 2.26 s. The third card left at 1.35 and landed at 1.95, and only
    // after that last landing is the level applied and the button shown.
    Engine().Advance(0.45f + 0.7f);
    EXPECT_EQ(anim->emitted, 3);
    EXPECT_TRUE(anim->applied) << "3 x 0.45 s plus the flight";
    EXPECT_TRUE(anim->shining->ActiveSelf());
    EXPECT_TRUE(anim->button->ActiveSelf());
    Engine().Advance(0.5f);
    EXPECT_EQ(flying(), 0u);
    // The punch must return the portrait to its exact size, or repeated landings would leave it
    // scaled.
    EXPECT_FLOAT_EQ(anim->root->Node().LocalScale().x, 1.0f);
}

TEST_F(CardPacksTest, FromTheInventoryTabsASpellIsEquippedByTouchesAndReachesSaveJson) {
    SmallSave();
    OpenMenu();
    area->SetPage(1);  // the collection page
    // Touches are sent to scene positions, so the page has to come to rest before a position is
    // read.
    ASSERT_TRUE(Settle());
    Frames(2);
    Picture("card-packs");
    // Scroll the collection list to the inventory tabs.
    auto tabs = Engine().ActiveScene().FindObjectsOfType<BannerTabButtonHandler>();
    ASSERT_EQ(tabs.size(), 4u);
    auto* list = wizard->packScrollableArea.Get();
    // Scrolls the list to its end, where the inventory tabs are. A tab outside the screen could
    // not be hit by an injected touch.
    list->SetValue(1.0f);
    Frames(2);
    BannerTabButtonHandler* spells = nullptr;
    for (auto* tab : tabs)
        if (tab->inventoryFilter == InventoryFilter::Spells) spells = tab;
    ASSERT_NE(spells, nullptr);
    Tap(spells->uiItem->Object().Node().Position() + Platform::Vec3(75, 0, 0));
    Frames(2);
    ASSERT_EQ(BannerTabButtonHandler::activeFilter, InventoryFilter::Spells);
    auto* grid = Engine().FindObjectOfType<UIInventoryWizard>();
    ASSERT_EQ(grid->Count(), 1);  // the spare spell; the equipped one is in its slot
    Picture("inventory-tabs");
    Tap(grid->GetElement(0)->Object().Node().Position());
    Frames(30);
    CommonUIDetailsView* details = nullptr;
    // More than one details view can be in the scene, since grid cells may carry compact ones. The
    // name prefix picks the opened window.
    for (auto* v : Engine().ActiveScene().FindObjectsOfType<CommonUIDetailsView>())
        if (v->Object().Name().rfind("SpellDetailsView", 0) == 0) details = v;
    ASSERT_NE(details, nullptr);
    auto* change = ButtonIn<Mirelock::UI::WeaponUI::ChangeTrinketButtonHandler>(details);
    EXPECT_EQ(change->Object().GetComponentInChildren<Platform::TextLabel>(true)->Text(), "Надеть");
    Picture("spell-details");
    Tap(change->Object().Node().Position());
    Frames(30);
    auto* window = Engine().FindObjectOfType<EquipWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->trinketShapeFilter, "match4");
    ASSERT_EQ(window->inventoryWizard->Count(), 1);
    ASSERT_EQ(window->portrait2TemplateHolder()->weaponJson->id, spareSpell->id) << "offered: the shown spell";
    auto* equip = Mirelock::UI::ComponentAtPath<Mirelock::UI::DynamicButtonHandler>(window->Object(), "Body/Equip");
    ASSERT_NE(equip, nullptr);
    Tap(equip->Object().Node().Position());
    // The second tap follows without a frame between, while the window is still closing or about
    // to.
    Tap(equip->Object().Node().Position());  // a double tap commits once
    Frames(60);
    auto saved = Saved();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->trinketMap["match4"].value_or(""), spareSpell->id);
    EXPECT_TRUE(saved->IsTrinketEquipped(spareSpell->id));
    EXPECT_EQ(TemplateAt(PackOf<TrinketsPackGroupWizard>(), 1), "PoisonBubbleTrinket");
    // The spell equipped before was the same card, so the template check above would hold even if
    // nothing had changed. The id tells the two records apart.
    EXPECT_EQ(PackOf<TrinketsPackGroupWizard>()->HolderAt(1)->weaponJson->id, spareSpell->id)
        << "the spells pack shows the new spell";
}

TEST_F(CardPacksTest, AnArrowReadiedForAShotGlowsInItsTokenColourKeepingTheGlowsAlpha) {
    using TC = Quorvane::Match3::TokenColor;
    auto* cards = Mirelock::App::Node::Nodes::Cards();
    for (TC colour : {TC::Red, TC::Blue, TC::Yellow}) {
        // Works on an instance, so readying the shot does not switch on the glow of the
        // catalogue's template, which the next round copies again.
        Platform::SceneObject* shot = Engine().Instantiate(cards->GetArrowTemplateByName("VeskArrow"));
        auto* arrow = shot->GetComponent<Mirelock::Battlefield::Cards::VeskArrow>();
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(arrow->glow);
        EXPECT_FALSE(arrow->glow->Object().ActiveSelf());
        auto* sprite = arrow->glow->Object().GetComponent<Platform::SpriteDrawer>();
        // Read before PrepareToAttack, which overwrites the sprite's colour. The token colour
        // supplies the hue, while the glow keeps its own transparency.
        const float alpha = sprite->Color().a;
        arrow->PrepareToAttack(colour);
        EXPECT_TRUE(arrow->glow->Object().ActiveSelf());
        const Platform::ColorRgba want =
            Mirelock::Battlefield::Board::Knight::VeskKnightColorHandler::GetColorByTokenColor(colour);
        const Platform::ColorRgba got = sprite->Color();
        EXPECT_FLOAT_EQ(got.r, want.r);
        EXPECT_FLOAT_EQ(got.b, want.b);
        EXPECT_FLOAT_EQ(got.a, alpha);
        EXPECT_EQ(shot->GetComponents<Mirelock::Battlefield::Board::Spell::Projectile::OnScreenProjectile>().size(), 1u)
            << "one on-screen check, however often the shot is readied";
        // Readying the same shot again must reuse the on-screen component added by the first call.
        arrow->PrepareToAttack(colour);
        EXPECT_EQ(shot->GetComponents<Mirelock::Battlefield::Board::Spell::Projectile::OnScreenProjectile>().size(),
                  1u);
        Engine().DestroyNow(shot);
    }
    // The arrow card puts itself into the handle's slot; a new arrow record is committed.
    auto before = Save()->arrows.size();
    Engine()
        .Instantiate(cards->GetArrowTemplateByName("VeskArrow"))
        ->GetComponent<Mirelock::Battlefield::Cards::VeskArrow>()
        ->AddWeaponToSave();
    // The file is read with no frame in between, so AddWeaponToSave has to write the save before
    // it returns.
    EXPECT_EQ(Saved()->arrows.size(), before + 1);
}

}  // namespace
}  // namespace MetaTest

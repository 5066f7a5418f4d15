// The labels of supplies (counters, the energy counter, prices), the settings page's buttons and the game's
// floating texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/goals_ui/DropMaster.h"
#include "game/shell/TextUtils.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/menu/ResourceLabels.h"
#include "game/shell/menu/SettingsButtons.h"
#include "platform/app/AppHost.h"
#include "platform/audio/AudioOutput.h"
#include "platform/backend/Backend.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteImage.h"
#include "platform/draw/TextLabel.h"
#include "platform/fs/FileSystem.h"
#include "platform/pool/RecyclePool.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/tween/TweenEngine.h"

namespace {

using Mirelock::App::Utils::TextUtils;
using Mirelock::Json::Supplies;
using Mirelock::UI::ResourcesUI::ConstrainedSupplyLabelHandler;
using Mirelock::UI::ResourcesUI::SimpleSupplyLabelHandler;
using Mirelock::UI::ResourcesUI::UIResourceClampedLabelHandler;
using Mirelock::UI::ResourcesUI::UIResourceLabelHandler;
using Platform::Vec3;

// Builds labels by hand and changes the save, then reads the texts they show and the floating
// texts they leave in the shared pool.
class LabelsTest : public ShellTest::WindowTestBase {
protected:
    // A label object with a text and an icon child, as the resource bar's counters are made.
    template <class Label>
    Label* MakeLabel(Supplies kind) {
        Platform::SceneObject* obj = Engine().CreateObject("Counter");
        obj->Node().SetPosition(Vec3(100, 800, -10));
        auto* text = obj->CreateChild("Label")->AddComponent<Platform::TextLabel>();
        auto* icon = obj->CreateChild("Icon")->AddComponent<Platform::SpriteDrawer>();
        icon->SetSprite(std::string_view("SoulsIcon"));
        auto* label = obj->AddComponent<Label>();
        // The references are wired by hand after the component is added, since there is no
        // prepared object to supply them.
        label->textMesh = Platform::Ref<Platform::TextLabel>(text);
        // The label types name their icon field differently and some have no supplyType. Because
        // label depends on the template parameter, a requires test on a missing member is false
        // and its branch is dropped, not a compile error. For a type without supplyType, kind has
        // no effect.
        if constexpr (requires { label->spriteRenderer; })
            label->spriteRenderer = Platform::Ref<Platform::SpriteDrawer>(icon);
        if constexpr (requires { label->supplySprite; })
            label->supplySprite = Platform::Ref<Platform::SpriteDrawer>(icon);
        if constexpr (requires { label->supplyType; }) label->supplyType = kind;
        return label;
    }
    // The floating texts on screen: the active ones of the pool (parked ones are inactive).
    // In text order: the pool keeps its objects in an order of its own.
    std::vector<std::string> Floating() {
        std::vector<std::string> texts;
        auto* pool = Mirelock::App::Node::MY_CUSTOM_AbstractMechanicBehaviour::ScenePool();
        for (auto* label : pool->Object().GetComponentsInChildren<Platform::TextLabel>())
            texts.push_back(label->Text());
        // Plain character order puts '+' before '-', so "+30" comes ahead of "-50" whichever
        // appeared first.
        std::sort(texts.begin(), texts.end());
        return texts;
    }
};

TEST_F(LabelsTest, ACounterFloatsEachChangeButNotItsFirstFillFromZero) {
    auto* label = MakeLabel<UIResourceLabelHandler>(Supplies::Souls);
    auto save = Save();
    struct Step {
        int amount;
        const char* shown;
        std::vector<std::string> floated;
    };
    // Add takes a difference, so adding the target minus the current amount lands on exactly 120
    // whatever the save started with. Other tests here set amounts the same way.
    save->Add(Supplies::Souls, 120 - save->ValueOf(Supplies::Souls));  // 0 -> 120: silent
    EXPECT_EQ(label->Text(), "120");
    EXPECT_TRUE(Floating().empty());
    save->Add(Supplies::Souls, 30);
    EXPECT_EQ(label->Text(), "150");
    EXPECT_EQ(Floating(), std::vector<std::string>{"+30"});
    save->Add(Supplies::Souls, -50);
    EXPECT_EQ(label->Text(), "100");
    // No time has passed between the steps, so the earlier text is still up next to the new one.
    EXPECT_EQ(Floating(), (std::vector<std::string>{"+30", "-50"}));  // sorted
    save->Add(Supplies::CrystalShards, 5);
    EXPECT_EQ(label->Text(), "100") << "another kind changes nothing";
    // Turns off the floating text alone: the label still moves to 101 while the count of texts
    // stays at 2.
    label->notifyAboutChange = false;
    save->Add(Supplies::Souls, 1);
    EXPECT_EQ(label->Text(), "101");
    EXPECT_EQ(Floating().size(), 2u);
    // The floating texts rise 10 units and go back to the pool after 2.2 s.
    Engine().Advance(2.3f);
    EXPECT_TRUE(Floating().empty());
}

TEST_F(LabelsTest, CoinsLandingOnACounterAreCreditedThroughItAndBounceIt) {
    auto* label = MakeLabel<UIResourceLabelHandler>(Supplies::CrystalShards);
    // The counter bounces its own object, so the movement can be read from the label's node.
    label->animation = Platform::Ref<Platform::SceneObject>(&label->Object());
    auto save = Save();
    save->Add(Supplies::CrystalShards, 10 - save->ValueOf(Supplies::CrystalShards));
    const float y = label->Node().LocalPosition().y;
    // The events name the supply as text. The two coins give 10 + 3 + 3 = 16, and the Souls event
    // has to pass this counter by.
    Drops::DropMaster::ResourceDroppedEvent.Raise("CrystalShards", 3);
    Drops::DropMaster::ResourceDroppedEvent.Raise("CrystalShards", 3);
    Drops::DropMaster::ResourceDroppedEvent.Raise("Souls", 100);
    EXPECT_EQ(save->ValueOf(Supplies::CrystalShards), 16) << "two coins in one frame add twice";
    EXPECT_EQ(label->Text(), "16");
    EXPECT_EQ(Floating(), (std::vector<std::string>{"+3", "+3"}));
    Engine().Advance(0.1f);
    // Near the top of the bounce. Two coins landed at once, yet the height is about 10 and not 20,
    // so the bounces do not add up.
    EXPECT_NEAR(label->Node().LocalPosition().y, y + 10, 1.0f);
    Engine().Advance(0.15f);
    // After 0.25 s in all the label is back at exactly its starting height; a leftover offset
    // would make a counter drift with every coin.
    EXPECT_FLOAT_EQ(label->Node().LocalPosition().y, y);
    auto& sounds = dynamic_cast<Platform::HeadlessBackend&>(Engine().Backend()).Sounds();
    EXPECT_FALSE(sounds.PlayedClip("CollectedSound").empty()) << "the windows' cat-aim sound";
}

TEST_F(LabelsTest, TheEnergyCounterShowsAmountSlashMaximum) {
    auto* label = MakeLabel<UIResourceClampedLabelHandler>(Supplies::VeskEnergy);
    // A marker text, so that a label filled in too early would show.
    label->textMesh->SetText("template");
    auto save = Save();
    EXPECT_EQ(label->textMesh->Text(), "template") << "until the first change";
    // Sends the amounts out again without changing them, which is enough to fill a label that has
    // heard nothing yet.
    save->UpdateResourcesUI();
    EXPECT_EQ(label->textMesh->Text(), std::to_string(save->ValueOf(Supplies::VeskEnergy)) + "/10");
    // Takes away the whole amount and adds 7 in one step, giving "7/10".
    save->Add(Supplies::VeskEnergy, -save->ValueOf(Supplies::VeskEnergy) + 7);
    EXPECT_EQ(label->textMesh->Text(), "7/10");
    EXPECT_EQ(label->maxValue, 10);
}

TEST_F(LabelsTest, PriceLabelsShowFreeTheAmountOrThePriceWithTheOwnedAmountInRed) {
    auto* simple = MakeLabel<SimpleSupplyLabelHandler>(Supplies::Souls);
    // Sets a number that the free price must not overwrite: Init with 0 changes the text and
    // leaves 5 in place.
    simple->SetIntegerValue(5);
    simple->Init({Supplies::CrystalShards, 0});
    EXPECT_EQ(simple->Text(), "FREE");
    EXPECT_EQ(simple->IntegerValue(), 5) << "the number stays";
    simple->Init({Supplies::CrystalShards, 12});
    EXPECT_EQ(simple->Text(), "12");
    // MakeLabel gave the icon the souls picture, so this name shows that Init chose the picture
    // from the price's supply.
    EXPECT_EQ(simple->supplySprite->Sprite()->Name(), "GemsIcon");

    auto save = Save();
    // One short of the price of 30, so the label has to add the owned amount.
    save->Add(Supplies::CrystalShards, 29 - save->ValueOf(Supplies::CrystalShards));
    auto* price = MakeLabel<ConstrainedSupplyLabelHandler>(Supplies::Souls);
    price->Init({Supplies::CrystalShards, 30});
    EXPECT_EQ(price->Text(), "30 (<color=#FF3F56>29</color> )");
    // The icon (56 units wide, centred) is scaled so its right edge lies at 45.
    EXPECT_FLOAT_EQ(price->supplySprite->Node().LocalScale().x, 45.0f / 28.0f);
    // Now 30 are owned for a price of 30. An equal amount is enough, so the red part goes.
    save->Add(Supplies::CrystalShards, 1);
    EXPECT_EQ(price->Text(), "30") << "it follows its supply";
    // Never given a price through Init, so it has no supply to follow and keeps its text.
    auto* idle = MakeLabel<ConstrainedSupplyLabelHandler>(Supplies::Souls);
    idle->textMesh->SetText("—");
    save->Add(Supplies::CrystalShards, 1);
    EXPECT_EQ(idle->Text(), "—") << "a label without a price ignores changes";
}

TEST_F(LabelsTest, FloatingTextsAreWhiteInFrontAndIndependent) {
    // The two calls differ in place and in the last argument, so a state shared between the texts
    // would show in the checks below.
    Platform::TextLabel* a = TextUtils::ShowFloatingTextAt("Раз", Vec3(0, 0, 0), 1.0f);
    Platform::TextLabel* b = TextUtils::ShowFloatingTextAt("Два", Vec3(200, 100, 0), 0.5f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->SortingOrder(), 50);
    EXPECT_EQ(a->Color().r, 1.0f);
    Frames(1);
    // The position belongs to the label's parent, and the depth becomes -50 although 0 was asked
    // for. The scale checked further down is on the label's own node.
    EXPECT_FLOAT_EQ(a->Object().Parent()->Node().LocalPosition().z, -50);
    Engine().Advance(1.7f);
    // The second text started at y = 100, so a rise of 10 ends at 110.
    EXPECT_NEAR(b->Object().Parent()->Node().Position().y, 110, 0.01f) << "a rise of 10 units";
    EXPECT_EQ(a->Node().LocalScale().x, 18.0f);
    // Brings the total past 2.3 s, beyond the 2.2 s after which floating texts go back to the
    // pool.
    Engine().Advance(0.6f);
    EXPECT_TRUE(Floating().empty()) << "both back in the pool";
}

TEST_F(LabelsTest, TheCoinFanFliesAtMostThirtyAndCompletesWithNone) {
    Platform::ObjectTemplate coin("Coin", [](Platform::SceneObject& o) {
        o.AddComponent<Platform::SpriteDrawer>()->SetSprite(std::string_view("GemsIcon"));
    });
    int landed = 0, done = 0;
    // Of the two callbacks the first is for the whole fan and the second for each coin. 50 coins
    // are asked for, so landed stops at the limit of 30.
    TextUtils::CreateCoins(
        coin, Vec3(0, 0, 0), Vec3(300, 800, 0), 50, false, false, [&] { ++done; }, [&] { ++landed; });
    Engine().Advance(1.6f);  // the slowest coin takes 0.3 + 0.8 + 0.4 s
    EXPECT_EQ(landed, 30);
    // Once for the fan, not once per coin.
    EXPECT_EQ(done, 1);
    // With no coins there is no last landing to finish the fan, yet a caller waiting for the end
    // must still hear it, so done goes from 1 to 2. The landing callback is empty here.
    TextUtils::CreateCoins(coin, Vec3(0, 0, 0), Vec3(300, 800, 0), 0, false, false, [&] { ++done; }, {});
    Frames(2);
    EXPECT_EQ(done, 2);
}

TEST_F(LabelsTest, APriceTextWithNothingOwnedShowsZeroAndCreatesTheKey) {
    auto save = Save();
    // Removes the key, so the supply is missing and not just zero.
    save->resources.erase("Lamp");
    EXPECT_EQ(TextUtils::GenerateNicePriceText({Supplies::Lamp, 3}), "3 (<color=#FF3F56>0</color> )");
    // Building the text changes the save: looking up the owned amount leaves an entry for it, so
    // the call is not a pure read.
    EXPECT_TRUE(save->resources.contains("Lamp"));
}

// Finds the page's objects by their full path, so renaming or moving a row breaks these tests even
// if it still works.
class SettingsTest : public ShellTest::MenuTestBase {
protected:
    // The path begins at the opened menu, so OpenMenu has to come first; otherwise there is
    // nothing to find.
    Platform::SceneObject* Row(const std::string& path) {
        return Engine().Find("VeskUI(Clone)/Pages/Content/Settings/List/Items/" + path);
    }
    std::string Caption(const std::string& button) {
        return Row("SoundSettingsRow(Clone)/Frame/" + button + "/Caption")->GetComponent<Platform::TextLabel>()->Text();
    }
};

TEST_F(SettingsTest, ThePageListsItsTitleTheSwitchesAndRateUs) {
    OpenMenu();
    std::vector<std::string> rows;
    auto* list = Engine()
                     .Find("VeskUI(Clone)/Pages/Content/Settings/List/Items")
                     ->GetComponent<Mirelock::UI::PackUI::PackPageItems>();
    for (auto* item : list->Items()) rows.push_back(item->Object().Name());
    EXPECT_EQ(rows, (std::vector<std::string>{"PackTitle(Clone)", "SoundSettingsRow(Clone)", "RateUsRow(Clone)"}));
    // The list holds items by a common base, so the title is reached through a cast to its own
    // type.
    EXPECT_EQ(dynamic_cast<Mirelock::UI::PackUI::PackTitleItem*>(list->Items()[0])->Title(), "Настройки");
    EXPECT_EQ(Caption("Music"), "Вкл.");
    EXPECT_EQ(Caption("Sound"), "Вкл.");
}

TEST_F(SettingsTest, TheMusicSwitchFlipsCommitsAndShowsItsState) {
    OpenMenu();
    auto save = Save();
    auto* music = Row("SoundSettingsRow(Clone)/Frame/Music")->GetComponent<Platform::TouchItem>();
    // Remembered so that the end can show that two music clicks left the sound setting as it was.
    const bool sound = save->appSettings.isSoundOn;
    music->SimulateClick();
    EXPECT_FALSE(save->appSettings.isMusicOn);
    EXPECT_EQ(Caption("Music"), "Выкл.");
    // The default passed is 1, so a volume that was never stored would read 1 and fail; 0 shows
    // that it was written.
    EXPECT_EQ(Platform::PrefsStore::GetFloat("music_volume", 1), 0.0f);
    // Reads the file from disk after a single click, as the setting in memory alone would not show
    // that it was saved.
    const std::string once = *Platform::FileSystem::ReadAllText(_data / "save.json");
    EXPECT_NE(once.find("\"isMusicOn\":false"), std::string::npos) << "committed";
    music->SimulateClick();
    EXPECT_TRUE(save->appSettings.isMusicOn);
    EXPECT_EQ(Caption("Music"), "Вкл.");
    // The file is read again, because the copy taken earlier still holds the first state.
    EXPECT_NE(Platform::FileSystem::ReadAllText(_data / "save.json")->find("\"isMusicOn\":true"), std::string::npos);
    EXPECT_EQ(save->appSettings.isSoundOn, sound);
}

TEST_F(SettingsTest, TheSoundSwitchTouchesOnlyTheSound) {
    OpenMenu();
    auto save = Save();
    // Stores a known music volume first, so that the 1 read back later is an untouched value.
    Platform::PrefsStore::SetFloat("music_volume", 1);
    // Clicks through the touch item, so the link from the button to its handler is tested too.
    Row("SoundSettingsRow(Clone)/Frame/Sound")->GetComponent<Platform::TouchItem>()->SimulateClick();
    EXPECT_FALSE(save->appSettings.isSoundOn);
    EXPECT_TRUE(save->appSettings.isMusicOn);
    EXPECT_EQ(Platform::PrefsStore::GetFloat("fx_volume", 1), 0.0f);
    EXPECT_EQ(Platform::PrefsStore::GetFloat("music_volume", 1), 1.0f);
    EXPECT_EQ(Caption("Sound"), "Выкл.");
}

TEST_F(SettingsTest, RateUsOpensTheStorePageAndAQuestionOpensItsHelpInAToast) {
    OpenMenu();
    Row("RateUsRow(Clone)/Frame/RateUs")->GetComponent<Platform::TouchItem>()->SimulateClick();
    EXPECT_EQ(Platform::AppHost::OpenedUrls(),
              std::vector<std::string>{"https://apps.example.com/store/apps/details?id=com.quorvane.mirelock"});

    auto* question = Engine().Find("VeskUI(Clone)/Pages/Content/Map/Question");
    ASSERT_NE(question, nullptr);
    question->GetComponent<Platform::TouchItem>()->SimulateClick();
    // The count is asserted before the first toast is read.
    ASSERT_EQ(ShellTest::ToastTexts().size(), 1u);
    const std::string help =
        "На карте видно, какие бои пройдены и какой следующий. Стрелки листают области, «В бой!» начинает текущий "
        "уровень; «Дуэль» ищет соперника.";
    EXPECT_EQ(ShellTest::ToastTexts()[0], help);
    // A handler with no help text set, on an object with no touch item, which is why its handler
    // is called directly.
    auto* empty = Engine().CreateObject("Help")->AddComponent<Mirelock::UI::QuestionButtonHandler>();
    empty->HandleClick();
    // The empty text still opens a toast, and the earlier one stays listed before it.
    EXPECT_EQ(ShellTest::ToastTexts(), (std::vector<std::string>{help, ""}));
}

}  // namespace

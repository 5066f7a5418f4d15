// The play button: an energy for a battle, the offer without energy, the play routine's order (match kind, touch off,
// attempt, commit, then the load behind the loading view) and the loading routine's target scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/meta/MetaComponents.h"
#include "game/meta/map/PlayButtonHandler.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/ObjectTemplate.h"
#include "tests/game/shell/ShellFixture.h"

namespace MetaTest {
namespace {

using Mirelock::Battlefield::VeskKnightsWaveHandler;
using Mirelock::Json::Supplies;
using Mirelock::UI::Map::PlayButtonHandler;

// Drives one play button in an otherwise bare scene, with the background load replaced by a
// recorder. A click settles the energy at once, the attempt and the commit follow a frame later,
// and the load comes after a short delay behind the loading view. The tests step the engine
// between these moments to pin their order.
class PlayButtonTest : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        Mirelock::UI::RegisterMetaComponentTypes();
        // The hook just records the name, so no scene is swapped and the button can be used again
        // after a load.
        Mirelock::App::ShellHooks::LoadSceneInBackground = [this](const std::string& scene) {
            loaded.push_back(scene);
            // The save as the file held it when the load began.
            auto text = Platform::FileSystem::ReadAllText(
                Platform::FileSystem::PersistentFile(Mirelock::App::Json::Persistence::SaveFile));
            // The count comes from the file and not from the save in memory, so it shows whether
            // the commit came before the load. -1 means there was no file to read; the starting -2
            // means no load was asked for.
            writtenAttempts = text ? Mirelock::App::Json::Persistence::ReadSaveText(*text, "save")->GetAttempts() : -1;
        };
        save = UsePreset(0, 3);
        // Set to the opposite of what a solo battle needs, so that a false flag afterwards proves
        // the play routine wrote it.
        VeskKnightsWaveHandler::isPVPMatch = true;
        Platform::SceneObject* object = Engine().CreateObject("PlayButton");
        touch = object->AddComponent<Platform::TouchItem>();
        button = object->AddComponent<PlayButtonHandler>();
        button->loader.loadingView = Platform::TemplateRegistry::FindOrLoad("Templates/LoadingView");
        Engine().AdvanceFrames(1);
    }
    // Finds the open windows whose object name starts with the prefix. A closed window can still
    // be in the scene, hence the extra check on its flag.
    std::vector<Mirelock::UI::MessageWindow*> Windows(const std::string& prefix) {
        std::vector<Mirelock::UI::MessageWindow*> out;
        for (auto* w : Engine().ActiveScene().FindObjectsOfType<Mirelock::UI::MessageWindow>())
            if (w->Object().Name().rfind(prefix, 0) == 0 && !w->isClosedAlready) out.push_back(w);
        return out;
    }

    std::shared_ptr<Mirelock::Json::VeskSaveJson> save;
    Platform::TouchItem* touch = nullptr;
    PlayButtonHandler* button = nullptr;
    std::vector<std::string> loaded;
    int writtenAttempts = -2;
};

TEST_F(PlayButtonTest, TheLastEnergyStartsASoloBattleAfterTheAttemptIsCountedAndWritten) {
    // One energy is the smallest amount that pays for a battle: the click takes it from 1 to 0
    // without showing the offer.
    save->resources["VeskEnergy"] = 1;
    const int attempts = save->GetAttempts();
    button->HandleClick();
    EXPECT_EQ(save->ValueOf(Supplies::VeskEnergy), 0);
    EXPECT_TRUE(touch->Enabled()) << "one frame passes first";
    Engine().AdvanceFrames(1);
    EXPECT_FALSE(touch->Enabled());
    EXPECT_FALSE(VeskKnightsWaveHandler::isPVPMatch);
    EXPECT_EQ(save->GetAttempts(), attempts + 1);
    ASSERT_TRUE(button->loader.loadingViewInst);
    EXPECT_TRUE(button->loader.loadingViewInst->Object().ActiveInHierarchy());
    EXPECT_TRUE(loaded.empty()) << "the view shows for a moment first";
    // Longer than the view's head start; the exact delay is left open.
    Engine().Advance(0.4f);
    EXPECT_EQ(loaded, std::vector<std::string>{"VeskMain"});
    // The memory count alone would not do here: the recorder read this number from the file at the
    // moment of the load.
    EXPECT_EQ(writtenAttempts, attempts + 1) << "committed before the load";
    const auto events = ShellTest::SentEvents();
    EXPECT_TRUE(
        std::any_of(events.begin(), events.end(), [](const std::string& e) { return e.rfind("start", 0) == 0; }));
}

TEST_F(PlayButtonTest, WithoutEnergyTheOfferGrantsOneAndStartsNothing) {
    save->resources["VeskEnergy"] = 0;
    button->HandleClick();
    auto offers = Windows("MessageWindow");
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]->MessageText(), PlayButtonHandler::kOfferText);
    EXPECT_EQ(offers[0]->TitleText(), PlayButtonHandler::kOfferTitle);
    offers[0]->OkButtonClick();
    // Well past the 0.4 s in which a started battle reaches its load, so an empty list means that
    // none was started.
    Engine().Advance(1.0f);
    EXPECT_EQ(save->ValueOf(Supplies::VeskEnergy), 1);
    const auto toasts = ShellTest::ToastTexts();
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), PlayButtonHandler::kThanksText), toasts.end());
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(touch->Enabled());
}

TEST_F(PlayButtonTest, PlaySoloChargesNothingAndAnotherSceneNameStaysTheTarget) {
    save->resources["VeskEnergy"] = 0;
    // Enters behind the energy check: the balance stays at 0 and the battle still loads.
    button->PlaySolo();
    Engine().Advance(0.5f);
    EXPECT_EQ(save->ValueOf(Supplies::VeskEnergy), 0);
    EXPECT_EQ(loaded, std::vector<std::string>{"VeskMain"});
    // A name passed to the routine replaces the loader's target. The later call without a name
    // reuses it, which gives VeskStory twice after the first VeskMain.
    button->StartRoutine(button->LoadYourAsyncScene("VeskStory"));
    Engine().Advance(0.5f);
    button->StartRoutine(button->LoadYourAsyncScene());
    Engine().Advance(0.5f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"VeskMain", "VeskStory", "VeskStory"}));
}

TEST_F(PlayButtonTest, TheStorysStartUpHandOverRunsThisButtonsLoadingRoutine) {
    // A save on map 0 at the rogue's level with one hero: the hero's introduction is due.
    save->location->mapIndex = 0;
    save->location->SetLevel(1);
    while (save->knightsMap.size() > 1) save->knightsMap.erase(std::prev(save->knightsMap.end()));
    auto* story = Mirelock::App::Node::Nodes::Story();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->ShowSomeStoryIfAny(), std::optional<std::string>("VeskStory"));
    ASSERT_TRUE(button->loader.loadingViewInst) << "the loading view shows at once";
    EXPECT_TRUE(button->loader.loadingViewInst->Object().ActiveInHierarchy());
    // A direct load would already be in the list, so the empty list shows that the story went
    // through the button's delayed routine.
    EXPECT_TRUE(loaded.empty()) << "the load follows a moment later";
    Engine().Advance(0.4f);
    EXPECT_EQ(loaded, std::vector<std::string>{"VeskStory"});
    EXPECT_EQ(button->loader.sceneName, "VeskStory") << "the button's target for later loads";

    // Without a play button in the scene the story loads the scene by itself.
    Engine().Destroy(&button->Object());
    // The destruction takes effect with this frame; before it the story could still find the
    // button.
    Engine().AdvanceFrames(1);
    loaded.clear();
    EXPECT_EQ(story->ShowSomeStoryIfAny(), std::optional<std::string>("VeskStory"));
    // No time is advanced after the call: without a button the load happens inside it.
    EXPECT_EQ(loaded, std::vector<std::string>{"VeskStory"});
}

}  // namespace
}  // namespace MetaTest

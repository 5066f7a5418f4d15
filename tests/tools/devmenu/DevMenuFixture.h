// The developer menu's world for tests: the game's three scenes registered as the app registers them, the tools'
// developer types and scene hook installed, a save of the test's choice, and helpers that open a developer window
// and tap its buttons by title.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/goals_ui/EngineRegistry.h"
#include "game/battle/launcher/BattleScene.h"
#include "game/shell/FileUtils.h"
#include "game/shell/VeskUIEntryPoint.h"
#include "game/shell/windows/InputWindow.h"
#include "game/story/StoryComponents.h"
#include "game/story/StoryMaster.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/SceneManager.h"
#include "platform/ui/TextInputField.h"
#include "tests/game/shell/ShellFixture.h"
#include "tools/devmenu/AbstractDevView.h"
#include "tools/devmenu/DevButtonItem.h"
#include "tools/devmenu/DevMenuButtons.h"
#include "tools/devmenu/DevMenuSetup.h"

namespace DevMenuTest {

using Mirelock::App::Json::Persistence;
using Mirelock::UI::DevUI::AbstractDevView;
using Mirelock::UI::DevUI::DevButtonItem;
using Mirelock::UI::DevUI::OpenDevViewButtonHandler;

class DevMenuTestBase : public ShellTest::ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        Platform::Localizer::SetLanguage("Russian");
        Mirelock::Player::VeskUIEntryPoint::RegisterScene();
        Mirelock::Battlefield::BattleScene::RegisterScene();
        Mirelock::VeskStory::Intro::StoryMaster::RegisterScene();
        Mirelock::VeskStory::RegisterStoryComponentTypes();
        Quorvane::Match3::RegisterEngineTypes();
        Mirelock::UI::DevUI::RegisterDevMenuTypes();
        // Scene loads the menu's play button or the story starts in the background are recorded, not made.
        Mirelock::App::ShellHooks::LoadSceneInBackground = [this](const std::string& scene) {
            backgroundLoads.push_back(scene);
        };
    }

    /// A preset save at map 0, the level given, committed: the player stays in the menu.
    void CommitPreset(int map, int level) {
        UsePreset(map, level);
        Persistence::Commit();
    }
    void Load(const std::string& scene) {
        Engine().Scenes().LoadScene(scene);
        Engine().AdvanceFrames(2);
    }
    OpenDevViewButtonHandler* DevButton() { return Engine().FindObjectOfType<OpenDevViewButtonHandler>(true); }

    /// A fresh developer window of the scene, opened and started.
    template <class View = AbstractDevView>
    View* OpenWindow() {
        OpenDevViewButtonHandler* button = DevButton();
        if (!button) throw std::runtime_error("the scene has no developer button");
        Mirelock::UI::MessageWindow* window = button->OpenDevView();
        if (!window) throw std::runtime_error("no developer window opened");
        Engine().AdvanceFrames(1);
        return window->Object().GetComponent<View>();
    }
    static DevButtonItem* Button(const AbstractDevView& view, const std::string& title) {
        for (DevButtonItem* item : view.devButtonItems->Items())
            if (item->Title() == title) return item;
        return nullptr;
    }
    /// Taps the button of that title and runs a frame; fails the test when the list has none.
    void Tap(const AbstractDevView& view, const std::string& title) {
        DevButtonItem* item = Button(view, title);
        ASSERT_NE(item, nullptr) << "no button " << title;
        item->uiItem->SimulateClick();
        Engine().AdvanceFrames(1);
    }
    /// Types into the text input window that an entry opened, and confirms.
    void Type(const std::string& text) {
        auto* input = Engine().FindObjectOfType<Mirelock::UI::InputWindow>();
        ASSERT_NE(input, nullptr) << "no input window";
        input->textInput->SetText(text);
        input->HandleClick();
        Engine().AdvanceFrames(1);
    }
    /// "save.json" as the disk has it now.
    std::string SavedText() {
        return Mirelock::App::Utils::FileUtils::ReadPersistent(Persistence::SaveFile).value_or("");
    }
    /// The save as the disk has it now, read afresh.
    std::shared_ptr<Mirelock::Json::VeskSaveJson> Saved() {
        return Persistence::ReadSaveText(SavedText(), Persistence::SaveFile);
    }
    std::string ActiveScene() { return Engine().Scenes().ActiveSceneName(); }

    std::vector<std::string> backgroundLoads;
};

}  // namespace DevMenuTest

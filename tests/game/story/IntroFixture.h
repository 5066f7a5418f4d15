// The story scene's world for tests: the story fixture with the scene "VeskStory" registered, the background loads
// recorded, and the player's side of the intros: tapping a window away, confirming the privacy notice, typing a
// name, and the save as the file on disk holds it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"
#include "game/shell/windows/InputWindow.h"
#include "game/story/StoryMaster.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/TextInputField.h"

namespace StoryTest {

class IntroTestBase : public StoryTestBase {
protected:
    void SetUp() override {
        StoryTestBase::SetUp();
        Mirelock::VeskStory::Intro::StoryMaster::RegisterScene();
        Mirelock::App::ShellHooks::LoadSceneInBackground = [this](const std::string& scene) { loads.push_back(scene); };
    }

    // Makes the save current and written, then opens the story scene and lets it start.
    void OpenStory(std::shared_ptr<Mirelock::Json::VeskSaveJson> save) {
        Mirelock::App::Json::Persistence::SetSave(std::move(save));
        Mirelock::App::Json::Persistence::Commit();
        Engine().Scenes().LoadScene("VeskStory");
        Frames(2);
    }

    // The one window of that name still open, none when there is none or more than one.
    Mirelock::UI::MessageWindow* OpenWindow(const std::string& prefix) {
        Mirelock::UI::MessageWindow* found = nullptr;
        for (auto* w : WindowsNamed(prefix)) {
            if (w->isClosedAlready) continue;
            if (found) return nullptr;
            found = w;
        }
        return found;
    }
    // The open window's text; "" when none is open.
    std::string TextOf(const std::string& prefix) {
        Mirelock::UI::MessageWindow* w = OpenWindow(prefix);
        return w ? w->MessageText() : std::string();
    }
    // Taps the open plate or cloud away with the expected text and lets it close.
    void TapAway(const std::string& prefix, const std::string& text) {
        Mirelock::UI::MessageWindow* w = OpenWindow(prefix);
        ASSERT_NE(w, nullptr) << "no open " << prefix << " for: " << text;
        EXPECT_EQ(w->MessageText(), text);
        Tap(Platform::Vec3(300, 300, 0));
        Seconds(0.6f);
    }
    void ConfirmPrivacy() {
        Mirelock::UI::MessageWindow* w = OpenWindow("PrivacyNotice");
        ASSERT_NE(w, nullptr);
        Tap(w->OkButton->Node().Position());
        Seconds(0.6f);
    }
    // Waits for the field to take the keyboard, replaces the default with `typed` when given (Backspace, then the
    // platform's text input), and confirms with OK. Returns what the field showed at first.
    std::string ConfirmName(const std::optional<std::string>& typed) {
        Mirelock::UI::MessageWindow* w = OpenWindow("NameInput");
        if (!w) {
            ADD_FAILURE() << "no name input";
            return {};
        }
        auto* input = w->Object().GetComponent<Mirelock::UI::InputWindow>();
        Platform::TextInputField* field = input->textInput.Get();
        const std::string shown = field->Text();
        Seconds(0.2f);
        if (typed) {
            while (!field->Text().empty()) {
                In().PressKey(Platform::KeyCode::Backspace);
                Frames(2);
            }
            In().InjectText(*typed);
            Frames(1);
        }
        Tap(input->okButton->Node().Position());
        Seconds(0.6f);
        return shown;
    }

    // The save as written to save.json.
    std::shared_ptr<Mirelock::Json::VeskSaveJson> SavedFile() {
        auto text = Platform::FileSystem::ReadAllText(
            Platform::FileSystem::PersistentFile(Mirelock::App::Json::Persistence::SaveFile));
        return text ? Mirelock::App::Json::Persistence::ReadSaveText(*text, "save.json") : nullptr;
    }
    static std::vector<std::string> HeroNames(const Mirelock::Json::VeskSaveJson& save) {
        std::vector<std::string> names;
        for (const auto& [name, id] : save.knightsMap) names.push_back(name);
        return names;
    }
    static std::optional<std::string> UserName(const Mirelock::Json::VeskSaveJson& save, const std::string& hero) {
        return save.GetKnightJson(hero)->userName;
    }
    static std::string StoryText(const std::string& key) {
        return Mirelock::App::Utils::VeskTextTab::Story()[key].value_or("(missing " + key + ")");
    }

    std::vector<std::string> loads;
};

}  // namespace StoryTest

// The menu scenarios' world for tests: the story fixture with the scenario types registered, the save made
// current at a map-0 level of the shipped story rows, and helpers that find the open focus overlay, wait for the
// line a step shows and tap the hole it cuts, as a player would.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "StoryFixture.h"
#include "game/shell/FileUtils.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "game/story/MenuScenarioTypes.h"
#include "game/story/StoryText.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"

namespace StoryTest {

class MenuScenarioTestBase : public StoryTestBase {
protected:
    void SetUp() override {
        StoryTestBase::SetUp();
        Mirelock::VeskStory::RegisterMenuScenarioTypes();
    }
    // The focus overlay now up (the newest that is not closing); none when there is none.
    Mirelock::UI::MessageWindow* CurrentFocus() {
        Mirelock::UI::MessageWindow* found = nullptr;
        for (auto* window : WindowsNamed("FocusView"))
            if (!window->isClosedAlready && window->Object().ActiveInHierarchy()) found = window;
        return found;
    }
    std::string FocusText() {
        Mirelock::UI::FocusWindow* focus = Focus(CurrentFocus());
        if (!focus || !focus->cloudText) return {};
        auto* label = focus->cloudText->GetComponentInChildren<Platform::TextLabel>(true);
        return label ? label->Text() : std::string();
    }
    // Runs until the overlay shows the line of the "Story" key (at most `seconds`); whether it came.
    bool AwaitFocus(const std::string& key, float seconds = 5.0f) {
        const std::string text = Mirelock::VeskStory::StoryText(key);
        return Engine().RunUntil([&] { return CurrentFocus() && FocusText() == text; }, seconds);
    }
    Platform::Vec3 HoleCentre() {
        Mirelock::UI::FocusWindow* focus = Focus(CurrentFocus());
        if (!focus || focus->Holes().empty() || !focus->Holes().front()) {
            ADD_FAILURE() << "no focus hole";
            return {};
        }
        return focus->Holes().front()->Node().Position();
    }
    // The focused target: the item lifted in front of the shade.
    Platform::SceneObject* Target() {
        Mirelock::UI::FocusWindow* focus = Focus(CurrentFocus());
        return focus ? focus->prevItem.Get() : nullptr;
    }
    // The middle of the target's touch area, where the player's finger goes.
    Platform::Vec3 TargetPoint() {
        Platform::SceneObject* target = Target();
        if (!target) {
            ADD_FAILURE() << "no focused target";
            return {};
        }
        Platform::Vec3 point = target->Node().Position();
        if (auto* touch = target->GetComponent<Platform::TouchItem>())
            point = point + Platform::Vec3(touch->Shape().offset.x, touch->Shape().offset.y, 0);
        return point;
    }
    // Whether the hole's middle falls on the target's touch area.
    bool HoleOnTarget() {
        Platform::SceneObject* target = Target();
        auto* touch = target ? target->GetComponent<Platform::TouchItem>() : nullptr;
        return touch && touch->HitsWorldPoint(HoleCentre());
    }
    // Waits for the step's line, then taps its target.
    void Follow(const std::string& key) {
        ASSERT_TRUE(AwaitFocus(key)) << "no focus \"" << key << "\"; now \"" << FocusText() << "\"";
        Tap(TargetPoint());
    }
    // The save as written on disk.
    static nlohmann::json Written() {
        auto text = Mirelock::App::Utils::FileUtils::ReadPersistent(Mirelock::App::Json::Persistence::SaveFile);
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }
};

}  // namespace StoryTest

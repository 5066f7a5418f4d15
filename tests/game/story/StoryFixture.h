// The story steps' world for tests: the menu fixture with the meta and battle types, a host object whose component
// runs a step's routine, and the story node as shipped.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/battle/launcher/BattleScene.h"
#include "game/meta/MetaComponents.h"
#include "game/shell/Nodes.h"
#include "game/shell/VeskStoryNode.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"
#include "tests/game/shell/MenuFixture.h"
#ifdef MIRELOCK_TEST_PICTURES
#include "platform/sdl/Screenshot.h"
#endif

namespace StoryTest {

// Runs the routine of a step, as a scenario would.
class RoutineHost : public Platform::SceneComponent {
    PLATFORM_TYPE(RoutineHost, Platform::SceneComponent, "Test.RoutineHost")
};

class StoryTestBase : public ShellTest::MenuTestBase {
protected:
    void SetUp() override {
        MenuTestBase::SetUp();
        Mirelock::UI::RegisterMetaComponentTypes();
        Mirelock::Battlefield::RegisterBattleComponentTypes();
    }
    // Starts the routine on a fresh host; the handle tells whether it still runs.
    Platform::RoutineHandle Run(Platform::FrameRoutine routine) {
        if (!_host) _host = Engine().CreateObject("StoryHost")->AddComponent<RoutineHost>();
        return _host->StartRoutine(std::move(routine));
    }
    void Seconds(float seconds) { Engine().Advance(seconds); }
    Mirelock::VeskStory::VeskStoryNode& Node() { return *Mirelock::App::Node::Nodes::Story(); }
    static Mirelock::UI::FocusWindow* Focus(Mirelock::UI::MessageWindow* window) {
        return window ? window->Object().GetComponent<Mirelock::UI::FocusWindow>() : nullptr;
    }

    // With MIRELOCK_STORY_PICTURES set to a folder, the screen as a PNG there (to look at by eye).
    void Picture([[maybe_unused]] const std::string& name) {
#ifdef MIRELOCK_TEST_PICTURES
        if (const char* dir = std::getenv("MIRELOCK_STORY_PICTURES"))
            Platform::SaveScreenshot(Engine(), std::string(dir) + "/" + name + ".png", 720, 1280);
#endif
    }

    RoutineHost* _host = nullptr;
};

}  // namespace StoryTest

// The game shell's menu world for tests: the shell fixture plus the shipped windows node and the menu scene
// "VeskUI" on a save whose player stays in the menu, and pointer helpers that speak in world units (the headless
// screen is 720 x 1280 pixels, 1.5 units each).
#pragma once

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "game/shell/GameNode.h"
#include "game/shell/VeskUIEntryPoint.h"
#include "game/shell/menu/UIWizard.h"
#include "game/shell/menu/VeskUIPageHelper.h"
#include "game/shell/menu/VeskUIPageScrollableArea.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/camera/ViewCamera.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/SceneManager.h"

namespace ShellTest {

class WindowTestBase : public ShellTestBase {
protected:
    void SetUp() override {
        ShellTestBase::SetUp();
        Mirelock::App::Node::RegisterShellComponentTypes();
        Platform::Localizer::SetLanguage("Russian");
        UsePreset(0, 2);
    }
    void Frames(int n) { Engine().AdvanceFrames(n); }
    Platform::Input& In() { return Engine().GetInput(); }

    // --- the pointer (the mouse is touch 0) ---------------------------------------------------------------
    static Platform::Vec2 Pixel(Platform::Vec3 world) { return Platform::ViewCamera::Main().WorldToScreen(world); }
    void Press(Platform::Vec3 world) {
        _pointer = world;
        In().InjectMouseMove(Pixel(world));
        In().InjectMouseButton(0, true);
        Frames(1);
    }
    // One frame per step, the pointer moving evenly by `by` in all.
    void Move(Platform::Vec3 by, int steps = 1) {
        for (int i = 1; i <= steps; ++i) {
            In().InjectMouseMove(Pixel(_pointer + by * (static_cast<float>(i) / static_cast<float>(steps))));
            Frames(1);
        }
        _pointer = _pointer + by;
    }
    void Hold(int frames = 1) { Frames(frames); }
    void Release() {
        In().InjectMouseButton(0, false);
        Frames(1);
    }
    void Tap(Platform::Vec3 world) {
        Press(world);
        Release();
    }

    // The open message windows of the scene, by their object names' start.
    std::vector<Mirelock::UI::MessageWindow*> WindowsNamed(const std::string& prefix) {
        std::vector<Mirelock::UI::MessageWindow*> out;
        for (auto* w : Engine().ActiveScene().FindObjectsOfType<Mirelock::UI::MessageWindow>(true))
            if (w->Object().Name().rfind(prefix, 0) == 0) out.push_back(w);
        return out;
    }

    Platform::Vec3 _pointer;
};

class MenuTestBase : public WindowTestBase {
protected:
    void SetUp() override {
        WindowTestBase::SetUp();
        Mirelock::App::ShellHooks::LoadSceneInBackground = [](const std::string&) {};
        Mirelock::Player::VeskUIEntryPoint::RegisterScene();
    }
    // Loads the menu and runs until its collection page is built.
    void OpenMenu() {
        Engine().Scenes().LoadScene("VeskUI");
        Frames(2);
        wizard = Engine().FindObjectOfType<Mirelock::UI::UIWizard>();
        helper = Engine().FindObjectOfType<Mirelock::UI::VeskUIPageHelper>();
        area = helper ? helper->pageScrollableArea.Get() : nullptr;
        ASSERT_NE(wizard, nullptr);
        ASSERT_NE(area, nullptr);
        Engine().Advance(0.2f);
        ASSERT_TRUE(wizard->IsBuilt());
    }
    // Runs until the page row rests (no swipe in progress), at most `seconds`.
    bool Settle(float seconds = 2.0f) {
        return Engine().RunUntil([this] { return !area->IsSwipeScrollingInProgress(); }, seconds);
    }
    // A point on the page row that no button covers.
    static Platform::Vec3 Open() { return {0, -500, 0}; }

    Mirelock::UI::UIWizard* wizard = nullptr;
    Mirelock::UI::VeskUIPageHelper* helper = nullptr;
    Mirelock::UI::VeskUIPageScrollableArea* area = nullptr;
};

}  // namespace ShellTest

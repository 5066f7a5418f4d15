// The story's windows: plates and clouds that a tap takes away, the privacy notice that only its OK closes, the
// name input that opens at once, and the 1 s fade of a character.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StoryFixture.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/view/DrawOrderGroup.h"
#include "game/shell/windows/InputWindow.h"
#include "game/shell/windows/Windows.h"
#include "game/story/StorySteps.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/TextInputField.h"

namespace {

using Mirelock::UI::MessageWindow;
using Mirelock::VeskStory::StorySteps;
using Platform::Vec3;

class StoryWindowsTest : public StoryTest::StoryTestBase {
protected:
    // Returns null both when no window matches and when several do, so the ASSERT_NE after each
    // call also proves that the step opened exactly one window.
    MessageWindow* Only(const std::string& prefix) {
        auto windows = WindowsNamed(prefix);
        return windows.size() == 1 ? windows[0] : nullptr;
    }
};

TEST_F(StoryWindowsTest, APlateOrACloudOpensWhenSteppedAndItsRoutineEndsWithTheTapThatClosesIt) {
    struct Case {
        const char* name;
        std::function<Platform::FrameRoutine(std::string)> step;
        const char* window;
        bool lowered;
    };
    // Both cloud cases look up the same window name and differ only in the position checked under
    // lowered. This works because every round ends with no window of its name left.
    const std::vector<Case> cases = {
        {"plate", StorySteps::ShowMessagePlate, "StoryPlate", false},
        {"cloud", StorySteps::ShowCloudText, "StoryCloud", false},
        {"bottom cloud", StorySteps::ShowCloudTextBottom, "StoryCloud", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Making the routine opens nothing yet; the window appears only once Run has taken the
        // routine over.
        Platform::FrameRoutine routine = c.step("Вперёд, герой!");
        EXPECT_TRUE(WindowsNamed(c.window).empty()) << "nothing opens before the routine is stepped";
        Platform::RoutineHandle handle = Run(std::move(routine));
        MessageWindow* window = Only(c.window);
        // A failed ASSERT leaves the whole test body, so window is never read as null, and the
        // remaining cases are not tried.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->MessageText(), "Вперёд, герой!");
        if (c.lowered) {
            EXPECT_FLOAT_EQ(window->Node().LocalPosition().y, -600);
            EXPECT_FLOAT_EQ(window->Node().LocalPosition().z, -61);
        }
        // A second passes without input, to show that time alone does not end the routine.
        Seconds(1.0f);
        Picture(std::string("story-") + c.name);
        EXPECT_TRUE(handle.IsRunning()) << "the window waits for the player";
        Tap(Vec3(300, 300, 0));  // beside the text: anywhere on the screen takes it away
        // The tap marks the window closed at once while its object lives on for a moment, so the
        // pointer may still be read here but not after the wait below.
        EXPECT_TRUE(window->isClosedAlready);
        EXPECT_TRUE(handle.IsRunning()) << "the routine lasts while the closing window exists";
        Seconds(0.6f);
        EXPECT_TRUE(WindowsNamed(c.window).empty());
        EXPECT_FALSE(handle.IsRunning());
    }
}

TEST_F(StoryWindowsTest, ThePrivacyNoticeClosesOnlyByItsOkAndItsCancelOnlyLogs) {
    Platform::RoutineHandle handle = Run(StorySteps::ShowPrivacyPolicy());
    MessageWindow* window = Only("PrivacyNotice");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->TitleText(), "Конфиденциальность");
    EXPECT_EQ(window->OkText(), "Принимаю");
    EXPECT_NE(window->MessageText().find("данные"), std::string::npos) << window->MessageText();
    // With the corner button inactive, OK is the control left for the player to close the notice.
    EXPECT_FALSE(window->CloseButton->Object().ActiveSelf());
    Seconds(0.5f);
    Picture("story-privacy");

    Tap(Vec3(0, 800, 0));  // on the shade above the panel
    // As long as the wait that lets a closing window vanish elsewhere in these tests, so a close
    // started by the stray tap would have shown by now.
    Seconds(0.6f);
    EXPECT_FALSE(window->isClosedAlready) << "a tap beside the notice does nothing";
    {
        Platform::LogCapture capture;
        ASSERT_TRUE(window->cancelClickAction);
        // The action is called directly instead of through a tap, and the inner block keeps the
        // capture to the log lines of this call.
        window->cancelClickAction();
        EXPECT_TRUE(capture.Contains("left btn"));
    }
    EXPECT_FALSE(window->isClosedAlready);
    EXPECT_TRUE(handle.IsRunning());

    Tap(window->OkButton->Node().Position());
    Seconds(0.6f);
    EXPECT_TRUE(WindowsNamed("PrivacyNotice").empty());
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(StoryWindowsTest, TheNameInputOpensWhenCalledWithTheDefaultAndItsWaitEndsAfterTheName) {
    std::vector<std::string> names;
    // Unlike the plate and cloud steps, this call opens the window itself and returns a wait,
    // which the test never hands to a routine.
    Platform::RoutineWait wait =
        StorySteps::ShowInputWindow([&names](const std::string& name) { names.push_back(name); }, "Роуг");
    MessageWindow* window = Only("NameInput");
    ASSERT_NE(window, nullptr) << "open without anyone waiting";
    auto* input = window->Object().GetComponent<Mirelock::UI::InputWindow>();
    EXPECT_EQ(input->textInput->Text(), "Роуг");
    // An Until wait is over when its condition returns true. The kind is asserted first because
    // the test calls that condition by hand.
    ASSERT_EQ(wait.kind, Platform::RoutineWait::Kind::Until);
    EXPECT_FALSE(wait.condition()) << "not over while the window exists";

    Seconds(0.2f);  // the field takes the keyboard
    // The typed letter goes after the default text, "Роуг" + "а" = "Роуга", and the frame that
    // follows lets the field take it before OK is tapped.
    In().InjectText("а");
    Frames(1);
    Tap(input->okButton->Node().Position());
    // Comparing the whole vector also proves that the callback ran exactly once.
    EXPECT_EQ(names, std::vector<std::string>{"Роуга"});
    Seconds(0.6f);
    // The condition is called after the window has had time to go, so it must not depend on the
    // window object still being there.
    EXPECT_TRUE(wait.condition());
}

TEST_F(StoryWindowsTest, HidingACharacterFadesItForHalfASecondThenDeactivatesItAndEndsHalfASecondLater) {
    Platform::SceneObject* figure = Engine().CreateObject("Figure");
    // The drawer sits on a child, so the fade has to reach below the object that is being hidden.
    auto* body = figure->CreateChild("Body")->AddComponent<Platform::SpriteDrawer>();
    // HideObject takes a component and works on the object that owns it; this one only serves as
    // that handle.
    auto* marker = figure->AddComponent<StoryTest::RoutineHost>();
    Frames(1);
    Platform::RoutineHandle handle = Run(StorySteps::HideObject(*marker));
    Seconds(0.25f);
    EXPECT_TRUE(figure->ActiveSelf());
    // Half of the 0.5 s fade has passed, so alpha is near 1 - 0.25 / 0.5 = 0.5. The tolerance
    // leaves room for a frame: at 60 frames a second one frame moves alpha by about 0.033.
    EXPECT_NEAR(body->Material().Color().a, 0.5f, 0.05f);
    // The total is now 0.55 s: the fade is over and the figure inactive, but the routine still has
    // its second half to wait out.
    Seconds(0.3f);
    EXPECT_FALSE(figure->ActiveSelf()) << "inactive after 0.5 s";
    EXPECT_FLOAT_EQ(body->Material().Color().a, 0.0f);
    EXPECT_TRUE(handle.IsRunning());
    Seconds(0.4f);
    EXPECT_TRUE(handle.IsRunning()) << "0.95 s";
    Seconds(0.1f);
    EXPECT_FALSE(handle.IsRunning()) << "1 s in all";
}

TEST_F(StoryWindowsTest, ACharacterIsAHeroFigureDrawnAsOneGroupAndATemplateWithoutAHeroMakesNothing) {
    using Mirelock::Battlefield::Board::Knight::DrawOrderGroup;
    auto* rogue = StorySteps::CreateCharacter(Platform::TemplateRegistry::FindOrLoad("Heroes/Rogue"));
    ASSERT_NE(rogue, nullptr);
    EXPECT_NE(rogue->Object().GetComponent<DrawOrderGroup>(), nullptr);
    // The new character has no parent, so whoever creates it decides where it belongs in the
    // scene.
    EXPECT_EQ(rogue->Object().Parent(), nullptr);

    Platform::LogCapture capture;
    // Its builder adds nothing, so the copy has no hero component for CreateCharacter to return.
    const Platform::ObjectTemplate plain("PlainProp", [](Platform::SceneObject&) {});
    EXPECT_EQ(StorySteps::CreateCharacter(plain), nullptr);
    EXPECT_TRUE(capture.Contains("PlainProp"));
    // The lookup comes a frame later, so a removal that takes effect only at the end of the frame
    // also passes.
    Frames(1);
    EXPECT_EQ(Engine().Find("PlainProp(Clone)"), nullptr) << "the copy does not stay";
}

TEST_F(StoryWindowsTest, CloseOnConditionClosesTheWindowOnceTheConditionHoldsAndEndsAtOnceWithoutOne) {
    bool done = false;
    MessageWindow* window = Mirelock::UI::Windows::OpenFocusWindow();
    ASSERT_NE(window, nullptr);
    Platform::RoutineHandle handle = Run(StorySteps::CloseOnCondition(window, [&done] { return done; }));
    Seconds(0.5f);
    EXPECT_FALSE(window->isClosedAlready);
    done = true;
    Frames(2);
    // Unlike the plate's routine, this one has already ended while the closed window can still be
    // read.
    EXPECT_TRUE(window->isClosedAlready);
    EXPECT_FALSE(handle.IsRunning());

    // The condition never holds, so the routine can end only because the null window is checked
    // before any waiting.
    handle = Run(StorySteps::CloseOnCondition(nullptr, [] { return false; }));
    EXPECT_FALSE(handle.IsRunning()) << "a step that got no window has nothing to wait for";
}

TEST_F(StoryWindowsTest, AWindowWithoutItsTemplateLogsAndItsRoutineEnds) {
    // Emptied before the step runs, so the step finds no template to open. The log line must name
    // this field, which tells a maintainer what was left unset.
    Node().messagePlate = {};
    Platform::LogCapture capture;
    Platform::RoutineHandle handle = Run(StorySteps::ShowMessagePlate("Нет"));
    Frames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(capture.Contains("messagePlate"));
}

}  // namespace

/*
 * Opens the match HUD's overlays, message box and text dialog inside a throwaway engine and checks
 * what they report, run and leave behind. A test opens a window through M3Windows, which builds it
 * from templates held by an M3WindowNode, then clicks touch items by simulation and steps the
 * engine. Stepping matters because closing takes effect late: overlays go when the frame ends, and
 * the message box fades first. SimpleDialog works differently, staying in the scene and merely
 * hiding. The last test uses the templates from the shipped data instead of hand-made ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/control/line/LineMechanicNode.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/M3Windows.h"
#include "platform/draw/PresentationComponents.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/resources/ResourceStore.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextInputField.h"
#include "tests/engine/goals_ui/WindowTemplates.h"

namespace {

using namespace Quorvane::Match3::UI;

using WindowTest::MessageTemplate;

// Supplies a scene whose sole root is the window node, a fact the root count in the overlay test
// depends on. The pop and glove templates carry just their component, so these tests cover open
// and close logic and no visuals.
class HudWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = engine.CreateObject("M3WindowNode")->AddComponent<M3WindowNode>();
        node->popView = Platform::ObjectTemplate("Pop", [](Platform::SceneObject& o) { o.AddComponent<PopView>(); });
        node->gloveView =
            Platform::ObjectTemplate("Glove", [](Platform::SceneObject& o) { o.AddComponent<GloveView>(); });
        node->messageViewLite = MessageTemplate();
    }

    Platform::Engine engine;
    // Points at a component of an object created through the engine, so it must not be used after
    // that object is destroyed.
    M3WindowNode* node = nullptr;
};

// Puts the static open, query and close calls of one overlay class behind a common shape, so the
// same steps run on both classes. The name goes into failure messages, since the loop would
// otherwise not tell which overlay failed.
struct OverlayCase {
    const char* name;
    std::function<Platform::SceneComponent*()> open;
    std::function<bool()> isOpen;
    std::function<void()> close;
};

TEST_F(HudWindowsTest, OverlayReadsOpenUntilTheFrameEndsAfterItsClose) {
    const OverlayCase cases[] = {
        {"pop", [] { return M3Windows::OpenPopView(); }, [] { return PopView::IsOpen(); },
         [] { PopView::ClosePopView(); }},
        {"glove", [] { return M3Windows::OpenGloveView(); }, [] { return GloveView::IsOpen(); },
         [] { GloveView::CloseView(); }},
    };
    for (const OverlayCase& c : cases) {
        EXPECT_FALSE(c.isOpen()) << c.name;
        Platform::SceneComponent* first = c.open();
        ASSERT_NE(first, nullptr) << c.name;
        // No parent means the overlay is a root of the scene and not a child of the window node.
        EXPECT_EQ(first->Object().Parent(), nullptr) << c.name;
        EXPECT_TRUE(c.isOpen()) << c.name;
        c.close();
        EXPECT_TRUE(c.isOpen()) << c.name << ": the destruction waits for the frame's end";
        engine.AdvanceFrames(1);
        EXPECT_FALSE(c.isOpen()) << c.name;

        // The newer of two is the one that closes; a hidden one reads closed.
        Platform::Ref<Platform::SceneComponent> older(c.open());
        // Opening again while one is open creates a second overlay and hides the first. That is
        // why, after the close, the older one still exists yet reads as not open.
        c.open();
        c.close();
        engine.AdvanceFrames(1);
        EXPECT_TRUE(older) << c.name;
        EXPECT_FALSE(c.isOpen()) << c.name;
        EXPECT_EQ(engine.ActiveScene().Roots().size(), 2u) << c.name << ": the node and the older overlay";
        // Removes the survivor so that the next case starts with the node alone; otherwise its
        // root count would be 3 instead of 2.
        engine.Destroy(&older->Object());
        engine.AdvanceFrames(1);
    }
}

// Being open depends on the object being active, not just on its existence: here the overlay is
// never closed, yet it reads closed as soon as it is deactivated.
TEST_F(HudWindowsTest, HiddenOverlayIsNotOpen) {
    PopView* view = M3Windows::OpenPopView();
    view->Object().SetActive(false);
    EXPECT_FALSE(PopView::IsOpen());
}

TEST_F(HudWindowsTest, MessageWindowDefaultsToOkAndNoAndOkOnlyCloses) {
    MessageViewLite* box = M3Windows::OpenMessageWindow("Удалить вторую часть уровня?");
    ASSERT_NE(box, nullptr);
    Platform::Ref<MessageViewLite> ref(box);
    EXPECT_EQ(box->MessageText(), "Удалить вторую часть уровня?");
    EXPECT_EQ(box->OkText(), "OK");
    EXPECT_EQ(box->CancelText(), "Нет");
    // No action is set by default, so the click below also proves that OK copes with an empty
    // action and still closes the box.
    EXPECT_FALSE(box->okClickAction);
    box->okUIItem->SimulateClick();
    // Half a second outlasts the fade, and the extra frame lets the destruction at the frame's end
    // happen before the Ref is read.
    engine.Advance(0.5f);
    engine.AdvanceFrames(1);
    EXPECT_FALSE(ref);
}

// Plays the same script twice, once starting with OK and once with Cancel. Expected runs are 1 and
// 0, and the later OK click must change neither number, so the first click of either kind settles
// the box.
TEST_F(HudWindowsTest, OkRunsItsActionOnceAtOnceAndCancelRunsNothing) {
    for (bool ok : {true, false}) {
        int runs = 0;
        // The setters return the box, which allows the chain. The action holds a reference to the
        // local counter, which is sound because the box is destroyed before the loop iteration
        // ends.
        MessageViewLite* box = M3Windows::OpenMessageWindow("?")
                                   ->SetOkText("Удалить")
                                   ->SetOkAction([&runs] { ++runs; })
                                   ->SetCancelText("X");
        Platform::Ref<MessageViewLite> ref(box);
        EXPECT_EQ(box->OkText(), "Удалить");
        EXPECT_EQ(box->CancelText(), "X");
        // Both items are fetched before the first click because the box is clicked again while it
        // fades.
        Platform::TouchItem* okItem = box->okUIItem.Get();
        Platform::TouchItem* cancelItem = box->cancelUIItem.Get();
        (ok ? okItem : cancelItem)->SimulateClick();
        EXPECT_EQ(runs, ok ? 1 : 0) << "the action does not wait for the fade";
        okItem->SimulateClick();  // a late click during the fade reaches nothing
        EXPECT_EQ(runs, ok ? 1 : 0);
        EXPECT_TRUE(ref) << "still fading";
        engine.Advance(0.5f);
        engine.AdvanceFrames(1);
        EXPECT_FALSE(ref) << (ok ? "ok" : "cancel");
        EXPECT_EQ(runs, ok ? 1 : 0);
    }
}

TEST_F(HudWindowsTest, MessageBoxIsAnOpenedWindowOnlyWhileShown) {
    // The list of opened windows is static, so the test compares with the count at its start and
    // does not assume zero.
    const int before = OpenedWindows::Count();
    MessageViewLite* box = M3Windows::OpenMessageWindow("?");
    EXPECT_TRUE(OpenedWindows::Contains(box));
    // Membership follows the active state at once, with no frame step between the toggle and the
    // check.
    box->Object().SetActive(false);
    EXPECT_FALSE(OpenedWindows::Contains(box));
    box->Object().SetActive(true);
    EXPECT_TRUE(OpenedWindows::Contains(box));
    box->cancelUIItem->SimulateClick();
    engine.Advance(0.5f);
    engine.AdvanceFrames(1);
    EXPECT_EQ(OpenedWindows::Count(), before);
}

TEST_F(HudWindowsTest, WithoutTheNodeNothingOpens) {
    // DestroyNow takes effect immediately, whereas Destroy would leave the node answering until
    // the frame ends.
    engine.DestroyNow(&node->Object());
    // No resources either (and none loaded before), or the node would come back from the shipped data on demand.
    const std::string root = Platform::ResourceStore::Root();
    Platform::ResourceStore::SetRoot("/nonexistent/mirelock-data");
    Platform::TemplateRegistry::Clear();
    // Failure to open is reported as a null pointer. These checks use EXPECT so that a failed one
    // still lets the resource root be restored below for later tests.
    EXPECT_EQ(M3Windows::OpenPopView(), nullptr);
    EXPECT_EQ(M3Windows::OpenMessageWindow("?"), nullptr);
    Platform::ResourceStore::SetRoot(root);
}

// Builds a dialog by hand: an always present root with the component, and a body holding the field
// and both buttons. The body starts inactive, and the dialog reads as not visible although its
// root is active.
class SimpleDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SceneObject* root = engine.CreateObject("Dialog");
        // The root stays inactive while it is assembled, so the dialog first becomes active at the
        // end of SetUp, when its field and buttons are already assigned.
        root->SetActive(false);
        Platform::SceneObject* body = root->CreateChild("Body");
        body->SetActive(false);
        Platform::SceneObject* field = body->CreateChild("Field");
        field->AddComponent<Platform::TextLabel>();
        auto* input = field->AddComponent<Platform::TextInputField>();
        dialog = root->AddComponent<SimpleDialog>();
        dialog->TextInput = Platform::Ref<Platform::TextInputField>(input);
        dialog->Button = body->CreateChild("Ok")->AddComponent<Platform::TouchItem>();
        dialog->ButtonClose = body->CreateChild("Close")->AddComponent<Platform::TouchItem>();
        root->SetActive(true);
    }

    Platform::Engine engine;
    SimpleDialog* dialog = nullptr;
};

TEST_F(SimpleDialogTest, MainButtonHandsTheTypedTextToTheActionThenHides) {
    EXPECT_EQ(SimpleDialog::Instance(), dialog);
    EXPECT_FALSE(dialog->IsVisible());
    std::string seen;
    // The action takes no argument, so it reads the field itself. Seeing 40 and not 25 shows that
    // it runs after the edit and gets the current text.
    dialog->Open("25", [this, &seen] { seen = dialog->TextInput->Text(); });
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dialog->TextInput->Text(), "25");
    dialog->TextInput->SetText("40");
    dialog->Button->SimulateClick();
    EXPECT_EQ(seen, "40");
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_TRUE(dialog->Object().ActiveSelf()) << "the dialog stays in the scene";
}

TEST_F(SimpleDialogTest, CloseButtonAndAMissingActionOnlyHide) {
    int runs = 0;
    dialog->Open("1", [&runs] { ++runs; });
    dialog->ButtonClose->SimulateClick();
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(runs, 0);
    // A null action is valid input: the main button then has nothing to call and simply hides the
    // dialog.
    dialog->Open("2", nullptr);
    dialog->Button->SimulateClick();
    EXPECT_FALSE(dialog->IsVisible());
}

TEST_F(SimpleDialogTest, DisabledDialogIgnoresItsButtons) {
    int runs = 0;
    dialog->Open("1", [&runs] { ++runs; });
    // Disabling the component, not its object, cuts off the buttons: the click neither runs the
    // action nor hides the dialog.
    dialog->SetEnabled(false);
    dialog->Button->SimulateClick();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(dialog->IsVisible());
}

TEST_F(SimpleDialogTest, TheLineNodesPointsAmountIsEditedHere) {
    RegisterM3UITypes();
    // The line node reaches the dialog through this static hook, which must be set once the UI
    // types are registered. ASSERT ends the test before an unset hook could be called.
    ASSERT_TRUE(Quorvane::Match3::Control::LineMechanicNode::AmountDialog);
    std::string typed;
    // Unlike the action given to Open, this callback receives the text, so whatever fills the hook
    // must read the field and pass its content on.
    Quorvane::Match3::Control::LineMechanicNode::AmountDialog("5000",
                                                              [&typed](const std::string& text) { typed = text; });
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_EQ(dialog->TextInput->Text(), "5000");
    dialog->TextInput->SetText("6500");
    dialog->Button->SimulateClick();
    EXPECT_EQ(typed, "6500");
}

// Covers one button in its two forms, a text caption or an icon placed under Bg/Center, with the
// click travelling from the touch item through the handler to the controller's current action.
TEST(ButtonItemTest, CaptionOrIconAndTheHandlerRunsTheAction) {
    Platform::Engine engine;
    Platform::SceneObject* obj = engine.CreateObject("Button");
    auto* item = obj->AddComponent<ButtonItemController>();
    obj->CreateChild("Caption")->AddComponent<Platform::TextLabel>();
    Platform::SceneObject* bg = obj->CreateChild("Bg");
    bg->AddComponent<Platform::SpriteDrawer>();
    Platform::SceneObject* center = bg->CreateChild("Center");
    auto* touch = obj->AddComponent<Platform::TouchItem>();
    auto* handler = obj->AddComponent<ButtonItemHandler>();
    handler->uiItem = Platform::Ref<Platform::TouchItem>(touch);
    handler->buttonItemController = Platform::Ref<ButtonItemController>(item);
    // The components were added to an active object before their references were set. Switching it
    // off and on activates them again with everything wired.
    obj->SetActive(false);
    obj->SetActive(true);

    int undo = 0, sound = 0;
    item->SetUp("Отменить", [&undo] { ++undo; });
    EXPECT_EQ(item->textMesh->Text(), "Отменить");
    touch->SimulateClick();
    EXPECT_EQ(undo, 1);

    Platform::ObjectTemplate on("SoundOn", [](Platform::SceneObject&) {});
    Platform::ObjectTemplate off("SoundOff", [](Platform::SceneObject&) {});
    // Setting up again with an icon hides the caption and replaces the earlier action, which is
    // why undo is still 1 after the last click.
    item->SetUp(on, [&sound] { ++sound; });
    EXPECT_FALSE(item->textMesh->Object().ActiveSelf());
    ASSERT_EQ(center->Children().size(), 1u);
    EXPECT_EQ(center->Children().front()->Name(), "SoundOn(Clone)");
    // Swaps the icon but keeps the action. No frame is stepped before the child count is read, so
    // the old icon must leave Center at once.
    item->SetIcon(off);
    ASSERT_EQ(center->Children().size(), 1u);
    EXPECT_EQ(center->Children().front()->Name(), "SoundOff(Clone)");
    touch->SimulateClick();
    EXPECT_EQ(sound, 1);
    EXPECT_EQ(undo, 1);
}

}  // namespace

namespace {

// Relies on the real resource data: no M3WindowNode is created here, so the first open has to
// bring the node in. The component types are registered before that, so that they are known when
// the data is loaded.
TEST(HudWindowResourcesTest, ShippedNodeOpensEveryWindowWithItsParts) {
    Platform::RegisterPresentationComponents();
    Quorvane::Match3::RegisterCoreComponentTypes();
    RegisterHudWindowTypes();
    Platform::Engine engine;
    engine.CreateObject("MECHANICS", engine.CreateObject("M3"));
    MessageViewLite* box = M3Windows::OpenMessageWindow("Сохранить?");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->MessageText(), "Сохранить?");
    EXPECT_EQ(box->OkText(), "OK");
    EXPECT_EQ(box->CancelText(), "Нет");
    int runs = 0;
    box->SetOkAction([&runs] { ++runs; });
    // The buttons come from data here, so they are checked before being dereferenced.
    ASSERT_NE(box->okUIItem.Get(), nullptr);
    ASSERT_NE(box->cancelUIItem.Get(), nullptr);
    box->okUIItem->SimulateClick();
    EXPECT_EQ(runs, 1);
    EXPECT_NE(M3Windows::OpenPopView(), nullptr);
    EXPECT_TRUE(PopView::IsOpen());
    EXPECT_NE(M3Windows::OpenGloveView(), nullptr);
    EXPECT_TRUE(GloveView::IsOpen());
}

}  // namespace

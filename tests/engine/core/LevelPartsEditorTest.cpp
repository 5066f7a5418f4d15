// The editor's two-part level actions: switching parts with the slide, and the ask-first create and delete.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/M3FileUtils.h"
#include "engine/goals_ui/M3Windows.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/fs/FileSystem.h"
#include "platform/resources/ResourceStore.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "tools/StandaloneSettings.h"

namespace CoreTest {
namespace {

using Quorvane::Match3::M3FileUtils;
using Quorvane::Match3::UI::MessageViewLite;

// A window node whose message box has a message and an OK caption to read back.
Platform::ObjectTemplate WindowNodeResource() {
    // The templates are nested: building the node only hands it a second template, from which the
    // message window is made later.
    return Platform::ObjectTemplate("Mechanics/M3WindowNode", [](Platform::SceneObject& o) {
        auto* node = o.AddComponent<Quorvane::Match3::UI::M3WindowNode>();
        node->messageViewLite = Platform::ObjectTemplate("MessageWindow", [](Platform::SceneObject& w) {
            w.CreateChild("Message")->AddComponent<Platform::TextSprite>();
            w.CreateChild("Ok")->AddComponent<Platform::TextSprite>();
            auto* view = w.AddComponent<MessageViewLite>();
            // The values are the names of the two children created above, so they have to be
            // spelled the same.
            view->Configure(nlohmann::ordered_json{{"messageTextMesh", "Message"}, {"okTextMesh", "Ok"}});
        });
    });
}

// Sets up an editor with one base level, "part-5", and no second part, plus the window node that
// the questions need.
class LevelPartsEditorTest : public BoardSceneTest {
protected:
    void SetUp() override {
        Platform::TemplateRegistry::Register(WindowNodeResource());
        Platform::ResourceStore::SetRoot(scene.temp.Path());
        auto settings = std::make_shared<Mirelock::Tools::StandaloneSettings>();
        settings->PuzzlesPersistentDataPath = scene.temp / "resources";
        scene.core->StandaloneSettings = settings;
        scene.temp.Put("resources/M3Puzzles/part-5.json", PlainLevel(4, 3, 9));
    }
    // Both registries are static, so they are emptied to keep this test's window template and
    // folder from reaching later tests.
    void TearDown() override {
        Platform::ResourceStore::SetRoot({});
        Platform::TemplateRegistry::Clear();
    }
    // Gives null while no message window exists, which the tests use to check that no question was
    // asked.
    MessageViewLite* OpenWindow() { return scene.engine->FindObjectOfType<MessageViewLite>(); }
    // The slide moves the core object itself, so its local x shows how far the slide has come.
    float CoreX() { return scene.coreObject->Node().LocalPosition().x; }
    bool SecondPartOnDisk() { return Platform::FileSystem::Exists(scene.temp / "resources/M3Puzzles/part-5-1.json"); }
};

// The same call behaves in two ways. While the second part is missing it only asks, and the level
// stays open until OK creates the part; once both files exist it switches straight away.
TEST_F(LevelPartsEditorTest, SwitchingAsksToCreateAMissingPartThenSlidesBetweenParts) {
    ASSERT_TRUE(M3FileUtils::LoadPuzzle("part-5"));
    M3FileUtils::LoadNextPart();
    MessageViewLite* ask = OpenWindow();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->MessageText(), "Создать вторую часть уровня?");
    EXPECT_EQ(ask->OkText(), "Создать");
    EXPECT_EQ(scene.core->puzzleName, "part-5") << "nothing opens before OK";
    EXPECT_FALSE(SecondPartOnDisk());

    ask->HandleOKClick();
    EXPECT_TRUE(SecondPartOnDisk());
    EXPECT_EQ(scene.core->puzzleName, "part-5-1");
    scene.Advance(0.5f);

    struct Step {
        const char* opened;
        float startX;
    };
    // The starting side tells the direction: the base level comes in from the left at -1200, the
    // second part from the right at +1200.
    for (const Step& s : {Step{"part-5", -1200.0f}, Step{"part-5-1", 1200.0f}}) {
        M3FileUtils::LoadNextPart();
        // The level changes at the call itself; only the picture takes time to arrive.
        EXPECT_EQ(scene.core->puzzleName, s.opened);
        EXPECT_FLOAT_EQ(CoreX(), s.startX) << s.opened;
        scene.Advance(0.6f);
        // The product is positive only while x is still on its starting side. For example, -300 *
        // -1200 is above zero, whereas a finished slide gives exactly 0.
        EXPECT_GT(CoreX() * s.startX, 0.0f) << "still sliding in";
        // After 0.6 seconds the slide is still running, and after 1.2 in total it has to rest at
        // exactly 0.
        scene.Advance(0.6f);
        EXPECT_FLOAT_EQ(CoreX(), 0.0f) << s.opened;
    }
}

// For a base level the call does nothing, not even ask. For a second part it asks, and the file
// stays on disk until OK is clicked.
TEST_F(LevelPartsEditorTest, DeletingAsksFirstAndOnlyForASecondPart) {
    ASSERT_TRUE(M3FileUtils::LoadPuzzle("part-5"));
    M3FileUtils::DeletePuzzlePart();
    EXPECT_EQ(OpenWindow(), nullptr) << "a base level has no part to delete";

    // The part is put on disk directly, so this test does not depend on the create action.
    scene.temp.Put("resources/M3Puzzles/part-5-1.json", PlainLevel(4, 3, 9));
    ASSERT_TRUE(M3FileUtils::LoadPuzzle("part-5-1"));
    M3FileUtils::DeletePuzzlePart();
    MessageViewLite* ask = OpenWindow();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->MessageText(), "Удалить вторую часть уровня?");
    EXPECT_EQ(ask->OkText(), "Удалить");
    EXPECT_TRUE(SecondPartOnDisk());

    // OK removes the file and also reopens the base level, so the core is not left on a level that
    // is gone.
    ask->HandleOKClick();
    EXPECT_FALSE(SecondPartOnDisk());
    EXPECT_EQ(scene.core->puzzleName, "part-5");
}

TEST_F(LevelPartsEditorTest, FileActionTextsFloatOverTheBoard) {
    Platform::ResourceStore::SetRoot({});  // the shipped text template
    // Collects the text of the active children under the pool root; parked objects are inactive
    // and are passed over.
    auto shownTexts = [this] {
        std::vector<std::string> texts;
        for (const auto& child : scene.pool->Root().Children())
            if (child->ActiveSelf())
                if (auto* label = child->GetComponentInChildren<Platform::TextLabel>(true))
                    texts.push_back(label->Text());
        return texts;
    };
    M3FileUtils::ShowEditorText("Удален уровень:\npart-5-1");
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Удален уровень:\npart-5-1"});
    scene.core->hideFloadingText = true;
    M3FileUtils::ShowEditorText("hidden");
    // No time has passed, so the first text is still showing; a count of 1 means that the second
    // was never added.
    EXPECT_EQ(shownTexts().size(), 1u) << "the core's flag silences the texts";
}

}  // namespace
}  // namespace CoreTest

// The level editor's forms of the board diagnostics: the token journal of moving marks, and the debug helper a
// core takes when it wakes inside the editor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/BoardDiagnostics.h"
#include "engine/core/M3Core.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "tests/engine/core/BoardSceneFixture.h"
#include "tools/editor/EditorDiagnostics.h"

namespace CoreTest {
namespace {

TEST(EditorLoggerTest, MovingMarksGoIntoTheJournalOnlyInTheEditor) {
    BoardScene scene;
    ASSERT_TRUE(scene.LoadText("log-1", PlainLevel(1, 1)));
    AbstractToken* token = scene.board->GetToken({0, 0});
    Quorvane::Match3::CustomLogger logger;
    token->Journal.clear();
    logger.LogMarkAsMoving(token, "device");
    EXPECT_TRUE(token->Journal.empty());
    M3Core::SetEditor(true);
    logger.LogMarkAsMoving(token, "swap");
    logger.LogClearMovingMark(token, "landed");
    M3Core::SetEditor(false);
    EXPECT_EQ(token->Journal, (std::vector<std::string>{"lock: " + std::to_string(token->id) + " swap",
                                                        "unlock: " + std::to_string(token->id) + " landed"}));
}

// The core cannot see the editor's helper; the editor registers it, and only a core woken inside the editor takes it.
TEST(EditorDebugHelperTest, ACoreWokenInsideTheEditorTakesTheRegisteredHelper) {
    Quorvane::Match3::RegisterEditorDiagnostics();
    for (const bool editor : {false, true}) {
        M3Core::SetEditor(editor);
        Platform::Engine engine;
        M3Core* core = engine.CreateObject("Core")->AddComponent<M3Core>();
        M3Core::SetEditor(false);
        ASSERT_NE(core->debugHelper, nullptr);
        const bool editorForm = dynamic_cast<Quorvane::Match3::DebugHelper*>(core->debugHelper.get()) != nullptr;
        EXPECT_EQ(editorForm, editor) << "inside the editor: " << editor;
    }
    Quorvane::Match3::RegisterEditorDebugHelper(nullptr);
}

}  // namespace
}  // namespace CoreTest

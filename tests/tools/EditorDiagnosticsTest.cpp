// The level editor's forms of the board diagnostics: the token journal of moving marks, and the debug helper a
// core takes when it wakes inside the editor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/BoardDiagnostics.h"
#include "engine/core/M3Core.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "tests/engine/core/BoardSceneFixture.h"
#include "tools/editor/EditorDiagnostics.h"

namespace CoreTest {
namespace {

// Checks the texts that the editor's diagnostics write and the moment at which a core takes the
// editor's helper. The tests share state that outlives a scene: the editor switch of M3Core and
// the registered debug helper, so a test that changes one of them sets it back before it ends. The
// journal and pop tests load a small board and compare exact texts; the helper test builds a new
// engine and core for each state of the switch.
TEST(EditorLoggerTest, MovingMarksGoIntoTheJournalOnlyInTheEditor) {
    BoardScene scene;
    ASSERT_TRUE(scene.LoadText("log-1", PlainLevel(1, 1)));
    AbstractToken* token = scene.board->GetToken({0, 0});
    Quorvane::Match3::CustomLogger logger;
    // The journal is emptied so that what follows compares just the logger's own entries.
    token->Journal.clear();
    logger.LogMarkAsMoving(token, "device");
    EXPECT_TRUE(token->Journal.empty());
    // The same logger works on both sides of the switch, so it has to ask for the editor state at
    // each call and not when it is made.
    M3Core::SetEditor(true);
    logger.LogMarkAsMoving(token, "swap");
    logger.LogClearMovingMark(token, "landed");
    M3Core::SetEditor(false);
    EXPECT_EQ(token->Journal, (std::vector<std::string>{"lock: " + std::to_string(token->id) + " swap",
                                                        "unlock: " + std::to_string(token->id) + " landed"}));
}

// The core cannot see the editor's helper; the editor registers it, and only a core woken inside the editor takes it.
TEST(EditorDebugHelperTest, ACoreWokenInsideTheEditorTakesTheRegisteredHelper) {
    // Registering alone must not change a core outside the editor: the first pass of the loop runs
    // with the helper registered and still expects the other kind.
    Quorvane::Match3::RegisterEditorDiagnostics();
    for (const bool editor : {false, true}) {
        M3Core::SetEditor(editor);
        Platform::Engine engine;
        // The core picks its helper while AddComponent wakes it. The switch must therefore be set
        // before this line and can be dropped right after it without changing the choice.
        M3Core* core = engine.CreateObject("Core")->AddComponent<M3Core>();
        M3Core::SetEditor(false);
        ASSERT_NE(core->debugHelper, nullptr);
        const bool editorForm = dynamic_cast<Quorvane::Match3::DebugHelper*>(core->debugHelper.get()) != nullptr;
        EXPECT_EQ(editorForm, editor) << "inside the editor: " << editor;
    }
    // The registration outlives the engines of the loop, so it is taken away for the tests that
    // run later.
    Quorvane::Match3::RegisterEditorDebugHelper(nullptr);
}

// What the editor's debug helper logs for each kind of pop of a token that is not moving, and the repair of the
// removal case.
TEST(EditorDebugHelperTest, EachNotMovingPopIsLoggedWithItsOwnText) {
    BoardScene scene;
    ASSERT_TRUE(scene.LoadText("debug-1", PlainLevel(2, 2)));
    AbstractToken* token = scene.board->GetToken({1, 0});
    ASSERT_NE(token, nullptr);
    const std::string id = std::to_string(token->id);
    const std::string printed = std::string(token->TypeName()) + " ID: " + id + " GO.name: " + token->Object().Name();
    Quorvane::Match3::DebugHelper helper;
    using Level = Platform::LogLevel;
    // Reduces a capture to pairs of level and text, so one comparison checks the texts, their
    // levels, their order and that nothing else was logged.
    auto entries = [](const Platform::LogCapture& log) {
        std::vector<std::pair<Level, std::string>> out;
        for (const auto& e : log.Entries()) out.emplace_back(e.level, e.text);
        return out;
    };
    {
        Platform::LogCapture log;
        helper.OnNotMovingTokenPopInitCheck(token);
        EXPECT_EQ(entries(log), (std::vector<std::pair<Level, std::string>>{
                                    {Level::Info, "WTF? Popping not moving stuff " + std::string(token->TypeName())}}));
    }
    {
        Platform::LogCapture log;
        helper.OnNotMovingTokenPop(token);
        EXPECT_EQ(entries(log),
                  (std::vector<std::pair<Level, std::string>>{{Level::Error, "wtf, not moving tokenId: " + id},
                                                              {Level::Info, "Is alive: True"},
                                                              {Level::Info, "POP" + printed}}));
        // Takes the token out of the board's model while the object itself lives on, so the helper
        // can be asked about it again and finds it no longer on the board.
        scene.board->RemoveTokenFromModel(token);
        log.Clear();
        helper.OnNotMovingTokenPop(token);
        EXPECT_TRUE(log.Contains("Is alive: False")) << "the board holds another token, or none, at its point";
        // The next block uses the same token and its point, so it goes back where it was.
        scene.board->AddTokenToModel({1, 0}, token);
    }
    {
        // Position and scale are moved far off their normal values to make the repair visible: the
        // scale must return to 1 and x must leave 500.
        token->Node().SetLocalPosition({500.0f, 500.0f, 0.0f});
        token->Node().SetLocalScale(3.0f);
        Platform::LogCapture log;
        helper.OnNotMovingTokenRemoveByPop(token);
        EXPECT_EQ(entries(log), (std::vector<std::pair<Level, std::string>>{
                                    {Level::Error, "wtf? rm not moving " + id},
                                    {Level::Error, "DebugHelper: " + token->Point.ToString()}}));
        EXPECT_EQ(token->Node().LocalScale().x, 1.0f) << "the node is put back";
        EXPECT_NE(token->Node().LocalPosition().x, 500.0f);
    }
}

}  // namespace
}  // namespace CoreTest

// The per-step debug log of a board: on only inside the editor, the counts line while anything is busy, the first
// moving token's line for one to three moving tokens, and a five-character id per swap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/IActivatableMechanic.h"
#include "engine/goals_ui/M3CoreDebugController.h"
#include "platform/core/Log.h"
#include "tests/engine/core/BoardScene.h"

namespace CoreTest {
namespace {

using Quorvane::Match3::Mock::M3CoreDebugController;

// Something to put in the activation queue. It does nothing when activated, since the tests only
// need it to be counted as ready.
class Waiting : public Quorvane::Match3::IActivatableMechanic {
public:
    void Activate() override {}
};

// Copies the texts out of the capture, so that a case can compare content, order and number of
// lines in one check.
std::vector<std::string> Lines(const Platform::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& entry : log.Entries()) lines.push_back(entry.text);
    return lines;
}

class M3CoreDebugControllerTest : public ::testing::Test {
protected:
    // Inside the editor or not, with the per-step checks on; started by one frame.
    M3CoreDebugController* Make(bool editor) {
        // The flag matters only during the frame below, in which the controller decides whether to
        // stay enabled. It can therefore be cleared right after, and a controller made in the
        // editor goes on logging.
        M3Core::SetEditor(editor);
        auto* controller = scene.engine->CreateObject("Debug")->AddComponent<M3CoreDebugController>();
        controller->core = Platform::MakeRef(scene.core);
        controller->fixedUpdateChecks = true;
        scene.engine->RunFrame(1.0f / 60.0f);
        M3Core::SetEditor(false);
        return controller;
    }

    // The board must be at rest first, or pieces still falling would add to the moving counts.
    void SetUp() override {
        ASSERT_TRUE(scene.LoadText("debug-1", PlainLevel(4, 4)));
        ASSERT_TRUE(scene.Settle());
    }

    BoardScene scene;
};

TEST_F(M3CoreDebugControllerTest, InsideTheEditorEachStepLogsWhatIsStillBusy) {
    M3CoreDebugController* controller = Make(true);
    ASSERT_TRUE(controller->Enabled());
    auto& board = *scene.board;
    std::vector<AbstractToken*> tokens;
    for (const auto& [point, token] : board.Tokens()) tokens.push_back(token);
    const AbstractToken& first = *tokens[0];
    // Marks are set from index 0 upwards, so whenever something moves this token is the first one
    // and its line is the one expected.
    const std::string firstLine =
        std::string(first.TypeName()) + " " + first.Point.ToString() + " id: " + std::to_string(first.id);

    struct Case {
        const char* name;
        int moving;
        bool queued;
        std::vector<std::string> lines;
    };
    // The cases stand on both sides of each limit: none and one, then three and four moving
    // tokens.
    const std::vector<Case> cases = {
        {"quiet board", 0, false, {}},
        {"a queued activation only", 0, true, {"moving 0 ready 1 pop 0"}},
        {"one moving", 1, false, {"moving 1 ready 0 pop 0", firstLine}},
        {"three moving", 3, false, {"moving 3 ready 0 pop 0", firstLine}},
        {"four moving are only counted", 4, false, {"moving 4 ready 0 pop 0"}},
    };
    Waiting waiting;
    for (const Case& c : cases) {
        // The reason text has to be the same here and in ClearMovingMark below, so that each mark
        // is taken back before the next case.
        for (int i = 0; i < c.moving; ++i) board.MarkAsMoving(tokens[static_cast<std::size_t>(i)], "test");
        if (c.queued) scene.core->ReadyToActivateTokens.Add(&waiting);
        Platform::LogCapture log;
        // Raising the event directly gives exactly one step of logging, without a frame in which
        // tokens could move or the queue could run.
        M3Core::FixedUpdateInitEvent.Raise();
        EXPECT_EQ(Lines(log), c.lines) << c.name;
        for (int i = 0; i < c.moving; ++i) board.ClearMovingMark(tokens[static_cast<std::size_t>(i)], "test");
        scene.core->ReadyToActivateTokens.Clear();
    }

    const std::string id = M3Core::OnGenerateSwapId();
    EXPECT_EQ(id.size(), 5u) << id;

    controller->fixedUpdateChecks = false;
    // With the checks on, this same queue gave a ready 1 line, so silence now comes from the
    // switch alone.
    scene.core->ReadyToActivateTokens.Add(&waiting);
    Platform::LogCapture quiet;
    M3Core::FixedUpdateInitEvent.Raise();
    EXPECT_TRUE(Lines(quiet).empty()) << "without the checks nothing is counted";
    // The queue holds a pointer to a local object and must be emptied before that object goes out
    // of scope.
    scene.core->ReadyToActivateTokens.Clear();
}

// The per-step checks are on here too, so only the controller's being disabled can explain the
// missing log lines and the empty swap id.
TEST_F(M3CoreDebugControllerTest, OnADeviceItSwitchesItselfOff) {
    M3CoreDebugController* controller = Make(false);
    EXPECT_FALSE(controller->Enabled());
    Waiting waiting;
    scene.core->ReadyToActivateTokens.Add(&waiting);
    Platform::LogCapture log;
    M3Core::FixedUpdateInitEvent.Raise();
    EXPECT_TRUE(Lines(log).empty());
    EXPECT_EQ(M3Core::OnGenerateSwapId(), "") << "nobody names the swaps";
    scene.core->ReadyToActivateTokens.Clear();
}

}  // namespace
}  // namespace CoreTest

// The board focus steps of the battle stories: a hole over a few board cells and the move hint that shows the
// swap to make there. Both assume the level's layout: tokens at the named cells.
#include <string>
#include <vector>

#include "engine/control/ClassicM3Control.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "game/story/StorySteps.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::VeskStory {

namespace {

using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::Control::ClassicM3Control;

// One board focus: the hole (point, indent and size in cells) and the hint (the token that moves, its direction
// and the rest of the figure the move makes).
struct BoardFocusShape {
    GridPoint point;
    Platform::Vec3 indent;
    Platform::Vec2 size;
    GridPoint mover;
    GridPoint direction;
    std::vector<GridPoint> rest;
    /// Whether the core's switch against the idle hint stays set once the hint has started.
    bool keepHintSwitch = false;
};

// The cloud's centre this far above the board's top edge: clear of the board, over the shaded battlefield.
constexpr float kCloudAboveBoard = 150.0f;

std::string CellName(GridPoint p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

UI::MessageWindow* OpenBoardFocus(const std::string& text, const BoardFocusShape& shape) {
    M3Core* core = M3Core::Instance();
    Quorvane::Match3::Board* board = core ? core->Board() : nullptr;
    if (!board) return StorySteps::Missing("no board for the board focus");

    // The hint's tokens are looked up first, so that a board without them gets no overlay at all.
    auto* control = dynamic_cast<ClassicM3Control*>(core->control.Get());
    AbstractToken* mover = nullptr;
    std::vector<AbstractToken*> rest;
    if (control) {
        mover = board->GetToken(shape.mover);
        if (!mover) return StorySteps::Missing("no token at " + CellName(shape.mover));
        for (GridPoint p : shape.rest) {
            AbstractToken* token = board->GetToken(p);
            if (!token) return StorySteps::Missing("no token at " + CellName(p));
            rest.push_back(token);
        }
    }

    UI::MessageWindow* window = UI::Windows::OpenFocusWindow();
    if (!window) return StorySteps::Missing("no focus overlay");
    if (auto* focus = window->Object().GetComponent<UI::FocusWindow>()) {
        focus->FocusOnGridPoint(shape.point, shape.indent, shape.size, text);
        // The overlay's cloud sits over the board's middle rows, where the hole is: it goes above the board.
        const Platform::Vec3 top = board->Node().TransformPoint(board->GetPosition(GridPoint(0, board->Height() - 1)));
        if (Platform::SceneObject* cloud = focus->cloudText.Get()) {
            const Platform::Vec3 at = cloud->Node().Position();
            focus->SetCloudTextPosition({at.x, top.y + UI::FocusWindow::kCellUnits * 0.5f + kCloudAboveBoard, at.z});
        }
    }
    if (!control) return window;

    core->disableWaitingForShake = true;
    control->StopWaitingForHint();
    control->ShakeInDirection(mover, shape.direction, rest);
    if (!shape.keepHintSwitch) core->disableWaitingForShake = false;
    return window;
}

}  // namespace

UI::MessageWindow* StorySteps::OpenFocusWindowLevel1(const std::string& text) {
    // The hole covers (3, 3)..(6, 3); (6, 3) moved West completes the run of (3, 3) and (4, 3).
    static const BoardFocusShape shape{GridPoint(4, 3), {0.5f, 0.0f, 0.0f}, {4.0f, 1.0f}, GridPoint(6, 3),
                                       GridPoint::W,    {{3, 3}, {4, 3}},   false};
    return OpenBoardFocus(text, shape);
}

UI::MessageWindow* StorySteps::OpenFocusWindowSpellPractice(const std::string& text) {
    // The hole covers (4, 2)..(6, 3); (6, 3) moved West completes the 2 x 2 square of (4, 2), (4, 3) and (5, 2).
    // The idle hint stays off afterwards until something else clears the switch (a reshuffle does).
    static const BoardFocusShape shape{GridPoint(5, 3), {0.0f, -0.5f, 0.0f},      {3.0f, 2.0f}, GridPoint(6, 3),
                                       GridPoint::W,    {{4, 2}, {4, 3}, {5, 2}}, true};
    return OpenBoardFocus(text, shape);
}

}  // namespace Mirelock::VeskStory

// The board scene driven by the classic control with the real swap and pop pipelines, and boards written as
// text (BoardText.h) with '4'..'7' match bombs and '@' a rainbow.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/BoardSceneWiring.h"
#include "engine/control/ClassicM3Control.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/control/ShuffleHandler.h"
#include "engine/control/SwapTokensHandler.h"
#include "engine/control/bombs/MatchBombs.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Templates.h"
#include "engine/core/PuzzleValues.h"
#include "tests/engine/core/BoardSceneFixture.h"
#include "tests/engine/core/BoardText.h"

namespace ControlTest {

using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::TokenColor;
namespace Ctl = Quorvane::Match3::Control;

// The colour of a plain-token character; All for any other.
inline TokenColor ColorOf(char c) {
    return BoardText::ColorOf(c).value_or(TokenColor::All);
}

// Rows of plain tokens with no run of three anywhere (colours shift by two per row).
inline std::vector<std::string> QuietRows(int width = 7, int height = 7) {
    const std::string colours = "BGPRY";
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += colours[static_cast<std::size_t>((x + 2 * y) % 5)];
        rows.push_back(row);
    }
    return rows;
}

class ControlScene {
public:
    ControlScene() {
        Ctl::RegisterControlComponentTypes();
        auto& s = scene;
        control = s.coreObject->AddComponent<Ctl::ClassicM3Control>();
        pop = s.coreObject->AddComponent<Ctl::PopTokensHandler>();
        shuffle = s.coreObject->AddComponent<Ctl::ShuffleHandler>();
        Ctl::WireBoardScene({s.core, s.board, control, s.swap, pop, shuffle});
        M3Templates::Instance().ResetMergedMakers();
    }

    virtual ~ControlScene() { M3Templates::Instance().ResetMergedMakers(); }

    // Replaces the loaded level's tokens with the rows; the scene is then quiet (no waits, nothing queued).
    // `extra` adds level document fields (goals).
    // `name` sets the puzzle's level number (the number after "-").
    void Load(const std::vector<std::string>& rows, int maxSteps = 20, std::string_view extra = {},
              const std::string& name = "control-1") {
        const GridPoint size = BoardText::SizeOf(rows);
        ASSERT_TRUE(scene.LoadText(name, CoreTest::PlainLevel(size.x, size.y, maxSteps, 0, extra)));
        scene.Settle();
        BoardText::RemoveAllTokens(*scene.board);
        BoardText::ForEachCell(rows, [this](GridPoint p, char c) { Place(p, c); });
        scene.core->GoingToPopAttempt.Clear();
        control->StopWaitingForHint();
        control->StopHintAnimation();
    }

    AbstractToken* Place(GridPoint p, char c) {
        auto& board = *scene.board;
        if (c == '@' || (c >= '4' && c <= '7')) {
            const std::string name = c == '@' ? std::string("RainbowToken") : "BombMatch" + std::string(1, c);
            return board.AddByPoint(p, name);
        }
        AbstractToken* token = nullptr;
        EXPECT_TRUE(BoardText::PlaceCommon(board, p, c, token)) << "no piece for '" << c << "'";
        return token;
    }

    AbstractToken* At(GridPoint p) const { return scene.board->GetToken(p); }
    M3Core& Core() const { return *scene.core; }

    // A press and a release on the same cell, `move` scene units apart (press minus release is -move).
    void Tap(GridPoint p, Platform::Vec3 move = {}) {
        control->OnDown(p, Platform::Vec3{});
        control->OnUp(p, move);
    }

    CoreTest::BoardScene scene;
    Ctl::ClassicM3Control* control = nullptr;
    Ctl::PopTokensHandler* pop = nullptr;
    Ctl::ShuffleHandler* shuffle = nullptr;

    // An activation that does nothing, for queues that must stay non-empty.
    struct Pending : Quorvane::Match3::IActivatableMechanic {
        void Activate() override {}
    } pending;
};

class ControlSceneTest : public ::testing::Test {
protected:
    ControlScene s;
};

}  // namespace ControlTest

// The board scene with the real swap, pop and reshuffle components driven by a small scripted control, and
// boards written as text (BoardText.h) with C a cone, E an egg and 4 a match bomb.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/control/BoardSceneWiring.h"
#include "engine/control/PipelineRegistry.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/control/ShuffleHandler.h"
#include "engine/control/SwapTokensHandler.h"
#include "engine/control/bombs/MatchBombs.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Templates.h"
#include "engine/core/PuzzleValues.h"
#include "engine/pieces/PiecesRegistry.h"
#include "platform/json/Json.h"
#include "tests/engine/core/BoardSceneFixture.h"
#include "tests/engine/core/BoardText.h"

namespace PipelineTest {

using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::TokenColor;
namespace Ctl = Quorvane::Match3::Control;

// Runs of a swap side become one request each; blasts ripple 0.1 s per cell from their host; the board is good
// when a move exists. Tests flip the switches to steer the reshuffle.
class PipelineControl : public CoreTest::TestControl {
    // Stands in for a real game control: the handlers ask it what to pop, how long to wait and
    // whether the board is good, and its answers are simple enough to work out by hand in a test.
    // It also records input and bomb sites.
    PLATFORM_TYPE(PipelineControl, CoreTest::TestControl, "PipelineTest.PipelineControl")

public:
    int goodBoardAfter = -1;  // -1: ask the scanner; n: the n-th question (from 0) and later answer yes
    // Counts from the building of the scene and is not reset by Load, so a test that sets
    // goodBoardAfter after loading must allow for questions already asked or set this back to 0.
    int goodBoardQuestions = 0;
    // When false, RemoveMatchesBy3 leaves the runs in place, so a test can see what the reshuffle
    // does with them.
    bool recolourRuns = true;
    std::vector<AbstractToken*> bombSites;
    std::vector<GridPoint> downs;
    std::vector<GridPoint> ups;
    std::vector<GridPoint> drags;

    M3Core* Core() const { return M3Core::Instance(); }

    // Distance is counted in steps along the axes: from (0,1) to (2,0) it is 2 + 1 = 3 cells, so
    // 0.3 s. With no host there is no centre to ripple from, and the delay is 0.
    float GetDelayToToken(AbstractToken* from, AbstractToken* to, PopContext*) override {
        if (!from || !to) return 0.0f;
        const GridPoint d = to->Point - from->Point;
        return 0.1f * static_cast<float>(std::abs(d.x) + std::abs(d.y));
    }
    // A request with a host is a blast, and a blast must not leave a new bomb behind; four or more
    // tokens without one do ask for a bomb.
    bool IsCreatesBomb(PopContext&, const TokenList& tokens, AbstractToken* host) override {
        return tokens.size() >= 4 && !host;
    }
    // Only notes the site. Returning null means no bomb is made, so tests check where one was
    // asked for and not what it was.
    IBombLockable* CreateBomb(const TokenList&, AbstractToken* site, const TokenList&, PopContext&) override {
        bombSites.push_back(site);
        return nullptr;
    }
    void FillPopContexts(AbstractToken*, AbstractToken*, const M3Core::MyScanResult& a, const M3Core::MyScanResult& b,
                         std::vector<std::shared_ptr<PopContext>>& contexts) override {
        // Each side is judged alone: a swap that makes a run of three on one side and two tokens
        // on the other gives one request, and two full runs give two.
        for (const auto* side : {&a, &b}) {
            if (side->set.size() < 3) continue;
            auto c = std::make_shared<PopContext>();
            for (AbstractToken* t : side->set) c->tokens.Add(t);
            contexts.push_back(c);
        }
    }
    void LockSwapResult(AbstractToken*, AbstractToken*, const TokenList& run, const std::string& log) override {
        for (AbstractToken* t : run) Core()->Board()->MarkAsMoving(t, log);
    }
    bool IsGoodBoard() override {
        // The number is taken before the increment, so with goodBoardAfter = 2 questions 0 and 1
        // get no and question 2 gets yes. 0 says yes from the start.
        const int asked = goodBoardQuestions++;
        if (goodBoardAfter >= 0) return asked >= goodBoardAfter;
        return !Core()->Scanner()->ScanFor2All(false).empty();
    }
    // Each token that sits in a run takes the first level colour that breaks it.
    void RemoveMatchesBy3(bool) override {
        if (!recolourRuns) return;
        auto* board = Core()->Board();
        for (const auto& [p, t] : board->Tokens()) {
            // Scanned afresh for each token, so earlier changes count: in a run of three,
            // recolouring the first leaves only two and the others keep their colour.
            if (Core()->Scanner()->ScanFor3(t).set->Count() < 3) continue;
            for (int i = 0; i < Core()->colors; ++i) {
                // The colour is set before the scan because the scan reads the token as it stands.
                // If no colour breaks the run, the last one tried stays.
                t->SetColor(Quorvane::Match3::AbstractColorToken::ColorList[static_cast<std::size_t>(i)]);
                if (Core()->Scanner()->ScanFor3(t).set->Count() < 3) break;
            }
        }
    }
    void OnDown(GridPoint p, Platform::Vec3) override { downs.push_back(p); }
    void OnUp(GridPoint p, Platform::Vec3) override { ups.push_back(p); }
    void OnDrag(GridPoint p) override { drags.push_back(p); }

    // Cascades: landed tokens that now stand in a run pop as one request each.
    void Update_Pop() override {
        auto* core = Core();
        if (core->GoingToPopAttempt.Empty()) return;
        // The queue is copied and emptied before the first pop, so tokens queued while the loop
        // runs are kept for the next call and do not disturb the iteration.
        const std::vector<AbstractToken*> landed(core->GoingToPopAttempt.begin(), core->GoingToPopAttempt.end());
        core->GoingToPopAttempt.Clear();
        for (AbstractToken* t : landed) {
            // An earlier request in this loop, or one made since the token landed, may have taken
            // it off the board.
            if (!core->Board()->ContainsTokenV2(t)) continue;
            // No length check is made here: a run shorter than three is handed to TryPop as well.
            const auto run = *core->Scanner()->ScanFor3(t).set;
            core->popTokensHandler->TryPop(run);
        }
    }
};

// Builds the board scene, adds the scripted control with the real handlers and wires them
// together. Load then puts a known board in place, Request makes something to pop, and the
// recorded pops and moves tell the test what happened.
class PipelineScene {
public:
    PipelineScene() {
        // Types are registered first, since components and the templates made by Inline are looked
        // up by type name.
        Ctl::RegisterBombComponentTypes();
        Ctl::RegisterPipelineComponentTypes();
        Quorvane::Match3::RegisterPieceTypes();
        auto& s = scene;
        control = s.coreObject->AddComponent<PipelineControl>();
        pop = s.coreObject->AddComponent<Ctl::PopTokensHandler>();
        shuffle = s.coreObject->AddComponent<Ctl::ShuffleHandler>();
        // Wiring takes pointers to all the parts, so it comes after every AddComponent.
        Ctl::WireBoardScene({s.core, s.board, control, s.swap, pop, shuffle});
        M3Templates::Instance().ResetMergedMakers();
        // Both events are static and outlive the scene, and the handlers capture this; the tokens
        // are kept so the destructor can unsubscribe.
        moveSubscription = M3Core::MoveCompletedEvent.Subscribe([this](const std::string&) { ++movesCompleted; });
        // The context arrives as a reference, so a copy is stored for checks made after the call
        // has ended.
        popSubscription = Ctl::PopTokensHandler::PopTokensEvent.Subscribe(
            [this](Ctl::PopContext& c) { pops.push_back(std::make_shared<Ctl::PopContext>(c)); });
    }

    ~PipelineScene() {
        M3Core::MoveCompletedEvent.Unsubscribe(moveSubscription);
        Ctl::PopTokensHandler::PopTokensEvent.Unsubscribe(popSubscription);
        // The templates are a singleton, so the merged makers are dropped again to keep this
        // scene's set from reaching the next test.
        M3Templates::Instance().ResetMergedMakers();
    }

    // A level of the rows' size whose tokens are exactly the rows; nothing queued or moving afterwards.
    void Load(const std::vector<std::string>& rows, int maxSteps = 20, int colors = 5) {
        const GridPoint size = BoardText::SizeOf(rows);
        std::string level = CoreTest::PlainLevel(size.x, size.y, maxSteps);
        // Replaces exactly the ten characters of "colors":5, so it relies on PlainLevel writing
        // that text; if it were not found, replace would throw.
        level.replace(level.find("\"colors\":5"), 10, "\"colors\":" + std::to_string(colors));
        ASSERT_TRUE(scene.LoadText("pipeline-1", level));
        // The level's own tokens must come to rest before they are removed and the rows placed.
        scene.Settle();
        BoardText::RemoveAllTokens(*scene.board);
        BoardText::ForEachCell(rows, [this](GridPoint p, char c) { Place(p, c); });
        // Placing and settling can leave queued work and recorded pops. Clearing them last makes
        // the test start from a still board. movesCompleted and the control's counters are not
        // reset.
        scene.core->GoingToPopAttempt.Clear();
        scene.core->goingToJump.Clear();
        scene.gravity->TEST_MarkedForFallDown.clear();
        pops.clear();
        control->calls.clear();
    }

    // A character that neither the cases nor PlaceCommon know fails the test and gives null, so
    // callers that go on to use the token should check it.
    AbstractToken* Place(GridPoint p, char c) {
        auto& board = *scene.board;
        switch (c) {
            case 'C':
                return board.AddByPoint(p, "ConeToken");
            case 'E':
                return board.AddByPoint(p, "EggToken");
            case '4':
                return board.AddByPoint(p, Inline("BombMatch4"), std::nullopt, nullptr);
            default:
                break;
        }
        AbstractToken* token = nullptr;
        EXPECT_TRUE(BoardText::PlaceCommon(board, p, c, token)) << "no piece for '" << c << "'";
        return token;
    }

    // A one-component template of a component type.
    static Platform::ObjectTemplate Inline(const std::string& type) {
        // The type name serves as the template's name too: "BombMatch4" gives an object of that
        // name with that single component.
        return Platform::ObjectTemplate::FromJson(
            Platform::Json::parse(R"({"name":")" + type + R"(","components":[{"type":")" + type + R"("}]})"));
    }

    AbstractToken* At(GridPoint p) const { return scene.board->GetToken(p); }
    M3Core& Core() const { return *scene.core; }
    int Goal(Quorvane::Match3::PuzzleTargetType type) const {
        return scene.core->PuzzleValues()->GetValue(type, TokenColor::All);
    }
    // The request from the listed cells, marked moving as requesters do.
    std::shared_ptr<Ctl::PopContext> Request(const std::vector<GridPoint>& cells, AbstractToken* host = nullptr) {
        auto c = std::make_shared<Ctl::PopContext>();
        c->host = host;
        // Empty cells are skipped, so the request may hold fewer tokens than cells. The host is
        // locked only if its own cell is listed.
        for (const GridPoint& p : cells)
            if (AbstractToken* t = At(p)) c->tokens.Add(t);
        scene.board->Lock(c->tokens, "test request");
        return c;
    }

    // Declared first, so it is built before the constructor body uses it and destroyed after the
    // recorded pops that point at its tokens.
    CoreTest::BoardScene scene;
    PipelineControl* control = nullptr;
    Ctl::PopTokensHandler* pop = nullptr;
    Ctl::ShuffleHandler* shuffle = nullptr;
    int movesCompleted = 0;
    std::vector<std::shared_ptr<Ctl::PopContext>> pops;
    Platform::EventToken moveSubscription = 0;
    Platform::EventToken popSubscription = 0;
};

class PipelineSceneTest : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so every test gets its own scene and counters from
    // zero.
    PipelineScene s;
};

}  // namespace PipelineTest

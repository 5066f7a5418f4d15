// A board scene for gravity tests: the shared board scene with a recording gravity in place of the plain one,
// a logger that timestamps moving marks, level texts with hidden cells, and helpers to pop and settle.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/BoardDiagnostics.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3GravityAdvanced.h"
#include "platform/loop/Engine.h"

namespace GravityTest {

using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::CellController;
using Quorvane::Match3::M3Gravity;
using Quorvane::Match3::M3GravityAdvanced;

// One call of the move operation, with the token's point before it.
struct MoveCall {
    AbstractToken* token;
    GridPoint from;
    GridPoint direction;
    int distance;
    int order;
    bool incTopStack;
};

template <class Base>
class Recording : public Base {
public:
    std::vector<MoveCall> calls;

    void MoveInDirection(AbstractToken* token, GridPoint direction, int distance, int order, bool incTopStack,
                         const M3Gravity::TweenAction& tweenAction, bool skipRemoveFromModel) override {
        calls.push_back({token, token->Point, direction, distance, order, incTopStack});
        Base::MoveInDirection(token, direction, distance, order, incTopStack, tweenAction, skipRemoveFromModel);
    }
};

// Every moving mark and its clearing with the frame time, the token's point and the reason.
struct MarkEvent {
    AbstractToken* token;
    GridPoint point;
    bool moving;
    float time;
    std::string reason;
};

class MarkLog : public Quorvane::Match3::ILogger {
public:
    std::vector<MarkEvent> events;

    void LogMarkAsMoving(AbstractToken* token, std::string_view message) override { Add(token, true, message); }
    void LogClearMovingMark(AbstractToken* token, std::string_view message) override { Add(token, false, message); }
    void LogRemoveToken(Platform::SceneNode*) override {}

    // Seconds between each gravity mark of the token and the clearing that follows it.
    std::vector<float> Durations(const AbstractToken* token) const {
        std::vector<float> out;
        float start = -1.0f;
        for (const MarkEvent& e : events) {
            if (e.token != token || e.reason != "Gravity.MoveInDirection()") continue;
            if (e.moving) {
                start = e.time;
            } else if (start >= 0.0f) {
                out.push_back(e.time - start);
                start = -1.0f;
            }
        }
        return out;
    }
    // The points the token was registered at when each of its gravity moves started.
    std::vector<GridPoint> Targets(const AbstractToken* token) const {
        std::vector<GridPoint> out;
        for (const MarkEvent& e : events)
            if (e.token == token && e.moving && e.reason == "Gravity.MoveInDirection()") out.push_back(e.point);
        return out;
    }

private:
    void Add(AbstractToken* token, bool moving, std::string_view message) {
        events.push_back({token, token->Point, moving, Platform::FrameClock::Time(), std::string(message)});
    }
};

// Cells JSON of a width x height level with the given hidden points.
inline std::string HiddenCells(int width, int height, const std::set<GridPoint>& hidden) {
    std::string cells = R"("cells":[)";
    bool first = true;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            if (!hidden.count(GridPoint{x, y})) continue;
            if (!first) cells += ",";
            first = false;
            cells += "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
                     R"(,"args":{"mechanics":[],"mechArgs":{},"mechTokenArgs":{},"flags":{"hidden":true},"ints":{}}})";
        }
    return cells + "]";
}

template <class G = Recording<M3Gravity>>
class GravityScene {
public:
    GravityScene() {
        auto* old = scene.gravity;
        gravity = scene.coreObject->template AddComponent<G>();
        scene.engine->DestroyNow(old);
        scene.gravity = gravity;
        scene.board->gravity = gravity;
        scene.core->Gravity = gravity;
        gravity->_core = scene.core;
        log = std::make_shared<MarkLog>();
        UseFrames(0.01f);
    }

    ~GravityScene() { M3Gravity::ClearHooks(); }

    // Loads a full width x height level (every visible cell gets a plain token), with settings for the falls.
    void Load(int width, int height, const std::set<GridPoint>& hidden = {}, bool longTweens = true,
              float cellTime = 0.187f) {
        const std::string extra = hidden.empty() ? std::string() : HiddenCells(width, height, hidden);
        ASSERT_TRUE(scene.LoadText("gravity", CoreTest::PlainLevel(width, height, 20, 0, extra)));
        // The level fill skips cells cut off from the top; tests start from a full board.
        for (const auto& [point, cell] : scene.board->Cells())
            if (cell->IsVisible() && !cell->Token) scene.board->AddByPoint(point, "SimpleToken");
        scene.core->allowLongTweens = longTweens;
        scene.core->simulationDurationPerCell = cellTime;
        scene.core->GoingToPopAttempt.Clear();
        scene.board->logger = log;
        log->events.clear();
        gravity->calls.clear();
    }

    // Frames of one fixed step each, so a frame is one gravity step.
    void UseFrames(float seconds) {
        scene.engine->SetFrameDelta(seconds);
        scene.engine->SetFixedDelta(seconds);
    }

    // Takes the tokens off the board and marks their columns, as a pop does.
    void Pop(const std::vector<GridPoint>& points) {
        for (GridPoint p : points) {
            scene.board->RemoveByPoint(p);
            gravity->MarkColumnForFallDown(p.x);
        }
    }

    // Marks of the board's columns (those beside the board are kept but never served).
    bool AnyMark() const {
        for (int x = 0; x < scene.board->Width(); ++x)
            if (gravity->IsColumnMarkedForFallDown(x) || gravity->IsColumnMarkedForDiagSlide(x)) return true;
        return false;
    }

    // Runs frames until nothing moves and no column waits for gravity.
    bool Settle(float maxSeconds = 20.0f) {
        return scene.engine->RunUntil([&] { return scene.board->movingTokens.Empty() && !AnyMark(); }, maxSeconds);
    }

    void Frame() { scene.engine->RunFrame(scene.engine->FrameDelta()); }

    AbstractToken* At(int x, int y) const { return scene.board->GetToken(GridPoint{x, y}); }
    CellController* Cell(int x, int y) const { return scene.board->GetCell(GridPoint{x, y}); }

    // The board as text, top row first: '#' hidden, '.' empty, 'o' a token.
    std::string Picture() const {
        std::string out;
        for (int y = scene.board->Height() - 1; y >= 0; --y) {
            for (int x = 0; x < scene.board->Width(); ++x) {
                const CellController* cell = Cell(x, y);
                out += !cell || !cell->IsVisible() ? '#' : (At(x, y) ? 'o' : '.');
            }
            out += '\n';
        }
        return out;
    }

    CoreTest::BoardScene scene;
    G* gravity = nullptr;
    std::shared_ptr<MarkLog> log;
};

}  // namespace GravityTest

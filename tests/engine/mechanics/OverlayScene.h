// The pop-pipeline scene with the board mechanics' pieces on its text boards, and the overlay helpers the mechanic
// tests share. Rows top first: B G P R Y O plain tokens, '.' empty, '#' hidden, '4' a match bomb, 'E' an empty
// placeholder, 'L' a lily pad, 'H' honey, 'J' a honey jar, 'M' a honeycomb, 'S' a snow heap.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/M3Templates.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/mechanics/MechanicsRegistry.h"
#include "engine/pieces/SnowPiece.h"
#include "tests/engine/control/PipelineScene.h"

namespace MechanicsTest {

using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::PuzzleTargetType;
using Quorvane::Match3::TokenColor;
namespace M3 = Quorvane::Match3;
namespace Ctl = Quorvane::Match3::Control;

// A snow heap as the snow overlay sees one: removed once its snow is below 2 layers (or by a tractor).
class SnowToken : public AbstractToken, public M3::ISnowPiece {
    PLATFORM_TYPE(SnowToken, AbstractToken, "MechanicsTest.SnowToken")

public:
    bool blackie = false;
    int ownPops = 0;
    bool HasBlackie() const override { return blackie; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override { return (*this)["Snow"] < 2 || (popContext && popContext->byTractor); }
    void OnPop() override { ++ownPops; }
};

class OverlayScene : public PipelineTest::PipelineScene {
public:
    OverlayScene() {
        M3::RegisterMechanicTypes();
        colourPops = M3Core::ColorTokenPoppedEvent.Subscribe([this](AbstractToken* t) { ++ownPops[t]; });
    }
    ~OverlayScene() { M3Core::ColorTokenPoppedEvent.Unsubscribe(colourPops); }

    void Board(const std::vector<std::string>& rows, int maxSteps = 20, int colors = 5) {
        std::vector<std::string> plain = rows;
        for (auto& row : plain)
            for (char& c : row)
                if (std::string("ELHJMS").find(c) != std::string::npos) c = '.';
        Load(plain, maxSteps, colors);
        const int height = static_cast<int>(rows.size());
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(row)].size()); ++x)
                PlaceExtra({x, height - 1 - row}, rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)]);
        Core().GoingToPopAttempt.Clear();
        ownPops.clear();
    }

    AbstractToken* PlaceExtra(GridPoint p, char c) {
        auto& board = *scene.board;
        switch (c) {
            case 'E':
                return board.AddByPoint(p, "EmptyToken");
            case 'L':
                return board.AddByPoint(p, "GlassBlockToken");
            case 'H':
                return board.AddByPoint(p, "HoneyToken", TokenColor::All);
            case 'J':
                return board.AddByPoint(p, "HoneyJarToken");
            case 'M':
                return board.AddByPoint(p, "HoneyCombToken");
            case 'S': {
                static const Platform::ObjectTemplate heap(
                    "SnowToken", [](Platform::SceneObject& o) { o.AddComponent<SnowToken>(); });
                return board.AddByPoint(p, heap, std::nullopt, nullptr);
            }
            default:
                return nullptr;
        }
    }

    template <class T>
    T* MechanicOf(GridPoint p, const std::string& key) {
        AbstractToken* token = At(p);
        return token ? dynamic_cast<T*>(token->TryGetMechanic(key)) : nullptr;
    }

    // A pop request of the cells: plain, from a host, or a tractor's; popped at once.
    std::shared_ptr<Ctl::PopContext> PopCells(const std::vector<GridPoint>& cells, AbstractToken* host = nullptr,
                                              bool tractor = false, bool player = false) {
        auto request = Request(cells, host);
        request->byTractor = tractor;
        request->byPlayer = player;
        pop->PopTokens(request);
        return request;
    }

    // Settled, the columns emptied by the last pops refilled as well (refills may cascade).
    bool Settle() {
        if (!scene.Settle()) return false;
        scene.Advance(0.5f);
        return scene.Settle();
    }

    int Counted(PuzzleTargetType kind) const { return Goal(kind); }
    void AddGoal(PuzzleTargetType kind, int amount, TokenColor color = TokenColor::All) {
        auto goal = M3::PuzzleTargetInst::NewByType(kind, amount);
        goal->tokenColor = color;
        Core().targets.push_back(goal);
    }
    void Setting(const std::string& key, const std::string& value, int amount) {
        M3::JsonIntMap values;
        values.insert_or_assign(value, amount);
        Core().Mechanics[key] = std::make_shared<M3::JsonMechanic>(values);
    }
    int CountKind(std::string_view kind) const {
        int n = 0;
        for (const auto& [p, t] : scene.board->Tokens()) n += t->Type().IsNamed(kind);
        return n;
    }
    int CountWith(const std::string& key) const {
        int n = 0;
        for (const auto& [p, t] : scene.board->Tokens()) n += (*t)[key] > 0;
        return n;
    }

    std::map<AbstractToken*, int> ownPops;  // coloured tokens whose own pop ran, by token
    Platform::EventToken colourPops = 0;
};

class OverlaySceneTest : public ::testing::Test {
protected:
    OverlayScene s;
};

}  // namespace MechanicsTest

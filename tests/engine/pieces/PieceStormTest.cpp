// The combo storm of the classic mode with the board pieces on the board: blockers, goal pieces, emitters,
// mushrooms, lily pads with bobbers, snow heaps, grass tufts, the dog's pieces and hoses under bombs, swaps and
// cascades; every pop request must finish, nothing popped twice, nothing left moving and no error line, and every
// layered piece must keep a view of its own level.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/core/AbstractToken.h"
#include "engine/core/SimpleToken.h"
#include "engine/mechanics/MechanicsRegistry.h"
#include "engine/pieces/AbstractNutToken.h"
#include "engine/pieces/BobberBehaviour.h"
#include "engine/pieces/GlassBlockToken.h"
#include "engine/pieces/NutToken.h"
#include "engine/pieces/PinjataNutToken.h"
#include "platform/draw/SpriteView.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "tests/engine/control/ComboStorm.h"

namespace PiecesTest {
namespace {

namespace M3 = Quorvane::Match3;
using M3::AbstractToken;

struct PieceKind {
    const char* name;
    const char* levelKey;  // nullptr: no level of its own
    int maxLevel;
    int minLevel = 0;
};

constexpr PieceKind kPieces[] = {
    {"NutToken", "NutLevel", 4},
    {"CocosNutToken", "NutLevel", 2},
    {"PinjataNutToken", "NutLevel", 2},
    {"CompassToken", nullptr, 0},
    {"JamJarToken", nullptr, 0},
    {"ColorMatchToken", nullptr, 0},
    {"IceCubeToken", "BombMatch4", 1},
    {"SculptureToken", "SculptureLevel", 2},
    {"StoneToken", "Level", 1},
    {"ColorfulCupcakeToken", "Level", 2},
    {"RefrigeratorToken", nullptr, 0},
    {"MovesAdditionToken", "Moves", 5, 1},
    {"BugsJarToken", "bugsCount", 3, 1},
    {"AmanitaToken", "Level", 2, 1},
    {"GlassBlockToken", "bobberColor", 5},
    {"SnowToken", "SnowLevel", 3, 1},
    {"GrassToken", "SnowLevel", 2, 1},
    {"DogToken", nullptr, 0},
    {"DogBoneToken", nullptr, 0},
    {"DogTreatToken", nullptr, 0},
    {"HoseHandleToken", nullptr, 0},
};

// A hose of up to three pieces from its hole at `hole` eastward over plain tokens, named after its hole.
void LayHose(M3::Board& board, Platform::GridPoint hole, const ComboStorm::Options& o) {
    for (int index = 0; index < 3; ++index) {
        const Platform::GridPoint p{hole.x + index, hole.y};
        if (index > 0) {
            AbstractToken* token = p.x < o.width ? board.GetToken(p) : nullptr;
            if (!token || !M3::Is<M3::SimpleToken>(token) || token->IsMoving()) return;
        }
        board.RemoveByPoint(p);
        M3::JsonArgs args;
        args.ints.insert_or_assign("index", index);
        args.ints.insert_or_assign("hostX", hole.x);
        args.ints.insert_or_assign("hostY", hole.y);
        board.AddByPoint(p, "HoseHandleToken", std::nullopt, &args);
    }
}

void DressWithPieces(ComboStorm::StormScene& s, const ComboStorm::Options& o) {
    auto& board = *s.scene.board;
    const int count = Platform::Random::Range(1, 5);
    for (int i = 0; i < count; ++i) {
        const Platform::GridPoint p = ComboStorm::Detail::RandomPoint(o.width, o.height);
        AbstractToken* token = board.GetToken(p);
        if (!token || !M3::Is<M3::SimpleToken>(token) || token->IsMoving()) continue;
        const PieceKind& kind = kPieces[Platform::Random::Range(0, static_cast<int>(std::size(kPieces)))];
        M3::JsonArgs args;
        if (kind.levelKey)
            args.ints.insert_or_assign(kind.levelKey, Platform::Random::Range(kind.minLevel, kind.maxLevel + 1));
        board.RemoveByPoint(p);
        board.AddByPoint(p, kind.name, std::nullopt, &args);
        if (std::string_view(kind.name) == "HoseHandleToken") LayHose(board, p, o);
    }
}

// A nut shows the view of its level; a lily pad shows its bobber exactly while it has one.
std::string CheckPieces(ComboStorm::StormScene& s) {
    std::string problems;
    for (const auto& [p, token] : s.scene.board->Tokens()) {
        if (auto* pad = M3::As<M3::GlassBlockToken>(token)) {
            const M3::BobberBehaviour* bobber = pad->Bobber();
            const bool shown = bobber && bobber->bobberSprite && bobber->bobberSprite->Object().ActiveSelf();
            if (shown != pad->HasBobber())
                problems +=
                    "GlassBlockToken" + p.ToString() + (shown ? " shows a bobber it lacks; " : " hides its bobber; ");
        }
        if (auto* nut = M3::As<M3::AbstractNutToken>(token)) {
            const auto* part = nut->parts.get("nut");
            const std::string want = (M3::Is<M3::CocosNutToken>(nut)     ? "CocosShell"
                                      : M3::Is<M3::PinjataNutToken>(nut) ? "PinjataShell"
                                                                         : "NutShell") +
                                     std::to_string(nut->IntValue());
            if (!part || (*part)->TemplateName() != want)
                problems += std::string(nut->TypeName()) + p.ToString() + " does not show " + want + "; ";
        }
    }
    return problems;
}

ComboStorm::Mode ClassicMode() {
    return {"classic with pieces",
            [](Platform::SceneObject& coreObject) {
                return coreObject.AddComponent<Quorvane::Match3::Control::ClassicM3Control>();
            },
            {"BombMatch4", "BombMatch5", "BombMatch6", "BombMatch4Ball", "RainbowToken"}};
}

void RunStorm(int trials, std::uint32_t seed) {
    M3::RegisterMechanicTypes();
    ComboStorm::Options options;
    options.trials = trials;
    options.seed = seed;
    options.dress = DressWithPieces;
    options.check = CheckPieces;
    options = ComboStorm::OptionsFromEnvironment(options);
    const ComboStorm::Stats stats = ComboStorm::Run(ClassicMode(), options);
    EXPECT_EQ(stats.trials, options.trials);
    for (const std::string& failure : stats.failures) ADD_FAILURE() << failure;
}

TEST(PieceStormTest, BoardsWithPiecesSettleAfterEveryStorm) {
    RunStorm(200, 20261229);
}

// A stretch where pooled tokens popped by a colour bomb came back as refills in other columns before the pop
// ended, and the columns they left were never marked to fall.
TEST(PieceStormTest, ColumnsLeftByRecycledTokensRefill) {
    RunStorm(1200, 20261229);
}

}  // namespace
}  // namespace PiecesTest

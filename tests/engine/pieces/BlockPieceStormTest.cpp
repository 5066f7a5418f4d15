// The combo storm of the classic mode with colour boxes, sacks and trays on the board: bombs, swaps, bursts and
// cascades over their blocks; every pop request must finish, nothing is left moving, no error line, and every
// part on the board must belong to a host that stands on the board and counts it among its cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/core/SimpleToken.h"
#include "engine/mechanics/MechanicsRegistry.h"
#include "engine/pieces/BoomBoxPart.h"
#include "engine/pieces/MultiCellToken.h"
#include "platform/random/EngineRandom.h"
#include "tests/engine/control/ComboStorm.h"

namespace PiecesTest {
namespace {

namespace M3 = Quorvane::Match3;
using M3::AbstractToken;
using Platform::GridPoint;

constexpr const char* kBlockKinds[] = {"BoomBox", "BagOfLeaves", "SackOfIvy", "Cooler", "TrayToken"};

// One or two blocks on free plain tokens, never on another block.
void DressWithBlocks(ComboStorm::StormScene& s, const ComboStorm::Options& o) {
    auto& board = *s.scene.board;
    const int count = Platform::Random::Range(1, 3);
    for (int i = 0; i < count; ++i) {
        const GridPoint p = ComboStorm::Detail::RandomPoint(o.width - 1, o.height - 1);
        const auto block = M3::MultiCellToken::BlockPoints(p);
        const bool plain = std::all_of(block.begin(), block.end(), [&](GridPoint q) {
            AbstractToken* token = board.GetToken(q);
            return token && M3::Is<M3::SimpleToken>(token) && !token->IsMoving();
        });
        if (!plain) continue;
        const char* kind = kBlockKinds[Platform::Random::Range(0, static_cast<int>(std::size(kBlockKinds)))];
        board.RemoveByPoint(p);
        M3::JsonArgs args;
        if (std::string(kind) == "TrayToken") args.ints.insert_or_assign("trayCount", Platform::Random::Range(1, 4));
        board.AddByPoint(p, kind, std::nullopt, &args);
    }
}

std::string CheckBlocks(ComboStorm::StormScene& s) {
    std::string problems;
    auto& board = *s.scene.board;
    for (const auto& [p, token] : board.Tokens()) {
        auto* part = M3::As<M3::BoomBoxPart>(token);
        if (!part) continue;
        auto* host = dynamic_cast<M3::MultiCellToken*>(part->Host());
        if (!host) {
            problems += "a part at " + p.ToString() + " without a host on the board; ";
            continue;
        }
        const auto cells = host->AllPoints();
        if (std::find(cells.begin(), cells.end(), p) == cells.end())
            problems += "a part at " + p.ToString() + " its host does not count; ";
    }
    return problems;
}

TEST(BlockPieceStormTest, BoardsWithBoxesSacksAndTraysSettleAfterEveryStorm) {
    M3::RegisterMechanicTypes();
    ComboStorm::Options options;
    options.trials = 300;
    options.seed = 20261228;
    options.dress = DressWithBlocks;
    options.check = CheckBlocks;
    options = ComboStorm::OptionsFromEnvironment(options);
    const ComboStorm::Mode mode{"classic with blocks",
                                [](Platform::SceneObject& coreObject) {
                                    return coreObject.AddComponent<Quorvane::Match3::Control::ClassicM3Control>();
                                },
                                {"BombMatch4", "BombMatch5", "BombMatch6", "BombMatch4Ball", "RainbowToken"}};
    const ComboStorm::Stats stats = ComboStorm::Run(mode, options);
    EXPECT_EQ(stats.trials, options.trials);
    for (const std::string& failure : stats.failures) ADD_FAILURE() << failure;
}

}  // namespace
}  // namespace PiecesTest

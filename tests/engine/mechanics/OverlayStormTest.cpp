// The combo storm of the classic mode with token overlays on the board: layers, chains, crates of every colour, the
// marks and ducks on lily pads under bombs, swaps and cascades, and the board must still settle cleanly after every
// trial.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

#include "engine/core/AbstractToken.h"
#include "engine/core/M3Core.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/SimpleToken.h"
#include "engine/mechanics/CrateIntMechanic.h"
#include "engine/mechanics/MechanicsRegistry.h"
#include "platform/random/EngineRandom.h"
#include "tests/engine/control/ComboStorm.h"

namespace MechanicsTest {
namespace {

namespace M3 = Quorvane::Match3;
using M3::AbstractToken;
using M3::TokenColor;
using Platform::GridPoint;

struct OverlayKind {
    const char* key;
    int maxLevel;
};

// Fixed kinds (crate, chains) are kept to a few per board so the columns under them still refill.
constexpr OverlayKind kOverlays[] = {{"Snow", 3}, {"Ice", 2},     {"Crate", 3}, {"Fixator", 3},
                                     {"Dirt", 1}, {"Flasher", 1}, {"Beetle", 1}};

// Lily pads in place of plain tokens, most with a duck, and the spawner's limit so that new ducks come as well.
void PlaceDuckPads(ComboStorm::StormScene& s, const ComboStorm::Options& o) {
    auto& board = *s.scene.board;
    M3Core& core = *s.scene.core;
    if (!core.Mechanics.contains("RubberDuck")) {
        M3::JsonIntMap values;
        values.insert_or_assign("maxOnField", 2);
        core.Mechanics["RubberDuck"] = std::make_shared<M3::JsonMechanic>(values);
    }
    const int pads = Platform::Random::Range(0, 3);
    for (int i = 0; i < pads; ++i) {
        const GridPoint p = ComboStorm::Detail::RandomPoint(o.width, o.height);
        AbstractToken* token = board.GetToken(p);
        if (!token || !M3::Is<M3::SimpleToken>(token) || token->IsMoving()) continue;
        board.RemoveByPoint(p);
        AbstractToken* pad = board.AddByPoint(p, "GlassBlockToken");
        if (pad && Platform::Random::Range(0, 3) > 0) pad->SetLevel("RubberDuck", 1);
    }
}

void DressWithOverlays(ComboStorm::StormScene& s, const ComboStorm::Options& o) {
    auto& board = *s.scene.board;
    PlaceDuckPads(s, o);
    const int count = Platform::Random::Range(1, 6);
    for (int i = 0; i < count; ++i) {
        AbstractToken* token = board.GetToken(ComboStorm::Detail::RandomPoint(o.width, o.height));
        if (!token || !M3::Is<M3::SimpleToken>(token) || token->IsMoving()) continue;
        const OverlayKind& kind = kOverlays[Platform::Random::Range(0, static_cast<int>(std::size(kOverlays)))];
        token->SetLevel(kind.key, Platform::Random::Range(1, kind.maxLevel + 1));
        if (std::string(kind.key) == "Crate")
            if (auto* crate = dynamic_cast<M3::CrateIntMechanic*>(token->TryGetMechanic("Crate")))
                crate->SetColor(static_cast<TokenColor>(Platform::Random::Range(0, 6)));
    }
}

// Every overlay shows its part exactly while its level is above 0 (chains: one part per chain).
std::string CheckOverlayParts(ComboStorm::StormScene& s) {
    static const std::pair<const char*, const char*> kParts[] = {
        {"Snow", "snow"},       {"Ice", "ice"},       {"Crate", "crate"},    {"Dirt", "dirt"},
        {"Flasher", "flasher"}, {"Beetle", "beetle"}, {"RubberDuck", "duck"}};
    std::string problems;
    for (const auto& [p, token] : s.scene.board->Tokens()) {
        if (!token) continue;
        const std::string at = std::string(token->Type().name) + p.ToString();
        for (const auto& [key, part] : kParts)
            if (((*token)[key] > 0) != token->parts.contains(part))
                problems += std::string(key) + " " + std::to_string((*token)[key]) + " with part " +
                            (token->parts.contains(part) ? "shown" : "missing") + " on " + at + "; ";
        for (int chain = 1; chain <= 3; ++chain)
            if ((chain <= (*token)["Fixator"]) != token->parts.contains("fixator" + std::to_string(chain)))
                problems += "chain " + std::to_string(chain) + " of " + std::to_string((*token)["Fixator"]) +
                            " wrong on " + at + "; ";
    }
    return problems;
}

ComboStorm::Mode ClassicMode() {
    return {"classic with overlays",
            [](Platform::SceneObject& coreObject) {
                return coreObject.AddComponent<Quorvane::Match3::Control::ClassicM3Control>();
            },
            {"BombMatch4", "BombMatch5", "BombMatch6", "BombMatch4Ball", "RainbowToken"}};
}

TEST(OverlayStormTest, BoardsWithOverlaysSettleAfterEveryStorm) {
    M3::RegisterMechanicTypes();
    ComboStorm::Options defaults;
    defaults.trials = 200;
    defaults.seed = 20261228;
    ComboStorm::Options options = ComboStorm::OptionsFromEnvironment(defaults);
    options.dress = DressWithOverlays;
    options.check = CheckOverlayParts;
    const ComboStorm::Stats stats = ComboStorm::Run(ClassicMode(), options);
    EXPECT_EQ(stats.trials, options.trials);
    for (const std::string& failure : stats.failures) ADD_FAILURE() << failure;
}

}  // namespace
}  // namespace MechanicsTest

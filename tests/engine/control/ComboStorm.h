// Combo-storm property harness: random small boards, random specials dropped on them, fired by taps, swaps of two
// specials, swaps with plain tokens and rolls, sometimes overlapping; after each trial the board must settle with
// every pop request finished, no token popped twice, nothing left marked moving and every visible cell filled.
// Generic over the control mode and the list of specials; each mode instantiates it in its own test file.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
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
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "tests/engine/core/BoardScene.h"

namespace ComboStorm {

using Platform::GridPoint;
using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::TokenColor;
namespace Ctl = Quorvane::Match3::Control;

// A pop handler that follows every request to the end of its sequence.
class TrackingPopTokensHandler : public Ctl::PopTokensHandler {
    PLATFORM_TYPE(TrackingPopTokensHandler, Ctl::PopTokensHandler, "Tests.TrackingPopTokensHandler")

public:
    int started = 0;
    int finished = 0;
    int killedEarly = 0;

    Platform::Sequence PopTokens(std::shared_ptr<Ctl::PopContext> popContext) override {
        Platform::Sequence sequence = Ctl::PopTokensHandler::PopTokens(std::move(popContext));
        if (!sequence.IsActive()) return sequence;
        ++started;
        auto done = std::make_shared<bool>(false);
        Platform::Ref<TrackingPopTokensHandler> self(this);
        sequence.AppendCallback([self, done] {
            *done = true;
            if (self) ++self->finished;
        });
        sequence.OnKill([self, done] {
            if (!*done && self) ++self->killedEarly;
        });
        return sequence;
    }
};

// One control mode: how to add its control beside the core, and the token kinds it may drop.
struct Mode {
    std::string name;
    std::function<Ctl::ClassicM3Control*(Platform::SceneObject& coreObject)> addControl;
    std::vector<std::string> specials;
};

class StormScene;

// Whether gravity can ever bring a token into the cell: straight down from the top or an emitter, or by a
// diagonal slide from a cell above that can itself be fed. A fixed piece seals what lies under it when its
// diagonal neighbours above are fixed or missing too; such a pocket stays empty by the rules.
inline bool CanBeFed(const Quorvane::Match3::Board& board, GridPoint p) {
    const Quorvane::Match3::CellController* cell = board.GetCell(p);
    if (!cell || !cell->IsVisible()) return false;
    if (cell->CanEmitTokens()) return true;
    const Quorvane::Match3::CellController* above = board.GetCell(p + GridPoint::N);
    if (!above) return true;
    auto feeds = [&](GridPoint from) {
        const Quorvane::Match3::CellController* source = board.GetCell(from);
        return source && source->IsVisible() && !source->IsFixed() && CanBeFed(board, from);
    };
    return feeds(p + GridPoint::N) || feeds(p + GridPoint::N + GridPoint::W) || feeds(p + GridPoint::N + GridPoint::E);
}

struct Options {
    int trials = 1000;
    std::uint32_t seed = 20261227;
    int width = 6;
    int height = 6;
    int maxSpecials = 5;               // dropped before the first action, besides the one it fires
    float maxSecondsPerTrial = 30.0f;  // simulated
    // Runs once the specials are placed: a test may dress the board further (overlays, pieces).
    std::function<void(StormScene&, const Options&)> dress;
    // Runs on the settled board: what is wrong with the dressing, empty when nothing.
    std::function<std::string(StormScene&)> check;
};

// The given options, with the seed and the trial count taken from MIRELOCK_STORM_SEED and MIRELOCK_STORM_TRIALS
// when set (MIRELOCK_STORM_SEED=<seed> MIRELOCK_STORM_TRIALS=1 replays one trial; the sanitizer run plays fewer).
inline Options OptionsFromEnvironment(Options options = {}) {
    if (const char* seed = std::getenv("MIRELOCK_STORM_SEED"))
        options.seed = static_cast<std::uint32_t>(std::stoul(seed));
    if (const char* trials = std::getenv("MIRELOCK_STORM_TRIALS")) options.trials = std::stoi(trials);
    return options;
}

struct Stats {
    int trials = 0;
    int actions = 0;
    int overlapping = 0;
    int popRequests = 0;
    double simulatedSeconds = 0;
    double cpuSeconds = 0;
    std::vector<std::string> failures;  // one line per failed trial: seed, actions and what broke
};

// The board scene with the mode's control, the real swap pipeline and a tracking pop pipeline.
class StormScene {
public:
    explicit StormScene(const Mode& mode) {
        Ctl::RegisterControlComponentTypes();
        Platform::ComponentRegistry::Register<TrackingPopTokensHandler>();
        auto& s = scene;
        control = mode.addControl(*s.coreObject);
        pop = s.coreObject->AddComponent<TrackingPopTokensHandler>();
        shuffle = s.coreObject->AddComponent<Ctl::ShuffleHandler>();
        Ctl::WireBoardScene({s.core, s.board, control, s.swap, pop, shuffle});
        M3Templates::Instance().ResetMergedMakers();
        _popped = AbstractToken::SubscribeTokenPopped([this](AbstractToken* t) { ++pops[t->id]; });
    }

    ~StormScene() {
        AbstractToken::UnsubscribeTokenPopped(_popped);
        M3Templates::Instance().ResetMergedMakers();
    }

    // A fresh level: no move limit in reach, a goal out of reach, no idle hints.
    bool Reset(int width, int height) {
        const std::string goal = R"("targets":[{"type":"CollectTokens","amount":100000000,"tokenColor":"Red"}])";
        if (!scene.LoadText("storm-1", CoreTest::PlainLevel(width, height, 100000000, 0, goal))) return false;
        scene.core->disableWaitingForShake = true;
        return scene.Settle(20.0f);
    }

    AbstractToken* PlacePlain(GridPoint p, TokenColor color) {
        const auto& templ = Quorvane::Match3::CellMechanicNode::Instance()->SimpleToken;
        AbstractToken* token = scene.board->AddByPoint(p, templ, color, nullptr, false, true);
        if (auto* colored = dynamic_cast<Quorvane::Match3::AbstractColorToken*>(token)) colored->SimplySetColor(color);
        return token;
    }

    AbstractToken* PlaceSpecial(GridPoint p, const std::string& kind) {
        if (scene.board->GetToken(p)) scene.board->RemoveByPoint(p);
        if (kind == "BombMatch4Ball") {
            // The ball has no maker entry of its own.
            static const Platform::ObjectTemplate ball = Platform::ObjectTemplate::FromJson(
                Platform::Json::parse(R"({"name":"BombMatch4Ball","components":[{"type":"BombMatch4Ball"}]})"));
            return scene.board->AddByPoint(p, ball, std::nullopt, nullptr);
        }
        return scene.board->AddByPoint(p, kind);
    }

    // Nothing moves, nothing waits, every request ended and every visible cell holds a token.
    bool Quiet() const {
        const auto& b = *scene.board;
        if (!b.movingTokens.Empty() || !scene.core->GoingToPopAttempt.Empty() ||
            !scene.core->ReadyToActivateTokens.Empty() || pop->finished + pop->killedEarly != pop->started)
            return false;
        for (const Platform::Sequence& roll : rolls)
            if (roll.IsActive()) return false;
        for (const auto& [p, cell] : b.Cells())
            if (cell && cell->IsVisible() && !b.GetToken(p) && CanBeFed(b, p)) return false;
        return true;
    }

    CoreTest::BoardScene scene;
    Ctl::ClassicM3Control* control = nullptr;
    TrackingPopTokensHandler* pop = nullptr;
    Ctl::ShuffleHandler* shuffle = nullptr;
    std::map<int, int> pops;  // token id -> removals by pop
    std::vector<Platform::Sequence> rolls;

private:
    Platform::EventToken _popped = 0;
};

namespace Detail {

inline const std::array<GridPoint, 4> kSides{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};

inline std::string At(GridPoint p) {
    return p.ToString();
}

// Plain colours without a ready run: each cell avoids the colour of two equal cells to its left or below.
inline void FillPlain(StormScene& s, int width, int height, int colors) {
    static const TokenColor kOrder[] = {TokenColor::Blue, TokenColor::Green,  TokenColor::Purple,
                                        TokenColor::Red,  TokenColor::Yellow, TokenColor::Orange};
    auto& b = *s.scene.board;
    std::vector<GridPoint> points;
    for (const auto& [p, t] : b.Tokens()) points.push_back(p);
    for (const GridPoint& p : points) b.RemoveByPoint(p);
    auto colorAt = [&](GridPoint p) {
        AbstractToken* t = b.GetToken(p);
        return t ? t->Color() : TokenColor::All;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const GridPoint p{x, y};
            TokenColor c;
            do {
                c = kOrder[Platform::Random::Range(0, colors)];
            } while ((x >= 2 && colorAt({x - 1, y}) == c && colorAt({x - 2, y}) == c) ||
                     (y >= 2 && colorAt({x, y - 1}) == c && colorAt({x, y - 2}) == c));
            s.PlacePlain(p, c);
        }
    }
}

inline GridPoint RandomPoint(int width, int height) {
    return {Platform::Random::Range(0, width), Platform::Random::Range(0, height)};
}

inline bool Inside(GridPoint p, int width, int height) {
    return p.x >= 0 && p.y >= 0 && p.x < width && p.y < height;
}

inline bool IsSpecial(const AbstractToken* t) {
    return t && t->IsBomb();
}

// What the player's touch may take: a token that is not moving and is interactive (fixed pieces shake instead).
inline bool Touchable(const AbstractToken* t) {
    return t && !t->IsMoving() && t->IsInteractive();
}

// One random action on a not-moving special (or a fresh one), a swap elsewhere or a burst of the bot; a text for
// the failure report.
inline std::string Act(StormScene& s, const Mode& mode, const Options& o, bool fresh) {
    auto& b = *s.scene.board;
    const int roll = Platform::Random::Range(0, 100);
    if (!fresh && roll < 15) {
        // A player's swap somewhere else on the board while the storm runs.
        const GridPoint a = RandomPoint(o.width, o.height);
        std::vector<GridPoint> around;
        for (const GridPoint& d : kSides)
            if (Inside(a + d, o.width, o.height)) around.push_back(a + d);
        const GridPoint c = around[Platform::Random::Range(0, static_cast<int>(around.size()))];
        AbstractToken* ta = b.GetToken(a);
        AbstractToken* tc = b.GetToken(c);
        if (!Touchable(ta) || !Touchable(tc)) return "none";
        s.scene.swap->SwapTokens(std::vector<GridPoint>{a, c});
        return "swap " + std::string(ta->Type().name) + At(a) + " with " + std::string(tc->Type().name) + At(c);
    }
    if (!fresh && roll < 25) {
        // The fast bot for a while: it swaps between the falls and fires bombs when no swap matches.
        const float burst = Platform::Random::Range(0.1f, 1.0f);
        s.scene.core->NextMove();
        s.scene.Advance(burst);
        s.scene.core->autoPlay = false;
        return "bot for " + std::to_string(burst) + " s";
    }
    std::vector<AbstractToken*> ready;
    for (const auto& [p, t] : b.Tokens())
        if (IsSpecial(t) && !t->IsMoving()) ready.push_back(t);
    if (ready.empty() && !fresh) return {};
    AbstractToken* special = nullptr;
    if (ready.empty()) {
        const GridPoint p = RandomPoint(o.width, o.height);
        special = s.PlaceSpecial(p, mode.specials[Platform::Random::Range(0, static_cast<int>(mode.specials.size()))]);
    } else {
        special = ready[Platform::Random::Range(0, static_cast<int>(ready.size()))];
    }
    if (!special) return "no special";
    const GridPoint p = special->Point;
    const std::string name(special->Type().name);
    std::vector<GridPoint> sides;
    for (const GridPoint& d : kSides)
        if (Inside(p + d, o.width, o.height)) sides.push_back(p + d);
    const GridPoint q = sides[Platform::Random::Range(0, static_cast<int>(sides.size()))];
    if (roll < 35) {
        s.control->ActivateBombByDoubleClick(p);
        return "tap " + name + At(p);
    }
    if (roll < 65) {
        AbstractToken* other = b.GetToken(q);
        if (!Touchable(other)) return "none";
        if (!IsSpecial(other)) {
            if (!fresh) return "none";  // keep overlapping actions to the specials already there
            other =
                s.PlaceSpecial(q, mode.specials[Platform::Random::Range(0, static_cast<int>(mode.specials.size()))]);
        }
        const std::string otherName = other ? std::string(other->Type().name) : "?";
        s.scene.swap->SwapTokens(std::vector<GridPoint>{p, q});
        return "swap " + name + At(p) + " with " + otherName + At(q);
    }
    if (roll < 85 || !dynamic_cast<Ctl::BombMatch4Ball*>(special)) {
        AbstractToken* other = b.GetToken(q);
        if (!Touchable(other)) return "none";
        s.scene.swap->SwapTokens(std::vector<GridPoint>{p, q});
        return "swap " + name + At(p) + " with " + std::string(other->Type().name) + At(q);
    }
    const GridPoint d = q - p;
    // The roll marks nothing moving, so the storm waits for its sequence itself.
    s.rolls.push_back(dynamic_cast<Ctl::BombMatch4Ball*>(special)->Run(d));
    return "roll " + name + At(p) + " toward " + At(d);
}

// Token objects still shown but no longer on the board. Collected pieces fly to their goal after leaving it, so
// this is a fault only once their flights are over.
inline std::vector<AbstractToken*> Strays(StormScene& s) {
    std::set<const AbstractToken*> onBoard;
    for (const auto& [p, t] : s.scene.board->Tokens()) onBoard.insert(t);
    std::vector<AbstractToken*> strays;
    for (AbstractToken* t : s.scene.engine->ActiveScene().FindObjectsOfType<AbstractToken>())
        if (!onBoard.count(t) && !t->Object().IsPendingDestroy()) strays.push_back(t);
    return strays;
}

// What is wrong with the settled board, empty when nothing.
inline std::string Check(StormScene& s, bool settled, int errorsBefore) {
    std::string problems;
    auto add = [&](const std::string& text) { problems += (problems.empty() ? "" : "; ") + text; };
    if (!settled) add("did not settle");
    auto& b = *s.scene.board;
    if (s.pop->finished != s.pop->started)
        add(std::to_string(s.pop->started - s.pop->finished) + " pop request(s) unfinished");
    if (s.pop->killedEarly > 0) add(std::to_string(s.pop->killedEarly) + " pop request(s) killed before their end");
    for (const auto& [id, count] : s.pops)
        if (count > 1) add("token " + std::to_string(id) + " popped " + std::to_string(count) + " times");
    if (!b.movingTokens.Empty()) add(std::to_string(b.movingTokens.Count()) + " token(s) still marked moving");
    for (const auto& [p, t] : b.Tokens()) {
        if (!t) continue;
        if (t->isMoving) add("moving flag left on " + std::string(t->Type().name) + At(p));
        if (t->Point != p) add(std::string(t->Type().name) + " at " + At(p) + " thinks it is at " + At(t->Point));
    }
    for (const auto& [p, cell] : b.Cells())
        if (cell && cell->IsVisible() && !b.GetToken(p) && CanBeFed(b, p)) add("empty cell " + At(p));
    std::set<const AbstractToken*> onBoard;
    for (const auto& [p, t] : b.Tokens())
        if (t && !onBoard.insert(t).second) add(std::string(t->Type().name) + " on two cells");
    for (AbstractToken* t : Strays(s)) add("stray " + std::string(t->Type().name) + " object near " + At(t->Point));
    const int errors = Platform::Log::ErrorCount() - errorsBefore;
    if (errors > 0) add(std::to_string(errors) + " error(s) logged");
    return problems;
}

}  // namespace Detail

// Runs the trials on one scene; a failed trial is reported and the level reloaded for the next one.
inline Stats Run(const Mode& mode, const Options& o) {
    Stats stats;
    StormScene s(mode);
    const auto cpuStart = std::chrono::steady_clock::now();
    bool needsReset = true;
    for (int trial = 0; trial < o.trials; ++trial) {
        if (needsReset && !s.Reset(o.width, o.height)) {
            stats.failures.push_back("level did not load");
            break;
        }
        needsReset = false;
        const std::uint32_t seed = o.seed + static_cast<std::uint32_t>(trial);
        Platform::Random::Seed(seed);
        s.pop->started = s.pop->finished = s.pop->killedEarly = 0;
        s.pops.clear();
        s.rolls.clear();
        const int errorsBefore = Platform::Log::ErrorCount();
        // Both board speeds: the nominal one and the bot's quarter time.
        s.scene.core->simulationDurationPerCell = Platform::Random::Range(0, 2) == 0 ? 0.187f : 0.04675f;

        Detail::FillPlain(s, o.width, o.height, s.scene.core->colors);
        const int extra = Platform::Random::Range(1, o.maxSpecials + 1);
        for (int i = 0; i < extra; ++i)
            s.PlaceSpecial(Detail::RandomPoint(o.width, o.height),
                           mode.specials[Platform::Random::Range(0, static_cast<int>(mode.specials.size()))]);
        if (o.dress) o.dress(s, o);

        std::vector<std::string> actions{Detail::Act(s, mode, o, true)};
        ++stats.actions;
        // More actions on the specials still at rest while the first ones are under way.
        for (int more = 0; more < 3 && Platform::Random::Range(0, 10) < 6; ++more) {
            const float wait = Platform::Random::Range(0.02f, 0.4f);
            s.scene.Advance(wait);
            stats.simulatedSeconds += wait;
            const std::string next = Detail::Act(s, mode, o, false);
            if (next.empty()) break;
            actions.push_back("then " + next);
            ++stats.actions;
            ++stats.overlapping;
        }

        // Quiet for a few frames in a row (gravity marks its columns in the pops' last callbacks), and no stray
        // token objects: collected pieces fly to their goal after leaving the board.
        int quietFrames = 0;
        float elapsed = 0;
        const float frame = s.scene.engine->FrameDelta();
        while (elapsed < o.maxSecondsPerTrial && (quietFrames < 6 || !Detail::Strays(s).empty())) {
            s.scene.engine->AdvanceFrames(1);
            elapsed += frame;
            quietFrames = s.Quiet() ? quietFrames + 1 : 0;
        }
        stats.simulatedSeconds += elapsed;
        stats.popRequests += s.pop->started;
        ++stats.trials;

        std::string problems = Detail::Check(s, quietFrames >= 6, errorsBefore);
        if (o.check)
            if (const std::string more = o.check(s); !more.empty()) problems += (problems.empty() ? "" : "; ") + more;
        if (!problems.empty()) {
            std::string line = mode.name + " seed " + std::to_string(seed) + ":";
            for (const auto& a : actions) line += " " + a;
            stats.failures.push_back(line + " -> " + problems);
            needsReset = true;
        }
    }
    stats.cpuSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - cpuStart).count();
    return stats;
}

}  // namespace ComboStorm

/*
 * Brings a board without moves back into play, going from the mildest change to the strongest.
 * Reshuffle permutes the cells of the free plain tokens; when too few are free or no layout passes
 * the rules, ExtremeReshuffle permutes colours in place, then tries a made run, a gun and top
 * honey. The model changes first and the IShuffleController presents the result, so one search
 * serves both the animated and the silent presentation. When a colour, run or honey step of
 * ExtremeReshuffle succeeds, CompleteExtremeReshuffle closes the presentation, pops the runs and
 * steps gravity.
 */
#include "engine/control/ShuffleHandler.h"

#include <algorithm>
#include <array>

#include "engine/control/PopTokensHandler.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/SimpleToken.h"
#include "platform/grid/Collections.h"
#include "platform/random/EngineRandom.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;
using Platform::Log;

namespace {

constexpr int kTries = 20;

// With no colour held by three tokens or more, three random tokens take one level colour, so a run can form.
void ForceColor(const std::vector<AbstractToken*>& tokens, const std::vector<TokenColor>& levelColors) {
    if (tokens.empty() || levelColors.empty()) return;
    std::array<int, 6> counts{};
    for (AbstractToken* t : tokens) {
        // A colour outside the colour list gives a negative index and is left out of the count.
        const int i = AbstractColorToken::IndexOfColor(t->Color());
        if (i >= 0) ++counts[static_cast<std::size_t>(i)];
    }
    // Counts of 2, 2, 1 have a maximum of 2 and go on to the recolouring; 3, 1, 1 returns here
    // with the colours untouched.
    if (*std::max_element(counts.begin(), counts.end()) > 2) return;
    const TokenColor color =
        levelColors[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(levelColors.size())))];
    for (int i = 0; i < 3; ++i)
        tokens[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(tokens.size())))]->SetColor(color);
}

}  // namespace

void ShuffleHandler::Awake() {
    PipelineHandler::Awake();
    if (!popTokensHandler) popTokensHandler = Object().GetComponent<PopTokensHandler>();
}

std::vector<TokenColor> ShuffleHandler::LevelColors() const {
    M3Core* core = CoreOf();
    // The clamp keeps the iterator below within ColorList. Without a core the result is empty,
    // which makes ForceColor and CreateMatch3 do nothing.
    const int n = std::clamp(core ? core->colors : 0, 0, static_cast<int>(AbstractColorToken::ColorList.size()));
    return {AbstractColorToken::ColorList.begin(), AbstractColorToken::ColorList.begin() + n};
}

AbstractToken* ShuffleHandler::FirstOfKind(std::string_view kind) const {
    Quorvane::Match3::Board* b = BoardOf();
    if (!b) return nullptr;
    for (const auto& [point, token] : b->Tokens())
        if (Platform::IsKind(token, kind)) return token;
    return nullptr;
}

void ShuffleHandler::Reshuffle(IShuffleController& controller) {
    Log::Info("RE-SHUFFLE");
    M3Core* core = CoreOf();
    IControl* rules = core ? core->Control() : nullptr;
    if (rules) {
        rules->StopWaitingForHint();
        rules->StopHintAnimation();
    }
    Quorvane::Match3::Board* b = BoardOf();
    if (!b || b->Tokens().empty()) return;

    // The tokens are gathered in a list of their own because the loops below take them out of the
    // model, which must not happen while its token map is being walked.
    std::vector<AbstractToken*> free;
    for (const auto& [point, token] : b->Tokens())
        if (token && token->IsInteractiveAndFree() && dynamic_cast<SimpleToken*>(token)) free.push_back(token);

    // Four free tokens go to the colours-only reshuffle, five are enough to permute cells. If that
    // fails too, matching is switched off only in the editor and only on a board of four tokens or
    // fewer.
    if (free.size() <= 4) {
        if (ExtremeReshuffle(controller)) return;
        if (b->Tokens().size() > 4) return;
        Log::Info("No free tokens, disable reshuffle and match3");
        if (M3Core::IsEditor() && core) {
            core->allowChecks = false;
            core->allowMatch3 = false;
        }
        return;
    }

    controller.OnShuffleStart();
    Log::Info("Reshuffle started! " + std::to_string(free.size()));
    // The cells are noted before any token leaves the model. The same cells are refilled later,
    // token k going to cells[k], so no other cell is touched.
    std::vector<GridPoint> cells;
    cells.reserve(free.size());
    for (AbstractToken* t : free) cells.push_back(t->Point);
    for (AbstractToken* t : free) b->RemoveTokenFromModel(t);

    const std::vector<TokenColor> levelColors = LevelColors();
    for (int attempt = 0; attempt < kTries; ++attempt) {
        Platform::Shuffle(cells);
        // From the second attempt on, the cells still hold the previous layout and must be emptied
        // before the tokens are added again.
        for (const GridPoint& p : cells) b->RemoveTokenFromModelByPoint(p);
        for (std::size_t k = 0; k < free.size(); ++k) b->AddTokenToModel(cells[k], free[k]);
        ForceColor(free, levelColors);
        if (rules) rules->RemoveMatchesBy3(false);
        // Without rules nothing can judge a layout, so the first attempt is accepted.
        // ExtremeReshuffle does the opposite and accepts none.
        if (!rules || rules->IsGoodBoard()) {
            Log::Info("Good reshuffle on " + std::to_string(attempt) + " iteration");
            // Only the accepted layout is presented; the rejected attempts changed the model
            // without asking the controller to move anything.
            for (AbstractToken* t : free) controller.MoveToken(t);
            controller.OnShuffleComplete();
            return;
        }
    }

    // The last rejected layout stays in the model, so the tokens are put on its cells before the
    // colours-only pass starts from there.
    for (AbstractToken* t : free) t->ResetTokenPosition();
    Log::Info("No GOOD reshuffle!");
    ExtremeReshuffle(controller);
    controller.OnShuffleComplete();
}

bool ShuffleHandler::ExtremeReshuffle(IShuffleController& controller) {
    Log::Info("START COLORS_ONLY RESHUFFLE");
    Quorvane::Match3::Board* b = BoardOf();
    M3Core* core = CoreOf();
    if (!b) return false;
    IControl* rules = core ? core->Control() : nullptr;

    // The two lists run in parallel: colored[k] stays on its cell and only receives colors[k], so
    // shuffling colors keeps the number of tokens of each colour until ForceColor steps in.
    std::vector<AbstractToken*> colored;
    std::vector<TokenColor> colors;
    for (const auto& [point, token] : b->Tokens())
        if (token && token->Color() != TokenColor::All) {
            colored.push_back(token);
            colors.push_back(token->Color());
        }

    // With four coloured tokens or fewer, a gun or top honey is tried before any colour is moved.
    // A gun found here settles the result, even when ActivateGuns returns false.
    if (colored.size() < 5) {
        if (FirstOfKind("GunToken")) return ActivateGuns();
        if (RemoveTopHoney()) {
            Log::Info("Removed TOP GOO");
            CompleteExtremeReshuffle(controller);
            return true;
        }
    }

    controller.OnShuffleStart();
    const std::vector<TokenColor> levelColors = LevelColors();
    for (int attempt = 0; attempt < kTries; ++attempt) {
        Platform::Shuffle(colors);
        for (std::size_t k = 0; k < colored.size(); ++k) colored[k]->SetColor(colors[k]);
        ForceColor(colored, levelColors);
        if (rules && rules->IsGoodBoard()) {
            Log::Info("Good reshuffle on COLORS_ONLY " + std::to_string(attempt) + " iteration");
            CompleteExtremeReshuffle(controller);
            return true;
        }
    }

    // After the last failed attempt its colours stay on the tokens, and the run is made from that
    // state.
    if (CreateMatch3()) {
        CompleteExtremeReshuffle(controller);
        return true;
    }
    if (FirstOfKind("GunToken")) return ActivateGuns();
    // FirstOfKind looks at the whole board but RemoveTopHoney only at the top row, so honey lying
    // lower still ends in false.
    if (FirstOfKind("HoneyToken") && RemoveTopHoney()) {
        Log::Info("Removed TOP HONEY");
        CompleteExtremeReshuffle(controller);
        return true;
    }
    return false;
}

bool ShuffleHandler::ActivateGuns() {
    M3Core* core = CoreOf();
    // The cast gives null both when there is no gun and when the token found cannot be activated.
    // The gun is only queued here, not fired.
    auto* gun = dynamic_cast<IActivatableMechanic*>(FirstOfKind("GunToken"));
    if (!gun || !core) return false;
    core->ReadyToActivateTokens.Add(gun);
    return true;
}

bool ShuffleHandler::RemoveTopHoney() {
    Log::Info("TRY REMOVE TOP HONEY");
    Quorvane::Match3::Board* b = BoardOf();
    if (!b) return false;
    // Scans the top row from x = 0 and removes one honey per call, the leftmost. Its column is
    // then marked so that gravity can refill the cell.
    const int y = b->Height() - 1;
    for (int x = 0; x < b->Width(); ++x) {
        if (!Platform::IsKind(b->GetToken({x, y}), "HoneyToken")) continue;
        b->RemoveByPoint({x, y});
        M3Core* core = CoreOf();
        if (auto* gravity = core ? core->Gravity.Get() : nullptr) gravity->MarkColumnForFallDown(x);
        return true;
    }
    return false;
}

void ShuffleHandler::CompleteExtremeReshuffle(IShuffleController& controller) {
    controller.OnShuffleComplete();
    // The colours-only attempts do not clear ready runs as Reshuffle does, so the runs are popped
    // here, before gravity takes its next step.
    if (PopTokensHandler* pop = popTokensHandler.Get()) pop->TryPop();
    M3Core* core = CoreOf();
    if (auto* gravity = core ? core->Gravity.Get() : nullptr) gravity->NextSimulationStep();
}

bool ShuffleHandler::CreateMatch3() {
    Quorvane::Match3::Board* b = BoardOf();
    if (!b) return false;
    const std::vector<TokenColor> levelColors = LevelColors();
    if (levelColors.empty()) return false;
    std::vector<AbstractToken*> plain;
    for (const auto& [point, token] : b->Tokens())
        if (dynamic_cast<SimpleToken*>(token) && token->Color() != TokenColor::All) plain.push_back(token);
    for (AbstractToken* t : plain) {
        // The first plain token that offers a line decides the place; the whole line takes one
        // random level colour and is popped as one run. A token without a line is passed over, and
        // false means that none had one.
        const std::optional<std::vector<GridPoint>> line = t->GetM3Neighbours();
        if (!line) continue;
        const TokenColor color =
            levelColors[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(levelColors.size())))];
        Utils::CollectionUtils::OrderedSet<AbstractToken*> run;
        std::string cells;
        for (const GridPoint& p : *line) {
            AbstractToken* token = b->GetToken(p);
            token->SetColor(color);
            run.Add(token);
            if (!cells.empty()) cells += ", ";
            cells += p.ToString();
        }
        Log::Info("DONE M3 FIX: " + cells);
        if (PopTokensHandler* pop = popTokensHandler.Get()) pop->TryPop(run);
        return true;
    }
    return false;
}

}  // namespace Quorvane::Match3::Control

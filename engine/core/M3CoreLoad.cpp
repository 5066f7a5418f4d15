// Loading and clearing a puzzle, the colour re-weighting and fill that loading uses, and writing the board back.
#include <algorithm>
#include <iterator>
#include <set>

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/IControl.h"
#include "engine/core/IM3UIController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3StartBoosters.h"
#include "engine/core/MechanicNode.h"
#include "engine/core/NPartCoreHandler.h"
#include "engine/core/NewPuzzleJsonAlgorithms.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/TimeLimitFeature.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"

using namespace Quorvane::Match3;

namespace {
// Its length, six, is the upper limit for `colors` on load, and its members are the colours whose
// weight Clear and UpdateColorWeights put back to 100. A colour left out of this list would carry
// a weight of 0 from one level into the next.
const TokenColor kColorOrder[] = {TokenColor::Blue, TokenColor::Green,  TokenColor::Purple,
                                  TokenColor::Red,  TokenColor::Yellow, TokenColor::Orange};

constexpr int kLowestRainbowThreshold = 1;
constexpr int kHighestRainbowThreshold = 99;
constexpr const char* kCurrentLoadFile = "current-load.json";
// This and the two names below are scene object names looked up with Engine::Find. The load
// creates the first one when it is absent; for the other two, absence means there is nothing to
// clear.
constexpr const char* kPuzzleFeatures = "PuzzleFeatures";
constexpr const char* kHowToTutorials = "HowToTutorials";
constexpr const char* kMechanicsRoot = "M3/MECHANICS";

}  // namespace

// A null document is logged and leaves the running puzzle alone. A failed load throws even when
// the previous puzzle was restored, so callers must expect the exception and must not take it to
// mean that the board is empty.
void M3Core::LoadPuzzle(const std::string& name, std::shared_ptr<NewPuzzleJson> document, PartLookup parts) {
    if (!document) {
        Platform::Log::Error("LoadPuzzle: no document for " + name);
        return;
    }
    // A document can pass parsing and still fail while the board is built (a cell mechanic without its
    // level): the half-built board is cleared and the puzzle that ran before is loaded again, so a bad file
    // never leaves a broken board or a broken "current-load.json" behind.
    std::shared_ptr<NewPuzzleJson> previous = _puzzle;
    // Copied by value because LoadPuzzleSteps overwrites the document, the name and the lookup
    // mode before it reaches any step that depends on the board.
    const std::string previousName = puzzleName;
    const PartLookup previousParts = _partLookup;
    try {
        LoadPuzzleSteps(name, std::move(document), parts);
    } catch (const std::exception& e) {
        Platform::Log::Error("LoadPuzzle: " + name + ": " + e.what());
        Clear();
        // Clear does not touch _puzzle, so the failed document is dropped here. With nothing to
        // restore, the core is left without a puzzle and Rebuild does nothing.
        _puzzle = nullptr;
        if (previous) {
            try {
                // This is a restart, not a resume: the steps run Clear again, and the elapsed
                // time, rainbow meter and egg counter begin at zero. It also writes the previous
                // document back over the copy on disk.
                LoadPuzzleSteps(previousName, previous, previousParts);
            } catch (const std::exception& again) {
                Platform::Log::Error("LoadPuzzle: " + previousName + " could not be restored: " + again.what());
                Clear();
                _puzzle = nullptr;
            }
        }
        // The inner handler has ended by now, so this rethrows the first failure, not the one from
        // the restore.
        throw;
    }
}

void M3Core::LoadPuzzleSteps(const std::string& name, std::shared_ptr<NewPuzzleJson> document, PartLookup parts) {
    // 1-3: the document, its copy on disk, the handler chosen from the name.
    _puzzle = std::move(document);
    // Rebuild passes puzzleName itself as `name`, so this can be a self-assignment, which
    // std::string allows.
    puzzleName = name;
    _partLookup = parts;
    FileUtils_M3Core::SafeWriteToFile(*_puzzle, kCurrentLoadFile);
    // Create takes no arguments, so the name has to be stored first. Since the handler is replaced
    // before Clear, ClearTargets and ClearSteps run on the new handler, not on the previous
    // puzzle's.
    NPartCoreHandler = NPartCoreHandler::Create();
    // 4-5
    Clear();
    // A load needs a board: it is used without a null check, unlike gravity, the control and the
    // UI controller.
    Quorvane::Match3::Board* b = Board();
    b->SetUp(*_puzzle, Pool.Get());
    // 6-7, kept within the ranges the HUD's counters edit: the rainbow meter subtracts its threshold and the
    // refill picks among the first `colors` colours.
    colors = std::clamp(_puzzle->colors, 1, static_cast<int>(std::size(kColorOrder)));
    // A file value of 0 becomes 1 and 150 becomes 99. A threshold of 0 would leave the meter
    // unchanged when subtracted. The document keeps its own number, but GetNewPuzzleJson later
    // writes the clamped one.
    maxRainbowValue = std::clamp(_puzzle->maxRainbowValue, kLowestRainbowThreshold, kHighestRainbowThreshold);
    // Moves and goals are set after Clear because Clear calls ClearTargets and ClearSteps on this
    // same handler.
    NPartCoreHandler->SetSteps(*_puzzle);
    NPartCoreHandler->SetTargets(*_puzzle);
    NPartCoreHandler->SetStepsRelease(*_puzzle);
    NPartCoreHandler->SetTargetsRelease(*_puzzle);
    // 8-10
    if (auto* g = Gravity.Get()) g->Clear();
    // Clear leaves Mechanics alone, so without this the previous level's keys would survive beside
    // the new ones.
    Mechanics.clear();
    for (const auto& [key, mechanic] : _puzzle->Mechanics) Mechanics[key] = mechanic;
    M3Gravity::UpdateTokenWeights();
    // 11-14
    UpdateStepsView();
    UpdateTargetsView();
    if (_uiController) _uiController->UpdateTimeView();
    if (auto* g = Gravity.Get()) g->TEST_Map.clear();
    // 15-18: cells, tokens, cell mechanics, walls.
    b->LoadCells();
    b->LoadTokens(*_puzzle);
    b->LoadCellMechanics(*_puzzle);
    BoardMechanics().UpdateDividerKeysAndCellBorderMasks();
    // 19-21
    UpdateColorWeights(true);
    // Runs after the colour scan, so UpdateColorWeights has seen the loaded tokens but none of
    // those added here.
    WaterfallTokensFill(*_puzzle);
    // A board with any token is settled in place: matches go first, then a move is ensured, since
    // removing matches could undo a move found earlier. A board still empty after the fill is left
    // to gravity.
    if (!b->Tokens().empty()) {
        if (auto* c = Control()) {
            c->RemoveMatchesBy3(true);
            c->EnsureMoveAvailable();
            c->SetUpWaitingForShake();
        }
    } else if (auto* g = Gravity.Get()) {
        g->FallDownColumns();
    }
    // 22-24
    OnVisualBordersUpdate();
    if (_uiController) _uiController->OnLoad();
    if (auto* c = Control()) c->OnPuzzleLoaded();
    // 25: the time limit lives under "PuzzleFeatures" until the next Clear.
    if (maxTime > 0) {
        auto& engine = Platform::Engine::Instance();
        // Clear destroys this object's children but not the object, so a later timed level can
        // find and reuse it.
        Platform::SceneObject* features = engine.Find(kPuzzleFeatures);
        if (!features) features = engine.CreateObject(kPuzzleFeatures);
        if (auto* node = TimeLimitPuzzleFeatureNode::Instance(); node && node->feature)
            engine.Instantiate(node->feature, features);
        else
            Platform::Log::Error("LoadPuzzle: no time-limit feature template");
    }
    // 26
    if (_startBoosters) _startBoosters->AddBoosters();
    OnPuzzleLoaded();
}

bool M3Core::HowToTutorialStarted() const {
    if (!Platform::Engine::Exists()) return false;
    const Platform::SceneObject* tutorials = Platform::Engine::Instance().Find(kHowToTutorials);
    if (!tutorials) return false;
    // A child already waiting for destruction does not count, so a lesson that is just closing is
    // not taken for a running one.
    for (const auto& child : tutorials->Children())
        if (!child->IsPendingDestroy()) return true;
    return false;
}

// Keeps _puzzle, puzzleName, Mechanics and the event listeners. The tutorial test must stay ahead
// of the DestroyChildren calls near the end: once the lesson is gone, allowChecks would stay false
// outside the editor.
void M3Core::Clear() {
    // 1-5
    allowMatch3 = true;
    // A how-to lesson left half-way would keep the next puzzle from its hints and its win.
    if (IsEditor() || HowToTutorialStarted()) allowChecks = true;
    ZenMode = false;
    for (TokenColor c : kColorOrder) _colorWeights[c] = 100;
    skipFinalAnimation = false;
    isTimeRunning = false;
    CanShowOutOfMovesView = true;
    _eggCounter = 0;
    Collectables.clear();
    if (!IsEditor()) simulationDurationPerCell = 0.187f;
    // 6-8
    goingToJump.Clear();
    // This set and goingToJump hold raw token pointers, so they are emptied before the board
    // clears its tokens.
    GoingToPopAttempt.Clear();
    AllowedPoints.Clear();
    OnDownListeners.clear();
    if (ClearReshufflePresentation) ClearReshufflePresentation();
    if (NPartCoreHandler) NPartCoreHandler->ClearTargets();
    // 9-11
    if (auto* b = Board()) b->Clear();
    if (auto* c = Control()) {
        c->StopWaitingForHint();
        c->StopHintAnimation();
        c->Clear();
    }
    if (_uiController) {
        _uiController->Clear();
        _uiController->OnPrepareToKillTwins();
    }
    // 12: no running tween may complete into the next puzzle.
    if (Platform::Engine::Exists()) Platform::Engine::Instance().Tweens().KillAll(false);
    // 13-15
    ReadyToActivateTokens.Clear();
    if (NPartCoreHandler) NPartCoreHandler->ClearSteps();
    currentTime = 0.0f;
    currentRainbowValue = 0;
    UpdateStepsView();
    // 16-17
    if (Platform::Engine::Exists()) {
        auto& engine = Platform::Engine::Instance();
        if (auto* tutorials = engine.Find(kHowToTutorials)) engine.DestroyChildren(tutorials, true);
        if (auto* features = engine.Find(kPuzzleFeatures)) engine.DestroyChildren(features, true);
    }
    ClearNodes();
}

void M3Core::ClearNodes() {
    if (!Platform::Engine::Exists()) return;
    auto& engine = Platform::Engine::Instance();
    Platform::SceneObject* root = engine.Find(kMechanicsRoot);
    if (!root) return;
    // Objects are collected first and destroyed afterwards, because destroying one during the walk
    // could change the child list being iterated.
    std::vector<Platform::SceneObject*> doomed;
    for (const auto& child : root->Children())
        for (auto* node : child->GetComponents<AbstractMechanicBehaviour>()) {
            node->ClearRecycleBins();
            doomed.push_back(child.get());
            // Leaves the inner loop only. One behaviour is enough to mark the child; a second
            // would list the same object twice and destroy it twice.
            break;
        }
    for (auto* obj : doomed) engine.DestroyNow(obj);
}

// A colour with a DuplicatorToken on the board gets weight 0: with a red one, Red is 0 and the
// other five stay at 100. With removeColors, tokens of such colours are also recoloured, except
// those in a FixedColorCell or under Dirt. It reads the live board, so tokens and cell mechanics
// must be loaded first.
void M3Core::UpdateColorWeights(bool removeColors) {
    for (TokenColor c : kColorOrder) _colorWeights[c] = 100;
    auto* b = Board();
    if (!b) return;
    std::vector<TokenColor> disabled;
    for (const auto& [point, token] : b->Tokens()) {
        if (!token || token->TypeName() != "DuplicatorToken") continue;
        _colorWeights[token->Color()] = 0;
        if (std::find(disabled.begin(), disabled.end(), token->Color()) == disabled.end())
            disabled.push_back(token->Color());
    }
    if (!removeColors || disabled.empty()) return;
    std::vector<AbstractToken*> recolour;
    for (const auto& [point, token] : b->Tokens()) {
        if (!token || std::find(disabled.begin(), disabled.end(), token->Color()) == disabled.end()) continue;
        CellController* cell = b->GetCell(point);
        if (cell && cell->GetLevel("FixedColorCell") >= 1) continue;
        if (token->GetLevel("Dirt") >= 1) continue;
        recolour.push_back(token);
    }
    // Recolouring waits until the scan is over, so the token map is not walked while tokens
    // change. No colour is named here, and the disabled colours already have weight 0.
    for (AbstractToken* token : recolour) token->InitColor(std::nullopt, false);
}

void M3Core::WaterfallTokensFill(const NewPuzzleJson& document) {
    auto* b = Board();
    if (!b) return;
    const auto points = NewPuzzleJsonAlgorithms::FindAccessibleCells(document, true, &b->Tokens());
    for (const GridPoint& p : points) {
        // Fills gaps only: a point that already has a token is skipped, so tokens placed by the
        // document are kept.
        if (b->GetToken(p)) continue;
        b->AddByPoint(p, "SimpleToken", std::nullopt, nullptr);
    }
}

// Builds a new document from the live state and leaves _puzzle unchanged. Without a board, the
// size keeps its default and no cells or tokens are written.
std::shared_ptr<NewPuzzleJson> M3Core::GetNewPuzzleJson() const {
    auto document = std::make_shared<NewPuzzleJson>();
    auto* b = Board();
    if (b) {
        document->width = b->Width();
        document->height = b->Height();
    }
    document->maxSteps = maxSteps;
    document->maxTime = maxTime;
    document->colors = colors;
    document->maxRainbowValue = maxRainbowValue;
    for (const auto& t : targets)
        if (t) document->targets.push_back(t->ToPuzzleTarget());
    // Must follow the moves and goals above, because it reduces the totals already written to the
    // document.
    WriteOwnPart(*document);
    if (b) {
        // A cell may return no record and is then left out, while each non-null token is written.
        for (const auto& [point, cell] : b->Cells())
            if (cell)
                if (auto record = cell->ToJson()) document->cells.push_back(*record);
        for (const auto& [point, token] : b->Tokens())
            if (token) document->tokens.push_back(token->ToJson());
    }
    for (const auto& [key, mechanic] : Mechanics) document->Mechanics[key] = mechanic;
    return document;
}

void M3Core::WriteOwnPart(NewPuzzleJson& document) const {
    // While the parts of a two-part level run, moves and goals are those of both parts; each part's file keeps its
    // own. The part before the running one: the second part of a first part, the base of a second part.
    const std::size_t pieces = M3FileUtils::SplitName(puzzleName).size();
    const NewPuzzleJson* other = nullptr;
    bool ownIsFirst = true;
    // Two name pieces mean a first part. Three mean a second part only if the running handler is
    // also a Part2CoreHandler; otherwise the totals are written unchanged.
    if (pieces == 2 && _part2Json) {
        other = _part2Json.get();
    } else if (pieces == 3 && _basePuzzleJson && dynamic_cast<Part2CoreHandler*>(NPartCoreHandler.get())) {
        other = _basePuzzleJson.get();
        ownIsFirst = false;
    }
    if (!other || !_puzzle || other == _puzzle.get()) return;
    // With 35 moves in total and 15 in the other part, 20 are written. If the total has been
    // lowered to 10, the result stops at 0 instead of going negative.
    document.maxSteps = std::max(0, document.maxSteps - other->maxSteps);
    document.targets = N2PartPuzzleHandler::OwnPartTargets(document.targets, *_puzzle, *other, ownIsFirst);
}

// Reloads the stored document at the board's current size, so changes on the live board that were
// not written to _puzzle are lost. Tokens outside the new size are erased first: at width 8, x = 7
// stays and x = 8 goes.
void M3Core::Rebuild() {
    auto* b = Board();
    if (!b || !_puzzle) return;
    _puzzle->width = b->Width();
    _puzzle->height = b->Height();
    auto& tokens = _puzzle->tokens;
    tokens.erase(std::remove_if(tokens.begin(), tokens.end(),
                                [&](const JsonToken& t) { return t.x >= b->Width() || t.y >= b->Height(); }),
                 tokens.end());
    LoadPuzzle(puzzleName, _puzzle, _partLookup);
}

void M3Core::SetDummyValues() {
    if (auto* b = Board()) b->SetDummyValues();
    _puzzle = std::make_shared<NewPuzzleJson>();
    colors = 5;
}

void M3Core::OnVisualBordersUpdate() {
    VisualBordersUpdateEvent.Raise();
    // The event is raised even without a core or board; only the redraw depends on them.
    if (M3Core* core = Instance())
        if (auto* b = core->Board()) b->UpdateVisualBordersOfTokens();
}

void M3Core::OnPuzzleLoaded() {
    PuzzleLoadedEvent.Raise();
}

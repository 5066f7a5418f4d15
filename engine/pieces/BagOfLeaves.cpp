/*
 * Bursts two kinds of sack over their blast area: one lays leaves with treasures beneath, the
 * other grows ivy. The leaf burst gathers the area's visible cells that hold no treasure, lets
 * PairUp draw neighbouring pairs from them, then writes cover and treasure levels to the cells. If
 * fewer pairs fit than the bag stands for, the shortfall is taken off the level's goal. Both
 * bursts play their sound even without a board, but change nothing then.
 */
#include "engine/pieces/BagOfLeaves.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "engine/core/Board.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/IM3UIController.h"
#include "engine/core/IPuzzleTargetHandler.h"
#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/core/Log.h"
#include "platform/grid/Collections.h"
#include "platform/random/EngineRandom.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

// The position in this list is the direction index kept in TreasurePair and handed to the
// treasure, so the order must stay North, East, South, West.
constexpr std::array<GridPoint, 4> kDirections{GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W};

// Levels 3, 2 and 1 show one, two and three leaves' worth of bag.
std::string BagSprite(const char* prefix, int level) {
    // Level 3 gives 4 - 3 = 1 and level 1 gives 3; the clamp keeps level 0 at picture 3 instead of
    // a fourth one.
    return prefix + std::to_string(std::clamp(4 - level, 1, 3));
}

CellController* OpenCell(Board& board, GridPoint p) {
    CellController* cell = board.GetCell(p);
    return cell && cell->IsVisible() ? cell : nullptr;
}

// Takes the missing treasures off the first Treasures goal: with 3 pairs placed, an amount of 12
// becomes 12 - (4 - 3) = 11.
void ShortOfTreasures(int pairs) {
    Platform::Log::Info("Couldn't fit all 4 treasures! " + std::to_string(pairs));
    Platform::Log::Info("UPDATING TARGET:");
    M3Core* core = M3Core::Instance();
    if (!core) return;
    for (const auto& goal : core->targets) {
        if (!goal || goal->Type() != PuzzleTargetType::Treasures) continue;
        Platform::Log::Info("TARGET was: " + std::to_string(goal->amount));
        goal->amount -= BagOfLeaves::kTreasures - pairs;
        Platform::Log::Info("TARGET now: " + std::to_string(goal->amount));
        break;
    }
    if (IM3UIController* display = core->UIController()) display->SetTargetText(core->targets);
}

}  // namespace

std::vector<BagOfLeaves::TreasurePair> BagOfLeaves::PairUp(const std::vector<GridPoint>& candidates) {
    std::vector<TreasurePair> pairs;
    std::vector<GridPoint> pool = candidates;
    auto& rng = Platform::EngineRandom::Global();
    // An attempt whose cell has no free neighbour is spent without changing the pool, so fewer
    // than four pairs can come back even where more would fit.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (static_cast<int>(pairs.size()) >= kTreasures || pool.size() < 2) break;
        const GridPoint p = pool[static_cast<std::size_t>(rng.Range(0, static_cast<int>(pool.size())))];
        std::array<int, 4> order{0, 1, 2, 3};
        Platform::Shuffle(order);
        for (int d : order) {
            const GridPoint q = p + kDirections[static_cast<std::size_t>(d)];
            auto other = std::find(pool.begin(), pool.end(), q);
            if (other == pool.end()) continue;
            pairs.push_back({p, d});
            // Both cells leave the pool, so pairs never overlap. The first erase shifts the
            // elements, which is why the second cell is searched for afresh.
            pool.erase(other);
            pool.erase(std::find(pool.begin(), pool.end(), p));
            break;
        }
    }
    return pairs;
}

void BagOfLeaves::UpdateView() {
    PieceUtils::ShowSprite(sprite, BagSprite("BigBag", _level));
}

void BagOfLeaves::BoomImpl() {
    PieceUtils::PlaySavedSound();
    Board* b = board();
    if (!b) return;
    const std::vector<GridPoint> area = BlastArea();
    const std::set<GridPoint> inArea(area.begin(), area.end());

    // A treasure has its level on one cell but covers others too, so checking levels alone would
    // let a new one overlap its far half.
    std::set<GridPoint> treasured;
    for (const auto& [p, cell] : b->Cells()) {
        if (!cell || (*cell)["TreasureCell"] <= 0) continue;
        if (auto* treasure = dynamic_cast<const ITreasureMechanic*>(cell->TryGetMechanic("TreasureCell")))
            for (const GridPoint& q : treasure->CoveredPoints()) treasured.insert(q);
    }
    std::vector<GridPoint> candidates;
    for (const GridPoint& p : area) {
        const CellController* cell = OpenCell(*b, p);
        if (cell && (*cell)["TreasureCell"] == 0 && !treasured.contains(p)) candidates.push_back(p);
    }

    const std::vector<TreasurePair> pairs = PairUp(candidates);
    if (static_cast<int>(pairs.size()) < kTreasures) ShortOfTreasures(static_cast<int>(pairs.size()));

    // Leaves are thicker where the whole cross around a cell lies in the (board-clipped) blast area.
    for (const GridPoint& p : candidates) {
        // Tested against the whole area rather than the candidates, so a neighbour that already
        // holds a treasure still counts. In a full 3 by 3 area just the centre gets 2.
        const bool enclosed = std::all_of(kDirections.begin(), kDirections.end(),
                                          [&](GridPoint d) { return inArea.contains(p + d) && b->GetCell(p + d); });
        b->GetCell(p)->SetLevel("CoverCell", enclosed ? 2 : 1);
    }
    for (const TreasurePair& pair : pairs) {
        CellController* cell = b->GetCell(pair.point);
        cell->SetLevel("TreasureCell", 1);
        if (auto* treasure = dynamic_cast<ITreasureMechanic*>(cell->TryGetMechanic("TreasureCell")))
            treasure->SetDirectionIndex(pair.direction % 4);
    }
}

void SackOfIvy::UpdateView() {
    PieceUtils::ShowSprite(sprite, BagSprite("VineBigBag", _level));
}

void SackOfIvy::BoomImpl() {
    PieceUtils::PlaySavedSound();
    Board* b = board();
    if (!b) return;
    // Cells that already have ivy keep their level. The goal is updated after the loop, when the
    // new ivy is in place.
    for (const GridPoint& p : BlastArea())
        if (CellController* cell = OpenCell(*b, p); cell && (*cell)["Ivy"] == 0) cell->SetLevel("Ivy", 1);
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Ivy, false, false, false);
}

}  // namespace Quorvane::Match3

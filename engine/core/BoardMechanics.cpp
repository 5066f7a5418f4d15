/*
 * Keeps one process-wide pointer to the board mechanics and falls back to a stateless object that
 * answers false to each question, so callers get a usable reference without a null check.
 */
#include "engine/core/BoardMechanics.h"

namespace Quorvane::Match3 {

namespace {

class NoBoardMechanics final : public IBoardMechanics {
public:
    bool IsThereBorderBetween(Platform::GridPoint, Platform::GridPoint) const override { return false; }
    bool IsThereBorderBetweenWith(Platform::GridPoint, Platform::GridPoint) const override { return false; }
    bool IsThereBorderBetweenDiagAndOrthCases(Platform::GridPoint, Platform::GridPoint) const override { return false; }
    bool IsThereBorderWith(const CellController*, Platform::GridPoint) const override { return false; }
    void UpdateDividerKeysAndCellBorderMasks() override {}
    bool IsUnderCover(Platform::GridPoint) const override { return false; }
    void UpdateAllTreasures() override {}
};

NoBoardMechanics& Silent() {
    static NoBoardMechanics silent;
    return silent;
}

// Returns a reference to the pointer itself, so one function serves both reading and assignment.
IBoardMechanics*& Registered() {
    static IBoardMechanics* registered = nullptr;
    return registered;
}

}  // namespace

IBoardMechanics& BoardMechanics() {
    IBoardMechanics* registered = Registered();
    // The pointer is read on each call, so a registration takes effect at once, but a reference
    // kept from earlier still names the previous object.
    return registered ? *registered : Silent();
}

void RegisterBoardMechanics(IBoardMechanics* mechanics) {
    Registered() = mechanics;
}

}  // namespace Quorvane::Match3

// A grass layer on one cell (one or two layers) that hides treasures: each pop that clears the cell's token takes
// a layer. Owned by its cell's mechanics ("CoverCell"); the treasure node reacts to the pops and reveals treasures.
#pragma once

#include <string>
#include <vector>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/Capabilities.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/MechanicSubscriptions.h"

namespace Quorvane::Match3 {

class CoverCellIntMechanic : public AbstractCellIntMechanic, public ICanChangeLevelMechanic {
public:
    explicit CoverCellIntMechanic(CellController* cell);

    int IntValue() const override { return _intValue; }
    void SetIntValue(int value) override { AbstractIntMechanic::SetIntValue(value); }
    int ValuesLimit() const override { return 3; }
    std::string MechanicKey() const override { return "CoverCell"; }
    void UpdateMechanicView() override;
    void Clear() override;
    void OnSelectedInToolbar() override;

    /// The level-indexed view shared by the cell layers: the part under `partKey` is replaced by one made from
    /// templates[level - 1] at local (0, 0, 0), or removed at level 0.
    static void UpdateCoverView(CellController& cell, const std::string& partKey, int level,
                                const std::vector<Platform::ObjectTemplate>* templates,
                                const CellLayerParts::PartInit& init = {});
    /// The editor's grass tools: one grass layer more or less on every visible cell without water.
    static void AddGrassButtons();
    /// The palette tiles of grass, both treasures and the bag of leaves.
    static void AddTreasureTiles();

private:
    MechanicSubscriptions _cellEvents;
};

}  // namespace Quorvane::Match3

// Two on/off cell marks that change how the engine treats a cell: a fixed-colour cell keeps the colour the level
// file gave its token; a productive cell is a spawn point that gravity refills the column below from. Owned by the
// cell's mechanics ("FixedColorCell", "ProductiveCell"); their marks come from the cell node.
#pragma once

#include <string>

#include "engine/core/AbstractMechanic.h"

namespace Quorvane::Match3 {

class FixedColorCellIntMechanic : public AbstractCellIntMechanic {
public:
    using AbstractCellIntMechanic::AbstractCellIntMechanic;

    int ValuesLimit() const override { return 2; }
    std::string MechanicKey() const override { return "FixedColorCell"; }
    void UpdateMechanicView() override;
    /// The token on the cell takes the colour of its record in the level file.
    void LoadArgsInternal(const JsonArgs& args) override;
};

class ProductiveCellIntMechanic : public AbstractCellIntMechanic {
public:
    using AbstractCellIntMechanic::AbstractCellIntMechanic;

    int ValuesLimit() const override { return 2; }
    std::string MechanicKey() const override { return "ProductiveCell"; }
    void UpdateMechanicView() override;
};

}  // namespace Quorvane::Match3

// What status effects offer the damage rules: a shield that reduces incoming damage, a booster that raises a weapon
// hit. Implemented by the status components that put themselves on a unit.
#pragma once

namespace Mirelock::Battlefield::Board::Knight {

class IShield {
public:
    virtual ~IShield() = default;
    /// The damage that gets through.
    virtual int Apply(int damage) = 0;
};

class IDamageBooster {
public:
    virtual ~IDamageBooster() = default;
    /// The raised damage of one hit.
    virtual int Apply(int damage) = 0;
};

}  // namespace Mirelock::Battlefield::Board::Knight

// The match bombs left behind by runs of four to seven, and the rainbow, in the least form the classic control's
// maker table needs. Owned by the controls subsystem; their blasts and effects come with the bombs' own work.
#pragma once

#include <string>

#include "engine/control/IBombLockable.h"
#include "engine/core/AbstractToken.h"

namespace Quorvane::Match3::Control {

// A token that goes off: interactive bombs can be fired, formed ones lock while their pop runs.
class BombTokenBase : public AbstractToken, public IBombLockable {
    PLATFORM_TYPE(BombTokenBase, AbstractToken, "Quorvane.Match3.Control.BombTokenBase")

public:
    bool _isBombLocked = false;
    std::shared_ptr<PopContext> _bornFrom;

    bool IsBomb() const override { return true; }
    bool CanExplode() const override { return true; }
    // Until the bombs' own blasts land, a bomb takes only its own cell.
    OrderedSet<Platform::GridPoint> SelectVictims() override;
    void Clear() override;

    bool IsBombLocked() const override { return _isBombLocked; }
    void SetBombLocked(bool value) { _isBombLocked = value; }
    void ShowAppearenceFx() override { AbstractToken::ShowAppearenceFx(); }
    void InitBomb(PopContext& context) override;
};

// One class per run length, so that the kind name of a made bomb is its class name.
template <int Length>
class BombMatch : public BombTokenBase {
public:
    static constexpr int RunLength = Length;
    int BombPrice() const override { return Length - 3; }
};

class BombMatch4 : public BombMatch<4> {
    PLATFORM_TYPE(BombMatch4, BombTokenBase, "Quorvane.Match3.Control.BombMatch4")
};
class BombMatch5 : public BombMatch<5> {
    PLATFORM_TYPE(BombMatch5, BombTokenBase, "Quorvane.Match3.Control.BombMatch5")
};
class BombMatch6 : public BombMatch<6> {
    PLATFORM_TYPE(BombMatch6, BombTokenBase, "Quorvane.Match3.Control.BombMatch6")
};
class BombMatch7 : public BombMatch<7> {
    PLATFORM_TYPE(BombMatch7, BombTokenBase, "Quorvane.Match3.Control.BombMatch7")
};

// Clears one colour when swapped with a coloured token, the whole board when swapped with another rainbow.
class RainbowToken : public BombTokenBase {
    PLATFORM_TYPE(RainbowToken, BombTokenBase, "Quorvane.Match3.Control.RainbowToken")

public:
    bool IsRainbow() const override { return true; }
    // It goes off only next to a free coloured token.
    bool CanExplode() const override;

    // Itself first, then every free token of the other's colour; none when the other has no colour.
    std::optional<OrderedSet<AbstractToken*>> SelectRainbowVictims(AbstractToken* other) const;
    // Its own cell first, then every visible cell of the board.
    OrderedSet<Platform::GridPoint> SelectDoubleRainbowVictims() const;
};

// Registers the bomb component types for templates; safe to call more than once.
void RegisterBombComponentTypes();

}  // namespace Quorvane::Match3::Control

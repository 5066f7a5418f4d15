// A flasher on a plain token: once the board settles after each of the player's moves, its token cross-fades to
// another colour of the level. Owned by its token's mechanic table; the per-move work runs in FlasherBehaviour on
// its view part, and FlasherMechanicNode holds the view and the refill rule.
#pragma once

#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/mechanics/OverlaySetting.h"

namespace Quorvane::Match3 {

class FlasherIntMechanic : public AbstractTokenIntMechanic {
public:
    using AbstractTokenIntMechanic::AbstractTokenIntMechanic;

    std::string MechanicKey() const override { return "Flasher"; }
    /// Editor: on and off; turning it on registers the puzzle's flasher setting.
    void Toggle() override;
    void RunOnEditorInsert() override { TryInit(); }
    void UpdateMechanicView() override;
    /// The level is taken only on a coloured token or a palette placeholder.
    void LoadArgsInternal(const JsonArgs& args) override;

    /// The puzzle setting "Flasher" {"freq": 5} when the puzzle has none.
    static void TryInit();
};

// The puzzle's flasher setting as the editor registers it: removing it takes every flasher off the board.
class FlasherJsonMechanic : public OverlayJsonMechanic {
public:
    explicit FlasherJsonMechanic(const JsonIntMap& values) : OverlayJsonMechanic("Flasher", values) {}
};

}  // namespace Quorvane::Match3

// Dirt on a token: a dirty token still falls, matches and swaps, but a match holding one makes the whole match dirty
// and dirty tokens do not count for their collect goal; bombs and the pickaxe wash it off. Owned by its token's
// mechanic table; DirtMechanicNode holds the view and the board-wide rules.
#pragma once

#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/mechanics/OverlaySetting.h"

namespace Quorvane::Match3 {

class DirtIntMechanic : public AbstractTokenIntMechanic {
public:
    using AbstractTokenIntMechanic::AbstractTokenIntMechanic;

    std::string MechanicKey() const override { return "Dirt"; }
    /// Editor: on and off; turning it on registers the puzzle's dirt setting.
    void Toggle() override;
    void RunOnEditorInsert() override { TryInit(); }
    void UpdateMechanicView() override;
    void SetArgs(JsonArgs& args) override;
    /// A dirty token loaded from the level file takes the file's colour for its cell.
    void LoadArgsInternal(const JsonArgs& args) override;

    /// The puzzle setting "Dirt" {"freq": 5} when the puzzle has none.
    static void TryInit();
};

// The puzzle's dirt setting as the editor registers it: removing it washes every token on the board.
class DirtJsonMechanic : public OverlayJsonMechanic {
public:
    explicit DirtJsonMechanic(const JsonIntMap& values) : OverlayJsonMechanic("Dirt", values) {}
};

}  // namespace Quorvane::Match3

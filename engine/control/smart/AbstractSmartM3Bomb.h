// Base of the smart mode's bombs: a coloured piece that matches in runs and goes off when popped, with the
// lock overlay and the two-bomb combo set-up that any control uses. Owned by the controls subsystem.
#pragma once

#include <string>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/IBombLockable.h"
#include "engine/core/OrderedSet.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3::Control {

class AbstractSmartM3Bomb : public Quorvane::Match3::AbstractColorToken, public IBombLockable {
    PLATFORM_TYPE(AbstractSmartM3Bomb, Quorvane::Match3::AbstractColorToken,
                  "Quorvane.Match3.Control.AbstractSmartM3Bomb")

public:
    // ---- fields, in declared order ----
    bool _isBombLocked = false;
    AbstractSmartM3Bomb* _bombB = nullptr;  // the partner given to SetCharges
    int _charges = 1;                       // 0 passive partner, 2 or 3 active bomb of a same-kind combo
    std::string _comboBomb;                 // partner class name of a mixed combo; empty otherwise
    TokenColor _comboColor = TokenColor::All;
    Platform::GridPoint _comboBombPoint;
    bool _comboBombIsHorizontal = false;

    // A new random colour of the level, charge 1, no partner; the other combo fields keep their values.
    void Clear() override;
    bool IsBombLocked() const override { return _isBombLocked; }
    // Shows or removes the "bombLock" overlay with the flag.
    void SetBombLocked(bool value) override;
    void ShowAppearenceFx() override { AbstractToken::ShowAppearenceFx(); }
    // Every kind takes the colour of the first token of the run that made it; kinds call this base first.
    void InitBomb(PopContext& bombGenContext) override = 0;

    // ---- combo set-up ----
    void SetCharges(int charges, AbstractSmartM3Bomb* bombB);
    // Records the partner of a mixed combo (class name, cell, colour, rocket orientation); charges stay.
    void SetComboWith(AbstractSmartM3Bomb* comboBomb);

    int Charges() const { return _charges; }
    AbstractSmartM3Bomb* BombB() const { return _bombB; }
    const std::string& ComboBomb() const { return _comboBomb; }

    // Sets off every rainbow standing on one of the points; a blast never takes a free rainbow itself.
    static void CheckRainbowPop(const Utils::CollectionUtils::OrderedSet<Platform::GridPoint>& points);

protected:
    // 1 s when the pop that took this bomb was a rainbow launch, else 0.
    float RainbowLaunchDelay() const;
    // The bomb's cell carries the "Carpet" mechanic above level 0.
    bool IsOnCarpet() const;
};

}  // namespace Quorvane::Match3::Control

// The smart mode's boom bomb, made by L and T runs: blasts the cells around it when popped and again, through
// the BoomBombFinal it leaves, once the board rests. Owned by the controls subsystem; a template of
// SmartM3MechanicNode.
#pragma once

#include <string>

#include "engine/control/smart/AbstractSmartM3Bomb.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Quorvane::Match3::Control {

class BoomBomb : public AbstractSmartM3Bomb {
    PLATFORM_TYPE(BoomBomb, AbstractSmartM3Bomb, "Quorvane.Match3.Control.BoomBomb")

public:
    using PointSet = Utils::CollectionUtils::OrderedSet<Platform::GridPoint>;

    // ---- fields ----
    std::string _testBombTokenName;           // the bomb to place for a run this bomb led
    Platform::Ref<AbstractToken> _testToken;  // the neighbour whose removal is awaited

    // ---- replaced operations, in slot order ----
    // The colour token's pop notice, then the first blast.
    void OnPop() override;
    void UpdateSpriteColor() override;
    void InitBomb(PopContext& bombGenContext) override { AbstractSmartM3Bomb::InitBomb(bombGenContext); }

    void Boom();
    // Its own cell, then three rows and columns with a rocket partner, else the area of its charges.
    PointSet GetTargetPoints();
    // Adds nothing for charges 0 or less, the 8 cells around with 1, and the 5x5 square too with 2 or more.
    static void GetBombPoints(Platform::GridPoint point, PointSet& bombPoints, int charges);

    // The pop removed the bomb: leaves the second blast and places the bomb of the run it led.
    void OnRemovedByPop();
    // The awaited neighbour was removed by a pop.
    void TestHandler();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaceRunBomb(Platform::GridPoint cell);
    Platform::EventToken _removedByPopToken{};
    Platform::EventToken _testTokenSubscription{};
};

}  // namespace Quorvane::Match3::Control

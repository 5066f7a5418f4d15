// The prayer booster's action: a blessing text, then every fallen hero of the save comes back with a share of its
// maximum hit points. A component of the "PrayerBooster" card; the defeat window's revive runs it with its own share.
#pragma once

#include "game/battle/booster/BoosterActions.h"

namespace Mirelock::Battlefield::Board::Booster::BoosterAction {

class PrayerAction : public AbstractBoosterAction {
    PLATFORM_TYPE(PrayerAction, AbstractBoosterAction, "Mirelock.Battlefield.Board.Booster.BoosterAction.PrayerAction")

public:
    float percent = 0.15f;  // share of the maximum hit points the fallen come back with

    /// A hero of the save is down (borne by no unit of the wave handler).
    bool HasTargets() const override;
    /// The tapped unit plays no part.
    Platform::FrameRoutine Execute(VeskKnight* unit) override;

    // Template field: "percent" (and the base's).
    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::Battlefield::Board::Booster::BoosterAction

namespace Mirelock::Battlefield {
namespace Boosters = Board::Booster::BoosterAction;
}

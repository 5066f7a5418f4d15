// The prayer booster's action: a blessing text, then every fallen hero of the save comes back with a share of its
// maximum hit points. A component of the "PrayerBooster" card; the defeat window's revive runs it with its own share.
#pragma once

#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}

namespace Mirelock::Battlefield::Boosters {

class PrayerAction : public Platform::SceneComponent {
    PLATFORM_TYPE(PrayerAction, Platform::SceneComponent, "Mirelock.Battlefield.Boosters.PrayerAction")

public:
    float percent = 0.15f;  // share of the maximum hit points the fallen come back with

    /// A hero of the save is down (borne by no unit of the wave handler).
    bool HasTargets() const;
    /// The tapped unit plays no part.
    Platform::FrameRoutine Execute(Board::Knight::VeskKnight* unit);

    // Template field: "percent".
    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::Battlefield::Boosters

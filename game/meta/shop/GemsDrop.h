// The gem drop: gems fly as ten coins from a point to the resource bar's gem counter, which credits them coin by
// coin; the save is committed when the drop ends. One component in a menu scene that has a coin DropMaster.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Drops {
class DropMaster;
}

namespace Mirelock::UI::Shop {

class GemsDropMaster : public Platform::SceneComponent {
    PLATFORM_TYPE(GemsDropMaster, Platform::SceneComponent, "Mirelock.UI.Shop.GemsDropMaster")

public:
    static constexpr int kVisualCoins = 10;
    static constexpr float kDepthOffset = -61.0f;  // in front of the button the gems come from

    Platform::Ref<Drops::DropMaster> dropMaster;

    /// Starts the drop of `amount` gems from `origin` on the scene's gem drop; none (logged) when the scene has
    /// none. Gems reach the save only through an enabled gem counter.
    static std::optional<Platform::Sequence> DropGems(int amount, Platform::Vec3 origin);

    // Template fields: "dropMaster" (child path; this object's by default).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _path;
};

}  // namespace Mirelock::UI::Shop

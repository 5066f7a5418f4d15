// Coins that burst out of a point and fly into a resource counter, each reporting its share of the amount as it
// arrives, so the counter rises coin by coin. A scene component of the scene that shows the counter; it makes its
// coins once and reuses them.
#pragma once

#include <deque>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"

namespace Drops {

class DropMaster : public Platform::SceneComponent {
    PLATFORM_TYPE(DropMaster, Platform::SceneComponent, "Drops.DropMaster")

public:
    Platform::ObjectTemplate animatedCoinTemplate;
    Platform::Ref<Platform::SceneObject> target;                  // where coins fly: the resource counter
    int maxCoins = 50;                                            // made in advance; at most this many fly at once
    std::deque<Platform::Ref<Platform::SceneObject>> coinsQueue;  // the idle coins
    float minAnimDuration = 0.819f;                               // bounds of the flight-time factor
    float maxAnimDuration = 1.21f;
    Platform::EaseKind easeType = Platform::EaseKind::InQuad;
    float spread = 100;  // scatter radius per axis around the origin

    /// Raised once per arriving coin with its share (resource id, amount). Handlers may not destroy the master.
    static inline Platform::Event<const std::string&, int> ResourceDroppedEvent;

    /// Flies `visualAmount` coins from `origin` to the target together; their shares add up to `actualAmount`
    /// (the last coin takes the rest). With every coin in flight, the shares of the coins that cannot fly go
    /// with the last coin that does, or are reported at once when none does.
    Platform::Sequence DropCoins(const std::string& resourceId, Platform::Vec3 origin, int visualAmount,
                                 int actualAmount);

    /// "animatedCoinTemplate" (a template resource), "target" (a scene object's path), "maxCoins", "spread",
    /// "minAnimDuration", "maxAnimDuration".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    void FindTarget();
    void OnCoinArrived(Platform::SceneObject* coin, const std::string& resourceId, int share);

    std::string _targetPath;
};

}  // namespace Drops

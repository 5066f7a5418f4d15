/*
 * Flies pooled coins from a point to a target and reports the amount in shares as they land. Awake
 * fills coinsQueue with inactive coins; DropCoins takes coins from its front, gives each a scatter
 * move and a flight, and joins these into one returned sequence. Each flight ends in
 * OnCoinArrived, which puts the coin back in the queue and raises ResourceDroppedEvent. Configure
 * has to run before Awake, because the pool is sized once from maxCoins.
 */
#include "engine/goals_ui/DropMaster.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/Tweens.h"

namespace Drops {

namespace {
// Units per second of a coin's flight at a duration factor of 1.
constexpr float kFlightSpeed = 650.0f;
// Time of the first leg, from the origin to the scattered point, the same however far the coin
// scatters.
constexpr float kScatterSeconds = 0.3f;
}  // namespace

void DropMaster::Configure(const Platform::Json& d) {
    Platform::SceneComponent::Configure(d);
    if (!d.is_object()) return;
    if (auto it = d.find("animatedCoinTemplate"); it != d.end() && it->is_string())
        animatedCoinTemplate = Platform::TemplateRegistry::FindOrLoad(it->get<std::string>());
    _targetPath = d.value("target", std::string());
    // Each number falls back to its current value, so an absent key keeps the default.
    maxCoins = d.value("maxCoins", maxCoins);
    spread = d.value("spread", spread);
    minAnimDuration = d.value("minAnimDuration", minAnimDuration);
    maxAnimDuration = d.value("maxAnimDuration", maxAnimDuration);
}

void DropMaster::FindTarget() {
    // Does nothing once the target is resolved, so it is cheap to call again from DropCoins.
    if (!target && !_targetPath.empty())
        if (Platform::SceneObject* found = Platform::Engine::Instance().Find(_targetPath))
            target = Platform::Ref<Platform::SceneObject>(found);
}

void DropMaster::Awake() {
    auto& engine = Platform::Engine::Instance();
    FindTarget();
    if (!animatedCoinTemplate) return;
    for (int i = 0; i < maxCoins; ++i) {
        Platform::SceneObject* coin = engine.Instantiate(animatedCoinTemplate);
        coin->SetParent(&Object(), true);
        coin->SetActive(false);
        coinsQueue.emplace_back(coin);
    }
}

Platform::Sequence DropMaster::DropCoins(const std::string& resourceId, Platform::Vec3 origin, int visualAmount,
                                         int actualAmount) {
    // A counter of the same scene is not reachable yet while the scene's objects wake.
    FindTarget();
    Platform::Sequence all = Platform::Engine::Instance().Tweens().CreateSequence();
    // Read once per call: coins already launched do not follow a target that moves. Without a
    // target they fly to the zero position.
    const Platform::Vec3 to = target ? target->Node().Position() : Platform::Vec3{};
    int left = actualAmount;
    // The share of the last coin that flies; the shares of coins that find no idle coin join it.
    std::shared_ptr<int> lastShare;
    int unflown = 0;
    for (int i = 0; i < visualAmount; ++i) {
        // Integer division, with the remainder going to the last coin: 10 over 3 coins gives 3, 3
        // and 4, and 2 over 5 gives 0, 0, 0, 0 and 2.
        const int share = i == visualAmount - 1 ? left : actualAmount / visualAmount;
        left -= share;
        Platform::SceneObject* coin = nullptr;
        // Queue entries whose object no longer exists yield null and are dropped here.
        while (!coin && !coinsQueue.empty()) {
            coin = coinsQueue.front().Get();
            coinsQueue.pop_front();
        }
        if (!coin) {
            // The callback of the last launched coin holds the same pointer, so additions made now
            // are read when it lands. With 2 idle coins, 10 split over 4 gives 2, 2, 2 and 4; the
            // second coin ends up carrying 2 + 2 + 4 = 8.
            if (lastShare)
                *lastShare += share;
            else
                unflown += share;
            continue;
        }
        coin->SetActive(true);
        coin->Node().SetPosition(origin);
        const float sx = Platform::Random::Range(-spread, spread);
        const float sy = Platform::Random::Range(-spread, spread);
        const Platform::Vec3 scattered = origin + Platform::Vec3{sx, sy, 0};
        const float factor = Platform::Random::Range(minAnimDuration, maxAnimDuration);
        // At 650 units per second, 1300 units with a factor of 1 take 2 seconds. The random factor
        // makes coins land at different moments.
        const float flight = Platform::Distance(scattered, to) / kFlightSpeed * factor;

        lastShare = std::make_shared<int>(share);
        Platform::Sequence one = Platform::Engine::Instance().Tweens().CreateSequence();
        one.Append(Platform::DOMove(coin->Node(), scattered, kScatterSeconds));
        one.Append(Platform::DOMove(coin->Node(), to, flight).SetEase(easeType));
        one.AppendCallback([self = Platform::Ref<DropMaster>(this),
                            coinRef = Platform::Ref<Platform::SceneObject>(coin), resourceId, shareOf = lastShare] {
            if (DropMaster* master = self.Get()) master->OnCoinArrived(coinRef.Get(), resourceId, *shareOf);
        });
        // Join runs the coins' sequences side by side; Append would send them one after another.
        all.Join(one);
    }
    if (unflown != 0) ResourceDroppedEvent.Raise(resourceId, unflown);
    return all;
}

void DropMaster::OnCoinArrived(Platform::SceneObject* coin, const std::string& resourceId, int share) {
    // The coin goes back to the queue before the event is raised, so a handler that calls
    // DropCoins can already use it. The share is reported even if the coin itself is gone.
    if (coin) {
        coin->SetActive(false);
        coinsQueue.emplace_back(coin);
    }
    ResourceDroppedEvent.Raise(resourceId, share);
}

}  // namespace Drops

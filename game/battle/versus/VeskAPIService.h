// The versus service: is it there, what is my rank, find an opponent, start and end a match, each an asynchronous
// call answering JSON text. The holder returns the app's service, or the local fake that answers fixed replies
// after short delays when the app ships none. The holder and the fake live for the app's run.
#pragma once

#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Versus {

class IVeskAPIService {
public:
    virtual ~IVeskAPIService() = default;
    /// The opponent's whole save document as JSON.
    virtual Platform::Task<std::string> GetEnemyJson() = 0;
    virtual Platform::Task<bool> IsAvailable() = 0;
    /// {"rank": int}.
    virtual Platform::Task<std::string> GetMyPlayer() = 0;
    /// {"battleId": text}.
    virtual Platform::Task<std::string> StartPVPMatch(std::string myId, std::string enemyId) = 0;
    /// {"winnerId": text}.
    virtual Platform::Task<std::string> EndPVPMatch(std::string battleId, std::string winnerId) = 0;
};

// The app's service component (on the resource "VeskAPIServiceImpl") implements this.
class VeskAPIServiceComponent : public Platform::SceneComponent, public IVeskAPIService {
    PLATFORM_TYPE(VeskAPIServiceComponent, Platform::SceneComponent,
                  "Mirelock.Battlefield.Versus.VeskAPIServiceComponent")
};

// The local fake: a new default save with a rank from 111 to 129 after 1 s, available after 1 s, rank 95 after 0.5 s,
// battle "cx42" after 0.5 s, and the winner as given after 0.5 s. It stores nothing.
class NullAPIService : public IVeskAPIService {
public:
    Platform::Task<std::string> GetEnemyJson() override;
    Platform::Task<bool> IsAvailable() override;
    Platform::Task<std::string> GetMyPlayer() override;
    Platform::Task<std::string> StartPVPMatch(std::string myId, std::string enemyId) override;
    Platform::Task<std::string> EndPVPMatch(std::string battleId, std::string winnerId) override;
};

class VeskAPIService {
public:
    static inline const std::string kImplementationResource = "VeskAPIServiceImpl";
    static inline const std::string kPlayerId = "playerX";
    static inline const std::string kOpponentId = "player42";

    /// The cached service: on first use the app's service from the resource when it carries one, else the fake.
    static IVeskAPIService& GetVesk();
    /// Forgets the cached service (tests).
    static void Reset();

private:
    static inline std::shared_ptr<IVeskAPIService> _service;
    static inline Platform::Ref<VeskAPIServiceComponent> _component;
};

// Marks the scene objects of the versus mode.
class PVPMarker : public Platform::SceneComponent {
    PLATFORM_TYPE(PVPMarker, Platform::SceneComponent, "Mirelock.Battlefield.Versus.PVPMarker")
};

}  // namespace Mirelock::Battlefield::Versus

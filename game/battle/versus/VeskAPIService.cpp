/*
 * Hands out the service for versus matches and implements the local fake behind it. The first
 * request tries to instantiate the app's service object and caches its component; failing that, it
 * creates the fake and caches that instead. Callers use either one through the same interface and
 * await its JSON replies.
 */
#include "game/battle/versus/VeskAPIService.h"

#include "game/shell/FileUtils.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::Battlefield::Versus {

Platform::Task<std::string> NullAPIService::GetEnemyJson() {
    co_await Platform::Delay(1000);
    Json::VeskSaveJson opponent;
    opponent.Init();
    // Range leaves out its upper bound, so 1 to 19 is added and the rank lies between 111 and 129.
    opponent.pvpRank = 110 + Platform::Random::Range(1, 20);
    co_return App::Utils::FileUtils::Serialize(opponent);
}

Platform::Task<bool> NullAPIService::IsAvailable() {
    co_await Platform::Delay(1000);
    co_return true;
}

Platform::Task<std::string> NullAPIService::GetMyPlayer() {
    co_await Platform::Delay(500);
    co_return std::string(R"({"rank":95})");
}

Platform::Task<std::string> NullAPIService::StartPVPMatch(std::string, std::string) {
    co_await Platform::Delay(500);
    co_return std::string(R"({"battleId":"cx42"})");
}

Platform::Task<std::string> NullAPIService::EndPVPMatch(std::string battleId, std::string winnerId) {
    co_await Platform::Delay(500);
    Platform::Log::Info("end pvp match: " + battleId + ", winner: " + winnerId);
    // Written as given, not escaped: the reply format the callers expect.
    co_return "{\"winnerId\":\"" + winnerId + "\"}";
}

// Once the fake is cached the resource is not looked up again until Reset, even if the engine
// starts later. A component that has been destroyed leaves its reference empty, so the next call
// searches anew.
IVeskAPIService& VeskAPIService::GetVesk() {
    if (!_service && !_component && Platform::Engine::Exists()) {
        if (Platform::ObjectTemplate impl = Platform::TemplateRegistry::FindOrLoad(kImplementationResource)) {
            Platform::SceneObject* obj = Platform::Engine::Instance().Instantiate(impl);
            // The service has to outlive the scene in which it was first asked for.
            obj->DontDestroyOnLoad();
            if (auto* service = obj->GetComponentInChildren<VeskAPIServiceComponent>(true)) {
                _component = service;
            } else {
                Platform::Engine::Instance().DestroyNow(obj);
            }
        }
    }
    if (VeskAPIServiceComponent* component = _component.Get()) return *component;
    if (!_service) _service = std::make_shared<NullAPIService>();
    return *_service;
}

// Only the references are dropped; an instantiated service object is not destroyed here. A
// reference to the fake must not be used after this call.
void VeskAPIService::Reset() {
    _service.reset();
    _component.Reset();
}

}  // namespace Mirelock::Battlefield::Versus

/*
 * Decides whether the versus part of the menu is visible. VeskAPIUIWizard first announces "not
 * available", then queries the service and announces "available" only after a readable player
 * record. VeskAPIVisibilityHandler listens to that static event and switches its elements, so the
 * two classes need no reference to each other.
 */
#include "game/meta/versus/VeskAPIUIWizard.h"

#include <exception>

#include "game/battle/versus/VeskAPIService.h"
#include "game/meta/versus/VersusReplies.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Versus {

void VeskAPIUIWizard::Start() {
    SetUp();
}

void VeskAPIUIWizard::SetUp() {
    // Raised before the request starts; the other way round, a quick answer could be overwritten
    // by this false.
    OnVeskAPIBecomeAvailableEvent(false);
    Platform::Async::Start(UpdateData(), "VeskAPIUIWizard.UpdateData");
}

Platform::Task<> VeskAPIUIWizard::UpdateData() {
    try {
        Battlefield::Versus::IVeskAPIService& service = Battlefield::Versus::VeskAPIService::GetVesk();
        if (!co_await service.IsAvailable()) co_return;
        const std::string reply = co_await service.GetMyPlayer();
        const std::optional<PlayerJson> player = VersusReplies::ReadPlayer(reply);
        if (!player) co_return;
        // The rank goes out before the elements are shown, so the counters already hold it when
        // they appear.
        Json::VeskSaveJson::SuppliesAmountChanged.Raise(Json::Supplies::VeskRank, player->rank);
        OnVeskAPIBecomeAvailableEvent(true);
    } catch (const std::exception& e) {
        Platform::Log::Warning(std::string("versus service: ") + e.what());
    }
}

void VeskAPIUIWizard::OnVeskAPIBecomeAvailableEvent(bool isAvailable) {
    VeskAPIBecomeAvailableEvent.Raise(isAvailable);
}

// --- VeskAPIVisibilityHandler ---------------------------------------------------------------------------------------

void VeskAPIVisibilityHandler::Configure(const Platform::Json& d) {
    _paths.clear();
    if (auto it = d.find("elements"); it != d.end() && it->is_array())
        for (const auto& path : *it)
            if (path.is_string()) _paths.push_back(path.get<std::string>());
}

void VeskAPIVisibilityHandler::Awake() {
    // Elements that are already set win; the paths are used only for an empty list.
    if (elements.empty())
        for (const std::string& path : _paths) elements.emplace_back(ObjectAtPath(Object(), path));
    SetVisible(false);
}

void VeskAPIVisibilityHandler::OnEnable() {
    // The handler captures this and the event is static, so the subscription must end in
    // OnDisable.
    _sub = Platform::ScopedSubscription<bool>(VeskAPIUIWizard::VeskAPIBecomeAvailableEvent,
                                              [this](bool available) { SetVisible(available); });
}

void VeskAPIVisibilityHandler::OnDisable() {
    _sub.Reset();
}

void VeskAPIVisibilityHandler::SetVisible(bool isAvailable) {
    // A reference that resolves to nothing is skipped and the others still switch.
    for (const auto& ref : elements)
        if (Platform::SceneObject* element = ref.Get()) element->SetActive(isAvailable);
}

}  // namespace Mirelock::UI::Versus

// The versus entry of the main menu: asks the versus service whether it is there and what the player's rank is, and
// shows the versus elements only while it is. The page set-up and the visibility switch are scene components of
// the menu; the availability notice is process-wide.
#pragma once

#include <string>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::UI::Versus {

class VeskAPIUIWizard : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskAPIUIWizard, Platform::SceneComponent, "Mirelock.UI.Versus.VeskAPIUIWizard")

public:
    /// Whether the versus service is available.
    static inline Platform::Event<bool> VeskAPIBecomeAvailableEvent;

    /// Hides every versus element, then asks the service without waiting.
    void SetUp();
    /// Available: the rank goes to the resource counters (not stored), then the elements show. A service that is
    /// not there, fails or answers something unreadable leaves them hidden (logged).
    static Platform::Task<> UpdateData();
    static void OnVeskAPIBecomeAvailableEvent(bool isAvailable);

protected:
    void Start() override;
};

// Shows its elements exactly while the versus service is available; hidden until it says so.
class VeskAPIVisibilityHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskAPIVisibilityHandler, Platform::SceneComponent, "Mirelock.UI.Versus.VeskAPIVisibilityHandler")

public:
    std::vector<Platform::Ref<Platform::SceneObject>> elements;

    void SetVisible(bool isAvailable);

    // Template field: "elements" (paths from this object).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::string> _paths;
    Platform::ScopedSubscription<bool> _sub;
};

}  // namespace Mirelock::UI::Versus

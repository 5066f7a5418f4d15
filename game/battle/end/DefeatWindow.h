// The defeat window: one more chance for a price in gems, after which every fallen knight comes back with half of its
// maximum hit points, or leaving the battle. A component of the defeat window template beside its MessageWindow;
// ReviveGemsButton is the window's price button.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "game/shell/SupplyPrice.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}
namespace Mirelock::UI {
class MessageWindow;
}

namespace Mirelock::Battlefield::Final {

class DefeatWindow : public Platform::SceneComponent {
    PLATFORM_TYPE(DefeatWindow, Platform::SceneComponent, "Mirelock.Battlefield.Final.DefeatWindow")

public:
    static inline const char* const kPriceLot = "one_more_chance";
    static inline const char* const kPrayerBooster = "PrayerBooster";

    Platform::Ref<Mirelock::UI::MessageWindow> messageWindow;  // the same object's
    Platform::Ref<Platform::TextLabel> priceTextMesh;          // the price button's label
    Platform::Ref<Platform::TextLabel> reviveText;
    float revivePercent = 0.5f;  // share of the maximum hit points the revived start with

    /// The revive's price ("one_more_chance" of the price list).
    static UI::WeaponUI::SupplyPrice Price();
    /// Spends the price: on success the revive; on failure the missing-amount message, the window stays.
    void Revive();

    // Template fields: "priceTextMesh", "reviveText" (child paths), "revivePercent".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void DoRevive();
    std::string _pricePath, _revivePath;
};

// The defeat window's price button: a tap revives.
class ReviveGemsButton : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(ReviveGemsButton, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.Battlefield.Final.ReviveGemsButton")

public:
    Platform::Ref<DefeatWindow> defeatWindow;  // the nearest one above when unset

    void HandleClick() override;
};

}  // namespace Mirelock::Battlefield::Final

// The season pass: thirty days of two chests opening at once, 30 gems a day and a second free chest a day, all
// kept in three named timers of the save. The activation, its buy button on the shop's pass tile, the daily gems
// button, the badge of an active pass and the counter of waiting free chests; components of the pass and daily
// chest tiles, which own them.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "game/shell/SupplyPrice.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}

namespace Mirelock::UI::Shop {

class GemsButtonHandler;

class VeskPassWindow {
public:
    static inline const char* const kPassTimer = "VeskPass";
    static inline const char* const kGemsTimer = "VeskPassGems";
    static inline const char* const kChestTimer = "VeskPassChest";
    static constexpr int kPassDays = 30;
    static constexpr int kDailyGems = 30;
    static inline const char* const kThanks = "Спасибо!\nПревосходство Веска активно.";

    /// Starts (or restarts) the 30 days and makes the gems and the extra chest ready a second from now; one
    /// commit, which also stores whatever the caller changed before (a payment).
    static void Activate();
};

// The pass tile's buy button: its button object shows while no pass is active; a touch pays the price, then
// activates.
class VeskPassBuyButton : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(VeskPassBuyButton, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Shop.VeskPassBuyButton")

public:
    WeaponUI::SupplyPrice price{Json::Supplies::CrystalShards, 0};
    Platform::Ref<Platform::SceneObject> button;  // touch item, look and price of the offer
    Platform::Ref<GemsButtonHandler> gemsButtonColorHandler;

    void HandleClick() override;

    // Template fields: "price" (gems), "button", "gemsButtonColorHandler" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string _paths[2];
};

// Collects the pass's daily gems; its `full` mark shows while they wait.
class VeskPassUIButton : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(VeskPassUIButton, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Shop.VeskPassUIButton")

public:
    static inline const char* const kWaitText = "Больше кристаллов через:\n";

    Platform::Ref<Platform::SceneObject> full;

    /// Ready gems: the timer re-armed for a day and 30 gems dropped from the button; not ready: the wait toast;
    /// never activated: nothing.
    void HandleClick() override;

    // Template fields: "full" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string _path;
};

// Shows its view while the pass is active, judged when it starts and on every activation.
class VeskPassBadge : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskPassBadge, Platform::SceneComponent, "Mirelock.UI.Shop.VeskPassBadge")

public:
    Platform::Ref<Platform::SceneObject> view;

    void UpdateView();
    /// Every badge of the scene.
    static void UpdateAll();

    // Template fields: "view" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string _path;
};

// The number of free chests waiting (the daily one, the pass's one); its view shows only when both wait.
class VeskPassChestCounter : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskPassChestCounter, Platform::SceneComponent, "Mirelock.UI.Shop.VeskPassChestCounter")

public:
    Platform::Ref<Platform::TextLabel> counterText;
    Platform::Ref<Platform::SceneObject> view;

    /// 0, 1 or 2: a ready "DailyChest" timer and a ready "VeskPassChest" timer, one each.
    static int WaitingChests();

    // Template fields: "counterText", "view" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string _paths[2];
};

}  // namespace Mirelock::UI::Shop

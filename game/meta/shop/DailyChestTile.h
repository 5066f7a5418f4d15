// The shop's daily chest tile: a free chest each time the "DailyChest" timer (or a ready season-pass chest) allows,
// its next-free-in text, and the gems button that claims one at once. Owned by the shop page row it sits on.
#pragma once

#include <memory>
#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "game/shell/Lots.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"

namespace Platform {
class TextLabel;
class TouchItem;
}  // namespace Platform
namespace Mirelock::Json {
class TimerJson;
}

namespace Mirelock::UI::Chests {
class OpenChestView;
}

namespace Mirelock::UI::Shop {

class GemsButtonHandler;

class PurchaseDailyChestButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(PurchaseDailyChestButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Shop.PurchaseDailyChestButtonHandler")

public:
    static inline const char* const kPassChestTimer = "VeskPassChest";

    std::string lotId = Chests::Lots::DailyChest;  // the tile's chest kind (its ShopLotItem's); also the timer's id
    Platform::Ref<Platform::TextLabel> timerText;
    std::shared_ptr<Json::TimerJson> timerJson;
    Platform::Ref<Platform::SceneObject> gemsButton;  // shown while the daily timer runs
    Platform::Ref<GemsButtonHandler> gemsButtonColorHandler;
    Platform::Ref<Platform::SceneObject> chestRoot, chestInst;
    Platform::ObjectTemplate dailyChest;  // the chest's look; a bare chest object without one

    /// The "DailyChest" timer of the save; a missing one starts now. Commits.
    void InitTimer();
    /// A fresh chest object, ready to open, under chestRoot.
    void AddChestReadyToOpen();
    /// Claims when ready, else the "please_wait" toast. Ignored while the chest it opened is still showing.
    void HandleClick() override;
    /// A ready pass chest, else a ready daily timer.
    bool IsReady() const;
    /// Grants a daily chest through the opening view, uses up the pass chest or the daily timer, counts and
    /// commits. Ignored while the chest of the previous claim is still showing.
    void ClaimDailyChest();
    void ResetTimer();
    void RemoveTimer();
    /// The opening view of the last claim is still on screen.
    bool IsClaimShowing() const;

    // Template fields: "timerText", "gemsButton", "chestRoot" (child paths; made in code when missing), the
    // template "dailyChest".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Platform::Ref<Chests::OpenChestView> _claimView;
    std::string _paths[3];
};

// The gems button of the daily tile: pays its price, then claims at once; without enough gems nothing happens but
// the save's not-enough message.
class DailyChestGemsButton : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(DailyChestGemsButton, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Shop.DailyChestGemsButton")

public:
    Platform::Ref<PurchaseDailyChestButtonHandler> purchaseButtonHandler;
    Platform::Ref<GemsButtonHandler> gemsButtonColorHandler;

    void HandleClick() override;
};

}  // namespace Mirelock::UI::Shop

// The chest window: a slot chest's title, stars, card range and time, with the start button or the gems price that
// opens it at once; also the premium chest window of the shop. Created by its opener, it destroys itself when it
// closes (after a start, a gems action, the slot chest's timer running out, or its frame's own close).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/shell/SupplyPrice.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}
namespace Mirelock::Json {
struct ChestJson;
}

namespace Mirelock::UI::Shop {
class GemsButtonHandler;
}

namespace Mirelock::UI::Chests {

class ChestSlotItem;

class LockedChestWindow : public Platform::SceneComponent {
    PLATFORM_TYPE(LockedChestWindow, Platform::SceneComponent, "Mirelock.UI.Chests.LockedChestWindow")

public:
    using SupplyPrice = WeaponUI::SupplyPrice;

    /// Raised whenever a chest window opens, before anything is shown.
    static inline Platform::Event<> LockedChestWindowOpenEvent;

    Platform::Ref<Platform::TextLabel> chestTitle, itemsAmount, timerText;
    Platform::Ref<Platform::SceneObject> minRarityStarItems, starItems;
    Platform::Ref<Platform::SceneObject> gemsButton, startButton, regularText, otherChestOpeningText;
    Platform::Ref<Platform::SceneObject> chestRoot, chestInst;
    Platform::Ref<Shop::GemsButtonHandler> gemsButtonHandler;  // shows gemsPrice, when the window has one
    std::shared_ptr<Json::ChestJson> chestJson;
    Platform::Ref<ChestSlotItem> chestSlotItem;
    std::string epicChestKey;
    std::string helpText;   // the question button's drop-chance text
    SupplyPrice gemsPrice;  // what the gems button charges; -1 gems for a slot chest until the first frame

    /// A new window for the slot chest (none for a premium chest), built in code, opened.
    static LockedChestWindow* OpenForSlot(std::shared_ptr<Json::ChestJson> record, ChestSlotItem* slot);
    /// A new premium chest window of the chest kind (a copy of the windows node's epicChestWindow, else built in
    /// code), opened.
    static LockedChestWindow* OpenForPremium(const std::string& lotId, const Platform::ObjectTemplate& chestTemplate);

    LockedChestWindow* Open(std::shared_ptr<Json::ChestJson> record, ChestSlotItem* slot);
    LockedChestWindow* OpenPremium(const std::string& lotId, const Platform::ObjectTemplate& chestTemplate);
    /// Title, stars, card range, premium price and help text of the chest kind; an unknown id throws.
    void InitChest(const std::string& lotId);
    void SetChestTemplate(const Platform::ObjectTemplate& chestTemplate);
    /// Clears the star list and adds n stars; a missing list is ignored.
    static void SetStars(Platform::SceneObject* stars, int n);
    /// The start button when the start rule allows one; else the other-chest text and the gems price.
    void SetNotStarted();
    /// The start button: starts the chest's timer, commits and sets the slot Full.
    void StartOpen();
    /// The gems button: pays the price, then opens the chest; without enough gems goes to the shop. Only the
    /// first paid touch counts.
    void PayGems();
    void OpenChest();
    void UnlockEpic();
    void GoToShop();
    void Close();
    bool IsClosed() const { return _closed; }

    /// A new chest may start: none in progress, or one with the season pass active.
    static bool CheckOpeningSlotIsReady();
    /// Gems x clamp(nearest-even(max(seconds x 0.004, 1)), 0, 65).
    static SupplyPrice GetSkipTimePrice(int seconds);
    /// 0 gems while the story holds a one-shot scenario chest, else GetSkipTimePrice.
    static SupplyPrice GetSkipTimePriceForChest(int seconds);

    // Template fields: "chestTitle", "itemsAmount", "timerText", "minRarityStarItems", "starItems", "gemsButton",
    // "startButton", "regularText", "otherChestOpeningText", "chestRoot", "gemsButtonHandler", "closeButton"
    // (child paths). A gems, start or close button with a DynamicButtonHandler pays, starts or closes.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void BuildDefaultParts();
    void ShowPrice();
    bool _closed = false, _paid = false;
    std::vector<std::string> _paths;
};

}  // namespace Mirelock::UI::Chests

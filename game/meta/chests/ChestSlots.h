// The main menu's four chest slots: each shows the save's chest record of its index as empty, waiting to start,
// counting down or ready, and opens the chest window or the opening view on a touch. The slots belong to the
// menu's chest bar (ChestSlotsHandler), the chest objects to the slot or the view that shows them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}
namespace Mirelock::Json {
struct ChestJson;
}
namespace Mirelock::UI {
class DynamicButtonHandler;
}

namespace Mirelock::UI::Chests {

// An animated chest object: idles closed, idles as openable, opens. Drives the AnimationPlayer on the object or a child
// when there is one; the flags are kept for whoever reads the chest without one.
class ChestHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(ChestHandler, Platform::SceneComponent, "Mirelock.UI.Chests.ChestHandler")

public:
    static inline const char* const kReadyParameter = "ReadyToOpen";
    static inline const char* const kOpenTrigger = "Open";

    void SetReadyToOpen();
    void Open();
    void SetSpeed(float speed);
    bool IsReadyToOpen() const { return _ready; }
    bool IsOpened() const { return _opened; }
    float Speed() const { return _speed; }

private:
    bool _ready = false, _opened = false;
    float _speed = 1.0f;
};

// The three chest object templates by rank. Built in code until designer templates replace them.
class ChestsNode {
public:
    static ChestsNode& Instance();

    Platform::ObjectTemplate chestRank1, chestRank2, chestRank3;

    /// The rank template of "WoodenChest", "GoldenChest" and "PurpleChest"; an invalid template for any other id.
    const Platform::ObjectTemplate& GetByLotId(const std::string& lotId) const;

private:
    ChestsNode();
    Platform::ObjectTemplate _none;
};

// One slot of the chest bar, index 0..3 of VeskSaveJson::chests.
class ChestSlotItem : public Platform::SceneComponent {
    PLATFORM_TYPE(ChestSlotItem, Platform::SceneComponent, "Mirelock.UI.Chests.ChestSlotItem")

public:
    enum class ChestSlotState { Empty = 0, FullNotStarted = 1, Full = 2, ReadyToOpen = 3 };

    // Backgrounds by state; invalid ones are replaced by bare objects of the state's name.
    Platform::ObjectTemplate empty, fullNotStarted, full, readyToOpen;
    Platform::Ref<Platform::SceneObject> slotRoot, chestRoot;
    Platform::Ref<DynamicButtonHandler> buttonHandler;
    Platform::Ref<Platform::TextLabel> timerText;    // the time left, only while Full
    Platform::Ref<Platform::SceneObject> chestInst;  // the chest object shown now
    std::shared_ptr<Json::ChestJson> chestJson;      // none when empty
    int chestIndex = -1;
    bool prevState = false;

    ChestSlotState State() const { return _state; }
    /// Sets the state and rebuilds the view.
    void SetState(ChestSlotState state);
    /// A state outside 0..3 throws std::out_of_range.
    void UpdateView();
    /// Stores the slot's index and record; an index outside 0..3 throws std::out_of_range.
    void Init(int index, std::shared_ptr<Json::ChestJson> record);
    bool HasChest() const { return chestJson != nullptr; }
    const Platform::ObjectTemplate& ChestTemplateAccordingToRank() const;
    void Click();
    void StartOpening();
    /// Rolls the content, empties the slot, counts the chest and grants it through the opening view, in one
    /// commit. A slot without a record does nothing, so a second touch grants nothing.
    void OpenChest();

protected:
    void Awake() override;
    void Update() override;

private:
    void AddChestObject();
    ChestSlotState _state = ChestSlotState::Empty;
};

// The menu's chest bar: four slots built from the save.
class ChestSlotsHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(ChestSlotsHandler, Platform::SceneComponent, "Mirelock.UI.Chests.ChestSlotsHandler")

public:
    Platform::ObjectTemplate slotTemplate;  // a ChestSlotItem; a bare slot when invalid
    std::vector<Platform::Ref<ChestSlotItem>> chestSlotItems;

    /// Rebuilds the four slots: Empty, FullNotStarted or Full by the record and its timer.
    void UpdateSlots();

protected:
    /// Builds the slots unless an owner already did.
    void Start() override {
        if (chestSlotItems.empty()) UpdateSlots();
    }
};

}  // namespace Mirelock::UI::Chests

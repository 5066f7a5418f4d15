// The booster bar under the battle's board: three slots showing the boosters equipped in the save's booster slots
// with the amounts owned, each slot following the save's supply changes. BoosterWizard builds it when the battle
// scene starts; the slots are items of the bar's list.
#pragma once

#include <string>

#include "engine/goals_ui/ItemsController.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}

namespace Mirelock::Battlefield::Board::Booster {

class BoosterDragHandler;

class BoosterSlotItem : public Quorvane::Match3::Items::Common::ItemController {
    PLATFORM_TYPE(BoosterSlotItem, Quorvane::Match3::Items::Common::ItemController,
                  "Mirelock.Battlefield.Board.Booster.BoosterSlotItem")

public:
    Platform::Ref<Platform::TextLabel> amountTextMesh;
    std::string boosterId;
    Platform::Ref<BoosterDragHandler> boosterTemplate;
    /// The card shown in the slot (a copy of the template), none while the slot is blank.
    Platform::Ref<BoosterDragHandler> shown;

    /// Shows a small copy of the card and the save's amount of the booster.
    void SetContent(const std::string& resourceId, BoosterDragHandler* booster);
    /// Makes the copy a child of the slot's first child, at its origin and one unit further back.
    void Attach(Platform::SceneComponent& component);
    void SetAmountText(const std::string& text);

    // Template field: "amountTextMesh" (a child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _amountPath;
    Platform::EventToken _suppliesToken = 0;
    bool _listening = false;
};

class BoosterSlotItems : public Quorvane::Match3::Items::Common::ItemsController<BoosterSlotItem> {
    PLATFORM_TYPE(BoosterSlotItems, Platform::SceneComponent, "Mirelock.Battlefield.Board.Booster.BoosterSlotItems")

public:
    // Template fields: the list's layout ("item", "layout", "alignment", "direction", "rows", "columns").
    void Configure(const Platform::Json& description) override;
};

class BoosterWizard : public Platform::SceneComponent {
    PLATFORM_TYPE(BoosterWizard, Platform::SceneComponent, "Mirelock.Battlefield.Board.Booster.BoosterWizard")

public:
    static constexpr int kSlots = 3;
    Platform::Ref<BoosterSlotItems> boosterSlotItems;

    static inline const char* const kSlotTemplate = "Templates/BoosterSlot";
    static constexpr float kScale = 0.8f;  // the bar shares the bottom row with the board's own boosters

    /// Empties the bar and adds one slot per booster slot of the save, filled when the slot names a booster.
    void Build();
    /// The battle's bar: a row of slots of the shipped slot template under the parent, built when it starts.
    static BoosterWizard* MakeBar(Platform::SceneObject& parent, Platform::Vec3 position);

protected:
    void Start() override { Build(); }
};

}  // namespace Mirelock::Battlefield::Board::Booster

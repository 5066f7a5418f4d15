// The buttons of a card's details view that put the shown card into an equipment place or take it out (a weapon
// onto its hero, a spell into its shape's slot, an arrow into a colour slot, a booster into a booster slot), and
// their shared label rule. Components on the details view templates; each lives
// with its view.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "game/shell/CardHandles.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::UI::Window::LevelUp {
class EquipWindow;
}
namespace Mirelock::UI::ArrowsUI {
class SelectFractionView;
}

namespace Mirelock::UI::WeaponUI {

using CardUI::CardUITemplateHolder;

// Base of the slot buttons: the shown card's handle, found on the view.
class SlotButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
public:
    Platform::Ref<CardUITemplateHolder> templateHolder;

    /// The first text label under the object shows "Windows" "change" when the card is equipped anywhere, else
    /// "equip"; true when it is not equipped.
    static bool UpdateButtonText(Platform::SceneObject& go, const CardUITemplateHolder& holder);
    /// The current card of the place: a handle on a hidden object of the view, loaded from the save's equipment.
    CardUITemplateHolder& CurrentHolder();
    /// The equip window, unless one is open already (a second touch opens no second window).
    static Window::LevelUp::EquipWindow* OpenEquipWindow();

protected:
    void Awake() override;
    /// The details view this button sits in.
    void CloseDetailsView();

private:
    Platform::Ref<Platform::SceneObject> _current;
};

class ChangeWeaponButtonHandler : public SlotButtonHandler {
    PLATFORM_TYPE(ChangeWeaponButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.WeaponUI.ChangeWeaponButtonHandler")

public:
    void HandleClick() override;

protected:
    void Start() override;
};

// A spell's change button: the equip window of its shape's slot, with the spell now there beside this one.
class ChangeTrinketButtonHandler : public SlotButtonHandler {
    PLATFORM_TYPE(ChangeTrinketButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.WeaponUI.ChangeTrinketButtonHandler")

public:
    void HandleClick() override;

protected:
    void Start() override;
};

// An arrow's change button: from a slot, the equip window of that slot; from the inventory, the colour picker
// first, then the equip window of the chosen colour's slot.
class ChangeArrowButtonHandler : public SlotButtonHandler {
    PLATFORM_TYPE(ChangeArrowButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.WeaponUI.ChangeArrowButtonHandler")

public:
    Platform::Ref<ArrowsUI::SelectFractionView> selectFractionWindow;  // while the picker is open

    void HandleClick() override;
    /// Waits for a colour, closes the picker and opens the equip window of that colour's slot.
    Platform::FrameRoutine SelectFractionAndEquip();

protected:
    void Start() override;
};

// An equipped booster's change button, shown from its slot only.
class ChangeBoosterButtonHandler : public SlotButtonHandler {
    PLATFORM_TYPE(ChangeBoosterButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.WeaponUI.ChangeBoosterButtonHandler")

public:
    void HandleClick() override;

protected:
    void Start() override;
};

// Puts the shown spell straight into its shape's slot; one commit, the view closed, the inventory reloaded.
class EquipTrinketButtonHandler : public SlotButtonHandler {
    PLATFORM_TYPE(EquipTrinketButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.WeaponUI.EquipTrinketButtonHandler")

public:
    void HandleClick() override;

private:
    bool _done = false;
};

class RemoveBoosterButtonHandler : public SlotButtonHandler {
    PLATFORM_TYPE(RemoveBoosterButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.WeaponUI.RemoveBoosterButtonHandler")

public:
    bool isRemove = false;
    /// Empties the slot, or equips the booster; one commit, the view closed. Only the first touch counts.
    void HandleClick() override;

protected:
    void Start() override;

private:
    bool _done = false;
};

}  // namespace Mirelock::UI::WeaponUI

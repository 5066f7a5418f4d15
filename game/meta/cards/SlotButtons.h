// The buttons of a card's details view that put the shown card into an equipment place or take it out (a weapon
// onto its hero, a spell into its shape's slot, an arrow into a colour slot, a booster into a booster slot), and
// their shared label rule. Components on the details view templates; each lives
// with its view.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "game/shell/CardHandles.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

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

class RemoveBoosterButtonHandler : public SlotButtonHandler {
    PLATFORM_TYPE(RemoveBoosterButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.WeaponUI.RemoveBoosterButtonHandler")

public:
    bool isRemove = false;
    void HandleClick() override;

protected:
    void Start() override;
};

}  // namespace Mirelock::UI::WeaponUI

// The four assignment scenarios, one per kind of item the first chest is made to hold: an arrow for slot "0", a
// booster for booster slot "0", a spell for the square shape and a weapon for the Rogue. Each fills in the
// texts, conditions and focus targets of the shared script. Components of their scenario objects.
#pragma once

#include <string>

#include "game/story/AbstractAssignmentScenario.h"

namespace Mirelock::VeskStory {

class ArrowAssignScenario : public AbstractAssignmentScenario {
    PLATFORM_TYPE(ArrowAssignScenario, AbstractAssignmentScenario, "Mirelock.VeskStory.ArrowAssignScenario")

public:
    UI::MessageWindow* FocusOnEntityPackItem(const std::string& text) override;
    std::string youGotNewMsg() const override;
    std::string selectEntitySlotMsg() const override;
    std::string selectEntityMsg() const override;
    std::string equipEntityMsg() const override;
    std::string letsTryMsg() const override;
    /// Arrow slot "0" is empty.
    bool assignCondition() const override;
    /// The save holds an arrow record.
    bool hasItemToAssign() const override;
    std::function<bool()> selectEntityCondition() const override;
    /// One "Arrow_00" card.
    UI::Chests::VeskChestContentDataObj GetFixedChestContent() const override;
    bool hasDetailsWindow() const override { return false; }
};

class BoosterAssignScenario : public AbstractAssignmentScenario {
    PLATFORM_TYPE(BoosterAssignScenario, AbstractAssignmentScenario, "Mirelock.VeskStory.BoosterAssignScenario")

public:
    UI::MessageWindow* FocusOnEntityPackItem(const std::string& text) override;
    std::string youGotNewMsg() const override;
    std::string selectEntitySlotMsg() const override;
    std::string selectEntityMsg() const override;
    std::string equipEntityMsg() const override;
    std::string letsTryMsg() const override;
    /// Booster slot "0" is empty, or the save holds none of the booster named there.
    bool assignCondition() const override;
    std::function<bool()> selectEntityCondition() const override;
    /// One heal potion as an inventory item.
    UI::Chests::VeskChestContentDataObj GetFixedChestContent() const override;
    bool hasDetailsWindow() const override { return true; }
    std::string detailsViewName() const override { return "BoosterDetailsView"; }
    bool skipEquipWindow() const override { return true; }
    UI::MessageWindow* FocusOnChangeButtonComponent() override;
};

class SpellAssignScenario : public AbstractAssignmentScenario {
    PLATFORM_TYPE(SpellAssignScenario, AbstractAssignmentScenario, "Mirelock.VeskStory.SpellAssignScenario")

public:
    UI::MessageWindow* FocusOnEntityPackItem(const std::string& text) override;
    std::string youGotNewMsg() const override;
    std::string selectEntitySlotMsg() const override;
    std::string selectEntityMsg() const override;
    std::string equipEntityMsg() const override;
    std::string letsTryMsg() const override;
    /// Spell shape "square" is empty.
    bool assignCondition() const override;
    std::function<bool()> selectEntityCondition() const override;
    /// One "BombMatch4Health" card.
    UI::Chests::VeskChestContentDataObj GetFixedChestContent() const override;
    bool hasDetailsWindow() const override { return false; }
};

class WeaponAssignScenario : public AbstractAssignmentScenario {
    PLATFORM_TYPE(WeaponAssignScenario, AbstractAssignmentScenario, "Mirelock.VeskStory.WeaponAssignScenario")

public:
    std::string weaponName = "Spear_16";

    UI::MessageWindow* FocusOnEntityPackItem(const std::string& text) override;
    std::string youGotNewMsg() const override;
    std::string selectEntitySlotMsg() const override;
    std::string selectEntityMsg() const override;
    std::string equipEntityMsg() const override;
    std::string letsTryMsg() const override;
    /// The Rogue's weapon record is not named weaponName.
    bool assignCondition() const override;
    /// The equip window's candidate is a weaponName record.
    std::function<bool()> selectEntityCondition() const override;
    /// One weaponName card.
    UI::Chests::VeskChestContentDataObj GetFixedChestContent() const override;
    bool hasDetailsWindow() const override { return true; }
    std::string detailsViewName() const override { return "WeaponDetailsView"; }
    UI::MessageWindow* FocusOnChangeButtonComponent() override;

    // Template fields: "weaponName".
    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::VeskStory

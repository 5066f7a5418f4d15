// A booster card of the battle: its title, description, large and small pictures, optional effect and stats, and
// the tap that opens the target picker for its action and spends one booster once the action has run. A component
// on each booster card template of the card node; the bar shows a copy of it per equipped slot.
#pragma once

#include <string>

#include "game/shell/CardHandles.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TouchItem;
}
namespace Mirelock::UI {
class BoosterWindow;
}

namespace Mirelock::Battlefield::Board::Booster {

class BoosterDragHandler : public Platform::SceneComponent, public UI::CardUI::IVeskCard {
    PLATFORM_TYPE(BoosterDragHandler, Platform::SceneComponent, "Mirelock.Battlefield.Board.Booster.BoosterDragHandler")

public:
    static constexpr int kTemplateGift = 3;

    std::string title;
    std::string desc;
    Platform::Ref<Platform::TouchItem> uiItem;
    Platform::Ref<Platform::SceneObject> full, small;
    Platform::ObjectTemplate fxTemplate;
    Platform::Ref<UI::CardUI::Stats> stats;

    /// The tap: with none of this booster in the save nothing happens; else the picker opens on the action's
    /// targets. Returns the window (none when nothing opened).
    UI::BoosterWindow* OnClick();
    /// One of this booster out of the save, committed.
    void Spend();
    /// Three of this booster into the save, committed.
    void AddWeaponToSave();

    // ---- card
    UI::CardUI::Stats* GetStats() override { return stats.Get(); }
    std::string Title() const override { return Name(); }
    std::string Desc() const override { return desc; }
    void Equip(UI::CardUI::CardUITemplateHolder& holder) override;
    /// The object's name without "(Clone)": the supply name the save counts it under.
    std::string Name() const override;

    // Template fields: "title", "desc", "uiItem", "full", "small" (child paths), "fxTemplate".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void SpendByName(const std::string& name);
    std::string _paths[3];
    Platform::EventToken _clickToken = 0;
    Platform::Ref<Platform::TouchItem> _listened;
};

}  // namespace Mirelock::Battlefield::Board::Booster

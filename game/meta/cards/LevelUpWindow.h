// Card growth: the level-up window (pick spare cards of the same family, or Meat for heroes, see the bar, the new
// level and the stat gains, pay Souls), the select toggle of candidate cells, the tempering button of a details
// view, and the animation view that flies the sacrificed items in and then applies the change. Components of the
// window templates of the windows node; each window destroys itself when closed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/goals_ui/AnimatedView.h"
#include "game/shell/CardHandles.h"
#include "game/shell/SupplyPrice.h"
#include "game/shell/VeskCardNode.h"
#include "platform/core/Event.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::UI {
class MessageWindow;
class UIWizard;
namespace ResourcesUI {
class SimpleSupplyLabelHandler;
}
namespace CardUI {
class CardLevelLabelHandler;
class CommonUIDetailsView;
class ProgressBarAnimator;
class SkillItems;
}  // namespace CardUI
namespace Inventory {
class UIInventoryWizard;
}
}  // namespace Mirelock::UI

namespace Mirelock::UI::Window::LevelUp {

using CardUI::CardUITemplateHolder;

// The select toggle of a candidate cell: a touch raises SelectTrinketEvent; the listening window decides what
// shows as selected.
class TrinketUISelectButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(TrinketUISelectButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Window.LevelUp.TrinketUISelectButtonHandler")

public:
    /// (the toggle, the cell's card handle); a listener may flip the toggle, not destroy the cell.
    static inline Platform::Event<TrinketUISelectButtonHandler&, CardUITemplateHolder&> SelectTrinketEvent;

    Platform::Ref<CardUITemplateHolder> templateHolder;
    Platform::Ref<Platform::SceneObject> selection;

    bool IsSelected() const;
    void SetSelected(bool isSelected);
    void Toggle() { SetSelected(!IsSelected()); }
    void HandleClick() override;

    // Template fields: "selection" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string _selectionPath;
};

class LevelUpWindow : public Platform::SceneComponent {
    PLATFORM_TYPE(LevelUpWindow, Platform::SceneComponent, "Mirelock.UI.Window.LevelUp.LevelUpWindow")

public:
    Platform::Ref<MessageWindow> messageWindow;
    Platform::Ref<CardUITemplateHolder> templateHolder;
    Platform::Ref<CardUI::CardLevelLabelHandler> levelLabelHandler, newLevelLabelHandler;
    Platform::Ref<CardUI::ProgressBarAnimator> experienceBarAnimator;
    Platform::Ref<CardUI::SkillItems> skillItems;
    Platform::Ref<ResourcesUI::SimpleSupplyLabelHandler> priceHandler;
    Platform::Ref<Platform::SceneObject> levelUpButtonBlock;
    Platform::Ref<Inventory::UIInventoryWizard> inventoryWizard, portraitWizard;
    Filter filter = Filter::Weapons;
    Platform::OrderedMap<std::string, bool> trinketIds;  // selected record ids, in selection order
    CardUI::IVeskCard* trinketHandler = nullptr;
    Platform::Ref<UIWizard> uiWizard;
    int maxLevel = 0;
    std::vector<Mirelock::Json::Supplies> foodTypes{Mirelock::Json::Supplies::Meat};
    std::vector<std::shared_ptr<App::Json::VeskWeaponJson>> food;
    int totalExperience = 0;
    int plusLevels = -1;
    int selectedItemsCount = 0;
    bool IsMaxLevel = false;

    /// The windows node's level-up template, cloned and opened; none without it.
    static LevelUpWindow* Open();
    LevelUpWindow* SetFilter(Filter value);
    /// Copies the handle of the card to level.
    LevelUpWindow* SetTrinket(const CardUITemplateHolder& holder);

    void InsertItems();
    void PopulateItems();
    void OnSelected(TrinketUISelectButtonHandler& selectButton, CardUITemplateHolder& holder);
    void UpdateValues();
    int CalcExp();
    void UpdatePrice();
    void UpdateStatsPlusLevel(int plusLevel);
    void UpdateLVLValues();
    void UpdateLevelUpButton();
    /// The level-up button: Souls spent, then the animation; nothing (the save's message) without enough.
    void LevelUpButtonClick();
    void PerformLevelUpAnim();
    /// Applied at the end of the animation: the level, the sacrificed cards removed, one commit, the grid refilled.
    void PerformLevelUp();
    void RemoveVesk(const std::string& id);
    std::shared_ptr<App::Json::VeskWeaponJson> GetEntityJson(const std::string& id) const;
    void OnWindowClose();
    WeaponUI::SupplyPrice Price() const { return _price; }
    int CurrentLevel() const;
    int NewLevel() const;
    bool LevelUpButtonShown() const;
    /// The level-up is under way (paid, waiting for its animation): a second touch is ignored.
    bool IsLevelUpPending() const { return _pending; }

    // Template fields: child paths "levelLabelHandler", "newLevelLabelHandler", "experienceBarAnimator",
    // "skillItems", "priceHandler", "levelUpButtonBlock", "inventoryWizard", "portraitWizard".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    std::string _paths[8];
    Platform::EventToken _selectToken = 0;
    WeaponUI::SupplyPrice _price{Mirelock::Json::Supplies::Souls, 0};
    bool _pending = false;
    bool _started = false;
};

// The tempering button of a details view: pays its label's ore shards, then the animation tempers the card.
class WeaponUITemperButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(WeaponUITemperButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.WeaponUI.WeaponUITemperButtonHandler")

public:
    Platform::Ref<CardUITemplateHolder> templateHolder;
    Platform::Ref<CardUI::CommonUIDetailsView> detailsView;
    Platform::Ref<ResourcesUI::SimpleSupplyLabelHandler> priceHandler;

    /// What the label holds now.
    WeaponUI::SupplyPrice Price() const;
    void HandleClick() override;
    /// Level 1, tempering + 1, committed.
    void PerformTemper();
    bool IsTemperPending() const { return _pending; }

protected:
    void Awake() override;
    /// The label's first price: 3 x tempering shards.
    void Start() override;

private:
    bool _pending = false;
};

}  // namespace Mirelock::UI::Window::LevelUp

#include "game/meta/cards/LevelUpAnimation.h"  // the animation view the window opens

// The small display parts of a card's views: the level number with its tempering marks and full mark, the rarity
// stars, one row per stat with the gain preview, and the animated experience bar. Components on the card views'
// templates (details views, inventory cells, the level-up window); each follows the save while enabled where it
// says so.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/goals_ui/ItemsController.h"
#include "game/shell/Stats.h"
#include "game/shell/XPCalculator.h"
#include "game/shell/menu/ResourceLabels.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}
namespace Quorvane::Match3::Utils {
class ProgressBar;
}
namespace Mirelock::UI::CardUI {
class CardUITemplateHolder;
}

namespace Mirelock::UI::CardUI {

using Quorvane::Match3::Items::Common::ItemController;
using Quorvane::Match3::Items::Common::ItemsController;

// One tempering mark and one rarity star: pictures only.
class TemperItem : public ItemController {
    PLATFORM_TYPE(TemperItem, ItemController, "Mirelock.UI.CardUI.TemperItem")
};
class TemperItems : public ItemsController<TemperItem> {
    PLATFORM_TYPE(TemperItems, Platform::SceneComponent, "Mirelock.UI.CardUI.TemperItems")
};
class StarItem : public ItemController {
    PLATFORM_TYPE(StarItem, ItemController, "Mirelock.UI.CardUI.StarItem")
};

class StarItems : public ItemsController<StarItem> {
    PLATFORM_TYPE(StarItems, Platform::SceneComponent, "Mirelock.UI.CardUI.StarItems")

public:
    /// Clears and adds rarity + 1 stars.
    void Init(const Stats& stats);
    void AddOneHandle() { AddOne(); }
};

// The tempering marks: one mark per tempering step.
class TemperingHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(TemperingHandler, Platform::SceneComponent, "Mirelock.UI.CardUI.TemperingHandler")

public:
    Platform::Ref<TemperItems> items;
    int integerValue = 0;

    int IntegerValue() const { return integerValue; }
    /// Stores n, clears the marks and adds n of them.
    void SetIntegerValue(int n);

    // Template fields: "items" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _itemsPath;
};

// The level number of a card, its tempering marks and the full mark shown at the cap.
class CardLevelLabelHandler : public ResourcesUI::SimpleIntegerLabelHandler {
    PLATFORM_TYPE(CardLevelLabelHandler, ResourcesUI::SimpleIntegerLabelHandler,
                  "Mirelock.UI.CardUI.CardLevelLabelHandler")

public:
    Platform::Ref<TemperingHandler> temperingHandler;
    Platform::Ref<Platform::SceneObject> maxLevelMark;

    /// The number shows the level, the marks the tempering.
    void Init(const App::Json::VeskWeaponJson& record);
    void SetMaxLevelMarkEnabled(bool on);
    /// Shows or hides the number's parent object and the marks.
    void SetVisible(bool on);
    bool MaxLevelMarkShown() const;

    // Template fields: "maxLevelMark" (child path), and those of the integer label.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnWeaponLevelUp(const std::string& id, const std::shared_ptr<App::Json::VeskWeaponJson>& record);
    std::string _markPath;
    Platform::EventToken _levelToken = 0;
};

// One stat row: icon, title, and the value at the previewed level with the gain in brackets.
class SkillItem : public ItemController {
    PLATFORM_TYPE(SkillItem, ItemController, "Mirelock.UI.CardUI.SkillItem")

public:
    Platform::Ref<ResourcesUI::SimpleIntegerLabelHandler> value;
    Platform::Ref<Platform::TextLabel> title;
    Platform::Ref<Platform::SceneObject> increaseMark, decreaseMark;
    const Stats* stats = nullptr;
    std::optional<Stat> stat;

    /// The value at the record's total level + plusLevel, then " (+gain)" when it differs from the value now.
    void Init(const Stats& stats, const Stat& stat, const App::Json::VeskWeaponJson& record, int plusLevel);
    const Stat& GetStat() const { return *stat; }
    int IntegerValue() const;
    std::string ValueText() const;
    void SetIncreaseMark(bool on);
    void SetDecreaseMark(bool on);

    // Template fields: "value", "title", "increaseMark", "decreaseMark" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _paths[4];
};

class SkillItems : public ItemsController<SkillItem> {
    PLATFORM_TYPE(SkillItems, Platform::SceneComponent, "Mirelock.UI.CardUI.SkillItems")

public:
    /// One row per stat of the stats, in list order.
    void Fill(const Stats& stats, const App::Json::VeskWeaponJson& record, int plusLevel);
    /// Empties the list; its node's children are destroyed at once as well.
    void ClearNow();
};

// The experience bar of a card, animated toward a target: one level's cap per second up, twice as fast down.
class ProgressBarAnimator : public Platform::SceneComponent {
    PLATFORM_TYPE(ProgressBarAnimator, Platform::SceneComponent, "Mirelock.UI.CardUI.ProgressBarAnimator")

public:
    using XPCalculator = Window::LevelUp::XP::XPCalculator;

    Platform::Ref<Quorvane::Match3::Utils::ProgressBar> progressBar;
    Platform::Ref<CardUITemplateHolder> templateHolder;
    Platform::Ref<Platform::TextLabel> textLabel;
    float current = 0;
    int currentTarget = 0;
    float speed = 0.1f;                               // experience per second
    std::unique_ptr<XPCalculator> xpCalculator;       // for the moving value
    std::unique_ptr<XPCalculator> finalXpCalculator;  // for the target

    /// Two calculators for the card (the handle must outlive them), current = target = its experience, refreshed.
    void InitExpBar(CardUITemplateHolder& holder);
    int CurrentTarget() const { return currentTarget; }
    /// Stores the target, computes its levels, and sets the speed to the cap of the card's current level.
    void SetCurrentTarget(int target);
    void UpdateProgressBar();
    /// The levels the moving value reaches.
    int newLevels() const { return xpCalculator ? xpCalculator->NewLevels() : 0; }
    float BarValue() const;
    std::string Text() const;

    // Template fields: "progressBar", "textLabel" (child paths).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::string _paths[2];
};

}  // namespace Mirelock::UI::CardUI

// The common part of every card view: a details window opened by a touch on a card place, and the compact card
// look of inventory cells and portraits. It shows the title, description, level with tempering and full marks,
// stars, stat rows and experience bar, and offers level-up below the cap or tempering at it. A component on the
// view's object beside its card handle; a details window destroys itself when closed.
#pragma once

#include <memory>
#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "game/shell/CardHandles.h"
#include "game/shell/SupplyPrice.h"
#include "game/shell/VeskCardNode.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}
namespace Mirelock::UI {
class MessageWindow;
}

namespace Mirelock::UI::CardUI {

class CardLevelLabelHandler;
class VeskKnightUITemplateHolder;
class ProgressBarAnimator;
class SkillItems;
class StarItems;

// The card interface of a template without a card component of its own (spells and arrows of the catalogue): its
// stats, its object name as the title, and no equip step.
class StatsCard : public IVeskCard {
public:
    explicit StatsCard(Platform::SceneObject& object) : _object(&object) {}
    std::string Name() const override { return _object->Name(); }
    Stats* GetStats() override;
    std::string Title() const override { return _object->Name(); }
    std::string Desc() const override { return {}; }
    void Equip(CardUITemplateHolder&) override {}

    /// The template's own card component, else a stats card kept with the template's object.
    static IVeskCard* Of(Platform::SceneObject* templ);

private:
    Platform::SceneObject* _object;
};

class CommonUIDetailsView : public Platform::SceneComponent {
    PLATFORM_TYPE(CommonUIDetailsView, Platform::SceneComponent, "Mirelock.UI.CardUI.CommonUIDetailsView")

public:
    using Filter = Window::LevelUp::Filter;

    Platform::Ref<CardLevelLabelHandler> levelLabelHandler;
    Platform::Ref<CardUITemplateHolder> templateHolder;
    Platform::Ref<SkillItems> skillItems;
    Platform::Ref<Platform::SceneObject> temperButton;
    Platform::Ref<Platform::SceneObject> okButton;
    Platform::Ref<StarItems> stars;
    Platform::Ref<Platform::TextLabel> titleLabel, descLabel;
    Platform::Ref<Platform::SceneObject> trinketPortrait;
    Platform::Ref<Platform::SceneObject> emptyView;
    Platform::Ref<ProgressBarAnimator> progressBarAnimator;
    Filter cardType = Filter::Weapons;
    std::string translationTab = "Weapons";
    float portraitScale = 1;
    Stats* stats = nullptr;
    /// Raised just before the view closes.
    Platform::Event<> CloseEvent;

    /// Shows the card of the handle: empty look without a template; else the level, title, description, stat
    /// rows, stars, then the tempering button (at the cap, below the last tempering, priced 3 x tempering + 3 ore
    /// shards) or the level-up button (below the cap), and the experience bar.
    void Init();
    bool IsEmpty() const;
    void SetEmpty(bool isEmpty);
    void ClearSkillItems();
    void SetExpValue(const App::Json::VeskWeaponJson& record);
    void OnCloseEvent() { CloseEvent.Raise(); }
    /// Opens the level-up window for this card.
    void OkButtonClick();
    /// Closes the details window this view sits in (at once when `immediately`).
    void Close(bool immediately = false);
    /// Removes the last stat row when there is more than one.
    static void HideATKBonusHack(SkillItems& items);

    bool TemperButtonShown() const;
    bool OkButtonShown() const;
    /// The price the tempering button's label holds now.
    WeaponUI::SupplyPrice TemperPrice() const;
    std::string Title() const;

    // Template fields: child paths "levelLabelHandler", "skillItems", "temperButton", "okButton", "stars",
    // "title", "desc", "trinketPortrait", "emptyView", "progressBarAnimator"; "cardType" (Filter name),
    // "translationTab".
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnWeaponLevelUp(const std::string& id, const std::shared_ptr<App::Json::VeskWeaponJson>& record);
    void OnWindowJustBeforeClose();
    void ShowPortrait();
    std::string _paths[10];
    Platform::EventToken _levelToken = 0;
};

// The touch on a card place: a pending booster slot choice first, then the select toggle of selectable grids, the
// details view of a held card, or the equip window of an empty slot.
class OpenDetailsViewButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(OpenDetailsViewButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.CardUI.OpenDetailsViewButtonHandler")

public:
    bool doNothingIfEmpty = false;
    bool isSelectable = false;
    bool isNonInteractive = false;
    Platform::ObjectTemplate levelUpView;  // the details view template to clone
    Platform::Ref<CardUITemplateHolder> templateHolder;
    Platform::Ref<VeskKnightUITemplateHolder> knightUITemplateHolder;
    Platform::Ref<CommonUIDetailsView> commonUIDetailsView;

    void SetSelectable() { isSelectable = true; }
    void SetNotInteractive() { isNonInteractive = true; }
    void HandleClick() override;

    // Template fields: "doNothingIfEmpty", "levelUpView" (template resource).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
};

// The openers of the card windows; each returns the opened window.
class CardWindows {
public:
    /// The details view template cloned inactive under the main menu page (the scene's top level without one) at
    /// local z -101, its handle loaded from `holder` (and its hero handle from `hero` when given), then initialised
    /// and opened.
    static CommonUIDetailsView* OpenWeaponDetailsView(const Platform::ObjectTemplate& view,
                                                      const CardUITemplateHolder& holder,
                                                      const VeskKnightUITemplateHolder* hero = nullptr);
};

}  // namespace Mirelock::UI::CardUI

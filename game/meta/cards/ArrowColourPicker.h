// The arrow colour picker: five token colours, one per arrow slot (colour index i is slot i and token colour i + 1);
// a touch on one records the choice for whoever waits for it. Components of the windows node's picker template;
// the window destroys itself when closed, the choice outlives it.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "engine/goals_ui/ItemsController.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::UI {
class MessageWindow;
}

namespace Mirelock::UI::ArrowsUI {

class FractionItem : public Quorvane::Match3::Items::Common::ItemController {
    PLATFORM_TYPE(FractionItem, Quorvane::Match3::Items::Common::ItemController, "Mirelock.UI.ArrowsUI.FractionItem")

public:
    int Index = 0;
};

class FractionItems : public Quorvane::Match3::Items::Common::ItemsController<FractionItem> {
    PLATFORM_TYPE(FractionItems, Platform::SceneComponent, "Mirelock.UI.ArrowsUI.FractionItems")
};

class SelectFractionView : public Platform::SceneComponent {
    PLATFORM_TYPE(SelectFractionView, Platform::SceneComponent, "Mirelock.UI.ArrowsUI.SelectFractionView")

public:
    static constexpr int kColours = 5;
    /// The colour index chosen last, -1 while none is chosen (at start-up and after each opening).
    static inline int fractionSelected = -1;

    Platform::Ref<FractionItems> fractionItems;

    /// Resets the choice to -1 and opens the windows node's picker with the message; none without the template.
    static SelectFractionView* OpenWindow(const std::string& message);
    /// Five items with Index 0..4, each showing the token picture of its index.
    void Fill();
    MessageWindow* Window() const;
    /// Closes the picker.
    void Close();
    /// Runs on the picker: waits until a colour is chosen; ends with the window when it closes first.
    void RunUntilChosen(Platform::FrameRoutine routine) { StartRoutine(std::move(routine)); }

    // Template fields: "fractionItems" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    void Start() override;

private:
    std::string _itemsPath;
};

// A touch on a colour: the choice becomes its index.
class FractionItemButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(FractionItemButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.ArrowsUI.FractionItemButtonHandler")

public:
    Platform::Ref<FractionItem> fractionItem;
    void HandleClick() override;

protected:
    void Awake() override;
};

}  // namespace Mirelock::UI::ArrowsUI

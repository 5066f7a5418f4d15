// The goals panel: one icon per live goal with its "counter/amount" text and a check mark once met.
// Owned by the goals and board UI subsystem; each launcher makes one and hands it to the core.
#pragma once

#include <string>

#include "engine/core/IGoalsPanel.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/goals_ui/MySimpleWrappedItems.h"

namespace Quorvane::Match3::UI {

class AbstractTargetSimpleWrappedItems : public MySimpleWrappedItems<PuzzleTargetInst>, public IGoalsPanel {
public:
    using MySimpleWrappedItems<PuzzleTargetInst>::UpdateItems;

    // The goals panel the core holds: the wrapped list's own operations.
    void UpdateItems(const Targets& goals) override { MySimpleWrappedItems<PuzzleTargetInst>::UpdateItems(goals); }
    void Clear() override { MySimpleWrappedItems<PuzzleTargetInst>::Clear(); }
    Platform::SceneObject* GetGOByPuzzleTargetType(PuzzleTargetInst* goal) const override {
        return MySimpleWrappedItems<PuzzleTargetInst>::GetGOByPuzzleTargetType(goal);
    }

    // The running puzzle's counter of the goal's kind and colour; 0 without a core or counters.
    static int CounterOf(const PuzzleTargetInst& target);

    std::string GetTextByTarget(PuzzleTargetInst* target) override;
    bool IsChecked(PuzzleTargetInst* target) override;
    // Icons are live objects made by the goal kind, not templates: the picture is placed by SetPicture.
    const Platform::ObjectTemplate* GetGOByTarget(PuzzleTargetInst*) override { return nullptr; }
    void SetPicture(Icon* icon, const Platform::ObjectTemplate* picture) override;
    void UpdateItem(PuzzleTargetInst* target) override;

private:
    PuzzleTargetInst* _placing = nullptr;
};

class TargetSimpleWrappedItems : public AbstractTargetSimpleWrappedItems {
public:
    // The level editor's goal selection: the goal's item becomes the selected counter, stepping its amount.
    void OnClick(Icon* icon, const Platform::ObjectTemplate* picture, PuzzleTargetInst* target) override;
};

// Puts a goal's freshly made icon object under the item's "Sprite" as a still picture (z -1, x/y `scale`);
// destroys it when the item has no "Sprite". Returns the placed object.
Platform::SceneObject* PlaceIconObject(Platform::SceneObject& item, Platform::SceneObject* icon, float scale);

}  // namespace Quorvane::Match3::UI

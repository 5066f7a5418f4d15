// The tray (goal TrayItems): a 2 by 2 tray of items; every distinct pop request that hits it takes one item,
// which flies to the goal, and the request that takes the last item takes the tray. Up to eight items are drawn
// on it. Owned by the board pieces.
#pragma once

#include <map>

#include "engine/core/Capabilities.h"
#include "engine/core/GoalFacts.h"
#include "engine/pieces/MultiCellToken.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneNode;
class SceneObject;
class SpriteView;
class TextLabel;
}  // namespace Platform

namespace Quorvane::Match3 {

class TrayToken : public MultiCellToken,
                  public ICollectableMechanic,
                  public ICanUpdateTarget,
                  public ICanChangeLevelMechanic,
                  public IHaveExplicitMinValue,
                  public IItemCounter {
    PLATFORM_TYPE(TrayToken, MultiCellToken, "Quorvane.Match3.Mechanic.Token.TrayToken")

public:
    static constexpr int kDefaultCount = 10;
    static constexpr int kDrawnItems = 8;

    Platform::TextLabel* countText = nullptr;  // "Scaler/Text"
    Platform::SceneNode* center = nullptr;     // "Scaler/Center": where the items fly from
    int _intValue = kDefaultCount;
    int _count = kDefaultCount;
    std::map<int, Platform::SceneObject*> _donuts;  // drawn items by slot

    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::TrayItems;
    }
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }
    int IntValue() const override { return _intValue; }
    /// The items at the start; the items left are kept within 1..value.
    void SetIntValue(int value) override;
    int ValuesLimit() const override;
    int MinValue() const override { return 1; }

    int Count() const { return _count; }
    void SetCount(int value);

    JsonArgs GetArgs() const override;
    void Clear() override;
    /// With its last item, by a request that has not hit it yet, while free.
    bool CanBeRemovedByThisPop() const override;
    void LoadArgsImpl(const JsonArgs& args) override;
    void PartPop(const std::shared_ptr<PopContext>& request);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnHit(const std::shared_ptr<PopContext>& request) override;
    /// The tile hides the count and shows one item on the tray.
    void UpdateToolbarTile() override;
    bool StopsClearingAtStranger() const override { return true; }
    const char* ClearAreaMessage() const override { return "TrayToken ClearArea"; }

private:
    void UpdateTextView();
    void DrawDonuts();
    void UpdateItem(int slot);
    void BugFlight();
    void DespawnDonuts();
};

}  // namespace Quorvane::Match3

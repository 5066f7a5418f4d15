// The bugs jar (goal Bugs): a fixed jar of bugs, shown as "left/size" with a bar; every pop beside it lifts the
// cork and lets one bug fly to the goal, and the jar goes with its last bug. Owned by the board pieces.
#pragma once

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/GoalFacts.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SpriteView;
class TextLabel;
}  // namespace Platform

namespace Quorvane::Match3 {

class BugsJarToken : public AbstractToken,
                     public ICollectableMechanic,
                     public ICanUpdateTarget,
                     public ICanChangeLevelMechanic,
                     public IHaveExplicitMinValue,
                     public IItemCounter {
    PLATFORM_TYPE(BugsJarToken, AbstractToken, "Quorvane.Match3.Code.Mechanic.Token.BugsJarToken")

public:
    Platform::TextLabel* CountText = nullptr;  // "Scaler/Text"
    Platform::SceneNode* Slider = nullptr;     // "Scaler/Bar/Fill": its x scale is the part of the bugs left
    Platform::SpriteView* Cork = nullptr;      // "Scaler/Cork"
    int _intValue = 10;                        // the jar's size
    int _count = 10;                           // bugs still inside
    Platform::Vec3 _corkInitPos;
    Platform::Sequence _corkSeq;

    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Bugs;
    }
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }
    int IntValue() const override { return _intValue; }
    /// The size; the bugs inside are kept within 1..size.
    void SetIntValue(int value) override;
    int ValuesLimit() const override;
    int MinValue() const override { return 1; }

    int Count() const { return _count; }
    void SetCount(int value);
    void UpdateTextView();

    JsonArgs GetArgs() const override;
    void Clear() override;
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    /// Only with its last bug, and only while free.
    bool CanBeRemovedByThisPop() const override;
    void LoadArgsImpl(const JsonArgs& args) override;
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;

    /// A pulse of a flying sprite over the flight's duration; the sprite's scale comes back at its end.
    static Platform::Sequence GetScaleSeq(Platform::SpriteView& sprite, float duration);

protected:
    void Awake() override;

private:
    void CorkPop();
    void BugFlight();
    void OnCorkSequenceEnded();
};

}  // namespace Quorvane::Match3

// The moves addition: shows "+n"; the first pop that reaches it adds n moves to the limit and sends it flying to
// the moves counter. Owned by the board pieces; no goal.
#pragma once

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"

namespace Platform {
class TextLabel;
}

namespace Quorvane::Match3 {

class MovesAdditionToken : public AbstractToken, public ICanChangeLevelMechanic {
    PLATFORM_TYPE(MovesAdditionToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.MovesAdditionToken")

public:
    static constexpr const char* MovesKey = "Moves";
    Platform::TextLabel* MovesText = nullptr;  // "Scaler/Text"
    int _intValue = 1;                         // moves to add, 1 to 99

    int IntValue() const override { return _intValue; }
    /// Kept to 1..99.
    void SetIntValue(int value) override;
    int ValuesLimit() const override { return 100; }

    JsonArgs GetArgs() const override;
    void Clear() override;
    bool IsInteractive() const override { return true; }
    void LoadArgsImpl(const JsonArgs& args) override;
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                          std::shared_ptr<PuzzleTargetInst> collectableTarget) override;
    void Fade(float target, float duration, float delay) override;

protected:
    void Awake() override;
};

}  // namespace Quorvane::Match3

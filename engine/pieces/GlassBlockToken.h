// The lily pad: a fixed piece on the water that no pop removes; it may carry a fishing bobber (goal Bobbers) or a
// rubber duck. Owned by the board pieces; made from the water node's "GlassBlockToken" template.
#pragma once

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/GoalFacts.h"

namespace Quorvane::Match3 {

class BobberBehaviour;

class GlassBlockToken : public AbstractToken,
                        public IHandlePageUpAndDown,
                        public ICanUpdateTarget,
                        public ICollectableMechanic,
                        public IHideInToolbar,
                        public IBobberPad,
                        public IBobberHolder {
    PLATFORM_TYPE(GlassBlockToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.GlassBlockToken")

public:
    JsonArgs GetArgs() const override;
    void RunOnEditorInsert() override;
    /// The base clear; a pad from the pool carries no bobber.
    void Clear() override;
    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    bool CanBeRemovedByThisPop() const override { return false; }
    void LoadArgsImpl(const JsonArgs& args) override;
    /// The bobber, when there is one, is collected; the pad stays.
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;

    void OnPageUp() override;
    void OnPageDown() override;
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return true; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Bobbers;
    }

    bool HasBobber() const override;
    /// No bobber and no duck.
    bool IsEmpty() const override;
    void AddBobber() override;
    void RemoveBobber();
    /// The pad's bobber view, made on first use (none without a scene to make it in).
    BobberBehaviour* Bobber();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMoveCompleted(const std::string& source);
    void UpdateVisual();

    BobberBehaviour* _bobberBehaviour = nullptr;
    Platform::EventToken _moveToken = 0;
    Platform::EventToken _visualToken = 0;
    Platform::EventToken _paletteToken = 0;
};

}  // namespace Quorvane::Match3

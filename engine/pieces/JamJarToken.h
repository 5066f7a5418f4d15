// The jam jar (goal JamJar): empty at first, it takes the colour of the first neighbour that pops beside it, and is
// then collected by a pop of that colour or by a strong pop. Owned by the board pieces.
#pragma once

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/GoalFacts.h"

namespace Quorvane::Match3 {

class JamJarToken : public AbstractToken, public ICollectableMechanic, public ICanUpdateTarget, public IFillableJar {
    PLATFORM_TYPE(JamJarToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.JamJarToken")

public:
    TokenColor _color = TokenColor::All;       // the jam; All = empty
    AbstractToken* _token = nullptr;           // the neighbour whose pop hit the jar last
    TokenColor _tokenColor = TokenColor::All;  // its colour then (the popper may be gone when the jar's pop runs)

    /// The jam colour; the piece's own colour stays All, so the jar never matches.
    TokenColor JamColor() const { return _color; }
    void SetJamColor(TokenColor color);
    bool IsFilled() const override { return _color != TokenColor::All; }

    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::JamJar;
    }
    void UpdateTarget() override;
    bool CanChangeCollectableNumber() const override { return false; }

    void Clear() override;
    bool CanBeRemovedByThisPop() const override;
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                          std::shared_ptr<PuzzleTargetInst> collectableTarget) override;

    void UpdateView();
};

}  // namespace Quorvane::Match3

// The time limit of a timed level: the feature starts the puzzle clock at the first completed swap.
// Owned by the match-3 core; the feature object lives under "PuzzleFeatures" from a load to the next Clear.
#pragma once

#include <vector>

#include "engine/core/MechanicNode.h"
#include "platform/core/Event.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3 {

class AbstractToken;

class TimeLimitFeature : public Platform::SceneComponent {
    PLATFORM_TYPE(TimeLimitFeature, Platform::SceneComponent, "Quorvane.Match3.TimeLimitFeature")

public:
    void OnSwapComplete(AbstractToken* a, AbstractToken* b);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _subscription = 0;
};

class TimeLimitPuzzleFeatureNode : public MechanicNode<TimeLimitPuzzleFeatureNode> {
    PLATFORM_TYPE(TimeLimitPuzzleFeatureNode, AbstractMechanicBehaviour, "Quorvane.Match3.TimeLimitPuzzleFeatureNode")

public:
    // The template of the object that carries a TimeLimitFeature.
    Platform::ObjectTemplate feature;

    std::vector<NodeField> Fields() override { return {NodeField{"feature", &feature, nullptr, std::nullopt}}; }
};

}  // namespace Quorvane::Match3

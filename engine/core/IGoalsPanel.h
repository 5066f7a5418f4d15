// The goals panel as the core hands it to the display and the flights reach it: one icon per live goal.
// Owned by whoever builds the scene (a launcher); the core holds it as M3Core::UITargets, and the board UI's goal
// list implements it.
#pragma once

#include <memory>
#include <vector>

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3 {

class PuzzleTargetInst;

class IGoalsPanel {
public:
    using Targets = std::vector<std::shared_ptr<PuzzleTargetInst>>;

    virtual ~IGoalsPanel() = default;
    /// One icon per goal in order: icons of goals that left go, the others are made or refreshed.
    virtual void UpdateItems(const Targets& goals) = 0;
    /// Removes every icon.
    virtual void Clear() = 0;
    /// The "Sprite" child of the goal's icon, where collected pieces fly to; none when the panel has no icon for it.
    virtual Platform::SceneObject* GetGOByPuzzleTargetType(PuzzleTargetInst* goal) const = 0;
};

}  // namespace Quorvane::Match3

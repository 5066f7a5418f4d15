// The view of one floating lily pad: its closed level (open, half closed, closed) and the rule that a half-open pad
// closes again after a player move that did not hit it. Owned by the lily part of a water cell (a pooled view); the
// pad is handed from cell to cell with the current, its scene parent staying the cell that made it.
#pragma once

#include <array>
#include <string>

#include "platform/core/Event.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SpriteView;
}

namespace Quorvane::Match3 {

class LillyController : public Platform::SceneComponent {
    PLATFORM_TYPE(LillyController, Platform::SceneComponent, "Quorvane.Match3.Mechanic.LillyController")

public:
    Platform::SpriteView* sprite = nullptr;
    int _closedLevel = 0;
    int _levelPops = 0;  // how often the level went down since the last player move finished
    bool _isTriple = false;

    static const std::array<std::string, 3> spriteNames;
    static const std::array<std::string, 3> spriteNamesNoTriple;

    int ClosedLevel() const { return _closedLevel; }
    /// Stores the level (a lower one counts as a hit) and shows its picture.
    void SetClosedLevel(int value);
    /// A fresh pad from the pool: open, never closed, no hits.
    void ResetPad();
    /// The end of a player move's pops: a half-open pad that was not hit closes fully again.
    void OnMoveCompleted();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _moveToken = 0;
};

}  // namespace Quorvane::Match3

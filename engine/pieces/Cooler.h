// The cooler (goal Ice): a sack that freezes one to three plain tokens after each hit, once the board has
// settled; its burst leaves nothing. It shows its hits left as a number and three ice cubes per hit. Owned by
// the board pieces.
#pragma once

#include <vector>

#include "engine/core/IActivatableMechanic.h"
#include "engine/pieces/AbstractSack.h"

namespace Platform {
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Quorvane::Match3 {

class Cooler : public AbstractSack, public IActivatableMechanic {
    PLATFORM_TYPE(Cooler, AbstractSack, "Quorvane.Match3.Mechanic.Token.Cooler")

public:
    static constexpr int kMostFrozen = 3;
    static constexpr int kCubesPerHit = 3;

    // The freeze one hit queued; each hit queues one of its own.
    class CoolerAction : public IActivatableMechanic {
    public:
        explicit CoolerAction(Cooler* cooler) : _cooler(cooler) {}
        void Activate() override;
        Platform::Ref<Cooler> _cooler;
    };

    Platform::TextLabel* countText = nullptr;          // "Scaler/Text"
    std::vector<Platform::SceneObject*> iceCubeItems;  // "Scaler/Cubes/<n>", the cubes in stacking order
    std::vector<Platform::SceneObject*> _shownCubes;   // the cubes shown, in the order they came

    void UpdateTarget() override;
    void Activate() override {}
    /// The editor's tool that puts the ice on the board into the goals.
    void OnSelectedInToolbar() override;
    /// Gives Ice to up to three random free plain tokens without it.
    void Freeze();

protected:
    void Awake() override;
    void UpdateView() override;
    void InitLevel() override;
    void OnLevelDecreased() override;
    void BoomImpl() override {}
};

}  // namespace Quorvane::Match3

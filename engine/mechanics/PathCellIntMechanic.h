// A paved cell of the dog's path: the dog walks over such cells toward its bone. Owned by its cell's mechanics
// ("PathCell"); the dog-path node finds the path and moves the dog.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "engine/core/AbstractMechanic.h"
#include "engine/mechanics/MechanicSubscriptions.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SpriteView;
}

namespace Quorvane::Match3 {

class PathCellIntMechanic : public AbstractCellIntMechanic {
public:
    /// The dog puzzle's tiles: the path cell, then the dog, the treat and the bone.
    static void FillDogPalette();
    explicit PathCellIntMechanic(CellController* cell);

    void OnCtrlPlus() override;
    void OnCtrlMinus() override;
    void UpdateMechanicView() override;
    std::string MechanicKey() const override { return "PathCell"; }
    int ValuesLimit() const override { return 2; }
    void Clear() override;

private:
    MechanicSubscriptions _cellEvents;
};

// The slab of a path cell: one of three pictures, chosen at random, and higher rows drawn slightly further back.
class PathCoverBehaviour : public Platform::SceneComponent {
    PLATFORM_TYPE(PathCoverBehaviour, Platform::SceneComponent, "Quorvane.Match3.Mechanic.PathCoverBehaviour")

public:
    Platform::SpriteView* sprite = nullptr;

    bool OnMessage(std::string_view name, const std::any& arg) override;

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Quorvane::Match3

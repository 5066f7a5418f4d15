// Carpet under a cell: laid under every token a pop clears when the pop touches carpet, never worn off; the Carpet
// goal asks for the whole board. Owned by its cell's mechanics ("Carpet"); the carpet node spreads it. Made without a
// cell it only names its goal kind (the goal icon's adapter).
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/Capabilities.h"
#include "engine/mechanics/MechanicSubscriptions.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SpriteView;
}

namespace Quorvane::Match3 {

class CarpetCellIntMechanic : public AbstractCellIntMechanic, public ICollectableMechanic {
public:
    explicit CarpetCellIntMechanic(CellController* cell);

    int ValuesLimit() const override { return 2; }
    std::string MechanicKey() const override { return "Carpet"; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Carpet;
    }
    void UpdateMechanicView() override;
    void OnCtrlPlus() override;
    void OnCtrlMinus() override;
    void Clear() override;

private:
    MechanicSubscriptions _cellEvents;
};

// On the carpet template: carpet of higher rows lies slightly further back.
class CarpetBehaviour : public Platform::SceneComponent {
    PLATFORM_TYPE(CarpetBehaviour, Platform::SceneComponent, "Quorvane.Match3.Mechanic.CarpetBehaviour")

public:
    Platform::SpriteView* sprite = nullptr;

    bool OnMessage(std::string_view name, const std::any& arg) override;

protected:
    void Awake() override;
};

}  // namespace Quorvane::Match3

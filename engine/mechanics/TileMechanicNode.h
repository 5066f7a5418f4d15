// The tile node: the tile template, the shine shared by every gold tile, and the rule that pops wear tiles down.
// Owned by the board mechanics; a scene singleton under "M3/MECHANICS" for one puzzle, made by the first tile drawn.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/MechanicNode.h"
#include "platform/routine/FrameRoutine.h"

namespace Platform {
class DrawMaterial;
}

namespace Quorvane::Match3 {

class CellController;
namespace Control {
class PopContext;
}

class TileMechanicNode : public MechanicNode<TileMechanicNode> {
    PLATFORM_TYPE(TileMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.TileMechanicNode")

public:
    Platform::ObjectTemplate Tile;  // P
    /// The gold tiles' one material: a sweep at "_TimeController" (0..1) of width "_Width".
    std::shared_ptr<Platform::DrawMaterial> tileMaterial;
    float shiningTime = 1.0f;
    float intervalTime = 5.0f;
    float width = 0.2f;

    std::vector<NodeField> Fields() override;
    void Configure(const Platform::Json& description) override;

    /// The pop cleared the cell's token: one plate less, every plate for a tractor pop.
    static void OnPopEvent(CellController* cell, Control::PopContext* context);

    /// The tile template is the two-tone kind (its name holds "2"), with "Gold" and "Silver" children.
    bool IsTwoTone() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Platform::FrameRoutine Shine();
    Platform::FrameRoutine Shine1();
    void SetSweep(float location, float sweepWidth);

    Platform::EventToken _popToken = 0;
};

}  // namespace Quorvane::Match3

// The cell node: cell and plain-token templates, outline pieces, marks, effects and board sounds.
// Owned by the match-3 core; a scene singleton loaded from "Mechanics/CellMechanicNode" on first use.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/MechanicNode.h"
#include "platform/core/Event.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3 {

class CellMechanicNode : public MechanicNode<CellMechanicNode> {
    PLATFORM_TYPE(CellMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.CellMechanicNode")

public:
    // Which templates are pooled, and each pool's preload: the field table (Fields).
    std::vector<Platform::ObjectTemplate> CellBorders;
    std::vector<Platform::ObjectTemplate> CellRightInCorners;
    std::vector<Platform::ObjectTemplate> CellOutCorners;
    Platform::ObjectTemplate Cell;
    Platform::ObjectTemplate SimpleToken;
    Platform::ObjectTemplate TokenPop;
    Platform::ObjectTemplate BonusFx;
    Platform::ObjectTemplate Text;
    Platform::ObjectTemplate EmptyToken;
    Platform::ObjectTemplate ProductiveMark;
    Platform::ObjectTemplate MovingLock;
    Platform::ObjectTemplate ColorFixedMark;
    Platform::ObjectTemplate BombLock;
    Platform::ObjectTemplate Circle;
    std::vector<Platform::ObjectTemplate> Boosters;  // "Bombs", "Rainbow", "RainbowBomb"
    Platform::SoundClip* TokenFall = nullptr;
    Platform::SoundClip* SavedBlackieSound = nullptr;
    Platform::SoundClip* Explosion = nullptr;
    Platform::SoundClip* TokenPopSound = nullptr;
    Platform::SoundClip* StartBoosterAppear = nullptr;

    std::vector<NodeField> Fields() override;

    // The booster view of "Bombs", "Rainbow" or "RainbowBomb"; none for other keys.
    const Platform::ObjectTemplate* GetBoosterByKey(std::string_view key) const;
    // Outline and neighbours of every cell (on the core's visual-borders event).
    void UpdateCellsBorders();
    // The token-pop effect at the point, despawned 1.1 s later.
    static void ShowTokenPopFx(Platform::GridPoint point);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _bordersToken = 0;
};

}  // namespace Quorvane::Match3

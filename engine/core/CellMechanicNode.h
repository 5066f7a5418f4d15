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
    std::vector<Platform::ObjectTemplate> CellBorders;         // P
    std::vector<Platform::ObjectTemplate> CellRightInCorners;  // P
    std::vector<Platform::ObjectTemplate> CellOutCorners;      // P
    Platform::ObjectTemplate Cell;                             // P 100
    Platform::ObjectTemplate SimpleToken;                      // P 100
    Platform::ObjectTemplate TokenPop;                         // P 100
    Platform::ObjectTemplate BonusFx;                          // P 10
    Platform::ObjectTemplate Text;                             // P
    Platform::ObjectTemplate EmptyToken;                       // P 30
    Platform::ObjectTemplate ProductiveMark;                   // P
    Platform::ObjectTemplate MovingLock;                       // P
    Platform::ObjectTemplate ColorFixedMark;                   // P
    Platform::ObjectTemplate BombLock;                         // P
    Platform::ObjectTemplate Circle;
    std::vector<Platform::ObjectTemplate> Boosters;  // P: "Bombs", "Rainbow", "RainbowBomb"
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

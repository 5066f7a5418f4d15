// The honey node: the honey templates and pictures, the flag that honey was popped, the pick of the honey token
// that spreads after each move, and the goo outlines at load. Owned by the honey feature; a scene singleton under
// "M3/MECHANICS" for one puzzle, listening while enabled. It sits with the honey pieces, which need its flag and
// templates as much as it needs them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/MechanicNode.h"

namespace Quorvane::Match3 {

class HoneyMechanicNode : public MechanicNode<HoneyMechanicNode> {
    PLATFORM_TYPE(HoneyMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.HoneyMechanicNode")

public:
    std::vector<Platform::ObjectTemplate> GooBorders;         // P
    std::vector<Platform::ObjectTemplate> GooRightInCorners;  // P
    std::vector<Platform::ObjectTemplate> GooOutCorners;      // P
    Platform::ObjectTemplate Debris;                          // P 30
    Platform::ObjectTemplate JarToken;                        // P
    Platform::ObjectTemplate Token;                           // P
    Platform::ObjectTemplate CombToken;                       // P
    Platform::ObjectTemplate Goo;                             // the Honey goal's icon
    Platform::SoundClip* Step = nullptr;
    // A honey token was popped since the flag was last read; shared by every honey piece of the process.
    static inline bool killedHoney = false;

    std::vector<NodeField> Fields() override;

    /// Queues the first free honey token of the board for its spread.
    static void OnMoveCompleted(const std::string& source);
    /// The goo outline of every honey token.
    static void UpdateHoneyBorders();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _moveToken = 0;
    Platform::EventToken _bordersToken = 0;
};

}  // namespace Quorvane::Match3

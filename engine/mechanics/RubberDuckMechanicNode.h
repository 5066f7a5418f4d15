// The rubber-duck node: the duck view, the prizes seen in this puzzle and the spawner that puts a new duck on an
// empty pad every third move. Owned by the board mechanics; a scene singleton under "M3/MECHANICS" for one puzzle.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MechanicNode.h"

namespace Quorvane::Match3 {

class AbstractToken;
struct JsonToken;

class RubberDuckMechanicNode : public MechanicNode<RubberDuckMechanicNode> {
    PLATFORM_TYPE(RubberDuckMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.RubberDuckMechanicNode")

public:
    Platform::ObjectTemplate Duck;                   // P
    std::vector<std::shared_ptr<JsonToken>> tokens;  // prizes seen, compared by reference
    int moves = 0;                                   // counted moves since the last spawn

    std::vector<NodeField> Fields() override;

    /// A random prize seen so far; a new "BombMatch4" record when none was.
    std::shared_ptr<JsonToken> NextToken();
    void RegisterToken(const std::shared_ptr<JsonToken>& record);
    /// Editor: forgets the prize when exactly one duck on the board carries it.
    void TryRemove(const std::shared_ptr<JsonToken>& record);
    /// A still picture of the record under `root`.
    static Platform::SceneObject* TokenToPrettyPicture(const JsonToken& record, Platform::SceneObject& root, int order,
                                                       float orderShift);
    void M3CoreOnMoveCompletedEvent(const std::string& source);

    /// The lily pads of the board that have neither a bobber nor a duck.
    static std::vector<AbstractToken*> EmptyPads();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _moveToken = 0;
};

}  // namespace Quorvane::Match3

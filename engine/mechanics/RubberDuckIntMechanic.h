// A rubber duck on a lily pad: it carries a prize (a token record) that flies onto a random free plain token when a
// pop reaches the pad, and it hops to another empty pad every second move. Owned by its pad's mechanic table;
// RubberDuckMechanicNode holds its view, the prizes seen in the puzzle and the spawner.
#pragma once

#include <memory>
#include <string>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/M3Gravity.h"
#include "engine/mechanics/MechanicSubscriptions.h"

namespace Platform {
class Sequence;
class SceneObject;
class SpriteView;
}  // namespace Platform

namespace Quorvane::Match3 {

struct JsonToken;

class RubberDuckIntMechanic : public AbstractTokenIntMechanic {
public:
    /// Draws its prize from the node (which it creates when needed).
    explicit RubberDuckIntMechanic(AbstractToken* token);

    std::shared_ptr<JsonToken> jsonToken;  // shared with the node's prize set
    bool subscribed = false;
    int moves = 0;  // counted moves since the last hop

    std::string MechanicKey() const override { return "RubberDuck"; }
    /// Releases the prize and leaves; false, so the pad's own reaction does not run.
    bool OnPop() override;
    void OnMoveCompleted(const std::string& source);
    void TokenOnNeighbourPopEvent(M3Gravity::EventResponse& response);
    void DuckGoesTo(AbstractToken* pad);
    void Appear();
    static Platform::Sequence AppearTr(Platform::SceneObject& node);
    /// Editor: a new prize (the old one leaves the node's set when no other duck carries it).
    void SetJsonToken(std::shared_ptr<JsonToken> record, bool tryRemove);
    void RunOnEditorInsert() override;

    void UpdateMechanicView() override;
    void Unsubscribe() override;
    void SetArgs(JsonArgs& args) override;
    void LoadArgsInternal(const JsonArgs& args) override;

    /// The prize picture under the duck's sprite.
    void UpdateToken();
    /// The duck's sprite: the first one inside its part.
    Platform::SpriteView* DuckSprite() const;
    /// Still appearing or hopping: the duck ignores pops and moves.
    bool IsShowing() const;

private:
    MechanicSubscriptions _events;
};

}  // namespace Quorvane::Match3

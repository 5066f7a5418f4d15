// A fishing bobber on a lily pad: its colour (All for none), the moves it has waited on this pad, its collection by
// a neighbour pop of its colour and its jump to another free pad every second move. Owned by its lily pad: a child
// made once from the water node's bobber view and kept for the pad's life in the pool.
#pragma once

#include <string>

#include "engine/core/Capabilities.h"
#include "engine/core/OrderedSet.h"
#include "engine/core/PuzzleTargetType.h"
#include "engine/core/TokenColor.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SpriteView;
class TextLabel;
}  // namespace Platform

namespace Quorvane::Match3 {

class AbstractToken;
class GlassBlockToken;
struct JsonArgs;

class BobberBehaviour : public Platform::SceneComponent {
    PLATFORM_TYPE(BobberBehaviour, Platform::SceneComponent,
                  "Quorvane.Match3.Mechanic.Token.WaterMechanic.BobberBehaviour")

public:
    Platform::SpriteView* bobberSprite = nullptr;  // its object is shown exactly while the bobber has a colour
    Platform::TextLabel* textMesh = nullptr;       // shows `moves`
    GlassBlockToken* hostToken = nullptr;
    int moves = 0;  // completed moves since the bobber arrived on this pad
    TokenColor bobberColor = TokenColor::All;

    TokenColor BobberColor() const { return bobberColor; }
    /// Stores the colour and shows its "FishingCork_" picture, or hides the bobber for All.
    void SetBobberColor(TokenColor color);
    bool HasBobber() const { return bobberColor != TokenColor::All; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const { return Quorvane::Match3::PuzzleTargetType::Bobbers; }

    /// Grows and fades in over 0.5 s.
    void Appear();
    /// A random colour of the level, appearing.
    void AddBobber();
    void RemoveBobber() { SetBobberColor(TokenColor::All); }
    void ResetMoves();
    void UpdateMovesText();

    /// A neighbour pop of the bobber's colour takes the host pad into the victims.
    void OnNeighbourPop(AbstractToken* popped, Utils::CollectionUtils::OrderedSet<AbstractToken*>& victims);
    /// Collected: a copy flies to the goal and the pad is empty again.
    void OnPop();
    /// Counts the move; from the second one on it jumps to a random empty pad, when there is one.
    void OnMoveCompleted(const std::string& source);
    /// Hands the colour to the target pad's bobber, with the fade out here and in there.
    void ChangeBobberPosition(GlassBlockToken& target);
    void UpdateTarget();
    void RunOnEditorInsert();
    void OnPageUp();
    void OnPageDown();
    void GetArgs(JsonArgs& args) const;
    void LoadArgsImpl(const JsonArgs& args);
    /// A pad from the pool: no bobber, no moves, the picture at rest.
    void ResetBobber();

protected:
    void Awake() override;

private:
    void FindViews();
    void OnJumpEnded(const Platform::Ref<BobberBehaviour>& target);

    Platform::Sequence _jumpSeq;
};

// The goal icon's piece of the Bobbers goal: a sleeping lily pad kept under the icon.
class BobbersCollectable : public Platform::SceneComponent, public IColleclableHolder {
    PLATFORM_TYPE(BobbersCollectable, Platform::SceneComponent,
                  "Quorvane.Match3.Code.Mechanic.Token.Collectable.BobbersCollectable")

public:
    ICollectableMechanic* Collectable() override;

private:
    Platform::Ref<AbstractToken> _pad;
};

}  // namespace Quorvane::Match3

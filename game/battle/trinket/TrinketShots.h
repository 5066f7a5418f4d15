// What a trinket's board token does when it pops: one shot north, pairs of swaying shots, or one shot in the
// direction the token was swapped; and the trinket's own four-way bomb token. Components on the trinket card object
// beside its TrinketHandler, so every token made from the card carries them.
#pragma once

#include <optional>

#include "engine/control/bombs/MatchBombs.h"
#include "engine/core/AbstractToken.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Battlefield::Board::Spell {

class TrinketHandler;

// Listens for its own token's pop while enabled (only tokens on the board react) and fires from its cell.
class TrinketShotBehaviour : public Platform::SceneComponent {
    PLATFORM_TYPE(TrinketShotBehaviour, Platform::SceneComponent,
                  "Mirelock.Battlefield.Board.Spell.TrinketShotBehaviour")

public:
    Platform::Ref<Quorvane::Match3::AbstractToken> token;  // the board token of the same object
    Platform::Ref<TrinketHandler> trinketHandler;

    /// A shot of the template with this trinket's damage and no colour, from the cell in the direction; none when
    /// the battle has no factory or the template no shot part. `sine` sets the swaying shot's flag.
    static bool Fire(const Platform::ObjectTemplate& projectile, TrinketHandler* trinket, Platform::GridPoint cell,
                     Platform::Vec3 direction, std::optional<bool> sine = std::nullopt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void OnOwnTokenPopped(Quorvane::Match3::AbstractToken& popped) = 0;

private:
    void OnTokenPopped(Quorvane::Match3::AbstractToken* popped);
    Platform::EventToken _popToken = 0;
};

// One shot made from `projectile`, flying north.
class OneProjectileTrinket : public TrinketShotBehaviour {
    PLATFORM_TYPE(OneProjectileTrinket, TrinketShotBehaviour, "Mirelock.Battlefield.Board.Spell.OneProjectileTrinket")

public:
    Platform::ObjectTemplate projectile;

    /// Reads "projectile" (a template).
    void Configure(const Platform::Json& description) override;

protected:
    void OnOwnTokenPopped(Quorvane::Match3::AbstractToken& popped) override;
};

// `waves` pairs of swaying shots north, one pair every 0.1 s, run on the main game node (it outlives the token).
class GeneticShotTrinket : public TrinketShotBehaviour {
    PLATFORM_TYPE(GeneticShotTrinket, TrinketShotBehaviour, "Mirelock.Battlefield.Board.Spell.GeneticShotTrinket")

public:
    static constexpr float kPairInterval = 0.1f;

    Platform::ObjectTemplate projectile;
    int waves = 1;

    /// The pairs from the cell: in each the first shot has the sine flag off, the second on.
    static Platform::FrameRoutine FirePairs(Platform::ObjectTemplate projectile, Platform::Ref<TrinketHandler> trinket,
                                            Platform::GridPoint cell, int waves);
    /// Reads "projectile" (a template) and "waves".
    void Configure(const Platform::Json& description) override;

protected:
    void OnOwnTokenPopped(Quorvane::Match3::AbstractToken& popped) override;
};

// One plain shot in the direction its token was last swapped, north when it never was.
class BehindScreenBombMatch4 : public TrinketShotBehaviour {
    PLATFORM_TYPE(BehindScreenBombMatch4, TrinketShotBehaviour,
                  "Mirelock.Battlefield.Board.Spell.BehindScreenBombMatch4")

public:
    /// Where each swapped bomb moved, kept until that token pops.
    Platform::OrderedMap<const Quorvane::Match3::AbstractToken*, Platform::GridPoint> bombDirections;

    /// A swap of two tokens (points already exchanged): a bomb that is no rainbow records the way it moved.
    void OnSwapComplete(Quorvane::Match3::AbstractToken* a, Quorvane::Match3::AbstractToken* b);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnOwnTokenPopped(Quorvane::Match3::AbstractToken& popped) override;

private:
    Platform::EventToken _swapToken = 0;
};

// The trinket's own bomb: its cell and the four next to it; a pop while free counts the BombsMatch4 goal.
class TrinketBombMatch4 : public Quorvane::Match3::Control::AbstractBomb,
                          public Quorvane::Match3::ICollectableMechanic {
    PLATFORM_TYPE(TrinketBombMatch4, Quorvane::Match3::Control::AbstractBomb,
                  "Mirelock.Battlefield.Board.Spell.TrinketBombMatch4")

public:
    std::array<Platform::GridPoint, 4> _neighbourDirections{Platform::GridPoint::N, Platform::GridPoint::E,
                                                            Platform::GridPoint::S, Platform::GridPoint::W};

    Quorvane::Match3::AbstractToken::OrderedSet<Platform::GridPoint> SelectVictims() override;
    int BombPrice() const override { return 1; }
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::BombsMatch4;
    }
    /// The level-document token named after its object, without the "(Clone)" of a copy.
    Quorvane::Match3::JsonToken ToJson() const override;

protected:
    std::optional<Quorvane::Match3::PuzzleTargetType> CountedGoal() const override { return PuzzleTargetType(); }
};

}  // namespace Mirelock::Battlefield::Board::Spell

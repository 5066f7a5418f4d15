// The pinata: a falling, swappable nut whose last hit turns three random ready plain tokens into candies, and the
// candy itself (goal PinjataCandy). Its emission step, ready plain tokens turned into pieces that fly in from a
// source cell, is shared (the refrigerator's bottles, the rubber duck's prize). Owned by the board pieces.
#pragma once

#include <string>
#include <vector>

#include "engine/pieces/AbstractNutToken.h"
#include "platform/core/Log.h"

namespace Quorvane::Match3 {

struct JsonToken;

class PinjataNutToken : public AbstractNutToken, public IHideInToolbar, public IActivatableMechanic {
    PLATFORM_TYPE(PinjataNutToken, AbstractNutToken, "Quorvane.Match3.Mechanic.Token.PinjataNutToken")

public:
    /// A pinata placed in the editor starts with two layers.
    void RunOnEditorInsert() override;
    bool IsFixed() const override { return false; }
    bool IsInteractive() const override { return true; }
    void OnPop() override;
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::PinjataCandy;
    }
    int Max() const override { return 2; }
    const std::vector<Platform::ObjectTemplate>* Nuts() const override;
    const Platform::ObjectTemplate* Nut() const override;
    Platform::SoundClip* NutCrackSound() const override;
    /// The emission that waited for the board to settle.
    void Activate() override;

    /// Up to `max` candies or other pieces of class T, from `source`.
    template <class T>
    static void EmitToken(AbstractToken* source, int max) {
        Platform::Log::Info("emit");
        EmitToken(std::string(T::StaticType().name), source, max, nullptr);
    }

    /// The plain tokens that are free and not moving, in the board's order.
    static std::vector<AbstractToken*> ListOfReadySimpleTokens();
    /// Up to `max` (at least 1) random ready plain tokens become `tokenName` pieces made from `jsonToken` (or, without
    /// one, a colour piece takes the source's colour); each flies from the source's cell to its own.
    static void EmitToken(const std::string& tokenName, AbstractToken* source, int max, const JsonToken* jsonToken);
    /// The same from a cell and a colour, for a source that has left the board.
    static void EmitFrom(const std::string& tokenName, Platform::GridPoint from, TokenColor sourceColor, int max,
                         const JsonToken* jsonToken);
};

// Pieces owed by a source that may leave the board before they can be placed (the refrigerator's last bottle):
// emitted from the source's cell, in its colour, once the board has settled. Owned by the emission step.
class QueuedEmission : public IActivatableMechanic {
public:
    std::string tokenName;
    Platform::GridPoint from;
    TokenColor color = TokenColor::All;
    int count = 0;
    bool done = false;

    void Activate() override;
    /// One more piece owed from the cell: added to the emission already waiting there, else a new one queued.
    static QueuedEmission* Queue(const std::string& tokenName, Platform::GridPoint from, TokenColor color);
};

class PinjataCandyToken : public AbstractToken, public ICollectableMechanic, public IHideInToolbar {
    PLATFORM_TYPE(PinjataCandyToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.PinjataCandyToken")

public:
    void OnPop() override;
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    /// Collected: off the board model at once, flying to the goal.
    void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                          std::shared_ptr<PuzzleTargetInst> collectableTarget) override;
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::PinjataCandy;
    }
};

}  // namespace Quorvane::Match3

// The base of the fixed pieces that count down a timer of three hits and then throw new tokens out of their cell
// onto plain tokens of the board (the rocket basket, the duplicator): the timer, its lamps, and the throw with
// its flights. Owned by the board pieces.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/IActivatableMechanic.h"

namespace Platform {
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Quorvane::Match3 {

class ThrowingPiece : public AbstractToken, public IActivatableMechanic {
    PLATFORM_TYPE(ThrowingPiece, AbstractToken, "Quorvane.Match3.Mechanic.Token.ThrowingPiece")

public:
    static constexpr int TimerInitValue = 3;

    Platform::TextLabel* TimerText = nullptr;   // "Scaler/Text"
    std::vector<Platform::SceneObject*> Lamps;  // "Scaler/Lamps/<n>"
    int _timer = TimerInitValue;

    bool IsFixed() const override { return true; }
    bool IsInteractive() const override { return false; }
    void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) override;
    void UpdateTextView();

    /// The flight of one thrown token, d grid steps from the piece: 0.1 s of wait, then d x 0.15 + 0.3 s.
    static float FlightSeconds(int distance) { return distance * 0.15f + 0.3f; }

protected:
    void Awake() override;

    /// The free, not moving plain tokens the piece may turn.
    virtual bool IsCandidate(const AbstractToken& token) const = 0;
    virtual int HowMany() const = 0;
    /// The new token at the point of a chosen one, taken out of the model already.
    virtual AbstractToken* MakeToken(Platform::GridPoint point) = 0;
    /// The new token's flight has completed.
    virtual void OnLanded(AbstractToken* made) = 0;
    /// The flight has completed or was killed; the old token's node is still there when `old` holds it.
    virtual void OnFlightEnded(AbstractToken* made, Platform::SceneObject* old) = 0;

    /// Turns up to HowMany random candidates into new tokens that fly in from the piece's cell.
    void LaunchTokens();
    /// Back to the pool, when the flight has not done it yet.
    static void DespawnOld(Platform::SceneObject* old);
};

}  // namespace Quorvane::Match3

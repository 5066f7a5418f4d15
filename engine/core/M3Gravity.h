// Gravity and refill of the board: marked columns fall, new tokens enter from above the top, resting tokens
// slide diagonally into cells nothing can fall into. Owned by the match-3 core; a component on M3Core's object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/OrderedMap.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/scene/SceneComponent.h"

class M3Core;

namespace Quorvane::Match3 {

class AbstractToken;
class Board;
class CellController;

class M3Gravity : public Platform::SceneComponent {
    PLATFORM_TYPE(M3Gravity, Platform::SceneComponent, "Quorvane.Match3.M3Gravity")

public:
    // The answer object of the hooks: askers reset it, one positive answer suffices.
    class EventResponse {
    public:
        bool success = false;
    };

    // An integer that notifies its listeners only when a write changes it.
    class ObservedInt {
    public:
        explicit ObservedInt(int value = 0) : _value(value) {}
        int Value() const { return _value; }
        void SetValue(int value) {
            if (value == _value) return;
            _value = value;
            ChangedEvent.Raise(value);
        }
        Platform::Event<int> ChangedEvent;

    private:
        int _value;
    };

    // Called with the token right after its move tween was made (the teleport adjusts its move through it).
    using TweenAction = std::function<void(AbstractToken*)>;

    // ---- fields, in declared order ----
    Platform::OrderedMap<int, bool> TEST_MarkedForDiagSlide;
    Platform::OrderedMap<int, bool> TEST_MarkedForFallDown;
    Platform::OrderedMap<int, int> TEST_TopStack;  // new tokens of the column still flying in from above
    Platform::OrderedMap<Platform::GridPoint, Platform::Vec3> TEST_Map;  // local position of every cell
    std::shared_ptr<ObservedInt> someValue;  // tokens marked moving, written at the end of every move
    M3Core* _core = nullptr;
    int elevation = 0;     // how far the next token found by the column walk falls
    int emptyCounter = 0;  // empty cells the column walk met since its last reset
    EventResponse eventResponse;

    static const Platform::GridPoint GravityDirection;
    static const Platform::GridPoint DiagDirections[2];  // South-West, South-East
    static const Platform::GridPoint OppositeGravityDirection;

    // Function hooks write their answer into the first argument; every subscriber writes (the empty text or
    // false for none), so the last one counts. With no subscriber the answer is empty or false.
    static inline Platform::Event<std::string&, CellController*> DefineNewTokenNameBasedOnTopCellEvent;
    static inline Platform::Event<std::string&, Platform::GridPoint> DefineNewTokenNameBasedOnGlobalMechanicEvent;
    static inline Platform::Event<bool&, CellController*> HasTeleportMechanicEvent;
    static inline Platform::Event<CellController*, int, int, Platform::GridPoint> TeleportationEvent;
    static inline Platform::Event<EventResponse&, AbstractToken*, CellController*, Platform::GridPoint> TokenExitEvent;
    static inline Platform::Event<EventResponse&, AbstractToken*, CellController*> HollowBelowEvent;
    static inline Platform::Event<EventResponse&, CellController*> BorderBelowEvent;
    static inline Platform::Event<EventResponse&, AbstractToken*> TokenHollowEvent;

    static const std::vector<std::string> TokenTypes;  // the refill kinds, in choice order
    static inline Platform::OrderedMap<std::string, int> _tokenWeights;

    M3Gravity();
    ~M3Gravity() override;

    // ---- column marks and the fixed step ----
    // Reset for a new level; needs the board's width. Kills the moves still running.
    void Clear();
    // One column's share of the fixed step: its fall, then its diagonal pass, each when marked.
    void UpdateColumn(int x);
    // One column walk: falls, then the refill of the column's top.
    void FallDownColumn(int x);
    void ResetElevationInColumn();
    // Refills `elevation` cells below a column top.
    void AddToTopAll(int elevation, Platform::GridPoint topPoint, int order);
    // One new token above the column, moved in by `distance` cells.
    void AddToTopAndMove(Platform::GridPoint topPoint, int distance, int order);
    void FallDownColumns();
    void SlideDiagonally();
    // Stops the hint, then marks every column for a fall and a slide.
    void NextSimulationStep();
    void MarkColumnForFallDown(int x);
    void MarkColumnForDiagSlide(int x);
    bool IsColumnMarkedForFallDown(int x) const;
    bool IsColumnMarkedForDiagSlide(int x) const;
    // Marks x - 1, x and x + 1 for a diagonal slide.
    void OnColumnDown(int x);

    // ---- the move ----
    // Registers the token `distance` cells away at once, marks it moving and tweens it there; at the end the
    // token is queued for the landing jump and the match test and its column is marked again.
    virtual void MoveInDirection(AbstractToken* token, Platform::GridPoint direction, int distance, int order,
                                 bool incTopStack, const TweenAction& tweenAction, bool skipRemoveFromModel);
    // Seconds per cell of a straight move of `distance` cells at `spc` seconds per single cell.
    static float TimePerCell(float spc, int distance);

    // ---- diagonal slides ----
    void SlideColumnDiagonally(int x);
    // No token falling down the column below `pCell` is still drawn above it.
    bool HasNoMovingTokensCrossingThePath(CellController* pCell) const;
    // Two walls meeting at the corner the diagonal step crosses block it.
    static bool HasBordersAround(CellController* cell, Platform::GridPoint diagDirection, CellController* diagCell);

    // ---- refill kinds ----
    static void UpdateTokenWeights();
    static void UpdateWeightOf(const std::string& tokenType);
    static int GetTokenWeight(const std::string& tokenType);
    bool IsTokenNameAllowed(std::string_view tokenName) const;

    // ---- column queries ----
    AbstractToken* AnyTokenHigher(Platform::GridPoint point) const;
    Platform::GridPoint GetFirstCellInColumnPoint(int x) const;
    static CellController* GetUpperCell(CellController* cell);
    bool IsColumnOutOfBounds(int x) const;
    bool IsFixed(Platform::GridPoint point) const;

    // ---- hook raisers: reset the answer, raise, return it ----
    static bool OnTokenExit(EventResponse& response, AbstractToken* token, CellController* cell,
                            Platform::GridPoint point);
    static bool OnHollowBelow(EventResponse& response, AbstractToken* token, CellController* cell);
    static bool OnBorderBelow(EventResponse& response, CellController* cell);
    static bool OnTokenHollow(EventResponse& response, AbstractToken* token);
    // The same with a shared answer object.
    static bool OnTokenExit(AbstractToken* token, CellController* cell, Platform::GridPoint point);
    static bool OnHollowBelow(AbstractToken* token, CellController* cell);
    static bool OnBorderBelow(CellController* cell);
    static bool OnTokenHollow(AbstractToken* token);
    static bool OnHasTeleportMechanic(CellController* cell);
    static void OnTeleportation(CellController* topCell, int distance, int order, Platform::GridPoint point);
    static std::string OnDefineNewTokenNameBasedOnTopCell(CellController* cell);
    static std::string OnDefineNewTokenNameBasedOnGlobalMechanic(Platform::GridPoint point);

    // ---- hook subscriptions ----
    using NameHandler = std::function<void(std::string&, CellController*)>;
    using GlobalNameHandler = std::function<void(std::string&, Platform::GridPoint)>;
    using TeleportQueryHandler = std::function<void(bool&, CellController*)>;
    using TeleportationHandler = std::function<void(CellController*, int, int, Platform::GridPoint)>;
    using TokenExitHandler = std::function<void(EventResponse&, AbstractToken*, CellController*, Platform::GridPoint)>;
    using HollowBelowHandler = std::function<void(EventResponse&, AbstractToken*, CellController*)>;
    using BorderBelowHandler = std::function<void(EventResponse&, CellController*)>;
    using TokenHollowHandler = std::function<void(EventResponse&, AbstractToken*)>;

    static Platform::EventToken SubscribeDefineNewTokenNameBasedOnTopCell(NameHandler h) {
        return DefineNewTokenNameBasedOnTopCellEvent.Subscribe(std::move(h));
    }
    static void UnsubscribeDefineNewTokenNameBasedOnTopCell(Platform::EventToken t) {
        DefineNewTokenNameBasedOnTopCellEvent.Unsubscribe(t);
    }
    static Platform::EventToken SubscribeDefineNewTokenNameBasedOnGlobalMechanic(GlobalNameHandler h) {
        return DefineNewTokenNameBasedOnGlobalMechanicEvent.Subscribe(std::move(h));
    }
    static void UnsubscribeDefineNewTokenNameBasedOnGlobalMechanic(Platform::EventToken t) {
        DefineNewTokenNameBasedOnGlobalMechanicEvent.Unsubscribe(t);
    }
    static Platform::EventToken SubscribeHasTeleportMechanic(TeleportQueryHandler h) {
        return HasTeleportMechanicEvent.Subscribe(std::move(h));
    }
    static void UnsubscribeHasTeleportMechanic(Platform::EventToken t) { HasTeleportMechanicEvent.Unsubscribe(t); }
    static Platform::EventToken SubscribeTeleportation(TeleportationHandler h) {
        return TeleportationEvent.Subscribe(std::move(h));
    }
    static void UnsubscribeTeleportation(Platform::EventToken t) { TeleportationEvent.Unsubscribe(t); }
    static Platform::EventToken SubscribeTokenExit(TokenExitHandler h) {
        return TokenExitEvent.Subscribe(std::move(h));
    }
    static void UnsubscribeTokenExit(Platform::EventToken t) { TokenExitEvent.Unsubscribe(t); }
    static Platform::EventToken SubscribeHollowBelow(HollowBelowHandler h) {
        return HollowBelowEvent.Subscribe(std::move(h));
    }
    static void UnsubscribeHollowBelow(Platform::EventToken t) { HollowBelowEvent.Unsubscribe(t); }
    static Platform::EventToken SubscribeBorderBelow(BorderBelowHandler h) {
        return BorderBelowEvent.Subscribe(std::move(h));
    }
    static void UnsubscribeBorderBelow(Platform::EventToken t) { BorderBelowEvent.Unsubscribe(t); }
    static Platform::EventToken SubscribeTokenHollow(TokenHollowHandler h) {
        return TokenHollowEvent.Subscribe(std::move(h));
    }
    static void UnsubscribeTokenHollow(Platform::EventToken t) { TokenHollowEvent.Unsubscribe(t); }
    // Drops every hook subscriber (between tests and scene loads).
    static void ClearHooks();

protected:
    void Awake() override;
    void FixedUpdate() override;

    M3Core* Core() const;
    Board* GetBoard() const;
    // The id every move tween and delayed mark of this gravity carries, so Clear can kill them.
    const void* TweenId() const { return this; }
    // The bookkeeping shared by both move variants up to the registration at the target; false when the move
    // cannot happen (already moving, target taken or missing).
    /// The length of a move when long moves are off: one cell, or past the pass-through tokens in the way.
    static int ShortMove(const Board& board, Platform::GridPoint from, Platform::GridPoint direction, int distance);
    bool PrepareMove(AbstractToken* token, Platform::GridPoint direction, int& distance, bool skipRemoveFromModel,
                     Platform::GridPoint& from, Platform::GridPoint& to);
    // Writes the moving count; reaching 0 marks every column.
    void UpdateMovingCount();
    // A move's landing, shared by both variants: clears the mark and the top-stack count; when the token still
    // stands on its point, marks its column and queues its jump and returns true (the caller then queues the
    // match tests); a token taken off the board mid-flight lands nowhere and gives false.
    bool LandToken(AbstractToken* token, Platform::GridPoint to, bool incTopStack);

    // One move as its tween's end sees it.
    struct FallMove {
        Platform::GridPoint from;
        Platform::GridPoint to;
        Platform::GridPoint direction;
        bool incTopStack = false;
    };
    /// The end of a move's tween, for both variants: lands the token, queues its match test (a token taken off
    /// the board mid-flight queues nothing), writes the moving count, then tells the token and its neighbours.
    void OnFallLanded(AbstractToken* token, const FallMove& move);
    /// Queues the landed token's match test; the advanced variant may leave it to a follower.
    virtual void QueueLandedMatchTest(AbstractToken* token, const FallMove& move);

private:
    // Nothing above `pCell` (up to a fixed cell or a wall on an upper side) could fall into it. Asked during a
    // slide scan: a walk up answers for every cell it passes, and the answers stand until the scan moves a token.
    bool HasNoOneHereOrHigher(CellController* pCell);
    // Sized to the board and empty at the start of a scan.
    void StartScanAnswers(const Board& board);
    void ForgetScanAnswers();

    static EventResponse s_response;
    int _scanWidth = 0;
    int _scanHeight = 0;
    std::vector<signed char> _scanAnswers;  // by cell index: -1 not asked yet, else the answer
    std::vector<int> _scanAnswered;         // the indexes set, to forget them again
    std::vector<int> _scanWalk;
};

}  // namespace Quorvane::Match3

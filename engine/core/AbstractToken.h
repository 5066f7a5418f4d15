// Base of every piece that sits on a board cell: its point, sprite, overlay parts, pop request, sequences,
// serial id, model events, moving and selected flags and the piece rules. Owned by the match-3 core; a
// component on a pooled scene object taken from M3Pool.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AbstractMechanicsHolder.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3Scanner.h"
#include "engine/core/OrderedSet.h"
#include "engine/core/PopContext.h"
#include "engine/core/TokenColor.h"
#include "platform/core/Event.h"
#include "platform/core/OrderedMap.h"
#include "platform/grid/GridPoint.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneNode;
class SceneObject;
class SpriteView;
class ObjectTemplate;
}  // namespace Platform

class M3Pool;

namespace Quorvane::Match3 {

class PuzzleTargetInst;
struct JsonToken;
class AbstractTokenIntMechanic;

class AbstractToken : public AbstractMechanicsHolder {
    PLATFORM_TYPE(AbstractToken, AbstractMechanicsHolder, "Quorvane.Match3.Mechanic.Token.AbstractToken")

public:
    using PopContext = Control::PopContext;
    using TweenSequence = Platform::Sequence;
    using PositionChangeDelegate =
        std::function<void(bool isUpdateSelf, bool isUpdateAround, const std::vector<Platform::GridPoint>& points)>;
    template <class T>
    using OrderedSet = Utils::CollectionUtils::OrderedSet<T>;
    using PartMap = Platform::OrderedMap<std::string, Platform::SceneObject*>;
    using PartAction = std::function<void(PartMap& parts, const std::string& partKey, M3Pool* pool)>;
    using PartInit = std::function<void(Platform::SceneObject* part)>;

    AbstractToken();
    ~AbstractToken() override;

    // ---- fields, in declared order ----
    Platform::GridPoint Point;
    Platform::SpriteView* sprite = nullptr;  // the main sprite; found on the object or its children at wake-up
    PartMap parts;
    std::shared_ptr<PopContext> popContext;
    TweenSequence cantGoSeq;
    TweenSequence selectionSeq;
    TweenSequence _jumpSeq;
    TweenSequence _popSeq;
    int id = 0;
    Platform::Event<bool, bool, const std::vector<Platform::GridPoint>&> VisualPositionChangedEvent;
    Platform::Event<> NonInteractiveShakeEvent;
    Platform::Event<> OnRemovedFromModelEvent;
    Platform::Event<> RemovedFromModelInEditorEvent;
    Platform::Event<> OnRemovedByPopEvent;
    static inline Platform::Event<AbstractToken*> TokenPoppedEvent;
    Platform::Event<> OnAddedToModelEvent;
    bool isMoving = false;
    bool isSelected = false;
    static const std::array<std::string, 6> KnownMechanics;
    std::vector<std::string> Journal;
    Platform::Event<M3Gravity::EventResponse&> NeighbourPopEvent;
    M3Gravity::EventResponse response;
    float _neighbourDelay = 0.0f;
    static const std::array<Platform::GridPoint, 4> directions;  // S, E, N, W
    float testDelay = 0.0f;
    std::vector<AbstractToken*> testTokensForLaterCheck;
    bool _isModifiedByInsertTokenCommand = false;

    // ---- holder slots overridden ----
    /// Free holder and not under a top cover.
    bool IsFree() const override;
    /// Back in the pool: the mechanics stop listening and the parts go back to the pool too, so a parked token
    /// never names a part that its template's owner may destroy (the mechanic nodes' bins go with the puzzle).
    void OnDespawn() override;

    // ---- token slots, in order ----
    /// The colour matching, goals and bombs look at; All for none.
    virtual TokenColor Color() const { return TokenColor::All; }
    virtual void SetColor(TokenColor) {}
    /// Resets the token before it is used again.
    virtual void Clear();
    /// The points the piece hits when it goes off; std::logic_error unless the kind can go off.
    virtual OrderedSet<Platform::GridPoint> SelectVictims();
    /// Whether a hit by this piece breaks stones and sculptures.
    virtual bool CanDestroyStone() const { return IsBomb() && !IsRainbow(); }
    /// Whether popping this piece hits its four neighbours.
    virtual bool CanAffectNeighbours() const { return false; }
    /// Under a crate, a fixator or a top cover: it neither falls nor slides.
    virtual bool IsFixed() const;
    /// Whether the player may select or swap it.
    virtual bool IsInteractive() const { return IsFree(); }
    virtual bool IsBomb() const { return false; }
    /// Whether it counts as an active bomb that a move can set off.
    virtual bool CanExplode() const { return false; }
    virtual bool IsRainbow() const { return false; }
    /// Asked with popContext set: free, or popped by a tractor.
    virtual bool CanBeRemovedByThisPop() const;
    /// The bomb's worth for the rainbow meter and the blast effects.
    virtual int BombPrice() const { return 0; }
    /// Once when made, with the document's colour or none; forceLoadColor takes it even when the core loads no colours.
    virtual void InitColor(std::optional<TokenColor> tokenColor, bool forceLoadColor) {
        (void)tokenColor;
        (void)forceLoadColor;
    }
    /// The kind's own reading of its args, the last step of LoadArgs.
    virtual void LoadArgsImpl(const JsonArgs&) {}
    /// The kind's reaction to a pop that no overlay took.
    virtual void OnPop() {}
    /// The kind's reaction to a popping neighbour; it may add itself or others to the victims.
    virtual void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) {
        (void)popped;
        (void)victims;
    }
    /// Kind names the editor may not place over this piece.
    virtual OrderedSet<std::string> ProhibitOverwriteBy() const { return {}; }
    /// Coloured, not moving, not under a crate or a top cover: the scanner may take it.
    virtual bool IsReadyForMatching() const;
    /// A free immune piece is left out of a bomb's victims.
    virtual bool IsImmuneToBombs() const { return false; }
    /// The live goal this piece counts for when popped; asked when the pop is scheduled.
    virtual std::shared_ptr<PuzzleTargetInst> GetCollectableTarget() { return nullptr; }
    /// Appends the sound, the effect, the removal tween and the unregistering to the pop sequence.
    virtual void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                                  std::shared_ptr<PuzzleTargetInst> collectableTarget);
    virtual void ShowAppearenceFx();
    /// Right after the spawn, before the point is set; kinds register their puzzle settings here.
    virtual void Init() {}
    /// The level record: point, short kind name, colour, args (none when no mechanic writes any).
    virtual JsonToken ToJson() const;
    /// Fades every sprite of the piece.
    virtual void Fade(float target, float duration, float delay);
    /// The line control's drag that selected it ended.
    virtual void OnLostSelection() {}
    /// The editor's palette picked the kind.
    virtual void OnSelectedInToolbar() {}

    // ---- properties ----
    /// The moving flag, or under a top cover.
    bool IsMoving() const;
    /// Only the board calls this (MarkAsMoving / ClearMovingMark).
    void SetIsMoving(bool value);
    bool IsSelected() const { return isSelected; }
    /// Tells the control and starts or stops the selection pulse.
    void SetIsSelected(bool value);
    bool IsNormalBomb() const { return IsBomb() && !IsRainbow(); }
    /// Under a top cover.
    bool HasBlanket() const;
    /// The moving flag is clear and IsInteractive.
    bool IsInteractiveAndFree() const { return !isMoving && IsInteractive(); }
    /// Under a crate.
    bool IsHiddenUnderCoverMechanic() const;
    const std::shared_ptr<PopContext>& GetPopContext() const { return popContext; }
    float NeighbourDelay() const { return _neighbourDelay; }
    void SetNeighbourDelay(float value) { _neighbourDelay = value; }
    bool IsModifiedByInsertTokenCommand() const { return _isModifiedByInsertTokenCommand; }
    void SetIsModifiedByInsertTokenCommand(bool value) { _isModifiedByInsertTokenCommand = value; }

    // ---- model notifications ----
    void OnAddedToModel() { OnAddedToModelEvent.Raise(); }
    void OnRemovedFromModel() { OnRemovedFromModelEvent.Raise(); }
    void OnRemovedFromModelInEditor() { RemovedFromModelInEditorEvent.Raise(); }
    void OnNonInteractiveShakeEvent() { NonInteractiveShakeEvent.Raise(); }
    void OnVisualPositionChangedEvent(bool isUpdateSelf, bool isUpdateAround,
                                      const std::vector<Platform::GridPoint>& points = {}) {
        VisualPositionChangedEvent.Raise(isUpdateSelf, isUpdateAround, points);
    }

    // ---- pop and neighbour hit ----
    /// Only the pop pipeline calls it and joins the sequence; isCreatesBomb for the run's bomb host.
    TweenSequence Pop(std::shared_ptr<PopContext> context, bool isCreatesBomb, float delay);
    /// The overlay gate at the pop moment: the first overlay that takes the hit ends it; else OnPop.
    void PopTokenEventCall();
    /// Clears the moving mark, unregisters (the bomb host stays), raises OnRemovedByPopEvent, then TokenPoppedEvent.
    void RemoveFromModelByPop(bool isCreatesBomb);
    /// Stores the request without popping, so CanBeRemovedByThisPop can be asked.
    void AssignPopContext(std::shared_ptr<PopContext> context) { popContext = std::move(context); }
    /// A neighbour popped: crate, snow or a NeighbourPopEvent answer may add this piece to the victims; skipped while
    /// moving.
    void BaseOnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims);
    /// Resets response.success and raises NeighbourPopEvent.
    void CallOnNeighbourPop();

    // ---- neighbour queries ----
    /// Calls back on each neighbour S, E, N, W that is neither moving nor under a top cover.
    void ApplyByMainDirections(const std::function<void(AbstractToken*)>& callback);
    /// [Point, Point + d, Point + 2d] for the first of N, E, S, W with two plain tokens; none otherwise.
    std::optional<std::vector<Platform::GridPoint>> GetM3Neighbours();
    /// One swap candidate per plain neighbour, N, E, S, W.
    std::vector<M3Scanner::ScannerResult> GetNeighbourResults();

    // ---- mechanics and editor ----
    /// The first attached mechanic that updates a goal, or none.
    ICanUpdateTarget* TryGetTargetUpdater() const;
    /// The editor's Shift+ and Shift- keys, forwarded to each attached mechanic with a level above 0.
    void OnShiftPlus();
    void OnShiftMinus();
    void ModifiedByInsertTokenCommand() { _isModifiedByInsertTokenCommand = true; }
    /// Index of Color in the colour order; -1 for All.
    int GetIndexOfColor() const;
    /// Registers the kind's puzzle-wide refill frequency setting (an existing one is kept).
    void InitWithFrequencySetting();

    // ---- level document ----
    /// Attaches overlays from the level ints, loads every mechanic, then LoadArgsImpl; null leaves the token as it is.
    void LoadArgs(const JsonArgs* args);

    // ---- view and animation ----
    void ResetTokenPosition();
    void StartSelectionTween();
    void StopSelectionTween();
    static void UpdateTokenPartView(PartMap& parts, bool show, const std::string& partKey,
                                    Platform::SceneObject* parent, const Platform::ObjectTemplate& templ,
                                    const PartAction& removeAction, const PartInit& initAction, float z);
    static void SimplyRemovePart(PartMap& parts, const std::string& partKey, M3Pool* pool);
    void DespawnPartNow(Platform::SceneObject* part);
    void DespawnPartWithScaleTween(Platform::SceneObject* part);
    void ClearParts();
    void CantGoShake(Platform::GridPoint dir);
    TweenSequence Shake(std::vector<AbstractToken*>& shakingList, int i);
    void Jump();
    void KillJump();
    void ShopPopTween(Platform::SceneNode* tr, float baseDuration);
    void ShopPopFx();
    void ShowAppearanceTween();
    void ShowExplosionTween();
    void ShowDebrisTween(const Platform::ObjectTemplate& templ);
    static void ResetSpriteAlpha(Platform::SceneObject* node);

    // ---- events' subscribe helpers for the static event ----
    static Platform::EventToken SubscribeTokenPopped(std::function<void(AbstractToken*)> handler) {
        return TokenPoppedEvent.Subscribe(std::move(handler));
    }
    static void UnsubscribeTokenPopped(Platform::EventToken token) { TokenPoppedEvent.Unsubscribe(token); }

protected:
    void Awake() override;

    /// The board's removal step after the pop tween.
    void OnPopRemovalCallback(bool isCreatesBomb);
    /// The end (or kill) of the pop sequence.
    void OnPopSequenceKilled();
    /// The pop moment of a token whose overlays took the hit: it stays, only its moving mark goes.
    void OnOverlayTookThePop();
};

}  // namespace Quorvane::Match3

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

    // ---- holder slot overridden ----
    // Free holder and not under a top cover.
    bool IsFree() const override;

    // ---- token slots, in order ----
    virtual TokenColor Color() const { return TokenColor::All; }
    virtual void SetColor(TokenColor) {}
    // Resets the token before it is used again.
    virtual void Clear();
    // std::logic_error: only kinds that go off override it.
    virtual OrderedSet<Platform::GridPoint> SelectVictims();
    virtual bool CanDestroyStone() const { return IsBomb() && !IsRainbow(); }
    virtual bool CanAffectNeighbours() const { return false; }
    virtual bool IsFixed() const;
    virtual bool IsInteractive() const { return IsFree(); }
    virtual bool IsBomb() const { return false; }
    virtual bool CanExplode() const { return false; }
    virtual bool IsRainbow() const { return false; }
    virtual bool CanBeRemovedByThisPop() const;
    virtual int BombPrice() const { return 0; }
    virtual void InitColor(std::optional<TokenColor> tokenColor, bool forceLoadColor) {
        (void)tokenColor;
        (void)forceLoadColor;
    }
    virtual void LoadArgsImpl(const JsonArgs&) {}
    virtual void OnPop() {}
    virtual void OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) {
        (void)popped;
        (void)victims;
    }
    virtual OrderedSet<std::string> ProhibitOverwriteBy() const { return {}; }
    virtual bool IsReadyForMatching() const;
    virtual bool IsImmuneToBombs() const { return false; }
    virtual std::shared_ptr<PuzzleTargetInst> GetCollectableTarget() { return nullptr; }
    virtual void RemoveByPopTween(bool isCreatesBomb, Platform::SceneNode* tr, float baseDuration,
                                  std::shared_ptr<PuzzleTargetInst> collectableTarget);
    virtual void ShowAppearenceFx();
    virtual void Init() {}
    virtual JsonToken ToJson() const;
    virtual void Fade(float target, float duration, float delay);
    virtual void OnLostSelection() {}
    virtual void OnSelectedInToolbar() {}

    // ---- properties ----
    // The moving flag, or under a top cover.
    bool IsMoving() const;
    // Only the board calls this (MarkAsMoving / ClearMovingMark).
    void SetIsMoving(bool value);
    bool IsSelected() const { return isSelected; }
    void SetIsSelected(bool value);
    bool IsNormalBomb() const { return IsBomb() && !IsRainbow(); }
    bool HasBlanket() const;
    bool IsInteractiveAndFree() const { return !isMoving && IsInteractive(); }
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
    TweenSequence Pop(std::shared_ptr<PopContext> context, bool isCreatesBomb, float delay);
    // The overlay gate at the pop moment.
    void PopTokenEventCall();
    void RemoveFromModelByPop(bool isCreatesBomb);
    void AssignPopContext(std::shared_ptr<PopContext> context) { popContext = std::move(context); }
    void BaseOnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims);
    void CallOnNeighbourPop();

    // ---- neighbour queries ----
    void ApplyByMainDirections(const std::function<void(AbstractToken*)>& callback);
    // [Point, Point + d, Point + 2d] for the first of N, E, S, W with two plain tokens; none otherwise.
    std::optional<std::vector<Platform::GridPoint>> GetM3Neighbours();
    std::vector<M3Scanner::ScannerResult> GetNeighbourResults();

    // ---- mechanics and editor ----
    ICanUpdateTarget* TryGetTargetUpdater() const;
    void OnShiftPlus();
    void OnShiftMinus();
    void ModifiedByInsertTokenCommand() { _isModifiedByInsertTokenCommand = true; }
    int GetIndexOfColor() const;
    void InitWithFrequencySetting();

    // ---- level document ----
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

    // The board's removal step after the pop tween.
    void OnPopRemovalCallback(bool isCreatesBomb);
    // The end (or kill) of the pop sequence.
    void OnPopSequenceKilled();
    // The pop moment of a token whose overlays took the hit: it stays, only its moving mark goes.
    void OnOverlayTookThePop();
};

}  // namespace Quorvane::Match3

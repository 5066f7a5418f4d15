// The rules object of the swap mode: turns swaps into pop requests, chooses the bombs, runs the cascade step,
// keeps the board playable, reads touches and shows the idle hint. Owned by the controls subsystem; one scene
// component beside the core, and the base of the smart and battle controls.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/BoardUIServices.h"
#include "engine/core/ControlBehaviour.h"
#include "engine/core/IClassicControlFamily.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Scanner.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/tween/Tween.h"

namespace Quorvane::Match3 {
class Board;
class CellController;
class ClassicM3MechanicNode;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::Control {

class SwapTokensHandler;
class PopTokensHandler;
class RainbowToken;

class ClassicM3Control : public ControlBehaviour, public IControl, public IClassicControlFamily {
    PLATFORM_TYPE(ClassicM3Control, ControlBehaviour, "Quorvane.Match3.Code.Control.ClassicM3Control")

public:
    using GridPoint = Platform::GridPoint;
    using Vec3 = Platform::Vec3;
    using TokenSet = Utils::CollectionUtils::OrderedSet<AbstractToken*>;
    using ContextList = std::vector<std::shared_ptr<PopContext>>;
    using GestureTest = bool (*)(const Vec3&);

    ClassicM3Control();

    // ---- fields, in declared order ----
    Platform::Ref<M3Core> m3Core;
    Platform::Ref<SwapTokensHandler> swapTokensHandler;
    Platform::Ref<PopTokensHandler> popTokensHandler;
    Platform::Ref<Quorvane::Match3::Board> board;
    std::vector<GridPoint> _points;
    std::vector<AbstractToken*> _shakingList;
    bool _doneSwap = false;
    std::int64_t _lastUpTicks = 0;
    GridPoint _prevPoint;
    Vec3 _startPosition;
    GridPoint _startPoint;
    Platform::Sequence _waitingForShakeSeq1;
    Platform::Sequence _waitingForShakeSeq2;
    Platform::Sequence _shakingSeq;
    Platform::Ref<Quorvane::Match3::ClassicM3MechanicNode> _mechanicNode;
    // Row 0 vertical (N, S), row 1 horizontal (E, W); the tests take press minus release.
    static const std::array<std::array<GridPoint, 2>, 2> Directions;
    static const std::array<std::array<GestureTest, 2>, 2> Functions;
    AbstractToken* _gloveSelected = nullptr;
    Quorvane::Match3::CellController* _gloveSelectedCell = nullptr;
    std::vector<Quorvane::Match3::CellController*> _gloveSelectedCells;
    bool singleClickBomb = false;
    float _waitingForShakeInterval = 1.0f;
    float hintDelay = 4.0f;
    std::optional<M3Scanner::ScannerResult> _set;
    TokenMakerList _tokenMakers;

    // A second tap ends at most this many UTC ticks after the first to count as a double tap.
    static constexpr std::int64_t DoubleTapTicks = 4'099'999;
    // A release farther than this from the press (scene units) is a flick, not a tap.
    static constexpr float FlickDistance = 10.0f;

    // ---- IControl, in slot order ----
    void SetUpWaitingForShake() override;
    void StopHintAnimation() override;
    void StopWaitingForHint() override;
    void OnFixedUpdate() override;
    IBombLockable* CreateBomb(const TokenList& matchTokens, AbstractToken* bombHost, const TokenList& collateralBombs,
                              PopContext& pop) override;
    bool IsCreatesBomb(PopContext& pop, const TokenList& tokens, AbstractToken* host) override;
    float GetDelayToToken(AbstractToken* from, AbstractToken* to, PopContext* pop) override;
    void RemoveMatchesBy3(bool keepFixedColors) override;
    bool IsGoodBoard() override;
    void Update_Pop() override;
    void Clear() override;
    void ResetCheck() override {}
    std::string FolderName() override { return "M3Puzzles"; }
    TokenMakerList TokenMakers() override { return _tokenMakers; }
    std::string NodesFolder() override { return "Mechanics"; }
    void OnPuzzleLoaded() override;
    void OnTokenSelected(GridPoint point, bool selected) override;
    void ClearBombsOnWin() override;
    void EnsureMoveAvailable() override;
    bool CanAffectOnPop(GridPoint, GridPoint) override { return true; }
    void OnLoadUIMockup() override;
    void UpdateRainbowView() override;
    std::shared_ptr<NewPuzzleJson> CreateEmptyPuzzle() override;
    std::array<int, 6> GetSpriteIds(Platform::SpriteView* view) override;
    std::array<std::string, 2> GetTileNames() override { return {"GoldCell2", "SilverCell2"}; }
    void NextMove() override;
    void FillPopContexts(AbstractToken* a, AbstractToken* b, const M3Core::MyScanResult& resultA,
                         const M3Core::MyScanResult& resultB, ContextList& contexts) override;
    void LockSwapResult(AbstractToken* a, AbstractToken* b, const TokenList& run, const std::string& log) override;
    void ImplJumpSequence(Platform::SceneNode* node, Platform::Sequence* jump) override;
    void OnIncStep() override {}
    void AddJustFinishedPopToken(AbstractToken*) override {}

    // ---- ITouchControl ----
    void OnDrag(GridPoint point) override;
    void OnUp(GridPoint point, Vec3 worldPosition) override;
    void OnDown(GridPoint point, Vec3 worldPosition) override;

    // ---- own overridable operations ----
    bool AllowSquareShape() const override { return false; }
    virtual std::string GetBombTokenName(const TokenList& tokens, PopContext& pop);

    // ---- cascades and board checks ----
    AbstractToken* FindActiveBomb();
    AbstractToken* FindDoubleRainbow();
    void TryFinalDetonate();
    Vec3 GetRainbowBonusTarget();
    static void ImplJumpSequenceClassic(Platform::SceneNode* node, Platform::Sequence* jump);

    // ---- touch ----
    void AddPoint(GridPoint point);
    void DoSwap();
    void CantGoShake(GridPoint point);
    void TrySwapByGesture(GridPoint point, Vec3 diff);
    void TrySwapOneByGesture(Vec3 diff, GridPoint point, int dirIndex, int mainIndex);
    bool IsOKForBombActivation(GridPoint point);
    bool IsSingleClickRegistered(GridPoint point);
    bool IsDoubleClickRegistered(GridPoint point);
    void ActivateBombByDoubleClick(GridPoint point);
    // The core asks for a bomb tap by name ("ActivateBombByDoubleClick" with a GridPoint).
    bool OnMessage(std::string_view name, const std::any& arg) override;

    // ---- hints ----
    void ScanForPossibleMoves();
    void ShakeInDirection(AbstractToken* token, GridPoint direction, const std::vector<AbstractToken*>& list);
    void ShakeBomb(AbstractToken* bomb);
    /// Ends a running hint and puts every shaken token back on its cell; nothing when no hint runs.
    static void StopShaking(Platform::Sequence& shaking, std::vector<AbstractToken*>& shaken);

    // ---- bot ----
    bool LoadNext();
    void Restart();
    // Whether the bot also waits for an empty activation queue before it acts (the smart family does).
    virtual bool BotWaitsForActivations() const { return false; }

protected:
    void Awake() override;
    // The waits and the hint call back into the control; they end with it.
    void OnDestroy() override;

    // Swap checks, one rule each, shared with the controls that derive from this one.
    // Both rainbows: a whole-board request from A; true when the pair is two rainbows (added or not).
    bool CheckDoubleRainbow(AbstractToken* a, AbstractToken* b, ContextList& contexts);
    // One side's run of three or more.
    void AddRunContext(const M3Core::MyScanResult& result, ContextList& contexts);
    // Rainbow launch on the partner's colour; true when the launch was added.
    bool CheckNotBombAndRainbow(AbstractToken* a, AbstractToken* b, ContextList& contexts);
    // The launch of `rainbow` on the colour of `other`, its victims locked; false when it would take only itself.
    bool AddRainbowLaunchContext(RainbowToken& rainbow, AbstractToken* other, const char* lockMessage,
                                 ContextList& contexts);
    // The blast of a bomb that is not a rainbow, when the token is one.
    void AddBombBlast(AbstractToken* token, ContextList& contexts);
    std::shared_ptr<PopContext> NewBlastContext(AbstractToken* bomb);

    // The goals of the running puzzle are met.
    bool IsGoalsComplete() const;
    bool AnyTokenMoving() const;
    void ClearGlove();
    void ReshuffleAnimated();
    void ReshuffleSilent();

private:
    // The how-to tutorials, made with the control (none without a board UI).
    std::unique_ptr<IHowToTutorials> _tutorialController;
    // Reads the mode's node at call time, so the node loads only when a bomb is first made.
    static Platform::ObjectTemplate MakeNodeToken(const std::string& name);
    /// A piece kind of this mode's table, from its feature's node when that node holds it.
    static Platform::ObjectTemplate FeatureToken(const std::string& kind);
};

// Registers the control and bomb component types for scene templates; safe to call more than once.
void RegisterControlComponentTypes();

}  // namespace Quorvane::Match3::Control

// The rules object of the active board mode and the touch interface it extends.
// Declared with the core, which drives any mode through it; the controls implement it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ControlBehaviour.h"
#include "engine/core/M3Core.h"
#include "engine/core/PopContext.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"

namespace Platform {
class SceneNode;
class SpriteView;
class Sequence;
}  // namespace Platform

namespace Quorvane::Match3 {
class AbstractToken;
struct NewPuzzleJson;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::Control {

class IBombLockable;

class ITouchControl {
public:
    virtual ~ITouchControl() = default;
    /// The finger moved onto a cell while pressed.
    virtual void OnDrag(Platform::GridPoint point) = 0;
    /// The finger lifted over a cell, at that scene position.
    virtual void OnUp(Platform::GridPoint point, Platform::Vec3 worldPosition) = 0;
    /// The finger pressed on a cell, at that scene position.
    virtual void OnDown(Platform::GridPoint point, Platform::Vec3 worldPosition) = 0;
};

// (token kind name, maker of that kind's template); read once by the token factory.
using TokenMaker = std::function<Platform::ObjectTemplate()>;
using TokenMakerList = std::vector<std::pair<std::string, TokenMaker>>;

class IControl : public ITouchControl {
public:
    using AbstractToken = Quorvane::Match3::AbstractToken;
    using TokenList = std::vector<AbstractToken*>;

    /// Starts the idle wait that leads to the move hint; the core calls it after a load with tokens.
    virtual void SetUpWaitingForShake() = 0;
    /// Stops the hint and puts shaken tokens back on their cells; called before anything moves tokens.
    virtual void StopHintAnimation() = 0;
    /// Cancels the idle wait; called with StopHintAnimation and at the end of every pop.
    virtual void StopWaitingForHint() = 0;
    /// Every fixed step, right after Update_Pop: the idle wait on a quiet board, the bot.
    virtual void OnFixedUpdate() = 0;
    /// Replaces the host by the bomb this pop makes; only after IsCreatesBomb said yes. Returns the new bomb.
    virtual IBombLockable* CreateBomb(const TokenList& matchTokens, AbstractToken* bombHost,
                                      const TokenList& collateralBombs, PopContext& pop) = 0;
    /// Whether this pop makes a bomb; asked once per pop (host may be null).
    virtual bool IsCreatesBomb(PopContext& pop, const TokenList& tokens, AbstractToken* host) = 0;
    /// Seconds before `to` goes in a pop started from `from` (either of from and pop may be null).
    virtual float GetDelayToToken(AbstractToken* from, AbstractToken* to, PopContext* pop) = 0;
    /// Recolours ready-made runs of three; after a load (keeping fixed colours) and after each reshuffle try.
    virtual void RemoveMatchesBy3(bool keepFixedColors) = 0;
    /// A move exists or a ready bomb stands on the board.
    virtual bool IsGoodBoard() = 0;
    /// Every fixed step, before OnFixedUpdate: scans landed tokens and pops their runs.
    virtual void Update_Pop() = 0;
    /// The puzzle is cleared: bot off, built-in tutorial gone, move counter and rainbow meter reset.
    virtual void Clear() = 0;
    /// At the end of every pop.
    virtual void ResetCheck() = 0;
    /// Resource folder of this mode's level files ("M3Puzzles" for the classic mode).
    virtual std::string FolderName() = 0;
    /// The mode's own token kinds; read once, when the token factory builds its table.
    virtual TokenMakerList TokenMakers() = 0;
    /// First resource folder the feature-node loader looks in.
    virtual std::string NodesFolder() = 0;
    /// The last control call of a load.
    virtual void OnPuzzleLoaded() = 0;
    /// A token's selection flag changed: the in-game mark of its cell follows.
    virtual void OnTokenSelected(Platform::GridPoint point, bool selected) = 0;
    /// Goals met and the board settled: fires the next remaining bomb; with none left, loads the second part or
    /// runs the piggy-bank finale.
    virtual void ClearBombsOnWin() = 0;
    /// After a load: reshuffles silently when neither a move nor a ready bomb exists.
    virtual void EnsureMoveAvailable() = 0;
    /// Whether a pop at the point may hit its neighbour in that direction.
    virtual bool CanAffectOnPop(Platform::GridPoint point, Platform::GridPoint direction) = 0;
    /// The board display shows a loaded puzzle: refreshes the mode's own HUD texts.
    virtual void OnLoadUIMockup() = 0;
    /// Shows the current and the maximum rainbow value.
    virtual void UpdateRainbowView() = 0;
    /// The editor's new puzzle of this mode.
    virtual std::shared_ptr<NewPuzzleJson> CreateEmptyPuzzle() = 0;
    /// Sprite ids of the six plain colours in the view's collection, Red first; read once.
    virtual std::array<int, 6> GetSpriteIds(Platform::SpriteView* view) = 0;
    /// Tile sprites: level 1, then level 2 and up.
    virtual std::array<std::string, 2> GetTileNames() = 0;
    /// One move of the auto-play bot.
    virtual void NextMove() = 0;
    /// After every swap: adds the pops the swap of a and b makes (none for a swap that makes nothing).
    virtual void FillPopContexts(AbstractToken* a, AbstractToken* b, const M3Core::MyScanResult& resultA,
                                 const M3Core::MyScanResult& resultB,
                                 std::vector<std::shared_ptr<PopContext>>& contexts) = 0;
    /// Marks one side's run of three or more as moving, with the log text.
    virtual void LockSwapResult(AbstractToken* a, AbstractToken* b, const TokenList& run, const std::string& log) = 0;
    /// Appends the mode's landing bounce to a token's jump sequence.
    virtual void ImplJumpSequence(Platform::SceneNode* node, Platform::Sequence* jump) = 0;
    /// The core counted a move.
    virtual void OnIncStep() = 0;
    /// A token's pop sequence ended (or was killed).
    virtual void AddJustFinishedPopToken(AbstractToken* token) = 0;
};

}  // namespace Quorvane::Match3::Control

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
    virtual void OnDrag(Platform::GridPoint point) = 0;
    virtual void OnUp(Platform::GridPoint point, Platform::Vec3 worldPosition) = 0;
    virtual void OnDown(Platform::GridPoint point, Platform::Vec3 worldPosition) = 0;
};

// (token kind name, maker of that kind's template); read once by the token factory.
using TokenMaker = std::function<Platform::ObjectTemplate()>;
using TokenMakerList = std::vector<std::pair<std::string, TokenMaker>>;

class IControl : public ITouchControl {
public:
    using AbstractToken = Quorvane::Match3::AbstractToken;
    using TokenList = std::vector<AbstractToken*>;

    virtual void SetUpWaitingForShake() = 0;
    virtual void StopHintAnimation() = 0;
    virtual void StopWaitingForHint() = 0;
    virtual void OnFixedUpdate() = 0;
    virtual IBombLockable* CreateBomb(const TokenList& matchTokens, AbstractToken* bombHost,
                                      const TokenList& collateralBombs, PopContext& pop) = 0;
    virtual bool IsCreatesBomb(PopContext& pop, const TokenList& tokens, AbstractToken* host) = 0;
    virtual float GetDelayToToken(AbstractToken* from, AbstractToken* to, PopContext* pop) = 0;
    virtual void RemoveMatchesBy3(bool keepFixedColors) = 0;
    virtual bool IsGoodBoard() = 0;
    virtual void Update_Pop() = 0;
    virtual void Clear() = 0;
    virtual void ResetCheck() = 0;
    virtual std::string FolderName() = 0;
    virtual TokenMakerList TokenMakers() = 0;
    virtual std::string NodesFolder() = 0;
    virtual void OnPuzzleLoaded() = 0;
    virtual void OnTokenSelected(Platform::GridPoint point, bool selected) = 0;
    virtual void ClearBombsOnWin() = 0;
    virtual void EnsureMoveAvailable() = 0;
    virtual bool CanAffectOnPop(Platform::GridPoint point, Platform::GridPoint direction) = 0;
    virtual void OnLoadUIMockup() = 0;
    virtual void UpdateRainbowView() = 0;
    virtual std::shared_ptr<NewPuzzleJson> CreateEmptyPuzzle() = 0;
    virtual std::array<int, 6> GetSpriteIds(Platform::SpriteView* view) = 0;
    virtual std::array<std::string, 2> GetTileNames() = 0;
    virtual void NextMove() = 0;
    virtual void FillPopContexts(AbstractToken* a, AbstractToken* b, const M3Core::MyScanResult& resultA,
                                 const M3Core::MyScanResult& resultB,
                                 std::vector<std::shared_ptr<PopContext>>& contexts) = 0;
    virtual void LockSwapResult(AbstractToken* a, AbstractToken* b, const TokenList& run, const std::string& log) = 0;
    virtual void ImplJumpSequence(Platform::SceneNode* node, Platform::Sequence* jump) = 0;
    virtual void OnIncStep() = 0;
    virtual void AddJustFinishedPopToken(AbstractToken* token) = 0;
};

}  // namespace Quorvane::Match3::Control

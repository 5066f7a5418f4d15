// The core's view of the board display: counters, goals, end-of-level notices, booster views and the piggy bank.
// Declared with the core, which runs with any display; the board UI's HUD implements it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/grid/GridPoint.h"
#include "platform/math/Vec.h"

namespace Platform {
class SceneNode;
}

namespace Quorvane::Match3 {

class AbstractToken;
class PiggyBankController;
class PuzzleTargetInst;

class IM3UIController {
public:
    using Targets = std::vector<std::shared_ptr<PuzzleTargetInst>>;

    virtual ~IM3UIController() = default;

    virtual bool IsPopViewOpen() = 0;
    virtual bool IsGloveViewOpen() = 0;
    virtual void SetRainbowValue(int value, int maxValue) = 0;
    virtual void SetSteps(int steps, int maxSteps) = 0;
    virtual void SetTargetText(const Targets& targets) = 0;
    virtual void OnLoad() = 0;
    virtual void Clear() = 0;
    virtual void OnWin() = 0;
    virtual void OnOutOfMoves() = 0;
    virtual void OpenPopView() = 0;
    virtual void OnPopComplete() = 0;
    virtual void PopByPickaxe(Platform::GridPoint point, std::function<void()> callback) = 0;
    virtual void ClosePopView() = 0;
    virtual void OnPrepareToKillTwins() = 0;
    virtual void UpdateTimeView() = 0;
    virtual void ChangePitch(float pitchChange) = 0;
    virtual void ResetPitch() = 0;
    virtual void OnButterflyGone() = 0;
    virtual void OnBombsBlow() = 0;
    virtual Platform::SceneNode* GetRainbowUIItem() = 0;
    virtual Platform::SceneNode* GetStepsTarget() = 0;
    virtual void OnGlovePopComplete() = 0;
    virtual void PiggyBankShow(PiggyBankController* piggyBankController) = 0;
    virtual void FinalizePiggy(PiggyBankController* piggyBankController, int hintsAmount) = 0;
    virtual void PiggyIncrement(PiggyBankController* piggyBankController, Platform::Vec3 startPos, int amount,
                                std::function<void()> finalCallback) = 0;
    virtual void SpendByKey(const std::string& boosterKey) = 0;
    virtual void OpenGloveView(bool skipHelp) = 0;
    virtual void AnimateGloveSwap(AbstractToken* t1, AbstractToken* t2, std::function<void()> callback) = 0;
    // The auto-play bot moved on to the next level; displays without a counter ignore it.
    virtual void IncAutoCounter() {}
    // The level editor's egg tool: adds `value` to the Eggs goal (made when missing, removed at 0 or less);
    // displays without level editing ignore it.
    virtual void ChangeEggs(int /*value*/) {}
};

}  // namespace Quorvane::Match3

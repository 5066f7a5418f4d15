// Recording doubles of the board display, the sound output and the board control, for headless core tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/control/SwapTokensHandler.h"
#include "engine/core/IAudioHandler.h"
#include "engine/core/IControl.h"
#include "engine/core/IM3UIController.h"
#include "engine/core/PuzzleTargetInst.h"

namespace CoreTest {

using Quorvane::Match3::AbstractToken;
using Quorvane::Match3::PiggyBankController;

// The names of the calls a double received, in order.
struct CallLog {
    // Public, so a test can clear it after setup and then look only at the calls that follow.
    std::vector<std::string> calls;

    int Count(const std::string& name) const {
        int n = 0;
        // Compares the whole entry, arguments included: after ChangeEggs(3), Count("ChangeEggs 3")
        // is 1 and Count("ChangeEggs") is 0.
        for (const auto& c : calls)
            if (c == name) ++n;
        return n;
    }
    // Position of the first call with that name, -1 when absent.
    int IndexOf(const std::string& name) const {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == name) return static_cast<int>(i);
        return -1;
    }
};

// Records every call as its operation name (with the arguments that tests look at).
class RecordingDisplay : public Quorvane::Match3::IM3UIController, public CallLog {
public:
    // -1 means that SetSteps has not been called yet, which 0 could not show because it is a valid
    // step number.
    int lastSteps = -1;
    int lastMaxSteps = -1;
    std::size_t lastTargetCount = 0;
    // Set by the test itself. OpenPopView, ClosePopView and OpenGloveView only write to the log
    // and leave these two flags as they are.
    bool popViewOpen = false;
    bool gloveViewOpen = false;

    bool IsPopViewOpen() override { return popViewOpen; }
    bool IsGloveViewOpen() override { return gloveViewOpen; }
    // The values become part of the entry, so 3 of 5 is logged as "SetRainbowValue 3/5" and a
    // search must use that full text.
    void SetRainbowValue(int value, int maxValue) override {
        calls.push_back("SetRainbowValue " + std::to_string(value) + "/" + std::to_string(maxValue));
    }
    // The numbers go into fields and the entry stays a bare name, so calls can be counted whatever
    // their values; only the latest pair is kept.
    void SetSteps(int steps, int maxSteps) override {
        lastSteps = steps;
        lastMaxSteps = maxSteps;
        calls.push_back("SetSteps");
    }
    void SetTargetText(const Targets& targets) override {
        // Keeps the number of goals but no reference to the list, which belongs to the caller.
        lastTargetCount = targets.size();
        calls.push_back("SetTargetText");
    }
    void OnLoad() override { calls.push_back("OnLoad"); }
    void Clear() override { calls.push_back("Clear"); }
    void OnWin() override { calls.push_back("OnWin"); }
    void OnOutOfMoves() override { calls.push_back("OnOutOfMoves"); }
    void OpenPopView() override { calls.push_back("OpenPopView"); }
    void OnPopComplete() override { calls.push_back("OnPopComplete"); }
    // There is no animation to wait for, so the callback runs before this returns. The entry is
    // written first, and anything the callback causes is logged after it. An empty callback is
    // skipped because calling an empty std::function throws.
    void PopByPickaxe(Platform::GridPoint, std::function<void()> callback) override {
        calls.push_back("PopByPickaxe");
        if (callback) callback();
    }
    void ClosePopView() override { calls.push_back("ClosePopView"); }
    void OnPrepareToKillTwins() override { calls.push_back("OnPrepareToKillTwins"); }
    void UpdateTimeView() override { calls.push_back("UpdateTimeView"); }
    void ChangePitch(float) override { calls.push_back("ChangePitch"); }
    void ResetPitch() override { calls.push_back("ResetPitch"); }
    void OnButterflyGone() override { calls.push_back("OnButterflyGone"); }
    void OnBombsBlow() override { calls.push_back("OnBombsBlow"); }
    // There are no interface nodes without a screen, so code that asks for one of these two
    // targets gets null.
    Platform::SceneNode* GetRainbowUIItem() override { return nullptr; }
    Platform::SceneNode* GetStepsTarget() override { return nullptr; }
    void OnGlovePopComplete() override { calls.push_back("OnGlovePopComplete"); }
    void PiggyBankShow(PiggyBankController*) override { calls.push_back("PiggyBankShow"); }
    // The amount is added to the entry, and the piggy bank pointer is neither used nor kept.
    void FinalizePiggy(PiggyBankController*, int hintsAmount) override {
        calls.push_back("FinalizePiggy " + std::to_string(hintsAmount));
    }
    // The position and the amount are dropped; the final callback runs at once, so the caller sees
    // the flight as already over.
    void PiggyIncrement(PiggyBankController*, Platform::Vec3, int, std::function<void()> finalCallback) override {
        calls.push_back("PiggyIncrement");
        if (finalCallback) finalCallback();
    }
    void SpendByKey(const std::string& boosterKey) override { calls.push_back("SpendByKey " + boosterKey); }
    void OpenGloveView(bool) override { calls.push_back("OpenGloveView"); }
    // Reports the swap animation as finished within the call, and does not touch either token.
    void AnimateGloveSwap(AbstractToken*, AbstractToken*, std::function<void()> callback) override {
        calls.push_back("AnimateGloveSwap");
        if (callback) callback();
    }
    void IncAutoCounter() override { calls.push_back("IncAutoCounter"); }
    void ChangeEggs(int value) override { calls.push_back("ChangeEggs " + std::to_string(value)); }
};

// Keeps each sound request in order instead of playing it.
class RecordingAudio : public Quorvane::Match3::IAudioHandler {
public:
    struct Shot {
        // Not owned; the pointer is good for telling which clip was asked for and is valid only as
        // long as the clip exists.
        const Platform::SoundClip* clip;
        float volume;
        float extra;
    };
    std::vector<Shot> shots;
    void PlayOneShot(const Platform::SoundClip* clip, float volume, float extra) override {
        shots.push_back({clip, volume, extra});
    }
};

// The least board control: no cascades, no hints; it records what the core asks.
class TestControl : public Quorvane::Match3::Control::ControlBehaviour,
                    public Quorvane::Match3::Control::IControl,
                    public CallLog {
    PLATFORM_TYPE(TestControl, Quorvane::Match3::Control::ControlBehaviour, "CoreTest.TestControl")

public:
    using PopContext = Quorvane::Match3::Control::PopContext;
    using IBombLockable = Quorvane::Match3::Control::IBombLockable;

    // Returned by FolderName, so a test can point the core at another folder before it loads.
    std::string folder = "M3Puzzles";
    // Optional hooks, run after the matching call has been logged. They let a test supply the
    // effect a real control would have, such as marking the bombs as cleared, which this class
    // does not do by itself.
    std::function<void()> onClearBombsOnWin;
    std::function<void()> onClear;

    // The logging overrides write a bare name in the order the core calls them, so a test can
    // check the sequence by position as well as by count.
    void SetUpWaitingForShake() override { calls.push_back("SetUpWaitingForShake"); }
    void StopHintAnimation() override { calls.push_back("StopHintAnimation"); }
    void StopWaitingForHint() override { calls.push_back("StopWaitingForHint"); }
    void OnFixedUpdate() override { calls.push_back("OnFixedUpdate"); }
    // No bomb is made for any match, which agrees with IsCreatesBomb always returning false.
    IBombLockable* CreateBomb(const TokenList&, AbstractToken*, const TokenList&, PopContext&) override {
        return nullptr;
    }
    bool IsCreatesBomb(PopContext&, const TokenList&, AbstractToken*) override { return false; }
    // Without a delay between tokens, a test need not allow time for a pop to spread.
    float GetDelayToToken(AbstractToken*, AbstractToken*, PopContext*) override { return 0.0f; }
    void RemoveMatchesBy3(bool) override { calls.push_back("RemoveMatchesBy3"); }
    // Every board is accepted as it is, so the layout a test has loaded is not rejected by this
    // check.
    bool IsGoodBoard() override { return true; }
    void Update_Pop() override { calls.push_back("Update_Pop"); }
    void Clear() override {
        calls.push_back("Clear");
        if (onClear) onClear();
    }
    // Not logged, like the other overrides with empty bodies, so these calls do not shift the
    // positions that tests read from the log.
    void ResetCheck() override {}
    std::string FolderName() override { return folder; }
    Quorvane::Match3::Control::TokenMakerList TokenMakers() override { return {}; }
    std::string NodesFolder() override { return "Mechanics"; }
    void OnPuzzleLoaded() override { calls.push_back("OnPuzzleLoaded"); }
    void OnTokenSelected(Platform::GridPoint, bool) override {}
    void ClearBombsOnWin() override {
        calls.push_back("ClearBombsOnWin");
        if (onClearBombsOnWin) onClearBombsOnWin();
    }
    void EnsureMoveAvailable() override { calls.push_back("EnsureMoveAvailable"); }
    bool CanAffectOnPop(Platform::GridPoint, Platform::GridPoint) override { return true; }
    void OnLoadUIMockup() override {}
    void UpdateRainbowView() override { calls.push_back("UpdateRainbowView"); }
    // Gives no puzzle, so a test has to load its own level.
    std::shared_ptr<Quorvane::Match3::NewPuzzleJson> CreateEmptyPuzzle() override { return nullptr; }
    std::array<int, 6> GetSpriteIds(Platform::SpriteView*) override { return {0, 1, 2, 3, 4, 5}; }
    std::array<std::string, 2> GetTileNames() override { return {"GoldCell2", "SilverCell2"}; }
    void NextMove() override { calls.push_back("NextMove"); }
    // Adds nothing to the list of contexts, so a swap starts no pops through this control.
    void FillPopContexts(AbstractToken*, AbstractToken*, const M3Core::MyScanResult&, const M3Core::MyScanResult&,
                         std::vector<std::shared_ptr<PopContext>>&) override {}
    void LockSwapResult(AbstractToken*, AbstractToken*, const TokenList&, const std::string&) override {}
    void ImplJumpSequence(Platform::SceneNode*, Platform::Sequence*) override {}
    void OnIncStep() override { calls.push_back("OnIncStep"); }
    void AddJustFinishedPopToken(AbstractToken*) override {}
    void OnDrag(Platform::GridPoint) override {}
    void OnUp(Platform::GridPoint, Platform::Vec3) override {}
    void OnDown(Platform::GridPoint, Platform::Vec3) override {}
};

// A swap pipeline that only records the tap-then-tap requests of the core.
class RecordingSwap : public Quorvane::Match3::Control::SwapTokensHandler {
public:
    // The pairs in the order they were asked for, the first tapped point before the second.
    std::vector<std::pair<Platform::GridPoint, Platform::GridPoint>> requests;
    // Replaces the whole pipeline: no token moves, and the caller receives a default-made sequence
    // with nothing added to it.
    Platform::Sequence SwapTokens(Platform::GridPoint first, Platform::GridPoint second) override {
        requests.emplace_back(first, second);
        return {};
    }
};

// A queued action that records its activation into a shared journal.
class RecordingActivation : public Quorvane::Match3::IActivatableMechanic {
public:
    // The journal is held by reference, so it must outlive the entry. Several entries can share
    // one, which is how a test sees the order between them.
    RecordingActivation(std::string name, std::vector<std::string>& journal, std::function<void()> effect = {})
        : _name(std::move(name)), _journal(journal), _effect(std::move(effect)) {}
    void Activate() override {
        // Written before the effect runs, so the entry is on record even when the effect ends the
        // puzzle, and comes ahead of anything the effect itself writes.
        _journal.push_back(_name);
        if (_effect) _effect();
    }

private:
    std::string _name;
    std::vector<std::string>& _journal;
    std::function<void()> _effect;
};

}  // namespace CoreTest

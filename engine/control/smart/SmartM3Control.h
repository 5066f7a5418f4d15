// The smart swap mode: bombs chosen by match shape, rainbow and two-bomb combos, pop delays that honour a target
// point, and second pops of tokens a smart blast met while they were busy. Owned by the controls subsystem.
//
// Set-up: one scene component beside the core, wired exactly like ClassicM3Control (m3Core, board,
// swapTokensHandler, popTokensHandler; core->control = it). RegisterControlComponentTypes() also registers the
// smart types (RegisterSmartComponentTypes); the bombs' templates come from SmartM3MechanicNode.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/control/ClassicM3Control.h"
#include "engine/core/IActivatableMechanic.h"
#include "engine/core/OrderedSet.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"

namespace Quorvane::Match3::Control {

class SmartM3Control : public ClassicM3Control, public Quorvane::Match3::IActivatableMechanic {
    PLATFORM_TYPE(SmartM3Control, ClassicM3Control, "Quorvane.Match3.Control.SmartM3Control")

public:
    // A token that a smart blast found held by another pop, to be popped again once that pop ends.
    class LockedTokenAndHost {
    public:
        LockedTokenAndHost(AbstractToken* host, AbstractToken* lockedToken, GridPoint point);

        Platform::Ref<AbstractToken> lockedToken;

        AbstractToken* Host() const { return _host.Get(); }
        GridPoint Point() const { return _point; }
        bool Contains(const AbstractToken* token) const;

    private:
        Platform::Ref<AbstractToken> _host;
        GridPoint _point;
    };

    SmartM3Control();

    // ---- fields, in declared order ----
    std::unique_ptr<TokenMakerList> _allTokenMakers;  // none until first asked, then kept
    TokenMakerList _smartTokenMakers;
    TokenSet _justPoppedTokens;
    std::vector<LockedTokenAndHost> _popQueue;

    // ---- replaced operations ----
    bool AllowSquareShape() const override { return true; }
    void FillPopContexts(AbstractToken* a, AbstractToken* b, const M3Core::MyScanResult& resultA,
                         const M3Core::MyScanResult& resultB, ContextList& contexts) override;
    // Two smart bombs, or a rainbow, swapped lock nothing: their contexts lock what they take, and the runs go
    // unused.
    void LockSwapResult(AbstractToken* a, AbstractToken* b, const TokenList& run, const std::string& log) override;
    // Squash and stretch of the picture instead of the classic hop.
    void ImplJumpSequence(Platform::SceneNode* node, Platform::Sequence* jump) override;
    void OnIncStep() override;
    void AddJustFinishedPopToken(AbstractToken* token) override;
    void OnFixedUpdate() override;
    // The classic creation; first frees the host's cell of a placeholder that a rocket's blast put there while the
    // run was still being popped (a collected host leaves the board at once).
    IBombLockable* CreateBomb(const TokenList& matchTokens, AbstractToken* bombHost, const TokenList& collateralBombs,
                              PopContext& pop) override;
    // "SquareBomb", "RainbowToken", "BoomBomb" or "RocketBomb" by the pop's shape alone.
    std::string GetBombTokenName(const TokenList& tokens, PopContext& pop) override;
    // The classic rule, but a run led by a boom bomb makes no bomb here (the boom bomb places it).
    bool IsCreatesBomb(PopContext& pop, const TokenList& tokens, AbstractToken* host) override;
    float GetDelayToToken(AbstractToken* from, AbstractToken* to, PopContext* pop) override;
    std::string FolderName() override { return "M3SmartPuzzles"; }
    // The classic table without the "BombMatch" kinds, plus the four smart bombs; built once.
    TokenMakerList TokenMakers() override;

    // The bot waits for the step's pending activation before its next move.
    bool BotWaitsForActivations() const override { return true; }

    // ---- IActivatableMechanic ----
    // Only holds the activation queue for one pass per counted step.
    void Activate() override {}

    // ---- own operations ----
    void AddTokenToPopQueue(LockedTokenAndHost entry);

    // The active core's control when it is a smart control; none otherwise.
    static SmartM3Control* Active();

private:
    bool CheckNotBombAndRainbow(AbstractToken* a, AbstractToken* b, ContextList& contexts);
    // A smart bomb of the kind swapped with a rainbow: every free plain token of its colour becomes such a bomb,
    // and the rainbow takes them all. The kind is named, so kinds built in other libraries need no link here.
    void CheckTBombAndRainbow(ContextList& contexts, AbstractToken* bombToken, AbstractToken* rainbowToken,
                              std::string_view kind);
    void CheckBoomBombAndRocketBomb(AbstractToken* a, AbstractToken* b, ContextList& contexts);
    void CheckSquareBombAndRocketBomb(AbstractToken* a, AbstractToken* b, ContextList& contexts);
    void CheckSquareBombAndBoomBomb(AbstractToken* a, AbstractToken* b, ContextList& contexts);
    void Check2SquareBombs(AbstractToken* a, AbstractToken* b, ContextList& contexts);
    void Check2RocketBombs(AbstractToken* a, AbstractToken* b, ContextList& contexts);
    void Check2BoomBombs(AbstractToken* a, AbstractToken* b, ContextList& contexts);
    // A mixed pair in either order: the `leader` kind records the other as its combo partner, the other goes
    // passive.
    void CheckMixedCombo(AbstractToken* a, AbstractToken* b, std::string_view leader, std::string_view partner,
                         ContextList& contexts);
    // A same-kind pair: A gets `charges`, B goes passive.
    void CheckSameKindCombo(AbstractToken* a, AbstractToken* b, std::string_view kind, int charges,
                            ContextList& contexts);
    void AddComboContext(AbstractToken* a, AbstractToken* b, ContextList& contexts);
    void TryPopAgain(AbstractToken* token);
    // Reads the node when the maker runs, so the node loads only when a smart bomb is first made.
    static Platform::ObjectTemplate MakeSmartNodeToken(const std::string& name);
};

// Registers the smart control and the smart bomb component types; safe to call more than once.
void RegisterSmartComponentTypes();

}  // namespace Quorvane::Match3::Control

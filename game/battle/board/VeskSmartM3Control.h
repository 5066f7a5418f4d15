// The battle's board rules: the classic swap mode, except that a match of a bomb shape makes the trinket card the
// player has equipped for that shape (a straight run of five or more makes a rainbow), that a rainbow swapped with
// a bomb or a token acts by the battle's rules, the delays from a blast's host, and the landing squash of a token.
// The board control (IControl) of the battle scene, one component beside the core.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/control/ClassicM3Control.h"
#include "engine/core/IActivatableMechanic.h"
#include "engine/core/OrderedSet.h"
#include "game/shell/VeskWeaponJson.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/Ref.h"

namespace Mirelock::Battlefield {

class VeskSmartM3Control : public Quorvane::Match3::Control::ClassicM3Control,
                           public Quorvane::Match3::IActivatableMechanic {
    PLATFORM_TYPE(VeskSmartM3Control, Quorvane::Match3::Control::ClassicM3Control,
                  "Mirelock.Battlefield.VeskSmartM3Control")

public:
    using AbstractToken = Quorvane::Match3::AbstractToken;
    using PopContext = Quorvane::Match3::Control::PopContext;

    // A token that a blast found held by another pop, to be popped again when that pop ends.
    struct LockedTokenAndHost {
        Platform::Ref<AbstractToken> lockedToken;
        Platform::Ref<AbstractToken> Host;
        Platform::GridPoint Point;
        bool Contains(const AbstractToken* token) const { return token && lockedToken.Get() == token; }
    };

    std::unique_ptr<Quorvane::Match3::Control::TokenMakerList> allTokenMakers;  // built on first use, then kept
    std::optional<std::string> squareBonus;  // card name of the trinket for the 2 x 2 square, none when free
    std::optional<std::string> match4Bonus;  // four in a row
    std::optional<std::string> match5Bonus;  // five (an L or T)
    Platform::OrderedMap<std::string, std::shared_ptr<App::Json::VeskWeaponJson>> trinketJsons;  // by card name
    bool disableSpells = false;  // no match makes a bomb of any kind (the attack practice)
    TokenSet justPoppedTokens;
    std::vector<LockedTokenAndHost> popQueue;

    // ---- the classic control's operations it replaces
    void OnFixedUpdate() override;
    bool IsCreatesBomb(PopContext& pop, const TokenList& tokens, AbstractToken* host) override;
    float GetDelayToToken(AbstractToken* from, AbstractToken* to, PopContext* pop) override;
    std::string FolderName() override { return "M3Puzzles"; }
    /// The classic makers without "GunToken", plus one per trinket card that carries a board token (keyed by the
    /// card's name); built once.
    Quorvane::Match3::Control::TokenMakerList TokenMakers() override;
    /// The battle's node templates (its board cells are drawn as a checkerboard); every other node comes from the
    /// engine's folder.
    std::string NodesFolder() override { return "VeskMechanics"; }
    void FillPopContexts(AbstractToken* a, AbstractToken* b, const M3Core::MyScanResult& resultA,
                         const M3Core::MyScanResult& resultB, ContextList& contexts) override;
    /// Two smart bombs lock nothing; anything else locks the run.
    void LockSwapResult(AbstractToken* a, AbstractToken* b, const TokenList& run, const std::string& log) override;
    void ImplJumpSequence(Platform::SceneNode* node, Platform::Sequence* jump) override;
    void OnIncStep() override;
    void AddJustFinishedPopToken(AbstractToken* token) override;
    bool AllowSquareShape() const override { return true; }
    std::string GetBombTokenName(const TokenList& tokens, PopContext& pop) override;

    // ---- IActivatableMechanic: holds the activation queue for one pass per counted step
    void Activate() override {}

    virtual void AddTokenToPopQueue(LockedTokenAndHost entry);

private:
    // Bomb of kind `kind` (X) swapped with a rainbow (R): every resting plain Blue token becomes a token of X's card.
    void CheckBombAndRainbow(AbstractToken* bomb, AbstractToken* rainbow, std::string_view kind, ContextList& contexts);
    void CheckRainbowAndToken(AbstractToken* a, AbstractToken* b, ContextList& contexts);
    void AddRunContexts(const M3Core::MyScanResult& resultA, const M3Core::MyScanResult& resultB,
                        ContextList& contexts);
    void TryPopAgain(AbstractToken* token);
};

}  // namespace Mirelock::Battlefield

// The reshuffle of a board without moves, with its animated and silent presentations.
// Owned by the controls subsystem. The presentations are header-only: the core clears the animated one when a
// puzzle is cleared and cannot link the controls library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/control/IShuffleController.h"
#include "engine/control/PipelineHandler.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/FxUtils.h"
#include "engine/core/LocalizationProvider.h"
#include "engine/core/M3Core.h"
#include "engine/core/SimpleSingleton.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Control {

class PopTokensHandler;

// Glides the tokens to their new cells together under a floating notice; the idle hint waits meanwhile.
class FxShuffleController : public IShuffleController,
                            public Assets::Quorvane::Common::Utils::SimpleSingleton<FxShuffleController> {
public:
    Platform::Sequence reshuffleSeq;

    void OnShuffleStart() override {
        if (M3Core* core = M3Core::Instance()) core->disableWaitingForShake = true;
        reshuffleSeq.Kill();
        Platform::Sequence sequence = Platform::Tweens::NewSequence();
        // A killed or finished presentation leaves no handle behind (unless a newer one took its place).
        sequence.OnKill([sequence] {
            if (Instance().reshuffleSeq == sequence) Instance().reshuffleSeq.Reset();
        });
        reshuffleSeq = sequence;
        M3Core* core = M3Core::Instance();
        if (ILocalizationProvider* texts = core ? core->LocalizationProvider() : nullptr)
            Utils::FxUtils::ShowFloatingText(texts->Get("no_moves_reshuffle").value_or(""), Platform::Vec3{});
    }

    void MoveToken(AbstractToken* token) override {
        M3Core* core = M3Core::Instance();
        Board* board = core ? core->Board() : nullptr;
        if (!token || !board || !reshuffleSeq.IsActive()) return;
        const float duration = core->simulationDurationPerCell / 0.187f;
        reshuffleSeq.Join(Platform::DOLocalMove(token->Node(), board->GetPosition(token->Point), duration));
    }

    void OnShuffleComplete() override {
        if (!reshuffleSeq.IsActive()) {
            Finish();
            return;
        }
        reshuffleSeq.AppendCallback([] { Instance().Finish(); });
    }

    void Clear() {
        reshuffleSeq.Kill();
        reshuffleSeq.Reset();
        if (M3Core* core = M3Core::Instance()) core->disableWaitingForShake = false;
    }

private:
    void Finish() {
        Platform::Log::Info("Reshuffle complete!");
        if (M3Core* core = M3Core::Instance()) core->disableWaitingForShake = false;
        reshuffleSeq.Reset();
    }
};

// Puts every token on its new cell at once.
class SilentShuffleController : public IShuffleController,
                                public Assets::Quorvane::Common::Utils::SimpleSingleton<SilentShuffleController> {
public:
    void OnShuffleStart() override {}
    void MoveToken(AbstractToken* token) override {
        if (token) token->ResetTokenPosition();
    }
    void OnShuffleComplete() override {}
};

class ShuffleHandler : public PipelineHandler {
    PLATFORM_TYPE(ShuffleHandler, PipelineHandler, "Quorvane.Match3.Control.ShuffleHandler")

public:
    Platform::Ref<PopTokensHandler> popTokensHandler;

    // Rearranges the free plain tokens until a move exists; falls back on the colours-only reshuffle.
    void Reshuffle(IShuffleController& controller);
    // Moves only the colours; then forces a run, fires a gun or removes top honey. True when the board is fixed.
    bool ExtremeReshuffle(IShuffleController& controller);
    bool ActivateGuns();
    bool RemoveTopHoney();
    bool CreateMatch3();
    void CompleteExtremeReshuffle(IShuffleController& controller);

    // Forgets the running animated presentation (the core calls it when a puzzle is cleared).
    static void Clear() {
        if (FxShuffleController::instance) FxShuffleController::instance->Clear();
    }

protected:
    void Awake() override;

private:
    // The level's colours: the first `colors` entries of the colour list.
    std::vector<TokenColor> LevelColors() const;
    AbstractToken* FirstOfKind(std::string_view kind) const;
};

}  // namespace Quorvane::Match3::Control

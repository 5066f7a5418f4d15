/*
 * Carries out the leaving of a battle. Quitting goes through the scene's back button, while a
 * versus result is sent by a background task that runs apart from the caller. The two methods
 * share no state and can be called in either order.
 */
#include "game/battle/end/FinalViewUtils.h"

#include <exception>
#include <string>

#include "engine/core/M3Core.h"
#include "game/battle/end/BackToMenuButtonHandler.h"
#include "game/battle/versus/VeskAPIService.h"
#include "platform/async/Task.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/prefs/PrefsStore.h"

namespace Mirelock::Battlefield::Final {

namespace {

// Takes its strings by value: the coroutine keeps its own copies while suspended, when the
// caller's locals are already gone.
Platform::Task<> EndMatch(std::string battleId, std::string winnerId) {
    try {
        co_await Versus::VeskAPIService::GetVesk().EndPVPMatch(battleId, winnerId);
        Platform::Log::Info("pvp match ended. Winner: " + winnerId);
    } catch (const std::exception& e) {
        Platform::Log::Warning(std::string("pvp match end failed: ") + e.what());
    }
}

}  // namespace

void FinalViewUtils::QuitBoard() {
    Platform::Engine& engine = Platform::Engine::Instance();
    if (auto* core = engine.FindObjectOfType<::M3Core>()) core->allowChecks = false;
    if (auto* back = engine.FindObjectOfType<BackToMenuButtonHandler>(true)) {
        back->QuitBoard();
        return;
    }
    Platform::Log::Error("The battle scene has no back button to quit through");
}

void FinalViewUtils::EndPVPMatch(bool isDefeat) {
    // The service is told the winner, so a defeat sends the opponent's id.
    const std::string winner = isDefeat ? Versus::VeskAPIService::kOpponentId : Versus::VeskAPIService::kPlayerId;
    Platform::Async::Start(EndMatch(Platform::PrefsStore::GetString("battleId", ""), winner), "EndPVPMatch");
}

}  // namespace Mirelock::Battlefield::Final

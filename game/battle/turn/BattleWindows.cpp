#include "game/battle/turn/BattleWindows.h"

#include <exception>
#include <string>

#include "game/battle/versus/VeskAPIService.h"
#include "platform/async/Task.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace Mirelock::Battlefield {

namespace {

Platform::Task<> EndMatch(std::string battleId, std::string winnerId) {
    try {
        co_await Versus::VeskAPIService::GetVesk().EndPVPMatch(battleId, winnerId);
        Platform::Log::Info("pvp match ended. Winner: " + winnerId);
    } catch (const std::exception& e) {
        Platform::Log::Warning(std::string("pvp match end failed: ") + e.what());
    }
}

}  // namespace

void BattleWindows::OpenVictoryWindow() {
    if (OpenVictoryWindowHook) {
        OpenVictoryWindowHook();
        return;
    }
    Platform::Log::Info("victory: the victory window comes with the game's windows");
}

void BattleWindows::OpenDefeatWindow() {
    if (OpenDefeatWindowHook) {
        OpenDefeatWindowHook();
        return;
    }
    Platform::Log::Info("defeat: the defeat window comes with the game's windows");
}

void BattleWindows::EndPVPMatch(bool isDefeat) {
    if (EndPVPMatchHook) {
        EndPVPMatchHook(isDefeat);
        return;
    }
    const std::string winner = isDefeat ? Versus::VeskAPIService::kOpponentId : Versus::VeskAPIService::kPlayerId;
    // Nobody waits for the answer.
    Platform::Async::Start(EndMatch(Platform::PrefsStore::GetString("battleId", ""), winner), "EndPVPMatch");
}

void BattleWindows::Reset() {
    OpenVictoryWindowHook = nullptr;
    OpenDefeatWindowHook = nullptr;
    EndPVPMatchHook = nullptr;
}

}  // namespace Mirelock::Battlefield

/*
 * Each of the three calls that end a battle first looks for its hook and, if one is set, runs it
 * and returns, so the shell is not touched. Without a hook the two window calls open a message
 * window from a template on the windows node and wire its buttons to leave the board. The versus
 * result goes straight on to FinalViewUtils.
 */
#include "game/battle/turn/BattleWindows.h"

#include <string>

#include "game/battle/end/FinalViewUtils.h"
#include "game/shell/AudioManager.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskMechanicNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "game/shell/windows/WindowsNode.h"

namespace Mirelock::Battlefield {

void BattleWindows::OpenVictoryWindow() {
    if (OpenVictoryWindowHook) {
        OpenVictoryWindowHook();
        return;
    }
    auto* node = App::Node::WindowsNode::Instance();
    Mirelock::UI::MessageWindow* window =
        node ? Mirelock::UI::Windows::OpenMessageTemplate(node->victoryWindow, "victoryWindow", std::string())
             : nullptr;
    if (!window) return;
    window->SetOkAction(Final::FinalViewUtils::QuitBoard)->SetCancelAction(Final::FinalViewUtils::QuitBoard);
}

void BattleWindows::OpenDefeatWindow() {
    if (OpenDefeatWindowHook) {
        OpenDefeatWindowHook();
        return;
    }
    if (auto* vesk = App::Node::Nodes::GetVesk(); vesk && vesk->playerDieSound.IsValid())
        App::Audio::Sounds::Play(vesk->playerDieSound);
    // Logged before the window is looked up, so a defeat still counts when there is no windows
    // node or no window opens.
    if (auto save = App::Json::Persistence::Save()) save->LogFailEvent();
    auto* node = App::Node::WindowsNode::Instance();
    Mirelock::UI::MessageWindow* window =
        node ? Mirelock::UI::Windows::OpenMessageTemplate(node->defeatWindow, "defeatWindow", std::string()) : nullptr;
    if (!window) return;
    // Unlike the victory window, only cancel is wired to leave the board here.
    window->SetCancelAction(Final::FinalViewUtils::QuitBoard);
}

void BattleWindows::EndPVPMatch(bool isDefeat) {
    if (EndPVPMatchHook) {
        EndPVPMatchHook(isDefeat);
        return;
    }
    Final::FinalViewUtils::EndPVPMatch(isDefeat);
}

void BattleWindows::Reset() {
    OpenVictoryWindowHook = nullptr;
    OpenDefeatWindowHook = nullptr;
    EndPVPMatchHook = nullptr;
}

}  // namespace Mirelock::Battlefield

/*
 * Runs the versus flow from the menu buttons to a registered match. A search hides the menu,
 * awaits the service and hands the parsed opponent to FindMatchWindow; that window's start button
 * then charges energy, writes both saves and asks the service for a battle id. The paid and the
 * free search button share one static flag and one menu reference, so a single search runs at a
 * time whichever button began it.
 */
#include "game/meta/versus/VersusButtons.h"

#include <exception>

#include "game/battle/versus/VeskAPIService.h"
#include "game/meta/versus/FindMatchWindow.h"
#include "game/meta/versus/VersusReplies.h"
#include "game/shell/Persistence.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/UIWizard.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/core/Log.h"
#include "platform/input/TouchItem.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"

namespace Mirelock::UI::Versus {

using App::Json::Persistence;
using Battlefield::Versus::VeskAPIService;

namespace {

void ShowMenu(bool on) {
    if (UIWizard* menu = FindMatchButtonHandler::uiWizard.Get()) menu->Object().SetActive(on);
}

void CloseInfo(const Platform::Ref<MessageWindow>& info) {
    if (MessageWindow* window = info.Get()) window->Close();
}

}  // namespace

// --- the search -----------------------------------------------------------------------------------------------------

void FindMatchButtonHandler::HandleClick() {
    StartSearch();
}

bool FindMatchButtonHandler::StartSearch() {
    // The flag is only read here and is set inside the task; setting it here would make the task's
    // own check end it at once.
    if (_searching) return false;
    Platform::Async::Start(LookForEnemyAndInit(), "LookForEnemyAndInit");
    return true;
}

Platform::Task<> FindMatchButtonHandler::LookForEnemyAndInit() {
    // Checked again because the task is public and can be started without StartSearch.
    if (_searching) co_return;
    _searching = true;
    if (!uiWizard && Platform::Engine::Exists())
        uiWizard = Platform::Ref<UIWizard>(Platform::Engine::Instance().FindObjectOfType<UIWizard>(true));
    ShowMenu(false);
    const Platform::Ref<MessageWindow> info(App::Utils::TextUtils::ShowInfo(kLookingText));
    std::shared_ptr<Json::VeskSaveJson> opponent;
    // Catching here lets the clean-up below run after a failed call; otherwise the menu would stay
    // hidden and the flag would block later searches. The opponent then simply stays null, as it
    // does when ReadOpponent refuses the reply.
    try {
        const std::string reply = co_await VeskAPIService::GetVesk().GetEnemyJson();
        opponent = VersusReplies::ReadOpponent(reply);
    } catch (const std::exception& e) {
        Platform::Log::Warning(std::string("versus search failed: ") + e.what());
    }
    // A failed search gives the menu back: the player is never left with nothing on screen.
    CloseInfo(info);
    // Must come before the window opens: the window hides the menu when it is enabled, and showing
    // the menu afterwards would undo that.
    ShowMenu(true);
    _searching = false;
    // The engine is checked again since it may have gone while the reply was awaited.
    if (opponent && Platform::Engine::Exists()) FindMatchWindow::OpenFindMatchWindow(opponent);
}

void SearchPVPMatchButtonHandler::HandleClick() {
    // Tested before Spend, so that a click during a running search costs nothing.
    if (FindMatchButtonHandler::IsSearching()) return;
    Persistence::Save()->Spend(Json::Supplies::VeskEnergy, 1, [] {
        Persistence::Commit();  // the energy is gone once the search is asked for
        FindMatchButtonHandler::StartSearch();
    });
}

// --- the start ------------------------------------------------------------------------------------------------------

void StartPVPMatchButtonHandler::Configure(const Platform::Json& d) {
    _windowPath = ReadText(d, "findMatchWindow");
}

void StartPVPMatchButtonHandler::Awake() {
    ResolveRef(findMatchWindow, Object(), _windowPath);
    // The template's path wins; the enclosing window is only the fallback when that path gives
    // none.
    if (!findMatchWindow)
        findMatchWindow = Platform::Ref<FindMatchWindow>(Object().GetComponentInParent<FindMatchWindow>());
    if (!uiItem) uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponent<Platform::TouchItem>());
}

void StartPVPMatchButtonHandler::HandleClick() {
    FindMatchWindow* window = findMatchWindow.Get();
    // Once the frame is closing, a second touch starts nothing and charges nothing.
    if (!window || !window->pvpSaveJson || (window->messageWindow && window->messageWindow->isClosedAlready)) return;
    const Platform::Ref<FindMatchWindow> ref(window);
    // The callback holds a Ref instead of the raw pointer and resolves it again, so a window that
    // is gone by then ends the start quietly.
    Persistence::Save()->Spend(Json::Supplies::VeskEnergy, 1, [ref] {
        FindMatchWindow* w = ref.Get();
        if (!w) return;
        if (MessageWindow* frame = w->messageWindow.Get()) frame->Close();
        Persistence::Commit();
        // Commit has written the player's own save; this one writes the opponent's separately for
        // the battle.
        Persistence::CommitAsPvp(*w->pvpSaveJson);
        Platform::Async::Start(StartPVPMatch(), "StartPVPMatch");
    });
}

Platform::Task<> StartPVPMatchButtonHandler::StartPVPMatch() {
    try {
        const std::string reply =
            co_await VeskAPIService::GetVesk().StartPVPMatch(VeskAPIService::kPlayerId, VeskAPIService::kOpponentId);
        const std::optional<PVPData> data = VersusReplies::ReadMatch(reply);
        // ReadMatch has already logged the reason. Leaving here keeps whatever "battleId" the
        // prefs held before.
        if (!data) co_return;
        Platform::PrefsStore::SetString("battleId", data->battleId);
        Platform::PrefsStore::Save();
        Platform::Log::Info("data.battleId = " + data->battleId);
    } catch (const std::exception& e) {
        Platform::Log::Warning(std::string("versus start failed: ") + e.what());
    }
}

}  // namespace Mirelock::UI::Versus

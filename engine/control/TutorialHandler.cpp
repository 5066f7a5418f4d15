/*
 * While enabled, listens for loaded puzzles, looks the puzzle's name up in a fixed table and asks
 * the board UI for the matching help dialog.
 */
#include "engine/control/TutorialHandler.h"

#include <array>
#include <string_view>

#include "engine/core/BoardUIServices.h"
#include "platform/core/Log.h"

namespace Quorvane::Match3::Control {

namespace {

struct LevelHelp {
    std::string_view puzzle;
    std::string_view starter;  // the board UI's help dialog starter
};

const std::array<LevelHelp, 5> kLevelHelp{{
    {"puzzle-59", "DoubleClickStep.ShowDoubleClickTutorial"},
    {"puzzle-2638", "DogPathStep1.ShowTutorial"},
    {"puzzle-3291", "DirtStep1.ShowTutorial"},
    {"puzzle-4189", "CompassStep1.ShowTutorial"},
    {"puzzle-643", "CountdownTokenStep1.ShowTutorial"},
}};

}  // namespace

void TutorialHandler::OnEnable() {
    // Zero means not subscribed, so enabling twice adds no second handler.
    if (_loadedToken == 0)
        _loadedToken = M3Core::PuzzleLoadedEvent.Subscribe(Platform::Guarded(this, [this] { OnPuzzleLoaded(); }));
}

void TutorialHandler::OnDisable() {
    M3Core::PuzzleLoadedEvent.Unsubscribe(_loadedToken);
    _loadedToken = 0;
}

void TutorialHandler::OnPuzzleLoaded() {
    // A linked core takes precedence over the shared instance.
    M3Core* core = m3Core ? m3Core.Get() : M3Core::Instance();
    if (!core) return;
    for (const LevelHelp& help : kLevelHelp) {
        if (core->puzzleName != help.puzzle) continue;
        if (IBoardUIServices* ui = BoardUIServices())
            ui->ShowHelpDialog(help.starter);
        else
            Platform::Log::Warning("Help dialog of " + core->puzzleName + ": no board UI to show it");
        // The search ends at the first match, even when no board UI was there to show the dialog.
        return;
    }
}

}  // namespace Quorvane::Match3::Control

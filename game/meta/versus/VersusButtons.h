// The versus buttons of the main menu: the search for an opponent (one energy, or free from the find button) and
// the opponent window's start, which charges one energy, keeps the opponent's save for the versus battle and
// registers the match with the service. Components of the buttons; the search itself is one process-wide task.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"

namespace Mirelock::UI {
class UIWizard;
}

namespace Mirelock::UI::Versus {

class FindMatchWindow;

class FindMatchButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(FindMatchButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Versus.FindMatchButtonHandler")

public:
    static inline const char* const kLookingText = "Looking for opponent...";

    /// The main menu object, found on first use.
    static inline Platform::Ref<UIWizard> uiWizard;

    /// The search without charging.
    void HandleClick() override;
    /// Hides the menu behind the info message, asks for an opponent, then shows the menu again and opens the
    /// opponent window. A failed call or an unreadable opponent opens nothing (logged); a search already under
    /// way makes a second one do nothing.
    static Platform::Task<> LookForEnemyAndInit();
    static bool IsSearching() { return _searching; }
    /// Starts the search unless one runs; false when one did.
    static bool StartSearch();

private:
    static inline bool _searching = false;
};

class SearchPVPMatchButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(SearchPVPMatchButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Versus.SearchPVPMatchButtonHandler")

public:
    Platform::Ref<FindMatchWindow> findMatchWindow;

    /// One energy (written at once), then the search; without energy the missing-amount message only.
    void HandleClick() override;
};

class StartPVPMatchButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(StartPVPMatchButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.Versus.StartPVPMatchButtonHandler")

public:
    Platform::Ref<FindMatchWindow> findMatchWindow;

    /// One energy; then the window's frame closes, the save is written, the opponent's save goes to
    /// "save-pvp.json" and the match is registered. Without energy the missing-amount message only.
    void HandleClick() override;
    /// Registers the match; a readable id goes to the prefs key "battleId", anything else is logged and dropped.
    static Platform::Task<> StartPVPMatch();

    // Template field: "findMatchWindow" (a path from this object; else the window it sits in).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    std::string _windowPath;
};

}  // namespace Mirelock::UI::Versus

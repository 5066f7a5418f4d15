// Where the battle hands its end over to the game's windows: the victory window and the defeat window (with its
// revive) from the windows node's templates, and the versus result. A test may put hooks in their place.
// Process-wide; set and read on the main thread.
#pragma once

#include <functional>

namespace Mirelock::Battlefield {

struct BattleWindows {
    /// Windows.OpenVictoryWindow.
    static inline std::function<void()> OpenVictoryWindowHook;
    /// Windows.OpenDefeatWindow.
    static inline std::function<void()> OpenDefeatWindowHook;
    /// FinalViewUtils.EndPVPMatch (true after a defeat).
    static inline std::function<void(bool isDefeat)> EndPVPMatchHook;

    static void OpenVictoryWindow();
    static void OpenDefeatWindow();
    static void EndPVPMatch(bool isDefeat);
    /// Clears every hook (tests).
    static void Reset();
};

}  // namespace Mirelock::Battlefield

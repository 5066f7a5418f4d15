// What the battle's end windows do when the player leaves: quitting the board through the scene's back button, and
// reporting a versus match's result to the versus service. Static; called by the victory and defeat windows.
#pragma once

namespace Mirelock::Battlefield::Final {

class FinalViewUtils {
public:
    /// Turns the core's checks off and quits through the scene's back button (logged when the scene has none).
    static void QuitBoard();
    /// Reports the match to the versus service in the background; nobody waits for it, a failure is only logged.
    static void EndPVPMatch(bool isDefeat);
};

}  // namespace Mirelock::Battlefield::Final

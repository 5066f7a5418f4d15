// What the battle's story scripts share: the "Story" texts, the game-turn and wave waits, hiding the battle's back
// button and the log line of a script that cannot go on. Used by the practice and intro boss scenarios.
#pragma once

#include <string>
#include <string_view>

#include "platform/routine/FrameRoutine.h"

namespace Mirelock::UI {
class MessageWindow;
}

namespace Mirelock::VeskStory::Practice {

/// The text of the key in the table "Story"; the key itself (logged) when the table lacks it.
std::string StoryText(std::string_view key);
/// Ends when the battle's game-turn counter equals `turn` (never, once it has gone past).
Platform::RoutineWait WaitForGameTurn(int turn);
/// Deactivates the object of the touch item of the scene's back button; false (logged) when there is none.
bool HideBackButton(std::string_view scenario);
/// Moves the focus overlay's cloud so that its lower edge stands a little above the world height `y`: the
/// overlay's own place for it, low on the screen, covers the board's middle rows (the board focus steps place their
/// own). None does nothing.
void PlaceCloudAbove(UI::MessageWindow* window, float y);
/// Logs "story: <scenario> skipped: <why>".
void LogSkipped(std::string_view scenario, std::string_view why);

}  // namespace Mirelock::VeskStory::Practice

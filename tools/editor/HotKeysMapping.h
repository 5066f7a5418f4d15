// The level editor's hot keys: three ordered tables of key-to-action records, one for Shift chords, one for Ctrl
// chords and one for plain keys, and the file actions behind them. Owned by the level editor tools; the tables are
// built once, on first use, and never change.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/input/Input.h"

namespace Quorvane::Match3 {
class AbstractToken;
}

namespace Mirelock::Tools {

class EditorSelectionHandler;

// One hot key: the key that must go down and what it does.
struct KeyCommand {
    Platform::KeyCode KeyCode = Platform::KeyCode::None;
    std::function<void()> Command;
};

class HotKeysMapping {
public:
    /// Plain keys, in the order they are tried.
    static const std::vector<KeyCommand>& KeyCommands();
    /// Either Shift held.
    static const std::vector<KeyCommand>& KeyShiftCommands();
    /// Either Ctrl held.
    static const std::vector<KeyCommand>& KeyCtrlCommands();

    /// Raised by the Space step, after the simulation step (the rubber duck listens).
    static inline Platform::Event<> SpacePressedEvent;

    /// The editor selection of the running core; none outside the editor. Every entry looks it up when its key goes
    /// down, so the tables keep working for the next editor scene.
    static EditorSelectionHandler* SelectionHandler();
    /// The selected cell's token; on an empty selected cell a new empty token put there, so an overlay has something
    /// to sit on. None without a selected cell.
    static Quorvane::Match3::AbstractToken* CurrentTokenOrEmpty();

    // ---- file actions ----
    /// Shift+N: writes an empty level under the next free number of the running level's name and opens it; false
    /// (logged) when the name has no number or the file could not be written.
    static bool NewPuzzle();
    /// Shift+S and Ctrl+S: rebuilds the level from the board and writes it under its name; false when the write
    /// failed, which the floating text says instead of "Saved in".
    static bool Save();
    /// Shift+T: reads the numbered "set-" levels from the first until one is missing, changing nothing; the count
    /// read.
    static int ScanLevels();
};

}  // namespace Mirelock::Tools

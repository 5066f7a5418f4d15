// The steps the developer menus share: reading a typed integer, committing the save and going back to the menu
// scene. Static; every step works on the current save of Persistence.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Mirelock::UI::DevUI {

class DevActions {
public:
    static inline const char* const MenuScene = "VeskUI";

    /// The text as a decimal integer (blanks around it and one sign allowed); none, with a format error in the
    /// log, for anything else or a number beyond int.
    static std::optional<int> ParseDecimal(std::string_view text);
    /// Opens the text input window; a typed integer goes to `then`, anything else is logged and changes nothing.
    static void AskForInteger(std::function<void(int)> then);
    /// Persistence.Commit, then the menu scene "VeskUI".
    static void CommitAndReload();
    /// Loads the menu scene "VeskUI".
    static void LoadMenu();
};

}  // namespace Mirelock::UI::DevUI

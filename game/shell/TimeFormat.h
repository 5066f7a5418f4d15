// The short duration text of chest slots, chest windows and timers ("1 ч 1 м "), with the unit words of the
// "Windows" table. Static.
#pragma once

#include <string>

namespace Mirelock::App::Utils {

class TimeFormat {
public:
    /// Days, hours, minutes and seconds of `seconds`, each part a number, its unit word and a blank (none after
    /// the seconds): days only from one day up, minutes never with days, seconds only at 3 minutes or less and
    /// no hours. A missing unit word counts as empty.
    static std::string Format(int seconds);
    /// The "Windows" text "date_" + unit ("d", "h", "m", "s"), empty when missing.
    static std::string GetTranslation(const std::string& unit);
};

}  // namespace Mirelock::App::Utils

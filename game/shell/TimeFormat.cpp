#include "game/shell/TimeFormat.h"

#include "game/shell/VeskText.h"

namespace Mirelock::App::Utils {

std::string TimeFormat::GetTranslation(const std::string& unit) {
    return VeskText::Get(VeskText::Windows, "date_" + unit).value_or(std::string());
}

std::string TimeFormat::Format(int n) {
    // Integer division and remainder truncate toward zero and keep the sign of n, as the parts must.
    const int days = n / 86400;
    const int hours = (n / 3600) % 24;
    const int minutes = (n % 3600) / 60;
    const int secs = (n % 3600) % 60;
    std::string text;
    if (n >= 86400) text += std::to_string(days) + GetTranslation("d") + " ";
    if (hours != 0) text += std::to_string(hours) + GetTranslation("h") + " ";
    if (days == 0 && (minutes != 0 || hours < 0)) text += std::to_string(minutes) + GetTranslation("m") + " ";
    if (hours <= 0 && minutes <= 3 && secs >= 1) text += std::to_string(secs) + GetTranslation("s");
    return text;
}

}  // namespace Mirelock::App::Utils

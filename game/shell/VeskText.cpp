#include "game/shell/VeskText.h"

#include "platform/i18n/Localizer.h"

namespace Mirelock::App::Utils {

std::optional<std::string> VeskText::Get(std::string_view table, std::string_view key) {
    // Our languages read left to right, so the localiser's right-to-left fixing has nothing to do here.
    return Platform::Localizer::Get(std::string(table) + "/" + std::string(key));
}

}  // namespace Mirelock::App::Utils

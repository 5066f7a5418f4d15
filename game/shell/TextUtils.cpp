#include "game/shell/TextUtils.h"

#include "game/shell/Persistence.h"
#include "game/shell/ShellHooks.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"

namespace Mirelock::App::Utils {

void TextUtils::ShowInfo(const std::string& text) {
    if (ShellHooks::OpenToast)
        ShellHooks::OpenToast(text);
    else
        Platform::Log::Info("toast: " + text);
}

std::string TextUtils::GenerateNicePriceText(const UI::WeaponUI::SupplyPrice& price) {
    auto save = Json::Persistence::Save();
    const int owned = save ? save->ValueOf(price.supplyType) : 0;
    return std::to_string(price.amount) + " (<color=#FF3F56>" + std::to_string(owned) + "</color> )";
}

}  // namespace Mirelock::App::Utils

/*
 * Builds the page address from the app's host setting at each click, so no address is stored
 * between clicks.
 */
#include "game/shell/windows/OpenPrivacyPolicyButton.h"

#include "platform/app/AppHost.h"

namespace Mirelock::UI::VeskStory::Privacy {

std::string OpenPrivacyPolicyButton::PrivacyPageUrl() {
    return "https://" + Platform::AppHost::Setting(PrivacyHostSetting) + "/privacy.html";
}

void OpenPrivacyPolicyButton::HandleClick() {
    Platform::AppHost::OpenUrl(PrivacyPageUrl());
}

}  // namespace Mirelock::UI::VeskStory::Privacy

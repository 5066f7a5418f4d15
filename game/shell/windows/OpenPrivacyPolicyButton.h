// The privacy notice's link: opens the makers' privacy page in the system browser. A button component of the
// story node's privacy notice template.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"

namespace Mirelock::UI::VeskStory::Privacy {

class OpenPrivacyPolicyButton : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(OpenPrivacyPolicyButton, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.VeskStory.Privacy.OpenPrivacyPolicyButton")

public:
    static inline const std::string PrivacyHostSetting = "privacyHost";

    /// "https://" + the privacy host app setting + "/privacy.html".
    static std::string PrivacyPageUrl();
    /// Opens the page through the app host (recorded headless).
    void HandleClick() override;
};

}  // namespace Mirelock::UI::VeskStory::Privacy

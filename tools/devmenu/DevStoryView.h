// The developer window of the story scene "VeskStory": one entry that skips the hero introduction of the save's
// level. A component on its window template.
#pragma once

#include "tools/devmenu/AbstractDevView.h"

namespace Mirelock::UI::DevUI {

class DevStoryView : public AbstractDevView {
    PLATFORM_TYPE(DevStoryView, AbstractDevView, "Mirelock.UI.DevUI.DevStoryView")

public:
    /// The save's location one level on, committed, and the menu scene "VeskUI".
    static void Skip();

protected:
    void Start() override;
};

}  // namespace Mirelock::UI::DevUI

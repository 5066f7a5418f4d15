// The developer window of the meta scene "VeskUI": the five sub-menus of the save and the energy, level and map
// entries. A component on its window template.
#pragma once

#include "tools/devmenu/AbstractDevView.h"

namespace Mirelock::UI::DevUI {

class DevUIView : public AbstractDevView {
    PLATFORM_TYPE(DevUIView, AbstractDevView, "Mirelock.UI.DevUI.DevUIView")

public:
    /// Persistence.Commit, then the active scene loaded again by its name.
    static void CommitAndReloadScene();
    /// Spends energy one unit at a time while the save holds some (each spend raises its event); no commit.
    static void ResetEnergy();
    /// The save location's level on its current map; then commit and the menu scene.
    static void SetLevel(int level);
    /// The map index added to the opened maps; then CommitAndReloadScene.
    static void OpenMap(int map);

protected:
    void Start() override;
};

}  // namespace Mirelock::UI::DevUI

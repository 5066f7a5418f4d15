// Opens the help dialog of the few levels that have one, as soon as such a level has loaded.
// Owned by the controls subsystem; one scene component of the board scene.
#pragma once

#include "engine/core/M3Core.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Quorvane::Match3::Control {

class TutorialHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(TutorialHandler, Platform::SceneComponent, "Quorvane.Match3.Control.TutorialHandler")

public:
    Platform::Ref<M3Core> m3Core;

    // Compares the running puzzle's name exactly with the levels that have help; opens at most one dialog.
    void OnPuzzleLoaded();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _loadedToken = 0;
};

}  // namespace Quorvane::Match3::Control

// The story scene's director: when the scene starts it switches on the hero introduction due at the save's level
// (the story node's rogue, mage and warrior levels, each tested on its own; the map is not tested). With none due
// it returns to the menu. Also registers the story scene "VeskStory". One component of that scene.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::VeskStory::Intro {

class StoryMaster : public Platform::SceneComponent {
    PLATFORM_TYPE(StoryMaster, Platform::SceneComponent, "Mirelock.VeskStory.Intro.StoryMaster")

public:
    static inline const char* const kSceneName = "VeskStory";

    // The three introduction objects, inactive in the scene.
    Platform::Ref<Platform::SceneObject> introRogue;
    Platform::Ref<Platform::SceneObject> introMage;
    Platform::Ref<Platform::SceneObject> introWarrior;

    /// How many introductions the start switched on.
    int Activated() const { return _activated; }

    // Template fields: "introRogue", "introMage", "introWarrior" (child paths).
    void Configure(const Platform::Json& description) override;

    /// Registers the scene "VeskStory": the template resource "Scenes/VeskStory" built into the new scene.
    static void RegisterScene();

protected:
    void Awake() override;
    void Start() override;

private:
    void Activate(Platform::Ref<Platform::SceneObject>& intro, const char* what);

    std::string _paths[3];
    int _activated = 0;
};

/// The component types of the story scene, with the shell's and the meta game's; idempotent.
void RegisterIntroComponentTypes();

}  // namespace Mirelock::VeskStory::Intro

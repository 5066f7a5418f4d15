// The game's entry: the one entry object of the menu scene "VeskUI". When made it fixes the language, loads the save
// (once per run) and sends the player into a due story or the intro boss battle; when it starts it feeds the
// resource labels, sets up notifications, loops the menu's ambience and makes the location's story script. Owned by
// the menu scene; keeps no state of its own beyond what it decided.
#pragma once

#include <optional>
#include <string>

#include "platform/audio/SoundClip.h"
#include "platform/scene/SceneComponent.h"

namespace Mirelock::Player {

class VeskUIEntryPoint : public Platform::SceneComponent {
    PLATFORM_TYPE(VeskUIEntryPoint, Platform::SceneComponent, "Mirelock.Player.VeskUIEntryPoint")

public:
    static inline const std::string Language = "Russian";

    Platform::SoundClip ambience;  // the menu's background music (designer data)

    /// The scene the story node started loading when this entry was made, none when the menu stays.
    const std::optional<std::string>& DueScene() const { return _dueScene; }
    /// Whether the story script of the location was made when the entry started.
    bool MadeStoryObject() const { return _madeStoryObject; }

    void Configure(const Platform::Json& description) override;

    /// Registers the menu scene "VeskUI": the template resource "Scenes/VeskUI" built into the new scene.
    static void RegisterScene();

protected:
    void Awake() override;
    void Start() override;

private:
    std::optional<std::string> _dueScene;
    bool _madeStoryObject = false;
};

}  // namespace Mirelock::Player

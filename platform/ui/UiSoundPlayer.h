// The UI toolkit's sound player: button clicks and other interface sounds, played on one source of its own object.
// Found in the loaded scenes or created on first use; the game's audio manager sets its volume and keeps it alive.
#pragma once

#include "platform/audio/SoundClip.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {

class SoundSource;

class UiSoundPlayer : public SceneComponent {
    PLATFORM_TYPE(UiSoundPlayer, SceneComponent, "Platform.UI.UiSoundPlayer")

public:
    /// The player of the loaded scenes, else a new one on the object "[UiSoundPlayer]"; none without an engine.
    static UiSoundPlayer* Instance();

    /// Plays the clip once over what is playing, at the player's volume.
    void Play(const SoundClip& clip, float volumeScale = 1.0f);
    float Volume() const;
    void SetVolume(float volume);
    SoundSource* Source() const { return _source; }

protected:
    void Awake() override;

private:
    SoundSource* _source = nullptr;
};

}  // namespace Platform

// A sound emitter on a scene object: one-shots on top of each other, a looping or single main clip, stop,
// is-playing, volume (tweenable) and pitch. Owned by its scene object; silent while the object is inactive.
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {

class SoundSource : public SceneComponent {
    PLATFORM_TYPE(SoundSource, SceneComponent, "Platform.SoundSource")

public:
    const SoundClip& Clip() const { return _clip; }
    void SetClip(const SoundClip& clip) { _clip = clip; }
    float Volume() const { return _volume; }
    // Also changes the voices already playing.
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    bool Mute() const { return _mute; }
    void SetMute(bool mute);

    // Plays the main clip from the start, replacing its previous play (one-shots keep going).
    void Play();
    // Plays `clip` once over whatever is playing, at volume x volumeScale. A missing clip is logged once.
    void PlayOneShot(const SoundClip& clip, float volumeScale = 1.0f);
    // Stops the main clip and every one-shot.
    void Stop();
    // True while the main clip or a one-shot still sounds (a loop until stopped).
    bool IsPlaying() const;

    // Reads "clip" (catalogue name), "volume", "pitch", "loop", "playOnAwake", "mute".
    void Configure(const Json& description) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Voice {
        int id = 0;
        float endTime = 0;  // frame time; loops never end by themselves
        bool loop = false;
        bool main = false;
        float scale = 1;
    };
    int StartVoice(const SoundClip& clip, float scale, bool loop, bool oneShot);
    float EffectiveVolume(float scale) const { return _mute ? 0.0f : _volume * scale; }

    SoundClip _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _playOnAwake = false;
    bool _mute = false;
    std::vector<Voice> _voices;
};

// The listener: the master volume over every source (0 mutes the game).
class AudioListener {
public:
    static float Volume();
    static void SetVolume(float volume);
};

}  // namespace Platform

// Where sounds go: the backend's audio output. Headless records every request so tests can assert what
// would be heard; the desktop backend mixes through SDL2_mixer. Owned by the backend.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace Platform {

struct PlayRequest {
    SoundClip clip;
    float volume = 1;  // source volume x one-shot scale, before the listener's master volume
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
};

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    // Starts a voice; returns its id, or 0 when nothing could start (no device).
    virtual int Play(const PlayRequest& request) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVoiceVolume(int voice, float volume) = 0;
    virtual void SetVoicePitch(int voice, float pitch) = 0;
    // The listener's master volume, applied on top of every voice.
    virtual void SetMasterVolume(float volume) = 0;
};

// One recorded request, with the frame it was made in.
struct PlayedSound {
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    float masterVolume = 1;
    long long frame = 0;
    int voice = 0;
    float currentVolume = 1;  // after later volume changes of the voice
    float currentPitch = 1;
};

// Plays nothing; keeps a log of requests (the headless output, and the desktop's when no device opens).
class RecordingAudioOutput : public IAudioOutput {
public:
    int Play(const PlayRequest& request) override;
    void Stop(int voice) override;
    void SetVoiceVolume(int voice, float volume) override;
    void SetVoicePitch(int voice, float pitch) override;
    void SetMasterVolume(float volume) override { _master = volume; }

    const std::vector<PlayedSound>& Played() const { return _played; }
    const std::vector<int>& Stopped() const { return _stopped; }
    float MasterVolume() const { return _master; }
    // Played entries of one clip name.
    std::vector<PlayedSound> PlayedClip(const std::string& name) const;
    void ClearRecord() {
        _played.clear();
        _stopped.clear();
    }

private:
    PlayedSound* FindVoice(int voice);

    std::vector<PlayedSound> _played;
    std::vector<int> _stopped;
    float _master = 1;
    int _nextVoice = 1;
};

}  // namespace Platform

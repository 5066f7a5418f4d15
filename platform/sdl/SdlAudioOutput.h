// Sound through SDL2_mixer: one mixer channel per voice, clips converted (and re-pitched) to the device format
// once. The device opens on the first sound; without one the output stays silent (logged once) and only
// records. Internal to the desktop backend, which owns it.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"

struct Mix_Chunk;

namespace Platform {

class SdlAudioOutput : public RecordingAudioOutput {
public:
    SdlAudioOutput();
    ~SdlAudioOutput() override;

    int Play(const PlayRequest& request) override;
    void Stop(int voice) override;
    void SetVoiceVolume(int voice, float volume) override;
    void SetVoicePitch(int voice, float pitch) override;
    void SetMasterVolume(float volume) override;

    // Whether a device is open (false until the first sound, and when none could be opened).
    bool DeviceOpen() const { return _open; }
    // Opens the device now; false when there is none.
    bool EnsureOpen();

private:
    struct Voice {
        int channel = -1;
        float volume = 1;
    };
    Mix_Chunk* ChunkFor(const SoundClip& clip, float pitch);
    void ApplyVolume(int channel, float volume) const;

    bool _tried = false;
    bool _open = false;
    int _frequency = 0;
    int _channels = 0;
    float _master = 1;
    std::map<std::pair<const SoundClipData*, int>, Mix_Chunk*> _chunks;
    std::vector<std::shared_ptr<const SoundClipData>> _keepAlive;
    std::map<int, Voice> _voices;      // voice id -> channel
    std::map<int, int> _channelVoice;  // channel -> voice id playing there
};

}  // namespace Platform

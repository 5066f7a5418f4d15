#include "platform/audio/AudioOutput.h"

#include "platform/loop/Engine.h"

namespace Platform {

int RecordingAudioOutput::Play(const PlayRequest& r) {
    const int voice = _nextVoice++;
    _played.push_back({r.clip.Name(), r.volume, r.pitch, r.loop, r.oneShot, _master, FrameClock::FrameCount(), voice,
                       r.volume, r.pitch});
    return voice;
}

void RecordingAudioOutput::Stop(int voice) {
    _stopped.push_back(voice);
}

void RecordingAudioOutput::SetVoiceVolume(int voice, float volume) {
    for (auto& p : _played)
        if (p.voice == voice) p.currentVolume = volume;
}

void RecordingAudioOutput::SetVoicePitch(int voice, float pitch) {
    for (auto& p : _played)
        if (p.voice == voice) p.currentPitch = pitch;
}

std::vector<PlayedSound> RecordingAudioOutput::PlayedClip(const std::string& name) const {
    std::vector<PlayedSound> out;
    for (const auto& p : _played)
        if (p.clip == name) out.push_back(p);
    return out;
}

}  // namespace Platform

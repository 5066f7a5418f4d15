#include "platform/audio/AudioOutput.h"

#include <algorithm>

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

// Voices are numbered in play order and never reused, so the record is sorted by voice: a long headless run
// fades thousands of them.
PlayedSound* RecordingAudioOutput::FindVoice(int voice) {
    auto it = std::lower_bound(_played.begin(), _played.end(), voice,
                               [](const PlayedSound& p, int v) { return p.voice < v; });
    return it != _played.end() && it->voice == voice ? &*it : nullptr;
}

void RecordingAudioOutput::SetVoiceVolume(int voice, float volume) {
    if (PlayedSound* p = FindVoice(voice)) p->currentVolume = volume;
}

void RecordingAudioOutput::SetVoicePitch(int voice, float pitch) {
    if (PlayedSound* p = FindVoice(voice)) p->currentPitch = pitch;
}

std::vector<PlayedSound> RecordingAudioOutput::PlayedClip(const std::string& name) const {
    std::vector<PlayedSound> out;
    for (const auto& p : _played)
        if (p.clip == name) out.push_back(p);
    return out;
}

}  // namespace Platform

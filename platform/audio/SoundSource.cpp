/*
 * Plays clips through the engine's audio output and keeps a list of started voices so that later
 * volume, pitch and stop calls can reach them. Play and PlayOneShot both go through StartVoice,
 * which works out each voice's end in frame time; IsPlaying relies on that figure and does not ask
 * the output. Without an engine there is no output: settings are still stored, but nothing starts.
 */
#include "platform/audio/SoundSource.h"

#include <algorithm>

#include "platform/audio/AudioOutput.h"
#include "platform/backend/Backend.h"
#include "platform/core/Log.h"
#include "platform/draw/JsonFields.h"
#include "platform/loop/Engine.h"

namespace Platform {
namespace {

float g_masterVolume = 1.0f;

IAudioOutput* Output() {
    return Engine::Exists() ? &Engine::Instance().Backend().Audio() : nullptr;
}

}  // namespace

float AudioListener::Volume() {
    return g_masterVolume;
}

void AudioListener::SetVolume(float volume) {
    g_masterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (auto* out = Output()) out->SetMasterVolume(g_masterVolume);
}

void SoundSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (auto* out = Output())
        for (const auto& v : _voices) out->SetVoiceVolume(v.id, EffectiveVolume(v.scale));
}

void SoundSource::SetPitch(float pitch) {
    _pitch = pitch;
    if (auto* out = Output())
        for (const auto& v : _voices) out->SetVoicePitch(v.id, _pitch);
}

void SoundSource::SetMute(bool mute) {
    _mute = mute;
    // Re-sends the unchanged volume so that the new mute state reaches voices already playing;
    // muting sets them to 0 but stops none.
    SetVolume(_volume);
}

int SoundSource::StartVoice(const SoundClip& clip, float scale, bool loop, bool oneShot) {
    if (!clip) return 0;
    // Missing clips were logged when the library made their stand-ins.
    if (clip.IsMissing()) return 0;
    auto* out = Output();
    if (!out) return 0;
    const float now = FrameClock::Time();
    // Expired one-shots are pruned when the next voice starts, as no per-frame update does it.
    std::erase_if(_voices, [&](const Voice& v) { return !v.loop && v.endTime <= now; });
    // The master volume is applied by the output, so a listener change reaches voices already playing.
    out->SetMasterVolume(g_masterVolume);
    const int id = out->Play({clip, EffectiveVolume(scale), _pitch, loop, oneShot});
    // Pitch scales playing time: a 2 s clip at pitch 2 ends after 1 s. The 0.01 floor prevents a
    // division by zero.
    const float pitch = std::max(0.01f, std::abs(_pitch));
    _voices.push_back({id, now + clip.Length() / pitch, loop, !oneShot, scale});
    return id;
}

void SoundSource::Play() {
    if (!IsActiveAndEnabled()) return;
    auto* out = Output();
    // Stop needs the ids, so it comes before the main entries are erased.
    for (const auto& v : _voices)
        if (v.main && out) out->Stop(v.id);
    std::erase_if(_voices, [](const Voice& v) { return v.main; });
    StartVoice(_clip, 1.0f, _loop, false);
}

void SoundSource::PlayOneShot(const SoundClip& clip, float volumeScale) {
    if (!IsActiveAndEnabled()) return;
    if (!clip) {
        Log::WarningOnce("SoundSource.PlayOneShot without a clip");
        return;
    }
    StartVoice(clip, volumeScale, false, true);
}

void SoundSource::Stop() {
    if (auto* out = Output())
        for (const auto& v : _voices) out->Stop(v.id);
    _voices.clear();
}

bool SoundSource::IsPlaying() const {
    const float now = FrameClock::Time();
    return std::any_of(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.loop || v.endTime > now; });
}

void SoundSource::OnEnable() {
    if (_playOnAwake) Play();
}

void SoundSource::OnDisable() {
    Stop();
}

void SoundSource::Configure(const Json& d) {
    // Absent fields keep their current values, and voices already playing are not updated.
    if (d.contains("clip")) _clip = SoundLibrary::Get(ReadField<std::string>(d, "clip", ""));
    _volume = ReadField<float>(d, "volume", _volume);
    _pitch = ReadField<float>(d, "pitch", _pitch);
    _loop = ReadField<bool>(d, "loop", _loop);
    _playOnAwake = ReadField<bool>(d, "playOnAwake", _playOnAwake);
    _mute = ReadField<bool>(d, "mute", _mute);
}

}  // namespace Platform

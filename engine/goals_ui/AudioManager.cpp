#include "engine/goals_ui/AudioManager.h"

#include "engine/goals_ui/SoundChannels.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"

namespace Quorvane::Match3::UI2018 {

void AudioManager::Setup() {
    SoundChannels::Create(Object(), _audioSrcList);
    SoundChannels::KeepAcrossLoads(Object());
    SetupComplete();
    if (OnSetupComplete.HasListeners()) return;
    _musicVolume = SoundChannels::SwitchFromPrefs("music_volume");
    UpdateMusicVolume();
    _fxVolume = SoundChannels::SwitchFromPrefs("fx_volume");
    UpdateFxVolume();
    Platform::Log::Info("LOAD AUDIO BEFORE STATE");
}

void AudioManager::SetupComplete() {
    OnSetupComplete.Raise();
}

float AudioManager::GetVolume(int channel, float scale) const {
    return Platform::AudioListener::Volume() * scale * _volume[static_cast<std::size_t>(channel)];
}

Platform::SoundSource* AudioManager::GetChannel(int channel) const {
    return SoundChannels::Get(_audioSrcList, channel);
}

void AudioManager::UpdateMusicVolume() {
    for (int channel : {0, 1})
        if (Platform::SoundSource* source = GetChannel(channel))
            SoundChannels::SetVolume(*source, GetVolume(channel, _musicVolume));
}

void AudioManager::UpdateFxVolume() {
    SoundChannels::SetFxVolume(FxChannel(), GetVolume(2, _fxVolume));
}

void AudioManager::EnableMusic(bool on) {
    _musicVolume = on ? 1.0f : 0.0f;
    UpdateMusicVolume();
}

void AudioManager::EnableFx(bool on) {
    _fxVolume = on ? 1.0f : 0.0f;
    UpdateFxVolume();
}

void AudioManager::PlayInBackground(int channel, const Platform::SoundClip& clip) {
    if (Platform::SoundSource* source = GetChannel(channel))
        SoundChannels::PlayInBackground(*source, clip, GetVolume(channel, _musicVolume));
}

void AudioManager::PlayOneShot(const Platform::SoundClip& clip, float volume) {
    if (Platform::SoundSource* fx = FxChannel()) fx->PlayOneShot(clip, volume);
}

void AudioManager::StopAllMusic() {
    SoundChannels::StopAll(_audioSrcList);
}

Platform::Sequence AudioManager::SmoothStopAllMusic() {
    return SoundChannels::SmoothStopAll(_audioSrcList);
}

}  // namespace Quorvane::Match3::UI2018

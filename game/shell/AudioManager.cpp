#include "game/shell/AudioManager.h"

#include "game/shell/AppSettingsJson.h"
#include "platform/audio/AudioTweens.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Clock.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/UiSoundPlayer.h"

namespace Mirelock::App::Audio {

void AudioManager::Setup() {
    if (!_audioSrcList[0]) {
        for (int i = 0; i < kChannels; ++i) {
            auto* source = Object().AddComponent<Platform::SoundSource>();
            source->SetPlayOnAwake(false);
            source->SetLoop(i < 2);
            _audioSrcList[static_cast<std::size_t>(i)] = source;
        }
    }
    Object().DontDestroyOnLoad();
    if (auto* ui = Platform::UiSoundPlayer::Instance()) ui->Object().DontDestroyOnLoad();
    SetupComplete();
    if (OnSetupComplete.HasListeners()) return;
    _musicVolume = Platform::PrefsStore::GetFloat("music_volume", 1.0f) > 0 ? 1.0f : 0.0f;
    _fxVolume = Platform::PrefsStore::GetFloat("fx_volume", 1.0f) > 0 ? 1.0f : 0.0f;
    UpdateMusicVolume();
    UpdateFxVolume();
    Platform::Log::Info("LOAD AUDIO BEFORE STATE");
}

void AudioManager::SetupComplete() {
    OnSetupComplete.Raise();
}

void AudioManager::OnEnable() {
    _musicToken = Json::AppSettingsJson::MusicEnabledEvent.Subscribe([this](bool on) { EnableMusic(on); });
    _soundToken = Json::AppSettingsJson::SoundEnabledEvent.Subscribe([this](bool on) { EnableFx(on); });
}

void AudioManager::OnDisable() {
    Json::AppSettingsJson::MusicEnabledEvent.Unsubscribe(_musicToken);
    Json::AppSettingsJson::SoundEnabledEvent.Unsubscribe(_soundToken);
}

float AudioManager::GetVolume(int channel, float scale) const {
    return Platform::AudioListener::Volume() * scale * _volume[static_cast<std::size_t>(channel)];
}

Platform::SoundSource* AudioManager::GetChannel(int channel) const {
    if (channel < 0 || channel >= kChannels) return nullptr;
    return _audioSrcList[static_cast<std::size_t>(channel)];
}

void AudioManager::UpdateMusicVolume() {
    for (int channel : {0, 1}) {
        Platform::SoundSource* source = GetChannel(channel);
        if (!source) continue;
        Platform::Engine::Instance().Tweens().Complete(source);
        source->SetVolume(GetVolume(channel, _musicVolume));
    }
}

void AudioManager::UpdateFxVolume() {
    const float v = GetVolume(2, _fxVolume);
    if (Platform::SoundSource* fx = FxChannel()) fx->SetVolume(v);
    if (auto* ui = Platform::UiSoundPlayer::Instance()) ui->SetVolume(v);
}

void AudioManager::EnableMusic(bool on) {
    _musicVolume = on ? 1.0f : 0.0f;
    UpdateMusicVolume();
}

void AudioManager::EnableFx(bool on) {
    _fxVolume = on ? 1.0f : 0.0f;
    UpdateFxVolume();
}

void AudioManager::PlayInBackground(int channel, const Platform::SoundClip& clip, float volumeScale) {
    Platform::SoundSource* source = GetChannel(channel);
    if (!source) return;
    if (source->Clip() == clip && source->IsPlaying()) return;
    Platform::Engine::Instance().Tweens().Complete(source);
    source->Stop();
    source->SetClip(clip);
    source->SetVolume(0);
    source->Play();
    const float scale = volumeScale > 0 ? volumeScale : _musicVolume;
    Platform::DOFade(*source, GetVolume(channel, scale), 2.0f);
}

void AudioManager::PlayOneShot(const Platform::SoundClip& clip, float volume) {
    const std::int64_t now = Platform::UtcClock::Ticks();
    auto it = _timers.find(clip);
    const std::int64_t last = it == _timers.end() ? 0 : it->second;
    if (now - last < kRepeatTicks) return;
    if (Platform::SoundSource* fx = FxChannel()) fx->PlayOneShot(clip, volume);
    _timers[clip] = now;
}

Platform::FrameRoutine AudioManager::DelayedOneShot(Platform::SoundClip clip, float volume, float delay) {
    co_await Platform::WaitSeconds(delay);
    PlayOneShot(clip, volume);
}

void AudioManager::PlayOneShot(const Platform::SoundClip* clip, float volume, float delay) {
    if (!clip || !*clip) return;
    StartRoutine(DelayedOneShot(*clip, volume, delay));
}

void AudioManager::StopAllMusic() {
    for (Platform::SoundSource* source : _audioSrcList)
        if (source) source->Stop();
}

Platform::Tween AudioManager::SmoothStop(int channel) {
    Platform::SoundSource* source = GetChannel(channel);
    if (!source) return {};
    const float remembered = source->Volume();
    Platform::Ref<Platform::SoundSource> ref(source);
    return Platform::DOFade(*source, 0.0f, 2.0f).OnKill([ref, remembered] {
        if (Platform::SoundSource* s = ref.Get()) {
            s->Stop();
            s->SetVolume(remembered);
        }
    });
}

Platform::Sequence AudioManager::SmoothStopAllMusic() {
    Platform::Sequence sequence = Platform::Engine::Instance().Tweens().CreateSequence();
    for (int channel = 0; channel < kChannels; ++channel)
        if (Platform::Tween fade = SmoothStop(channel)) sequence.Join(fade);
    return sequence;
}

void Sounds::Play(const Platform::SoundClip& clip) {
    if (AudioManager* manager = AudioManager::Instance()) manager->PlayOneShot(clip, 1.0f);
}

}  // namespace Mirelock::App::Audio

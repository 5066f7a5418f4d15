/*
 * Sets up the sound channels, switches music and effects on and off with the player's settings,
 * and starts and stops clips. Setup creates the channels before it raises OnSetupComplete, so a
 * listener already finds them. Between OnEnable and OnDisable the two settings events drive
 * EnableMusic and EnableFx. Delayed effects end in the direct PlayOneShot, so both routes share
 * the repeat check kept in _timers.
 */
#include "game/shell/AudioManager.h"

#include "engine/goals_ui/SoundChannels.h"
#include "game/shell/AppSettingsJson.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Clock.h"

namespace Mirelock::App::Audio {

using Quorvane::Match3::UI2018::SoundChannels;

void AudioManager::Setup() {
    CreateChannels(Object());
    SetupComplete();
    if (OnSetupComplete.HasListeners()) return;
    ApplySwitchesFromPrefs();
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

void AudioManager::PlayInBackground(int channel, const Platform::SoundClip& clip, float volumeScale) {
    Platform::SoundSource* source = GetChannel(channel);
    if (!source) return;
    const float scale = volumeScale > 0 ? volumeScale : _musicVolume;
    SoundChannels::PlayInBackground(*source, clip, GetVolume(channel, scale));
}

void AudioManager::PlayOneShot(const Platform::SoundClip& clip, float volume) {
    const std::int64_t now = Platform::UtcClock::Ticks();
    auto it = _timers.find(clip);
    // A clip with no entry counts as last started at tick 0, so its first play passes the check.
    const std::int64_t last = it == _timers.end() ? 0 : it->second;
    // A dropped call leaves the entry alone: after a start at tick t, a call at t + 500,000 is
    // dropped and one at t + 900,000 plays.
    if (now - last < kRepeatTicks) return;
    if (Platform::SoundSource* fx = FxChannel()) fx->PlayOneShot(clip, volume);
    _timers[clip] = now;
}

// The clip is taken by value because the routine outlives the call that started it. The repeat
// check runs after the wait, against the time the sound is really due.
Platform::FrameRoutine AudioManager::DelayedOneShot(Platform::SoundClip clip, float volume, float delay) {
    co_await Platform::WaitSeconds(delay);
    PlayOneShot(clip, volume);
}

void AudioManager::PlayOneShot(const Platform::SoundClip* clip, float volume, float delay) {
    if (!clip || !*clip) return;
    StartRoutine(DelayedOneShot(*clip, volume, delay));
}

void AudioManager::StopAllMusic() {
    SoundChannels::StopAll(_audioSrcList);
}

Platform::Tween AudioManager::SmoothStop(int channel) {
    Platform::SoundSource* source = GetChannel(channel);
    return source ? SoundChannels::SmoothStop(*source) : Platform::Tween{};
}

Platform::Sequence AudioManager::SmoothStopAllMusic() {
    return SoundChannels::SmoothStopAll(_audioSrcList);
}

void Sounds::Play(const Platform::SoundClip& clip) {
    if (AudioManager* manager = AudioManager::Instance()) manager->PlayOneShot(clip, 1.0f);
}

}  // namespace Mirelock::App::Audio

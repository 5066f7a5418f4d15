/*
 * Builds and drives three sound sources: channels 0 and 1 loop and carry music, channel 2 carries
 * effects. The static helpers act on sources passed to them, while the mixer keeps the source
 * array, the channel factors and the two switches and turns them into volumes through GetVolume.
 * CreateChannels has to run before the switches are applied, because a volume update skips an
 * empty slot. Fades are tweens tied to their source, so code that sets a music volume or starts a
 * clip completes the running tween first.
 */
#include "engine/goals_ui/SoundChannels.h"

#include "platform/audio/AudioTweens.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/loop/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/UiSoundPlayer.h"

namespace Quorvane::Match3::UI2018 {

void SoundChannels::Create(Platform::SceneObject& owner, Sources& sources) {
    // Slot 0 stands for the whole array: it is filled first, so a second call adds no further
    // components.
    if (sources[0]) return;
    for (int i = 0; i < kChannels; ++i) {
        auto* source = owner.AddComponent<Platform::SoundSource>();
        source->SetPlayOnAwake(false);
        source->SetLoop(i < 2);
        sources[static_cast<std::size_t>(i)] = source;
    }
}

void SoundChannels::KeepAcrossLoads(Platform::SceneObject& owner) {
    owner.DontDestroyOnLoad();
    if (auto* ui = Platform::UiSoundPlayer::Instance()) ui->Object().DontDestroyOnLoad();
}

float SoundChannels::SwitchFromPrefs(std::string_view key) {
    // The stored number acts as a switch, not a level: 0.4 gives 1, while 0 and negative numbers
    // give 0.
    return Platform::PrefsStore::GetFloat(std::string(key), 1.0f) > 0 ? 1.0f : 0.0f;
}

Platform::SoundSource* SoundChannels::Get(const Sources& sources, int channel) {
    if (channel < 0 || channel >= kChannels) return nullptr;
    return sources[static_cast<std::size_t>(channel)];
}

void SoundChannels::SetVolume(Platform::SoundSource& source, float volume) {
    Platform::Engine::Instance().Tweens().Complete(&source);
    source.SetVolume(volume);
}

void SoundChannels::SetFxVolume(Platform::SoundSource* fx, float volume) {
    if (fx) fx->SetVolume(volume);
    if (auto* ui = Platform::UiSoundPlayer::Instance()) ui->SetVolume(volume);
}

bool SoundChannels::PlayInBackground(Platform::SoundSource& source, const Platform::SoundClip& clip, float volume) {
    if (source.Clip() == clip && source.IsPlaying()) return false;
    // A SmoothStop still running must finish before the new clip starts; its kill callback stops
    // the source and would otherwise silence that clip.
    Platform::Engine::Instance().Tweens().Complete(&source);
    source.Stop();
    source.SetClip(clip);
    source.SetVolume(0);
    source.Play();
    Platform::DOFade(source, volume, 2.0f);
    return true;
}

Platform::Tween SoundChannels::SmoothStop(Platform::SoundSource& source) {
    // Read before the fade lowers it, so the callback can put it back for the next plain Play.
    const float remembered = source.Volume();
    Platform::Ref<Platform::SoundSource> ref(&source);
    return Platform::DOFade(source, 0.0f, 2.0f).OnKill([ref, remembered] {
        if (Platform::SoundSource* s = ref.Get()) {
            s->Stop();
            s->SetVolume(remembered);
        }
    });
}

Platform::Sequence SoundChannels::SmoothStopAll(const Sources& sources) {
    Platform::Sequence sequence = Platform::Engine::Instance().Tweens().CreateSequence();
    for (Platform::SoundSource* source : sources)
        if (source) sequence.Join(SmoothStop(*source));
    // Joined fades run side by side: three sources take 2 s together, not 6.
    return sequence;
}

void SoundChannels::StopAll(const Sources& sources) {
    for (Platform::SoundSource* source : sources)
        if (source) source->Stop();
}

// ---- mixer ----------------------------------------------------------------------------------------------------

float ChannelMixer::GetVolume(int channel, float scale) const {
    // With master 1, scale 1 and factor 0.3 the result is 0.3; a switch at 0 mutes the channel.
    // The index is not checked here, so callers pass 0..2.
    return Platform::AudioListener::Volume() * scale * _volume[static_cast<std::size_t>(channel)];
}

Platform::SoundSource* ChannelMixer::GetChannel(int channel) const {
    return SoundChannels::Get(_audioSrcList, channel);
}

void ChannelMixer::UpdateMusicVolume() {
    for (int channel : {0, 1})
        if (Platform::SoundSource* source = GetChannel(channel))
            SoundChannels::SetVolume(*source, GetVolume(channel, _musicVolume));
}

void ChannelMixer::UpdateFxVolume() {
    SoundChannels::SetFxVolume(FxChannel(), GetVolume(2, _fxVolume));
}

void ChannelMixer::EnableMusic(bool on) {
    _musicVolume = on ? 1.0f : 0.0f;
    UpdateMusicVolume();
}

void ChannelMixer::CreateChannels(Platform::SceneObject& owner) {
    SoundChannels::Create(owner, _audioSrcList);
    SoundChannels::KeepAcrossLoads(owner);
}

void ChannelMixer::ApplySwitchesFromPrefs() {
    _musicVolume = SoundChannels::SwitchFromPrefs("music_volume");
    _fxVolume = SoundChannels::SwitchFromPrefs("fx_volume");
    UpdateMusicVolume();
    UpdateFxVolume();
    Platform::Log::Info("LOAD AUDIO BEFORE STATE");
}

void ChannelMixer::EnableFx(bool on) {
    _fxVolume = on ? 1.0f : 0.0f;
    UpdateFxVolume();
}

}  // namespace Quorvane::Match3::UI2018

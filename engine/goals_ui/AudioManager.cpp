/*
 * Sets up the sound channels and passes play and stop requests on to SoundChannels or to the
 * effects source. Setup has to run first, since it creates the channels the other methods use.
 */
#include "engine/goals_ui/AudioManager.h"

#include "engine/goals_ui/SoundChannels.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Log.h"

namespace Quorvane::Match3::UI2018 {

void AudioManager::Setup() {
    CreateChannels(Object());
    SetupComplete();
    // Tested after the event was raised, so a listener that removes itself while handling it
    // leaves the saved switches to be applied here.
    if (OnSetupComplete.HasListeners()) return;
    ApplySwitchesFromPrefs();
}

void AudioManager::SetupComplete() {
    OnSetupComplete.Raise();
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

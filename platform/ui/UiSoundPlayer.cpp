/*
 * Plays interface sounds by handing its calls to one sound source, which Awake finds or adds on
 * the same object; until Awake has run, Play and SetVolume do nothing and Volume gives 0.
 */
#include "platform/ui/UiSoundPlayer.h"

#include "platform/audio/SoundSource.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneSingleton.h"

namespace Platform {

UiSoundPlayer* UiSoundPlayer::Instance() {
    return FindOrCreateSingleton<UiSoundPlayer>("[UiSoundPlayer]");
}

void UiSoundPlayer::Awake() {
    _source = Object().GetComponent<SoundSource>();
    if (!_source) _source = Object().AddComponent<SoundSource>();
    _source->SetPlayOnAwake(false);
}

void UiSoundPlayer::Play(const SoundClip& clip, float volumeScale) {
    if (_source) _source->PlayOneShot(clip, volumeScale);
}

float UiSoundPlayer::Volume() const {
    return _source ? _source->Volume() : 0.0f;
}

void UiSoundPlayer::SetVolume(float volume) {
    if (_source) _source->SetVolume(volume);
}

}  // namespace Platform

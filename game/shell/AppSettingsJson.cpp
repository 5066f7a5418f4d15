/*
 * Each toggle flips its flag first, so the stored volume and the event carry the new state:
 * switching music off saves 0, then raises false.
 */
#include "game/shell/AppSettingsJson.h"

#include "platform/prefs/PrefsStore.h"

namespace Mirelock::App::Json {

void AppSettingsJson::ToggleMusic() {
    isMusicOn = !isMusicOn;
    Platform::PrefsStore::SetFloat("music_volume", isMusicOn ? 1.0f : 0.0f);
    Platform::PrefsStore::Save();
    MusicEnabledEvent.Raise(isMusicOn);
}

void AppSettingsJson::ToggleSound() {
    isSoundOn = !isSoundOn;
    Platform::PrefsStore::SetFloat("fx_volume", isSoundOn ? 1.0f : 0.0f);
    Platform::PrefsStore::Save();
    SoundEnabledEvent.Raise(isSoundOn);
}

}  // namespace Mirelock::App::Json

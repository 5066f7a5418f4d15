// The player's two switches, music and sound, kept in the save ("appSettings"). The toggles also store the volume
// in PrefsStore and tell the audio managers. Owned by the save document.
#pragma once

#include "platform/core/Event.h"
#include "platform/json/JsonRecord.h"

namespace Mirelock::App::Json {

struct AppSettingsJson {
    bool isMusicOn = true;
    bool isSoundOn = true;

    /// Raised by the toggles with the new state; handlers may not toggle again.
    static inline Platform::Event<bool> MusicEnabledEvent;
    static inline Platform::Event<bool> SoundEnabledEvent;

    /// Flips the switch, writes PrefsStore "music_volume" 1 or 0, raises MusicEnabledEvent. Does not commit.
    void ToggleMusic();
    /// The same for "fx_volume" and SoundEnabledEvent.
    void ToggleSound();

    static void Fields(Platform::FieldTable<AppSettingsJson>& t) {
        t.Field("isMusicOn", &AppSettingsJson::isMusicOn);
        t.Field("isSoundOn", &AppSettingsJson::isSoundOn);
    }
};

}  // namespace Mirelock::App::Json

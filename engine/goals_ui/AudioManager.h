// The match-3 engine's own sound player: two looping background channels with fades and one effects channel,
// following the music and sound switches of PrefsStore. A lazy singleton on its own object, kept across scene
// loads; the glove and pickaxe boosters play their sounds through it. The game has its own (Mirelock's).
#pragma once

#include <array>

#include "engine/goals_ui/LazySingleton.h"
#include "engine/goals_ui/SoundChannels.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SoundSource;
}

namespace Quorvane::Match3::UI2018 {

class AudioManager : public AbstractLazySingleton<AudioManager>, public ChannelMixer {
    PLATFORM_TYPE(AudioManager, MonoAchetype, "Quorvane.Match3.UI2018.AudioManager")

public:
    static constexpr int kChannels = SoundChannels::kChannels;

    /// Raised when set-up has made the channels. While anything listens, set-up stops there and the listener sets
    /// the switches.
    static inline Platform::Event<> OnSetupComplete;

    void Setup() override;
    virtual void SetupComplete();

    /// Loops `clip` on a background channel, fading in over 2 s; the clip already playing there is left alone.
    void PlayInBackground(int channel, const Platform::SoundClip& clip);
    /// Plays once on the effects channel over whatever it plays.
    void PlayOneShot(const Platform::SoundClip& clip, float volume);
    void StopAllMusic();
    /// Fades every channel to 0 over 2 s; when a fade ends or is killed its channel stops at its former volume.
    Platform::Sequence SmoothStopAllMusic();
};

}  // namespace Quorvane::Match3::UI2018

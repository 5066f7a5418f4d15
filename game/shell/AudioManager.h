// The game's sound player: three channels kept across scene loads (0 music, 1 looping card and chest sounds,
// 2 one-shot effects), following the player's music and sound switches, and the board's sound output in battles.
// A clip started again within 80 ms is not played twice. A lazy singleton on its own object.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "engine/core/IAudioHandler.h"
#include "engine/goals_ui/LazySingleton.h"
#include "engine/goals_ui/SoundChannels.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Event.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SoundSource;
}

namespace Mirelock::App::Audio {

class AudioManager : public Quorvane::Match3::UI2018::AbstractLazySingleton<AudioManager>,
                     public Quorvane::Match3::UI2018::ChannelMixer,
                     public Quorvane::Match3::IAudioHandler {
    PLATFORM_TYPE(AudioManager, Quorvane::Match3::UI2018::MonoAchetype, "Mirelock.App.Audio.AudioManager")

public:
    static constexpr int kChannels = Quorvane::Match3::UI2018::SoundChannels::kChannels;
    static constexpr std::int64_t kRepeatTicks = 800'000;  // 80 ms

    AudioManager() : ChannelMixer({1.0f, 0.3f, 1.0f}) {}            // music plays at full channel volume
    std::unordered_map<Platform::SoundClip, std::int64_t> _timers;  // last start of each one-shot, device UTC ticks

    /// Raised when set-up has made the channels. While anything listens, set-up stops there (the switches are then
    /// not read from PrefsStore).
    static inline Platform::Event<> OnSetupComplete;

    void Setup() override;
    /// As the board's sound output: plays `clip` after `delay` seconds (0 still waits one frame).
    void PlayOneShot(const Platform::SoundClip* clip, float volume, float delay) override;
    virtual void SetupComplete();

    /// Loops `clip` on the channel fading in over 2 s; the same clip already playing is left untouched. A scale of
    /// 0 or less follows the music switch; a positive one plays even with music off.
    void PlayInBackground(int channel, const Platform::SoundClip& clip, float volumeScale);
    /// Plays once on channel 2, unless this clip started less than 80 ms ago (device UTC clock).
    void PlayOneShot(const Platform::SoundClip& clip, float volume);
    void StopAllMusic();
    /// Fades the channel to 0 over 2 s; when the fade ends or is killed the channel stops at its former volume.
    Platform::Tween SmoothStop(int channel);
    Platform::Sequence SmoothStopAllMusic();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::FrameRoutine DelayedOneShot(Platform::SoundClip clip, float volume, float delay);

    Platform::EventToken _musicToken = 0;
    Platform::EventToken _soundToken = 0;
};

// The shortcut most game code uses for effects.
class Sounds {
public:
    static void Play(const Platform::SoundClip& clip);
};

}  // namespace Mirelock::App::Audio

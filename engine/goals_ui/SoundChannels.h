// The channel work both sound players share (the engine's and the game's audio managers): three sound sources on
// the player's object, fades of the background channels, and the switches read from PrefsStore. Stateless helpers;
// the player owns its sources.
#pragma once

#include <array>
#include <string_view>

#include "platform/audio/SoundClip.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneObject;
class SoundSource;
}  // namespace Platform

namespace Quorvane::Match3::UI2018 {

class SoundChannels {
public:
    static constexpr int kChannels = 3;
    using Sources = std::array<Platform::SoundSource*, kChannels>;

    SoundChannels() = delete;

    /// Adds the three sources to `owner` when `sources` has none yet: none plays on wake, 0 and 1 loop.
    static void Create(Platform::SceneObject& owner, Sources& sources);
    /// Keeps the player's object, and the UI toolkit's sound player, across scene loads.
    static void KeepAcrossLoads(Platform::SceneObject& owner);
    /// 1 when the stored switch is above 0 (stored as 0 or 1, default 1), else 0.
    static float SwitchFromPrefs(std::string_view key);
    /// None outside 0..2.
    static Platform::SoundSource* Get(const Sources& sources, int channel);
    /// Completes a fade running on the source, then sets its volume.
    static void SetVolume(Platform::SoundSource& source, float volume);
    /// Sets the effects volume of the channel and of the UI toolkit's sound player.
    static void SetFxVolume(Platform::SoundSource* fx, float volume);
    /// Loops `clip` on the source from volume 0 up to `volume` over 2 s; false (nothing changed) when the source
    /// already plays that clip.
    static bool PlayInBackground(Platform::SoundSource& source, const Platform::SoundClip& clip, float volume);
    /// Fades the source to 0 over 2 s; when the fade ends or is killed it stops at its former volume.
    static Platform::Tween SmoothStop(Platform::SoundSource& source);
    /// SmoothStop of every source, joined.
    static Platform::Sequence SmoothStopAll(const Sources& sources);
    static void StopAll(const Sources& sources);
};

/// A player's three channels with their volume factors and the music and effects switches. The base both audio
/// managers mix through.
class ChannelMixer {
public:
    std::array<float, SoundChannels::kChannels> _volume{0.3f, 0.3f, 1.0f};  // per-channel factor
    float _musicVolume = 1;                                                 // the music switch, 1 or 0
    float _fxVolume = 1;                                                    // the effects switch, 1 or 0
    SoundChannels::Sources _audioSrcList{};

    /// The listener's master volume x scale x the channel's factor.
    float GetVolume(int channel, float scale) const;
    /// None outside 0..2.
    Platform::SoundSource* GetChannel(int channel) const;
    Platform::SoundSource* FxChannel() const { return _audioSrcList[2]; }
    void UpdateMusicVolume();
    void UpdateFxVolume();
    /// Switch music or effects on or off; PrefsStore is not written.
    void EnableMusic(bool on);
    void EnableFx(bool on);

protected:
    /// Makes the three sources on the player's object (once) and keeps it across scene loads.
    void CreateChannels(Platform::SceneObject& owner);
    /// Both switches from PrefsStore ("music_volume", "fx_volume"), applied to the channels.
    void ApplySwitchesFromPrefs();

    ChannelMixer() = default;
    explicit ChannelMixer(std::array<float, SoundChannels::kChannels> factors) : _volume(factors) {}
    ~ChannelMixer() = default;
};

}  // namespace Quorvane::Match3::UI2018

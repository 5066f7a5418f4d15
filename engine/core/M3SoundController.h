// The board's sound throttle: a clip plays at most once per 80 ms, at 0.6 of the asked volume.
// Owned by the match-3 core.
#pragma once

#include <cstdint>

#include "platform/core/OrderedMap.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SoundClip;
class SoundSource;
}  // namespace Platform

namespace Quorvane::Match3 {

class AbstractToken;

class M3SoundController : public Platform::SceneComponent {
    PLATFORM_TYPE(M3SoundController, Platform::SceneComponent, "Quorvane.Match3.M3SoundController")

public:
    static constexpr std::int64_t MinTicksBetweenStarts = 799'999;
    static constexpr float VolumeScale = 0.6f;

    Platform::SoundSource* Source = nullptr;
    Platform::OrderedMap<const Platform::SoundClip*, std::int64_t> _timers;

    void Play(const Platform::SoundClip* audioClip, float volume);
    // The cell node's explosion for a bomb, its pop sound otherwise.
    void PlayPop(AbstractToken* first);
};

}  // namespace Quorvane::Match3

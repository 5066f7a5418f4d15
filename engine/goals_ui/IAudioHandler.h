// The core's view of sound output.
// Owned by the goals and board UI subsystem; declared here so that the core runs with any sound output.
#pragma once

namespace Platform {
class SoundClip;
}

namespace Quorvane::Match3 {

class IAudioHandler {
public:
    virtual ~IAudioHandler() = default;
    // The engine always passes 0 as `extra` (a pitch change for the board display, a delay for the game's audio).
    virtual void PlayOneShot(const Platform::SoundClip* clip, float volume, float extra) = 0;
};

}  // namespace Quorvane::Match3

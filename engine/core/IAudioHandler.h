// The core's view of sound output.
// Declared with the core, which runs with any sound output; the HUD and the game's audio implement it.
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

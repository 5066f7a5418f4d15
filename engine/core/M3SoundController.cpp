// The board's sound throttle.
#include "engine/core/M3SoundController.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/IAudioHandler.h"
#include "engine/core/M3Core.h"
#include "platform/time/Clock.h"

namespace Quorvane::Match3 {

// Ticks are compared per clip pointer: a gap of 799,999 is refused and 800,000 plays. A clip
// missing from the map counts as last started at 0, so its first request passes.
void M3SoundController::Play(const Platform::SoundClip* audioClip, float volume) {
    const std::int64_t now = Platform::UtcClock::Ticks();
    auto it = _timers.find(audioClip);
    const std::int64_t last = it == _timers.end() ? 0 : it->second;
    if (now - last <= MinTicksBetweenStarts) return;
    M3Core* core = M3Core::Instance();
    if (core && core->AudioHandler()) core->AudioHandler()->PlayOneShot(audioClip, volume * VolumeScale, 0.0f);
    // Refused requests return before this line, so a steady stream of them cannot push the next
    // start back.
    _timers[audioClip] = now;
}

void M3SoundController::PlayPop(AbstractToken* first) {
    CellMechanicNode* node = CellMechanicNode::Instance();
    if (!node) return;
    Play(first && first->IsBomb() ? node->Explosion : node->TokenPopSound, 1.0f);
}

}  // namespace Quorvane::Match3

/*
 * Builds a volume fade whose getter and setter hold a raw pointer, so SetLink must tie the tween
 * to the source.
 */
#include "platform/audio/AudioTweens.h"

#include "platform/audio/SoundSource.h"
#include "platform/tween/Tweens.h"

namespace Platform {

Tween DOFade(SoundSource& source, float volume, float duration) {
    SoundSource* p = &source;
    return Tweens::To([p] { return p->Volume(); }, [p](float v) { p->SetVolume(v); }, volume, duration)
        .SetTarget(p)
        .SetLink(p);
}

}  // namespace Platform

// Volume fade of a sound source (music and loops fading in and out). The tween targets the source and dies
// with it. A thin wrapper over Tweens::To.
#pragma once

#include "platform/tween/Tween.h"

namespace Platform {

class SoundSource;

Tween DOFade(SoundSource& source, float volume, float duration);

}  // namespace Platform

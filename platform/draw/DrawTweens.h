// Colour and alpha tweens of the drawing components (fades of sprites, labels and texts). Each tween targets
// the component (Kill by target finds it) and dies with it. Thin wrappers over Tweens::To.
#pragma once

#include "platform/math/Color.h"
#include "platform/tween/Tween.h"

namespace Platform {

class SpriteView;
class SpriteDrawer;
class TextLabel;
class TextSprite;

Tween DOFade(SpriteView& view, float alpha, float duration);
Tween DOColor(SpriteView& view, ColorRgba color, float duration);
Tween DOFade(SpriteDrawer& drawer, float alpha, float duration);
Tween DOColor(SpriteDrawer& drawer, ColorRgba color, float duration);
Tween DOFade(TextLabel& label, float alpha, float duration);
Tween DOColor(TextLabel& label, ColorRgba color, float duration);
Tween DOFade(TextSprite& text, float alpha, float duration);
Tween DOColor(TextSprite& text, ColorRgba color, float duration);

}  // namespace Platform

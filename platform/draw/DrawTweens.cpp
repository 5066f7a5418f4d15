/*
 * Every overload forwards to one of two templates, which give Tweens::To a getter, a setter, the
 * end value and the duration. The component itself holds the animated value, so a tween continues
 * from whatever the getter reads.
 */
#include "platform/draw/DrawTweens.h"

#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/draw/TextSprite.h"
#include "platform/tween/Tweens.h"

namespace Platform {
namespace {

template <typename T>
Tween Fade(T& c, float alpha, float duration) {
    // The lambdas outlive this call, so they capture the component's address by value. SetLink
    // ties the tween to that component; without it the setter could run on a destroyed object.
    T* p = &c;
    return Tweens::To([p] { return p->Alpha(); }, [p](float a) { p->SetAlpha(a); }, alpha, duration)
        .SetTarget(p)
        .SetLink(p);
}

template <typename T>
Tween Colour(T& c, ColorRgba color, float duration) {
    // Each step sets the whole colour, alpha included, where Fade goes through SetAlpha.
    T* p = &c;
    return Tweens::To([p] { return p->Color(); }, [p](ColorRgba v) { p->SetColor(v); }, color, duration)
        .SetTarget(p)
        .SetLink(p);
}

}  // namespace

Tween DOFade(SpriteView& v, float alpha, float duration) {
    return Fade(v, alpha, duration);
}
Tween DOColor(SpriteView& v, ColorRgba color, float duration) {
    return Colour(v, color, duration);
}
Tween DOFade(SpriteDrawer& d, float alpha, float duration) {
    return Fade(d, alpha, duration);
}
Tween DOColor(SpriteDrawer& d, ColorRgba color, float duration) {
    return Colour(d, color, duration);
}
Tween DOFade(TextLabel& l, float alpha, float duration) {
    return Fade(l, alpha, duration);
}
Tween DOColor(TextLabel& l, ColorRgba color, float duration) {
    return Colour(l, color, duration);
}
Tween DOFade(TextSprite& t, float alpha, float duration) {
    return Fade(t, alpha, duration);
}
Tween DOColor(TextSprite& t, ColorRgba color, float duration) {
    return Colour(t, color, duration);
}

}  // namespace Platform

// Effect helpers of the board and the windows: alpha setters and fades over node trees, scale pops, floating texts,
// coin bursts, the plasma beam, the fly-to-goal and shine sweeps. Stateless; kept with the core, whose tokens
// and level files use them as the controls and the board UI do.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/grid/GridPoint.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneNode;
class SceneObject;
class SpriteView;
class SpriteDrawer;
class TextLabel;
class TextSprite;
class DrawComponent;
}  // namespace Platform

namespace Quorvane::Match3 {
enum class PuzzleTargetType;
enum class TokenColor;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::Utils {

// Each keeps red, green and blue and replaces alpha; a missing object is ignored.
class SpriteUtils {
public:
    // A SpriteView's colour, a TextSprite's colour (and its second colour when it draws a gradient); nothing else.
    static void SetAlpha(Platform::DrawComponent* element, float alpha);
};

class FadeUtils {
public:
    // Immediate (no tween) when both duration and delay are below 0.0001.
    static Platform::TweenHandle Fade(Platform::DrawComponent* element, float alpha, float duration, float delay);
    static Platform::TweenHandle Fade(Platform::TextLabel* label, float alpha, float duration, float delay);
    static Platform::TweenHandle Fade(Platform::SpriteDrawer* drawer, float alpha, float duration, float delay);
    static void SetAlpha(Platform::TextLabel* label, float alpha);
    // One sequence fading every drawing under the node's active tree (the node included) together.
    static Platform::Sequence DOFadeTransform(Platform::SceneObject& node, float alpha, float duration,
                                              float delay = 0.0f);
    static void FadeTransformNow(Platform::SceneObject& node, float alpha);
};

class ShakeUtils {
public:
    static Platform::Tween ShakeScale(float end, Platform::SceneNode& node);
    static Platform::Tween ShakeScaleBounce(Platform::SceneNode& node, float delay);
    static Platform::Tween ShakeScaleBiggerBounce(Platform::SceneNode& node, float delay);
    static Platform::Tween ShakeScaleBounceRememberInit(Platform::SceneNode& node);
};

class FxUtils {
public:
    static void SetAlpha(Platform::SpriteDrawer* drawer, float alpha);
    static void SetAlpha(Platform::SpriteView* view, float alpha);
    static void SetAlpha(Platform::TextLabel* label, float alpha);

    // The floating-text template of the cell node unless one is given. Silenced by the core's flag.
    static void ShowFloatingText(std::string_view text);
    static void ShowFloatingText(std::string_view text, const Platform::Vec3& position);
    static void ShowFloatingText(std::string_view text, const Platform::Vec3& position,
                                 const Platform::ObjectTemplate& templ);

    // Up to 30 pooled coins fanned out from `from`, then drawn into `to`; the two flags change nothing.
    static Platform::Sequence CreateCoins(const Platform::ObjectTemplate& templ, const Platform::Vec3& from,
                                          const Platform::Vec3& to, int amount, bool isSoundOff, bool isInShopView,
                                          std::function<void()> callback = {},
                                          std::function<void()> innerCallback = {});

    // Where a coin fan takes its coins from and gives them back (the board's pool, or the game's).
    struct CoinPool {
        std::function<Platform::SceneObject*(const Platform::ObjectTemplate&)> spawn;
        std::function<void(Platform::SceneObject*)> despawn;  // called once per coin, with a live coin
    };
    // The fan itself: the amount clamped to 0..30; coin i starts at 50 - 50 x amount + 100 x i degrees, bursts
    // 150 units out (plus 10 x a random 1..4 on each axis) in 0.3 s, then flies to `to` in 0.8 + 0.1 x 1..4 s, all
    // at z -90. `innerCallback` runs as each coin lands, `callback` once the whole fan is done (at once for none).
    static Platform::Sequence CreateCoins(const CoinPool& pool, const Platform::ObjectTemplate& templ,
                                          const Platform::Vec3& from, const Platform::Vec3& to, int amount,
                                          std::function<void()> callback, std::function<void()> innerCallback);
};

class VFX {
public:
    static void DrawPlasmaLine(const Platform::Vec3& a, const Platform::Vec3& b, float interval);
    static Platform::Tween TweenPlasmaLine(float distance, Platform::SpriteView& tiledSprite, float duration);
    // The beam's z rotation in degrees from a to b; none (NaN) when they coincide.
    static float PlasmaAngle(const Platform::Vec3& a, const Platform::Vec3& b);
};

class TweenLibrary {
public:
    static Platform::Sequence DoSimpleFly(Platform::SceneObject& node, PuzzleTargetType goalType,
                                          Platform::GridPoint gridPoint, TokenColor tokenColor);
};

class GeometryUtils {
public:
    // The screen rectangle in pixels, centred on the origin.
    static Platform::Rect ScreenRect();
};

// Endless shine sweep over a sprite's material; the component itself does nothing.
class GlintFx : public Platform::SceneComponent {
    PLATFORM_TYPE(GlintFx, Platform::SceneComponent, "GlintFx")

public:
    static void shineObject(Platform::SceneObject& object, float width, float duration);
};

// Shines while the pointer is over one of the item's touch shapes.
class ShiningItem : public Platform::SceneComponent {
    PLATFORM_TYPE(ShiningItem, Platform::SceneComponent, "ShiningItem")

public:
    float shiningTime = 1.0f;
    float width = 0.2f;
    bool isShining = false;

protected:
    void Start() override;
    void Update() override;

private:
    Platform::SpriteDrawer* sr = nullptr;
};

// Rises by _moveAmount over _duration while its label fades out over the second half.
class FloatingText : public Platform::SceneComponent {
    PLATFORM_TYPE(FloatingText, Platform::SceneComponent, "FloatingText")

public:
    float _moveAmount = 100.0f;
    float _duration = 1.0f;
    void Configure(const Platform::Json& description) override;

protected:
    void Start() override;
};

class Autodestroy : public Platform::SceneComponent {
    PLATFORM_TYPE(Autodestroy, Platform::SceneComponent, "Autodestroy")

public:
    float timeAlive = 1.0f;
    void Configure(const Platform::Json& description) override;

protected:
    void Start() override;
};

class MouseFollow : public Platform::SceneComponent {
    PLATFORM_TYPE(MouseFollow, Platform::SceneComponent, "MouseFollow")

protected:
    void Update() override;
};

}  // namespace Quorvane::Match3::Utils

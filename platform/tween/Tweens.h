// Tween factories: node moves, scales, rotations, punches, shakes and paths, generic getter/setter tweens,
// sequences and delayed calls. Each adds a new tween to Engine::Instance().Tweens(), which owns it.
//
// Node tweens take the node as their target (for Kill/Complete/IsTweening by target) and die with the node's
// object. Start values are read when a tween starts (after its delay, or when its sequence reaches it), so
// "scale to 1.1, then scale to 1" chains from wherever the previous step left the node.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/tween/Tween.h"

namespace Platform {

class SceneNode;

// --- position -------------------------------------------------------------------------------------------------
Tween DOMove(SceneNode& node, const Vec3& to, float duration);
Tween DOLocalMove(SceneNode& node, const Vec3& to, float duration);
Tween DOMoveX(SceneNode& node, float to, float duration);
Tween DOMoveY(SceneNode& node, float to, float duration);
Tween DOMoveZ(SceneNode& node, float to, float duration);
Tween DOLocalMoveX(SceneNode& node, float to, float duration);
Tween DOLocalMoveY(SceneNode& node, float to, float duration);
Tween DOLocalMoveZ(SceneNode& node, float to, float duration);
// Moves by an offset and adds up with other blendable moves of the same node that overlap in time.
Tween DOBlendableMoveBy(SceneNode& node, const Vec3& by, float duration);
Tween DOBlendableLocalMoveBy(SceneNode& node, const Vec3& by, float duration);

// --- scale (local) --------------------------------------------------------------------------------------------
Tween DOScale(SceneNode& node, const Vec3& to, float duration);
Tween DOScale(SceneNode& node, float uniform, float duration);
Tween DOScaleX(SceneNode& node, float to, float duration);
Tween DOScaleY(SceneNode& node, float to, float duration);

// --- z rotation in degrees ------------------------------------------------------------------------------------
Tween DORotate(SceneNode& node, float zDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(SceneNode& node, float zDegrees, float duration, RotateMode mode = RotateMode::Fast);

// --- punch and shake ------------------------------------------------------------------------------------------
// Swings by `punch` and back to the start: vibrato + 1 half swings of falling size; elasticity (0..1) scales
// the swings that go back past the start (0: none).
Tween DOPunchScale(SceneNode& node, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOPunchPosition(SceneNode& node, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// Random offsets of up to `strength` (about vibrato per second, each turning 180 +/- randomness degrees from
// the last), fading out when asked, back to the start at the end. Drawn from EngineRandom::Secondary().
Tween DOShakePosition(SceneNode& node, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true);
Tween DOShakePosition(SceneNode& node, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeScale(SceneNode& node, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);
Tween DOShakeScale(SceneNode& node, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);

// --- paths ----------------------------------------------------------------------------------------------------
// From the node's position through `waypoints` at constant speed. CatmullRom passes through every waypoint;
// CubicBezier takes the waypoints in threes: (end point, control near the previous point, control near the
// end point). `resolution`: samples per segment for the length table. SetRelative: waypoints are offsets
// from the start. SetLookAt turns the node to face along the path.
Tween DOPath(SceneNode& node, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear,
             PathMode mode = PathMode::TopDown2D, int resolution = 10);
Tween DOLocalPath(SceneNode& node, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear,
                  PathMode mode = PathMode::TopDown2D, int resolution = 10);

// A callback after `delay` seconds (0: on the next update). It is a sequence underneath.
Tween DOVirtualDelayedCall(float delay, TweenCallback callback);

namespace Tweens {

Sequence NewSequence();

// Any value through a getter and a setter (colours, alphas, progress bars, sizes, volumes). No target or
// link unless set.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
Tween To(std::function<ColorRgba()> getter, std::function<void(ColorRgba)> setter, ColorRgba to, float duration);

inline Tween DelayedCall(float delay, TweenCallback callback) {
    return DOVirtualDelayedCall(delay, std::move(callback));
}

}  // namespace Tweens

}  // namespace Platform

/*
 * Creates tweens for node properties, paths and plain values. Each DO function or Tweens::To wraps
 * its target in a driver and hands that to the engine's CreateTween, except the delayed call,
 * which is a sequence holding one callback. Capture records the starting state and must come
 * before Apply, which turns an eased fraction into a written value. Node drivers share ReadProp
 * and WriteProp, so one Vec3 calculation serves both vector and scalar properties. They hold plain
 * references, so the node must outlive its driver.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenDriver.h"
#include "platform/tween/TweenEngine.h"

namespace Platform {
namespace {

// Node properties; scalar ones travel in x.
enum class NodeProp {
    Position,
    LocalPosition,
    X,
    Y,
    Z,
    LocalX,
    LocalY,
    LocalZ,
    Scale,
    ScaleX,
    ScaleY,
    RotationZ,
    LocalRotationZ,
};

// Scalars leave y and z at zero, so Length of a scalar change is simply its absolute value.
Vec3 ReadProp(const SceneNode& n, NodeProp p) {
    switch (p) {
        case NodeProp::Position:
            return n.Position();
        case NodeProp::LocalPosition:
            return n.LocalPosition();
        case NodeProp::X:
            return {n.Position().x, 0, 0};
        case NodeProp::Y:
            return {n.Position().y, 0, 0};
        case NodeProp::Z:
            return {n.Position().z, 0, 0};
        case NodeProp::LocalX:
            return {n.LocalPosition().x, 0, 0};
        case NodeProp::LocalY:
            return {n.LocalPosition().y, 0, 0};
        case NodeProp::LocalZ:
            return {n.LocalPosition().z, 0, 0};
        case NodeProp::Scale:
            return n.LocalScale();
        case NodeProp::ScaleX:
            return {n.LocalScale().x, 0, 0};
        case NodeProp::ScaleY:
            return {n.LocalScale().y, 0, 0};
        case NodeProp::RotationZ:
            return {n.RotationZ(), 0, 0};
        case NodeProp::LocalRotationZ:
            return {n.LocalRotationZ(), 0, 0};
    }
    return {};
}

// Mirrors ReadProp: a scalar is taken from x even when it is written to y or z.
void WriteProp(SceneNode& n, NodeProp p, const Vec3& v) {
    switch (p) {
        case NodeProp::Position:
            n.SetPosition(v);
            return;
        case NodeProp::LocalPosition:
            n.SetLocalPosition(v);
            return;
        case NodeProp::X:
            n.SetX(v.x);
            return;
        case NodeProp::Y:
            n.SetY(v.x);
            return;
        case NodeProp::Z:
            n.SetZ(v.x);
            return;
        case NodeProp::LocalX:
            n.SetLocalX(v.x);
            return;
        case NodeProp::LocalY:
            n.SetLocalY(v.x);
            return;
        case NodeProp::LocalZ:
            n.SetLocalZ(v.x);
            return;
        case NodeProp::Scale:
            n.SetLocalScale(v);
            return;
        case NodeProp::ScaleX: {
            // The other axes are read afresh at each write, so separate tweens on x and y do not
            // overwrite each other.
            Vec3 s = n.LocalScale();
            s.x = v.x;
            n.SetLocalScale(s);
            return;
        }
        case NodeProp::ScaleY: {
            Vec3 s = n.LocalScale();
            s.y = v.x;
            n.SetLocalScale(s);
            return;
        }
        case NodeProp::RotationZ:
            n.SetRotationZ(v.x);
            return;
        case NodeProp::LocalRotationZ:
            n.SetLocalRotationZ(v.x);
            return;
    }
}

// A node property from its start to an end value (or by an offset). Rotations follow their RotateMode.
class NodeDriver final : public TweenDriver {
public:
    NodeDriver(SceneNode& node, NodeProp prop, const Vec3& end) : _node(node), _prop(prop), _end(end) {}
    NodeDriver(SceneNode& node, NodeProp prop, float endDegrees, RotateMode mode)
        : _node(node), _prop(prop), _end(endDegrees, 0, 0), _rotation(true), _mode(mode) {}

    // The end value becomes an offset here, measured from wherever the node is now and not from
    // where it was when the tween was created.
    void Capture(bool relative) override {
        _start = ReadProp(_node, _prop);
        if (!_rotation) {
            _change = relative ? _end : _end - _start;
            return;
        }
        const float from = _start.x;
        const float to = _end.x;
        // LocalAxisAdd treats its angle as an offset even when the tween is not relative.
        if (relative || _mode == RotateMode::LocalAxisAdd) {
            _change = {to, 0, 0};
        } else if (_mode == RotateMode::Fast) {
            // Start from the equivalent angle that lies the short way from the end, so the end is exact.
            const float delta = DeltaAngle(from, to);
            // From 350 to 10 the short way is +20, so the start becomes -10, which is the same
            // angle as 350, and -10 + 20 lands on 10 without leaving a full turn over.
            _start.x = to - delta;
            _change = {delta, 0, 0};
        } else {
            // The plain difference keeps whole turns: 0 to 720 spins twice.
            _change = {to - from, 0, 0};
        }
    }
    void Apply(float eased, int loopOffset) override {
        // loopOffset adds whole changes for loops that build on each other. With start 1, change
        // 2, eased 0.5 and offset 2, the value is 1 + 2 * 2.5 = 6. The eased value is not clamped,
        // so an easing may overshoot the end.
        WriteProp(_node, _prop, _start + _change * (eased + static_cast<float>(loopOffset)));
    }
    float ChangeSize() const override { return _change.Length(); }

    // Node tweens come and go by the thousand per level: their drivers reuse parked blocks, reachable until
    // exit. Tweens live on the main thread.
    static void* operator new(std::size_t size) {
        // Any parked block fits, because the class is final and so every block has the same size.
        // An empty list falls back to the heap.
        Parked* block = s_parked;
        if (!block) return ::operator new(size);
        s_parked = block->next;
        return block;
    }
    static void operator delete(void* p) noexcept {
        if (!p) return;
        // The destructor has already run, so the block's first bytes can hold the link and parking
        // needs no memory of its own. Neither list operation locks, so both must stay on one
        // thread.
        auto* block = static_cast<Parked*>(p);
        block->next = s_parked;
        s_parked = block;
    }

private:
    struct Parked {
        Parked* next;
    };
    static inline Parked* s_parked = nullptr;

    SceneNode& _node;
    NodeProp _prop;
    Vec3 _end;
    Vec3 _start;
    Vec3 _change;
    bool _rotation = false;
    RotateMode _mode = RotateMode::Fast;
};

// Adds only what it moved since its last step, so overlapping blendable moves sum up.
class BlendableMoveDriver final : public TweenDriver {
public:
    BlendableMoveDriver(SceneNode& node, NodeProp prop, const Vec3& by) : _node(node), _prop(prop), _by(by) {}

    // The move is an offset by nature, so the relative flag changes nothing. The applied amount
    // must restart at zero, or the first step would subtract movement from an earlier run.
    void Capture(bool) override { _applied = Vec3::Zero; }
    void Apply(float eased, int loopOffset) override {
        const Vec3 wanted = _by * (eased + static_cast<float>(loopOffset));
        // With a move of 10, 3 already applied and eased at 0.5, this step adds 5 - 3 = 2 to the
        // current position. Whatever another tween added in between stays.
        WriteProp(_node, _prop, ReadProp(_node, _prop) + (wanted - _applied));
        _applied = wanted;
    }
    float ChangeSize() const override { return _by.Length(); }

private:
    SceneNode& _node;
    NodeProp _prop;
    Vec3 _by;
    Vec3 _applied;
};

// Swings a property around its captured value and returns to it. The end of the punch is the start
// value, so relative mode and loop offsets have no effect. At least one half swing remains even
// with a vibrato of zero or less.
class PunchDriver final : public TweenDriver {
public:
    PunchDriver(SceneNode& node, NodeProp prop, const Vec3& punch, int vibrato, float elasticity)
        : _node(node),
          _prop(prop),
          _punch(punch),
          _halfSwings(std::max(0, vibrato) + 1),
          _elasticity(Clamp01(elasticity)) {}

    void Capture(bool) override { _start = ReadProp(_node, _prop); }
    void Apply(float eased, int) override { WriteProp(_node, _prop, _start + _punch * Shape(eased)); }
    float ChangeSize() const override { return _punch.Length(); }

private:
    // Half sine swings, the i-th of size 1 - i/n; odd ones go the other way, scaled by the elasticity.
    float Shape(float u) const {
        // Returning exactly zero at both ends puts the captured value back without a rounding
        // error from the sine.
        if (u <= 0.0f || u >= 1.0f) return 0.0f;
        const float x = u * static_cast<float>(_halfSwings);
        // Just below u = 1 the product can round up to the number of half swings, which would
        // select a swing past the last one.
        const int i = std::min(static_cast<int>(x), _halfSwings - 1);
        const float frac = x - static_cast<float>(i);
        float size = 1.0f - static_cast<float>(i) / static_cast<float>(_halfSwings);
        // With vibrato 3 there are four half swings. At u = 0.375, x is 1.5, so i is 1, the size
        // is 0.75 and the sine peaks at 1; elasticity 1 gives -0.75. Elasticity 0 flattens the odd
        // swings, so the property never crosses to the other side.
        if (i % 2 == 1) size *= -_elasticity;
        return size * std::sin(Pi * frac);
    }

    SceneNode& _node;
    NodeProp _prop;
    Vec3 _punch;
    int _halfSwings;
    float _elasticity;
    Vec3 _start;
};

// Moves a property through random offsets around its captured value. Capture draws all the keys in
// advance and Apply only interpolates between them, so the same eased value gives the same offset
// until the next Capture.
class ShakeDriver final : public TweenDriver {
public:
    ShakeDriver(SceneNode& node, NodeProp prop, float duration, const Vec3& strength, int vibrato, float randomness,
                bool fadeOut)
        : _node(node),
          _prop(prop),
          _duration(duration),
          _strength(strength),
          _vibrato(std::max(1, vibrato)),
          _randomness(randomness),
          _fadeOut(fadeOut) {}

    void Capture(bool) override {
        _start = ReadProp(_node, _prop);
        EngineRandom& random = EngineRandom::Secondary();
        // The duration is used just for this count: vibrato 10 over 0.5 seconds gives 5 keys. Very
        // short shakes still get two, enough to go out and swing back.
        const int count = std::max(2, static_cast<int>(static_cast<float>(_vibrato) * _duration));
        _keys.assign(static_cast<std::size_t>(count), Vec3::Zero);
        float angle = random.Range(0.0f, 360.0f);
        for (int i = 0; i < count; ++i) {
            // Each key points roughly opposite to the one before, which makes it a shake and not a
            // drift. Randomness is the largest deviation in degrees; at 0 the keys in x and y stay
            // on one line through the rest position.
            if (i > 0) angle += 180.0f + random.Range(-_randomness, _randomness);
            // With five keys the factors are 1, 0.8, 0.6, 0.4 and 0.2. The return to zero comes
            // from OffsetAt, not from the fade.
            const float fade = _fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
            const float r = angle * Deg2Rad;
            // x and y follow the angle, while z gets its own random value and can have either sign
            // from one key to the next.
            _keys[static_cast<std::size_t>(i)] =
                Vec3(std::cos(r) * _strength.x, std::sin(r) * _strength.y, random.Range(-1.0f, 1.0f) * _strength.z) *
                fade;
        }
    }
    void Apply(float eased, int) override { WriteProp(_node, _prop, _start + OffsetAt(eased)); }
    float ChangeSize() const override { return _strength.Length(); }

private:
    // Key offsets sit at even times strictly inside the tween; it starts and ends at rest.
    Vec3 OffsetAt(float u) const {
        if (_keys.empty() || u <= 0.0f || u >= 1.0f) return Vec3::Zero;
        // n keys make n + 1 spans, the first rising from rest and the last falling back to it.
        // With two keys, u = 0.5 gives x = 1.5, which is halfway from key 0 to key 1.
        const float x = u * static_cast<float>(_keys.size() + 1);
        const std::size_t i = static_cast<std::size_t>(x);
        const float frac = x - static_cast<float>(i);
        const Vec3 a = i == 0 ? Vec3::Zero : _keys[i - 1];
        const Vec3 b = i >= _keys.size() ? Vec3::Zero : _keys[i];
        return LerpUnclamped(a, b, frac);
    }

    SceneNode& _node;
    NodeProp _prop;
    float _duration;
    Vec3 _strength;
    int _vibrato;
    float _randomness;
    bool _fadeOut;
    Vec3 _start;
    std::vector<Vec3> _keys;
};

// Moves a node along a curve at a speed that depends on the easing and not on the spacing of
// waypoints. Build turns the waypoints into segments and a table of running lengths; At looks a
// fraction of the length up in that table and evaluates the segment there. Apply writes the
// position and, once a look-ahead is set, the rotation too.
class PathDriver final : public TweenDriver {
public:
    PathDriver(SceneNode& node, bool local, std::vector<Vec3> waypoints, PathType type, int resolution)
        : _node(node),
          _local(local),
          _waypoints(std::move(waypoints)),
          _type(type),
          _resolution(std::max(1, resolution)) {
        // Build reads Bezier waypoints in groups of three, so a list of 7 is cut to 6.
        if (_type == PathType::CubicBezier && _waypoints.size() % 3 != 0) {
            Log::Error("DOPath: a cubic Bezier path needs its waypoints in threes; the extra ones are dropped");
            _waypoints.resize(_waypoints.size() - _waypoints.size() % 3);
        }
        // Building now makes PathLength usable before the tween starts. Capture builds again,
        // since by then the node may have moved and relative mode is known.
        Build(Read());
    }

    void Capture(bool relative) override {
        _relative = relative;
        Build(Read());
    }
    void Apply(float eased, int) override {
        const Vec3 p = At(eased);
        Write(p);
        // The initial negative look-ahead means that the rotation is left alone.
        if (_lookAhead < 0 || _length <= 0) return;
        Vec3 dir = At(std::min(1.0f, eased + _lookAhead)) - p;
        // At the end of the path the point ahead is the current point, so the direction is taken
        // from a point behind instead.
        if (dir.xy().SqrMagnitude() < 1e-10f) dir = p - At(std::max(0.0f, eased - _lookAhead));
        // With no usable direction the node keeps its last rotation, because atan2 of a near-zero
        // vector would give an arbitrary angle.
        if (dir.xy().SqrMagnitude() < 1e-10f) return;
        // The node's up axis faces along the path.
        const float degrees = std::atan2(dir.y, dir.x) * Rad2Deg - 90.0f;
        if (_local)
            _node.SetLocalRotationZ(degrees);
        else
            _node.SetRotationZ(degrees);
    }
    float ChangeSize() const override { return _length; }
    bool SetLookAhead(float lookAhead) override {
        // The lower bound keeps the two sampled points apart, and since it is positive, look-ahead
        // cannot be switched off again through this call.
        _lookAhead = std::clamp(lookAhead, 0.0001f, 1.0f);
        return true;
    }
    float PathLength() const override { return _length; }

private:
    struct Segment {
        Vec3 p0, p1, p2, p3;
    };

    Vec3 Read() const { return _local ? _node.LocalPosition() : _node.Position(); }
    void Write(const Vec3& p) {
        if (_local)
            _node.SetLocalPosition(p);
        else
            _node.SetPosition(p);
    }

    // The role of the four points depends on the type. Linear and Catmull-Rom run from p1 to p2,
    // with p0 and p3 as neighbours that shape the Catmull-Rom tangents; a cubic Bezier runs from
    // p0 to p3 with p1 and p2 as controls.
    Vec3 Eval(const Segment& s, float t) const {
        switch (_type) {
            case PathType::Linear:
                return LerpUnclamped(s.p1, s.p2, t);
            case PathType::CatmullRom: {
                const float t2 = t * t;
                const float t3 = t2 * t;
                return (s.p1 * 2.0f + (s.p2 - s.p0) * t + (s.p0 * 2.0f - s.p1 * 5.0f + s.p2 * 4.0f - s.p3) * t2 +
                        (s.p1 * 3.0f - s.p0 - s.p2 * 3.0f + s.p3) * t3) *
                       0.5f;
            }
            case PathType::CubicBezier: {
                const float u = 1.0f - t;
                return s.p0 * (u * u * u) + s.p1 * (3.0f * u * u * t) + s.p2 * (3.0f * u * t * t) + s.p3 * (t * t * t);
            }
        }
        return s.p1;
    }

    // The node's position becomes the first point, so the path starts without a jump. In relative
    // mode it is added to each waypoint, Bezier controls included.
    void Build(const Vec3& from) {
        _from = from;
        std::vector<Vec3> pts;
        pts.reserve(_waypoints.size() + 1);
        pts.push_back(from);
        for (const Vec3& w : _waypoints) pts.push_back(_relative ? from + w : w);
        _segments.clear();
        if (_type == PathType::CubicBezier) {
            // Groups are (end, control near the previous point, control near the end).
            Vec3 prev = from;
            // Index 0 is the start position, so groups begin at 1. Six waypoints give seven points
            // and groups at 1 and 4.
            for (std::size_t i = 1; i + 2 < pts.size(); i += 3) {
                // The end comes first in a group but last in a segment, hence the changed order.
                _segments.push_back({prev, pts[i + 1], pts[i + 2], pts[i]});
                prev = pts[i];
            }
        } else {
            const std::size_t n = pts.size();
            for (std::size_t i = 0; i + 1 < n; ++i) {
                // The outer points have no neighbour on one side, so one is mirrored: for points 0
                // and 2 the one before is -2 and the one after is 4. The curve then leaves and
                // arrives in line with its outer segments.
                const Vec3 before = i > 0 ? pts[i - 1] : pts[0] * 2.0f - pts[1];
                const Vec3 after = i + 2 < n ? pts[i + 2] : pts[i + 1] * 2.0f - pts[i];
                _segments.push_back({before, pts[i], pts[i + 1], after});
            }
        }
        const std::size_t res = static_cast<std::size_t>(_resolution);
        // The extra entry is the leading zero: two segments at resolution 10 need 21 entries.
        // Without segments that single zero remains, so reading the last entry still works and the
        // length is 0.
        _cumulative.assign(_segments.size() * res + 1, 0.0f);
        Vec3 prev = from;
        for (std::size_t s = 0; s < _segments.size(); ++s) {
            for (std::size_t j = 1; j <= res; ++j) {
                const Vec3 p = Eval(_segments[s], static_cast<float>(j) / static_cast<float>(res));
                const std::size_t g = s * res + j;
                // Straight distances between samples add up to slightly less than a true curve,
                // and a higher resolution narrows the gap.
                _cumulative[g] = _cumulative[g - 1] + Distance(prev, p);
                prev = p;
            }
        }
        _length = _cumulative.back();
    }

    // Constant speed: the fraction of the length is mapped through the sample table onto a curve parameter.
    Vec3 At(float fraction) const {
        if (_segments.empty()) return _from;
        // Clamping holds an overshooting easing at the ends of the path.
        const float d = Clamp01(fraction) * _length;
        if (_length <= 0) return Eval(_segments.front(), 0.0f);
        // This finds the first entry beyond d, so the interval containing d starts one entry
        // earlier. Running lengths never decrease, which the binary search depends on.
        auto it = std::upper_bound(_cumulative.begin(), _cumulative.end(), d);
        std::size_t g = it == _cumulative.begin() ? 0 : static_cast<std::size_t>(it - _cumulative.begin()) - 1;
        // At the full length nothing lies beyond d, so the index would be the last entry, which
        // has no successor. The last interval is used instead, with local at 1.
        g = std::min(g, _cumulative.size() - 2);
        const float span = _cumulative[g + 1] - _cumulative[g];
        const float local = span > 0 ? (d - _cumulative[g]) / span : 0.0f;
        const std::size_t res = static_cast<std::size_t>(_resolution);
        const std::size_t s = g / res;
        // With resolution 10, g = 13 and local = 0.5, the segment is 1 and t is (3 + 0.5) / 10 =
        // 0.35.
        const float t = (static_cast<float>(g % res) + local) / static_cast<float>(res);
        return Eval(_segments[s], t);
    }

    SceneNode& _node;
    bool _local;
    std::vector<Vec3> _waypoints;
    PathType _type;
    int _resolution;
    bool _relative = false;
    float _lookAhead = -1.0f;
    Vec3 _from;
    std::vector<Segment> _segments;
    std::vector<float> _cumulative;
    float _length = 0;
};

float Magnitude(float v) {
    return std::fabs(v);
}
float Magnitude(Vec2 v) {
    return v.Length();
}
float Magnitude(Vec3 v) {
    return v.Length();
}
// Alpha counts like the other channels, so fading alpha alone from 0 to 1 has size 1.
float Magnitude(ColorRgba c) {
    return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a);
}

// Tweens a value that is reachable just through two functions. T needs addition, subtraction,
// scaling by a float and a Magnitude overload. The getter runs at Capture and the setter at each
// Apply, so whatever they refer to must live as long as the driver.
template <typename T>
class ValueDriver final : public TweenDriver {
public:
    ValueDriver(std::function<T()> getter, std::function<void(T)> setter, T end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}

    void Capture(bool relative) override {
        _start = _getter();
        _change = relative ? _end : _end - _start;
    }
    void Apply(float eased, int loopOffset) override {
        _setter(_start + _change * (eased + static_cast<float>(loopOffset)));
    }
    float ChangeSize() const override { return Magnitude(_change); }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _end;
    T _start{};
    T _change{};
};

Tween NodeTween(SceneNode& node, std::unique_ptr<TweenDriver> driver, float duration, const char* kind) {
    return Engine::Instance().Tweens().CreateTween(std::move(driver), duration, kind, &node, &node.Object());
}

Tween Move(SceneNode& node, NodeProp prop, const Vec3& to, float duration, const char* kind) {
    return NodeTween(node, std::make_unique<NodeDriver>(node, prop, to), duration, kind);
}

template <typename T>
Tween ValueTween(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    // Calling an empty std::function throws, so the driver is not built at all. The caller still
    // receives a Tween from the engine, created without a driver.
    if (!getter || !setter) {
        Log::Error("Tweens::To needs both a getter and a setter");
        return Engine::Instance().Tweens().CreateTween(nullptr, duration, "To");
    }
    return Engine::Instance().Tweens().CreateTween(
        std::make_unique<ValueDriver<T>>(std::move(getter), std::move(setter), to), duration, "To");
}

}  // namespace

Tween DOMove(SceneNode& node, const Vec3& to, float duration) {
    return Move(node, NodeProp::Position, to, duration, "DOMove");
}
Tween DOLocalMove(SceneNode& node, const Vec3& to, float duration) {
    return Move(node, NodeProp::LocalPosition, to, duration, "DOLocalMove");
}
Tween DOMoveX(SceneNode& node, float to, float duration) {
    return Move(node, NodeProp::X, {to, 0, 0}, duration, "DOMoveX");
}
// The target travels in x for every single-axis move; the NodeProp alone selects the axis.
Tween DOMoveY(SceneNode& node, float to, float duration) {
    return Move(node, NodeProp::Y, {to, 0, 0}, duration, "DOMoveY");
}
Tween DOMoveZ(SceneNode& node, float to, float duration) {
    return Move(node, NodeProp::Z, {to, 0, 0}, duration, "DOMoveZ");
}
Tween DOLocalMoveX(SceneNode& node, float to, float duration) {
    return Move(node, NodeProp::LocalX, {to, 0, 0}, duration, "DOLocalMoveX");
}
Tween DOLocalMoveY(SceneNode& node, float to, float duration) {
    return Move(node, NodeProp::LocalY, {to, 0, 0}, duration, "DOLocalMoveY");
}
Tween DOLocalMoveZ(SceneNode& node, float to, float duration) {
    return Move(node, NodeProp::LocalZ, {to, 0, 0}, duration, "DOLocalMoveZ");
}

Tween DOBlendableMoveBy(SceneNode& node, const Vec3& by, float duration) {
    return NodeTween(node, std::make_unique<BlendableMoveDriver>(node, NodeProp::Position, by), duration,
                     "DOBlendableMoveBy");
}
Tween DOBlendableLocalMoveBy(SceneNode& node, const Vec3& by, float duration) {
    return NodeTween(node, std::make_unique<BlendableMoveDriver>(node, NodeProp::LocalPosition, by), duration,
                     "DOBlendableLocalMoveBy");
}

Tween DOScale(SceneNode& node, const Vec3& to, float duration) {
    return Move(node, NodeProp::Scale, to, duration, "DOScale");
}
Tween DOScale(SceneNode& node, float uniform, float duration) {
    // All three axes are set, z included, unlike the single-strength shakes below, which leave z
    // still.
    return Move(node, NodeProp::Scale, {uniform, uniform, uniform}, duration, "DOScale");
}
Tween DOScaleX(SceneNode& node, float to, float duration) {
    return Move(node, NodeProp::ScaleX, {to, 0, 0}, duration, "DOScaleX");
}
Tween DOScaleY(SceneNode& node, float to, float duration) {
    return Move(node, NodeProp::ScaleY, {to, 0, 0}, duration, "DOScaleY");
}

Tween DORotate(SceneNode& node, float zDegrees, float duration, RotateMode mode) {
    return NodeTween(node, std::make_unique<NodeDriver>(node, NodeProp::RotationZ, zDegrees, mode), duration,
                     "DORotate");
}
Tween DOLocalRotate(SceneNode& node, float zDegrees, float duration, RotateMode mode) {
    return NodeTween(node, std::make_unique<NodeDriver>(node, NodeProp::LocalRotationZ, zDegrees, mode), duration,
                     "DOLocalRotate");
}

Tween DOPunchScale(SceneNode& node, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return NodeTween(node, std::make_unique<PunchDriver>(node, NodeProp::Scale, punch, vibrato, elasticity), duration,
                     "DOPunchScale");
}
// Works on the local position, so the node keeps following its parent during the punch.
Tween DOPunchPosition(SceneNode& node, const Vec3& punch, float duration, int vibrato, float elasticity) {
    return NodeTween(node, std::make_unique<PunchDriver>(node, NodeProp::LocalPosition, punch, vibrato, elasticity),
                     duration, "DOPunchPosition");
}

// The duration goes to the driver, which derives its key count from it, and to the tween, which
// plays it.
Tween DOShakePosition(SceneNode& node, float duration, const Vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    return NodeTween(
        node,
        std::make_unique<ShakeDriver>(node, NodeProp::LocalPosition, duration, strength, vibrato, randomness, fadeOut),
        duration, "DOShakePosition");
}
Tween DOShakePosition(SceneNode& node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakePosition(node, duration, Vec3(strength, strength, 0), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(SceneNode& node, float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    return NodeTween(
        node, std::make_unique<ShakeDriver>(node, NodeProp::Scale, duration, strength, vibrato, randomness, fadeOut),
        duration, "DOShakeScale");
}
Tween DOShakeScale(SceneNode& node, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakeScale(node, duration, Vec3(strength, strength, 0), vibrato, randomness, fadeOut);
}

// PathMode is accepted but has no effect, hence the unnamed parameter.
Tween DOPath(SceneNode& node, std::vector<Vec3> waypoints, float duration, PathType type, PathMode, int resolution) {
    return NodeTween(node, std::make_unique<PathDriver>(node, false, std::move(waypoints), type, resolution), duration,
                     "DOPath");
}
Tween DOLocalPath(SceneNode& node, std::vector<Vec3> waypoints, float duration, PathType type, PathMode,
                  int resolution) {
    return NodeTween(node, std::make_unique<PathDriver>(node, true, std::move(waypoints), type, resolution), duration,
                     "DOLocalPath");
}

Tween DOVirtualDelayedCall(float delay, TweenCallback callback) {
    Sequence seq = Tweens::NewSequence();
    // The callback's time sets the sequence's duration, so the delay needs no separate interval. A
    // negative delay counts as 0.
    seq.InsertCallback(std::max(0.0f, delay), std::move(callback));
    return seq.AsTween();
}

namespace Tweens {

Sequence NewSequence() {
    return Engine::Instance().Tweens().CreateSequence();
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return ValueTween<float>(std::move(getter), std::move(setter), to, duration);
}
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
    return ValueTween<Vec2>(std::move(getter), std::move(setter), to, duration);
}
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
    return ValueTween<Vec3>(std::move(getter), std::move(setter), to, duration);
}
Tween To(std::function<ColorRgba()> getter, std::function<void(ColorRgba)> setter, ColorRgba to, float duration) {
    return ValueTween<ColorRgba>(std::move(getter), std::move(setter), to, duration);
}

}  // namespace Tweens

}  // namespace Platform

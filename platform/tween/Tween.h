// Handles to tweens and sequences of the TweenEngine: cheap values, generation-checked, so a handle to a
// finished tween reads inactive even after its slot is reused. The engine owns the tweens themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/tween/Ease.h"

namespace Platform {

class Anchored;
class TweenEngine;
struct RoutineWait;

using TweenCallback = std::function<void()>;

// Restart: each loop starts over. Yoyo: every other loop plays backwards. Incremental: each loop goes on
// from where the last one ended (tweens only; a sequence treats it as Restart).
enum class LoopType { Restart, Yoyo, Incremental };
// How a z rotation reaches its angle. Fast: the shortest way (ends on the exact angle asked for).
// FastBeyond360: straight from the current angle to the one asked for, full turns included.
// LocalAxisAdd: the angle is an amount added to the current one.
enum class RotateMode { Fast, FastBeyond360, LocalAxisAdd };
enum class PathType { Linear, CatmullRom, CubicBezier };
// Paths live in the x/y plane; orientation turns the node about z only.
enum class PathMode { TopDown2D };

// What every handle can ask and do. A default handle is "none" and reads inactive.
class TweenHandle {
public:
    TweenHandle() = default;

    // Alive: not killed, and not completed-and-killed. Still true inside OnKill.
    bool IsActive() const;
    // Active, not paused and not complete (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsSequence() const;
    // Inside a sequence (owned and driven by it).
    bool IsNested() const;
    // Time played, delay excluded. includeLoops: across all loops, else inside the current one.
    float Elapsed(bool includeLoops = true) const;
    // One loop's length, or all loops' (infinity when endless). Delay excluded.
    float Duration(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;

    // Kill: OnKill fires (once) and the tween stops where it is. complete = true: Complete() first.
    void Kill(bool complete = false);
    // Plays the rest at once (callbacks fire in time order, as in one long update), then OnComplete and OnKill.
    // An endless tween completes at the end of its current loop.
    void Complete();
    void Pause();
    void Play();
    // Back to the start values and the start of the delay; OnStart fires again.
    void Restart();
    // Jumps to `position` (seconds, delay excluded) without callbacks and pauses there unless andPlay;
    // reaching the end completes it.
    void Goto(float position, bool andPlay = false);

    // Forgets the tween (the handle becomes none); the tween itself goes on.
    void Reset() { *this = TweenHandle(); }
    explicit operator bool() const { return IsActive(); }
    bool operator==(const TweenHandle&) const = default;

protected:
    TweenHandle(std::uint32_t engine, std::uint32_t slot, std::uint32_t generation)
        : _engine(engine), _slot(slot), _generation(generation) {}

    void DoSetEase(EaseKind kind, float amplitude, float period);
    void DoSetDelay(float seconds);
    void DoSetLoops(int count, LoopType type);
    void DoSetId(const void* id);
    void DoSetId(std::string id);
    void DoSetTarget(const void* target);
    void DoSetLink(const Anchored* owner);
    void DoSetAutoKill(bool autoKill);
    void DoSetCallback(int which, TweenCallback fn);

    friend class TweenEngine;
    friend class Sequence;
    std::uint32_t _engine = 0;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

// Chainable setters shared by tweens and sequences; each returns the handle it was called on.
template <typename Self>
class TweenSetup : public TweenHandle {
public:
    TweenSetup() = default;

    Self& SetEase(EaseKind kind) { return SetEase(kind, kDefaultEaseAmplitude, kDefaultEasePeriod); }
    Self& SetEase(EaseKind kind, float amplitude, float period = kDefaultEasePeriod) {
        DoSetEase(kind, amplitude, period);
        return Me();
    }
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return Me();
    }
    // count: -1 endless, 0 counts as 1. Endless loops inside a sequence play once.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        DoSetLoops(count, type);
        return Me();
    }
    // Kill/Complete/IsTweening of the engine match a tween by target or id.
    Self& SetId(const void* id) {
        DoSetId(id);
        return Me();
    }
    Self& SetId(std::string id) {
        DoSetId(std::move(id));
        return Me();
    }
    Self& SetId(const char* id) { return SetId(std::string(id)); }
    Self& SetTarget(const void* target) {
        DoSetTarget(target);
        return Me();
    }
    // Dies with `owner` (a scene object or component): once it is destroyed the tween is killed at its next
    // update (OnKill fires) and a warning is logged once per kind of tween.
    Self& SetLink(const Anchored* owner) {
        DoSetLink(owner);
        return Me();
    }
    // false: a completed top-level tween stays alive (complete) until killed; it can be restarted.
    Self& SetAutoKill(bool autoKill) {
        DoSetAutoKill(autoKill);
        return Me();
    }
    // Callbacks replace earlier ones of the same kind. OnStart: first run after the delay. OnUpdate: every
    // update that moved it. OnStepComplete: end of every loop. OnComplete: the end. OnKill: killed or ended
    // (after OnComplete); a tween inside a sequence gets it when the sequence dies or when killed itself.
    Self& OnStart(TweenCallback fn) { return Callback(0, std::move(fn)); }
    Self& OnUpdate(TweenCallback fn) { return Callback(1, std::move(fn)); }
    Self& OnStepComplete(TweenCallback fn) { return Callback(2, std::move(fn)); }
    Self& OnComplete(TweenCallback fn) { return Callback(3, std::move(fn)); }
    Self& OnKill(TweenCallback fn) { return Callback(4, std::move(fn)); }

protected:
    TweenSetup(std::uint32_t engine, std::uint32_t slot, std::uint32_t generation)
        : TweenHandle(engine, slot, generation) {}

private:
    Self& Me() { return static_cast<Self&>(*this); }
    Self& Callback(int which, TweenCallback fn) {
        DoSetCallback(which, std::move(fn));
        return Me();
    }
};

class Tween : public TweenSetup<Tween> {
public:
    Tween() = default;

    // The end value is an offset from the value at the start.
    Tween& SetRelative(bool relative = true);
    // The duration given at creation is a speed (units or degrees per second); top-level tweens only.
    Tween& SetSpeedBased(bool speedBased = true);
    // Path tweens: turn the node about z so its up (+y) axis faces the point `lookAhead` (fraction of the
    // path) further on. Other tweens ignore it.
    Tween& SetLookAt(float lookAhead);
    // Length of a path tween's path (-1 for other tweens); measured from the node's position at creation
    // and again at the start.
    float PathLength() const;

private:
    friend class TweenEngine;
    friend class Sequence;
    Tween(std::uint32_t engine, std::uint32_t slot, std::uint32_t generation) : TweenSetup(engine, slot, generation) {}
};

// A timeline of tweens, nested sequences, intervals and callbacks. Nothing runs while it is built; the
// engine's updates play it. Items can be added only until its first update.
class Sequence : public TweenSetup<Sequence> {
public:
    Sequence() = default;

    // At the end (the latest end of all items so far).
    Sequence& Append(const TweenHandle& item);
    // Starts together with the item added last by Append, Insert, Prepend, AppendInterval or a callback
    // (joins do not move that point).
    Sequence& Join(const TweenHandle& item);
    // At `atTime` seconds; later joins start there too.
    Sequence& Insert(float atTime, const TweenHandle& item);
    // At the start; everything already there moves later by the item's length.
    Sequence& Prepend(const TweenHandle& item);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback fn);
    Sequence& InsertCallback(float atTime, TweenCallback fn);

    Tween AsTween() const;

private:
    friend class TweenEngine;
    Sequence(std::uint32_t engine, std::uint32_t slot, std::uint32_t generation)
        : TweenSetup(engine, slot, generation) {}
};

using TweenSequence = Sequence;

// A routine wait that ends once the tween is no longer active (a none or dead handle: at the next check).
RoutineWait WaitForTween(const TweenHandle& tween);
RoutineWait WaitForSequence(const Sequence& sequence);

}  // namespace Platform

// The tween engine: owns every tween and sequence, plays them once per frame (Update) and answers the
// engine-wide operations by target or id. Owned by Engine; reach it with Engine::Instance().Tweens().
//
// Timing rules:
// - Building a tween or sequence runs nothing; the first Update after that plays it (a zero duration or a
//   zero-delay callback lands on that update and still completes: OnComplete then OnKill).
// - Tweens made during an Update (inside callbacks) are first updated by the next Update.
// - One Update moves a sequence through every item time it crosses, in time order. At one instant its
//   tweens and nested sequences move first (item order), then its callbacks and zero-length items fire
//   (item order). Callbacks fire only while the playhead moves forward, at most once per loop; the backward
//   half of a yoyo loop plays values back silently.
// - An update that lands exactly on the end of a loop enters the next one (a restart loop shows its start
//   values). OnStepComplete fires once the next loop has begun, so it sees the loop counted.
// - A completing top-level tween fires OnUpdate, OnStepComplete, OnComplete and OnKill in that Update.
// - Callbacks may make, kill, complete or restart tweens (their own included) and destroy objects. A killed
//   tween gets no callback afterwards except its one OnKill, during which it still reads active.
// - A tween inside a sequence is driven by it only. Killed on its own it stops where it is and fires
//   OnKill; the sequence keeps its timeline. Otherwise it fires OnKill when its sequence dies, after the
//   sequence's own, in item order.
// - Target and id operations (Kill, Complete, IsTweening) see top-level tweens and sequences only.
// - A tween whose animated or linked object is destroyed is killed (OnKill fires) when next reached, with
//   one warning per kind of tween.
// - The destructor fires no callbacks.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/tween/Tween.h"

namespace Platform {

class TweenDriver;

class TweenEngine {
public:
    TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;
    ~TweenEngine();

    void Update(float deltaSeconds);

    // Every top-level tween whose target or id is `targetOrId`; returns how many. Without complete only
    // OnKill fires; with it each completes first (OnComplete, then OnKill).
    int Kill(const void* targetOrId, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int Kill(const char* id, bool complete = false) { return Kill(std::string_view(id), complete); }
    int Kill(std::nullptr_t, bool = false) { return 0; }
    int Complete(const void* targetOrId);
    int Complete(std::string_view id);
    int Complete(const char* id) { return Complete(std::string_view(id)); }
    int Complete(std::nullptr_t) { return 0; }
    // Every top-level tween alive at the call (tweens made by its callbacks live on). OnKill always fires.
    int KillAll(bool complete = false);
    // A live, not yet complete top-level tween has this target or id.
    bool IsTweening(const void* targetOrId) const;
    bool IsTweening(std::string_view id) const;
    bool IsTweening(const char* id) const { return IsTweening(std::string_view(id)); }
    bool IsTweening(std::nullptr_t) const { return false; }
    // Live tweens and sequences, nested ones included.
    int ActiveCount() const;
    // Capacity hint.
    void Reserve(int tweens, int sequences);

    // For factories: a new top-level tween driven by `driver` (none: a plain timer). `kind` names it in
    // warnings and must outlive the engine (a literal). `guard`: the object whose death kills the tween.
    Tween CreateTween(std::unique_ptr<TweenDriver> driver, float duration, const char* kind,
                      const void* target = nullptr, const Anchored* guard = nullptr);
    Sequence CreateSequence();

    struct Impl;

private:
    friend class TweenHandle;
    friend class Tween;
    friend class Sequence;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Platform

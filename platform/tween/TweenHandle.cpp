/*
 * Turns handles, which hold only an engine epoch, a slot and a generation, into reads and changes
 * of engine records. Each method that touches a record resolves it afresh, so a stale handle or a
 * destroyed engine gives a neutral value or no effect instead of a dangling access. Setters write
 * straight into the record, while Kill, Complete, Restart and Goto hand over to the engine under a
 * Busy guard, which keeps killed slots from being freed while callbacks may still be on the stack.
 * Control calls are ignored once OnKill is running.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/tween/TweenRecords.h"

namespace Platform {

using namespace TweenDetail;

// --- handles ---------------------------------------------------------------------------------------------------

bool TweenHandle::IsActive() const {
    // Stays true during OnKill, since Find rejects only dead, unused or reused slots.
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    return rec != nullptr;
}

bool TweenHandle::IsPlaying() const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    // A tween still waiting out its delay counts as playing. For a nested one this is its own
    // flag, not the state of its sequence.
    return rec && !rec->killing && rec->playing && !rec->complete;
}

bool TweenHandle::IsComplete() const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    return rec && rec->complete;
}

bool TweenHandle::IsSequence() const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    return rec && rec->isSequence;
}

bool TweenHandle::IsNested() const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    return rec && rec->parent != kNoSlot;
}

// The delay is not counted.
float TweenHandle::Elapsed(bool includeLoops) const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec) return 0;
    if (!includeLoops) return rec->cyclePos;
    return static_cast<float>(rec->cycle) * rec->duration + rec->cyclePos;
}

float TweenHandle::Duration(bool includeLoops) const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec) return 0;
    if (!includeLoops) return rec->duration;
    // Tested before multiplying, so an endless tween of zero duration reads infinite too.
    if (rec->loops < 0) return std::numeric_limits<float>::infinity();
    return rec->duration * static_cast<float>(std::max(1, rec->loops));
}

float TweenHandle::ElapsedPercentage(bool includeLoops) const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec) return 0;
    const float d = Duration(includeLoops);
    // Must come before the length test, so that a completed tween of zero or endless length reads
    // 1 and not 0.
    if (rec->complete) return 1.0f;
    if (!(d > 0) || std::isinf(d)) return 0.0f;
    // With loops, duration 2, loops 3, cycle 1 and cyclePos 0.5 give 2.5 / 6, about 0.42.
    return std::clamp(Elapsed(includeLoops) / d, 0.0f, 1.0f);
}

float TweenHandle::Delay() const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    return rec ? rec->delay : 0.0f;
}

int TweenHandle::Loops() const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    return rec ? rec->loops : 0;
}

int TweenHandle::CompletedLoops() const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec) return 0;
    // The max gives 1 for an endless tween (loops -1) that was completed by a call.
    return rec->complete ? std::max(1, rec->loops) : rec->cycle;
}

// Unlike Pause or Restart, this also works on a tween inside a sequence.
void TweenHandle::Kill(bool complete) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec || rec->killing) return;
    TweenEngine::Impl::Busy busy(*engine);
    engine->KillOrComplete(*rec, complete);
}

void TweenHandle::Complete() {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec || rec->killing) return;
    TweenEngine::Impl::Busy busy(*engine);
    engine->CompleteRecord(*rec);
}

namespace {
// True means the caller must stop: the parent sequence alone drives a nested tween's time.
bool RefuseNested(const Record* r, const char* what) {
    if (r->parent == kNoSlot) return false;
    Log::WarningOnce(std::string("Tween: ") + what + " of a tween inside a sequence is ignored; control the sequence");
    return true;
}
}  // namespace

void TweenHandle::Pause() {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec || rec->killing || RefuseNested(rec, "Pause")) return;
    rec->playing = false;
}

void TweenHandle::Play() {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec || rec->killing || RefuseNested(rec, "Play")) return;
    rec->playing = true;
}

void TweenHandle::Restart() {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec || rec->killing || RefuseNested(rec, "Restart")) return;
    TweenEngine::Impl::Busy busy(*engine);
    Record& r = *rec;
    // Rewinds before the flags are cleared, so the start values are re-applied while the record
    // still counts as started.
    engine->Seek(r, 0.0f);
    if (engine->Gone(r)) return;
    // Makes an outer Forward of this same tween, when Restart is called from its callback, notice
    // the move and stop using its old position.
    ++r.seekSerial;
    r.delayDone = false;
    r.delayElapsed = 0;
    r.started = false;
    r.complete = false;
    r.cycle = 0;
    r.cyclePos = 0;
    r.playing = true;
    engine->BeginLoop(r);
}

void TweenHandle::Goto(float position, bool andPlay) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec || rec->killing || RefuseNested(rec, "Goto")) return;
    TweenEngine::Impl::Busy busy(*engine);
    Record& r = *rec;
    const float total =
        r.loops < 0 ? std::numeric_limits<float>::infinity() : r.duration * static_cast<float>(std::max(1, r.loops));
    // Position excludes the delay: with duration 2 and 3 loops, 6 or more completes the tween and
    // andPlay is not used. Endless tweens reach this only with an infinite position.
    if (position >= total) {
        engine->CompleteRecord(r);
        return;
    }
    // A jump skips the delay, and start values must be captured before Seek can compute a value
    // from them.
    if (!r.started) {
        r.started = true;
        r.delayDone = true;
        r.delayElapsed = r.delay;
        if (r.driver && TweenEngine::Impl::LinkAlive(r)) engine->Capture(r);
    }
    // Seek counts the delay in its time: delay 1 and position 5 seek to 6.
    engine->Seek(r, r.delay + std::max(0.0f, position));
    if (!engine->Gone(r)) r.playing = andPlay;
}

void TweenHandle::DoSetEase(EaseKind kind, float amplitude, float period) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec) return;
    rec->ease = kind;
    rec->amplitude = amplitude;
    rec->period = period;
}

void TweenHandle::DoSetDelay(float seconds) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec) return;
    // The delay is fixed once the first update or a sequence has relied on it.
    if (rec->parent != kNoSlot || rec->everUpdated) {
        Log::WarningOnce("Tween: SetDelay after the tween started or joined a sequence is ignored");
        return;
    }
    rec->delay = std::max(0.0f, seconds);
}

void TweenHandle::DoSetLoops(int count, LoopType type) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec) return;
    if (rec->parent != kNoSlot) {
        Log::WarningOnce("Tween: SetLoops of a tween inside a sequence is ignored");
        return;
    }
    // Any negative count means endless and is stored as -1; 0 becomes 1.
    rec->loops = count < 0 ? -1 : std::max(1, count);
    rec->loopType = type;
}

void TweenHandle::DoSetId(const void* id) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (rec) rec->idPtr = id;
}

// Kept beside the pointer id, so setting one leaves the other in place.
void TweenHandle::DoSetId(std::string id) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec) return;
    rec->hasIdText = true;
    rec->idText = std::move(id);
}

// The guard is untouched, so this does not change whose death kills the tween.
void TweenHandle::DoSetTarget(const void* target) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (rec) rec->target = target;
}

void TweenHandle::DoSetLink(const Anchored* owner) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec) return;
    // Remembers that a link was asked for, so LinkAlive treats a null anchor as dead; a null owner
    // removes the link.
    rec->hasLink = owner != nullptr;
    rec->link = owner ? owner->Anchor() : nullptr;
}

void TweenHandle::DoSetAutoKill(bool autoKill) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (rec) rec->autoKill = autoKill;
}

void TweenHandle::DoSetCallback(int which, TweenCallback fn) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec || which < 0 || which >= kCallbackKinds) return;
    // An empty function clears the entry. Replacing a callback while it runs is fine, as InvokeSet
    // holds its own reference.
    rec->callbacks[which] = fn ? CallbackPtr(std::move(fn)) : CallbackPtr();
}

Tween& Tween::SetRelative(bool relative) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (rec) rec->relative = relative;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (rec) rec->speedBased = speedBased;
    return *this;
}

Tween& Tween::SetLookAt(float lookAhead) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    // A plain timer has no driver and ignores this.
    if (rec && rec->driver) rec->driver->SetLookAhead(lookAhead);
    return *this;
}

float Tween::PathLength() const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    // -1 stands for a dead handle or a tween without a driver.
    return rec && rec->driver ? rec->driver->PathLength() : -1.0f;
}

RoutineWait WaitForTween(const TweenHandle& tween) {
    // Captures a copy of the handle, so the caller's may go away. Completion alone does not end
    // the wait: a tween that stays alive after completing holds it until killed.
    return WaitUntil([tween] { return !tween.IsActive(); });
}

RoutineWait WaitForSequence(const Sequence& sequence) {
    return WaitForTween(sequence);
}

}  // namespace Platform

// The tween engine's records, one per tween or sequence in fixed pages, and the engine's inside: the timeline that
// plays them (TweenEngine.cpp), the handles (TweenHandle.cpp) and the sequence building (TweenSequence.cpp).
// Private to those sources.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenDriver.h"
#include "platform/tween/TweenEngine.h"

namespace Platform {
namespace TweenDetail {

// A callback held by its record (or sequence item) and by an Invoke running it: a callback may replace or drop
// itself while it runs, so the last holder frees it. Boxes are recycled through one free list, since tweens and
// their callbacks come and go by the thousand per level; the counts are plain, tweens live on the main thread.
class CallbackPtr {
public:
    CallbackPtr() = default;
    explicit CallbackPtr(TweenCallback fn) : _box(Take()) { _box->fn = std::move(fn); }
    CallbackPtr(const CallbackPtr& other) noexcept : _box(other._box) {
        if (_box) ++_box->refs;
    }
    CallbackPtr(CallbackPtr&& other) noexcept : _box(std::exchange(other._box, nullptr)) {}
    // The old callback goes after the new one is in place, as it may set callbacks while it is destroyed.
    CallbackPtr& operator=(CallbackPtr other) noexcept {
        std::swap(_box, other._box);
        return *this;
    }
    ~CallbackPtr() { Release(); }

    explicit operator bool() const { return _box != nullptr; }
    TweenCallback& operator*() const { return _box->fn; }

private:
    struct Box {
        TweenCallback fn;
        std::uint32_t refs = 1;
        Box* next = nullptr;
    };
    static inline Box* s_free = nullptr;  // parked boxes, reachable until exit

    static Box* Take() {
        Box* box = s_free;
        if (!box) return new Box();
        s_free = box->next;
        box->next = nullptr;
        box->refs = 1;
        return box;
    }
    void Release() noexcept {
        Box* box = std::exchange(_box, nullptr);
        if (!box || --box->refs > 0) return;
        // The captures go now, as a shared callback's did; the box is parked only after, so code run by their
        // destructors never gets a box still in use.
        box->fn = nullptr;
        box->next = s_free;
        s_free = box;
    }

    Box* _box = nullptr;
};

constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
constexpr std::uint32_t kPageBits = 8;
constexpr std::uint32_t kPageSize = 1u << kPageBits;

enum CallbackKind { kOnStart, kOnUpdate, kOnStepComplete, kOnComplete, kOnKill, kCallbackKinds };

struct Item {
    enum class Kind : std::uint8_t { Child, Callback };
    Kind kind = Kind::Child;
    float start = 0;
    float length = 0;
    std::uint32_t slot = kNoSlot;
    std::uint32_t generation = 0;
    CallbackPtr callback;
    std::uint32_t firedStamp = 0;  // playStamp of the pass that last fired it
};

// The plain state of a record: a freed record takes a fresh copy of it without touching the owned parts.
struct RecordState {
    // Hot state first: the update loop reads these for every tween.
    std::uint32_t generation = 1;
    bool inUse = false;
    bool dead = false;
    bool killing = false;  // OnKill is running: still reads active, ignores control
    bool isSequence = false;
    bool playing = true;
    bool complete = false;
    bool delayDone = false;
    bool started = false;
    bool fresh = true;  // the current loop has not been played yet (its items at 0 are still due)
    bool everUpdated = false;
    bool relative = false;
    bool speedBased = false;
    bool autoKill = true;
    bool hasLink = false;
    LoopType loopType = LoopType::Restart;
    EaseKind ease = kDefaultEase;
    std::uint32_t slot = kNoSlot;
    std::uint32_t parent = kNoSlot;
    int loops = 1;
    int cycle = 0;
    float duration = 0;
    float cyclePos = 0;
    float delay = 0;
    float delayElapsed = 0;
    float localTime = 0;  // nested: time given by the parent, delay included
    float itemPos = 0;    // sequence: playhead among its items inside the current loop
    float amplitude = kDefaultEaseAmplitude;
    float period = kDefaultEasePeriod;
    std::uint32_t seekSerial = 0;  // bumped by every move, so an outer move sees a re-entrant one
    std::uint32_t playStamp = 1;   // bumped whenever a loop starts over
    const char* kind = "Tween";
    const void* target = nullptr;
    const void* idPtr = nullptr;
    bool hasIdText = false;
    float joinAt = 0;
    bool stepOrderBuilt = false;  // sequence: stepOrder and boundaries match its items
    std::uint32_t timedItems = 0;  // sequence: how many of stepOrder are timed children
};

// One tween or sequence. Records live in fixed pages so references stay valid while callbacks create more.
struct Record : RecordState {
    std::unique_ptr<TweenDriver> driver;
    std::shared_ptr<LifeAnchor> guard;  // the object the factory animates
    std::shared_ptr<LifeAnchor> link;   // SetLink
    std::string idText;
    CallbackPtr callbacks[kCallbackKinds];
    std::vector<Item> items;
    // Sequence: its item indexes as a step visits them, the timed children (a length) first, then the
    // instants, each in item order. Made at its first step: no item joins after that.
    std::vector<std::uint32_t> stepOrder;
    std::vector<float> boundaries;  // sequence: every item start and end, sorted, once each
};

inline float TotalLength(const Record& r) {
    return r.delay + r.duration * static_cast<float>(std::max(1, r.loops));
}

// Runs a set callback; an exception it throws is logged, never passed on.
[[gnu::noinline]] inline void InvokeSet(const CallbackPtr& cb) {
    const CallbackPtr keep = cb;  // the callback may replace itself
    try {
        (*keep)();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
        Log::Error("Tween callback failed with an unknown exception");
    }
}

// Most tweens leave most of their callbacks unset: the test stays at the call.
inline void Invoke(const CallbackPtr& cb) {
    if (cb && *cb) InvokeSet(cb);
}

}  // namespace TweenDetail

struct TweenEngine::Impl {
    using Item = TweenDetail::Item;
    using Record = TweenDetail::Record;

    struct Entry {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    std::uint32_t epoch = 0;
    std::vector<std::unique_ptr<Record[]>> pages;
    std::uint32_t slotCount = 0;
    std::vector<std::uint32_t> freeSlots;
    std::vector<Entry> running;  // top-level records in creation order
    std::size_t staleEntries = 0;
    std::vector<std::uint32_t> pendingFree;
    std::vector<std::uint32_t> freeBatch;
    int busy = 0;
    int live = 0;
    std::vector<std::string> warned;  // dead-target warnings already given, one per kind and case

    struct Registry {
        std::vector<std::pair<std::uint32_t, Impl*>> engines;
        std::uint32_t nextEpoch = 1;
    };
    static Registry& Engines() {
        static Registry r;
        return r;
    }
    static Impl* Of(std::uint32_t epoch) {
        if (epoch == 0) return nullptr;
        for (auto& [e, impl] : Engines().engines)
            if (e == epoch) return impl;
        return nullptr;
    }

    // Frees of killed records wait until no engine call is on the stack: callbacks may still be running.
    struct Busy {
        Impl& e;
        explicit Busy(Impl& impl) : e(impl) { ++e.busy; }
        ~Busy() {
            if (--e.busy == 0) e.FlushFrees();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    };

    Record& At(std::uint32_t slot) const {
        return pages[slot >> TweenDetail::kPageBits][slot & (TweenDetail::kPageSize - 1)];
    }

    Record* Find(std::uint32_t slot, std::uint32_t generation) const {
        if (slot >= slotCount) return nullptr;
        Record& r = At(slot);
        if (!r.inUse || r.dead || r.generation != generation) return nullptr;
        return &r;
    }
    Record* Find(const Item& it) const { return Find(it.slot, it.generation); }

    static bool Gone(const Record& r) { return r.dead || r.killing; }
    static bool Moved(const Record& r, std::uint32_t serial) { return Gone(r) || r.seekSerial != serial; }

    // --- records and the timeline (TweenEngine.cpp) ----------------------------------------------------------

    std::uint32_t NewRecord();
    void FreeSlot(std::uint32_t slot);
    void FlushFrees();

    static bool LinkAlive(const Record& r) {
        if (r.guard && !r.guard->alive) return false;
        if (r.hasLink && (!r.link || !r.link->alive)) return false;
        return true;
    }
    void KillForDeadLink(Record& r);
    // OnKill fires once (the record still reads active inside it), then the children of a sequence die in
    // item order, then the record is dead.
    void KillRecord(Record& r);
    void BeginLoop(Record& r);
    void Capture(Record& r);
    // Writes the state of the current loop position: a tween's value, a sequence's items.
    bool Render(Record& r, bool fire, std::uint32_t serial);
    void Finish(Record& r, bool fire, std::uint32_t serial);
    // Plays forward: by dt seconds, or to the very end (toEnd). fire = false moves without callbacks.
    void Forward(Record& r, float dt, bool fire, bool toEnd);
    // Moves silently to local time t (delay included), backwards or forwards; values are re-applied.
    void Seek(Record& r, float t);
    void SeekChild(Record& c, float localT, bool forward, bool fire, bool toEnd);
    // One forward step of a sequence's items from a to b: first its tweens and nested sequences move (item
    // order), then the instants in (a, b] fire (callbacks and zero-length items, item order). The instant
    // step (a == b, atStart) starts the children due at a and fires the instants at a.
    bool StepItems(Record& seq, float a, float b, bool atStart, bool fire, std::uint32_t serial);
    // Made once the items are fixed, at the first forward move: stepOrder and boundaries.
    static void BuildStepOrder(Record& seq);
    // Moves a sequence's playhead among its items to `to`. Forward, it stops at every item boundary in
    // between, so everything fires in time order; `atStart`: the playhead stands at the start of a loop that
    // has not played yet. Backward, the children are rewound silently.
    bool RunItems(Record& seq, float to, bool fire, bool atStart, std::uint32_t serial);
    void CompleteRecord(Record& r);
    void KillOrComplete(Record& r, bool complete);
    void Update(float dt);

    template <typename Match>
    int ForMatching(Match match, bool complete) {
        Busy busy(*this);
        std::vector<Entry> hits;
        for (const Entry& e : running) {
            const Record* r = Find(e.slot, e.generation);
            if (r && !r->killing && r->parent == TweenDetail::kNoSlot && match(*r)) hits.push_back(e);
        }
        int count = 0;
        for (const Entry& e : hits) {
            Record* r = Find(e.slot, e.generation);
            if (!r || r->killing) continue;
            KillOrComplete(*r, complete);
            ++count;
        }
        return count;
    }

    template <typename Match>
    bool AnyMatching(Match match) const {
        for (const Entry& e : running) {
            const Record* r = Find(e.slot, e.generation);
            if (r && !r->killing && !r->complete && r->parent == TweenDetail::kNoSlot && match(*r)) return true;
        }
        return false;
    }

    // --- sequence building (TweenSequence.cpp) -------------------------------------------------------------

    // A sequence that still takes items, or none (with the error logged).
    Record* EditableSequence(std::uint32_t slot, std::uint32_t generation);
    // The tween to add as a child, now owned by the sequence, or none (with the error logged).
    Record* TakeChild(Record& seq, std::uint32_t slot, std::uint32_t generation);
    void AddItem(Record& seq, Item item, bool atFront);
    void AddChild(Record& seq, Record& c, float at, bool atFront = false);
    void AddCallback(Record& seq, float at, TweenCallback fn);
    void ShiftItems(Record& seq, float by);
};

namespace TweenDetail {

struct Resolved {
    TweenEngine::Impl* engine;
    Record* record;
};

// A handle's engine and live record (none when either is gone).
inline Resolved Resolve(std::uint32_t epoch, std::uint32_t slot, std::uint32_t generation) {
    TweenEngine::Impl* engine = TweenEngine::Impl::Of(epoch);
    return {engine, engine ? engine->Find(slot, generation) : nullptr};
}

// A sequence that still takes items, or none (with the error logged).
inline Resolved Editable(std::uint32_t epoch, std::uint32_t slot, std::uint32_t generation) {
    TweenEngine::Impl* engine = TweenEngine::Impl::Of(epoch);
    return {engine, engine ? engine->EditableSequence(slot, generation) : nullptr};
}

}  // namespace TweenDetail
}  // namespace Platform

#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/tween/TweenDriver.h"

namespace Platform {
namespace {

using CallbackPtr = std::shared_ptr<TweenCallback>;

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
};

// One tween or sequence. Records live in fixed pages so references stay valid while callbacks create more.
struct Record : RecordState {
    std::unique_ptr<TweenDriver> driver;
    std::shared_ptr<LifeAnchor> guard;  // the object the factory animates
    std::shared_ptr<LifeAnchor> link;   // SetLink
    std::string idText;
    CallbackPtr callbacks[kCallbackKinds];
    std::vector<Item> items;
};

float TotalLength(const Record& r) {
    return r.delay + r.duration * static_cast<float>(std::max(1, r.loops));
}

void Invoke(const CallbackPtr& cb) {
    CallbackPtr keep = cb;  // the callback may replace itself
    if (!keep || !*keep) return;
    try {
        (*keep)();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
        Log::Error("Tween callback failed with an unknown exception");
    }
}

}  // namespace

struct TweenEngine::Impl {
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

    Record& At(std::uint32_t slot) const { return pages[slot >> kPageBits][slot & (kPageSize - 1)]; }

    Record* Find(std::uint32_t slot, std::uint32_t generation) const {
        if (slot >= slotCount) return nullptr;
        Record& r = At(slot);
        if (!r.inUse || r.dead || r.generation != generation) return nullptr;
        return &r;
    }
    Record* Find(const Item& it) const { return Find(it.slot, it.generation); }

    static bool Gone(const Record& r) { return r.dead || r.killing; }
    static bool Moved(const Record& r, std::uint32_t serial) { return Gone(r) || r.seekSerial != serial; }

    std::uint32_t NewRecord() {
        std::uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            if (slotCount == pages.size() * kPageSize) pages.push_back(std::make_unique<Record[]>(kPageSize));
            slot = slotCount++;
        }
        Record& r = At(slot);
        r.inUse = true;
        r.slot = slot;
        ++live;
        return slot;
    }

    void FreeSlot(std::uint32_t slot) {
        Record& r = At(slot);
        if (!r.inUse) return;
        // Move the owned parts out first: their destructors may call back into the engine. They go when this
        // returns, after the slot is free, in the order the record's own destructor takes them.
        std::unique_ptr<TweenDriver> driver = std::move(r.driver);
        std::shared_ptr<LifeAnchor> guard = std::move(r.guard);
        std::shared_ptr<LifeAnchor> link = std::move(r.link);
        std::string idText = std::move(r.idText);
        r.idText.clear();
        CallbackPtr callbacks[kCallbackKinds];
        for (int i = 0; i < kCallbackKinds; ++i) callbacks[i] = std::move(r.callbacks[i]);
        std::vector<Item> items = std::move(r.items);
        r.items.clear();
        std::uint32_t generation = r.generation + 1;
        if (generation == 0) generation = 1;
        static_cast<RecordState&>(r) = RecordState();
        r.generation = generation;
        freeSlots.push_back(slot);
    }

    void FlushFrees() {
        ++busy;
        while (!pendingFree.empty()) {
            freeBatch.swap(pendingFree);
            for (std::uint32_t slot : freeBatch) FreeSlot(slot);
            freeBatch.clear();
        }
        --busy;
    }

    static bool LinkAlive(const Record& r) {
        if (r.guard && !r.guard->alive) return false;
        if (r.hasLink && (!r.link || !r.link->alive)) return false;
        return true;
    }

    void KillForDeadLink(Record& r) {
        const bool targetGone = r.guard && !r.guard->alive;
        std::string text = std::string(targetGone ? "Tween killed: the object it animates was destroyed ("
                                                  : "Tween killed: its linked object was destroyed (") +
                           r.kind + ")";
        if (std::find(warned.begin(), warned.end(), text) == warned.end()) {
            Log::Warning(text);
            warned.push_back(std::move(text));
        }
        KillRecord(r);
    }

    // OnKill fires once (the record still reads active inside it), then the children of a sequence die in
    // item order, then the record is dead.
    void KillRecord(Record& r) {
        if (Gone(r)) return;
        r.killing = true;
        Invoke(r.callbacks[kOnKill]);
        if (r.isSequence) {
            for (std::size_t i = 0; i < r.items.size(); ++i) {
                if (r.items[i].kind != Item::Kind::Child) continue;
                if (Record* c = Find(r.items[i])) KillRecord(*c);
            }
        }
        r.killing = false;
        r.dead = true;
        --live;
        if (r.parent == kNoSlot) ++staleEntries;
        pendingFree.push_back(r.slot);
    }

    void BeginLoop(Record& r) {
        r.fresh = true;
        ++r.playStamp;
    }

    void Capture(Record& r) {
        if (!r.driver) return;
        r.driver->Capture(r.relative);
        if (r.speedBased && r.parent == kNoSlot) {
            const float speed = r.duration;
            r.duration = speed > 0 ? r.driver->ChangeSize() / speed : 0.0f;
        }
    }

    // Writes the state of the current loop position: a tween's value, a sequence's items.
    bool Render(Record& r, bool fire, std::uint32_t serial) {
        const float d = r.duration;
        float u = d > 0 ? r.cyclePos / d : 1.0f;
        const bool backward = r.loopType == LoopType::Yoyo && (r.cycle % 2) == 1;
        if (backward) u = 1.0f - u;
        if (r.isSequence) {
            const float eased = r.ease == EaseKind::Linear ? u : Evaluate(r.ease, u, r.amplitude, r.period);
            const float to = d > 0 ? std::clamp(d * eased, 0.0f, d) : 0.0f;
            const bool atStart = r.fresh && !backward;
            r.fresh = false;
            return RunItems(r, to, fire, atStart, serial);
        }
        r.fresh = false;
        if (r.driver) {
            if (!LinkAlive(r)) {
                KillForDeadLink(r);
                return false;
            }
            const int offset = r.loopType == LoopType::Incremental ? r.cycle : 0;
            r.driver->Apply(Evaluate(r.ease, u, r.amplitude, r.period), offset);
        }
        return true;
    }

    void Finish(Record& r, bool fire, std::uint32_t serial) {
        r.complete = true;
        if (fire) {
            Invoke(r.callbacks[kOnUpdate]);
            if (Moved(r, serial)) return;
            Invoke(r.callbacks[kOnStepComplete]);
            if (Moved(r, serial)) return;
            Invoke(r.callbacks[kOnComplete]);
            if (Moved(r, serial)) return;
        }
        if (r.parent == kNoSlot && r.autoKill) KillRecord(r);
    }

    // Plays forward: by dt seconds, or to the very end (toEnd). fire = false moves without callbacks.
    void Forward(Record& r, float dt, bool fire, bool toEnd) {
        if (r.complete || Gone(r)) return;
        const std::uint32_t serial = ++r.seekSerial;
        r.everUpdated = true;
        if (!r.delayDone) {
            const float need = r.delay - r.delayElapsed;
            if (!toEnd && dt < need) {
                r.delayElapsed += dt;
                return;
            }
            dt = toEnd ? 0.0f : dt - need;
            r.delayElapsed = r.delay;
            r.delayDone = true;
        }
        if (!r.started) {
            r.started = true;
            if (fire) {
                Invoke(r.callbacks[kOnStart]);
                if (Moved(r, serial)) return;
            }
            if (r.driver) {
                if (!LinkAlive(r)) {
                    KillForDeadLink(r);
                    return;
                }
                Capture(r);
            }
        }
        const bool endless = r.loops < 0;
        while (true) {
            const float room = r.duration - r.cyclePos;
            if (!toEnd && dt < room) {
                r.cyclePos += dt;
                if (!Render(r, fire, serial)) return;
                break;
            }
            if (!toEnd) dt -= room;
            r.cyclePos = r.duration;
            if (!Render(r, fire, serial)) return;
            if (!endless && r.cycle >= r.loops - 1) {
                Finish(r, fire, serial);
                return;
            }
            // The next loop begins before OnStepComplete, so the callback sees the loop counted and may
            // complete, kill or restart the tween.
            ++r.cycle;
            r.cyclePos = 0;
            BeginLoop(r);
            if (r.isSequence && r.loopType != LoopType::Yoyo) {
                if (!RunItems(r, 0.0f, false, false, serial)) return;
            }
            if (fire) {
                Invoke(r.callbacks[kOnStepComplete]);
                if (Moved(r, serial)) return;
            }
            if (r.duration <= 0 && endless) break;  // a zero-length endless loop plays once per update
        }
        if (fire) Invoke(r.callbacks[kOnUpdate]);
    }

    // Moves silently to local time t (delay included), backwards or forwards; values are re-applied.
    void Seek(Record& r, float t) {
        if (Gone(r)) return;
        const std::uint32_t serial = ++r.seekSerial;
        r.everUpdated = true;
        r.complete = false;
        r.localTime = t;
        float full = 0;
        if (t < r.delay) {
            r.delayDone = false;
            r.delayElapsed = std::max(0.0f, t);
        } else {
            r.delayDone = true;
            r.delayElapsed = r.delay;
            full = t - r.delay;
        }
        if (!r.started) return;
        const float d = r.duration;
        int cycle = 0;
        float pos = 0;
        if (d > 0) {
            cycle = static_cast<int>(std::floor(full / d));
            if (r.loops > 0) cycle = std::min(cycle, r.loops - 1);
            cycle = std::max(0, cycle);
            pos = std::clamp(full - static_cast<float>(cycle) * d, 0.0f, d);
        }
        r.cycle = cycle;
        r.cyclePos = pos;
        r.fresh = false;
        if (!Render(r, false, serial)) return;
        if (pos <= 0) BeginLoop(r);
    }

    float NextBoundary(const Record& seq, float a, float to) const {
        float b = to;
        for (const Item& it : seq.items) {
            const float s = it.start;
            const float e = it.start + it.length;
            if (s > a && s < b) b = s;
            if (e > a && e < b) b = e;
        }
        return b;
    }

    void SeekChild(Record& c, float localT, bool forward, bool fire, bool toEnd) {
        if (Gone(c)) return;
        if (!LinkAlive(c)) {
            KillForDeadLink(c);
            return;
        }
        if (forward) {
            Forward(c, std::max(0.0f, localT - c.localTime), fire, toEnd);
            if (!Gone(c)) c.localTime = localT;
        } else {
            Seek(c, localT);
        }
    }

    // One forward step of a sequence's items from a to b: first its tweens and nested sequences move (item
    // order), then the instants in (a, b] fire (callbacks and zero-length items, item order). The instant
    // step (a == b, atStart) starts the children due at a and fires the instants at a.
    bool StepItems(Record& seq, float a, float b, bool atStart, bool fire, std::uint32_t serial) {
        for (std::size_t i = 0; i < seq.items.size(); ++i) {
            const Item& it = seq.items[i];
            if (it.kind != Item::Kind::Child || it.length <= 0) continue;
            const float s = it.start;
            const float e = it.start + it.length;
            if (atStart ? s != a : !(s < b && e > a)) continue;
            Record* c = Find(it);
            if (!c) continue;
            SeekChild(*c, std::clamp(b - s, 0.0f, it.length), true, fire, b >= e);
            if (Moved(seq, serial)) return false;
        }
        for (std::size_t i = 0; i < seq.items.size(); ++i) {
            Item& it = seq.items[i];
            if (it.kind == Item::Kind::Child && it.length > 0) continue;
            const float t = it.start;
            if (atStart ? t != a : !(a < t && t <= b)) continue;
            if (it.kind == Item::Kind::Callback) {
                if (!fire || it.firedStamp == seq.playStamp) continue;
                it.firedStamp = seq.playStamp;
                Invoke(it.callback);
            } else {
                Record* c = Find(it);
                if (!c) continue;
                SeekChild(*c, 0.0f, true, fire, true);
            }
            if (Moved(seq, serial)) return false;
        }
        return true;
    }

    // Moves a sequence's playhead among its items to `to`. Forward, it stops at every item boundary in
    // between, so everything fires in time order; `atStart`: the playhead stands at the start of a loop that
    // has not played yet. Backward, the children are rewound silently.
    bool RunItems(Record& seq, float to, bool fire, bool atStart, std::uint32_t serial) {
        const float from = seq.itemPos;
        if (to > from || atStart) {
            float a = from;
            if (atStart && !StepItems(seq, a, a, true, fire, serial)) return false;
            while (a < to) {
                const float b = NextBoundary(seq, a, to);
                if (!StepItems(seq, a, b, false, fire, serial)) return false;
                seq.itemPos = b;
                a = b;
            }
            seq.itemPos = to;
            return true;
        }
        if (to < from) {
            for (std::size_t i = seq.items.size(); i-- > 0;) {
                const Item& it = seq.items[i];
                if (it.kind != Item::Kind::Child) continue;
                const float s = it.start;
                const float e = it.start + it.length;
                if (it.length > 0) {
                    if (!(s < from && e > to)) continue;
                } else if (!(s <= from && (s > to || to <= 0))) {
                    continue;
                }
                Record* c = Find(it);
                if (!c) continue;
                SeekChild(*c, std::max(0.0f, to - s), false, false, false);
                if (Moved(seq, serial)) return false;
            }
            seq.itemPos = to;
        }
        return true;
    }

    void CompleteRecord(Record& r) {
        if (Gone(r) || r.complete) return;
        if (r.loops < 0) r.loops = r.cycle + 1;  // endless: this loop is the last
        Forward(r, 0.0f, true, true);
        if (r.parent != kNoSlot && !Gone(r) && r.complete) KillRecord(r);
    }

    void KillOrComplete(Record& r, bool complete) {
        if (complete) CompleteRecord(r);
        KillRecord(r);
    }

    template <typename Match>
    int ForMatching(Match match, bool complete) {
        Busy busy(*this);
        std::vector<Entry> hits;
        for (const Entry& e : running) {
            const Record* r = Find(e.slot, e.generation);
            if (r && !r->killing && r->parent == kNoSlot && match(*r)) hits.push_back(e);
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
            if (r && !r->killing && !r->complete && r->parent == kNoSlot && match(*r)) return true;
        }
        return false;
    }

    void Update(float dt) {
        Busy busy(*this);
        dt = std::max(0.0f, dt);
        const std::size_t count = running.size();  // tweens made by callbacks wait for the next update
        for (std::size_t i = 0; i < count; ++i) {
            const Entry e = running[i];
            Record& r = At(e.slot);
            if (!r.inUse || r.generation != e.generation || Gone(r) || r.parent != kNoSlot) continue;
            if (!LinkAlive(r)) {
                KillForDeadLink(r);
                continue;
            }
            if (!r.playing || r.complete) continue;
            Forward(r, dt, true, false);
        }
        if (staleEntries > 0) {
            std::erase_if(running, [this](const Entry& e) {
                const Record* r = Find(e.slot, e.generation);
                return !r || r->parent != kNoSlot;
            });
            staleEntries = 0;
        }
    }

    // --- sequence building ---------------------------------------------------------------------------------

    Record* EditableSequence(std::uint32_t slot, std::uint32_t generation) {
        Record* seq = Find(slot, generation);
        if (!seq || !seq->isSequence || seq->killing) {
            Log::Error("Sequence: not an active sequence");
            return nullptr;
        }
        if (seq->everUpdated || seq->parent != kNoSlot) {
            Log::Error("Sequence: items can be added only before its first update and before it is nested");
            return nullptr;
        }
        return seq;
    }

    Record* TakeChild(Record& seq, std::uint32_t slot, std::uint32_t generation) {
        Record* c = Find(slot, generation);
        if (!c || c->killing) {
            Log::Error("Sequence: the tween to add is not active");
            return nullptr;
        }
        if (c == &seq) {
            Log::Error("Sequence: a sequence cannot contain itself");
            return nullptr;
        }
        if (c->parent != kNoSlot) {
            Log::Error("Sequence: the tween is already inside a sequence");
            return nullptr;
        }
        if (c->everUpdated) {
            Log::Error("Sequence: the tween has already started playing");
            return nullptr;
        }
        if (c->loops < 0) {
            Log::WarningOnce("Sequence: an endless tween inside a sequence plays its loop once");
            c->loops = 1;
        }
        if (c->speedBased) {
            Log::WarningOnce("Sequence: a speed-based tween inside a sequence takes its speed as a duration");
            c->speedBased = false;
        }
        c->parent = seq.slot;
        ++staleEntries;
        return c;
    }

    void AddItem(Record& seq, Item item, bool atFront) {
        seq.duration = std::max(seq.duration, item.start + item.length);
        if (atFront)
            seq.items.insert(seq.items.begin(), std::move(item));
        else
            seq.items.push_back(std::move(item));
    }

    void AddChild(Record& seq, Record& c, float at, bool atFront = false) {
        Item it;
        it.kind = Item::Kind::Child;
        it.start = at;
        it.length = TotalLength(c);
        it.slot = c.slot;
        it.generation = c.generation;
        AddItem(seq, std::move(it), atFront);
    }

    void AddCallback(Record& seq, float at, TweenCallback fn) {
        Item it;
        it.kind = Item::Kind::Callback;
        it.start = at;
        if (fn) it.callback = std::make_shared<TweenCallback>(std::move(fn));
        seq.joinAt = at;
        AddItem(seq, std::move(it), false);
    }

    void ShiftItems(Record& seq, float by) {
        for (Item& it : seq.items) it.start += by;
        seq.duration += by;
    }
};

// --- TweenEngine -----------------------------------------------------------------------------------------------

TweenEngine::TweenEngine() : _impl(std::make_unique<Impl>()) {
    auto& reg = Impl::Engines();
    _impl->epoch = reg.nextEpoch++;
    if (reg.nextEpoch == 0) reg.nextEpoch = 1;
    reg.engines.emplace_back(_impl->epoch, _impl.get());
}

TweenEngine::~TweenEngine() {
    // Unregister first: destroying the callbacks below must find no engine through old handles.
    std::erase_if(Impl::Engines().engines, [this](const auto& e) { return e.second == _impl.get(); });
    _impl.reset();
}

void TweenEngine::Update(float deltaSeconds) {
    _impl->Update(deltaSeconds);
}

int TweenEngine::Kill(const void* targetOrId, bool complete) {
    if (!targetOrId) return 0;
    return _impl->ForMatching([targetOrId](const Record& r) { return r.target == targetOrId || r.idPtr == targetOrId; },
                              complete);
}

int TweenEngine::Kill(std::string_view id, bool complete) {
    return _impl->ForMatching([id](const Record& r) { return r.hasIdText && r.idText == id; }, complete);
}

int TweenEngine::Complete(const void* targetOrId) {
    return Kill(targetOrId, true);
}
int TweenEngine::Complete(std::string_view id) {
    return Kill(id, true);
}

int TweenEngine::KillAll(bool complete) {
    return _impl->ForMatching([](const Record&) { return true; }, complete);
}

bool TweenEngine::IsTweening(const void* targetOrId) const {
    if (!targetOrId) return false;
    return _impl->AnyMatching(
        [targetOrId](const Record& r) { return r.target == targetOrId || r.idPtr == targetOrId; });
}

bool TweenEngine::IsTweening(std::string_view id) const {
    return _impl->AnyMatching([id](const Record& r) { return r.hasIdText && r.idText == id; });
}

int TweenEngine::ActiveCount() const {
    return _impl->live;
}

void TweenEngine::Reserve(int tweens, int sequences) {
    const std::size_t total = static_cast<std::size_t>(std::max(0, tweens) + std::max(0, sequences));
    while (_impl->pages.size() * kPageSize < total) _impl->pages.push_back(std::make_unique<Record[]>(kPageSize));
    _impl->running.reserve(total);
    _impl->pendingFree.reserve(total / 4);
}

Tween TweenEngine::CreateTween(std::unique_ptr<TweenDriver> driver, float duration, const char* kind,
                               const void* target, const Anchored* guard) {
    const std::uint32_t slot = _impl->NewRecord();
    Record& r = _impl->At(slot);
    r.driver = std::move(driver);
    r.duration = std::max(0.0f, duration);
    r.kind = kind ? kind : "Tween";
    r.target = target;
    if (guard) r.guard = guard->Anchor();
    _impl->running.push_back({slot, r.generation});
    return Tween(_impl->epoch, slot, r.generation);
}

Sequence TweenEngine::CreateSequence() {
    const std::uint32_t slot = _impl->NewRecord();
    Record& r = _impl->At(slot);
    r.isSequence = true;
    r.ease = EaseKind::Linear;
    r.kind = "Sequence";
    _impl->running.push_back({slot, r.generation});
    return Sequence(_impl->epoch, slot, r.generation);
}

// --- handles ---------------------------------------------------------------------------------------------------

namespace {

struct Resolved {
    TweenEngine::Impl* engine;
    Record* record;
};

// A handle's engine and live record (none when either is gone).
Resolved Resolve(std::uint32_t epoch, std::uint32_t slot, std::uint32_t generation) {
    TweenEngine::Impl* engine = TweenEngine::Impl::Of(epoch);
    return {engine, engine ? engine->Find(slot, generation) : nullptr};
}

// A sequence that still takes items, or none (with the error logged).
Resolved Editable(std::uint32_t epoch, std::uint32_t slot, std::uint32_t generation) {
    TweenEngine::Impl* engine = TweenEngine::Impl::Of(epoch);
    return {engine, engine ? engine->EditableSequence(slot, generation) : nullptr};
}

}  // namespace

bool TweenHandle::IsActive() const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    return rec != nullptr;
}

bool TweenHandle::IsPlaying() const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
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
    if (rec->loops < 0) return std::numeric_limits<float>::infinity();
    return rec->duration * static_cast<float>(std::max(1, rec->loops));
}

float TweenHandle::ElapsedPercentage(bool includeLoops) const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec) return 0;
    const float d = Duration(includeLoops);
    if (rec->complete) return 1.0f;
    if (!(d > 0) || std::isinf(d)) return 0.0f;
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
    return rec->complete ? std::max(1, rec->loops) : rec->cycle;
}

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
    engine->Seek(r, 0.0f);
    if (engine->Gone(r)) return;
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
    if (position >= total) {
        engine->CompleteRecord(r);
        return;
    }
    if (!r.started) {
        r.started = true;
        r.delayDone = true;
        r.delayElapsed = r.delay;
        if (r.driver && TweenEngine::Impl::LinkAlive(r)) engine->Capture(r);
    }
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
    rec->loops = count < 0 ? -1 : std::max(1, count);
    rec->loopType = type;
}

void TweenHandle::DoSetId(const void* id) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (rec) rec->idPtr = id;
}

void TweenHandle::DoSetId(std::string id) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec) return;
    rec->hasIdText = true;
    rec->idText = std::move(id);
}

void TweenHandle::DoSetTarget(const void* target) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (rec) rec->target = target;
}

void TweenHandle::DoSetLink(const Anchored* owner) {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    if (!rec) return;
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
    rec->callbacks[which] = fn ? std::make_shared<TweenCallback>(std::move(fn)) : nullptr;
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
    if (rec && rec->driver) rec->driver->SetLookAhead(lookAhead);
    return *this;
}

float Tween::PathLength() const {
    auto [engine, rec] = Resolve(_engine, _slot, _generation);
    return rec && rec->driver ? rec->driver->PathLength() : -1.0f;
}

// --- sequence building ---------------------------------------------------------------------------------------

Sequence& Sequence::Append(const TweenHandle& item) {
    auto [engine, seq] = Editable(_engine, _slot, _generation);
    if (!seq) return *this;
    Record* c = engine->TakeChild(*seq, item._slot, item._engine == _engine ? item._generation : 0);
    if (!c) return *this;
    seq->joinAt = seq->duration;
    engine->AddChild(*seq, *c, seq->duration);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& item) {
    auto [engine, seq] = Editable(_engine, _slot, _generation);
    if (!seq) return *this;
    Record* c = engine->TakeChild(*seq, item._slot, item._engine == _engine ? item._generation : 0);
    if (!c) return *this;
    engine->AddChild(*seq, *c, seq->joinAt);
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenHandle& item) {
    auto [engine, seq] = Editable(_engine, _slot, _generation);
    if (!seq) return *this;
    Record* c = engine->TakeChild(*seq, item._slot, item._engine == _engine ? item._generation : 0);
    if (!c) return *this;
    const float at = std::max(0.0f, atTime);
    seq->joinAt = at;
    engine->AddChild(*seq, *c, at);
    return *this;
}

Sequence& Sequence::Prepend(const TweenHandle& item) {
    auto [engine, seq] = Editable(_engine, _slot, _generation);
    if (!seq) return *this;
    Record* c = engine->TakeChild(*seq, item._slot, item._engine == _engine ? item._generation : 0);
    if (!c) return *this;
    engine->ShiftItems(*seq, TotalLength(*c));
    seq->joinAt = 0;
    engine->AddChild(*seq, *c, 0.0f, true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto [engine, seq] = Editable(_engine, _slot, _generation);
    if (!seq) return *this;
    seq->joinAt = seq->duration;
    seq->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto [engine, seq] = Editable(_engine, _slot, _generation);
    if (!seq) return *this;
    engine->ShiftItems(*seq, std::max(0.0f, seconds));
    seq->joinAt = 0;
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback fn) {
    auto [engine, seq] = Editable(_engine, _slot, _generation);
    if (!seq) return *this;
    engine->AddCallback(*seq, seq->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, TweenCallback fn) {
    auto [engine, seq] = Editable(_engine, _slot, _generation);
    if (!seq) return *this;
    engine->AddCallback(*seq, std::max(0.0f, atTime), std::move(fn));
    return *this;
}

Tween Sequence::AsTween() const {
    return Tween(_engine, _slot, _generation);
}

RoutineWait WaitForTween(const TweenHandle& tween) {
    return WaitUntil([tween] { return !tween.IsActive(); });
}

RoutineWait WaitForSequence(const Sequence& sequence) {
    return WaitForTween(sequence);
}

}  // namespace Platform

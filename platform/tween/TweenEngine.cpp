#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/tween/TweenRecords.h"

namespace Platform {

using namespace TweenDetail;

// --- timeline --------------------------------------------------------------------------------------------------

std::uint32_t TweenEngine::Impl::NewRecord() {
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

void TweenEngine::Impl::FreeSlot(std::uint32_t slot) {
    Record& r = At(slot);
    if (!r.inUse) return;
    // Move the owned parts out first: their destructors may call back into the engine. They go when this
    // returns, after the slot is free, in the order the record's own destructor takes them.
    std::unique_ptr<TweenDriver> driver = std::move(r.driver);
    std::shared_ptr<LifeAnchor> guard = std::move(r.guard);
    std::shared_ptr<LifeAnchor> link = std::move(r.link);
    std::string idText;
    if (!r.idText.empty()) {
        idText = std::move(r.idText);
        r.idText.clear();
    }
    // Most records set one or two of their callbacks; the empty ones have nothing to hand over.
    CallbackPtr callbacks[kCallbackKinds];
    for (int i = 0; i < kCallbackKinds; ++i)
        if (r.callbacks[i]) callbacks[i] = std::move(r.callbacks[i]);
    std::vector<Item> items;
    items.swap(r.items);
    r.stepOrder.clear();  // plain numbers: the storage stays with the slot
    r.boundaries.clear();
    std::uint32_t generation = r.generation + 1;
    if (generation == 0) generation = 1;
    static_cast<RecordState&>(r) = RecordState();
    r.generation = generation;
    freeSlots.push_back(slot);
    // The item list's storage goes back to the slot for its next sequence, unless the items' destructors
    // already gave the slot to a new record.
    items.clear();
    if (r.items.capacity() == 0) r.items.swap(items);
}

void TweenEngine::Impl::FlushFrees() {
    ++busy;
    while (!pendingFree.empty()) {
        freeBatch.swap(pendingFree);
        for (std::uint32_t slot : freeBatch) FreeSlot(slot);
        freeBatch.clear();
    }
    --busy;
}

void TweenEngine::Impl::KillForDeadLink(Record& r) {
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
void TweenEngine::Impl::KillRecord(Record& r) {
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

void TweenEngine::Impl::BeginLoop(Record& r) {
    r.fresh = true;
    ++r.playStamp;
}

void TweenEngine::Impl::Capture(Record& r) {
    if (!r.driver) return;
    r.driver->Capture(r.relative);
    if (r.speedBased && r.parent == kNoSlot) {
        const float speed = r.duration;
        r.duration = speed > 0 ? r.driver->ChangeSize() / speed : 0.0f;
    }
}

// Writes the state of the current loop position: a tween's value, a sequence's items.
bool TweenEngine::Impl::Render(Record& r, bool fire, std::uint32_t serial) {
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

void TweenEngine::Impl::Finish(Record& r, bool fire, std::uint32_t serial) {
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
void TweenEngine::Impl::Forward(Record& r, float dt, bool fire, bool toEnd) {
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
void TweenEngine::Impl::Seek(Record& r, float t) {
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

void TweenEngine::Impl::SeekChild(Record& c, float localT, bool forward, bool fire, bool toEnd) {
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

void TweenEngine::Impl::BuildStepOrder(Record& seq) {
    seq.stepOrder.clear();
    for (std::size_t i = 0; i < seq.items.size(); ++i)
        if (seq.items[i].kind == Item::Kind::Child && seq.items[i].length > 0)
            seq.stepOrder.push_back(static_cast<std::uint32_t>(i));
    seq.timedItems = static_cast<std::uint32_t>(seq.stepOrder.size());
    for (std::size_t i = 0; i < seq.items.size(); ++i)
        if (seq.items[i].kind != Item::Kind::Child || seq.items[i].length <= 0)
            seq.stepOrder.push_back(static_cast<std::uint32_t>(i));
    seq.boundaries.clear();
    for (const Item& it : seq.items) {
        const float s = it.start;
        const float e = it.start + it.length;
        // A NaN bounds nothing: no comparison with it holds.
        if (!std::isnan(s)) seq.boundaries.push_back(s);
        if (!std::isnan(e)) seq.boundaries.push_back(e);
    }
    std::sort(seq.boundaries.begin(), seq.boundaries.end());
    seq.boundaries.erase(std::unique(seq.boundaries.begin(), seq.boundaries.end()), seq.boundaries.end());
    seq.stepOrderBuilt = true;
}

// One forward step of a sequence's items from a to b: first its tweens and nested sequences move (item
// order), then the instants in (a, b] fire (callbacks and zero-length items, item order). The instant
// step (a == b, atStart) starts the children due at a and fires the instants at a.
bool TweenEngine::Impl::StepItems(Record& seq, float a, float b, bool atStart, bool fire, std::uint32_t serial) {
    const std::uint32_t timed = seq.timedItems;
    const std::uint32_t total = static_cast<std::uint32_t>(seq.stepOrder.size());
    for (std::uint32_t k = 0; k < timed; ++k) {
        const Item& it = seq.items[seq.stepOrder[k]];
        const float s = it.start;
        const float e = it.start + it.length;
        if (atStart ? s != a : !(s < b && e > a)) continue;
        Record* c = Find(it);
        if (!c) continue;
        SeekChild(*c, std::clamp(b - s, 0.0f, it.length), true, fire, b >= e);
        if (Moved(seq, serial)) return false;
    }
    for (std::uint32_t k = timed; k < total; ++k) {
        Item& it = seq.items[seq.stepOrder[k]];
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
bool TweenEngine::Impl::RunItems(Record& seq, float to, bool fire, bool atStart, std::uint32_t serial) {
    const float from = seq.itemPos;
    if (to > from || atStart) {
        if (!seq.stepOrderBuilt) BuildStepOrder(seq);
        float a = from;
        if (atStart && !StepItems(seq, a, a, true, fire, serial)) return false;
        while (a < to) {
            // The first item start or end after a, when it comes by `to`.
            const auto next = std::upper_bound(seq.boundaries.begin(), seq.boundaries.end(), a);
            const bool boundByTo = next != seq.boundaries.end() && *next <= to;
            // Only callbacks and no item bound up to `to`: a step would find nothing due.
            if (seq.timedItems == 0 && !boundByTo) break;
            const float b = boundByTo && *next < to ? *next : to;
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

void TweenEngine::Impl::CompleteRecord(Record& r) {
    if (Gone(r) || r.complete) return;
    if (r.loops < 0) r.loops = r.cycle + 1;  // endless: this loop is the last
    Forward(r, 0.0f, true, true);
    if (r.parent != kNoSlot && !Gone(r) && r.complete) KillRecord(r);
}

void TweenEngine::Impl::KillOrComplete(Record& r, bool complete) {
    if (complete) CompleteRecord(r);
    KillRecord(r);
}

void TweenEngine::Impl::Update(float dt) {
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

}  // namespace Platform

/*
 * Builds a sequence's timeline from child tweens, empty time and callbacks. A builder call first
 * resolves its record through Editable and returns unchanged when that fails; calls that add a
 * tween then claim it with TakeChild and place it with AddChild. Two values in the record drive
 * placement: duration, the end of the timeline so far, and joinAt, the start that the next Join
 * will use. Each adding call except Join moves joinAt, so the order of calls matters.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/Log.h"
#include "platform/tween/TweenRecords.h"

namespace Platform {

using namespace TweenDetail;

// --- the engine's side ------------------------------------------------------------------------------------------

Record* TweenEngine::Impl::EditableSequence(std::uint32_t slot, std::uint32_t generation) {
    Record* seq = Find(slot, generation);
    if (!seq || !seq->isSequence || seq->killing) {
        Log::Error("Sequence: not an active sequence");
        return nullptr;
    }
    // A parent stores the length of a nested sequence when it is added, so items added afterwards
    // would no longer match that stored length.
    if (seq->everUpdated || seq->parent != kNoSlot) {
        Log::Error("Sequence: items can be added only before its first update and before it is nested");
        return nullptr;
    }
    return seq;
}

// Checks everything before changing anything, so a refused tween stays as it was. On success the
// child belongs to this sequence, and the parent link makes a second add fail.
Record* TweenEngine::Impl::TakeChild(Record& seq, std::uint32_t slot, std::uint32_t generation) {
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
    // Loops and speed mode are settled here because AddChild measures the child's total length
    // next, and a timeline needs a finite one.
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

void TweenEngine::Impl::AddItem(Record& seq, Item item, bool atFront) {
    // Items may overlap, so the duration is the latest end and not a sum. With duration 2, an item
    // at 0.5 of length 1 leaves 2, while one at 1.5 makes it 2.5.
    seq.duration = std::max(seq.duration, item.start + item.length);
    if (atFront)
        seq.items.insert(seq.items.begin(), std::move(item));
    else
        seq.items.push_back(std::move(item));
}

void TweenEngine::Impl::AddChild(Record& seq, Record& c, float at, bool atFront) {
    Item it;
    it.kind = Item::Kind::Child;
    it.start = at;
    it.length = TotalLength(c);
    it.slot = c.slot;
    it.generation = c.generation;
    AddItem(seq, std::move(it), atFront);
}

void TweenEngine::Impl::AddCallback(Record& seq, float at, TweenCallback fn) {
    Item it;
    it.kind = Item::Kind::Callback;
    it.start = at;
    // An empty function still yields an item, so its time still counts towards the duration.
    if (fn) it.callback = CallbackPtr(std::move(fn));
    seq.joinAt = at;
    AddItem(seq, std::move(it), false);
}

// Leaves joinAt alone, so callers must set it afterwards.
void TweenEngine::Impl::ShiftItems(Record& seq, float by) {
    for (Item& it : seq.items) it.start += by;
    seq.duration += by;
}

// --- the builder ------------------------------------------------------------------------------------------------

Sequence& Sequence::Append(const TweenHandle& item) {
    auto [engine, seq] = Editable(_engine, _slot, _generation);
    if (!seq) return *this;
    Record* c = engine->TakeChild(*seq, item._slot, item._engine == _engine ? item._generation : 0);
    if (!c) return *this;
    // Must be read before AddChild moves the duration, so that a following Join starts together
    // with this item and not after it.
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
    // Shifting first opens the gap that the new item then fills. With duration 2 and an item of
    // length 0.5, the old items move by 0.5, the duration becomes 2.5, and the item takes 0 to
    // 0.5.
    engine->ShiftItems(*seq, TotalLength(*c));
    seq->joinAt = 0;
    engine->AddChild(*seq, *c, 0.0f, true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto [engine, seq] = Editable(_engine, _slot, _generation);
    if (!seq) return *this;
    // No item is stored for a gap. With duration 2 and a gap of 1, a following Join starts at 2
    // and a following Append at 3.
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

}  // namespace Platform

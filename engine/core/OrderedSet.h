// Set that remembers insertion order: matches, blast victims, pop points and the activation queue.
// Owned by the match-3 core utilities; a plain value type.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Quorvane::Match3::Utils::CollectionUtils {

// A linked list in one vector carries the order (removed nodes are reused, so a set that is cleared and refilled,
// like the scanner's, allocates nothing once warm); membership is a walk while the set is small and an
// open-addressing table of node numbers once it grows. Adding while walking the set is fine (the walk reaches the
// new elements); removing the element a walk stands on, or changing the set otherwise while walking it, is a
// caller error.
template <class T, class Hash = std::hash<T>, class KeyEqual = std::equal_to<T>>
class OrderedSet {
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr int kIndexedFrom = 9;  // from this many elements on, membership uses the table

    struct Node {
        T value;
        std::uint32_t prev = kNone;
        std::uint32_t next = kNone;
        std::size_t hash = 0;  // valid while the table is in use
    };

public:
    using value_type = T;

    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return _set->_nodes[_at].value; }
        pointer operator->() const { return &_set->_nodes[_at].value; }
        const_iterator& operator++() {
            _at = _set->_nodes[_at].next;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        const_iterator& operator--() {
            _at = _at == kNone ? _set->_tail : _set->_nodes[_at].prev;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator before = *this;
            --*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return _at == other._at; }

    private:
        friend class OrderedSet;
        const_iterator(const OrderedSet* set, std::uint32_t at) : _set(set), _at(at) {}
        const OrderedSet* _set = nullptr;
        std::uint32_t _at = kNone;
    };
    using iterator = const_iterator;

    OrderedSet() = default;
    explicit OrderedSet(const KeyEqual& equality, const Hash& hash = Hash()) : _hash(hash), _equal(equality) {}
    OrderedSet(std::initializer_list<T> items) {
        for (const T& item : items) Add(item);
    }
    OrderedSet(const OrderedSet& other) : _hash(other._hash), _equal(other._equal) {
        _nodes.reserve(other._nodes.size());
        for (const T& item : other) Add(item);
    }
    OrderedSet& operator=(const OrderedSet& other) {
        if (this != &other) {
            OrderedSet copy(other);
            swap(copy);
        }
        return *this;
    }
    OrderedSet(OrderedSet&& other) noexcept
        : _nodes(std::move(other._nodes)),
          _table(std::move(other._table)),
          _head(other._head),
          _tail(other._tail),
          _free(other._free),
          _count(other._count),
          _hash(other._hash),
          _equal(other._equal) {
        other.Clear();
    }
    OrderedSet& operator=(OrderedSet&& other) noexcept {
        if (this != &other) {
            OrderedSet moved(std::move(other));
            swap(moved);
        }
        return *this;
    }

    int Count() const { return _count; }
    bool IsReadOnly() const { return false; }
    bool Empty() const { return _count == 0; }

    // False (and nothing changes) when the item is already present.
    bool Add(const T& item) {
        const std::size_t hash = _table.empty() ? 0 : HashOf(item);
        if (Find(item, hash).node != kNone) return false;
        const std::uint32_t n = NewNode(item);
        _nodes[n].hash = hash;
        _nodes[n].prev = _tail;
        _nodes[n].next = kNone;
        if (_tail == kNone)
            _head = n;
        else
            _nodes[_tail].next = n;
        _tail = n;
        ++_count;
        if (!_table.empty())
            Index(n);
        else if (_count >= kIndexedFrom)
            BuildTable(TableSizeFor(_count));
        return true;
    }

    bool Remove(const T& item) {
        if (_count == 0) return false;
        const Found found = Find(item, _table.empty() ? 0 : HashOf(item));
        if (found.node == kNone) return false;
        if (found.slot != kNone) Unindex(found.slot);
        Node& node = _nodes[found.node];
        if (node.prev == kNone)
            _head = node.next;
        else
            _nodes[node.prev].next = node.next;
        if (node.next == kNone)
            _tail = node.prev;
        else
            _nodes[node.next].prev = node.prev;
        node.prev = kNone;
        node.next = _free;
        _free = found.node;
        --_count;
        return true;
    }

    bool Contains(const T& item) const {
        return _count != 0 && Find(item, _table.empty() ? 0 : HashOf(item)).node != kNone;
    }

    // Position in insertion order, -1 when absent.
    int IndexOf(const T& item) const {
        int index = 0;
        for (const T& element : *this) {
            if (_equal(element, item)) return index;
            ++index;
        }
        return -1;
    }

    // std::out_of_range outside 0 .. Count() - 1.
    const T& Item(int i) const {
        if (i < 0 || i >= Count()) throw std::out_of_range("i: " + std::to_string(i) + " is outside the set");
        if (i <= Count() / 2) return *std::next(begin(), i);
        return *std::prev(end(), Count() - i);
    }
    const T& operator[](int i) const { return Item(i); }

    // Keeps the storage for the next elements.
    void Clear() {
        _nodes.clear();
        _table.clear();
        _head = _tail = _free = kNone;
        _count = 0;
    }

    // std::out_of_range when the elements do not fit from arrayIndex on.
    void CopyTo(std::span<T> array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + static_cast<std::size_t>(_count) > array.size())
            throw std::out_of_range("arrayIndex: the elements do not fit");
        std::copy(begin(), end(), array.begin() + arrayIndex);
    }

    const_iterator begin() const { return const_iterator(this, _head); }
    const_iterator end() const { return const_iterator(this, kNone); }

    void swap(OrderedSet& other) noexcept {
        using std::swap;
        swap(_nodes, other._nodes);
        swap(_table, other._table);
        swap(_head, other._head);
        swap(_tail, other._tail);
        swap(_free, other._free);
        swap(_count, other._count);
        swap(_hash, other._hash);
        swap(_equal, other._equal);
    }

    // Same elements in the same order.
    bool operator==(const OrderedSet& other) const {
        return _count == other._count && std::equal(begin(), end(), other.begin());
    }

private:
    struct Found {
        std::uint32_t node = kNone;
        std::uint32_t slot = kNone;  // its table slot, when the table is in use
    };

    std::size_t Mask() const { return _table.size() - 1; }

    Found Find(const T& item, std::size_t hash) const {
        if (_table.empty()) {
            for (std::uint32_t n = _head; n != kNone; n = _nodes[n].next)
                if (_equal(_nodes[n].value, item)) return {n, kNone};
            return {};
        }
        for (std::size_t s = hash & Mask();; s = (s + 1) & Mask()) {
            const std::uint32_t n = _table[s];
            if (n == kNone) return {};
            if (_nodes[n].hash == hash && _equal(_nodes[n].value, item)) return {n, static_cast<std::uint32_t>(s)};
        }
    }

    std::uint32_t NewNode(const T& item) {
        if (_free == kNone) {
            _nodes.push_back(Node{item});
            return static_cast<std::uint32_t>(_nodes.size() - 1);
        }
        const std::uint32_t n = _free;
        _free = _nodes[n].next;
        _nodes[n].value = item;
        return n;
    }

    // The slot comes from the low bits, which identity hashes (pointers, small numbers) share: mixed first, or
    // neighbours in memory pile up in one run of slots.
    std::size_t HashOf(const T& item) const {
        std::uint64_t h = static_cast<std::uint64_t>(_hash(item));
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return static_cast<std::size_t>(h);
    }

    // At most half full.
    static std::size_t TableSizeFor(int count) {
        std::size_t size = 16;
        while (size < static_cast<std::size_t>(count) * 2) size *= 2;
        return size;
    }

    void BuildTable(std::size_t size) {
        _table.assign(size, kNone);
        for (std::uint32_t n = _head; n != kNone; n = _nodes[n].next) {
            _nodes[n].hash = HashOf(_nodes[n].value);
            Place(n);
        }
    }

    void Place(std::uint32_t n) {
        std::size_t s = _nodes[n].hash & Mask();
        while (_table[s] != kNone) s = (s + 1) & Mask();
        _table[s] = n;
    }

    void Index(std::uint32_t n) {
        if (static_cast<std::size_t>(_count) * 2 > _table.size()) {
            BuildTable(_table.size() * 2);  // places n too: it is already linked
            return;
        }
        Place(n);
    }

    // Linear probing without tombstones: the entries after the hole that may move up, move up.
    void Unindex(std::uint32_t slot) {
        std::size_t hole = slot;
        for (std::size_t s = (hole + 1) & Mask(); _table[s] != kNone; s = (s + 1) & Mask()) {
            const std::size_t home = _nodes[_table[s]].hash & Mask();
            // The entry at s stays when its home lies cyclically in (hole, s].
            const bool stays = hole < s ? (home > hole && home <= s) : (home > hole || home <= s);
            if (stays) continue;
            _table[hole] = _table[s];
            hole = s;
        }
        _table[hole] = kNone;
    }

    std::vector<Node> _nodes;
    std::vector<std::uint32_t> _table;  // node numbers; empty while the set is small
    std::uint32_t _head = kNone;
    std::uint32_t _tail = kNone;
    std::uint32_t _free = kNone;  // removed nodes, linked through `next`
    int _count = 0;
    Hash _hash;
    KeyEqual _equal;
};

}  // namespace Quorvane::Match3::Utils::CollectionUtils

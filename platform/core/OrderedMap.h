// Insertion-ordered map: every map the game walks in order (cells by point, tokens, counters by key) is one.
// Owns its entries; iteration, keys() and erase keep the insertion order.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform {

template <class K>
concept StdHashable = requires(const K& key) {
    { std::hash<K>{}(key) } -> std::convertible_to<std::size_t>;
};

/// Entries live in a list, so erasing keeps the others' order and iterators; with std::hash<K> an index makes
/// lookups O(1), otherwise lookups scan the list with ==. Re-inserting an erased key puts it at the end;
/// assigning to a present key keeps its place.
template <class K, class V>
class OrderedMap {
    using List = std::list<std::pair<const K, V>>;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;
    using size_type = std::size_t;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const value_type& entry : entries) insert_or_assign(entry.first, entry.second);
    }
    OrderedMap(const OrderedMap& other) : _entries(other._entries) { Reindex(); }
    // Entries hold a const key, so they are rebuilt rather than assigned.
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) *this = OrderedMap(other);
        return *this;
    }
    // A moved std::list keeps its nodes, so the moved index stays valid; the source is left empty.
    OrderedMap(OrderedMap&& other) noexcept : _entries(std::move(other._entries)), _index(std::move(other._index)) {
        other.clear();
    }
    OrderedMap& operator=(OrderedMap&& other) noexcept {
        if (this != &other) {
            _entries = std::move(other._entries);
            _index = std::move(other._index);
            other.clear();
        }
        return *this;
    }

    size_type size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() {
        _entries.clear();
        if constexpr (kHashed) _index.clear();
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    iterator find(const K& key) {
        if constexpr (kHashed) {
            auto hit = _index.find(key);
            return hit == _index.end() ? _entries.end() : hit->second;
        } else {
            for (auto it = _entries.begin(); it != _entries.end(); ++it) {
                if (it->first == key) return it;
            }
            return _entries.end();
        }
    }
    const_iterator find(const K& key) const { return const_cast<OrderedMap*>(this)->find(key); }
    bool contains(const K& key) const { return find(key) != end(); }
    size_type count(const K& key) const { return contains(key) ? 1 : 0; }

    /// std::out_of_range when absent.
    V& at(const K& key) {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("key: not in the map");
        return it->second;
    }
    const V& at(const K& key) const { return const_cast<OrderedMap*>(this)->at(key); }
    /// nullptr when absent.
    V* get(const K& key) {
        auto it = find(key);
        return it == end() ? nullptr : &it->second;
    }
    const V* get(const K& key) const { return const_cast<OrderedMap*>(this)->get(key); }

    /// Inserts a default value at the end when absent.
    V& operator[](const K& key) { return try_emplace(key).first->second; }

    /// Inserts at the end when absent (true), otherwise leaves the present value (false).
    template <class... Args>
    std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
        auto it = find(key);
        if (it != end()) return {it, false};
        _entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                              std::forward_as_tuple(std::forward<Args>(args)...));
        auto added = std::prev(_entries.end());
        if constexpr (kHashed) _index.emplace(key, added);
        return {added, true};
    }
    /// Inserts at the end when absent (true), otherwise assigns in place (false).
    template <class M>
    std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
        auto [it, added] = try_emplace(key, std::forward<M>(value));
        if (!added) it->second = std::forward<M>(value);
        return {it, added};
    }

    /// Number of entries removed (0 or 1).
    size_type erase(const K& key) {
        auto it = find(key);
        if (it == end()) return 0;
        erase(it);
        return 1;
    }
    /// The entry after the erased one.
    iterator erase(const_iterator it) {
        if constexpr (kHashed) _index.erase(it->first);
        return _entries.erase(it);
    }

    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(_entries.size());
        for (const value_type& entry : _entries) result.push_back(entry.first);
        return result;
    }
    std::vector<V> values() const {
        std::vector<V> result;
        result.reserve(_entries.size());
        for (const value_type& entry : _entries) result.push_back(entry.second);
        return result;
    }

    /// Same entries in the same order.
    bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

private:
    static constexpr bool kHashed = StdHashable<K>;
    struct NoIndex {
        void clear() {}
    };
    using Index = std::conditional_t<kHashed, std::unordered_map<K, iterator>, NoIndex>;

    void Reindex() {
        if constexpr (kHashed) {
            _index.clear();
            for (auto it = _entries.begin(); it != _entries.end(); ++it) _index.emplace(it->first, it);
        }
    }

    List _entries;
    Index _index;
};

}  // namespace Platform

// Set that remembers insertion order: matches, blast victims, pop points and the activation queue.
// Owned by the match-3 core utilities; a plain value type.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace Quorvane::Match3::Utils::CollectionUtils {

// The list carries the order, the table answers membership; the table keeps each element's list node so that
// Remove does not search. Changing the set while walking it is a caller error.
template <class T, class Hash = std::hash<T>, class KeyEqual = std::equal_to<T>>
class OrderedSet {
    using List = std::list<T>;

public:
    using value_type = T;
    using const_iterator = typename List::const_iterator;
    using iterator = const_iterator;

    OrderedSet() = default;
    explicit OrderedSet(const KeyEqual& equality, const Hash& hash = Hash()) : m_Dictionary(0, hash, equality) {}
    OrderedSet(std::initializer_list<T> items) {
        for (const T& item : items) Add(item);
    }
    OrderedSet(const OrderedSet& other)
        : m_Dictionary(0, other.m_Dictionary.hash_function(), other.m_Dictionary.key_eq()) {
        for (const T& item : other.m_LinkedList) Add(item);
    }
    OrderedSet& operator=(const OrderedSet& other) {
        if (this != &other) {
            OrderedSet copy(other);
            swap(copy);
        }
        return *this;
    }
    // A moved std::list keeps its nodes, so the moved table stays valid.
    OrderedSet(OrderedSet&& other) noexcept
        : m_Dictionary(std::move(other.m_Dictionary)), m_LinkedList(std::move(other.m_LinkedList)) {
        other.Clear();
    }
    OrderedSet& operator=(OrderedSet&& other) noexcept {
        if (this != &other) {
            m_Dictionary = std::move(other.m_Dictionary);
            m_LinkedList = std::move(other.m_LinkedList);
            other.Clear();
        }
        return *this;
    }

    int Count() const { return static_cast<int>(m_LinkedList.size()); }
    bool IsReadOnly() const { return false; }
    bool Empty() const { return m_LinkedList.empty(); }

    // False (and nothing changes) when the item is already present.
    bool Add(const T& item) {
        if (m_Dictionary.find(item) != m_Dictionary.end()) return false;
        m_LinkedList.push_back(item);
        m_Dictionary.emplace(item, std::prev(m_LinkedList.end()));
        return true;
    }

    bool Remove(const T& item) {
        auto hit = m_Dictionary.find(item);
        if (hit == m_Dictionary.end()) return false;
        auto node = hit->second;
        m_Dictionary.erase(hit);
        m_LinkedList.erase(node);
        return true;
    }

    bool Contains(const T& item) const { return m_Dictionary.find(item) != m_Dictionary.end(); }

    // Position in insertion order, -1 when absent.
    int IndexOf(const T& item) const {
        const KeyEqual& equal = m_Dictionary.key_eq();
        int index = 0;
        for (const T& element : m_LinkedList) {
            if (equal(element, item)) return index;
            ++index;
        }
        return -1;
    }

    // std::out_of_range outside 0 .. Count() - 1.
    const T& Item(int i) const {
        if (i < 0 || i >= Count()) throw std::out_of_range("i: " + std::to_string(i) + " is outside the set");
        if (i <= Count() / 2) return *std::next(m_LinkedList.begin(), i);
        return *std::prev(m_LinkedList.end(), Count() - i);
    }
    const T& operator[](int i) const { return Item(i); }

    void Clear() {
        m_Dictionary.clear();
        m_LinkedList.clear();
    }

    // std::out_of_range when the elements do not fit from arrayIndex on.
    void CopyTo(std::span<T> array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + m_LinkedList.size() > array.size())
            throw std::out_of_range("arrayIndex: the elements do not fit");
        std::copy(m_LinkedList.begin(), m_LinkedList.end(), array.begin() + arrayIndex);
    }

    const_iterator begin() const { return m_LinkedList.begin(); }
    const_iterator end() const { return m_LinkedList.end(); }

    void swap(OrderedSet& other) noexcept {
        m_Dictionary.swap(other.m_Dictionary);
        m_LinkedList.swap(other.m_LinkedList);
    }

    // Same elements in the same order.
    bool operator==(const OrderedSet& other) const { return m_LinkedList == other.m_LinkedList; }

private:
    std::unordered_map<T, typename List::iterator, Hash, KeyEqual> m_Dictionary;
    List m_LinkedList;
};

}  // namespace Quorvane::Match3::Utils::CollectionUtils

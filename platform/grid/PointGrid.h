// Rectangular W x H grid of values addressed by GridPoint, origin (0, 0) at the bottom left: the board's cells,
// the battlefield's cells. The grid owns its values.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/grid/GridPoint.h"

namespace Platform {

/// The one enumeration order of every rectangle grid: x outer, y inner —
/// (0,0), (0,1) ... (0,H-1), (1,0) ... (W-1,H-1). Cells are created, stored and walked in it; frozen.
std::vector<GridPoint> GridPointsInOrder(int width, int height);

template <class T>
class PointGrid {
public:
    /// One (point, value) of the grid during iteration.
    template <class Ref>
    struct CellRef {
        GridPoint point;
        Ref value;
    };

    template <bool Const>
    class Iterator {
    public:
        using Grid = std::conditional_t<Const, const PointGrid, PointGrid>;
        using value_type = CellRef<std::conditional_t<Const, const T&, T&>>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(Grid* grid, int index) : _grid(grid), _index(index) {}
        value_type operator*() const { return {_grid->PointAt(_index), _grid->_slots[_index].value}; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++_index;
            return old;
        }
        bool operator==(const Iterator& o) const { return _index == o._index; }

    private:
        Grid* _grid = nullptr;
        int _index = 0;
    };

    PointGrid() = default;
    PointGrid(int width, int height, const T& fill = T()) : _width(width), _height(height) {
        if (width < 0) throw std::out_of_range("width: negative");
        if (height < 0) throw std::out_of_range("height: negative");
        _slots.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Slot{fill});
    }

    int Width() const { return _width; }
    int Height() const { return _height; }
    int Count() const { return _width * _height; }
    bool Contains(GridPoint p) const { return p.x >= 0 && p.x < _width && p.y >= 0 && p.y < _height; }

    /// Unchecked: the point must be inside.
    T& operator[](GridPoint p) { return _slots[IndexOf(p)].value; }
    const T& operator[](GridPoint p) const { return _slots[IndexOf(p)].value; }
    /// Checked: std::out_of_range outside the grid.
    T& At(GridPoint p) { return _slots[CheckedIndex(p)].value; }
    const T& At(GridPoint p) const { return _slots[CheckedIndex(p)].value; }
    /// nullptr outside the grid.
    T* TryGet(GridPoint p) { return Contains(p) ? &_slots[IndexOf(p)].value : nullptr; }
    const T* TryGet(GridPoint p) const { return Contains(p) ? &_slots[IndexOf(p)].value : nullptr; }

    void Fill(const T& value) {
        for (Slot& slot : _slots) slot.value = value;
    }

    /// Every point in the grid order (x outer, y inner).
    std::vector<GridPoint> Points() const { return GridPointsInOrder(_width, _height); }

    /// (point, value) pairs in the grid order.
    Iterator<false> begin() { return {this, 0}; }
    Iterator<false> end() { return {this, Count()}; }
    Iterator<true> begin() const { return {this, 0}; }
    Iterator<true> end() const { return {this, Count()}; }

private:
    // Wrapped so that PointGrid<bool> stores real bools, not std::vector<bool> proxies.
    struct Slot {
        T value;
    };

    // Storage follows the enumeration order, so walking the grid walks memory.
    std::size_t IndexOf(GridPoint p) const { return static_cast<std::size_t>(p.x) * _height + p.y; }
    GridPoint PointAt(int index) const { return {index / _height, index % _height}; }
    std::size_t CheckedIndex(GridPoint p) const {
        if (!Contains(p)) throw std::out_of_range("point: " + p.ToString() + " outside the grid");
        return IndexOf(p);
    }

    int _width = 0;
    int _height = 0;
    std::vector<Slot> _slots;
};

/// Ordered list of items with index lookup and wrapping steps, e.g. a direction cycle (N, E, S, W) walked by a
/// compass. Insertion order is the order; duplicates are allowed and IndexOf finds the first.
template <class T>
class GridPointList {
public:
    GridPointList() = default;
    GridPointList(std::initializer_list<T> items) : _items(items) {}
    explicit GridPointList(std::vector<T> items) : _items(std::move(items)) {}

    int Count() const { return static_cast<int>(_items.size()); }
    bool Empty() const { return _items.empty(); }
    void Add(T item) { _items.push_back(std::move(item)); }
    void Clear() { _items.clear(); }
    /// Removes the first equal item; false when there is none.
    bool Remove(const T& item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it == _items.end()) return false;
        _items.erase(it);
        return true;
    }

    /// Checked: std::out_of_range for a bad index.
    const T& operator[](int index) const {
        if (index < 0 || index >= Count()) throw std::out_of_range("index: " + std::to_string(index));
        return _items[static_cast<std::size_t>(index)];
    }
    /// Index of the first equal item, -1 when absent.
    int IndexOf(const T& item) const {
        auto it = std::find(_items.begin(), _items.end(), item);
        return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    /// The item at index taken modulo Count (negative indexes count from the end).
    const T& AtWrapped(int index) const {
        if (_items.empty()) throw std::out_of_range("index: the list is empty");
        int n = Count();
        return _items[static_cast<std::size_t>((index % n + n) % n)];
    }
    /// The item `steps` places after the first equal one, wrapping around; the first item when absent.
    const T& Next(const T& item, int steps = 1) const {
        int index = IndexOf(item);
        return AtWrapped(index < 0 ? 0 : index + steps);
    }

    const std::vector<T>& Items() const { return _items; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    std::vector<T> _items;
};

}  // namespace Platform

// Weak handles to engine-owned objects: a Ref reads as none once its target is really destroyed
// (the engine's "destroyed object compares to null"). Owners hold unique ownership elsewhere.
#pragma once

#include <cstddef>
#include <memory>

namespace Platform {

struct LifeAnchor {
    bool alive = true;
};

// Base of everything a Ref can point at. The anchor dies with the object (or earlier, when the
// engine marks it destroyed).
class Anchored {
public:
    Anchored() : _anchor(std::make_shared<LifeAnchor>()) {}
    Anchored(const Anchored&) : _anchor(std::make_shared<LifeAnchor>()) {}
    Anchored& operator=(const Anchored&) { return *this; }
    virtual ~Anchored() { _anchor->alive = false; }

    const std::shared_ptr<LifeAnchor>& Anchor() const { return _anchor; }
    bool IsAlive() const { return _anchor->alive; }

protected:
    void MarkDead() { _anchor->alive = false; }

private:
    std::shared_ptr<LifeAnchor> _anchor;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // U must derive from Anchored (through its base, so a kind with an Anchor() of its own still works);
    // interfaces use the two-argument form.
    template <typename U>
    Ref(U* p) : _anchor(p ? static_cast<const Anchored*>(p)->Anchor() : nullptr), _ptr(p) {}
    Ref(const std::shared_ptr<LifeAnchor>& anchor, T* p) : _anchor(p ? anchor : nullptr), _ptr(p) {}
    template <typename U>
    Ref(const Ref<U>& o) : _anchor(o.AnchorPtr()), _ptr(o.Unchecked()) {}

    T* Get() const { return (_anchor && _anchor->alive) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        _anchor.reset();
        _ptr = nullptr;
    }

    // Identity, even after death (for removing dead entries from containers).
    T* Unchecked() const { return _ptr; }
    const std::shared_ptr<LifeAnchor>& AnchorPtr() const { return _anchor; }

private:
    std::shared_ptr<LifeAnchor> _anchor;
    T* _ptr = nullptr;
};

// A handle typed as the pointer is (for places where the target type would be spelled twice).
template <typename T>
Ref<T> MakeRef(T* p) {
    return Ref<T>(p);
}

// Wraps a callback so it runs only while `owner` lives: tween and event callbacks must not reach into an
// object destroyed since they were made.
template <typename Owner, typename F>
auto Guarded(Owner* owner, F f) {
    return [ref = Ref<Owner>(owner), f]() {
        if (ref) f();
    };
}

}  // namespace Platform

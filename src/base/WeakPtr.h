#pragma once

#include <cassert>
#include <concepts>
#include <memory>

namespace velmora::base {

template <typename T> class WeakPtrFactory;

// A non-owning handle to an object with a single owner; it reads null once the object (its
// factory) is gone. Callbacks and tasks that outlive their owner hold it this way. Checked and
// dereferenced on the thread that owns the object. Objects owned through `std::shared_ptr` (the
// view tree) use `weak_from_this()` instead, which can also keep them alive during a call.
template <typename T> class WeakPtr {
public:
    WeakPtr() = default;
    // A handle to the same object seen as one of its bases (an interface it implements).
    template <typename Derived>
    requires std::convertible_to<Derived*, T*> WeakPtr(const WeakPtr<Derived>& other)
        : alive_(other.alive_), object_(other.object_) {}

    // The object, or null when it is gone.
    T* get() const { return alive_.expired() ? nullptr : object_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* object = get();
        assert(object != nullptr && "dereferenced a WeakPtr whose object is gone");
        return object;
    }
    T& operator*() const { return *operator->(); }

private:
    template <typename> friend class WeakPtr;
    friend class WeakPtrFactory<T>;
    WeakPtr(std::weak_ptr<const void> alive, T* object)
        : alive_(std::move(alive)), object_(object) {}

    std::weak_ptr<const void> alive_;
    T* object_ = nullptr;
};

// Hands out `WeakPtr`s to its owner. Declare it as the owner's last member, so that handles read
// null before any other member is destroyed.
template <typename T> class WeakPtrFactory {
public:
    explicit WeakPtrFactory(T* owner) : owner_(owner) { assert(owner != nullptr); }
    WeakPtrFactory(const WeakPtrFactory&) = delete;
    WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;

    // A handle that reads the owner until this factory is destroyed or invalidated.
    WeakPtr<T> weak() const { return WeakPtr<T>(alive_, owner_); }

    // Makes every handle given out so far read null; later handles work again.
    void invalidate() { alive_ = std::make_shared<const char>(0); }

private:
    T* owner_;
    std::shared_ptr<const void> alive_ = std::make_shared<const char>(0);
};

} // namespace velmora::base

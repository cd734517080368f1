#pragma once
// Generation-checked handles. Every object and component owns a slot in one
// table; a Ref stores the slot index and the generation it saw, so a Ref to a
// destroyed target reads as null instead of dangling, and a reused slot is
// never mistaken for the old target.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace platform {

struct HandleId {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
    bool null() const { return index == 0; }
};

// Thrown when game code reaches through a null or stale Ref. The frame loop
// catches it around every component call, logs it with the component's name
// and goes on with the next call, so one broken reference never stops the game.
class NullReference : public std::runtime_error {
public:
    explicit NullReference(const std::string& what) : std::runtime_error(what) {}
};

class Handled {
public:
    Handled();
    virtual ~Handled();
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;

    HandleId handleId() const { return id_; }

private:
    HandleId id_;
};

namespace detail {
Handled* ResolveHandle(HandleId id);
[[noreturn]] void ThrowNullReference(const char* typeName);
}  // namespace detail

class GameObject;
class Transform;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Handled*>(target)->handleId() : HandleId{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(detail::ResolveHandle(id_)); }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    HandleId id() const { return id_; }

private:
    T* checked() const {
        T* p = get();
        if (!p) detail::ThrowNullReference(typeid(T).name());
        return p;
    }
    HandleId id_;
};

}  // namespace platform

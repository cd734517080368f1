#pragma once
// Events of user-interface controls (a button's click, a slider's or a
// dropdown's value change). Two kinds of listener:
//  - persistent calls, written in the scene file as a list of
//      {"target": {"ref": "id"}, "method": "Name", "args": [1, "text", true, {"ref": "id"}]}
//    optionally with "type": "GameManager" (which component of the target
//    object) and "dynamic": true (the event's own value is passed as the last
//    argument). The target may name a component or an object; for an object the
//    first component whose type has the method is used, and "SetActive" with
//    one bool calls the object's own SetActive. The loader checks that the
//    method exists and takes that many arguments, so a typo is a load error;
//  - run-time listeners added by code with AddListener.
// Invoke calls the persistent calls in file order, then the run-time listeners
// in the order they were added. Copying an event (Instantiate) copies only its
// persistent calls: run-time listeners capture the original's objects.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Registry.h"

namespace platform::ui {

struct PersistentCall {
    Ref<Component> target;         // whose registered method is called
    Ref<GameObject> targetObject;  // set instead for the object's own SetActive
    std::string method;
    std::vector<data::ArgValue> args;
    bool dynamic = false;  // append the event's value to `args`
    std::string type;      // component type named in the file, or empty
};

using ListenerId = std::uint32_t;

class UIEventBase {
public:
    UIEventBase() = default;
    UIEventBase(const UIEventBase& other) : persistentCalls(other.persistentCalls) {}
    UIEventBase& operator=(const UIEventBase& other) {
        if (this != &other) persistentCalls = other.persistentCalls;  // run-time listeners stay
        return *this;
    }
    UIEventBase(UIEventBase&&) = default;
    UIEventBase& operator=(UIEventBase&&) = default;

    std::vector<PersistentCall> persistentCalls;
    int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }

protected:
    // A call whose target is gone is skipped; a listener that throws is logged
    // and the others still run.
    void InvokePersistent(std::span<const data::ArgValue> eventArgs) const;
    static void Guarded(const std::function<void()>& fn);
};

template <class... A>
class UIEvent : public UIEventBase {
public:
    using Listener = std::function<void(A...)>;

    UIEvent() = default;
    UIEvent(const UIEvent& other) : UIEventBase(other) {}
    UIEvent& operator=(const UIEvent& other) {
        UIEventBase::operator=(other);
        return *this;
    }
    UIEvent(UIEvent&&) = default;
    UIEvent& operator=(UIEvent&&) = default;

    ListenerId AddListener(Listener fn) { return Add(std::move(fn), Ref<Component>{}, false); }
    // Skipped once `owner` is destroyed, so a listener never runs on a dead component.
    ListenerId AddListener(const Component& owner, Listener fn) {
        return Add(std::move(fn), Ref<Component>(const_cast<Component*>(&owner)), true);
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    // Run-time listeners only; persistent calls are scene data.
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(A... args) {
        if (!persistentCalls.empty()) {
            const data::ArgValue values[] = {data::ArgValue{}, ToArg(args)...};
            InvokePersistent(std::span<const data::ArgValue>(values + 1, sizeof...(A)));
        }
        // Listeners added or removed while this runs take effect from the next call.
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            if (e.owned && !e.owner) continue;
            Guarded([&] { e.fn(args...); });
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        Ref<Component> owner;
        bool owned;
    };
    ListenerId Add(Listener fn, Ref<Component> owner, bool owned) {
        if (!fn) return 0;
        listeners_.push_back({++nextId_, std::move(fn), owner, owned});
        return nextId_;
    }
    template <class T>
    static data::ArgValue ToArg(const T& v) {
        if constexpr (std::is_same_v<T, bool>) return v;
        else if constexpr (std::is_integral_v<T>) return static_cast<int>(v);
        else if constexpr (std::is_floating_point_v<T>) return static_cast<float>(v);
        else return std::string(v);
    }

    std::vector<Entry> listeners_;
    ListenerId nextId_ = 0;
};

}  // namespace platform::ui

namespace platform::data {

namespace detail {
// Shared by every UIEvent<...>: reads the persistent call list and defers the
// target checks until the file's ids are known. `eventArgs` is how many values
// the event itself passes (used with "dynamic": true).
void ReadPersistentCalls(const Json& j, std::vector<ui::PersistentCall>& calls, std::size_t eventArgs,
                         ReadContext& ctx);
Json WritePersistentCalls(const std::vector<ui::PersistentCall>& calls);
void RemapPersistentCalls(std::vector<ui::PersistentCall>& calls, const RefRemap& map);
}  // namespace detail

template <class... A>
struct FieldCodec<ui::UIEvent<A...>> {
    static void Read(const Json& j, ui::UIEvent<A...>& e, ReadContext& ctx) {
        detail::ReadPersistentCalls(j, e.persistentCalls, sizeof...(A), ctx);
    }
    static Json Write(const ui::UIEvent<A...>& e) { return detail::WritePersistentCalls(e.persistentCalls); }
    static void Remap(ui::UIEvent<A...>& e, const RefRemap& map) {
        detail::RemapPersistentCalls(e.persistentCalls, map);
    }
};

}  // namespace platform::data

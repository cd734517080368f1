#pragma once
// The services call back on their own thread. Every handler of the ad
// components goes through one of these: it posts the work to the main thread,
// where it runs at the start of the next frame, and only if its component is
// still alive then (a scene unloaded meanwhile simply drops it).
#include <utility>

#include "platform/app/MainThreadQueue.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/World.h"

template <class T>
class MainThreadHandoff {
public:
    MainThreadHandoff() = default;
    // On the main thread, while `target` is alive.
    explicit MainThreadHandoff(T& target) : queue_(&target.world().mainThread), target_(&target) {}

    // From any thread.
    template <class F>
    void operator()(F&& work) const {
        if (!queue_) return;
        queue_->Post([target = target_, work = std::forward<F>(work)]() mutable {
            if (T* t = target.get()) work(*t);
        });
    }

private:
    platform::MainThreadQueue* queue_ = nullptr;
    platform::Ref<T> target_;
};

#pragma once
// The scene's components of one kind, as FindObjectsOfType gives them, walked
// for again only when the tree changed: the bots and the subtitles ask every
// frame, and a walk of every object with a cast per component each time was
// the largest single cost of an autoplay.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

template <class T>
class SceneComponents {
public:
    // The live ones on objects active in the hierarchy, in the walk's order.
    std::vector<T*> Active(World& world) {
        std::vector<T*> out;
        ForEachActive(world, [&](T& t) { out.push_back(&t); });
        return out;
    }

    // The same without building a list; `fn` must not change the tree.
    template <class F>
    void ForEachActive(World& world, F&& fn) {
        Refresh(world);
        for (const Ref<T>& ref : all_)
            if (T* t = ref.get(); t && !t->destroyPending() && !t->gameObject().destroyPending() &&
                                  t->gameObject().activeInHierarchy())
                fn(*t);
    }

private:
    void Refresh(World& world) {
        if (world_ == &world && version_ == world.structureVersion() && found_) return;
        all_.clear();
        // Inactive ones too, so one switched on later needs no new walk.
        for (T* t : world.FindObjectsOfType<T>(true)) all_.emplace_back(t);
        world_ = &world;
        version_ = world.structureVersion();
        found_ = true;
    }

    std::vector<Ref<T>> all_;
    const World* world_ = nullptr;
    std::uint64_t version_ = 0;
    bool found_ = false;
};

// FindWithTag's answer, walked for again only when the tree changed. A tag
// given at run time to an object already in the tree is not seen until the
// tree changes; one taken away is.
class SceneTagged {
public:
    explicit SceneTagged(std::string tag) : tag_(std::move(tag)) {}

    GameObject* First(World& world) {
        if (world_ != &world || version_ != world.structureVersion() || !found_) {
            all_.clear();
            for (GameObject* o : world.AllObjects())
                if (o->tag == tag_) all_.emplace_back(o);
            world_ = &world;
            version_ = world.structureVersion();
            found_ = true;
        }
        for (const Ref<GameObject>& ref : all_)
            if (GameObject* o = ref.get();
                o && o->tag == tag_ && !o->destroyPending() && o->activeInHierarchy())
                return o;
        return nullptr;
    }

private:
    std::string tag_;
    std::vector<Ref<GameObject>> all_;
    const World* world_ = nullptr;
    std::uint64_t version_ = 0;
    bool found_ = false;
};

}  // namespace platform

/*
 * Owns the game objects, drives their components' lifecycle and runs the frame. Objects are built
 * dormant; Attach puts them in a scene and activates them, which runs Awake and OnEnable and
 * enters components in the hook lists that Step walks. Destroy and LoadScene only record a
 * request, which Step carries out after the frame's update hooks. The hook lists hold raw
 * pointers, so a disabled component leaves a null hole that CompactLive removes later.
 */
#include "platform/scene/World.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/storage/PersistedStore.h"
#include "platform/util/Demangle.h"

namespace platform {

World::World(WorldConfig config) : rng_(config.seed) {
    app.assetsDir = config.assetsDir.empty() ? std::filesystem::path(NL_ASSETS_DIR) : config.assetsDir;
    app.dataDir = config.dataDir;
    app.platform = config.platform;
    app.headless = config.headless;
    // The owner comes as a handle because it may be gone by the time its routine fails; in that
    // case nothing is logged.
    routines_.onError = [this](HandleId owner, std::exception_ptr e) {
        auto* c = static_cast<Component*>(detail::ResolveHandle(owner));
        if (c) LogException(*c, "routine", e);
    };
}

World::~World() {
    // Subsystems go last: components reach them in OnDisable/OnDestroy.
    routines_.StopAll();
    // Two passes, so each root's OnDestroy runs while the other roots still exist in memory. Both
    // walk a copy because DeleteTree edits roots_.
    for (GameObject* root : std::vector<GameObject*>(roots_)) DestroyNow(*root);
    for (GameObject* root : std::vector<GameObject*>(roots_)) DeleteTree(root);
    // Drops what was never attached to the tree, such as dormant objects, which the root walk
    // cannot reach.
    objects_.clear();
    subsystems_.clear();
}

// ---- objects ----------------------------------------------------------------

GameObject* World::CreateDormant(std::string name) {
    // The object is owned by objects_ from here on, but it is in no scene and not in roots_, and
    // no hook runs until Attach.
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    // The size before the push is the slot the object is about to take. DeleteTree uses it to
    // remove the object without a search.
    objectIndex_[raw] = objects_.size();
    objects_.push_back(std::move(object));
    return raw;
}

// Frees a subtree, children first, without calling any hook. For objects that have been active,
// DestroyNow must run before it.
void World::DeleteTree(GameObject* object) {
    ++structureVersion_;
    // A copy, because each child detaches itself from this very list as it is deleted.
    for (Transform* child : std::vector<Transform*>(object->transform().children()))
        DeleteTree(&child->gameObject());
    object->transform().DetachFromParent();
    roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    auto it = objectIndex_.find(object);
    if (it == objectIndex_.end()) return;
    const std::size_t index = it->second;
    objectIndex_.erase(it);
    // The last object fills the gap, so removal costs the same at any size. With five objects and
    // index 1 deleted, the object at 4 moves to 1, its index entry is corrected, and pop_back
    // frees the deleted one. The order of objects_ therefore means nothing.
    if (index != objects_.size() - 1) {
        std::swap(objects_[index], objects_.back());
        objectIndex_[objects_[index].get()] = index;
    }
    objects_.pop_back();
}

void World::DiscardDormant(GameObject* root) {
    if (root) DeleteTree(root);
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    GameObject* o = CreateDormant(std::move(name));
    Attach(o, parent ? parent->gameObject().scene() : activeScene_, parent);
    return o;
}

// Turns a dormant tree into a live one. Expects a root that has no parent yet and is not in
// roots_.
void World::Attach(GameObject* root, SceneId scene, Transform* parent) {
    ++structureVersion_;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.attached_ = true;
        o.scene_ = scene;
        for (Transform* child : o.transform().children()) mark(child->gameObject());
    };
    // The whole subtree is marked before activation, since ActivateTree skips objects that are not
    // attached.
    mark(*root);
    if (parent) {
        root->transform().parent_ = parent;
        parent->children_.push_back(&root->transform());
        // The link was set directly rather than through SetParent, so cached world poses have to
        // be invalidated by hand.
        root->transform().MarkStale();
    } else {
        roots_.push_back(root);
    }
    // Comes last, so that Awake and OnEnable find scene, parent and root list already in place.
    if (root->activeInHierarchy()) ActivateTree(*root);
}

// Works in three stages: copy the tree while dormant, redirect references, then attach. No hook of
// the copy runs before the last stage. Objects and components already marked for destruction are
// left out.
GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    data::RefRemap remap;
    std::vector<Component*> created;
    std::function<GameObject*(const GameObject&)> copy = [&](const GameObject& from) {
        GameObject* to = CreateDormant(from.name);
        to->tag = from.tag;
        to->layer = from.layer;
        to->activeSelf_ = from.activeSelf_;
        to->transform().localPosition_ = from.transform().localPosition();
        to->transform().localRotation_ = from.transform().localRotation();
        to->transform().localScale_ = from.transform().localScale();
        to->transform().MarkStale();
        // Pairs each original with its copy. The map must be complete before fields are rewritten,
        // because a component may refer to an object that is copied after it.
        remap.map[&from] = to;
        for (const auto& c : from.components()) {
            if (c->destroyPending()) continue;
            std::unique_ptr<Component> clone = data::CloneComponent(*c);
            if (!clone) {
                log::Error("Instantiate: {} on '{}' is not a registered type and was not copied",
                           c->typeName(), from.name);
                continue;
            }
            // Wired up directly instead of through OnComponentAdded, so Awake waits for Attach.
            clone->owner_ = to;
            clone->world_ = this;
            clone->enabled_ = c->enabled();
            remap.map[c.get()] = clone.get();
            created.push_back(clone.get());
            to->components_.push_back(std::move(clone));
        }
        for (Transform* child : from.transform().children()) {
            if (child->gameObject().destroyPending()) continue;
            GameObject* childCopy = copy(child->gameObject());
            childCopy->transform().parent_ = &to->transform();
            to->transform().children_.push_back(&childCopy->transform());
            childCopy->transform().MarkStale();
        }
        return to;
    };
    GameObject* root = copy(original);
    // Only a copy without a parent is renamed: "Coin" becomes "Coin(Clone)", while a copy placed
    // under a parent stays "Coin".
    if (!parent) root->name += "(Clone)";
    // Runs before Attach, so Awake already sees the redirected references. Types without registry
    // information are passed over.
    for (Component* c : created)
        if (const data::TypeInfo* info = data::Registry::Global().Find(typeid(*c)))
            for (const auto& f : info->fields) f.remap(*c, remap);
    Attach(root, parent ? parent->gameObject().scene() : activeScene_, parent);
    return root;
}

GameObject* World::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    // Placed before Awake runs, so the copy's components see where they are.
    const bool wasActive = original.activeSelf();
    // Written straight to the field rather than through SetActive, so the original's own hooks do
    // not fire. The copy inherits the false flag, and Attach therefore leaves it asleep.
    const_cast<GameObject&>(original).activeSelf_ = false;
    GameObject* copy = Instantiate(original, parent);
    const_cast<GameObject&>(original).activeSelf_ = wasActive;
    // These are world values; under a parent they are converted into its space, which is why the
    // copy has to be attached first.
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    // If the original was active, this is the call that runs Awake and OnEnable on the copy.
    copy->SetActive(wasActive);
    return copy;
}

GameObject* World::InstantiatePrefab(const std::string& prefabPath, Transform* parent) {
    data::LoadError error;
    GameObject* root = data::BuildPrefab(*this, prefabPath, error);
    if (!root) {
        log::Error("{}", error.ToString());
        return nullptr;
    }
    Attach(root, parent ? parent->gameObject().scene() : activeScene_, parent);
    return root;
}

// Marks the whole subtree at once, so searches stop finding it, but leaves hooks and memory to
// ProcessDestroys. Only the top object is queued because its children go with it. A repeated call
// does nothing.
void World::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroyPending_ = true;
        for (Transform* child : o.transform().children()) mark(child->gameObject());
    };
    mark(*object);
    destroyObjects_.push_back(object);
}

void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0) return Destroy(object);
    // Due in scaled game time: at time 10 a delay of 2.5 gives 12.5, and a time scale of 0 holds
    // it back. Until then the object is not marked and keeps running.
    delayedDestroys_.push_back({object, time.time + delaySeconds});
}

void World::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    destroyComponents_.push_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The mark applies to the whole tree the object belongs to, since UnloadActiveScene decides
    // root by root.
    GameObject* root = &object->transform().root()->gameObject();
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.scene_ = kPersistentScene;
        for (Transform* child : o.transform().children()) mark(child->gameObject());
    };
    mark(*root);
}

void World::Visit(GameObject& object, bool includeInactive,
                  const std::function<bool(GameObject&)>& fn) const {
    // Returns through `fn`: false stops the walk of this root.
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        // True passes over this object and its children while the walk goes on with its siblings;
        // false would end the walk.
        if (o.destroyPending_ || !o.attached_) return true;
        // The object's own flag is enough when the walk starts at a root, because an inactive
        // parent has already cut off its branch.
        if (!includeInactive && !o.activeSelf_) return true;
        if (!fn(o)) return false;
        for (Transform* child : o.transform().children())
            if (!walk(child->gameObject())) return false;
        return true;
    };
    walk(object);
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    for (GameObject* root : roots_) {
        Visit(*root, false, [&](GameObject& o) {
            if (o.tag == tag) found = &o;
            return found == nullptr;
        });
        // Returning false from the visitor ends only the current root's walk, so the loop over
        // roots needs its own stop.
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* root : roots_)
        Visit(*root, false, [&](GameObject& o) {
            if (o.tag == tag) out.push_back(&o);
            return true;
        });
    return out;
}

GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // For "A/B/C" the roots are matched against "A" and Transform::Find gets "B/C". If that
        // leads nowhere, or to an inactive object, the next root named "A" is tried.
        const auto slash = nameOrPath.find('/');
        const std::string_view head = nameOrPath.substr(0, slash);
        for (GameObject* root : roots_)
            if (root->name == head && root->activeInHierarchy() && !root->destroyPending_)
                if (Transform* t = root->transform().Find(nameOrPath.substr(slash + 1)))
                    if (t->gameObject().activeInHierarchy()) return &t->gameObject();
        return nullptr;
    }
    GameObject* found = nullptr;
    for (GameObject* root : roots_) {
        Visit(*root, false, [&](GameObject& o) {
            if (o.name == nameOrPath) found = &o;
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    // Includes inactive objects, but still leaves out those marked for destruction.
    for (GameObject* root : roots_)
        Visit(*root, true, [&](GameObject& o) {
            out.push_back(&o);
            return true;
        });
    return out;
}

// ---- lifecycle ----------------------------------------------------------------

void World::LogException(Component& c, const char* what, std::exception_ptr e) {
    // Kept for thrown values that do not derive from std::exception. Rethrowing is the way to
    // reach the message inside an exception_ptr.
    std::string message = "unknown exception";
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        message = ex.what();
    } catch (...) {
    }
    log::Error("{} of {} on '{}' failed: {}", what, c.typeName(), c.gameObject().name, message);
}

// Wakes a subtree from the top down: each component gets Awake and then OnEnable before the next
// one, and an object's components come before its children. A disabled component still gets Awake.
void World::ActivateTree(GameObject& object) {
    if (!object.activeSelf_ || object.destroyPending_ || !object.attached_) return;
    // Components added by Awake/OnEnable are handled by OnComponentAdded; iterate by index.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy()) return;  // a hook switched the object off
        Component& c = *object.components_[i];
        if (c.destroyPending_) continue;
        if (!c.awoken_) {
            // Set before the call, so a hook that switches the object off and on again cannot
            // cause a second Awake.
            c.awoken_ = true;
            SafeCall(c, "Awake", [&] { c.Awake(); });
        }
        // Checked again because Awake may have disabled the component, enabled it already, or
        // switched the object off.
        if (c.enabled_ && !c.enabledCalled_ && object.activeInHierarchy()) EnableComponent(c);
    }
    // Hooks may add or move children, so the loop runs over a copy and checks the parent's state
    // before each child.
    for (Transform* child : std::vector<Transform*>(object.transform().children()))
        if (object.activeInHierarchy()) ActivateTree(child->gameObject());
}

// Goes by enabledCalled_, not by the current flags, so OnDisable runs exactly for the components
// whose OnEnable is still open.
void World::DeactivateTree(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enabledCalled_) DisableComponent(c);
    }
    for (Transform* child : std::vector<Transform*>(object.transform().children()))
        DeactivateTree(child->gameObject());
}

namespace {
constexpr unsigned char kHookBits[3] = {1, 2, 4};  // Component::k*Hook by list
}  // namespace

// Enters the component in the lists before calling OnEnable, so that a component disabling itself
// in that hook is taken out again properly.
void World::EnableComponent(Component& c) {
    c.enabledCalled_ = true;
    for (int h = 0; h < 3; ++h) {
        if (c.noHooks_ & kHookBits[h]) continue;
        // Remembering the slot lets DisableComponent clear the entry without searching the list.
        c.hookIndex_[h] = static_cast<int>(hookLists_[h].size());
        hookLists_[h].push_back(&c);
    }
    // Start is owed once in a component's life, so enabling it again after Start does not queue
    // it.
    if (!c.started_) pendingStart_.push_back(&c);
    SafeCall(c, "OnEnable", [&] { c.OnEnable(); });
}

void World::DisableComponent(Component& c) {
    c.enabledCalled_ = false;
    for (int h = 0; h < 3; ++h) {
        std::vector<Component*>& list = hookLists_[h];
        const int i = c.hookIndex_[h];
        if (i >= 0 && i < static_cast<int>(list.size()) && list[i] == &c) {
            // A hole instead of an erase: RunUpdates may be walking this list, and shifting the
            // entries would make it skip a component.
            list[i] = nullptr;
            liveHoles_ = true;
        }
        c.hookIndex_[h] = -1;
    }
    // Disabling ends the component's routines, and enabling it again does not bring them back.
    routines_.StopOwnedBy(c.handleId());
    SafeCall(c, "OnDisable", [&] { c.OnDisable(); });
}

// Compares effective activity before and after a change. Switching on a child under an inactive
// parent leaves both values false, so no hook runs.
void World::OnActiveChanged(GameObject& object, bool wasActive) {
    if (!object.attached_) return;
    const bool now = object.activeInHierarchy();
    if (wasActive && !now) DeactivateTree(object);
    else if (!wasActive && now) ActivateTree(object);
}

void World::OnComponentEnabledChanged(Component& c) {
    // For a dormant or inactive object the flag alone is enough; ActivateTree reads it when the
    // time comes.
    if (!c.owner_->attached_ || !c.owner_->activeInHierarchy() || c.destroyPending_) return;
    if (c.enabled_ && !c.enabledCalled_) {
        if (!c.awoken_) {
            c.awoken_ = true;
            SafeCall(c, "Awake", [&] { c.Awake(); });
        }
        // Asked again, because Awake may have changed the component's enabled state.
        if (c.enabled_ && !c.enabledCalled_) EnableComponent(c);
    } else if (!c.enabled_ && c.enabledCalled_) {
        DisableComponent(c);
    }
}

void World::OnComponentAdded(Component& c) {
    ++structureVersion_;
    // On a dormant or inactive object, Awake is left to the ActivateTree call that later wakes it.
    if (!c.owner_->attached_ || !c.owner_->activeInHierarchy()) return;
    c.awoken_ = true;
    SafeCall(c, "Awake", [&] { c.Awake(); });
    if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy()) EnableComponent(c);
}

void World::OnParentChanged(GameObject& object, Transform* oldParent) {
    ++structureVersion_;
    if (!object.attached_) return;
    Transform* parent = object.transform().parent();
    // Keeps roots_ equal to the attached objects without a parent. Moving from one parent to
    // another touches neither line.
    if (!oldParent && parent) roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
    if (oldParent && !parent) roots_.push_back(&object);
    // The subtree takes over the new parent's scene, so moving it under a persistent object makes
    // it persistent as well. An object that becomes a root keeps the scene it had.
    if (parent) {
        const SceneId scene = parent->gameObject().scene_;
        std::function<void(GameObject&)> mark = [&](GameObject& o) {
            o.scene_ = scene;
            for (Transform* child : o.transform().children()) mark(child->gameObject());
        };
        mark(object);
    }
}

void World::RunPendingStarts() {
    // Start may enable more components; they join this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        // A component disabled before its Start stays queued and gets it after being enabled
        // again. Enabling may have queued it twice; started_ makes the second entry harmless.
        if (!c || c->started_ || !c->enabledCalled_ || c->destroyPending_) continue;
        c->started_ = true;
        SafeCall(*c, "Start", [&] { c->Start(); });
    }
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](const Ref<Component>& r) {
                                           Component* c = r.get();
                                           return !c || c->started_;
                                       }),
                        pendingStart_.end());
}

void World::RunUpdates(int hook, void (Component::*call)(), const char* what) {
    // Components enabled by a hook wait for the next pass, as before.
    std::vector<Component*>& list = hookLists_[hook];
    // The count is fixed up front, but entries are read by index each time, since a hook may
    // append to the list and move its storage.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Skips holes as well as components still waiting for Start, so no update hook runs before
        // Start.
        if (!c || !c->started_) continue;
        SafeCall(*c, what, [&] { (c->*call)(); });
        // The slot is compared again because the hook may have disabled and re-enabled its
        // component, which then sits in a new slot whose index must not be cleared.
        if ((c->noHooks_ & kHookBits[hook]) && list[i] == c) {
            // The base hook ran: nothing to call here again.
            list[i] = nullptr;
            c->hookIndex_[hook] = -1;
            liveHoles_ = true;
        }
    }
}

// Closes the holes while keeping the order: [A, null, B] becomes [A, B], and B's stored index goes
// from 2 to 1. It moves entries, so it must not run while RunUpdates is walking a list.
void World::CompactLive() {
    if (!liveHoles_) return;
    for (int h = 0; h < 3; ++h) {
        std::vector<Component*>& list = hookLists_[h];
        std::size_t out = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[out] = list[i];
            list[out]->hookIndex_[h] = static_cast<int>(out);
            ++out;
        }
        list.resize(out);
    }
    liveHoles_ = false;
}

// ---- delayed calls ----------------------------------------------------------------

void World::InvokeLater(Component& owner, std::string method, float delay) {
    // Negative delays count as 0. The current frame number is stored too, so even a call with no
    // delay waits for a later frame.
    invokes_.push_back({owner.handleId(), std::move(method), time.time + std::max(0.0f, delay),
                        time.frameCount, false});
}

void World::CancelInvokes(Component& owner, std::string_view method) {
    // An empty name matches each of the owner's calls. Entries are only flagged, not erased,
    // because this may be called from inside RunInvokes.
    for (InvokeEntry& e : invokes_)
        if (e.owner == owner.handleId() && (method.empty() || e.method == method)) e.cancelled = true;
}

bool World::IsInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner == owner.handleId() && e.method == method;
    });
}

void World::RunInvokes() {
    // Calls scheduled by a running call lie beyond this count and are left for a later pass.
    const std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled || time.time < invokes_[i].fireAt ||
            time.frameCount <= invokes_[i].afterFrame)
            continue;
        // Flagged before the call, so the entry fires once, IsInvoking no longer reports it, and
        // the method can schedule itself again.
        invokes_[i].cancelled = true;
        const InvokeEntry entry = invokes_[i];  // the call may add invokes
        auto* target = static_cast<Component*>(detail::ResolveHandle(entry.owner));
        if (!target || target->destroyPending_) continue;
        SafeCall(*target, "Invoke", [&] { data::CallMethod(*target, entry.method); });
    }
    // Removes fired and cancelled entries together with those whose owner no longer exists.
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const InvokeEntry& e) {
                                      return e.cancelled || !detail::ResolveHandle(e.owner);
                                  }),
                   invokes_.end());
}

// ---- destruction ----------------------------------------------------------------

void World::DestroyNow(GameObject& object) {
    // The whole subtree gets OnDisable before the first OnDestroy. Memory is not released here;
    // DeleteTree does that afterwards.
    DeactivateTree(object);
    std::function<void(GameObject&)> finish = [&](GameObject& o) {
        o.destroyPending_ = true;
        for (auto& c : o.components_) {
            // Catches routines started after the component was disabled, for example inside
            // OnDisable.
            routines_.StopOwnedBy(c->handleId());
            // Only components that had Awake get OnDestroy, and clearing the flag first keeps it
            // to a single call.
            if (c->awoken_) {
                c->awoken_ = false;
                SafeCall(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
        for (Transform* child : std::vector<Transform*>(o.transform().children()))
            finish(child->gameObject());
    };
    finish(object);
}

void World::DestroyComponentNow(Component& c) {
    ++structureVersion_;
    if (c.enabledCalled_) DisableComponent(c);
    routines_.StopOwnedBy(c.handleId());
    if (c.awoken_) {
        c.awoken_ = false;
        SafeCall(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    // The object owns the component through this list, so the erase frees it and c must not be
    // used afterwards.
    auto& list = c.owner_->components_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::unique_ptr<Component>& p) { return p.get() == &c; }),
               list.end());
}

void World::ProcessDestroys() {
    for (auto& d : delayedDestroys_)
        if (d.target && time.time >= d.at) {
            // Due objects join the normal queue and are therefore destroyed in this same pass.
            Destroy(d.target.get());
            d.target = nullptr;
        }
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [](const DelayedDestroy& d) { return !d.target; }),
                           delayedDestroys_.end());
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The queue is taken out before it is worked through, so hooks that destroy more fill a
        // fresh one, which the outer loop picks up. The clear gives the moved-from vector a known
        // empty state.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components)
            if (Component* c = ref.get()) DestroyComponentNow(*c);
        // Objects follow the components. Entries are handles, so one whose object has already been
        // freed resolves to null and is skipped.
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.get()) {
                DestroyNow(*o);
                DeleteTree(o);
            }
    }
    CompactLive();
}

// ---- scenes ----------------------------------------------------------------

void World::SetBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }

bool World::LoadBuildList() {
    std::string error;
    const auto file = app.assetsDir / "scenes" / "build.json";
    auto json = data::ParseJsonFile(file, error);
    if (!json) {
        log::Error("{}", error);
        return false;
    }
    if (!json->is_object() || !json->contains("scenes") || !(*json)["scenes"].is_array()) {
        log::Error("{}: expected an object with a \"scenes\" list", file.string());
        return false;
    }
    // Collected separately and moved in at the end, so a bad entry leaves the previous build list
    // in force.
    std::vector<std::string> list;
    for (const auto& s : (*json)["scenes"]) {
        if (!s.is_string()) {
            log::Error("{}: every entry of \"scenes\" must be a path", file.string());
            return false;
        }
        list.push_back(s.get<std::string>());
    }
    buildList_ = std::move(list);
    return true;
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        log::Error("scene {} is not in the build list ({} scenes)", buildIndex, sceneCountInBuildSettings());
        return;
    }
    // Only noted here and carried out by ProcessSceneLoad, so the calling component finishes its
    // frame. A later valid request in the same frame replaces this one.
    pendingLoad_ = buildIndex;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(int buildIndex) {
    auto load = std::make_shared<AsyncLoad>();
    load->buildIndex = buildIndex;
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        load->error = fmt::format("scene {} is not in the build list", buildIndex);
        log::Error("{}", load->error);
        // A bad index yields a finished load carrying an error, not a null pointer, so callers can
        // wait on the result in the same way.
        load->isDone = true;
        return load;
    }
    if (asyncLoad_ && !asyncLoad_->isDone) {
        // One background load at a time: a second request replaces the first.
        log::Warning("scene {} requested while scene {} is still loading; the earlier load is dropped",
                     buildIndex, asyncLoad_->buildIndex);
        asyncLoad_->error = "replaced by a later load";
        asyncLoad_->isDone = true;
    }
    asyncLoad_ = load;
    // The thread shares ownership of these and gets copies of the paths, but not the World. A
    // replaced load can thus finish reading on its own without touching the newer one.
    auto source = std::make_shared<data::SceneSource>();
    auto ready = std::make_shared<std::atomic<bool>>(false);
    asyncSource_ = source;
    asyncReady_ = ready;
    const std::filesystem::path file = app.assetsDir / buildList_[buildIndex];
    const std::filesystem::path assets = app.assetsDir;
    // Reading and parsing happen off the main thread; objects are built on it.
    std::thread([source, ready, load, file, assets] {
        data::LoadError error;
        if (!data::ParseScene(file, assets, *source, error)) source->error = error;
        // Progress stops at 0.9 once the file is parsed; ProcessSceneLoad sets 1.0 after the
        // objects are built.
        load->progress.store(0.9f);
        // Stored last: the main thread reads the source only after it sees true, and by then the
        // parse results are completely written.
        ready->store(true);
    }).detach();
    return load;
}

// Builds the new scene dormant before touching the old one, so a parse or build error leaves the
// running scene in place.
bool World::ReplaceScene(const data::SceneSource& source, int buildIndex) {
    if (source.error) {
        log::Error("{}", source.error->ToString());
        return false;
    }
    const SceneId id = nextSceneId_++;
    std::vector<GameObject*> roots;
    data::LoadError error;
    if (!data::BuildScene(*this, source, roots, error)) {
        log::Error("{}", error.ToString());
        return false;
    }
    // The old scene's OnDestroy hooks all run before the first Awake of the new one.
    UnloadActiveScene();
    // Set before the roots are attached, so objects created by their Awake hooks land in the new
    // scene.
    activeScene_ = id;
    activeBuildIndex_ = buildIndex;
    activeSceneName_ = source.name;
    for (GameObject* root : roots) Attach(root, id);
    // Told last, when the new roots are attached and active.
    for (auto& s : subsystems_) s->SceneChanged(*this);
    return true;
}

void World::UnloadActiveScene() {
    // Works on a copy, since DeleteTree edits roots_. Roots marked by DontDestroyOnLoad are passed
    // over with their whole tree.
    for (GameObject* root : std::vector<GameObject*>(roots_))
        if (root->scene_ != kPersistentScene) {
            DestroyNow(*root);
            DeleteTree(root);
        }
    // Delayed calls of persistent components survive the change; those whose owner was just freed
    // are dropped.
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const InvokeEntry& e) { return !detail::ResolveHandle(e.owner); }),
                   invokes_.end());
    delayedDestroys_.clear();
    CompactLive();
}

bool World::LoadSceneFile(const std::filesystem::path& file) {
    data::SceneSource source;
    data::LoadError error;
    if (!data::ParseScene(file.is_absolute() ? file : app.assetsDir / file, app.assetsDir, source, error)) {
        log::Error("{}", error.ToString());
        return false;
    }
    // A build index of -1 records that the scene was loaded by file and not from the build list.
    return ReplaceScene(source, -1);
}

bool World::LoadSceneIndexNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        log::Error("scene {} is not in the build list ({} scenes)", buildIndex, sceneCountInBuildSettings());
        return false;
    }
    data::SceneSource source;
    data::LoadError error;
    if (!data::ParseScene(app.assetsDir / buildList_[buildIndex], app.assetsDir, source, error)) {
        log::Error("{}", error.ToString());
        return false;
    }
    return ReplaceScene(source, buildIndex);
}

void World::ProcessSceneLoad() {
    if (pendingLoad_ >= 0) {
        const int index = pendingLoad_;
        // Cleared before loading, so a LoadScene call from an Awake in the new scene is kept for
        // the next frame. The return below leaves a finished background load waiting as well.
        pendingLoad_ = -1;
        LoadSceneIndexNow(index);
        return;
    }
    // A headless run is repeatable only if the scene appears in the first frame that
    // allows it, however long the reader thread takes: wait for the reader there.
    if (app.headless && asyncLoad_ && !asyncLoad_->isDone && asyncReady_ &&
        asyncLoad_->allowSceneActivation)
        while (!asyncReady_->load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    // A parsed scene can be held back for as long as allowSceneActivation is false.
    if (asyncLoad_ && !asyncLoad_->isDone && asyncReady_ && asyncReady_->load() &&
        asyncLoad_->allowSceneActivation) {
        // Held locally because hooks run by ReplaceScene may request another load, which
        // overwrites both members.
        auto load = asyncLoad_;
        auto source = asyncSource_;
        if (!ReplaceScene(*source, load->buildIndex))
            load->error = source->error ? source->error->ToString() : "the scene could not be built";
        load->progress.store(1.0f);
        // Set on failure too; the error field tells the two outcomes apart.
        load->isDone = true;
    }
}

// ---- frame ----------------------------------------------------------------

void World::Step(float dt) {
    if (!(dt >= 0)) dt = 0;  // NaN or negative steps are treated as no time
    time.unscaledDeltaTime = dt;
    time.unscaledTime += dt;
    // Only scaled time is capped: with dt 0.5, a maximum of 0.1 and a time scale of 2, game time
    // advances 0.2 while unscaled time advances 0.5. A negative scale counts as 0.
    const float step = std::min(dt, time.maximumDeltaTime) * std::max(0.0f, time.timeScale);
    time.deltaTime = step;
    time.time += step;
    ++time.frameCount;
    // Everything saved within one frame reaches the file as one transaction, so a
    // moment's writes (a level's progress and its coins) land together or not at all.
    if (store_) store_->BeginBatch();

    for (auto& s : subsystems_) s->FrameBegin(*this);
    mainThread.Drain();
    RunPendingStarts();

    // Fixed steps catch up with game time in 0.02 s steps.
    int steps = 0;
    // A game-time advance of 0.05 from zero with 0.02 steps runs two of them and leaves 0.01 for
    // later frames. The tiny tolerance keeps rounding from delaying a step that falls exactly on
    // the current time.
    while (time.fixedTime + time.fixedDeltaTime <= time.time + 1e-9 &&
           steps < time.maxFixedStepsPerFrame) {
        time.fixedTime += time.fixedDeltaTime;
        time.inFixedTimeStep = true;
        const float frameDelta = time.deltaTime;
        // Swapped for the duration of the step, so code reading deltaTime in FixedUpdate gets the
        // fixed length; the frame's value is put back afterwards.
        time.deltaTime = time.fixedDeltaTime;
        RunUpdates(0, &Component::FixedUpdate, "FixedUpdate");
        for (auto& s : subsystems_) s->FixedStep(*this, time.fixedDeltaTime);
        time.deltaTime = frameDelta;
        time.inFixedTimeStep = false;
        ++steps;
    }
    // When the step limit is reached, the backlog is dropped instead of piling up: at game time
    // 1.0 with 0.02 steps, a fixed time of 0.6 jumps to 0.98. The max keeps it from moving
    // backwards.
    if (steps == time.maxFixedStepsPerFrame) time.fixedTime = std::max(time.fixedTime, time.time - time.fixedDeltaTime);

    for (auto& s : subsystems_) s->PointerEvents(*this);
    // Components enabled by fixed steps or pointer events get their Start here, in time for this
    // frame's Update.
    RunPendingStarts();
    RunUpdates(1, &Component::Update, "Update");
    routines_.Tick(time);
    RunInvokes();
    for (auto& s : subsystems_) s->Tweens(*this);
    RunUpdates(2, &Component::LateUpdate, "LateUpdate");
    for (auto& s : subsystems_) s->LateFrame(*this);
    // Destruction waits until the update hooks and routines are done, and comes before scene
    // loading, so a new scene does not meet objects already given up.
    ProcessDestroys();
    ProcessSceneLoad();
    // Removes holes left by components that were disabled without being destroyed, including any
    // from the hooks of a scene just loaded.
    CompactLive();
    for (auto& s : subsystems_) s->FrameEnd(*this);
    if (store_) store_->EndBatch();
}

// ---- misc ----------------------------------------------------------------

storage::PersistedStore& World::store() {
    // Without an earlier SetStore, the first use opens a store under the name :memory: and keeps
    // it for later calls.
    if (!store_) store_ = storage::PersistedStore::Open(":memory:");
    return *store_;
}

void World::SetStore(std::unique_ptr<storage::PersistedStore> store) { store_ = std::move(store); }

int World::RandomRange(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns the lower bound and draws nothing from the generator, so
    // the later sequence is unaffected.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: a range of 0 to 3 yields 0, 1 or
    // 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(rng_);
}

float World::RandomRange(float minInclusive, float maxInclusive) {
    // Equal or reversed bounds are answered directly, again without advancing the generator.
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(rng_);
}

}  // namespace platform

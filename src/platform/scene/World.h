#pragma once
// The engine instance: the object tree of the loaded scenes, the clock, the
// frame loop, timed routines, scene loading and the facilities plugged in as
// subsystems. One World per run; tests make as many as they like.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/MainThreadQueue.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Subsystem.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"

namespace platform {

namespace storage {
class PersistedStore;
}
namespace data {
struct SceneSource;
}

struct WorldConfig {
    std::filesystem::path assetsDir;  // empty: the build's assets folder
    std::filesystem::path dataDir;    // empty: nothing is written to disk
    RuntimePlatform platform = RuntimePlatform::Desktop;
    bool headless = true;
    std::uint64_t seed = 1;
};

// A background scene load. Progress runs to 0.9 while the file is read and
// stays there until activation is allowed; isDone once the scene has replaced
// the old one (or the load failed, with `error` set).
struct AsyncLoad {
    int buildIndex = -1;
    std::atomic<float> progress{0};
    bool allowSceneActivation = true;
    bool isDone = false;
    std::string error;
};

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time time;
    Application app;
    MainThreadQueue mainThread;

    // ---- objects -----------------------------------------------------------
    // A new empty object in the active scene (or under `parent`); active at once.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Copies `original` with its children and registered component fields;
    // references inside the copied tree point at the copies.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // Builds a prefab file (path relative to the assets folder). Null and an
    // error in the log when the file is missing or broken.
    GameObject* InstantiatePrefab(const std::string& prefabPath, Transform* parent = nullptr);

    // Deferred to the end of the frame; the target is still there until then.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void Destroy(GameObject* object, float delaySeconds);
    // Keeps a root object (the object's root, if it is a child) across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // First object active in the hierarchy that has a T (components on
    // inactive objects are skipped unless asked).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // First active object with this name (or a '/' path from a root).
    GameObject* Find(std::string_view nameOrPath) const;
    // Every live object in hierarchy order, active or not.
    std::vector<GameObject*> AllObjects() const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Grows whenever an object joins or leaves the tree, moves in it, or gains
    // or loses a component: a list found by a walk stays good while it holds.
    std::uint64_t structureVersion() const { return structureVersion_; }

    // ---- scenes ------------------------------------------------------------
    // Scene files by build index, relative to the assets folder.
    void SetBuildList(std::vector<std::string> scenePaths);
    // Reads scenes/build.json from the assets folder. False and an error when broken.
    bool LoadBuildList();
    const std::vector<std::string>& buildList() const { return buildList_; }
    int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
    int activeSceneBuildIndex() const { return activeBuildIndex_; }
    const std::string& activeSceneName() const { return activeSceneName_; }
    SceneId activeSceneId() const { return activeScene_; }

    // Replaces the active scene at the end of the current frame.
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
    // Replaces the active scene right now with a scene file (tests, tools).
    // False, with the old scene kept and one error logged, when the file is broken.
    bool LoadSceneFile(const std::filesystem::path& file);
    bool LoadSceneIndexNow(int buildIndex);

    // ---- frame ----------------------------------------------------------------
    // One frame of `dt` real seconds.
    void Step(float dt);

    // ---- routines and delayed calls ----------------------------------------
    RoutineScheduler& routines() { return routines_; }
    void InvokeLater(Component& owner, std::string method, float delay);
    void CancelInvokes(Component& owner, std::string_view method = {});
    bool IsInvoking(const Component& owner, std::string_view method) const;

    // ---- facilities ---------------------------------------------------------
    template <class T, class... Args>
    T& AddSubsystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        subsystemIndex_[typeid(T)] = s.get();
        subsystems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetSubsystem() const {
        auto it = subsystemIndex_.find(typeid(T));
        return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The subsystem, added on first use.
    template <class T>
    T& Facility() {
        if (T* s = GetSubsystem<T>()) return *s;
        return AddSubsystem<T>();
    }

    // The player's saved data. An in-memory store until one is set.
    storage::PersistedStore& store();
    void SetStore(std::unique_ptr<storage::PersistedStore> store);

    // Seeded randomness, so a scripted run repeats exactly.
    std::mt19937_64& rng() { return rng_; }
    int RandomRange(int minInclusive, int maxExclusive);
    float RandomRange(float minInclusive, float maxInclusive);

    const std::filesystem::path& assetsDir() const { return app.assetsDir; }
    std::filesystem::path AssetPath(const std::string& relative) const { return app.assetsDir / relative; }

    // ---- used by the engine itself -----------------------------------------
    // Puts a tree built by the loader into the scene and runs Awake/OnEnable.
    void Attach(GameObject* root, SceneId scene, Transform* parent = nullptr);
    // Creates an object that stays dormant until attached (the loader builds
    // whole scenes this way so a broken file never half-loads).
    GameObject* CreateDormant(std::string name);
    // Deletes a dormant tree without any lifecycle calls.
    void DiscardDormant(GameObject* root);
    void OnActiveChanged(GameObject& object, bool wasActive);
    void OnComponentEnabledChanged(Component& component);
    void OnComponentAdded(Component& component);
    void OnParentChanged(GameObject& object, Transform* oldParent);
    // Calls one lifecycle hook; an exception is logged and swallowed.
    template <class F>
    void SafeCall(Component& c, const char* what, F&& f);

private:
    struct InvokeEntry {
        HandleId owner;
        std::string method;
        double fireAt = 0;
        std::int64_t afterFrame = 0;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> target;
        double at = 0;
    };

    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RunPendingStarts();
    void RunUpdates(int hook, void (Component::*call)(), const char* what);
    void RunInvokes();
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void DeleteTree(GameObject* object);
    void ProcessSceneLoad();
    bool ReplaceScene(const data::SceneSource& source, int buildIndex);
    void UnloadActiveScene();
    void CompactLive();
    void LogException(Component& c, const char* what, std::exception_ptr e);
    void Visit(GameObject& object, bool includeInactive,
               const std::function<bool(GameObject&)>& fn) const;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::unordered_map<const GameObject*, std::size_t> objectIndex_;
    std::vector<GameObject*> roots_;
    // Enabled components by frame hook (fixed, frame, late), in the order they
    // were enabled; a component leaves a list once its hook proves empty.
    // Null holes until compaction.
    std::vector<Component*> hookLists_[3];
    bool liveHoles_ = false;
    std::uint64_t structureVersion_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<InvokeEntry> invokes_;
    RoutineScheduler routines_;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unordered_map<std::type_index, Subsystem*> subsystemIndex_;

    std::vector<std::string> buildList_;
    int activeBuildIndex_ = -1;
    std::string activeSceneName_;
    SceneId activeScene_ = 0;
    SceneId nextSceneId_ = 1;
    int pendingLoad_ = -1;
    std::shared_ptr<AsyncLoad> asyncLoad_;
    std::shared_ptr<data::SceneSource> asyncSource_;
    std::shared_ptr<std::atomic<bool>> asyncReady_;

    std::unique_ptr<storage::PersistedStore> store_;
    std::mt19937_64 rng_;
};

template <class F>
void World::SafeCall(Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (...) {
        LogException(c, what, std::current_exception());
    }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    for (GameObject* root : roots_) {
        Visit(*root, includeInactive, [&](GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* root : roots_)
        Visit(*root, includeInactive, [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
    return out;
}

}  // namespace platform

#pragma once
// The engine: owns the scene objects, runs the frame loop, makes objects from templates and
// switches scenes. One engine exists at a time; Engine::Get() reaches it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/GameObject.h"
#include "platform/MainThreadQueue.h"
#include "platform/RoutineScheduler.h"
#include "platform/Time.h"

namespace platform {

// A background scene load. Progress stops at 0.9 until activation is allowed, as players see
// on a loading bar; the switch happens at the end of a frame.
struct SceneLoad {
    std::string sceneName;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class Engine {
public:
    using Builder = std::function<void(GameObject& root)>;
    using SceneBuilder = std::function<void(Engine&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& Get();

    TimeState time;
    RoutineScheduler routines;
    MainThreadQueue mainThread;

    // One frame: starts, fixed steps, Update, routines, posted actions, LateUpdate, destruction,
    // scene switches. realDelta is the real time since the last frame.
    void Frame(float realDelta);
    // Runs frames of the given length until the predicate holds or maxFrames pass.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, float frameTime = 1.0f / 30.0f);
    void RunFor(double seconds, float frameTime = 1.0f / 30.0f);

    // Objects.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject& object);
    // Finders see active objects only, as a player-facing scene query should.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // In the order of the objects' creation, then of the components on each object.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& [c, t] : ComponentsOfType<T>())
            if (!c->destroyed_ && Visible(*c->owner_, includeInactive)) return static_cast<T*>(t);
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& [c, t] : ComponentsOfType<T>())
            if (!c->destroyed_ && Visible(*c->owner_, includeInactive)) out.push_back(static_cast<T*>(t));
        return out;
    }
    size_t ObjectCount() const { return objects_.size(); }
    std::vector<GameObject*> RootObjects() const;

    // Templates: named builders. Instantiate makes "name(Clone)" under the parent.
    void RegisterTemplate(const std::string& name, Builder builder);
    bool HasTemplate(const std::string& name) const { return templates_.count(name) > 0; }
    GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);
    GameObject* Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation,
                            GameObject* parent = nullptr);

    // Scenes: named builders. Loading replaces every object not kept with DontDestroyOnLoad.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    void LoadScene(const std::string& name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    const std::string& ActiveScene() const { return activeScene_; }

    // Systems.
    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    // The system of the running engine, or null when no engine runs or it has none.
    template <typename T>
    static T* CurrentSystem() {
        Engine* e = Current();
        return e ? e->GetSystem<T>() : nullptr;
    }
    template <typename T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // App life.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Tells every component the app quits, then destroys every object.
    void Quit();
    // True while the app is shutting down: systems stop sending events to what is torn down.
    bool Quitting() const { return quitting_; }

private:
    friend class GameObject;
    friend class Component;

    // Objects made inside a construction scope wait for their lifecycle until it closes, so a
    // template's or scene's Awake calls see the whole hierarchy.
    struct ConstructionScope {
        explicit ConstructionScope(Engine& e) : engine(e) { ++engine.constructionDepth_; }
        ~ConstructionScope();
        Engine& engine;
    };

    // Every component of a type (as itself and as the type), whatever its object's state. The
    // scene is scanned again only after components were added or freed, so the many searches a
    // frame makes for the few components of a kind do not each walk thousands of objects.
    using TypedComponents = std::vector<std::pair<Component*, void*>>;
    template <typename T>
    const TypedComponents& ComponentsOfType() const {
        TypeIndexEntry& entry = typeIndex_[std::type_index(typeid(T))];
        if (entry.version != componentsVersion_) {
            entry.version = componentsVersion_;
            entry.found.clear();
            for (auto& o : objects_)
                for (auto& c : o->components_)
                    if (T* t = dynamic_cast<T*>(c.get())) entry.found.emplace_back(c.get(), t);
        }
        return entry.found;
    }
    bool Visible(const GameObject& o, bool includeInactive) const {
        return !o.constructing_ && !o.IsDestroyed() && (includeInactive || o.activeInHierarchy_);
    }
    void Track(Component& c);
    void ForgetComponents();
    void Activate(std::vector<GameObject*> objects);
    void ComponentBecameLive(Component& c);
    void ComponentWentDark(Component& c);
    void RunStarts();
    void ProcessDestroyed();
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    void ProcessScenes();
    void SwitchScene(const std::string& name, std::vector<GameObject*> staged);
    std::vector<GameObject*> BuildScene(const std::string& name);
    template <typename Fn>
    void ForEachLive(const std::vector<Component*>& list, Fn&& fn);
    template <typename Fn>
    void ForEachSystem(Fn&& fn);

    struct TypeIndexEntry {
        uint64_t version = 0;
        TypedComponents found;
    };
    mutable std::unordered_map<std::type_index, TypeIndexEntry> typeIndex_;
    uint64_t componentsVersion_ = 1;  // bumps whenever a component is added or freed

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> behaviours_;  // every component, in creation order
    // The components whose class overrides each per-frame hook, in creation order too.
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> startQueue_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::pair<double, Ref<GameObject>>> delayedDestroys_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::map<std::string, Builder> templates_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::string buildingScene_;
    std::string pendingScene_;
    std::shared_ptr<SceneLoad> asyncLoad_;
    std::vector<GameObject*> asyncStaged_;
    std::vector<GameObject*> constructed_;
    int constructionDepth_ = 0;
    double fixedAccumulator_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitting_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace platform

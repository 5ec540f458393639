/*
 * Drives a game world frame by frame and decides when its objects come alive and when their memory
 * goes. Creation feeds a construction list; once the outermost scope closes, activation runs Awake
 * and OnEnable and queues Start for the next start pass. Destruction is deferred: Destroy queues,
 * and the end of the frame tears down, cleans the raw pointer lists and then frees. Scene switches
 * come after that, so callbacks earlier in the frame do not lose the scene under them. The raw
 * component lists and the type index point into objects_, so freeing objects must go with updating
 * both.
 */
#include "platform/Engine.h"


#include <algorithm>
#include <utility>

#include "platform/Log.h"
#include "platform/SaveTransaction.h"

namespace platform {

namespace {
// The engine constructed last. Each engine remembers its predecessor and puts it back when
// destroyed, so nested engines must go in reverse order of construction.
Engine* gCurrent = nullptr;
}

TimeState& Time::State() {
    return Engine::Get().time;
}

Engine::Engine() : previous_(gCurrent) {
    gCurrent = this;
}

// After Quit the objects are already gone and only routines and systems remain. Without Quit,
// objects are torn down here with OnDisable and OnDestroy but no OnApplicationQuit. Objects go
// before the systems and before gCurrent is restored, so their OnDestroy can still reach both.
Engine::~Engine() {
    if (!quitting_) {
        quitting_ = true;
        for (auto& o : RootObjects()) DestroyNow(*o);
        objects_.clear();
        ForgetComponents();
    }
    routines.StopAll();
    systems_.clear();
    gCurrent = previous_;
}

Engine* Engine::Current() {
    return gCurrent;
}

void EmptyRefDereferenced() {
    Log::Error("An empty reference was dereferenced");
    std::abort();
}

// Never returns without an engine: it ends the process. Code that may run with no engine has to
// ask Current and check for null.
Engine& Engine::Get() {
    if (!gCurrent) {
        Log::Error("No engine is running");
        std::abort();
    }
    return *gCurrent;
}

// ---- frame loop ----

template <typename Fn>
void Engine::ForEachLive(const std::vector<Component*>& list, Fn&& fn) {
    // Components added during the pass start on a later frame, as they would in any engine.
    // A callback may quit the app, which empties the list: the size check stops the pass then.
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        // Destroyed components stay in the list until ProcessDestroyed, so the flag is tested
        // here. A component enabled after this frame's start pass is live but not started, and
        // waits for the next one.
        if (c->live_ && c->started_ && c->enabled_ && !c->destroyed_) fn(*c);
    }
}

template <typename Fn>
void Engine::ForEachSystem(Fn&& fn) {
    // Index loop: a system may add another while it runs.
    for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
}

void Engine::Frame(float realDelta) {
    // Whatever the frame's events change in the save reaches the disk together at its end.
    SaveTransaction save;
    if (realDelta < 0) realDelta = 0;
    time.frameCount++;
    time.unscaledDeltaTime = realDelta;
    time.realTime += realDelta;
    // The cap and the scale touch game time only. With a maximum of 0.1 and a scale of 0.5, a 2
    // second hitch moves gameTime by 0.05 while realTime moves by 2.
    float frameDelta = std::min(realDelta, time.maximumDeltaTime) * time.timeScale;
    time.deltaTime = frameDelta;
    time.gameTime += frameDelta;

    ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
    RunStarts();

    // Game time is paid out in whole fixed steps and the rest is carried over. With a step of
    // 0.02, a frame of 0.05 runs two steps and keeps 0.01.
    fixedAccumulator_ += frameDelta;
    const double step = time.fixedDeltaTime;
    // A step of zero would loop forever, hence the first test. The tiny tolerance stops rounding
    // from pushing a step that is due into the next frame.
    while (step > 0 && fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        time.inFixedStep = true;
        time.deltaTime = time.fixedDeltaTime;
        time.fixedTime += step;
        ForEachLive(fixedUpdaters_, [](Component& c) { c.FixedUpdate(); });
        ForEachSystem([this](EngineSystem& s) { s.FixedStep(time.fixedDeltaTime); });
        time.inFixedStep = false;
    }
    // The fixed steps overwrote deltaTime with their own length; Update and everything after it
    // need the frame's value again.
    time.deltaTime = frameDelta;

    ForEachLive(updaters_, [](Component& c) { c.Update(); });
    ForEachSystem([frameDelta](EngineSystem& s) { s.Update(frameDelta); });
    routines.Tick();
    mainThread.Drain();
    ForEachLive(lateUpdaters_, [](Component& c) { c.LateUpdate(); });
    ForEachSystem([](EngineSystem& s) { s.LateUpdate(); });

    // The index moves on only when an entry is kept, because erasing slides the next entry into
    // its place.
    for (size_t i = 0; i < delayedDestroys_.size();) {
        auto& [when, ref] = delayedDestroys_[i];
        if (!ref) {
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        } else if (time.gameTime >= when) {
            // Without a delay, Destroy only queues the object and leaves delayedDestroys_ alone,
            // so the reference held into it stays valid. The object then goes in ProcessDestroyed
            // just below, in this same frame.
            Destroy(ref.Get());
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    ProcessDestroyed();
    ProcessScenes();
    ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
}

// The predicate is asked before each frame and once more after the last, so a maxFrames of 0 still
// gives its current answer without running a frame.
bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames, float frameTime) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame(frameTime);
    }
    return done();
}

void Engine::RunFor(double seconds, float frameTime) {
    // Counts real time, so a time scale of 0 does not hold it up. The slack avoids an extra frame
    // when summed frame times end a hair short. frameTime must be above zero or the end is never
    // reached.
    double end = time.realTime + seconds - 1e-9;
    while (time.realTime < end) Frame(frameTime);
}

void Engine::RunStarts() {
    // Start may enable further components; they join the queue and start in this pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // Cleared even when the component is skipped, so one that is disabled right now can queue
        // again when it is next enabled.
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->live_ || !c->enabled_) continue;
        // Set before the call: if Start switches its own component off and on, ComponentBecameLive
        // must not queue it a second time.
        c->started_ = true;
        c->Start();
    }
    startQueue_.clear();
}

// ---- lifecycle ----

void Engine::Track(Component& c) {
    // A changed version makes the cached type searches scan again, so the new component can be
    // found.
    ++componentsVersion_;
    behaviours_.push_back(&c);
    if (c.Overrides(Component::kFixedUpdateHook)) fixedUpdaters_.push_back(&c);
    if (c.Overrides(Component::kUpdateHook)) updaters_.push_back(&c);
    if (c.Overrides(Component::kLateUpdateHook)) lateUpdaters_.push_back(&c);
}

// For use right after objects_ is emptied: the lists hold plain pointers, which would dangle
// otherwise.
void Engine::ForgetComponents() {
    ++componentsVersion_;
    behaviours_.clear();
    fixedUpdaters_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
}

void Engine::ComponentBecameLive(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        // Set before the call so that a nested activation from inside Awake does not run Awake
        // twice.
        c.awoken_ = true;
        c.Awake();
        // Awake may have switched the object or component off again.
        if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    }
    // Awake runs even for a disabled component on an active object, while OnEnable waits for the
    // component to be enabled. Enabling it again later repeats OnEnable but not Start.
    if (c.enabled_ && !c.live_) {
        c.live_ = true;
        c.OnEnable();
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    }
}

// Routines stop even if the component was never live. OnDisable is sent only to a live one, so it
// pairs with an earlier OnEnable.
void Engine::ComponentWentDark(Component& c) {
    c.StopAllRoutines();
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
}

void Engine::Activate(std::vector<GameObject*> objects) {
    // All flags are cleared before the first Awake runs, since the finders skip objects under
    // construction and an Awake may look for any object of the batch.
    for (GameObject* o : objects) o->constructing_ = false;
    for (GameObject* o : objects) {
        if (o->destroyed_) continue;
        // Only the tops of freshly built hierarchies propagate; their children follow.
        if (o->parent_ && std::find(objects.begin(), objects.end(), o->parent_) != objects.end()) continue;
        o->activeInHierarchy_ = false;
        // An object without a parent counts as standing under an active one; a clone under an
        // inactive parent is told it is inactive.
        o->UpdateActiveInHierarchy(o->parent_ ? o->parent_->activeInHierarchy_ : true);
    }
}

Engine::ConstructionScope::~ConstructionScope() {
    // Only the outermost scope activates. A template instantiated inside another template's
    // builder therefore waits for the outer one to finish.
    if (--engine.constructionDepth_ == 0) {
        // The list is taken out first because an Awake may instantiate more, which opens a new
        // scope and fills constructed_ again.
        auto built = std::move(engine.constructed_);
        engine.constructed_.clear();
        engine.Activate(std::move(built));
    }
}

// ---- objects ----

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    // While a scene is being built, activeScene_ still names the old one, so new objects take the
    // name of the scene in the making.
    ref.sceneName_ = buildingScene_.empty() ? activeScene_ : buildingScene_;
    objects_.push_back(std::move(obj));
    if (constructionDepth_ > 0) {
        ref.constructing_ = true;
        constructed_.push_back(&ref);
    }
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
        // Children of a kept object are kept as well, even when they are added after
        // DontDestroyOnLoad.
        if (parent->persistent_) ref.persistent_ = true;
    }
    if (!ref.constructing_) ref.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    return ref;
}

void Engine::Destroy(GameObject* object, float delay) {
    if (!object || object->IsDestroyed()) return;
    if (delay > 0) {
        // The delay runs in game time, so it stands still while the time scale is 0. The entry
        // holds a Ref, since the object may be destroyed by other means before the delay ends.
        delayedDestroys_.emplace_back(time.gameTime + delay, Ref<GameObject>(object));
        return;
    }
    object->destroyPending_ = true;
    destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // The same component can be queued twice in a frame; ProcessDestroyed skips it the second time
    // by its destroyed_ flag.
    componentDestroyQueue_.push_back(component);
}

// Marks the whole tree from its root, whichever object is passed. SwitchScene looks at roots only,
// and destroying a root takes its children along, so a mark on a child alone would not save it.
void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->persistent_ = true;
        for (GameObject* c : o->children_) stack.push_back(c);
    }
}

void Engine::ProcessDestroyed() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    // OnDestroy may destroy more; keep going until the queues stay empty.
    bool singleComponents = false;
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Each round works on a list of its own, because OnDestroy may add to the member queue
        // during the loop.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : components)
            if (!c->destroyed_) {
                DestroyComponentNow(*c);
                singleComponents = true;
            }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objects)
            if (!o->destroyed_) DestroyNow(*o);
    }
    // Dead pointers leave the lists before anything is freed below, because the test reads a flag
    // inside the component itself.
    for (auto* list : {&behaviours_, &fixedUpdaters_, &updaters_, &lateUpdaters_, &startQueue_})
        std::erase_if(*list, [](Component* c) { return c->destroyed_; });
    // Components of destroyed objects are freed with their object; single components here.
    if (singleComponents)
        for (auto& o : objects_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
    ++componentsVersion_;
}

// Sends OnDisable, then OnDestroy, the latter only if Awake ever ran. The component is only marked
// here; its memory stays until the caller frees it.
void Engine::DestroyComponentNow(Component& c) {
    ComponentWentDark(c);
    if (c.awoken_) c.OnDestroy();
    c.destroyed_ = true;
    c.token_.reset();
}

void Engine::DestroyNow(GameObject& o) {
    if (o.destroyed_) return;
    o.destroyPending_ = true;
    // A copy, because each child removes itself from o.children_ while it is destroyed. Children
    // go before the object's own components.
    auto children = o.children_;
    for (GameObject* child : children) DestroyNow(*child);
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (!c.destroyed_) DestroyComponentNow(c);
    }
    o.destroyed_ = true;
    o.activeInHierarchy_ = false;
    o.token_.reset();
    if (o.parent_ && !o.parent_->destroyed_) std::erase(o.parent_->children_, &o);
    o.parent_ = nullptr;
    o.children_.clear();
}

// Gives a snapshot, so callers can destroy objects while walking it. Inactive objects are
// included, and so are those of a scene still staged.
std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroyed_) out.push_back(o.get());
    return out;
}

GameObject* Engine::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name == name && Visible(*o, false)) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag == tag && Visible(*o, false)) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag == tag && Visible(*o, false)) out.push_back(o.get());
    return out;
}

// ---- templates ----

void Engine::RegisterTemplate(const std::string& name, Builder builder) {
    templates_[name] = std::move(builder);
}

GameObject* Engine::Instantiate(const std::string& templateName, GameObject* parent) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) {
        Log::Error("No template named '{}'", templateName);
        return nullptr;
    }
    ConstructionScope scope(*this);
    GameObject& root = CreateObject(templateName, parent);
    it->second(root);
    // Renamed before the scope closes, so a "Ball" is already "Ball(Clone)" in its Awake, while
    // the builder still saw "Ball".
    root.name = templateName + "(Clone)";
    return &root;
}

GameObject* Engine::Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation,
                                GameObject* parent) {
    // The outer scope holds activation back until the clone is placed, so Awake and OnEnable
    // already see the final transform.
    ConstructionScope scope(*this);
    GameObject* root = Instantiate(templateName, parent);
    if (root) {
        root->SetPosition(position);
        root->SetRotation(rotation);
    }
    return root;
}

// ---- scenes ----

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("No scene named '{}'", name);
        return;
    }
    // Only noted here; the switch happens at the end of the frame. If several loads are asked for
    // in one frame, the last one wins.
    pendingScene_ = name;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->sceneName = name;
    if (!HasScene(name)) {
        Log::Error("No scene named '{}'", name);
        // An unknown scene gives a load that is already done, so code waiting on isDone does not
        // hang. Its progress stays at 0.
        load->isDone = true;
        return load;
    }
    if (asyncLoad_ && !asyncLoad_->isDone) {
        Log::Warning("Scene '{}' is already loading; '{}' waits its turn", asyncLoad_->sceneName, name);
    }
    asyncLoad_ = load;
    return load;
}

std::vector<GameObject*> Engine::BuildScene(const std::string& name) {
    buildingScene_ = name;
    // The depth is raised by hand, since a ConstructionScope would activate the objects on
    // closing. They are returned dormant instead and SwitchScene activates them. The name must be
    // registered, which both load calls check.
    ++constructionDepth_;
    scenes_[name](*this);
    --constructionDepth_;
    buildingScene_.clear();
    auto built = std::move(constructed_);
    constructed_.clear();
    return built;
}

void Engine::SwitchScene(const std::string& name, std::vector<GameObject*> staged) {
    // The new scene's objects are already in objects_, so its staged roots must be spared along
    // with the persistent ones.
    for (GameObject* root : RootObjects())
        if (!root->persistent_ && std::find(staged.begin(), staged.end(), root) == staged.end())
            Destroy(root);
    // The old scene is fully gone before activeScene_ changes and the new objects wake, so
    // OnDestroy still sees the old scene name and Awake sees the new one.
    ProcessDestroyed();
    activeScene_ = name;
    Activate(std::move(staged));
    Log::Info("Scene '{}' loaded", name);
}

void Engine::ProcessScenes() {
    if (!pendingScene_.empty()) {
        // Emptied before the switch, so an Awake in the new scene can ask for another scene, which
        // then loads at the end of the next frame.
        std::string name = std::exchange(pendingScene_, {});
        SwitchScene(name, BuildScene(name));
    }
    if (asyncLoad_ && !asyncLoad_->isDone) {
        // The first frame builds the scene out of sight; activation waits for permission.
        if (asyncLoad_->progress < 0.9f) {
            asyncStaged_ = BuildScene(asyncLoad_->sceneName);
            asyncLoad_->progress = 0.9f;
        } else if (asyncLoad_->allowSceneActivation) {
            // A copy of its own, because an Awake during the switch may start another async load
            // and replace asyncLoad_.
            auto load = asyncLoad_;
            SwitchScene(load->sceneName, std::exchange(asyncStaged_, {}));
            load->progress = 1.0f;
            load->isDone = true;
        }
    }
}

// ---- app life ----

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    SaveTransaction save;
    // Components added by a callback are not told about this change. The flag does not stop Frame;
    // whoever drives the loop has to look at Paused.
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count && i < behaviours_.size(); ++i)
        if (behaviours_[i]->live_) behaviours_[i]->OnApplicationPause(paused);
}

void Engine::Quit() {
    if (quitting_) return;
    // Set first, so a Quit called from a callback returns at once and the destructor later skips
    // the teardown.
    quitting_ = true;
    SaveTransaction save;
    const size_t count = behaviours_.size();
    // Every component hears of the quit before the first object is destroyed, so handlers can
    // still use each other. Disabled components are told too, as long as they have been awake.
    for (size_t i = 0; i < count && i < behaviours_.size(); ++i)
        if (behaviours_[i]->awoken_ && !behaviours_[i]->destroyed_) behaviours_[i]->OnApplicationQuit();
    for (GameObject* o : RootObjects()) DestroyNow(*o);
    objects_.clear();
    ForgetComponents();
    startQueue_.clear();
}

}  // namespace platform

#include "startup/PreSplash.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace startup {

using namespace platform;

void PreSplash::Start() {
    StartRoutine(Preload());
}

Routine PreSplash::Preload() {
    co_await WaitRealSeconds(0.3);
    auto load = engine().LoadSceneAsync(splashSceneName);
    if (load->isDone) co_return;  // no such scene; the engine has said so
    load->allowSceneActivation = false;
    const double began = Time::RealTime();
    // The condition holds a plain pointer: `load` keeps the load alive, and GCC 12 destroys
    // a lambda temporary inside co_await twice, so a captured shared_ptr would be released twice.
    SceneLoad* pending = load.get();
    co_await WaitUntil([pending] { return pending->progress >= 0.9f; });
    const double elapsed = Time::RealTime() - began;
    if (elapsed < minimumLoadTime) co_await WaitRealSeconds(minimumLoadTime - elapsed);
    load->allowSceneActivation = true;
}

}  // namespace startup

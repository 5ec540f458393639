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
    co_await WaitUntil([load] { return load->progress >= 0.9f; });
    const double elapsed = Time::RealTime() - began;
    if (elapsed < minimumLoadTime) co_await WaitRealSeconds(minimumLoadTime - elapsed);
    load->allowSceneActivation = true;
}

}  // namespace startup

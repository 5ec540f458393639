/*
 * Times the splash and hands over to the game scene. Start launches ShowObjects, while Update
 * watches myslider and requests the scene once it is nearly full. OnLevelLoaded is a separate
 * route that loads the scene in the background.
 */
#include "startup/SceneLoader.h"

#include "core/PublishedPart.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "rewards/AdsManager.h"
#include "services/DiscordOpener.h"

namespace startup {

using namespace platform;

void SceneLoader::Start() {
    StartRoutine(ShowObjects());
}

Routine SceneLoader::ShowObjects() {
    co_await WaitSeconds(2);
    // Objects come on at 2 s, 2.5 s, 3 s and so on; an empty entry still takes its half second.
    for (size_t i = 0; i < AllObjects.size(); ++i) {
        if (i > 0) co_await WaitSeconds(0.5);
        if (AllObjects[i]) AllObjects[i]->SetActive(true);
    }
}

void SceneLoader::Update() {
    // abc stops a second request on later frames; without a slider this never switches.
    if (myslider && myslider->FillAmount() > 0.99f && !abc) LoadSceneAsync(gameSceneName);
}

void SceneLoader::LoadSceneAsync(const std::string& sceneName) {
    engine().LoadScene(sceneName);
    abc = true;
}

void SceneLoader::OnLevelLoaded() {
    StartRoutine(LoadInBackground());
}

Routine SceneLoader::LoadInBackground() {
    auto load = engine().LoadSceneAsync(gameSceneName);
    if (load->isDone) co_return;
    load->allowSceneActivation = false;
    // Plain pointers in the conditions: see PreSplash (GCC 12 destroys them twice).
    SceneLoad* pending = load.get();
    // `load` lives in the routine's frame, so the plain pointer stays valid across both waits.
    co_await WaitUntil([pending] { return pending->progress >= 0.9f; });
    load->allowSceneActivation = true;
    co_await WaitUntil([pending] { return pending->isDone; });
}

void SceneLoader::OpenDiscord() {
    if (services::DiscordOpener* opener = core::Reach(community, "community opener")) opener->OpenDiscord();
}

Routine SceneLoader::LoadScene() {
    co_await WaitRealSeconds(8);
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->ShowInterAd();
    co_await WaitRealSeconds(2);
}

}  // namespace startup

#pragma once
// The splash scene: switches its pictures on one after another and, once its progress picture
// is full, switches to the game scene, exactly once.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace services {
class DiscordOpener;
}

namespace startup {

class SceneLoader : public platform::Component {
public:
    platform::Ref<platform::Image> myslider;
    bool abc = false;  // the switch to the game has been made
    std::vector<platform::Ref<platform::GameObject>> AllObjects;
    std::string gameSceneName = "level0";
    platform::Ref<services::DiscordOpener> community;  // opens the link, after its checks

    // Switches to the named scene at once.
    void LoadSceneAsync(const std::string& sceneName);
    // Loads the game scene in the background and lets it in when loaded.
    void OnLevelLoaded();
    // Opens the studio's community page through the community opener (skipped without one).
    void OpenDiscord();
    // Waits 8 s, asks for an interstitial, waits 2 s; for a scene that wants an ad on the splash.
    platform::Routine LoadScene();

    void Start() override;
    void Update() override;

private:
    platform::Routine ShowObjects();
    platform::Routine LoadInBackground();
};

}  // namespace startup

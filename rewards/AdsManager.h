#pragma once
// The ad manager as far as the game needs it before an ad SDK is integrated: the one component
// that survives scene changes, holding the fields other parts steer (the rewarded offer number,
// the interstitial countdown) and receiving their requests. It shows no ad and grants no reward:
// every request is logged as "not ready", which is what a device without ads would see.
// Analytics events are logged as "[analytics] <name>".
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace rewards {

class AdsManager : public platform::Component {
public:
    using EventParameters = std::vector<std::pair<std::string, std::string>>;

    static platform::Ref<AdsManager> Instance;

    int option = 0;  // the rewarded offer asked for (1 to 9)
    float adTimer = 90;
    float timeRemaining = 90;
    bool isTimerRunning = false;
    bool StartGame = false;  // the tutorial is finished
    // Off while a system dialog (a permission request) has the screen: coming back from it is
    // not the player opening the app.
    bool canShowAppOpen = true;
    int interstitialsRequested = 0;

    void ShowRewardedAd();
    void ShowInterAd();
    void ShowMRECsBanner();
    void HideMRECsBanner();
    // The interstitial countdown; here it only records that it would run.
    void StartAdTimer();
    void StopAdTimer();

    void LogEvent(std::string_view eventName);
    // The event goes to the scene's ad manager; without one it is dropped.
    static void LogEventIfRunning(std::string_view eventName);
    void LogEvent(std::string_view eventName, const EventParameters& parameters);

    bool MrecShown() const { return mrecShown_; }

    // Publishes the instance and keeps it across scene loads; a second one removes itself.
    void Awake() override;
    void OnDestroy() override;

private:
    bool mrecShown_ = false;
};

}  // namespace rewards

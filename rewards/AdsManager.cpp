/*
 * Keeps one ad manager published across scenes and turns ad and analytics requests into log lines
 * and a few fields. Awake settles which component is the Instance, and LogEventIfRunning forwards
 * to it from static code. The timer methods set flags and log; nothing here counts timeRemaining
 * down.
 */
#include "rewards/AdsManager.h"

#include "core/PublishedPart.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace rewards {

using platform::Log;

platform::Ref<AdsManager> AdsManager::Instance;

void AdsManager::Awake() {
    if (Instance && Instance.Get() != this) {
        engine().Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void AdsManager::OnDestroy() {
    // A duplicate destroyed by Awake must not clear the reference to the surviving manager.
    if (Instance.Get() == this) Instance.Reset();
}

void AdsManager::ShowRewardedAd() {
    Log::Info("[ADS] Rewarded ad not ready, loading... (offer {})", option);
}

void AdsManager::ShowInterAd() {
    ++interstitialsRequested;
    Log::Info("[ADS] Interstitial ad not ready, loading...");
}

void AdsManager::ShowMRECsBanner() {
    mrecShown_ = true;
    Log::Info("[ADS] MREC banner requested");
}

void AdsManager::HideMRECsBanner() {
    mrecShown_ = false;
    Log::Info("[ADS] MREC banner hidden");
}

void AdsManager::StartAdTimer() {
    // Read afresh on each start; an absent entry counts as 0, so the flag is then false.
    StartGame = platform::Prefs::Current().GetInt("StartGame", 0) == 1;
    isTimerRunning = true;
    Log::Info("[AdTimer] countdown started ({} s)", adTimer);
}

void AdsManager::StopAdTimer() {
    isTimerRunning = false;
    Log::Info("[AdTimer] countdown stopped");
}

void AdsManager::LogEventIfRunning(std::string_view eventName) {
    if (AdsManager* ads = core::Reach(Instance, "ad manager")) ads->LogEvent(eventName);
}

void AdsManager::LogEvent(std::string_view eventName) {
    Log::Info("[analytics] {}", eventName);
}

void AdsManager::LogEvent(std::string_view eventName, const EventParameters& parameters) {
    std::string text(eventName);
    // Event "sale" with day=3 and cash=20 is logged as "sale day=3 cash=20".
    for (const auto& [key, value] : parameters) text += " " + key + "=" + value;
    Log::Info("[analytics] {}", text);
}

}  // namespace rewards

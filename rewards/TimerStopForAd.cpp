/*
 * Ties a hold on the ad manager's countdown to the time the component is enabled, with Update
 * keeping the banner hidden when asked.
 */
#include "rewards/TimerStopForAd.h"

#include "platform/GameObject.h"
#include "rewards/AdsManager.h"

namespace rewards {

// Renaming the object while enabled would make the release name a different hold.
std::string TimerStopForAd::Holder() const { return "panel " + gameObject().name; }

void TimerStopForAd::OnEnable() {
    AdsManager* ads = AdsManager::Instance.Get();
    if (!ads) return;
    ads->HoldCountdown(Holder());
    if (isHideRect) ads->HideMRECsBanner();
}

// Looks again every frame, since the banner may appear after OnEnable.
void TimerStopForAd::Update() {
    if (!isHideRect) return;
    if (AdsManager* ads = AdsManager::Instance.Get(); ads && ads->MrecShown()) ads->HideMRECsBanner();
}

void TimerStopForAd::OnDisable() {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ReleaseCountdown(Holder());
}

}  // namespace rewards

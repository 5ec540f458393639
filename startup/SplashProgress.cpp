/*
 * Adds the frame's share of fillSeconds to the bar: at 2 s, a 0.1 s frame adds 0.05.
 */
#include "startup/SplashProgress.h"

#include "platform/Time.h"

namespace startup {

void SplashProgress::OnEnable() {
    if (bar) bar->SetFillAmount(0);
}

void SplashProgress::Update() {
    // A duration of zero would be divided by below, so the bar then stands still.
    if (!bar || fillSeconds <= 0) return;
    bar->SetFillAmount(bar->FillAmount() + platform::Time::DeltaTime() / fillSeconds);
}

}  // namespace startup

#pragma once
// Put on a panel that no interstitial may interrupt: while the panel is shown it holds the
// interstitial countdown under the panel's own name (so two panels open at once each keep their
// hold until they close), and with isHideRect it keeps the rectangle banner off it.
#include <string>

#include "platform/Component.h"

namespace rewards {

class TimerStopForAd : public platform::Component {
public:
    bool isHideRect = false;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    std::string Holder() const;
};

}  // namespace rewards

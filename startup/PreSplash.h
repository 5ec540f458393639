#pragma once
// The tiny first scene: preloads the splash in the background and lets it in once it is
// loaded and at least minimumLoadTime has passed, so a fast machine still shows the studio's
// first screen for a moment.
#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace startup {

class PreSplash : public platform::Component {
public:
    std::string splashSceneName = "Splash";
    float minimumLoadTime = 2;

    void Start() override;

private:
    platform::Routine Preload();
};

}  // namespace startup

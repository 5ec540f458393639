#include "sandbox/WalkReporter.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace sandbox {

using namespace platform;

void WalkReporter::LateUpdate() {
    Vector3 now = gameObject().Position();
    float step = Distance(now, last_);
    last_ = now;
    if (step > 1e-4f) {
        walked_ += step;
        stillFrames_ = 0;
        return;
    }
    // A few still frames in a row end a walk; one slow frame does not.
    if (walked_ > 0 && ++stillFrames_ >= 3) {
        Log::Info("The player walked {:.1f} m to ({:.1f}, {:.1f}) facing {:.0f} degrees", walked_, now.x,
                  now.z, gameObject().EulerAngles().y);
        walked_ = 0;
    }
}

}  // namespace sandbox

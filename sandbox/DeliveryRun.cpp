/*
 * Hands the object to a tween at Start and lets the completion callback set arrived and log the
 * final position.
 */
#include "sandbox/DeliveryRun.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/TweenSystem.h"

namespace sandbox {

using namespace platform;

void DeliveryRun::Start() {
    auto* tweens = engine().GetSystem<TweenSystem>();
    if (!tweens) {
        Log::Error("DeliveryRun: no tween system; the box stays on the street");
        return;
    }
    Log::Info("A delivery box leaves the street");
    // The callback captures this, so the tween is tied to this component as its target. Without a
    // tween system arrived stays false.
    tweens->Move(gameObject(), destination, seconds)
        .SetEase(Ease::InOutQuad)
        .SetTarget(*this)
        .OnComplete([this] {
            arrived = true;
            Vector3 p = gameObject().Position();
            Log::Info("The delivery box reached the shelf at ({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
        });
}

}  // namespace sandbox

/*
 * Repeats a round of wait, bounces and rest while the object is enabled; scaleDown is also the
 * scale OnDisable restores.
 */
#include "presentation/scaleupDownAnimation.h"

#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "presentation/UiMotion.h"

namespace presentation {

using platform::GameObject;

void scaleupDownAnimation::OnEnable() {
    StartRoutine(Bounce());
}

void scaleupDownAnimation::OnDisable() {
    // Hidden mid-bounce: it comes back at rest.
    gameObject().localScale = scaleDown;
}

platform::Routine scaleupDownAnimation::Bounce() {
    GameObject& self = gameObject();
    for (;;) {
        co_await platform::WaitSeconds(kFirstWait);
        for (int i = 0; i < kBounces; ++i) {
            co_await UiMotion::Move(self, &GameObject::localScale, scaleUp, scaleDuration, true);
            co_await UiMotion::Move(self, &GameObject::localScale, scaleDown, scaleDuration, true);
        }
        // Read anew each round, so a level gained meanwhile counts. Without a manager level 0
        // gives 10 s, and kFirstWait follows, 13 s in all.
        const core::GameManager* game = core::GameManager::Instance.Get();
        co_await platform::WaitSeconds(RestFor(game ? game->shopLevelNo : 0));
    }
}

}  // namespace presentation

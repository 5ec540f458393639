/*
 * Arms a single delayed hide in Start, with no repeat.
 */
#include "presentation/hideMeAfterTime.h"

#include "platform/GameObject.h"

namespace presentation {

void hideMeAfterTime::Start() {
    Invoke([this] { gameObject().SetActive(false); }, kSeconds);
}

}  // namespace presentation

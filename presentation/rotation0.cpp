/*
 * Resets the rotation to identity on every enable.
 */
#include "presentation/rotation0.h"

#include "platform/GameObject.h"

namespace presentation {

void rotation0::OnEnable() {
    gameObject().SetRotation(platform::Quaternion::Identity());
}

}  // namespace presentation

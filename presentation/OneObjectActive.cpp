/*
 * Hides the other listed objects on enable, skipping null entries and itself.
 */
#include "presentation/OneObjectActive.h"

namespace presentation {

void OneObjectActive::OnEnable() {
    for (const auto& other : others)
        if (other && other.Get() != &gameObject()) other->SetActive(false);
}

}  // namespace presentation

/*
 * Schedules a delayed hide through a Ref, tested when it fires.
 */
#include "presentation/clsoepanel.h"

namespace presentation {

void clsoepanel::hidepanel() {
    Invoke(
        [ref = panel] {
            if (ref) ref->SetActive(false);
        },
        kDelay);
}

}  // namespace presentation

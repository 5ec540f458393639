/*
 * Records a destroyed object under its key in the preferences, and destroys it again in Awake on
 * later runs.
 */
#include "shopfloor/CheckIsDestoy.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace shopfloor {

bool CheckIsDestoy::UsedUp() const {
    return platform::Prefs::Current().GetInt(Key()) == 1;
}

void CheckIsDestoy::Awake() {
    // The flag is static and shared, so it is reset here in case an earlier session left it set.
    isQuitting = false;
    if (value.empty()) {
        // Without a name every such object would share one key and vanish together.
        platform::Log::Error("One-time object {} has no name for its removal key; it is kept",
                             gameObject().name);
        return;
    }
    if (UsedUp()) engine().Destroy(&gameObject());
}

void CheckIsDestoy::OnDestroy() {
    // Teardown at quit also destroys objects, and that must not count as use.
    if (isQuitting || engine().Quitting() || value.empty() || UsedUp()) return;
    platform::Prefs::Current().SetInt(Key(), 1);
}

void CheckIsDestoy::OnApplicationQuit() {
    isQuitting = true;
}

}  // namespace shopfloor

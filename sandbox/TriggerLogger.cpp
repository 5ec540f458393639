/*
 * Raises and lowers inside as colliders enter and leave, logging each event; the count relies on
 * enter and exit calls coming in pairs.
 */
#include "sandbox/TriggerLogger.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace sandbox {

using namespace platform;

void TriggerLogger::OnTriggerEnter(Collider& other) {
    ++inside;
    Log::Info("{} entered {}", other.gameObject().name, gameObject().name);
}

void TriggerLogger::OnTriggerExit(Collider& other) {
    --inside;
    Log::Info("{} left {}", other.gameObject().name, gameObject().name);
}

}  // namespace sandbox

#include "services/DebugHandler.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace services {

using namespace platform;

void DebugHandler::Start() {
    if (!_debugManager) _debugManager = gameObject().GetComponentInParent<DebugManager>();
    if (!area) area = gameObject().GetComponent<TouchButton>();
}

void DebugHandler::OnPointerDown() {
    _isPressed = true;
    _pressDuration = 0;
}

void DebugHandler::OnPointerUp() {
    _isPressed = false;
    _pressDuration = 0;
}

void DebugHandler::Update() {
    if (area) {
        // A press that began this frame is a new hold even if the last one's release was missed.
        const bool held = area->IsHeld();
        if (area->PressedThisFrame() || (held && !_isPressed))
            OnPointerDown();
        else if (!held && _isPressed)
            OnPointerUp();
    }
    if (!_isPressed) return;
    _pressDuration += Time::UnscaledDeltaTime();
    DebugManager* manager = _debugManager.Get();
    // A console closed again opens on the next long hold.
    if (manager && !manager->ConsoleShown() && _pressDuration >= manager->RequiredHold()) manager->BeginDebugging();
}

}  // namespace services

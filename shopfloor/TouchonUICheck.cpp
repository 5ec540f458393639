#include "shopfloor/TouchonUICheck.h"

#include "shopfloor/LevelManager.h"

namespace shopfloor {

namespace {

void SetPointerOverUI(bool on) {
    LevelManager* controller = LevelManager::Instance.Get();
    if (controller && controller->links.setPointerOverUI) controller->links.setPointerOverUI(on);
}

}  // namespace

void TouchonUICheck::OnEnable() {
    SetPointerOverUI(true);
}

void TouchonUICheck::OnDisable() {
    SetPointerOverUI(false);
}

}  // namespace shopfloor

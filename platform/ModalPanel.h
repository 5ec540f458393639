#pragma once
// Marks an interface element as a modal panel. While one is shown it holds the player: touches
// and scripted presses reach only the panel and what is drawn above it, so the controls behind
// it do not react and a stick or look area held behind it is let go; and the first-person
// controller takes no walking or looking from any device (keys and mouse included). Nothing
// else is needed: showing and hiding the panel's object switches the hold on and off.
#include "platform/Component.h"

namespace platform {

class ModalPanel : public Component {};

}  // namespace platform

#pragma once
// Marks an interface element as a modal panel. While one is shown it holds the player: touches
// and scripted presses reach only the panel and what is drawn above it, so the controls behind
// it do not react and a stick or look area held behind it is let go; and the first-person
// controller takes no walking or looking from any device (keys and mouse included). Nothing
// else is needed: showing and hiding the panel's object switches the hold on and off.
#include <vector>

#include "platform/Component.h"

namespace platform {

class ModalPanel : public Component {
public:
    ModalPanel() { Live().push_back(this); }
    ~ModalPanel() override { std::erase(Live(), this); }
    ModalPanel(const ModalPanel&) = delete;
    ModalPanel& operator=(const ModalPanel&) = delete;

    // Whether some modal panel is shown now. The players' controls ask every frame, and almost
    // always none is, so the answer comes from the few panels that exist rather than from a walk
    // over the whole interface.
    static bool AnyShown() {
        for (const ModalPanel* panel : Live())
            if (panel->enabled() && !panel->gameObject().IsDestroyed() && panel->gameObject().ActiveInHierarchy())
                return true;
        return false;
    }

private:
    static std::vector<ModalPanel*>& Live() {
        static std::vector<ModalPanel*> live;
        return live;
    }
};

}  // namespace platform

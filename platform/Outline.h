#pragma once
// The highlight drawn around whatever the player aims at: a band of colour, `width` screen
// pixels wide, around the silhouette of every mesh on the object and below it. It shows while
// the component is enabled (SetEnabled switches it), so the aim code turns outlines on and off
// and recolours them (green for "fits", red for "wrong rack") without touching the meshes.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Outline : public Component {
public:
    Color color = Color::Yellow();
    float width = 4;  // screen pixels; at most kMaxWidth

    static constexpr float kMaxWidth = 32;
    // The width actually drawn: NaN and negatives draw nothing, wide bands are capped.
    float DrawnWidth() const;

    // Live outlines of the running engine, in the order they came alive.
    static std::vector<Outline*> AllLive();
    static const std::vector<Outline*>& LiveInAllEngines();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform

#pragma once
// A light in the scene. A directional light shines along its object's forward axis from
// infinitely far away (the sun through the shop windows); a point light shines from its
// object's position and fades out at its range (a lamp).
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;  // point lights only
    bool castShadows = false;

    // Live lights of the running engine, in the order they came alive.
    static std::vector<Light*> AllLive();
    static const std::vector<Light*>& LiveInAllEngines();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform

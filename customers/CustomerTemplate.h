#pragma once
// The template every customer is made from: a person who walks the navigation mesh, carries a
// trigger volume that meets the shop's entrance, stealing zone and exit, and has the customers'
// animation controller.
#include "platform/Engine.h"

namespace customers {

class CustomerTemplate {
public:
    static constexpr float kWalkSpeed = 1.5f;
    static constexpr float kRadius = 0.3f;
    static constexpr int kLayer = 16;

    static void Register(platform::Engine& engine, const char* name);
};

}  // namespace customers

#pragma once
// What the interaction controller asks of the cotton candy station before it moves the camera
// to the cart. The station's component derives from this and publishes itself when it wakes.
#include "core/PublishedPart.h"

namespace customers {

class CottonCandyStation : public core::PublishedPart<CottonCandyStation> {
public:
    static constexpr const char* kPartName = "cotton candy station";

    virtual bool Unlocked() const = 0;
    virtual void ShowUnlockPanel() = 0;
    virtual int CartBottles() const = 0;  // bottles of sugar on the cart
    virtual void ShowNoBottles() = 0;
};

}  // namespace customers

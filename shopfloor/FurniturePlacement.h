#pragma once
// What the interaction controller and the hands ask of furniture placement: whether a piece is
// being moved (the aim rests meanwhile), to switch the furniture camera off, and to take the
// piece of an opened furniture box into placement. The placement component derives from this
// and publishes itself when it wakes.
#include "core/PublishedPart.h"

namespace shopfloor {

class InteractableObject;

class FurniturePlacement : public core::PublishedPart<FurniturePlacement> {
public:
    static constexpr const char* kPartName = "furniture placement";

    virtual bool Picked() const = 0;
    virtual void FurnitureCameraOff() {}
    virtual void Unpack(InteractableObject& /*box*/) {}
};

}  // namespace shopfloor

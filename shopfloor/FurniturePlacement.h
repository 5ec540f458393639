#pragma once
// What the interaction controller asks of furniture placement: whether a piece is being moved
// (the aim rests meanwhile). The placement component derives from this and publishes itself
// when it wakes.
#include "core/PublishedPart.h"

namespace shopfloor {

class FurniturePlacement : public core::PublishedPart<FurniturePlacement> {
public:
    static constexpr const char* kPartName = "furniture placement";

    virtual bool Picked() const = 0;
};

}  // namespace shopfloor

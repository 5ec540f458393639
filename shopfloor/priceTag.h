#pragma once
// Marks a shelf's price label (tagged "PriceTag", which the aim passes over) and points back
// to its shelf.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace shopfloor {

class ShelfDetails;

class priceTag : public platform::Component {
public:
    static constexpr const char* kTag = "PriceTag";

    platform::Ref<ShelfDetails> shelfDetails;

    void Awake() override;
};

}  // namespace shopfloor

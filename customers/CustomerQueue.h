#pragma once
// What the shop floor asks of the customer population: how many customers are inside the store.
// The queue manager derives from this and publishes itself when it wakes.
#include "core/PublishedPart.h"

namespace customers {

class CustomerQueue : public core::PublishedPart<CustomerQueue> {
public:
    static constexpr const char* kPartName = "customer queue";

    virtual int CustomersInside() const = 0;
};

}  // namespace customers

#pragma once
// What the aim asks of a cashier or restocker standing in the store: whether the player may
// still hire it. The staff components derive from this; an object without it is nobody to hire.
#include "platform/Component.h"

namespace customers {

class HireableStaff : public platform::Component {
public:
    virtual bool Hired() const = 0;
    virtual bool Male() const = 0;  // the cashiers come as a male and a female one
};

}  // namespace customers

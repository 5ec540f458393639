#pragma once
// A piece of furniture that is saved with the store: its identity (a GUID made when it is
// first saved) and whether it is one of the two racks every store starts with.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace shopfloor {

class RackMovement;

class Rack : public platform::Component {
public:
    bool isWooden = false;
    std::string rackId;
    platform::Ref<RackMovement> rackMovement;
    bool isAlreadyInScene = false;

    // The identity, a GUID made on first use when the piece has none.
    const std::string& Id();

    void Awake() override;
};

}  // namespace shopfloor

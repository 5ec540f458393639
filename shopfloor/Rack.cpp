#include "shopfloor/Rack.h"

#include "platform/GameObject.h"
#include "platform/Guid.h"
#include "shopfloor/RackMovement.h"

namespace shopfloor {

void Rack::Awake() {
    if (!rackMovement) rackMovement = gameObject().GetComponent<RackMovement>();
}

const std::string& Rack::Id() {
    // Made when first needed rather than at creation, so a run that saves no furniture draws
    // nothing from the random source that seeded runs share.
    if (rackId.empty()) rackId = platform::NewGuid();
    return rackId;
}

}  // namespace shopfloor

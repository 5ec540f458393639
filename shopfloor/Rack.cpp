#include "shopfloor/Rack.h"

#include "platform/GameObject.h"
#include "platform/Guid.h"
#include "shopfloor/RackMovement.h"

namespace shopfloor {

void Rack::Awake() {
    if (rackId.empty()) rackId = platform::NewGuid();
    if (!rackMovement) rackMovement = gameObject().GetComponent<RackMovement>();
}

}  // namespace shopfloor

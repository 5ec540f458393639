#pragma once
// A piece of furniture: while it is being placed it follows the player's view along the floor
// and tells whether it may stand where it is (its placement volume touching a wall, another
// piece or a no-placement zone makes it invalid); once placed it stands still as a solid body.
// Its number, rackUniqueId, is part of the keys of the shelf rows it carries.
#include <set>
#include <string>

#include "core/ItemData.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace shopfloor {

class RackMovement : public platform::Component {
public:
    static constexpr const char* kWallTag = "Wall";
    static constexpr const char* kRackLayer = "Rack";

    platform::Ref<platform::Camera> playerCamera;
    float distanceMultiplier = 2;
    float minDistance = 1, maxDistance = 10;
    bool isMovable = false;
    platform::Vector3 lastValidPosition;
    int rackUniqueId = 0;
    platform::Ref<platform::GameObject> PathTarget;
    platform::Ref<platform::GameObject> bottomPlane;
    const core::ItemData* rackData = nullptr;
    platform::Ref<platform::Collider> meshCollider;    // the solid shape
    platform::Ref<platform::BoxCollider> boxCollider;  // the placement volume (a trigger)
    bool isDecorItem = false, isRoofItem = false, isRug = false;
    bool isinvalid = false;
    std::string layerName = kRackLayer;

    // Back to rest: not moving, footprint hidden, on the "Rack" layer, the camera taken.
    void Init();
    // Moving: the placement volume on and its contacts forgotten. Still: solid again, the
    // placement volume off, the position recorded.
    void SetMovable(bool movable);
    // The player's camera, where the engine finds the active "MainCamera".
    void FindCamera();
    // Where the piece stands when the camera looks so (its own height kept).
    platform::Vector3 FollowPoint(const platform::GameObject& camera) const;
    // Whether touching this object keeps the piece from standing here.
    bool Forbids(const platform::Collider& other) const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    void Touch(platform::Collider& other, bool touching);
    std::set<const platform::Collider*> blockers_;
};

}  // namespace shopfloor

#pragma once
// One unit of a product, wherever it is: on a shelf, in a box, in a customer's hand or on the
// checkout counter. It knows its product and how it poses on the counter, and takes its look
// (a generic mesh and material, or one of the ball meshes) a second after it appears.
#include <string>

#include "core/ItemData.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/MeshRenderer.h"
#include "platform/Outline.h"
#include "platform/Ref.h"

namespace shopfloor {

class ItemDetail : public platform::Component {
public:
    static constexpr float kLookDelay = 1;
    static constexpr int kBallLooks = 4;

    core::ItemData* ItemData = nullptr;
    std::string mesh;  // name of the mesh the unit shows
    platform::Ref<platform::MeshRenderer> meshRenderer;
    platform::Vector3 checkOutRotaion;  // Euler angles in degrees on the counter
    float checkOutyPosition = 0;        // height on the counter
    platform::Ref<platform::GameObject> handAnim;
    bool isBall = false;
    bool isCheckOut = false;
    bool isTedy = false;
    platform::Ref<platform::Outline> highlightEffect;

    // The unit's look from its product: a ball off the counter takes one of the first four ball
    // meshes at random; any other unit of a product with a mesh takes its mesh and material.
    void ApplyLook();

    void OnEnable() override;
    void Start() override;
};

}  // namespace shopfloor

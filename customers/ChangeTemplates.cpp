/*
 * Registers one template for each entry of the drawer's denomination table, so that every model
 * name the drawer asks for yields a light box with a collider, a body and a coloured cube.
 */
#include "customers/ChangeTemplates.h"

#include "customers/ChangeDrawer.h"
#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Rigidbody.h"

namespace customers {

using namespace platform;

namespace {
const Vector3 kNoteSize{0.15f, 0.004f, 0.07f};
const Vector3 kCoinSize{0.025f, 0.004f, 0.025f};
const Color kNoteColor{0.55f, 0.75f, 0.5f, 1};
const Color kCoinColor{0.8f, 0.72f, 0.4f, 1};
}  // namespace

void ChangeTemplates::Register(Engine& engine) {
    for (const ChangeDrawer::Denomination& d : ChangeDrawer::kDenominations) {
        const Vector3 size = d.coin ? kCoinSize : kNoteSize;
        auto material = Material::Create(d.model, d.coin ? kCoinColor : kNoteColor);
        // Size and material are captured by value because the engine runs this after the loop's
        // variables are gone.
        engine.RegisterTemplate(d.model, [size, material](GameObject& piece) {
            piece.AddComponent<BoxCollider>(Vector3{}, size);
            auto& body = piece.AddComponent<Rigidbody>();
            body.mass = 0.01f;
            body.useGravity = false;
            body.isKinematic = true;
            // The scale goes on a child, so the collider, already given its full size, is not
            // scaled a second time.
            GameObject& look = piece.engine().CreateObject("PieceMesh", &piece);
            look.localScale = size;
            look.AddComponent<MeshRenderer>(PrimitiveType::Cube, material);
        });
    }
}

}  // namespace customers

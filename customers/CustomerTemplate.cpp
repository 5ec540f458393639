/*
 * Registers the recipe that turns a bare object into a customer: tag, layer and body first, then
 * the navigation agent, trigger volume and animator, and last the controller and the looks.
 */
#include "customers/CustomerTemplate.h"

#include "customers/CustomerAnimator.h"
#include "customers/CustomerLooks.h"
#include "customers/NPC_Controller.h"
#include "platform/Animator.h"
#include "platform/NavMeshAgent.h"
#include "platform/SphereCollider.h"

namespace customers {

void CustomerTemplate::Register(platform::Engine& engine, const char* name) {
    engine.RegisterTemplate(name, [](platform::GameObject& root) {
        root.tag = "Customer";
        root.layer = kLayer;
        CustomerLooks::BuildBody(root);
        auto& agent = root.AddComponent<platform::NavMeshAgent>();
        agent.speed = kWalkSpeed;
        agent.radius = kRadius;
        agent.acceleration = 6;
        agent.angularSpeed = 360;
        // The body's trigger sits at the hips, clear of the floor it would otherwise touch.
        auto& volume = root.AddComponent<platform::SphereCollider>(platform::Vector3{0, 1.0f, 0}, 0.25f);
        volume.isTrigger = true;
        root.AddComponent<platform::Animator>().SetController(CustomerAnimator::Controller());
        // The controller's Awake looks up the agent and the animator and ties its animation events
        // to the animator's object, so both are added before it.
        root.AddComponent<NPC_Controller>();
        root.AddComponent<CustomerLooks>();
    });
}

}  // namespace customers

#include "customers/CustomersBuilder.h"

#include <cmath>

#include "customers/CheckOutPoint.h"
#include "customers/CustomerTemplate.h"
#include "customers/DiscardBoxesPanelBuilder.h"
#include "customers/NPCS_Queue_Manager.h"
#include "customers/SaveCheckoutCustomerData.h"
#include "customers/Shop_Items_Manger.h"
#include "platform/BoxCollider.h"
#include "platform/PhysicsWorld.h"
#include "shopfloor/StoreBuilder.h"
#include "startup/SceneContext.h"

namespace customers {

using namespace platform;
using startup::StoreCustomers;
using startup::StoreTrigger;

namespace {

// A customer starts out facing down the street, towards where it walks.
float FacingAlong(Vector3 from, Vector3 to) {
    // The x difference goes first because yaw is measured from the z axis: a target straight along
    // +z gives 0 and one along +x gives 90 degrees.
    return std::atan2(to.x - from.x, to.z - from.z) * 57.29578f;
}

Shop_Items_Manger& BuildTriggers(Engine& engine, GameObject& root, const StoreCustomers& layout) {
    Shop_Items_Manger* stock = nullptr;
    for (size_t i = 0; i < layout.triggers.size(); ++i) {
        const StoreTrigger& t = layout.triggers[i];
        GameObject& volume = engine.CreateObject(t.tag + "Volume" + std::to_string(i), &root);
        volume.tag = t.tag;
        volume.localPosition = t.position;
        volume.AddComponent<BoxCollider>(Vector3{}, t.size).isTrigger = true;
        if (t.tag != Shop_Items_Manger::kEntranceTag) continue;
        stock = &volume.AddComponent<Shop_Items_Manger>();
    }
    // The layout is checked to have exactly one entrance; the stock summary is made regardless.
    return stock ? *stock : root.AddComponent<Shop_Items_Manger>();
}

}  // namespace

void CustomersBuilder::Build(startup::SceneContext& scene) {
    Engine& engine = scene.engine;
    CustomerTemplate::Register(engine, NPCS_Queue_Manager::kCustomerTemplate);
    // Customers walk the navigation mesh around the furniture; their trigger spheres have no
    // business with the pieces or with the placement zones over the store and the street (which
    // cost the physics a contact test per customer and frame for nothing).
    if (auto* physics = Engine::CurrentSystem<PhysicsWorld>())
        physics->IgnoreLayerCollision(CustomerTemplate::kLayer, shopfloor::StoreBuilder::kRackLayer);
    const StoreCustomers& places = scene.layout.customers;
    GameObject& root = engine.CreateObject("Customers");
    Shop_Items_Manger& stock = BuildTriggers(engine, root, places);
    DiscardBoxesPanelBuilder::Build(scene, stock);

    auto& queue = engine.CreateObject("NPCSQueueManager", &root).AddComponent<NPCS_Queue_Manager>();
    for (size_t i = 0; i < places.checkout.size(); ++i) {
        GameObject& place = engine.CreateObject("CheckOutPoint" + std::to_string(i), &root);
        place.localPosition = places.checkout[i];
        auto& point = place.AddComponent<CheckOutPoint>();
        point.isCheckoutPoint = i == 0;
        queue.CheckOutPointsList.emplace_back(&point);
    }
    for (size_t i = 0; i < places.streetSpawns.size(); ++i) {
        queue.startPoint.push_back({places.streetSpawns[i], FacingAlong(places.streetSpawns[i], places.streetPatrols[i])});
        queue.patrolPoint.push_back(places.streetPatrols[i]);
    }
    const Vector3 tutorialGoal = places.streetPatrols.size() > 1 ? places.streetPatrols[1] : places.tutorialSpawn;
    queue.npcPositionForTutorial = {places.tutorialSpawn, FacingAlong(places.tutorialSpawn, tutorialGoal)};
    queue.counterYaw = places.counterYaw;
    queue.gameManager = scene.Need(scene.game, "game manager", "Customers");
    // The day's end prompt is the clock's end-day control.
    queue.dayEndDay = scene.Find(scene.canvases.hud, "EndDayBtn", "Customers");
    // Made after the queue, so the queue's pool is there when the saved customers come back.
    engine.CreateObject("SaveCheckoutCustomerData", &root).AddComponent<SaveCheckoutCustomerData>();
}

}  // namespace customers

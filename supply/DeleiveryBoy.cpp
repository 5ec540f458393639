/*
 * Runs the delivery character as a state machine: Update adds the frame time to phaseTime_ and
 * acts on the current phase, while WalkTo begins each walk by setting the phase, the clock and the
 * target together. SetOut has to come first, because it supplies the shelf and the box that later
 * phases read. Place empties the box one unit at a time, and PutDownRest or Finish settles where
 * the box ends up. As long as box_ is set the box still belongs to the trip; Finish closes the
 * trip and reports to the manager.
 */
#include "supply/DeleiveryBoy.h"

#include <cmath>

#include "customers/ShopStock.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NavMesh.h"
#include "platform/Time.h"
#include "platform/UiFactory.h"
#include "presentation/SoundManager.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ObjectCountinBox.h"
#include "shopfloor/PlacedItemManager.h"
#include "shopfloor/ShelfDetails.h"
#include "shopfloor/TrackableObject.h"
#include "supply/DeleviryManager.h"
#include "tutorial/Tutorial.h"

namespace supply {

using platform::GameObject;
using platform::Log;
using shopfloor::InteractableObject;
using shopfloor::ObjectCountinBox;

namespace {

// Height is left out, so a target on a table top or at a shelf's pivot can still be reached by a
// character standing on the floor.
float Flat(platform::Vector3 a, platform::Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float Now() {
    return static_cast<float>(platform::Time::GameTime());
}

}  // namespace

const char* DeleiveryBoy::PhaseName(Phase p) {
    switch (p) {
        case Phase::Idle:
            return "idle";
        case Phase::Arriving:
            return "arriving";
        case Phase::WalkingIn:
            return "walking in";
        case Phase::Placing:
            return "placing";
        case Phase::LeavingRest:
            return "leaving the rest";
        case Phase::WalkingOut:
            return "walking out";
    }
    return "";
}

void DeleiveryBoy::Awake() {
    if (!agent) agent = gameObject().GetComponent<platform::NavMeshAgent>();
    if (!Manager) Manager = DeleviryManager::instance;
}

void DeleiveryBoy::SetOut(shopfloor::ShelfDetails& target, InteractableObject& box) {
    shelf = &target;
    box_ = &box;
    isplaced = false;
    cango = false;
    // Finish leaves the object and its agent switched off, so both are switched on again here
    // before the agent is warped to the entry.
    gameObject().SetActive(true);
    gameObject().SetPosition(startPos);
    if (agent) {
        agent->SetEnabled(true);
        agent->speed = kWalkSpeed;
        agent->Warp(startPos);
    }
    phase = Phase::Arriving;
    phaseTime_ = 0;
}

ObjectCountinBox* DeleiveryBoy::Contents() const {
    const InteractableObject* box = box_.Get();
    return box ? box->objectCountinBox.Get() : nullptr;
}

// The goal is a walkable point found within 2.5 of the target, or the target itself, but
// walkTarget_ keeps the unshifted target for Arrived. Without an enabled agent or an accepted
// destination the character is put at the goal directly, so the trip goes on.
void DeleiveryBoy::WalkTo(platform::Vector3 target, Phase next) {
    phase = next;
    phaseTime_ = 0;
    walkTarget_ = target;
    platform::NavMeshHit floor;
    platform::Vector3 goal = target;
    if (auto* nav = engine().GetSystem<platform::NavMesh>(); nav && nav->SamplePosition(target, 2.5f, floor))
        goal = floor.position;
    if (agent && agent->enabled()) {
        agent->isStopped = false;
        if (agent->SetDestination(goal)) return;
        agent->Warp(goal);
    }
    gameObject().SetPosition(goal);
}

// A walk ends near the target, at the end of the agent's path (the goal may have been shifted away
// from the target), or after 40 s, so a blocked character cannot hold up the service forever.
// WalkTo resets the clock, so each walk has its own 40 s.
bool DeleiveryBoy::Arrived(platform::Vector3 target, float within) const {
    if (Flat(gameObject().Position(), target) <= within) return true;
    if (agent && agent->enabled() && agent->IsOnNavMesh() && !agent->PathPending() && agent->HasPath() &&
        agent->RemainingDistance() <= kArrived)
        return true;
    return phaseTime_ >= kWalkGivesUpAfter;
}

void DeleiveryBoy::Update() {
    phaseTime_ += platform::Time::DeltaTime();
    switch (phase) {
        case Phase::Idle:
            break;
        case Phase::Arriving:
            if (phaseTime_ < kArriveWait) break;
            if (InteractableObject* box = box_.Get()) box->Open();
            // The shelf can disappear during the 2 s wait; the goods then go straight to the
            // delivery table.
            if (!shelf) {
                PutDownRest();
                break;
            }
            cango = true;
            WalkTo(shelf->pathtarget ? shelf->pathtarget->Position() : shelf->gameObject().Position(), Phase::WalkingIn);
            break;
        case Phase::WalkingIn:
            if (!Arrived(walkTarget_, kArrived)) break;
            if (agent && agent->enabled() && agent->IsOnNavMesh()) agent->ResetPath();
            phase = Phase::Placing;
            break;
        case Phase::Placing:
            // lastCallTime starts at -1000, so the first attempt passes at once even at game time
            // 0; later ones keep 0.5 s apart.
            if (Now() - lastCallTime < cooldown) break;
            lastCallTime = Now();
            Place();
            break;
        case Phase::LeavingRest:
            // Stopping 1.5 short is enough here, since PutDownRest sets the box exactly on
            // deliveryArea itself.
            if (!Arrived(walkTarget_, kNearTable)) break;
            PutDownRest();
            break;
        case Phase::WalkingOut:
            if (!Arrived(walkTarget_, kArrived)) break;
            Finish();
            break;
    }
}

bool DeleiveryBoy::Place() {
    ObjectCountinBox* goods = Contents();
    if (goods) goods->Recount();
    if (!goods || !goods->itemDataList || goods->itemCount <= 0) {
        isplaced = true;
        WalkTo(endpos, Phase::WalkingOut);
        return false;
    }
    core::ItemData& product = *goods->itemDataList;
    GameObject* unit = goods->FirstUnit();
    shopfloor::ShelfDetails* target = shelf.Get();
    const shopfloor::ShelfPlacement placed =
        unit && target ? target->PlaceUnit(*unit, product, shopfloor::PriceSeed::AtLeastTwiceCost)
                       : shopfloor::ShelfPlacement{};
    if (!placed.Placed()) {
        // Trying again would never end: the shelf holds another product now, or is full.
        Log::Info("Delivery character: the shelf takes no more {} ({}); the rest goes to the delivery table",
                  core::ItemsNameText(product.itemName), shopfloor::ShelfRefusalMessage(placed.refusal));
        WalkTo(deliveryArea, Phase::LeavingRest);
        return false;
    }
    // The count is taken again now that a unit has left the box: with one unit before, it becomes
    // 0 and the character leaves below without waiting for another attempt.
    goods->Recount();
    goods->ArrangeUnits();
    presentation::SoundManager::Play(&presentation::SoundManager::placeItem);
    StartRoutine(shopfloor::ShelfDetails::GlideIntoSlot(unit, kGlideSeconds));
    if (customers::ShopStock* stock = customers::ShopStock::Find()) stock->CheckAvailableItemsInShop();
    shopfloor::PlacedItemManager::BoxesChanged();
    // The store has goods again: the hint to order some goes.
    if (tutorial::Tutorial* guide = tutorial::Tutorial::Insatnce.Get()) platform::UiFactory::Show(guide->noItemAvailableobj, false);
    if (goods->itemCount <= 0) {
        isplaced = true;
        WalkTo(endpos, Phase::WalkingOut);
    }
    return true;
}

void DeleiveryBoy::PutDownRest() {
    InteractableObject* box = box_.Get();
    // Cleared before the walk out, so Finish finds no box to destroy and the one on the table
    // stays.
    box_ = nullptr;
    if (box) {
        GameObject& body = box->gameObject();
        auto* placed = shopfloor::PlacedItemManager::Instance.Get();
        body.SetParent(placed && placed->parent ? placed->parent.Get() : nullptr, true);
        body.SetPosition(deliveryArea);
        body.SetRotation(platform::Quaternion::Identity());
        // Undoes what SelectItem did for carrying: colliders back on, carried and picked flags
        // off. The saved position it set is dropped before the save, because the box now really
        // stands there.
        for (auto* shape : body.GetComponentsInChildren<platform::Collider>(true)) shape->SetEnabled(true);
        box->SetCarried(false);
        box->isPickedByRestocker = false;
        if (auto* tracked = body.GetComponent<shopfloor::TrackableObject>()) tracked->savedPosition.reset();
        if (ObjectCountinBox* goods = box->objectCountinBox.Get()) goods->ArrangeUnits();
        if (placed) placed->SavePlacedItems();
        Log::Info("Delivery character: left {} units on the delivery table",
                  box->objectCountinBox ? box->objectCountinBox->itemCount : 0);
    }
    isplaced = true;
    WalkTo(endpos, Phase::WalkingOut);
}

void DeleiveryBoy::Finish() {
    cango = false;
    isplaced = false;
    phase = Phase::Idle;
    // Only an empty box leaves with the character: whatever it held is on a shelf or on the table.
    if (InteractableObject* box = box_.Get()) {
        const ObjectCountinBox* goods = box->objectCountinBox.Get();
        // Place can send the character out with units still counted when the box has no product
        // data. PutDownRest then sets the phase back to WalkingOut, and a second Finish, with box_
        // empty, ends the trip.
        if (goods && goods->itemCount > 0) {
            PutDownRest();
            return;
        }
        engine().Destroy(&box->gameObject());
    }
    box_ = nullptr;
    shelf = nullptr;
    if (agent && agent->enabled()) {
        if (agent->IsOnNavMesh()) agent->ResetPath();
        agent->SetEnabled(false);
    }
    gameObject().SetActive(false);
    // Comes last because CharacterGone recomputes isHired from the phase, which must already be
    // Idle.
    if (DeleviryManager* manager = Manager ? Manager.Get() : DeleviryManager::instance.Get()) manager->CharacterGone();
}

}  // namespace supply

/*
 * Runs a hired worker that moves goods from boxes onto shelves. A repeating scan fills the
 * pendingBoxes queue, and Update drives a state machine that claims one box, walks to it, carries
 * it to a shelf and places units one by one. An emptied box goes to the trash, and one that no
 * shelf can take goes to the delivery area. WalkTo sets the state together with the destination,
 * so each walk is named by the state it runs in. The hire is stored as a day number, which lets a
 * restart on the same day resume it without a second charge.
 */
#include "customers/Restocker.h"

#include <algorithm>
#include <cmath>

#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "core/ItemData.h"
#include "core/StoredValue.h"
#include "customers/ShopStock.h"
#include "day/TimerScript.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavMesh.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/UiFactory.h"
#include "presentation/SoundManager.h"
#include "rewards/AdsManager.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ObjectCountinBox.h"
#include "shopfloor/PlacedItemManager.h"
#include "shopfloor/ShelfDetails.h"

namespace customers {

using platform::GameObject;
using platform::Log;
using platform::Prefs;
using platform::UiFactory;
using platform::Vector3;
using shopfloor::InteractableObject;
using shopfloor::ObjectCountinBox;
using shopfloor::ShelfDetails;

platform::Ref<Restocker> Restocker::Instance;

namespace {

// Distance over the floor only: dx 3 and dz 4 give 5 whatever the heights, so a box lying on
// something still counts as reached.
float Flat(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

int DayNow() {
    return Prefs::Current().GetInt(day::TimerScript::kDayCountKey);
}

// Off while the box is carried, on again once PutDownCurrentBox has set it down.
void SetColliders(GameObject& box, bool on) {
    for (auto* shape : box.GetComponentsInChildren<platform::Collider>(true)) shape->SetEnabled(on);
}

}  // namespace

const char* Restocker::StateName(RestockerState s) {
    switch (s) {
        case RestockerState::Idle:
            return "Idle";
        case RestockerState::FetchingBox:
            return "FetchingBox";
        case RestockerState::GoingToShelf:
            return "GoingToShelf";
        case RestockerState::Placing:
            return "Placing";
        case RestockerState::GoingToTrash:
            return "GoingToTrash";
        case RestockerState::GoingToDelivery:
            return "GoingToDelivery";
        case RestockerState::Returning:
            return "Returning";
    }
    // Reached only if s holds a value that is none of the cases above.
    return "";
}

// ---- life ----

void Restocker::Awake() {
    Instance = this;
    if (!agent) agent = gameObject().GetComponent<platform::NavMeshAgent>();
    // Home for the rest of the object's life: hiring starts here, and Returning ends here with
    // this yaw.
    startPos = gameObject().Position();
    startYaw = gameObject().EulerAngles().y;
}

void Restocker::OnDestroy() {
    // Only the registered object clears the reference, so destroying another one leaves it intact.
    if (Instance.Get() == this) Instance = nullptr;
}

void Restocker::Start() {
    StartRoutine(StartUp());
}

platform::Routine Restocker::StartUp() {
    co_await platform::WaitSeconds(kStartDelay);
    // Hired today before a restart: still at work, nothing charged again.
    Prefs& prefs = Prefs::Current();
    // The isHierd test covers a hire made during the start delay, which must not be set up a
    // second time.
    if (prefs.HasKey(kHireDayKey) && !isHierd) {
        // Booked on day 4 and loaded on day 4, the hire resumes; loaded on day 5, both keys are
        // dropped and a new hire must be paid for.
        if (prefs.GetInt(kHireDayKey) == DayNow()) {
            Log::Info("Restocker: still hired today");
            HireRestocker();
        } else {
            prefs.DeleteKey(kHireDayKey);
            prefs.DeleteKey(kHirePaidKey);
        }
    }
    const core::GameManager* game = core::GameManager::Instance.Get();
    const int level = game ? game->shopLevelNo : prefs.GetInt("shopLevel");
    // A shop of level 1 or more shows the worker. Below that it is hidden only while StartGame is
    // 0 and nobody is hired; otherwise its visibility is left as it is.
    if (level >= 1)
        SetShown(true);
    else if (prefs.GetInt("StartGame") == 0 && !isHierd)
        SetShown(false);
}

void Restocker::SetShown(bool shown) {
    gameObject().SetActive(shown);
}

// ---- hiring ----

void Restocker::WatchVideorESTOCKER(bool isenergy) {
    // The flag chooses the currency: energy when true, cash when false. Every refusal returns
    // before the charge, and booking and hiring come only after it.
    if (isHierd) {
        Log::Info("Restocker: already hired today; nothing is charged");
        return;
    }
    if (!core::StoredValue::Bool(kUnlockedKey)) return;
    auto* currency = core::Reach(core::CurrencyManager::Instance, "currency");
    core::GameManager* game = core::GameManager::Instance.Get();
    if (!currency) return;
    if (isenergy) {
        rewards::AdsManager::LogEventIfRunning("Restocker_Hiring_with_Energy");
        // Having exactly kHireEnergy is enough; with less, the offer panel opens and nothing is
        // taken.
        if (currency->energyTotal < kHireEnergy) {
            if (game) UiFactory::Show(game->energyOfferPanel, true);
            return;
        }
        currency->DecreaseEnergy(kHireEnergy);
    } else {
        rewards::AdsManager::LogEventIfRunning("Restocker_Hiring_with_CASH");
        if (!currency->CanAfford(kHireCash)) {
            if (game) UiFactory::Show(game->cashOfferPanel, true);
            return;
        }
        currency->MinusCash(kHireCash);
    }
    Book(isenergy ? "energy" : "cash");
    HireRestocker();
}

void Restocker::Book(const char* paidWith) {
    Prefs& prefs = Prefs::Current();
    prefs.SetInt(kHireDayKey, DayNow());
    prefs.SetString(kHirePaidKey, paidWith);
    // Written out at once, so that StartUp finds a paid hire even if the game quits right after.
    prefs.Flush();
}

void Restocker::HireRestocker() {
    isFired = false;
    isHierd = true;
    UiFactory::Show(particles, false);
    state = RestockerState::Idle;
    SetShown(true);
    // Moved before WakeAgent, which warps a sleeping agent to wherever the object stands at that
    // moment.
    gameObject().SetPosition(startPos);
    if (agent) {
        WakeAgent();
        agent->speed = kWalkSpeed;
        agent->Warp(startPos);
    }
    // The old loop is stopped first, so hiring again never leaves two scans running.
    scan_.Stop();
    scan_ = StartRoutine(Scan());
    Log::Info("Restocker: hired for the day");
}

void Restocker::FireRestocker() {
    scan_.Stop();
    UiFactory::Show(particles, true);
    // What it carries is put down where it stands, with everything still in it, and saved.
    if (InteractableObject* box = currentBox.Get(); box && box->isPickedByRestocker)
        PutDownCurrentBox(gameObject().Position() + gameObject().Forward() * 0.6f + Vector3{0, 0.3f, 0});
    // PutDownCurrentBox has already cleared a carried box; this also releases one that was claimed
    // but not yet picked up.
    currentBox = nullptr;
    targetShelf = nullptr;
    pendingBoxes.clear();
    const bool wasHired = isHierd;
    isHierd = false;
    // isHierd is already false here, so Update handles this walk in its unhired branch and not in
    // the state switch.
    WalkTo(startPos, RestockerState::Returning);
    Prefs::Current().DeleteKey(kHireDayKey);
    Prefs::Current().DeleteKey(kHirePaidKey);
    if (wasHired) Log::Info("Restocker: the day is over; it goes home");
    const core::GameManager* game = core::GameManager::Instance.Get();
    if (game && game->shopLevelNo >= 1) SetShown(true);
}

// ---- boxes and shelves ----

bool Restocker::Qualifies(const InteractableObject& box) {
    // A box in the worker's hands fails this test, which keeps the scan from queueing it. For the
    // same reason the test is only good up to the pick-up, not while carrying.
    const GameObject& body = box.gameObject();
    if (box.isFurniture || box.isPickedByRestocker || box.Trashing() || !body.ActiveInHierarchy() || body.IsDestroyed())
        return false;
    const ObjectCountinBox* goods = box.objectCountinBox.Get();
    if (!goods || !goods->itemDataList || goods->itemCount <= 0) return false;
    // In the player's hands it is the player's.
    const auto* hands = shopfloor::GrabItem::instance.Get();
    return !hands || hands->itemInHand.Get() != &body;
}

bool Restocker::HasRoom(const ShelfDetails& shelf, const core::ItemData& product) {
    if (shelf.iscart || shelf.CheckAccepts(product) != shopfloor::ShelfRefusal::None) return false;
    // An empty shelf has no layout to match yet, so it only needs a capacity above zero for this
    // product.
    if (shelf.IsEmpty()) return shelf.Capacity(product) > 0;
    // A shelf in use must already have the grid this product needs, and a free slot in it.
    return shelf.selectedGrid.Get() == shelf.GridFor(product) && shelf.FirstFreeSlot() != nullptr;
}

// A shelf that already holds the product wins over an earlier one that merely has room: with A
// empty and B half full of it, B is returned. If B is full it fails HasRoom and A is returned.
// Null means that nothing has room.
ShelfDetails* Restocker::TrySelectTargetShelf(const core::ItemData& product) const {
    ShelfDetails* first = nullptr;
    for (ShelfDetails* shelf : engine().FindObjectsOfType<ShelfDetails>()) {
        if (!HasRoom(*shelf, product)) continue;
        if (shelf->Holds(product.itemName)) return shelf;
        if (!first) first = shelf;
    }
    return first;
}

// Room for a single unit is enough. A box of 12 is fetched for one free slot, and the other 11
// then go wherever GoToShelfOrBack decides.
bool Restocker::HasShelfSpaceForBox(const InteractableObject& box) const {
    const ObjectCountinBox* goods = box.objectCountinBox.Get();
    return goods && goods->itemDataList && TrySelectTargetShelf(*goods->itemDataList);
}

void Restocker::RegisterNewBox(InteractableObject& box) {
    if (!Qualifies(box)) return;
    if (std::none_of(pendingBoxes.begin(), pendingBoxes.end(), [&](const auto& ref) { return ref.Get() == &box; }))
        pendingBoxes.emplace_back(&box);
}

ObjectCountinBox* Restocker::Contents() const {
    const InteractableObject* box = currentBox.Get();
    return box ? box->objectCountinBox.Get() : nullptr;
}

// Has no end of its own: it runs until scan_ is stopped by firing or by a new hire.
platform::Routine Restocker::Scan() {
    for (;;) {
        TryEnqueueBoxes();
        co_await platform::WaitSeconds(kScanSeconds);
    }
}

void Restocker::TryEnqueueBoxes() {
    const size_t before = pendingBoxes.size();
    for (InteractableObject* box : engine().FindObjectsOfType<InteractableObject>()) RegisterNewBox(*box);
    // Entries whose box has been destroyed are dropped here; those that merely stopped qualifying
    // stay until TryPickNextBox prunes them.
    std::erase_if(pendingBoxes, [](const auto& ref) { return !ref; });
    // The comparison also keeps the unsigned subtraction from wrapping when dropped entries have
    // made the queue shorter.
    if (pendingBoxes.size() > before)
        Log::Info("Restocker found {} new boxes. Total pending: {}", pendingBoxes.size() - before, pendingBoxes.size());
}

// Takes the first queued box whose goods fit on some shelf. Boxes without room are skipped but
// stay queued, so they get their turn when a shelf frees up.
bool Restocker::TryPickNextBox() {
    std::erase_if(pendingBoxes, [](const auto& ref) { return !ref || !Qualifies(*ref); });
    // A box already claimed counts as success and starts no walk, so callers that want a new one
    // must clear currentBox first.
    if (currentBox) return true;
    for (auto it = pendingBoxes.begin(); it != pendingBoxes.end(); ++it) {
        InteractableObject* box = it->Get();
        if (!HasShelfSpaceForBox(*box)) continue;
        currentBox = box;
        pendingBoxes.erase(it);
        Log::Info("Restocker: Picked box {}, going to fetch it", box->gameObject().name);
        WalkTo(box->gameObject().Position(), RestockerState::FetchingBox);
        return true;
    }
    return false;
}

void Restocker::AttachAndOpenCurrentBox() {
    InteractableObject* box = currentBox.Get();
    if (!box) return;
    // From here on Qualifies rejects the box, and FireRestocker knows that it has to be put down.
    box->isPickedByRestocker = true;
    box->SetCarried(true);
    GameObject& body = box->gameObject();
    // Remembered so that the box can return to its old place in the hierarchy when it leaves the
    // hands.
    boxParent_ = body.Parent();
    SetColliders(body, false);
    body.SetParent(handsParent ? handsParent.Get() : &gameObject(), false);
    body.localPosition = Vector3::Zero();
    body.localRotation = platform::Quaternion::Identity();
    box->Open();
    // Starts the cooldown, so placing cannot begin right after the pick-up even if the shelf is
    // next to the box.
    lastActionTime = static_cast<float>(platform::Time::GameTime());
}

void Restocker::PutDownCurrentBox(Vector3 at) {
    InteractableObject* box = currentBox.Get();
    if (!box) return;
    GameObject& body = box->gameObject();
    // Reparented before the position is set, so the box no longer follows the hands when it is
    // moved to its spot.
    body.SetParent(boxParent_.Get(), true);
    body.SetPosition(at);
    body.SetRotation(box->startRot);
    SetColliders(body, true);
    box->SetCarried(false);
    box->isPickedByRestocker = false;
    if (ObjectCountinBox* goods = box->objectCountinBox.Get()) goods->ArrangeUnits();
    // Where it now lies is kept at once: a quit right after loses nothing.
    if (auto* saved = shopfloor::PlacedItemManager::Instance.Get()) saved->SavePlacedItems();
    currentBox = nullptr;
}

// ---- walking ----

void Restocker::WalkTo(Vector3 target, RestockerState next) {
    state = next;
    // Each walk gets its own full time allowance, which also means that calling this every frame
    // would keep Arrived from ever giving up.
    walkingFor_ = 0;
    // Keeps the point asked for, not the one snapped to the walkable floor; GoingToShelf measures
    // against it.
    walkTarget_ = target;
    platform::NavMeshHit floor;
    Vector3 goal = target;
    if (auto* nav = engine().GetSystem<platform::NavMesh>(); nav && nav->SamplePosition(target, 2.5f, floor))
        goal = floor.position;
    if (agent) {
        WakeAgent();
        agent->isStopped = false;
        agent->updateRotation = true;
        // If the agent refuses the destination, the worker is moved there directly instead of
        // being stuck in a walking state.
        if (!agent->SetDestination(goal)) {
            gameObject().SetPosition(goal);
            agent->Warp(goal);
        }
    } else {
        gameObject().SetPosition(goal);
    }
}

void Restocker::WakeAgent() {
    if (!agent || agent->enabled()) return;
    agent->SetEnabled(true);
    // The object may have been moved while the agent was off, so the agent is brought to it before
    // any path is set.
    agent->Warp(gameObject().Position());
}

bool Restocker::Arrived(Vector3 target, float within) const {
    if (Flat(gameObject().Position(), target) <= within) return true;
    // Covers targets off the walkable floor, such as the middle of a shelf: the path ends at the
    // snapped point, which may lie farther from the target than the flat check allows.
    if (agent && agent->IsOnNavMesh() && !agent->PathPending() && agent->HasPath() && agent->RemainingDistance() <= kArrived)
        return true;
    // After this long the walk counts as finished wherever the worker stands, so a blocked path
    // cannot hold up the work.
    return walkingFor_ >= kWalkGivesUpAfter;
}

bool Restocker::CooledDown() const {
    return platform::Time::GameTime() - lastActionTime >= actionCooldownSeconds;
}

void Restocker::NextOrHome() {
    if (TryPickNextBox()) return;
    WalkTo(startPos, RestockerState::Returning);
}

// Chooses the shelf afresh on every call, so it serves after a pick-up, when the target shelf is
// gone and when it has filled up.
void Restocker::GoToShelfOrBack() {
    const ObjectCountinBox* goods = Contents();
    ShelfDetails* shelf = goods && goods->itemDataList ? TrySelectTargetShelf(*goods->itemDataList) : nullptr;
    targetShelf = shelf;
    if (shelf) {
        WalkTo(shelf->pathtarget ? shelf->pathtarget->Position() : shelf->gameObject().Position(),
               RestockerState::GoingToShelf);
        return;
    }
    // No row has room for the rest: the box goes back with what it still holds.
    Log::Info("Restocker: no shelf takes the rest of {}; it goes back to the delivery area",
              currentBox ? currentBox->gameObject().name : std::string("the box"));
    WalkTo(deliveryArea, RestockerState::GoingToDelivery);
}

// ---- placing ----

void Restocker::PlaceOneItem() {
    // Handles one unit per call. A box of 3 takes three calls to empty, and the fourth finds a
    // count of 0 and sends it to the trash.
    ObjectCountinBox* goods = Contents();
    if (!goods || !goods->itemDataList) {
        currentBox = nullptr;
        WalkTo(startPos, RestockerState::Returning);
        return;
    }
    goods->Recount();
    if (goods->itemCount <= 0) {
        WalkTo(trashTarget, RestockerState::GoingToTrash);
        return;
    }
    core::ItemData& product = *goods->itemDataList;
    ShelfDetails* shelf = targetShelf.Get();
    // The shelf may have filled up or disappeared since it was chosen, so it is tested again
    // before each unit.
    if (!shelf || !HasRoom(*shelf, product)) {
        GoToShelfOrBack();
        return;
    }
    GameObject* unit = goods->FirstUnit();
    const shopfloor::ShelfPlacement placed = unit ? shelf->PlaceUnit(*unit, product, shopfloor::PriceSeed::AtLeastTwiceCost)
                                                 : shopfloor::ShelfPlacement{};
    // Covers both a box that yields no unit and a shelf that turns it down; either way the target
    // is chosen again.
    if (!placed.Placed()) {
        GoToShelfOrBack();
        return;
    }
    goods->Recount();
    goods->ArrangeUnits();
    presentation::SoundManager::Play(&presentation::SoundManager::placeItem);
    // The slide runs beside the state machine, which does not wait for it before the next unit.
    StartRoutine(ShelfDetails::GlideIntoSlot(unit, kSlideSeconds));
    lastActionTime = static_cast<float>(platform::Time::GameTime());
    if (ShopStock* stock = ShopStock::Find()) stock->CheckAvailableItemsInShop();
}

// ---- every frame ----

void Restocker::Update() {
    const float dt = platform::Time::DeltaTime();
    walkingFor_ += dt;
    if (!isHierd) {
        if (Flat(gameObject().Position(), startPos) > kArrived) {
            // Called only on the change into Returning, because repeating it each frame would
            // reset the walking timer.
            if (state != RestockerState::Returning) WalkTo(startPos, RestockerState::Returning);
            if (!Arrived(startPos, kArrived)) return;
        }
        // Shows the particles once per spell without a hire; HireRestocker resets the flag.
        if (!isFired) {
            isFired = true;
            UiFactory::Show(particles, true);
        }
        state = RestockerState::Idle;
        // Standing at home it is furniture to the customers' crowd, not one of them.
        if (agent && agent->enabled()) {
            if (agent->IsOnNavMesh()) agent->ResetPath();
            agent->SetEnabled(false);
        }
        return;
    }
    switch (state) {
        case RestockerState::Idle:
            if (!TryPickNextBox() && Flat(gameObject().Position(), startPos) > kArrived) {
                Log::Info("Restocker: No boxes found, returning to start position");
                WalkTo(startPos, RestockerState::Returning);
            }
            break;
        case RestockerState::FetchingBox: {
            InteractableObject* box = currentBox.Get();
            // Checked again on arrival: the player may have taken it, or shelves filled up.
            if (!box || !Qualifies(*box) || !HasShelfSpaceForBox(*box)) {
                // Only the claim is dropped. The box stays where it is, and the scan queues it
                // again if it still qualifies.
                currentBox = nullptr;
                state = RestockerState::Idle;
                break;
            }
            if (!Arrived(box->gameObject().Position(), kReachBox) || !CooledDown()) break;
            AttachAndOpenCurrentBox();
            GoToShelfOrBack();
            break;
        }
        case RestockerState::GoingToShelf:
            // The shelf was removed during the walk, so another is sought from where the worker
            // now stands.
            if (!targetShelf) {
                GoToShelfOrBack();
                break;
            }
            if (Arrived(walkTarget_, kArrived) && CooledDown()) {
                state = RestockerState::Placing;
                // With no wait left, the first unit is placed on the next frame and later ones
                // kPlaceSeconds apart.
                placeWait_ = 0;
                if (agent && agent->IsOnNavMesh()) agent->ResetPath();
            }
            break;
        case RestockerState::Placing:
            placeWait_ -= dt;
            if (placeWait_ <= 0) {
                placeWait_ = kPlaceSeconds;
                PlaceOneItem();
            }
            break;
        case RestockerState::GoingToTrash:
            if (!Arrived(trashTarget, kNearBin)) break;
            if (InteractableObject* box = currentBox.Get()) {
                // Taken out of the hands before it is thrown, so it does not move along with the
                // worker.
                box->gameObject().SetParent(boxParent_.Get(), true);
                box->Trash(trashTarget);
                throwing = box;
                Log::Info("Restocker: threw the empty box {} away", box->gameObject().name);
            }
            // Must come before NextOrHome, which would otherwise take the old box for a claimed
            // one and start no walk.
            currentBox = nullptr;
            NextOrHome();
            break;
        case RestockerState::GoingToDelivery:
            if (!Arrived(deliveryArea, kNearBin)) break;
            // The box qualifies again once it is down, so a later scan queues it and it is fetched
            // when a shelf has room.
            PutDownCurrentBox(deliveryArea);
            NextOrHome();
            break;
        case RestockerState::Returning:
            if (!Arrived(startPos, kArrived)) break;
            // Arrived accepts a near miss or a timeout, so the exact spot and facing are set here.
            gameObject().SetPosition(startPos);
            gameObject().SetRotation(platform::Quaternion::Euler(0, startYaw, 0));
            if (agent && agent->IsOnNavMesh()) agent->ResetPath();
            // New boxes are looked for only from Idle, so those queued during the walk home wait
            // until it ends.
            state = RestockerState::Idle;
            break;
    }
}

}  // namespace customers

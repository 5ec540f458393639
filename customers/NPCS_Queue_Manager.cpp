/*
 * Moves customers round a loop of pool, street, shop, queue and back to the pool. Spawning takes a
 * body from the pool, enters it in npcsList and hands control to the customer, which calls back
 * here when it queues, leaves or despawns. One customer can stand in several lists at once, so a
 * departure has to clear the shop and queue lists and the checkout place before the body is pooled
 * again. A checkout place and its customer point at each other, and claiming and releasing keep
 * the two sides in step. The served counts are kept in Prefs; the fields are copies for the level
 * bar.
 */
#include "customers/NPCS_Queue_Manager.h"

#include <algorithm>

#include "customers/CustomerLooks.h"
#include "customers/CustomerReport.h"
#include "customers/SaveCheckoutCustomerData.h"
#include "day/AbsentPart.h"
#include "day/TimerScript.h"
#include "platform/DeviceInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/UiFactory.h"
#include "shopfloor/LevelManager.h"
#include "tutorial/Tutorial.h"

namespace customers {

using platform::Log;
using platform::Prefs;
using platform::Quaternion;

platform::Ref<NPCS_Queue_Manager> NPCS_Queue_Manager::Instance;

namespace {

day::TimerScript* Clock() {
    return day::TimerScript::instance.Get();
}

// With no clock in the scene the day counts as still running, so spawning goes on.
bool DayOver() {
    const day::TimerScript* clock = Clock();
    return clock && clock->dayOut;
}

bool InTutorial() {
    const shopfloor::LevelManager* lm = shopfloor::LevelManager::Instance.Get();
    return lm && lm->isTutorail;
}

}  // namespace

// ---- life ----

void NPCS_Queue_Manager::Awake() {
    CustomerQueue::Awake();
    Instance = this;
    CustomerReport::Register();
    GameObject& pool = engine().CreateObject(kPoolName, &gameObject());
    poolParent = &pool;
    PrePopulateNPCPool();
}

void NPCS_Queue_Manager::Start() {
    StartRoutine(StartUp());
}

// Instance is cleared only while it still names this object, so a manager that has since taken
// over stays registered.
void NPCS_Queue_Manager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
    CustomerQueue::OnDestroy();
}

// Counted from Start, the first pass is asked for at 2 s and single customers at 12, 17 and 22 s.
// The cap must be set before SpawnNpcs: spawncount is 0 until then, and a pass would find the
// street already full.
platform::Routine NPCS_Queue_Manager::StartUp() {
    co_await platform::WaitSeconds(kStartDelay);
    core::GameManager* game = gameManager.Get();
    // Without a game manager the level comes from the saved value.
    const int level = game ? game->shopLevelNo : Prefs::Current().GetInt("shopLevel");
    spawncount = SpawnCap(platform::DeviceInfo::TotalMemoryMB(), level);
    totalCustomersEntertained = Prefs::Current().GetInt(kServedTodayKey);
    totalCustomersEntertainedforLevel = Prefs::Current().GetInt(kServedForLevelKey);
    UpdateLevelBar();
    Log::Info("Customers: up to {} on the street", spawncount);
    SpawnNpcs();
    co_await platform::WaitSeconds(kBoxCleanupDelay);
    Prefs::Current().SetInt(kBoxCleanupKey, 1);
    SpawnNpc1();
    co_await platform::WaitSeconds(kReplacementGap);
    SpawnNpc1();
    co_await platform::WaitSeconds(kReplacementGap);
    SpawnNpc1();
}

// With 4096 MB or more the base is 10: level 2 gives 10, level 4 gives 14, and level 7 and up give
// 15. Below that memory the same levels give 5, 9 and 10.
int NPCS_Queue_Manager::SpawnCap(int memoryMB, int shopLevel) {
    const int base = memoryMB >= kLargeDeviceMB ? 10 : 5;
    if (shopLevel <= 2) return base;
    if (shopLevel <= 6) return base + shopLevel;
    return base + 5;
}

// Only a stored 1 is true; a missing key or another number reads as false.
bool NPCS_Queue_Manager::LoadBoolean(std::string_view key) {
    return Prefs::Current().GetInt(key, 0) == 1;
}

// ---- the pool ----

void NPCS_Queue_Manager::PrePopulateNPCPool() {
    for (int i = 0; i < poolSize; ++i) {
        GameObject* made = engine().Instantiate(npcControllerPrefab, poolParent.Get());
        NPC_Controller* npc = made ? made->GetComponent<NPC_Controller>() : nullptr;
        if (!npc) {
            Log::Error("Customers: the template '{}' makes no customer", npcControllerPrefab);
            if (made) engine().Destroy(made);
            // A template that fails once would fail for the rest too, so filling stops here and
            // the error is logged a single time.
            return;
        }
        made->name = "Customer" + std::to_string(made_++);
        made->SetActive(false);
        npcPool.emplace_back(npc);
    }
}

// Entries whose object has been destroyed are dropped on the way to the first live one. The visit
// is reset and the looks drawn while the body is still inactive, so it appears ready. An empty
// pool is no limit: a new customer is made, and null comes back only when the template yields
// none.
NPC_Controller* NPCS_Queue_Manager::GetPooledNPC(Vector3 position, Quaternion rotation) {
    while (!npcPool.empty()) {
        NPC_Controller* npc = npcPool.front().Get();
        npcPool.pop_front();
        if (!npc) continue;
        npc->ResetVisit();
        DressNext(*npc);
        GameObject& body = npc->gameObject();
        body.SetPosition(position);
        body.SetRotation(rotation);
        body.SetActive(true);
        return npc;
    }
    GameObject* made = engine().Instantiate(npcControllerPrefab, position, rotation, poolParent.Get());
    NPC_Controller* npc = made ? made->GetComponent<NPC_Controller>() : nullptr;
    if (!npc) return nullptr;
    made->name = "Customer" + std::to_string(made_++);
    DressNext(*npc);
    return npc;
}

void NPCS_Queue_Manager::DressNext(NPC_Controller& npc) {
    // Drawn at each visit: a customer back from the pool is someone else.
    if (auto* looks = npc.gameObject().GetComponent<CustomerLooks>())
        looks->Dress(CustomerLook::Roll(CustomerLooksContent::Current(), looksRandom_));
}

void NPCS_Queue_Manager::ReturnNPCToPool(NPC_Controller* npc) {
    if (!npc) return;
    GameObject& body = npc->gameObject();
    body.SetActive(false);
    if (poolParent && body.Parent() != poolParent.Get()) body.SetParent(poolParent.Get());
    // A customer that comes back from the pool must not carry its last visit along: a list it
    // would be billed for, a place it would hold, flags that skip its next entrance.
    npc->ResetVisit();
    // The pool never grows past poolSize here; customers made beyond it during a rush are
    // destroyed when they return. A caller must therefore not use npc after this call.
    if (static_cast<int>(npcPool.size()) < poolSize)
        npcPool.emplace_back(npc);
    else
        engine().Destroy(&body);
}

// ---- spawning ----

NPC_Controller* NPCS_Queue_Manager::SpawnAt(size_t index) {
    // A street place needs both a start and a patrol point, so the shorter of the two lists sets
    // how many can be used. The cap is not checked here; that is left to the callers.
    if (index >= startPoint.size() || index >= patrolPoint.size()) return nullptr;
    const StreetPoint& start = startPoint[index];
    NPC_Controller* npc = GetPooledNPC(start.position, Quaternion::Euler(0, start.yaw, 0));
    if (!npc) return nullptr;
    // ResetVisit leaves these two points alone, so a pooled customer still has those of its last
    // visit until they are set here, before it takes its first step.
    npc->startPoint = start.position;
    npc->patrolPoint = patrolPoint[index];
    npcsList.emplace_back(npc);
    npc->MoveToNextPickup();
    return npc;
}

bool NPCS_Queue_Manager::SpawnNpcs() {
    if (spawnPass_.IsRunning()) return false;
    spawnPass_ = StartRoutine(SpawnPass());
    return true;
}

platform::Routine NPCS_Queue_Manager::SpawnPass() {
    // One pass goes on while fewer than two customers are inside; a new request while it runs is
    // dropped, so there is never more than one pass however often customers despawn.
    for (;;) {
        // This wait also suspends the routine when there are no patrol points; both sweeps below
        // would then finish at once and the loop would spin without yielding.
        co_await platform::WaitSeconds(kPassStartDelay);
        if (DayOver()) {
            co_await platform::WaitSeconds(kDayOverPause);
        } else {
            // Two sweeps let each point serve twice: with 6 points, a cap of 10 and an empty
            // street, the first sends 6 and the second 4. The cap is read again at every point,
            // since customers come and go during the gaps. At the cap this sweep skips its gaps,
            // while the second keeps them.
            for (size_t i = 0; i < patrolPoint.size(); ++i) {
                if (static_cast<int>(npcsList.size()) >= spawncount) continue;
                SpawnAt(i);
                co_await platform::WaitSeconds(kSpawnGap);
            }
            for (size_t i = 0; i < patrolPoint.size(); ++i) {
                if (static_cast<int>(npcsList.size()) < spawncount && !DayOver()) SpawnAt(i);
                co_await platform::WaitSeconds(kSpawnGap);
            }
        }
        CleanList();
        if (CustomersInside() >= kInsideForAnotherPass) co_return;
    }
}

void NPCS_Queue_Manager::SpawnNpc1() {
    CleanList();
    ShowClosingHint();
    if (DayOver()) {
        // This only marks the customers still outside; each then walks to its patrol point in its
        // own Update and despawns there. No replacement follows once the day is over.
        for (const auto& ref : npcsList)
            if (NPC_Controller* npc = ref.Get(); npc && !npc->isInShop) npc->getOut = true;
        return;
    }
    if (static_cast<int>(npcsList.size()) > spawncount || patrolPoint.empty()) return;
    CheckMissingNPCS();
    SpawnAt(static_cast<size_t>(platform::Random::Range(0, static_cast<int>(patrolPoint.size()))));
    // With 9 inside a pass is still asked for, with 10 it is not. With two or more inside, such a
    // pass normally makes a single round and ends.
    if (CustomersInside() <= kInsideForReplacementPass) SpawnNpcs();
}

void NPCS_Queue_Manager::ShowClosingHint() {
    day::TimerScript* clock = Clock();
    if (!clock || !clock->dayTimeOut || InTutorial()) return;
    // With the store already empty there is nothing to hold the player back, so the clock is told
    // instead of the hint being shown.
    if (CustomersInside() == 0) {
        clock->StoreEmptiedAfterDayEnd();
        return;
    }
    if (clock->cantEndDay) clock->cantEndDay->SetActive(true);
    if (clock->objectiveNoMoreCustomers) clock->objectiveNoMoreCustomers->SetActive(false);
}

void NPCS_Queue_Manager::SpawnNpcsForTutorial() {
    StartRoutine(TutorialSpawns());
}

void NPCS_Queue_Manager::SpawnForTutorial() {
    // Tutorial customers use the second patrol point, hence the need for at least two.
    if (patrolPoint.size() < 2) return;
    const StreetPoint& at = npcPositionForTutorial;
    NPC_Controller* npc = GetPooledNPC(at.position, Quaternion::Euler(0, at.yaw, 0));
    if (!npc) return;
    npc->startPoint = at.position;
    npc->patrolPoint = patrolPoint[1];
    npcsList.emplace_back(npc);
    npc->MoveToNextPickup();
    Log::Info("Tutorial customer {} arrives", npc->gameObject().name);
}

// Three customers come at 0, 0.5 and 2 s. With a cap of 6 or more, four others follow at 4.5, 7,
// 9.5 and 12 s, seven in all.
platform::Routine NPCS_Queue_Manager::TutorialSpawns() {
    static constexpr float kFirstGaps[] = {0.5f, 1.5f, 2.5f};
    for (float gap : kFirstGaps) {
        SpawnForTutorial();
        co_await platform::WaitSeconds(gap);
    }
    if (spawncount < 6) co_return;
    for (int i = 0; i < 4; ++i) {
        SpawnForTutorial();
        if (i < 3) co_await platform::WaitSeconds(2.5f);
    }
}

// ---- lists ----

void NPCS_Queue_Manager::Prune(std::vector<Ref<NPC_Controller>>& list) {
    std::erase_if(list, [](const auto& ref) { return !ref; });
}

void NPCS_Queue_Manager::CleanList() {
    // Walking backwards keeps the index right after an erase, as only entries already visited
    // shift down. The pointer is taken before the erase because the entry itself is gone
    // afterwards.
    for (size_t i = npcsList.size(); i-- > 0;) {
        NPC_Controller* npc = npcsList[i].Get();
        if (npc && npc->gameObject().ActiveInHierarchy()) continue;
        npcsList.erase(npcsList.begin() + static_cast<std::ptrdiff_t>(i));
        if (npc) ReturnNPCToPool(npc);
    }
}

void NPCS_Queue_Manager::CheckMissingNPCS() {
    for (size_t i = npcsinShop.size(); i-- > 0;) {
        NPC_Controller* npc = npcsinShop[i].Get();
        if (npc && npc->gameObject().ActiveInHierarchy()) continue;
        npcsinShop.erase(npcsinShop.begin() + static_cast<std::ptrdiff_t>(i));
        if (npc) {
            LeaveQueue(*npc);
            ReturnNPCToPool(npc);
        }
    }
}

void NPCS_Queue_Manager::CleanupNPC(NPC_Controller* npc) {
    if (!npc) return;
    if (npc->UnpaidUnits() > 0)
        Log::Warning("Customer {} goes with {} goods it has not paid for", npc->gameObject().name, npc->UnpaidUnits());
    // This must come before the return to the pool: ResetVisit clears CheckOutPosition, and
    // without it LeaveQueue could not tell that a place was held and would not move the queue up.
    LeaveShop(*npc);
    std::erase_if(npcsList, [npc](const auto& ref) { return ref.Get() == npc; });
    ReturnNPCToPool(npc);
}

bool NPCS_Queue_Manager::Contains(const std::vector<Ref<NPC_Controller>>& list, const NPC_Controller& npc) const {
    return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == &npc; });
}

int NPCS_Queue_Manager::CustomersInside() const {
    const int inside = static_cast<int>(std::count_if(npcsinShop.begin(), npcsinShop.end(), [](const auto& ref) {
        return ref && ref->gameObject().ActiveInHierarchy();
    }));
    // Customers saved at the last quit are inside too, even before they have been made again.
    const SaveCheckoutCustomerData* saved = SaveCheckoutCustomerData::Instance.Get();
    return inside + (saved ? saved->PendingRestores() : 0);
}

void NPCS_Queue_Manager::JoinShop(NPC_Controller& npc) {
    if (!Contains(npcsinShop, npc)) npcsinShop.emplace_back(&npc);
}

void NPCS_Queue_Manager::LeaveShop(NPC_Controller& npc) {
    const bool wasInside = Contains(npcsinShop, npc);
    std::erase_if(npcsinShop, [&](const auto& ref) { return !ref || ref.Get() == &npc; });
    LeaveQueue(npc);
    // The clock is told whenever the last customer leaves, at whatever time of day. wasInside is
    // read before the erase, so someone who was never in the shop does not set this off.
    if (wasInside && CustomersInside() == 0)
        if (day::TimerScript* clock = Clock()) clock->StoreEmptiedAfterDayEnd();
}

void NPCS_Queue_Manager::JoinQueue(NPC_Controller& npc) {
    if (!Contains(npcsInQueue, npc)) npcsInQueue.emplace_back(&npc);
}

// The customer is taken off the list first, so it cannot claim again when the queue moves up.
// Whether it held a place is read before ReleasePlace wipes the link; if it held none, nobody has
// to move.
void NPCS_Queue_Manager::LeaveQueue(NPC_Controller& npc) {
    std::erase_if(npcsInQueue, [&](const auto& ref) { return !ref || ref.Get() == &npc; });
    const bool held = npc.CheckOutPosition && npc.CheckOutPosition->HeldBy(npc);
    ReleasePlace(npc);
    if (held) MoveQueueUp();
}

void NPCS_Queue_Manager::Despawn(NPC_Controller& npc) {
    // From here npc may be destroyed, or even be on the street again as its own replacement when
    // the pool was empty, so nothing below touches it.
    CleanupNPC(&npc);
    SpawnNpc1();
    if (!DayOver()) {
        streetEmptyTold_ = false;
        return;
    }
    const bool street = std::any_of(npcsList.begin(), npcsList.end(), [](const auto& ref) {
        return ref && ref->gameObject().ActiveInHierarchy() && !ref->isInShop;
    });
    if (!street && !streetEmptyTold_) {
        streetEmptyTold_ = true;
        Log::Info("The street is empty; {} customer(s) still inside", CustomersInside());
    }
}

int NPCS_Queue_Manager::PlaceIndex(const CheckOutPoint& place) const {
    for (size_t i = 0; i < CheckOutPointsList.size(); ++i)
        if (CheckOutPointsList[i].Get() == &place) return static_cast<int>(i);
    return -1;
}

// ---- the queue ----

CheckOutPoint* NPCS_Queue_Manager::ClaimPlace(NPC_Controller& npc) {
    // A link to a place that someone else now holds counts as holding none.
    CheckOutPoint* held = npc.CheckOutPosition && npc.CheckOutPosition->HeldBy(npc) ? npc.CheckOutPosition.Get()
                                                                                      : nullptr;
    for (const auto& ref : CheckOutPointsList) {
        CheckOutPoint* place = ref.Get();
        if (!place) continue;
        // A place ahead of its own is taken and its own given back; its own is kept otherwise.
        if (place == held) return held;
        if (!place->IsFree()) continue;
        // Release comes before the claim because it also clears CheckOutPosition and would wipe
        // the new link. A customer at place 3 that finds place 1 free gives back 3, then takes 1.
        ReleasePlace(npc);
        place->Claim(npc);
        npc.CheckOutPosition = place;
        return place;
    }
    return held;
}

void NPCS_Queue_Manager::ReleasePlace(NPC_Controller& npc) {
    if (npc.CheckOutPosition && npc.CheckOutPosition->HeldBy(npc)) npc.CheckOutPosition->Release();
    npc.CheckOutPosition.Reset();
    npc.isCheckOutpoint = false;
}

void NPCS_Queue_Manager::MoveQueueUp() {
    // The customer whose checkout has begun keeps the counter; everyone else claims again in the
    // order they joined, so the queue closes up behind whoever left.
    Prune(npcsInQueue);
    for (const auto& ref : npcsInQueue)
        if (!ref->once) ReleasePlace(*ref);
    // Frees places whose occupant is destroyed or not in npcsInQueue. This holds for a customer
    // whose checkout has begun as well: it keeps the counter only while it is on that list.
    for (const auto& ref : CheckOutPointsList)
        if (ref && ref->isOccupied && (!ref->occupant || !Contains(npcsInQueue, *ref->occupant))) ref->Release();
    // The loop runs over a copy, so a customer that joins or leaves the queue while being sent on
    // cannot invalidate it. Each entry is tested again for the same reason.
    const std::vector<Ref<NPC_Controller>> queue = npcsInQueue;
    for (const auto& ref : queue) {
        if (!ref || ref->once) continue;
        ref->MoveToNextPickup();
        if (ref->animator) ref->animator->SetFloat("Speed", 0);
    }
}

void NPCS_Queue_Manager::CountServed() {
    Prefs& prefs = Prefs::Current();
    // Counts up from the stored values, not the fields, so a reset written to Prefs elsewhere is
    // respected.
    totalCustomersEntertained = prefs.GetInt(kServedTodayKey) + 1;
    totalCustomersEntertainedforLevel = prefs.GetInt(kServedForLevelKey) + 1;
    prefs.SetInt(kServedTodayKey, totalCustomersEntertained);
    prefs.SetInt(kServedForLevelKey, totalCustomersEntertainedforLevel);
    UpdateLevelBar();
    if (core::GameManager* game = gameManager.Get()) game->CheckLevelupGradation(totalCustomersEntertainedforLevel);
}

void NPCS_Queue_Manager::UpdateQueList() {
    Prune(npcsInQueue);
    day::TimerScript* clock = Clock();
    // The prompt waits for the whole store to empty, not just the queue: someone still shopping
    // would otherwise be shut in with the day already over.
    if (npcsInQueue.empty() && CustomersInside() == 0 && LoadBoolean(day::TimerScript::kDayTimeOutKey)) {
        if (!InTutorial()) {
            if (dayEndDay) dayEndDay->SetActive(true);
            // The day's hints follow: the licence hint goes, the end-day hint comes.
            if (tutorial::Tutorial* guide = tutorial::Tutorial::Insatnce.Get()) {
                platform::UiFactory::Show(guide->buyNewLicense, false);
                platform::UiFactory::Show(guide->dayEndBtnObj, true);
            }
        }
        if (clock) clock->StoreEmptiedAfterDayEnd();
    }
    // Runs even with nobody queueing, which frees any place left occupied.
    MoveQueueUp();
}

void NPCS_Queue_Manager::UpdateLevelBar() {
    core::GameManager* game = gameManager.Get();
    if (!game || !game->levelFillImg) return;
    // A level that needs 0 customers shows an empty bar and avoids dividing by zero. Otherwise 15
    // served of 60 fills 0.25, and counts beyond the need stay at 1.
    const int needed = game->levelData.At(game->shopLevelNo).MaximumNoOfCustomers;
    const float fill = needed == 0 ? 0.0f
                                   : std::clamp(static_cast<float>(totalCustomersEntertainedforLevel) /
                                                    static_cast<float>(needed),
                                                0.0f, 1.0f);
    game->levelFillImg->SetFillAmount(fill);
}

}  // namespace customers

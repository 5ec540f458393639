// A customer's life and its per-frame decision: patience, arrival, leaving, the trigger volumes.
// The shopping list, the picks and the queue are in NPC_ControllerShopping.cpp.
#include "customers/NPC_Controller.h"

#include <cmath>

#include "customers/CheckOutPoint.h"
#include "customers/CheckoutManager.h"
#include "customers/CottonCandyManager.h"
#include "customers/CustomerLooksContent.h"
#include "customers/CustomerAnimator.h"
#include "customers/NPCS_Queue_Manager.h"
#include "customers/Shop_Items_Manger.h"
#include "day/AbsentPart.h"
#include "day/TimerScript.h"
#include "platform/AnimationEvents.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UiFactory.h"
#include "shopfloor/LevelManager.h"
#include "tutorial/Tutorial.h"

namespace customers {

using platform::GameObject;
using platform::Log;
using platform::UiFactory;
using platform::Vector3;

const char* CustomerPhaseName(CustomerPhase phase) {
    switch (phase) {
        case CustomerPhase::Street:
            return "street";
        case CustomerPhase::Refused:
            return "refused";
        case CustomerPhase::Shopping:
            return "shopping";
        case CustomerPhase::Queueing:
            return "queueing";
        case CustomerPhase::AtCounter:
            return "at counter";
        case CustomerPhase::Paying:
            return "paying";
        case CustomerPhase::Leaving:
            return "leaving";
        case CustomerPhase::AtCart:
            return "at cart";
    }
    return "";
}

namespace {

NPCS_Queue_Manager* Queue() {
    return NPCS_Queue_Manager::Instance.Get();
}

// Distance on the ground, with height left out: points 3 apart in x, 4 in z and any amount in y
// are 5 apart.
float Flat(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool PlayerServes() {
    const shopfloor::LevelManager* lm = shopfloor::LevelManager::Instance.Get();
    // A hired cashier serving the counter counts the same.
    const CheckoutManager* checkout = CheckoutManager::Instance.Get();
    return (lm && lm->inCheckout) || (checkout && checkout->isCashierInCounter);
}

}  // namespace

// ---- life ----

void NPC_Controller::Awake() {
    if (!agent) agent = gameObject().GetComponent<platform::NavMeshAgent>();
    if (!animator) animator = gameObject().GetComponentInChildren<platform::Animator>(true);
    if (animator && !animator->HasController()) animator->SetController(CustomerAnimator::Controller());
    // The bubbles and emotes are built with the body, so even a customer restored at the counter
    // can react at once.
    for (size_t i = 0; i < emojiWait.size(); ++i)
        if (!emojiWait[i]) emojiWait[i] = FindChildByName(gameObject(), CustomerLooksContent::kBubbleNames[i]);
    const size_t emotes = CustomerLooksContent::kWaitBubbles;
    for (auto* emote : {&angryEmoji, &loveEmoji, &moneyEmoji}) {
        const size_t i = emotes + static_cast<size_t>(emote == &loveEmoji) + 2 * static_cast<size_t>(emote == &moneyEmoji);
        if (!*emote) *emote = FindChildByName(gameObject(), CustomerLooksContent::kBubbleNames[i]);
    }
    auto& events = platform::AnimationEvents::Of(animator ? animator->gameObject() : gameObject());
    events.On("HoldItem", *this, [this] { HoldItem(); });
    events.On("OnAnimationEnd", *this, [this] { OnAnimationEnd(); });
    events.On("DestoyObjInHand", *this, [this] { DestoyObjInHand(); });
    events.On("PickChange", *this, [this] { PickChange(); });
    events.On("FalseWait", *this, [this] { FalseWait(); });
}

void NPC_Controller::OnEnable() {
    ShowBag(false);
}

void NPC_Controller::OnDestroy() {
    ReleaseCartBooking();
}

void NPC_Controller::ResetVisit() {
    StopAllRoutines();
    ReleaseCartBooking();
    itemsAvailableInShop.clear();
    itemToBuy.clear();
    tempItemToBuy.clear();
    tempCheckOutPointsList.clear();
    shop_Items_Manger.Reset();
    if (CheckOutPosition && CheckOutPosition->HeldBy(*this)) CheckOutPosition->Release();
    CheckOutPosition.Reset();
    currentPickupIndex = maxItems = totalUnits = c = waitTime = carriedUnits = 0;
    idleTime = stillFor_ = crowdedFor_ = 0;
    toldStuck_ = false;
    isIdle = getOut = isInShop = isInCart = isSaveed = isPriceHigh = isDecision = isItemPlaced = false;
    canPickupItem = onlyOnce = canCheckOut = reachedCart = isPicking = isCheckOutpoint = once = false;
    isGiveCash = isPatrolPoint1 = paid_ = false;
    savedIndex = 0;
    pickupItemforgrab.Reset();
    _shelfDetails.Reset();
    if (pickedObject) engine().Destroy(pickedObject.Get());
    pickedObject.Reset();
    pickingProduct_.reset();
    pickTookNothing_ = false;
    crowdedFor_ = 0;
    bagPoint_.reset();
    claimed_ = nullptr;
    ShowBag(false);
    for (auto* prop : {&cashInHand, &cardInHand, &extracash, &priceHighText, &angryEmoji, &loveEmoji, &moneyEmoji})
        if (*prop) (*prop)->SetActive(false);
    FalseWait();
    if (animator) {
        animator->SetBool(CustomerAnimator::kHandMoney, false);
        animator->SetBool(CustomerAnimator::kPick, false);
    }
    SetSpeedParameter(0);
}

CustomerPhase NPC_Controller::Phase() const {
    if (getOut) return CustomerPhase::Leaving;
    if (isInCart) return CustomerPhase::AtCart;
    if (isPriceHigh) return CustomerPhase::Refused;
    if (once && isGiveCash) return CustomerPhase::Paying;
    if (canCheckOut) return isCheckOutpoint ? CustomerPhase::AtCounter : CustomerPhase::Queueing;
    if (isInShop) return CustomerPhase::Shopping;
    return CustomerPhase::Street;
}

// ---- small operations ----

bool NPC_Controller::LoadBoolean(std::string_view key) {
    return platform::Prefs::Current().GetInt(key, 0) == 1;
}

// Searches depth first: a child's whole subtree is looked through before the next child. Returns
// null when no name matches.
GameObject* NPC_Controller::FindChildByName(GameObject& parent, std::string_view name) {
    for (GameObject* child : parent.Children()) {
        if (child->name == name) return child;
        if (GameObject* found = FindChildByName(*child, name)) return found;
    }
    return nullptr;
}

// Looked up on first use and then kept in the given field. The result is null if the body has no
// such part, so callers test it before use.
platform::Ref<GameObject> NPC_Controller::Prop(Ref<GameObject>& prop, std::string_view name) {
    if (!prop) prop = FindChildByName(gameObject(), name);
    if (!prop) day::AbsentPart::Note("customer prop", name);
    return prop;
}

void NPC_Controller::ShowBag(bool full) {
    if (auto empty = Prop(bagInHandEmpty, "BagSocketEmpty")) empty->SetActive(!full);
    if (auto bag = Prop(bagInHandFull, "BagSocketFull")) bag->SetActive(full);
}

void NPC_Controller::SetSpeedParameter(float speed) {
    if (animator) animator->SetFloat(CustomerAnimator::kSpeed, speed);
}

float NPC_Controller::SpeedParameter() const {
    return animator ? animator->GetFloat(CustomerAnimator::kSpeed) : 0.0f;
}

bool NPC_Controller::WalkTo(Vector3 target) {
    if (!agent) return false;
    // Asked every frame while leaving: only a new target costs a path search.
    if (agent->HasPath() && Flat(agent->Destination(), target) < 0.05f) return true;
    crowdedFor_ = 0;
    stillFor_ = 0;
    stillAnchor_ = gameObject().Position();
    return agent->SetDestination(target);
}

bool NPC_Controller::AgentArrived() const {
    if (!agent || !agent->IsActiveAndEnabled() || !agent->IsOnNavMesh() || agent->PathPending()) return false;
    // Customers at one shelf cannot all stand on their own spot: one held still by the others
    // close to where it wants to be has arrived too, or the shelf would hold them all forever.
    if (agent->RemainingDistance() < kArrivedDistance || crowdedFor_ >= kCrowdedSeconds) return true;
    // Held still close to its spot it has arrived; far from it, only after a long while (a
    // jam at the door clears by itself, a spot out of reach never does).
    const float still = agent->RemainingDistance() <= kStillArrivedDistance ? kGivesUpWalkAfter : kGivesUpFarWalkAfter;
    if (stillFor_ < still || !agent->HasPath()) return false;
    if (!toldStuck_) {
        toldStuck_ = true;
        Log::Info("Customer {} cannot get closer to where it walks ({:.2f} m left); it goes on from there",
                  gameObject().name, agent->RemainingDistance());
    }
    return true;
}

bool NPC_Controller::Standing() const {
    return SpeedParameter() == 0 || stillFor_ >= kStandingAfter;
}

void NPC_Controller::TrackCrowding() {
    const bool blocked = agent && agent->HasPath() && agent->Velocity().Magnitude() < 0.1f &&
                         agent->RemainingDistance() < kCrowdedDistance;
    crowdedFor_ = blocked ? crowdedFor_ + platform::Time::DeltaTime() : 0;
    const Vector3 here = gameObject().Position();
    if (Flat(here, stillAnchor_) > kStillRadius) {
        stillAnchor_ = here;
        stillFor_ = 0;
    } else {
        stillFor_ += platform::Time::DeltaTime();
    }
}

bool NPC_Controller::HasReachedDestination() const {
    return agent && !agent->PathPending() && agent->RemainingDistance() <= kReachedDistance;
}

// Changes only the yaw and switches off the agent's own turning; Update hands turning back once
// the customer walks and is not checking out.
void NPC_Controller::SetRotationY(float y) {
    Vector3 euler = gameObject().EulerAngles();
    euler.y = y;
    gameObject().SetEulerAngles(euler);
    // The agent would turn it back towards where it last walked.
    if (agent) agent->updateRotation = false;
}

// Switches between the two ends of the street walk: after a reset the first call gives the start,
// the second the patrol point, and so on. Since asking flips the choice, call it once per walk.
Vector3 NPC_Controller::TargetPosition() {
    if (isPatrolPoint1) {
        isPatrolPoint1 = false;
        return patrolPoint;
    }
    isPatrolPoint1 = true;
    return startPoint;
}

// ---- per frame ----

void NPC_Controller::Update() {
    if (isInCart && !canCheckOut) {
        CartStep();
        return;
    }
    TrackCrowding();
    if (agent && !agent->updateRotation && SpeedParameter() > 0 && !canCheckOut) agent->updateRotation = true;
    RunPatience();
    if (!gameObject().ActiveInHierarchy()) return;  // gave up and was sent home this frame
    SetSpeedParameter(agent ? agent->speed : 0);

    const bool nothingToDo = !EntriesLeft() && !PickedSomething();
    if ((nothingToDo || getOut) && Flat(gameObject().Position(), patrolPoint) < kDespawnDistance) {
        Despawn();
        return;
    }
    if (getOut && stillFor_ >= kGivesUpFarWalkAfter && UnpaidUnits() == 0) {
        // Held still on its way out for good (the way blocked): it goes home from where it
        // stands rather than keep the store, and the day, open.
        Log::Info("Customer {} cannot get out of the store (held at {:.1f}, {:.1f}); it goes home from where it stands",
                  gameObject().name, gameObject().Position().x, gameObject().Position().z);
        Despawn();
        return;
    }
    if (getOut || isPriceHigh) {
        LeavingStep();
        return;
    }
    ArrivalStep();
}

// Starts a new count at 0 when the customer comes to a stand. While it moves, resetWhenMoving
// decides whether the time gathered so far is dropped or kept.
void NPC_Controller::AdvanceIdle(bool standing, bool resetWhenMoving) {
    if (!standing) {
        if (resetWhenMoving) {
            idleTime = 0;
            isIdle = false;
        }
        return;
    }
    if (!isIdle) {
        isIdle = true;
        idleTime = 0;
    }
    // Each rule that holds adds the frame time, as the rules were always counted.
    idleTime += platform::Time::DeltaTime();
}

void NPC_Controller::RunPatience() {
    const bool standing = Standing();
    const bool active = isInShop && !getOut;
    NPCS_Queue_Manager* queue = Queue();
    const float counterYaw = queue ? queue->counterYaw : 0;
    // 1. Queue patience: a long wait turns the customer to the counter.
    if (canCheckOut && active && standing) {
        AdvanceIdle(true, false);
        if (idleTime >= kQueueTurnAfter) SetRotationY(counterYaw);
    }
    // 2. Waiting in the queue while someone serves: after a minute it tries for a place ahead.
    if (canCheckOut && !isCheckOutpoint && active && PlayerServes()) {
        AdvanceIdle(standing, true);
        if (idleTime >= kQueuePatience) IdleRule();
    }
    // 3. At the counter: standing there a while, it hands its goods over.
    if (isCheckOutpoint && active) {
        if (!standing) {
            idleTime = 0;
        } else {
            AdvanceIdle(true, false);
            if (idleTime > kCounterPatience && !isItemPlaced && !once) {
                SetRotationY(counterYaw);
                BeginCheckout();
            }
            SetSpeedParameter(0);
        }
    }
    // 4. Shopping patience: standing 3 s, it goes to pay what it has, or gives up (what a pick
    // under way then takes is paid for: see HoldItem).
    if (!canCheckOut && active) {
        AdvanceIdle(standing, true);
        if (idleTime >= kShoppingPatience) IdleRule();
    }
}

// What happens when patience runs out: with goods in hand the customer goes to pay, otherwise it
// leaves. The count is cleared first, so the rule cannot fire again before the full time has
// passed once more.
void NPC_Controller::IdleRule() {
    idleTime = 0;
    isIdle = false;
    if (PickedSomething()) {
        GoToCheckout();
        return;
    }
    if (isInCart) return;
    getOut = true;
    WalkTo(TargetPosition());
}

void NPC_Controller::LeavingStep() {
    if (isPriceHigh && !getOut) {
        // The customer looks at the shelf whose price put it off, says so, then leaves.
        if (AgentArrived()) {
            if (auto text = Prop(priceHighText, "PriceHighText")) text->SetActive(true);
            ShowBag(false);
            getOut = true;
        }
        return;
    }
    // A paying customer takes its bag at the counter's end on its way out.
    // (A bag point it cannot get closer to is given up, as any walk held still.)
    if (bagPoint_ && Flat(gameObject().Position(), *bagPoint_) > 0.6f && crowdedFor_ < kCrowdedSeconds &&
        stillFor_ < kGivesUpWalkAfter) {
        WalkTo(*bagPoint_);
    } else {
        bagPoint_.reset();
        WalkTo(patrolPoint);
    }
    SetSpeedParameter(agent ? agent->speed : 0);
    if (isInShop && isGiveCash && agent && agent->HasPath()) ShowBag(true);
}

// Decides what a customer does where its walk has ended. The cases are tried in order: a pick that
// is due, an empty shop, entries still to get, and last the wait in the queue.
void NPC_Controller::ArrivalStep() {
    if (!AgentArrived()) return;
    Shop_Items_Manger* shop = Shop_Items_Manger::Instance.Get();
    const bool goods = shop && shop->AnyGoods();
    if (canPickupItem) {
        // Cleared before the pick, so one arrival starts one pick and not a new one in each frame.
        canPickupItem = false;
        if (EntriesLeft() && _shelfDetails) StartPick(*_shelfDetails);
        return;
    }
    if (!goods && !PickedSomething() && !isInCart) {
        // With no goods in the shop and none in hand, it paces between the two ends of its street
        // walk.
        WalkTo(TargetPosition());
        return;
    }
    if (EntriesLeft()) {
        // Standing still here is what lets the shopping patience run, so a customer stuck with
        // entries left goes to pay or gives up in the end.
        SetSpeedParameter(0);
        return;
    }
    // waitTime counts frames, not seconds. At the counter the customer turns at once; elsewhere it
    // first goes through the waiting frames below, with a wait animation now and then.
    if (waitTime > kWaitFramesBeforeTurning || isCheckOutpoint) {
        SetSpeedParameter(0);
        if (NPCS_Queue_Manager* queue = Queue()) SetRotationY(queue->counterYaw);
        if (isCheckOutpoint && !once) BeginCheckout();
        return;
    }
    ++waitTime;
    if (platform::Time::FrameCount() % kWaitAnimationEvery == 0) PlayRandomWait();
}

void NPC_Controller::Despawn() {
    if (NPCS_Queue_Manager* queue = Queue())
        queue->Despawn(*this);
    else
        engine().Destroy(&gameObject());
}

// ---- trigger volumes ----

void NPC_Controller::OnTriggerEnter(platform::Collider& other) {
    if (isInCart) return;
    const std::string& tag = other.gameObject().tag;
    if (tag == kStealingTag) {
        StealingRule();
    } else if (tag == kExitTag) {
        ExitRule();
    } else if (tag == CottonCandyManager::kTriggerTag) {
        if (auto* cart = CottonCandyManager::Instacne.Get()) cart->CustomerPassing(*this);
    } else if (tag == Shop_Items_Manger::kEntranceTag) {
        if (LoadBoolean(day::TimerScript::kShopOpenKey) && !LoadBoolean(day::TimerScript::kDayTimeOutKey))
            if (auto* shop = other.gameObject().GetComponent<Shop_Items_Manger>()) EntranceCheck(*shop);
    }
    ShopStatusHint();
}

// Catches a customer inside who carries goods past the zone without having gone to the checkout,
// and sends it to pay instead of letting it leave.
void NPC_Controller::StealingRule() {
    if (!isInShop || canCheckOut || isPriceHigh || !PickedSomething()) return;
    getOut = false;
    canCheckOut = true;
    // A customer that already holds a place is in the queue, and needs neither to join nor to
    // claim again.
    if (CheckOutPosition) return;
    canPickupItem = false;
    if (NPCS_Queue_Manager* queue = Queue()) {
        onlyOnce = true;
        // Joins before claiming: MoveQueueUp frees a place whose occupant is not in the queue
        // list.
        queue->JoinQueue(*this);
    }
    ClaimQueuePosition();
}

void NPC_Controller::ExitRule() {
    if (!isInShop) return;
    if (UnpaidUnits() > 0) {
        // Goods not paid for never walk out of the door: it shops on, or goes to pay.
        if (!canCheckOut && !EntriesLeft()) GoToCheckout();
        return;
    }
    getOut = true;
    if (NPCS_Queue_Manager* queue = Queue()) queue->LeaveShop(*this);
}

void NPC_Controller::ShopStatusHint() {
    tutorial::Tutorial* guide = tutorial::Tutorial::Insatnce.Get();
    if (!guide) return;
    NPCS_Queue_Manager* queue = Queue();
    // The first lesson's customers walk by an empty store while the guide talks.
    if (guide->isTutorial && queue && queue->CustomersInside() == 0 && isMale) return;
    // The store closed on a day that still runs, for a player past the first run: the hint says
    // to open it, or, with bare shelves, to order goods first.
    const bool closedDay = !LoadBoolean(day::TimerScript::kShopOpenKey) && !LoadBoolean(day::TimerScript::kDayTimeOutKey) &&
                           platform::Prefs::Current().HasKey("StartGame");
    if (!closedDay) {
        UiFactory::Show(guide->shopIsClosed, false);
        return;
    }
    const Shop_Items_Manger* shop = Shop_Items_Manger::Instance.Get();
    const bool goods = shop && shop->AnyGoods();
    UiFactory::Show(guide->shopIsClosed, goods);
    UiFactory::Show(guide->noItemAvailableobj, !goods);
}

// ---- emotes and waits ----

void NPC_Controller::FalseWait() {
    if (animator)
        for (const char* wait : CustomerAnimator::kWaits) animator->SetBool(wait, false);
    for (auto& bubble : emojiWait)
        if (bubble) bubble->SetActive(false);
}

void NPC_Controller::PlayRandomWait() {
    // Clears the last wait first, so two wait animations or bubbles are not on together. The same
    // index picks the animation and its bubble.
    FalseWait();
    const auto k = static_cast<size_t>(platform::Random::Range(0, 6));
    if (animator) animator->SetBool(CustomerAnimator::kWaits[k], true);
    if (emojiWait[k]) emojiWait[k]->SetActive(true);
}

void NPC_Controller::AngryEmoji() {
    FalseWait();
    if (angryEmoji) angryEmoji->SetActive(true);
    StartRoutine(HideEmotesLater());
}

void NPC_Controller::LoveEmoji() {
    FalseWait();
    // A customer that was angry a moment ago should not show both bubbles.
    if (angryEmoji) angryEmoji->SetActive(false);
    if (loveEmoji) loveEmoji->SetActive(true);
    StartRoutine(HideEmotesLater());
}

void NPC_Controller::MoneyEmoji() {
    FalseWait();
    if (angryEmoji) angryEmoji->SetActive(false);
    if (loveEmoji) loveEmoji->SetActive(false);
    if (moneyEmoji) moneyEmoji->SetActive(true);
    StartRoutine(HideEmotesLater());
}

// Puts away whichever bubble is showing after 4 seconds, and also ends a wait animation that began
// in the meantime.
platform::Routine NPC_Controller::HideEmotesLater() {
    co_await platform::WaitSeconds(4);
    FalseWait();
    for (auto* emote : {&angryEmoji, &loveEmoji, &moneyEmoji})
        if (*emote) (*emote)->SetActive(false);
}

// The timer starts only if the body has the cash prop, since there is otherwise nothing to hide
// again.
void NPC_Controller::PickChange() {
    if (auto cash = Prop(extracash, "extracash")) {
        cash->SetActive(true);
        StartRoutine(ExtraCashLater());
    }
}

platform::Routine NPC_Controller::ExtraCashLater() {
    co_await platform::WaitSeconds(1);
    if (extracash) extracash->SetActive(false);
}

}  // namespace customers

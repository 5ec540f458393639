#pragma once
// One customer, from spawn on the street to despawn: it walks the street towards its patrol
// point; at the shop entrance it may go in, decide a shopping list from the stock summary, walk
// from shelf to shelf taking goods through the shelf rules, claim a place at the counter or in
// the queue, hand its goods over and leave. A navigation agent moves it and an animation
// controller drives its body; the flags below drive a per-frame decision. There is no phase
// field: Phase() reads it from the flags for tests and the state dump.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/ItemsName.h"
#include "customers/CounterCustomer.h"
#include "customers/ItemsToBuy.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/NavMeshAgent.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "shopfloor/ShelfDetails.h"

namespace customers {

class CheckOutPoint;
class Shop_Items_Manger;

enum class CustomerPhase { Street, Refused, Shopping, Queueing, AtCounter, Paying, Leaving, AtCart };
const char* CustomerPhaseName(CustomerPhase phase);

class NPC_Controller : public CounterCustomer {
public:
    template <typename T>
    using Ref = platform::Ref<T>;
    using GameObject = platform::GameObject;
    using Vector3 = platform::Vector3;

    static constexpr const char* kStealingTag = "stealing";
    static constexpr const char* kExitTag = "Exit";
    static constexpr float kDespawnDistance = 5;
    static constexpr float kArrivedDistance = 0.1f;
    // Others standing where it wants to be: this close, held still this long, it has arrived.
    static constexpr float kCrowdedDistance = 0.9f;
    static constexpr float kCrowdedSeconds = 0.6f;
    // A customer that has not left a small circle for a while stands, whatever its walk says:
    // every patience rule sees it standing, and a walk it cannot finish (others in the way,
    // its spot taken or out of reach) counts as done from where it stands.
    static constexpr float kStillRadius = 0.2f;
    static constexpr float kStandingAfter = 1.5f;
    static constexpr float kGivesUpWalkAfter = 4;
    static constexpr float kStillArrivedDistance = 1.5f;
    static constexpr float kGivesUpFarWalkAfter = 20;
    static constexpr float kReachedDistance = 0.2f;
    static constexpr float kShelfScatter = 0.3f;
    static constexpr float kShoppingPatience = 3;
    static constexpr float kCounterPatience = 10;
    static constexpr float kQueueTurnAfter = 30;
    static constexpr float kQueuePatience = 60;
    static constexpr int kWaitFramesBeforeTurning = 10;
    static constexpr int kWaitAnimationEvery = 1000;
    static constexpr float kPriceCheckAbove = 0.9f;
    static constexpr float kReachForMoneySeconds = 0.51f;
    static constexpr float kCashAbove = 0.6f;  // a draw below this pays cash

    // ---- the street walk ----
    Vector3 patrolPoint;
    Vector3 startPoint;
    bool isPatrolPoint1 = false;

    // ---- body and props ----
    Ref<platform::NavMeshAgent> agent;
    Ref<platform::Animator> animator;
    Ref<GameObject> rightHandPos;
    Ref<GameObject> cashInHand, cardInHand, bagInHandEmpty, bagInHandFull, extracash;
    Ref<GameObject> priceHighText;
    Ref<GameObject> angryEmoji, loveEmoji, moneyEmoji;
    std::array<Ref<GameObject>, 6> emojiWait;
    std::string mySkinName;
    bool isMale = true;
    bool isnew = true;

    // ---- the visit ----
    std::vector<Ref<shopfloor::ShelfDetails>> itemsAvailableInShop;
    std::vector<itemsToBuy> itemToBuy;
    std::vector<tempItemsToBuy> tempItemToBuy;
    std::vector<Ref<CheckOutPoint>> tempCheckOutPointsList;
    Ref<Shop_Items_Manger> shop_Items_Manger;
    Ref<CheckOutPoint> CheckOutPosition;
    int currentPickupIndex = 0;
    int maxItems = 0;
    int totalUnits = 0;
    int c = 0;
    int waitTime = 0;
    float idleTime = 0;
    bool isIdle = false;
    bool getOut = false;
    bool isInShop = false;
    bool isInCart = false;
    bool isSaveed = false;
    int savedIndex = 0;
    bool isPriceHigh = false;
    bool isDecision = false;
    bool isItemPlaced = false;
    bool canPickupItem = false;
    bool onlyOnce = false;
    bool canCheckOut = false;
    bool reachedCart = false;
    bool isPicking = false;
    bool isCheckOutpoint = false;
    bool once = false;
    bool isGiveCash = false;
    Ref<shopfloor::ShelfDetails> pickupItemforgrab;
    Ref<shopfloor::ShelfDetails> _shelfDetails;
    Ref<GameObject> pickedObject;
    // Units taken from shelves and carried in the bag, entry by entry (the bill's goods).
    int carriedUnits = 0;
    // What it carries and has not paid for yet: the store's goods until the sale is accepted.
    int UnpaidUnits() const { return paid_ ? 0 : carriedUnits; }

    // ---- at the counter, as the checkout asks ----
    std::vector<CounterGoods> GoodsToPay() const override;
    bool Male() const override { return isMale; }
    void ItemsPlaced() override;
    void GiveCashAnim() override;
    void SetHandMoney(bool on) override;
    void ShowEmote(CustomerEmote emote) override;
    void PlayState(std::string_view state) override;
    void GoodsPaidFor() override { paid_ = true; }
    void LeaveCounter(platform::Vector3 bagPickPoint) override;
    void ShowBagInHand() override;

    // ---- operations ----
    void MoveToNextPickup();
    bool HasReachedDestination() const;
    void SetRotationY(float y);
    Vector3 TargetPosition();
    void AngryEmoji();
    void LoveEmoji();
    void MoneyEmoji();
    void FalseWait();
    // Animation events of the pick.
    void HoldItem();
    void OnAnimationEnd();
    void DestoyObjInHand();
    void PickChange();
    static bool LoadBoolean(std::string_view key);
    static GameObject* FindChildByName(GameObject& parent, std::string_view name);

    // The entrance check, run when the customer meets the "ItemCheck" volume.
    void EntranceCheck(Shop_Items_Manger& shop);
    void DecisionForPurchaseItems();
    // Sends the customer to the checkout: the idle rule and the stealing zone use it.
    void GoToCheckout();
    // ---- at the cotton candy cart ----
    // Sets off for the candy booked for it at the cart's serving point.
    void GoToCart(size_t point, Vector3 standAt);
    // Gives a booked candy back (it goes without it), by whatever way it goes.
    void ReleaseCartBooking();
    std::optional<size_t> CartBooking() const { return cartPoint_; }

    // Back to a freshly made customer: lists, flags, timers, props, claims (pool reuse).
    void ResetVisit();
    CustomerPhase Phase() const;
    bool PickedSomething() const { return currentPickupIndex > 0; }
    bool EntriesLeft() const { return currentPickupIndex < static_cast<int>(itemToBuy.size()); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnDestroy() override;

private:
    bool paid_ = false;
    void CartStep();
    void HoldCandy();
    void CandyPickEnd();
    std::optional<size_t> cartPoint_;  // the serving point whose candy is booked for it
    void SetSpeedParameter(float speed);
    float SpeedParameter() const;
    bool WalkTo(Vector3 target);
    bool AgentArrived() const;
    void SetDestinationforPickup();
    void ClaimQueuePosition();
    void StartPick(shopfloor::ShelfDetails& shelf);
    void BeginCheckout();
    void IdleRule();
    void ArrivalStep();
    void LeavingStep();
    void LeaveUnpaid();
    void StealingRule();
    void ExitRule();
    void ShopStatusHint();
    void RunPatience();
    void AdvanceIdle(bool standing, bool resetWhenMoving);
    void Despawn();
    void PlayRandomWait();
    void ShowBag(bool full);
    Ref<GameObject> Prop(Ref<GameObject>& prop, std::string_view name);
    platform::Routine AfterPick();
    platform::Routine DecideLater();
    platform::Routine HideEmotesLater();
    platform::Routine ExtraCashLater();
    platform::Routine ReachForMoney();

    void TrackCrowding();
    bool Standing() const;
    float crowdedFor_ = 0;
    float stillFor_ = 0;           // seconds within kStillRadius of stillAnchor_
    Vector3 stillAnchor_;
    mutable bool toldStuck_ = false;  // the log has said once that a walk could not be finished
    std::optional<Vector3> bagPoint_;  // paid: where it takes its bag before it walks out
    const CheckOutPoint* claimed_ = nullptr;  // the place last told in the log
    std::optional<core::itemsName> pickingProduct_;  // the entry the walk to a shelf is for
    bool pickTookNothing_ = false;                   // the shelf was bare when the hand got there
};

}  // namespace customers

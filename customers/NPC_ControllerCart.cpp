// A customer drawn in from the street to the cotton candy cart: it walks to the candy booked for
// it, takes it (the candy leaves the serving point for its hand), and goes to pay for it like any
// shopper done shopping. Whatever way it goes before taking the candy, the booking is given back.
#include "customers/CottonCandyManager.h"
#include "customers/CustomerAnimator.h"
#include "customers/NPCS_Queue_Manager.h"
#include "customers/NPC_Controller.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace customers {

using platform::Log;

namespace {

constexpr float kCandyInHandScale = 2;

}  // namespace

void NPC_Controller::GoToCart(size_t point, Vector3 standAt) {
    isInCart = true;
    cartPoint_ = point;
    canPickupItem = false;
    WalkTo(standAt);
    SetSpeedParameter(agent ? agent->speed : 0);
    Log::Info("Customer {} goes for the cotton candy at serving point {}", gameObject().name, point);
}

void NPC_Controller::ReleaseCartBooking() {
    CottonCandyManager* cart = CottonCandyManager::Instacne.Get();
    if (cart) cart->RemoveNPCFromQueue(*this);
    if (!cartPoint_) return;
    if (cart) cart->ReleaseBooking(*cartPoint_);
    cartPoint_.reset();
}

void NPC_Controller::CartStep() {
    // A pick under way is finished by its clip (the candy in the hand is paid for).
    if (isPicking) return;
    if (getOut || !cartPoint_) {
        // Sent home (the day is over) before it reached its candy: the candy waits for another.
        ReleaseCartBooking();
        isInCart = false;
        isPicking = false;
        if (NPCS_Queue_Manager* queue = NPCS_Queue_Manager::Instance.Get()) queue->LeaveShop(*this);
        getOut = true;
        WalkTo(patrolPoint);
        return;
    }
    TrackCrowding();
    if (!AgentArrived()) {
        SetSpeedParameter(agent ? agent->speed : 0);
        return;
    }
    SetSpeedParameter(0);
    isPicking = true;
    // The pick's clip calls back when the hand reaches the candy and when it ends.
    if (animator) animator->Play(CustomerAnimator::kCandyPick);
}

void NPC_Controller::HoldCandy() {
    CottonCandyManager* cart = CottonCandyManager::Instacne.Get();
    core::ItemData* candy = cart && cartPoint_ ? cart->TakeCandy(*cartPoint_) : nullptr;
    cartPoint_.reset();
    if (cart) cart->RemoveNPCFromQueue(*this);
    if (!candy) {
        Log::Warning("Customer {} found no candy where one was kept for it", gameObject().name);
        return;
    }
    // The bill is the candy in its hand, whatever its serving point holds from now on.
    itemToBuy.push_back({candy->itemName, 1, true});
    carriedUnits += 1;
    currentPickupIndex = static_cast<int>(itemToBuy.size());
    if (GameObject* hand = Prop(rightHandPos, "RightHand").Get()) {
        const std::string& model = candy->itemPrefabCottoncandy.empty() ? candy->itemPrefab : candy->itemPrefabCottoncandy;
        if (GameObject* held = engine().Instantiate(model, hand)) {
            held->localPosition = Vector3::Zero();
            held->localScale = held->localScale * kCandyInHandScale;
            pickedObject = held;
        }
    }
    Log::Info("Customer {} takes a cotton candy ({})", gameObject().name, core::ItemsNameText(candy->itemName));
}

void NPC_Controller::CandyPickEnd() {
    isPicking = false;
    isInCart = false;
    if (!PickedSomething()) {
        // Nothing was there to take: it is a passer-by again and goes on down the street.
        if (NPCS_Queue_Manager* queue = NPCS_Queue_Manager::Instance.Get()) queue->LeaveShop(*this);
        getOut = true;
        WalkTo(patrolPoint);
        return;
    }
    // Done shopping, inside the store: it queues to pay for the candy (even if sent home meanwhile).
    getOut = false;
    isInShop = true;
    isDecision = true;
    if (NPCS_Queue_Manager* queue = NPCS_Queue_Manager::Instance.Get()) queue->JoinShop(*this);
    GoToCheckout();
}

}  // namespace customers

// A customer drawn in from the street to the cotton candy cart: it walks to the candy booked for
// it, takes it (the candy leaves the serving point for its hand), and goes to pay for it like any
// shopper done shopping. Whatever way it goes before taking the candy, the booking is given back.
#include "customers/CottonCandyManager.h"
#include "customers/CustomerAnimator.h"
#include "customers/NPCS_Queue_Manager.h"
#include "customers/NPC_Controller.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"

namespace customers {

using platform::GameObject;
using platform::Log;
using platform::Vector3;

namespace {

constexpr float kCandyInHandScale = 2;

// The flavour's candy model when the content has one, else a puff of its colour on a stick.
GameObject* CandyInHand(GameObject& hand, const core::ItemData& candy) {
    platform::Engine& engine = hand.engine();
    if (engine.HasTemplate(candy.itemPrefabCottoncandy)) {
        GameObject* held = engine.Instantiate(candy.itemPrefabCottoncandy, &hand);
        if (held) {
            held->localPosition = Vector3::Zero();
            held->localScale = held->localScale * kCandyInHandScale;
        }
        return held;
    }
    GameObject& held = engine.CreateObject("CottonCandyInHand", &hand);
    GameObject& stick = engine.CreateObject("Stick", &held);
    stick.localPosition = {0, 0.08f, 0};
    stick.localScale = {0.015f, 0.2f, 0.015f};
    stick.AddComponent<platform::MeshRenderer>(
        platform::PrimitiveType::Cube, platform::Material::Create("CandyStick", platform::Color::White()));
    GameObject& puff = engine.CreateObject("Puff", &held);
    puff.localPosition = {0, 0.24f, 0};
    puff.localScale = {0.16f, 0.18f, 0.16f};
    puff.AddComponent<platform::MeshRenderer>(platform::PrimitiveType::Sphere,
                                              platform::Material::Create("candy_" + held.name, candy.color));
    return &held;
}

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
    // Inside from now on: a quit before it reaches the queue keeps it, and its candy, for the counter.
    isInShop = true;
    currentPickupIndex = static_cast<int>(itemToBuy.size());
    if (GameObject* hand = Prop(rightHandPos, "RightHand").Get()) pickedObject = CandyInHand(*hand, *candy);
    Log::Info("Customer {} takes a cotton candy ({})", gameObject().name,
              core::ItemsNameText(candy->itemName));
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

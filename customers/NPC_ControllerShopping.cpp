// A customer's shopping: the entrance check, the list it decides, the walk from shelf to shelf,
// the picks through the shelf rules, and its place at the checkout.
#include <algorithm>

#include "core/GameManager.h"
#include "customers/CheckOutPoint.h"
#include "customers/CheckoutManager.h"
#include "customers/CustomerAnimator.h"
#include "customers/NPCS_Queue_Manager.h"
#include "customers/NPC_Controller.h"
#include "customers/Shop_Items_Manger.h"
#include "day/AbsentPart.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/UiFactory.h"
#include "presentation/SoundManager.h"
#include "tutorial/Tutorial.h"

namespace customers {

using core::itemsName;
using platform::GameObject;
using platform::Log;
using platform::UiFactory;
using platform::Vector3;
using shopfloor::ShelfDetails;

namespace {

NPCS_Queue_Manager* Queue() {
    return NPCS_Queue_Manager::Instance.Get();
}

core::LevelDetails Level() {
    const core::GameManager* game = core::GameManager::Instance.Get();
    return game ? game->levelData.At(game->shopLevelNo) : core::LevelDetails{};
}

int ShopLevel() {
    const core::GameManager* game = core::GameManager::Instance.Get();
    return game ? game->shopLevelNo : 0;
}

constexpr int kFirstCustomersServed = 2;  // level 0: the day's first three customers buy in threes
constexpr int kFirstCustomersUnits = 3;

// Held goods are shown smaller or larger than they stand on the shelf, by the model's hand.
float HeldScale(itemsName product, bool newerModel) {
    float scale = newerModel ? 0.7f : 1.5f;
    switch (product) {
        case itemsName::Icecream_Vanilla:
        case itemsName::IceCream_choco:
        case itemsName::Milk_Carton:
        case itemsName::Orange_Juice:
            return scale / 3;
        case itemsName::KitCat:
            return scale / 2;
        default:
            return scale;
    }
}

}  // namespace

// ---- entering ----

void NPC_Controller::EntranceCheck(Shop_Items_Manger& shop) {
    NPCS_Queue_Manager* queue = Queue();
    if (!queue) return;
    for (const auto& inside : queue->npcsinShop)
        if (inside && inside.Get() != this && inside->mySkinName == mySkinName) return;
    shop_Items_Manger = &shop;
    itemsAvailableInShop = shop.shelfDetailsForUnits;
    queue->CheckMissingNPCS();
    // Bare shelves, outside the tutorial: the hint says to order goods.
    if (tutorial::Tutorial* guide = tutorial::Tutorial::Insatnce.Get())
        UiFactory::Show(guide->noItemAvailableobj, !shop.AnyGoods() && !guide->isTutorial);
    queue->maxnNpsCanInShop = ShopLevel() > 1 ? 4 : 3;
    if (!shop.AnyGoods() || queue->CustomersInside() >= queue->maxnNpsCanInShop || isInShop) return;

    shop.DropEmptyStockedShelves();
    if (auto* sound = presentation::SoundManager::instance.Get()) sound->PlaySoundOnce(sound->customerEnterShop);
    queue->JoinShop(*this);
    isInShop = true;
    Log::Info("Customer {} ({}) comes in", gameObject().name, mySkinName);
    DecisionForPurchaseItems();
    ShowBag(false);
}

void NPC_Controller::DecisionForPurchaseItems() {
    Shop_Items_Manger* shop = shop_Items_Manger ? shop_Items_Manger.Get() : Shop_Items_Manger::Instance.Get();
    NPCS_Queue_Manager* queue = Queue();
    if (!shop || !queue) return;
    const float r = platform::Random::Value();
    shop->DropMissingShelves();

    // One customer in ten looks at the prices; an overpriced shelf sends it away with nothing.
    if (r > kPriceCheckAbove) {
        for (const auto& ref : shop->shelfDetails) {
            const core::ItemData* product = ref ? ref->Product() : nullptr;
            if (!product || !(product->price > product->marketPrice)) continue;
            if (auto* game = core::GameManager::Instance.Get()) game->SHowHighPrice();
            isPriceHigh = true;
            if (ref->pathtarget) WalkTo(ref->pathtarget->Position());
            queue->LeaveShop(*this);
            Log::Info("Customer {} finds {} too expensive and leaves", gameObject().name,
                      core::ItemsNameText(product->itemName));
            return;
        }
    }

    const core::LevelDetails level = Level();
    const std::vector<ShelfDetails*> stocked = shop->StockedShelves();
    maxItems = std::min(static_cast<int>(stocked.size()), level.MaximumNoOfItemsCustomerCanBuy);
    const int draws = maxItems > 0 ? platform::Random::Range(1, maxItems + 1) : 0;
    for (int draw = 0; draw < draws; ++draw) {
        const int index = stocked.size() == 1 ? 0 : platform::Random::Range(0, static_cast<int>(stocked.size()));
        ShelfDetails* shelf = stocked[static_cast<size_t>(index)];
        if (!shelf->Product() || shelf->IsEmpty()) continue;
        const itemsName product = shelf->shelfData.myitemName;
        const bool listed = std::any_of(itemToBuy.begin(), itemToBuy.end(),
                                        [product](const itemsToBuy& e) { return e.itemName == product; });
        if (listed) continue;
        // A customer never asks for more than the shelf it chose holds, so its bill can only
        // cover goods it really takes.
        const int onShelf = shelf->shelfData.ItemCount;
        int units = platform::Random::Range(1, std::min(onShelf, level.MaximumNoOfUnitsOfSameItemTypeCustomerCanBuy) + 1);
        if (ShopLevel() == 0 && queue->totalCustomersEntertained <= kFirstCustomersServed) {
            const auto teddy = static_cast<size_t>(itemsName::Teddy_Bears);
            const int teddies = teddy < shop->itemsCount.size() ? shop->itemsCount[teddy] : 0;
            units = std::min(teddies >= kFirstCustomersUnits ? kFirstCustomersUnits : 2, onShelf);
        }
        itemToBuy.push_back({product, std::max(1, units)});
        tempItemToBuy.push_back({product, std::max(1, units)});
        ++c;
    }
    for (const itemsToBuy& entry : itemToBuy)
        Log::Info("Customer {} wants {} x {}", gameObject().name, entry.unitCount, core::ItemsNameText(entry.itemName));
    StartRoutine(DecideLater());
}

platform::Routine NPC_Controller::DecideLater() {
    co_await platform::WaitSeconds(0.01);
    isDecision = true;
    MoveToNextPickup();
}

// ---- moving on ----

void NPC_Controller::MoveToNextPickup() {
    // A customer on its way out is walked home by the frame's leaving step; a pick that ends
    // after it was sent away must not turn it back to the queue.
    if (getOut) return;
    Shop_Items_Manger* shop = Shop_Items_Manger::Instance.Get();
    NPCS_Queue_Manager* queue = Queue();
    itemsAvailableInShop = shop ? shop->shelfDetailsForUnits : decltype(itemsAvailableInShop){};
    if (queue) tempCheckOutPointsList = queue->CheckOutPointsList;
    const float speed = agent ? agent->speed : 0;
    if ((!shop || !shop->AnyGoods()) && !PickedSomething()) {
        if (!isInCart) {
            canPickupItem = false;
            WalkTo(patrolPoint);
            SetSpeedParameter(speed);
        }
        return;
    }
    if (EntriesLeft() && !isInCart) {
        SetDestinationforPickup();
        return;
    }
    if (canCheckOut) {
        canPickupItem = false;
        if (!onlyOnce && queue) {
            onlyOnce = true;
            queue->JoinQueue(*this);
        }
        ClaimQueuePosition();
    } else if (PickedSomething() && !isCheckOutpoint && isInShop && !isInCart && !getOut) {
        // Its last entry came to nothing (the row emptied on the way): it pays for what it has.
        GoToCheckout();
    } else if (!PickedSomething() || isCheckOutpoint) {
        WalkTo(patrolPoint);
    }
    SetSpeedParameter(speed);
}

void NPC_Controller::SetDestinationforPickup() {
    if (!isDecision) return;
    for (const tempItemsToBuy& entry : tempItemToBuy) {
        for (const auto& ref : itemsAvailableInShop) {
            ShelfDetails* shelf = ref.Get();
            if (!shelf || shelf->iscart || !shelf->Holds(entry.itemName)) continue;
            canPickupItem = true;
            const Vector3 stand = shelf->pathtarget ? shelf->pathtarget->Position() : shelf->gameObject().Position();
            const Vector3 scatter{platform::Random::Range(-kShelfScatter, kShelfScatter), 0,
                                  platform::Random::Range(-kShelfScatter, kShelfScatter)};
            WalkTo(stand + scatter);
            _shelfDetails = shelf;
            pickingProduct_ = entry.itemName;
            if (agent && agent->RemainingDistance() >= kArrivedDistance) SetSpeedParameter(agent->speed);
            return;
        }
    }
    // No shelf has anything on its list any more: it stands where it is, and the idle rule
    // moves it on, instead of walking on to wherever it was last heading.
    if (agent && agent->HasPath()) agent->ResetPath();
}

void NPC_Controller::GoToCheckout() {
    // It pays for what it has: the entries it has not picked (bar the one in its hand now)
    // are given up, so it neither picks on from the queue nor is billed for them.
    const auto inHand = isPicking ? pickingProduct_ : std::nullopt;
    std::erase_if(itemToBuy, [&](const itemsToBuy& e) { return !e.picked && e.itemName != inHand; });
    std::erase_if(tempItemToBuy, [&](const tempItemsToBuy& e) { return e.itemName != inHand; });
    if (!isPicking) pickingProduct_.reset();
    canCheckOut = true;
    canPickupItem = false;
    if (!onlyOnce) {
        onlyOnce = true;
        if (NPCS_Queue_Manager* queue = Queue()) queue->JoinQueue(*this);
    }
    ClaimQueuePosition();
}

void NPC_Controller::ClaimQueuePosition() {
    NPCS_Queue_Manager* queue = Queue();
    CheckOutPoint* place = queue ? queue->ClaimPlace(*this) : nullptr;
    if (!place) {
        // Every place is held: it waits where it stands until the queue moves up.
        if (agent && agent->HasPath()) agent->ResetPath();
        return;
    }
    if (CheckOutPosition.Get() != claimed_) {
        claimed_ = place;
        Log::Info("Customer {} {}", gameObject().name,
                  place->isCheckoutPoint ? std::string("goes to the counter")
                                         : "queues at place " + std::to_string(queue->PlaceIndex(*place)));
    }
    isCheckOutpoint = place->isCheckoutPoint;
    WalkTo(place->gameObject().Position());
}

// ---- picking ----

void NPC_Controller::StartPick(ShelfDetails& shelf) {
    if (shelf.IsEmpty() || !pickingProduct_ || !shelf.Holds(*pickingProduct_)) {
        // Someone else took the last of it: the entry is neither picked nor billed. What it
        // took of the product already stays on its bill: it carries those units.
        const auto product = pickingProduct_.value_or(shelf.shelfData.myitemName);
        std::erase_if(itemToBuy, [product](const itemsToBuy& e) { return e.itemName == product && !e.picked; });
        std::erase_if(tempItemToBuy, [product](const tempItemsToBuy& e) { return e.itemName == product; });
        pickingProduct_.reset();
        MoveToNextPickup();
        return;
    }
    isPicking = true;
    pickupItemforgrab = &shelf;
    if (animator) animator->Play(CustomerAnimator::PickState(shelf.shelfPosition));
}

void NPC_Controller::HoldItem() {
    if (isInCart) {
        HoldCandy();
        return;
    }
    ShelfDetails* shelf = pickupItemforgrab.Get();
    if (!shelf || !pickingProduct_) return;
    const itemsName product = *pickingProduct_;
    auto wanted = std::find_if(itemToBuy.begin(), itemToBuy.end(),
                               [product](const itemsToBuy& e) { return e.itemName == product; });
    const int asked = wanted == itemToBuy.end() ? 0 : wanted->unitCount;
    int taken = 0;
    GameObject* hand = Prop(rightHandPos, "RightHand").Get();
    for (int i = 0; i < asked; ++i) {
        GameObject* unit = shelf->Holds(product) ? shelf->TakeTopUnit() : nullptr;
        if (!unit) {
            Log::Info("Index out of bounds or no objects to destroy.");
            break;
        }
        ++taken;
        // The first unit shows in the hand on its way into the bag; the rest go straight in.
        if (!pickedObject && hand) {
            unit->SetParent(hand, false);
            unit->localPosition = Vector3::Zero();
            unit->localScale = Vector3::One() * HeldScale(product, isnew);
            pickedObject = unit;
        } else {
            engine().Destroy(unit);
        }
    }
    totalUnits = taken;
    carriedUnits += taken;
    pickTookNothing_ = taken == 0;
    // The bill holds what was taken; an entry the shelf could not serve at all is dropped.
    if (wanted != itemToBuy.end()) {
        if (taken > 0) {
            wanted->unitCount = taken;
            wanted->picked = true;
        } else
            itemToBuy.erase(wanted);
    }
    std::erase_if(tempItemToBuy, [product](const tempItemsToBuy& e) { return e.itemName == product; });
    if (Shop_Items_Manger* shop = Shop_Items_Manger::Instance.Get()) {
        const auto index = static_cast<size_t>(product);
        if (index < shop->itemsCount.size()) shop->itemsCount[index] = std::max(0, shop->itemsCount[index] - taken);
        if (shelf->IsEmpty()) shop->DropEmptyStockedShelves();
    }
    Log::Info("Customer {} takes {} x {} from {}", gameObject().name, taken, core::ItemsNameText(product),
              shelf->gameObject().name);
    pickingProduct_.reset();
    if (getOut && taken > 0 && isInShop) {
        // Sent on its way while its hand was in the shelf: what it took is paid for first,
        // and nothing more is picked.
        getOut = false;
        GoToCheckout();
        return;
    }
    if (!tempItemToBuy.empty()) return;
    if (itemToBuy.empty()) {
        // Every shelf it wanted was bare by the time it got there: it leaves with nothing.
        getOut = true;
        WalkTo(TargetPosition());
        return;
    }
    canCheckOut = true;
    MoveToNextPickup();
}

void NPC_Controller::OnAnimationEnd() {
    if (!isPicking) return;
    if (isInCart) {
        CandyPickEnd();
        return;
    }
    isPicking = false;
    StartRoutine(AfterPick());
    if (carriedUnits > 0) ShowBag(true);
}

platform::Routine NPC_Controller::AfterPick() {
    co_await platform::WaitSeconds(0.05);
    if (!pickTookNothing_) ++currentPickupIndex;
    pickTookNothing_ = false;
    MoveToNextPickup();
}

void NPC_Controller::DestoyObjInHand() {
    // A candy stays in the hand: there is no bag for it.
    if (isInCart) return;
    if (pickedObject) engine().Destroy(pickedObject.Get());
    pickedObject.Reset();
}

// ---- at the counter ----

void NPC_Controller::BeginCheckout() {
    once = true;
    FalseWait();
    if (GoodsToPay().empty()) {
        // Nothing to pay for: standing at the counter would only hold up the queue.
        LeaveUnpaid();
        return;
    }
    Log::Info("Customer {} waits at the counter with {} goods", gameObject().name, carriedUnits);
    if (CheckoutManager* checkout = core::Reach(CheckoutManager::Instance, CheckoutManager::kPartName))
        checkout->BeginCheckout(*this);
}

void NPC_Controller::LeaveUnpaid() {
    getOut = true;
    canCheckOut = false;
    if (NPCS_Queue_Manager* queue = Queue()) queue->LeaveShop(*this);
    if (agent) agent->updateRotation = true;
    WalkTo(patrolPoint);
}

}  // namespace customers

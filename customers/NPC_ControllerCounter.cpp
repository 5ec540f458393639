// A customer at the counter, as the checkout serves it: its goods laid out, its payment, its
// reactions, and its leaving with the bag once it has paid.
#include "customers/CheckoutManager.h"
#include "customers/CustomerAnimator.h"
#include "customers/NPCS_Queue_Manager.h"
#include "customers/NPC_Controller.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/UiFactory.h"
#include "shopfloor/LevelManager.h"

namespace customers {

using platform::Log;
using platform::UiFactory;

std::vector<CounterGoods> NPC_Controller::GoodsToPay() const {
    std::vector<CounterGoods> goods;
    // Only what it took: an entry whose shelf it never reached is not in its bag.
    for (const itemsToBuy& entry : itemToBuy)
        if (entry.picked && entry.unitCount > 0) goods.push_back({entry.itemName, entry.unitCount});
    return goods;
}

void NPC_Controller::ItemsPlaced() {
    isItemPlaced = true;
    UiFactory::Show(bagInHandEmpty, false);
    UiFactory::Show(bagInHandFull, false);
}

void NPC_Controller::GiveCashAnim() {
    isGiveCash = true;
    // The payment is offered only once the routine's wait of 0.51 seconds has passed, not when
    // this call returns.
    StartRoutine(ReachForMoney());
}

platform::Routine NPC_Controller::ReachForMoney() {
    co_await platform::WaitSeconds(kReachForMoneySeconds);
    // This only sets the animator flag; the prop to show depends on the method drawn below.
    SetHandMoney(true);
    if (auto* lm = shopfloor::LevelManager::Instance.Get()) UiFactory::Show(lm->returnCheckOutBtn, false);
    CheckoutManager* checkout = CheckoutManager::Instance.Get();
    const bool cashOnly = checkout && checkout->CashOnly();
    const PaymentMethod method = CheckoutManager::ChoosePayment(platform::Random::Value(), cashOnly);
    // Both props are set from the same method, so cash and card never show together.
    UiFactory::Show(Prop(cashInHand, "Customer Payment"), method == PaymentMethod::Cash);
    UiFactory::Show(Prop(cardInHand, "Credit Card"), method == PaymentMethod::Card);
    if (checkout) checkout->PaymentOffered(method);
}

void NPC_Controller::SetHandMoney(bool on) {
    if (animator) animator->SetBool(CustomerAnimator::kHandMoney, on);
    // Switching on ends here because ReachForMoney picks the prop; switching off hides both,
    // whichever was used.
    if (on) return;
    UiFactory::Show(cashInHand, false);
    UiFactory::Show(cardInHand, false);
}

void NPC_Controller::ShowEmote(CustomerEmote emote) {
    switch (emote) {
        case CustomerEmote::Angry:
            AngryEmoji();
            break;
        case CustomerEmote::Love:
            LoveEmoji();
            break;
        case CustomerEmote::Money:
            MoneyEmoji();
            break;
    }
}

void NPC_Controller::PlayState(std::string_view state) {
    if (animator) animator->Play(state);
}

void NPC_Controller::LeaveCounter(platform::Vector3 bagPickPoint) {
    Log::Info("Customer {} has paid and leaves with {} goods", gameObject().name, carriedUnits);
    SetHandMoney(false);
    // From here MoveToNextPickup returns at once, so a pick routine that ends late cannot send the
    // customer back to the queue.
    getOut = true;
    // No walk starts here: the point is only stored. LeaveUnpaid also sets getOut but stores no
    // point, which tells the two ways of leaving apart.
    bagPoint_ = bagPickPoint;
    if (agent) agent->updateRotation = true;
    // Out of the shop's lists: its place goes back, the served counters rise, the queue moves up.
    if (NPCS_Queue_Manager* queue = NPCS_Queue_Manager::Instance.Get()) {
        queue->LeaveShop(*this);
        queue->UpdateQueList();
    }
}

void NPC_Controller::ShowBagInHand() {
    ShowBag(true);
}

}  // namespace customers

// Taking the payment: the banknote handed over and the change drawer, the card and the
// terminal, the automatic completions for energy, and the sale's completion once a payment is
// accepted.
#include <cstddef>

#include "core/SaveGuard.h"
#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "core/PublishedPart.h"
#include "customers/CheckoutManager.h"
#include "customers/CustomerQueue.h"
#include "customers/NPCS_Queue_Manager.h"
#include "day/DayLog.h"
#include "day/StoreClock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/UiFactory.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "presentation/SoundManager.h"
#include "presentation/Vibration.h"
#include "rewards/AdsManager.h"
#include "services/GameServicesManager.h"
#include "shopfloor/LevelManager.h"
#include "supply/Order_Manager.h"
#include "shopfloor/ShelfDetails.h"
#include "tutorial/TutorialProgress.h"

namespace customers {

using namespace platform;
using presentation::SoundManager;
using shopfloor::LevelManager;

namespace {

constexpr float kExactBillDraw = 0.7f;  // from this draw on a customer pays the exact bill
constexpr float kCashDraw = 0.6f;       // below this draw a customer pays cash

// OkBtnCashCanvas stores the 1; any other value means the lesson is still to be done.
bool ChangeLessonOver() {
    return Prefs::Current().GetInt("ChangeTutorial") == 1;
}

void Vibrate() {
    if (auto* vibration = presentation::Vibration::Instance.Get()) vibration->Vibrate(200);
}

// Without a game manager the level is 0, which also keeps WaitForPaymentComplete from counting
// customers towards an ad.
int ShopLevel() {
    const auto* game = core::GameManager::Instance.Get();
    return game ? game->shopLevelNo : 0;
}

// Adds to a stored day or all-time figure: the stored value is the one that counts, so a day
// start that deletes the key starts the figure from zero.
float AddToStored(const char* key, Cents cents) {
    // The sum is made in whole cents so that many small float additions do not drift: a stored
    // 12.30 and a sale of 250 cents give 1480 cents, stored as 14.80.
    Prefs& prefs = Prefs::Current();
    const Cents stored = PaymentRules::ToCents(prefs.GetFloat(key, 0));
    const float sum = PaymentRules::FromCents(stored + cents);
    prefs.SetFloat(key, sum);
    return sum;
}

}  // namespace

// The limit itself belongs to the card: a draw of 0.59 is cash and 0.6 is a card, unless cashOnly
// settles it beforehand.
PaymentMethod CheckoutManager::ChoosePayment(float draw, bool cashOnly) {
    return cashOnly || draw < kCashDraw ? PaymentMethod::Cash : PaymentMethod::Card;
}

bool CheckoutManager::CashOnly() const {
    return CheckoutLessonRuns() && !ChangeLessonOver();
}

// Only starts the customer's gesture; it is PaymentOffered that marks the payment as offered and
// shows the note or card.
void CheckoutManager::OfferPaymentWhenScanned() {
    if (CounterCustomer* customer = npc.Get()) customer->GiveCashAnim();
}

// Shows one object and hides the other, so nothing held out earlier stays visible beside the new
// offer. The return button stays hidden from here until AfterPaymentSuccess decides on it again.
void CheckoutManager::PaymentOffered(PaymentMethod method) {
    offered_ = true;
    offeredMethod_ = method;
    HideReturnButtonNow();
    UiFactory::Show(method == PaymentMethod::Cash ? offeredCash : offeredCard, true);
    UiFactory::Show(method == PaymentMethod::Cash ? offeredCard : offeredCash, false);
}

void CheckoutManager::HideReturnButtonNow() {
    if (auto* lm = LevelManager::Instance.Get()) UiFactory::Show(lm->returnCheckOutBtn, false);
}

// Counts payments taken in the lesson and stops at 3, the value of kTutorialCheckouts: from 0, the
// third payment brings it to 3 and a fourth leaves it there. AfterPaymentSuccess compares against
// the same limit to give the return button back.
void CheckoutManager::TutorialCheckoutStep() {
    const auto* lm = LevelManager::Instance.Get();
    if (!CheckoutLessonRuns() || !lm || !lm->isTutorial2Customer) return;
    if (countfortutoril <= 2) ++countfortutoril;
}

void CheckoutManager::CollectCash() {
    if (CounterCustomer* customer = npc.Get()) customer->SetHandMoney(false);
    HideReturnButtonNow();
    UiFactory::Show(offeredCash, false);
    // Until the change lesson is over the customer pays with a banknote whatever the draw, so an
    // exact payment cannot skip the lesson. Afterwards a draw of 0.65 still gives a banknote and
    // 0.7 the exact bill.
    const bool exact = Random::Value() >= kExactBillDraw && ChangeLessonOver();
    const Cents cash = exact ? billCents_ : PaymentRules::BanknoteFor(billCents_);
    if (changeDrawer) changeDrawer->Open(cash, billCents_, CashOnly(), isCashierInCounter);
    rewards::AdsManager::LogEventIfRunning(CheckoutLessonRuns()
                                               ? "user_collect_cash_npc" + std::to_string(countfortutoril)
                                               : "user_collect_cash");
    TutorialCheckoutStep();
}

void CheckoutManager::CollectCard() {
    TutorialCheckoutStep();
    // The ad countdown is held only when the player serves; with the cashier at the counter it is
    // left alone.
    if (!isCashierInCounter)
        if (auto* ads = rewards::AdsManager::Instance.Get()) ads->HoldCountdown("counter", true);
    HideReturnButtonNow();
    UiFactory::Show(offeredCard, false);
    if (CounterCustomer* customer = npc.Get()) customer->SetHandMoney(false);
    if (cardTerminal) cardTerminal->Open(billCents_, isCashierInCounter, ShopLevel());
    rewards::AdsManager::LogEventIfRunning(CheckoutLessonRuns()
                                               ? "user_collect_card_npc_" + std::to_string(countfortutoril)
                                               : "user_collect_card");
}

// Shows the customer's displeasure and nothing more: the drawer or terminal stays open and the
// bill stands, so the player can correct the amount and try again.
void CheckoutManager::Refuse(const char* state) {
    CounterCustomer* customer = npc.Get();
    if (!customer) return;
    customer->ShowEmote(CustomerEmote::Angry);
    SoundManager::Play(customer->Male() ? &SoundManager::nahMale : &SoundManager::nahFemale);
    customer->PlayState(state);
}

void CheckoutManager::ShowRefusal(std::string why) {
    if (paymentRefusedText) paymentRefusedText->text = std::move(why);
    UiFactory::Show(paymentRefused, true);
    // The earlier timer has to go first: after refusals at 0 and 2 seconds it would hide the
    // second message at 3 seconds instead of 5.
    hideRefusal_.Stop();
    hideRefusal_ = Invoke([this] { UiFactory::Show(paymentRefused, false); }, kRefusalSeconds);
}

void CheckoutManager::OkBtnCashCanvas() {
    // saleAccepted_ stays set until AfterPaymentSuccess, so a second press during the closing
    // animations cannot book the sale twice.
    if (!changeDrawer || !changeDrawer->IsOpen() || saleAccepted_ || core::SaveGuard::Refuses()) return;
    Vibrate();
    // Stored before the change is judged, so the first confirmation ends the change lesson even if
    // the customer refuses the amount.
    Prefs::Current().SetInt("ChangeTutorial", 1);
    SoundManager::Play(&SoundManager::uiClick);
    switch (changeDrawer->Judge()) {
        case ChangeVerdict::TooLittle:
            ShowRefusal("Too little change: " + Money::Format(PaymentRules::FromCents(changeDrawer->givingChange)) +
                        " given, " + Money::Format(PaymentRules::FromCents(changeDrawer->cashBack)) + " due");
            Refuse("Counter less change return");
            return;
        case ChangeVerdict::TooMuch:
            Refuse("Expensive");
            return;
        case ChangeVerdict::Accepted:
            break;
    }
    // Change beyond what was due can still be accepted: with 2.70 due and 3.00 given, the excess
    // is 0.30. It is booked as a cost, and isExtra selects the happier farewell.
    const Cents excess = changeDrawer->Excess();
    const bool changeGiven = !changeDrawer->changeSpawnedList.empty() || changeDrawer->givingChange > 0;
    isExtra = excess > 0;
    // The sale is booked before any waiting starts, so the routine below only has to handle
    // display and the customer's departure.
    CommitSale(excess);
    if (CounterCustomer* customer = npc.Get()) {
        if (!changeGiven) {
            customer->ShowEmote(CustomerEmote::Love);
        } else {
            customer->ShowEmote(CustomerEmote::Money);
            customer->PlayState("Counter Receiving cash with hand");
        }
    }
    changeDrawer->Close();
    StartRoutine(FinishCash(changeGiven));
}

// Waits 2 seconds while the customer takes the change, or 0.1 when there was none. The bill stays
// on the screens for that time; clearing it then is harmless to the figures, since CommitSale has
// already stored them.
Routine CheckoutManager::FinishCash(bool changeGiven) {
    co_await WaitSeconds(changeGiven ? 2.0f : 0.1f);
    if (changeDrawer && changeDrawer->givingText)
        changeDrawer->givingText->text = Money::Format(PaymentRules::FromCents(changeDrawer->givingChange));
    ClearBill();
    co_await WaitForPaymentComplete(isExtra);
}

void CheckoutManager::OnEnterButtonPressed() {
    if (!cardTerminal || !cardTerminal->IsOpen() || saleAccepted_ || core::SaveGuard::Refuses()) return;
    Vibrate();
    const std::string bill = Money::Format(PaymentRules::FromCents(billCents_));
    // Input that cannot be read as an amount gets a prompt with the bill and an angry emote, but
    // not the voice and animation that Refuse adds for a wrong amount.
    if (!cardTerminal->Readable()) {
        ShowRefusal("Type the bill, " + bill);
        if (CounterCustomer* customer = npc.Get()) customer->ShowEmote(CustomerEmote::Angry);
        return;
    }
    if (!cardTerminal->Accepts(billCents_)) {
        const Cents typed = PaymentRules::ParseTyped(cardTerminal->enteredAmount).value_or(0);
        ShowRefusal("Wrong amount: " + Money::Format(PaymentRules::FromCents(typed)) + " typed, the bill is " + bill);
        Refuse("Counter less change return");
        return;
    }
    if (CounterCustomer* customer = npc.Get()) customer->ShowEmote(CustomerEmote::Love);
    // A card sale has no change, so a value left by an earlier cash sale is reset and the excess
    // is 0.
    isExtra = false;
    // Must run before ClearBill, which zeroes the bill, the profit and the unit count that this
    // step books.
    CommitSale(0);
    cardTerminal->Close();
    ClearBill();
    StartRoutine(WaitForPaymentComplete(false));
}

// Takes no energy itself: it reports whether the completion may go ahead, and the callers take the
// energy. With none left it opens the shop and the energy offer. True also guarantees that the
// currency manager exists, which the callers rely on when they use its Instance unchecked.
bool CheckoutManager::SpendEnergyForAuto() {
    core::CurrencyManager* currency = core::Reach(core::CurrencyManager::Instance, "currency");
    // No energy is spent on a payment that could not be taken.
    if (!currency || core::SaveGuard::Refuses()) return false;
    if (currency->energyTotal <= 0) {
        if (auto* lm = LevelManager::Instance.Get()) UiFactory::Show(lm->shopCAnvas, true);
        if (auto* game = core::GameManager::Instance.Get()) UiFactory::Show(game->energyOfferPanel, true);
        return false;
    }
    return true;
}

void CheckoutManager::AutoGiveCashReturn() {
    rewards::AdsManager::LogEventIfRunning("AutoCorrect_CASH");
    if (!changeDrawer || !changeDrawer->IsOpen() || saleAccepted_ || !SpendEnergyForAuto()) return;
    changeDrawer->GiveExactChange();
    // A customer who paid the exact bill is due nothing, so confirming that payment costs no
    // energy.
    if (changeDrawer->cashBack > 0) core::CurrencyManager::Instance->DecreaseEnergy(kAutoCompletionEnergy);
    // Goes through the same confirmation as a player's press, so judging, booking and the farewell
    // are shared.
    OkBtnCashCanvas();
}

void CheckoutManager::AutoCorrectATM() {
    rewards::AdsManager::LogEventIfRunning("AutoCorrect_ATM");
    if (!cardTerminal || !cardTerminal->IsOpen() || saleAccepted_ || !SpendEnergyForAuto()) return;
    // Types the bill for the player, then confirms through the ordinary Enter path; unlike the
    // cash version this always costs energy.
    cardTerminal->TypeBill();
    core::CurrencyManager::Instance->DecreaseEnergy(kAutoCompletionEnergy);
    OnEnterButtonPressed();
}

void CheckoutManager::CommitSale(Cents excessChange) {
    saleAccepted_ = true;
    UiFactory::Show(paymentRefused, false);
    core::CurrencyManager* currency = core::Reach(core::CurrencyManager::Instance, "currency");
    if (currency) currency->AddSale(PaymentRules::FromCents(billCents_), PaymentRules::FromCents(excessChange));
    Prefs& prefs = Prefs::Current();
    const float other = AddToStored("othercost", excessChange);
    totalProfitOneDay = AddToStored("totalProfitOneDay", pendingProfitCents_);
    totalProfitAllTime = AddToStored("totalProfitAllTime", pendingProfitCents_);
    // The board gets the very total this sale stored, never a figure read back later.
    if (auto* board = core::Reach(services::GameServicesManager::instance, "game services"))
        board->PostProfit(totalProfitAllTime);
    day::DayLog::UnitsSold(scannedCount_);
    if (CounterCustomer* customer = npc.Get()) customer->GoodsPaidFor();
    // Served, counted and levelled in the same step as the money: a quit right after the sale
    // keeps all of it.
    if (auto* queue = NPCS_Queue_Manager::Instance.Get()) queue->CountServed();
    // Comes after CountServed, so anything that step put into the preferences is written along
    // with the profit and the costs.
    prefs.Flush();
    Log::Info("Sale: {} items, bill {}, change over due {}, day's other costs {}", scannedCount_,
              Money::Format(PaymentRules::FromCents(billCents_)),
              Money::Format(PaymentRules::FromCents(excessChange)), Money::Format(other));
    // Emptied so that the same profit cannot be added again; the bill itself stays until
    // ClearBill, because the screens still show it.
    pendingProfitCents_ = 0;
}

// Resets the counter, drawer and terminal displays together with the figures behind them. A bill
// of zero is also what allows HideScreenAwayFromCounter to remove the counter screen.
void CheckoutManager::ClearBill() {
    if (nameTxt) nameTxt->text.clear();
    if (scannedPicture) UiFactory::Show(&scannedPicture->gameObject(), false);
    if (priceTxt) priceTxt->text.clear();
    totalPrice = 0;
    billCents_ = 0;
    pendingProfitCents_ = 0;
    scannedCount_ = 0;
    offered_ = false;
    if (totalPriceTxt) totalPriceTxt->text = "$ 0.00";
    if (changeDrawer && changeDrawer->totalPriceTxt1) changeDrawer->totalPriceTxt1->text = "$ 0.00";
    if (cardTerminal && cardTerminal->totalPriceTxt2) cardTerminal->totalPriceTxt2->text = "$ 0.00";
}

Routine CheckoutManager::WaitForPaymentComplete(bool extra) {
    // The level is tested first, so customers served below level 1 are not counted. Counts 1 to 5
    // pass without an ad; the sixth asks for one and the count starts again from 0.
    if (ShopLevel() >= 1 && ++npcCountforAd > kCustomersPerInterstitial) {
        if (auto* ads = core::Reach(rewards::AdsManager::Instance, "ad manager")) ads->ShowInterAd();
        npcCountforAd = 0;
    }
    if (const auto* lm = LevelManager::Instance.Get(); lm && lm->isTutorial2Customer)
        if (auto* tutorial = tutorial::TutorialProgress::Find()) tutorial->CheckoutCompleted();
    // Kept separately because AfterPaymentSuccess empties npc before the bag is shown; it is
    // tested again after the waits in case the customer has gone.
    Ref<CounterCustomer> customer = npc;
    if (customer) {
        const bool male = customer->Male();
        if (!extra) {
            if (auto* sound = SoundManager::instance.Get()) {
                const auto& clips = male ? sound->hmmMale : sound->hmmFemale;
                if (!clips.empty())
                    sound->PlaySoundOnce(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))]);
            }
            customer->PlayState(male ? "reaction_normal_receiving_0" : "NPC_girl_goodbye");
        } else {
            SoundManager::Play(male ? &SoundManager::yayMale : &SoundManager::yayFemale);
            customer->PlayState("Counter Extra change return");
        }
    }
    // The ordinary farewell takes 2 seconds before the customer leaves, the one for extra change
    // 1. With the pause in FinishCash, a customer given exact change leaves about 4 seconds after
    // the confirmation.
    if (!extra) co_await WaitSeconds(1);
    if (!CheckoutLessonRuns())
        rewards::AdsManager::LogEventIfRunning("npc_checkout_counter");
    else if (countfortutoril <= kLastNamedCheckoutCustomer)
        rewards::AdsManager::LogEventIfRunning("npc_" + std::to_string(countfortutoril) + "_checkout_counter_tutorial");
    co_await WaitSeconds(1);
    AfterPaymentSuccess();
    co_await WaitSeconds(1);
    if (customer) customer->ShowBagInHand();
}

void CheckoutManager::AfterPaymentSuccess() {
    // From here the drawer and the terminal accept a confirmation again, for the next customer.
    saleAccepted_ = false;
    if (auto* lm = LevelManager::Instance.Get()) {
        // The button stays hidden while the lesson has checkouts to go, so the player remains at
        // the counter; it also stays hidden while the cashier serves.
        const bool lessonGoesOn = CheckoutLessonRuns() && countfortutoril < kTutorialCheckouts;
        UiFactory::Show(lm->returnCheckOutBtn, !lessonGoesOn && !isCashierInCounter);
    }
    UiFactory::Show(bagEmptyCounter, false);
    UiFactory::Show(bagFullCounter, true);
    // The customer has taken its change.
    if (changeDrawer && !changeDrawer->changeSpawnedList.empty()) changeDrawer->ResetGiving();
    if (CounterCustomer* customer = npc.Get()) {
        // Emptied before LeaveCounter, so that a new customer set during that call would not be
        // wiped out afterwards. Without a bag point the customer is sent to its own position.
        npc = nullptr;
        customer->LeaveCounter(bagPickPoint ? bagPickPoint->Position() : customer->gameObject().Position());
    }
    if (CheckoutLessonRuns()) return;
    UpdateEndDayControls();
}

// A missing queue counts as an empty shop. The shelves are searched only when nobody is inside and
// no delivery is coming, and the first one with goods on it ends the search without a notice.
void CheckoutManager::UpdateEndDayControls() {
    const auto* queue = CustomerQueue::Find();
    const bool nobodyInside = !queue || queue->CustomersInside() == 0;
    if (auto* clock = day::StoreClock::Find()) clock->UpdateEndDayControls(nobodyInside);
    // Nothing left to sell and nothing on its way: the player is told to order.
    if (!nobodyInside || supply::Order_Manager::DeliveryOnItsWay()) return;
    for (const auto* shelf : gameObject().engine().FindObjectsOfType<shopfloor::ShelfDetails>())
        if (!shelf->IsEmpty()) return;
    ShowNoGoodsNotice();
}

}  // namespace customers

// The counter: goods laid out for the customer, the touch that scans them, the interstitial
// after every sixth customer, and the end-of-day controls after the evening's last sale.
#include <gtest/gtest.h>

#include "platform/Collider.h"
#include "tests/customers/CheckoutFixture.h"

namespace checkouttest {

namespace {
// A card payment of whatever the bill is.
void PayByCard(CheckoutTest& t, CheckoutManager& checkout, customers::CardTerminal& terminal) {
    // CollectCard has to come first, as it opens the terminal. The bill's own text is then typed
    // key by key, point included, so the helper fits a bill of any size, and Enter confirms it.
    checkout.CollectCard();
    for (char k : terminal.givingAmountStringforCard) terminal.OnDigitButtonPressed(k);
    checkout.OnEnterButtonPressed();
    (void)t;
}
}  // namespace

TEST_F(CheckoutTest, AFingerHeldOnAnItemScansItOnce) {
    Price(itemsName::Balls, 3, 1);
    Arrive({{itemsName::Balls, 2}}, PaymentMethod::Card);
    ASSERT_EQ(checkout->itemsInCounter.size(), 2u);
    GameObject& item = *checkout->itemsInCounter.front();
    EXPECT_EQ(item.tag, "Product");
    Run(0.1);  // the counter's colliders take their places
    // The touch lands where the camera sees the item, so the scan has to pass through the input
    // and physics systems instead of a direct CollectObject call.
    const platform::Vector3 at = camera->WorldToScreenPoint(item.Position());
    auto* input = platform::Input::Current();
    input->BeginTouch(0, {at.x, at.y});
    // Held for a second: longer than the scan lock, as long as the flight to the bag.
    Run(1.0);
    input->EndTouch(0);
    Run(0.1);
    EXPECT_EQ(checkout->ScannedCount(), 1);
    // One ball at 3.00 makes 300 cents. If the held finger scanned again, the other ball would
    // bring the bill to 600.
    EXPECT_EQ(checkout->BillCents(), 300);
    EXPECT_EQ(checkout->itemsInTray, 1);
    EXPECT_FALSE(checkout->PaymentOfferedNow()) << "one item is still on the counter";
}

TEST_F(CheckoutTest, OnlyGoodsOnTheCounterScanAndEachOnlyOnce) {
    Arrive({{itemsName::Balls, 1}, {itemsName::Aqua_Men, 1}}, PaymentMethod::Card);
    GameObject& first = *checkout->itemsInCounter.front();
    GameObject* stray = engine.Instantiate(kUnit);
    stray->GetComponent<shopfloor::ItemDetail>()->ItemData = &Item(itemsName::Balls);
    // The stray carries valid item data but was never laid out by the checkout. It is tried before
    // the first scan, so the scan lock cannot be what refuses it.
    EXPECT_FALSE(checkout->CollectObject(*stray));
    EXPECT_TRUE(checkout->CollectObject(first));
    EXPECT_FALSE(first.GetComponent<platform::Collider>()->enabled());
    // This wait outlasts the scan lock, so the refusal that follows is about the item itself and
    // not about the time since the last scan.
    Run(0.3);
    EXPECT_FALSE(checkout->CollectObject(first)) << "the scanned item is flying to the bag";
    EXPECT_EQ(checkout->ScannedCount(), 1);
}

TEST_F(CheckoutTest, ASecondScanWithinTheLockDoesNothing) {
    Arrive({{itemsName::Balls, 2}}, PaymentMethod::Card);
    EXPECT_TRUE(checkout->CollectObject(*checkout->itemsInCounter[0]));
    EXPECT_FALSE(checkout->CollectObject(*checkout->itemsInCounter[0]));
    // The small margin puts the next scan clearly past the lock. By then the scanned ball has left
    // the list, so index 0 is the ball that remains.
    Run(CheckoutManager::kScanLock + 0.05);
    EXPECT_TRUE(checkout->CollectObject(*checkout->itemsInCounter[0]));
}

TEST_F(CheckoutTest, TheLargestBasketIsLaidOutAndBilledWholeAndMoreWaitsForFreeSlots) {
    Price(itemsName::Balls, 2, 1);
    Arrive({{itemsName::Balls, 16}}, PaymentMethod::Card);
    EXPECT_EQ(checkout->itemsInCounter.size(), 16u);
    // The first basket is still unscanned when this one arrives, and BeginCheckout starts afresh:
    // the tray count is 12 + 8 = 20 and not 36. Sixteen units take the slots and four wait.
    Arrive({{itemsName::Balls, 12}, {itemsName::Aqua_Men, 8}}, PaymentMethod::Card);
    EXPECT_EQ(checkout->itemsInCounter.size(), 16u);
    EXPECT_EQ(checkout->itemsInTray, 20);
    ScanAll();
    EXPECT_EQ(checkout->ScannedCount(), 20);
    // Both goods cost 2.00, the balls through Price and Aqua_Men through the catalogue's default,
    // so twenty units make 4000 cents.
    EXPECT_EQ(checkout->BillCents(), 20 * 200);
    EXPECT_TRUE(checkout->PaymentOfferedNow());
}

TEST_F(CheckoutTest, PaymentIsOfferedWhenTheLastItemIsScanned) {
    TestCustomer& customer = Arrive({{itemsName::Balls, 2}}, PaymentMethod::Cash);
    EXPECT_TRUE(customer.placed);
    checkout->CollectObject(*checkout->itemsInCounter[0]);
    // The customer answers within the CollectObject call, so the flag can be checked straight
    // after each scan with no time run in between.
    EXPECT_FALSE(customer.offeredPayment);
    Run(0.25);
    checkout->CollectObject(*checkout->itemsInCounter[0]);
    EXPECT_TRUE(customer.offeredPayment);
    EXPECT_TRUE(checkout->offeredCash->ActiveSelf());
    EXPECT_FALSE(checkout->offeredCard->ActiveSelf());
}

// The roll is compared with 0.6: below it the customer pays cash, and 0.6 itself already means
// card. The second argument overrides the roll, so even 0.99 gives cash.
TEST_F(CheckoutTest, CustomersPayCashThreeTimesInFiveAndAlwaysCashInTheChangeLesson) {
    EXPECT_EQ(CheckoutManager::ChoosePayment(0.59f, false), PaymentMethod::Cash);
    EXPECT_EQ(CheckoutManager::ChoosePayment(0.6f, false), PaymentMethod::Card);
    EXPECT_EQ(CheckoutManager::ChoosePayment(0.99f, true), PaymentMethod::Cash);
}

TEST_F(CheckoutTest, TheSixthPaidCustomerFromLevelOneBringsAnInterstitial) {
    for (int level : {0, 1}) {
        game->shopLevelNo = level;
        ads->interstitialsRequested = 0;
        // Both counts restart for each level, so the six sales at level 0 cannot bring the level 1
        // advertisement forward.
        checkout->npcCountforAd = 0;
        for (int i = 0; i < 6; ++i) {
            Arrive({{itemsName::Balls, 1}}, PaymentMethod::Card);
            ScanAll();
            PayByCard(*this, *checkout, *terminal);
            // Four seconds let the customer finish and leave before the next one arrives.
            Run(4);
            EXPECT_EQ(ads->interstitialsRequested, level == 1 && i == 5 ? 1 : 0) << "level " << level << " customer " << i + 1;
        }
    }
}

TEST_F(CheckoutTest, TheLastSaleAfterTheDaysEndShowsTheEndDayControl) {
    clock->dayOut = true;
    Arrive({{itemsName::Balls, 1}}, PaymentMethod::Card);
    // Arrive has counted the buyer, so this makes two inside. When the buyer leaves, one remains
    // and the day cannot end yet.
    ++queue->inside;  // someone else is still shopping
    ScanAll();
    PayByCard(*this, *checkout, *terminal);
    Run(4);
    // Stops the test here if the clock was told nothing, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(clock->told.empty());
    EXPECT_EQ(clock->told.back(), "cannot end day");
    --queue->inside;  // the other one leaves without buying; a last customer comes
    Arrive({{itemsName::Balls, 1}}, PaymentMethod::Card);
    ScanAll();
    PayByCard(*this, *checkout, *terminal);
    Run(4);
    EXPECT_EQ(clock->told.back(), "end day shown");
    clock->dayOut = false;
    Arrive({{itemsName::Balls, 1}}, PaymentMethod::Card);
    ScanAll();
    PayByCard(*this, *checkout, *terminal);
    Run(4);
    EXPECT_EQ(clock->told.back(), "end-day controls hidden");
}

// The hint compares what is typed with the bill of 4.50. It asks for 4, then the point; after the
// wrong 7 it asks for the back key, and once 4.50 is complete, for OK. Each wait of 1.1 seconds
// gives the hint time to move.
TEST_F(CheckoutTest, TheKeyHintLeadsThroughTheBillAtLevelZero) {
    Price(itemsName::Balls, 4.5f, 1);
    Arrive({{itemsName::Balls, 1}}, PaymentMethod::Card);
    ScanAll();
    checkout->CollectCard();
    Run(1.1);
    EXPECT_EQ(terminal->HighlightedKey(), 4);
    Type("4");
    Run(1.1);
    EXPECT_EQ(terminal->HighlightedKey(), customers::CardTerminal::kPointKey);
    Type("7");
    Run(1.1);
    EXPECT_EQ(terminal->HighlightedKey(), customers::CardTerminal::kBackKey);
    terminal->OnBackButtonPressed();
    Type(".50");
    Run(1.1);
    EXPECT_EQ(terminal->HighlightedKey(), customers::CardTerminal::kOkKey);
}

// A good the counter cannot stand up (no model for it) is still the customer's to pay for, and a
// cotton candy is held in the hand: both go onto the bill as if scanned, each once.
TEST_F(CheckoutTest, GoodsThatCannotBeLaidOutAreBilledNotGivenAway) {
    struct Case {
        const char* name;
        itemsName product;
        bool cart;
        const char* model;
        Cents bill, profit;
    };
    const Case cases[] = {
        {"no model for a shop good", itemsName::Yo_Yos, false, "NoSuchModel", 2 * 400, 2 * 300},
        // A candy is half of its bottle: priced 4.00 from a 1.00 bottle it earns 3.50.
        {"a cotton candy", itemsName::Candy_Guava, true, kUnit, 2 * 400, 2 * 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Price(c.product, 4, 1);
        Item(c.product).iscartItem = c.cart;
        Item(c.product).itemPrefab = c.model;
        Arrive({{c.product, 2}, {itemsName::Balls, 1}}, PaymentMethod::Card);
        EXPECT_EQ(checkout->itemsInCounter.size(), 1u);  // only the ball stands on the counter
        EXPECT_EQ(checkout->itemsInTray, 1);
        ScanAll();
        EXPECT_EQ(checkout->ScannedCount(), 3);
        EXPECT_EQ(checkout->BillCents(), c.bill + 200);
        EXPECT_EQ(checkout->PendingProfitCents(), c.profit + 100);
        EXPECT_TRUE(checkout->PaymentOfferedNow());
    }
}

}  // namespace checkouttest

// A sale at the counter to the cent: the bill, the profit, the cash and the day's totals, by
// card and by cash with the change drawer.
#include <gtest/gtest.h>

#include "day/DayLog.h"
#include "shopfloor/LevelManager.h"
#include "tests/customers/CheckoutFixture.h"

namespace checkouttest {

// One unit sold at 4.50 that cost 3.00: the profit of 1.50 and the cash of 100.00 + 4.50 appear
// when the card payment is accepted.
TEST_F(CheckoutTest, ScanningBillsThePriceAndTheProfitIsCountedOnlyWhenPaid) {
    Price(itemsName::Aqua_Men, 4.5f, 3);
    Item(itemsName::Aqua_Men).ItemImage = "picture:Aqua_Men";
    Arrive({{itemsName::Aqua_Men, 1}}, PaymentMethod::Card);
    ScanAll();
    EXPECT_EQ(checkout->BillCents(), 450);
    EXPECT_EQ(checkout->totalPriceTxt->text, "$ 4.50");
    EXPECT_EQ(checkout->nameTxt->text, "Aqua Men");
    EXPECT_EQ(checkout->scannedPicture->sprite, "picture:Aqua_Men");
    EXPECT_TRUE(checkout->scannedPicture->gameObject().ActiveSelf());
    EXPECT_FALSE(prefs.HasKey("totalProfitOneDay")) << "nothing is counted before the payment";
    checkout->CollectCard();
    // Typing 4.5 pays a bill of 4.50: the amounts are compared by value, not by their text.
    Type("4.5");
    checkout->OnEnterButtonPressed();
    EXPECT_FALSE(checkout->scannedPicture->gameObject().ActiveSelf()) << "the screen clears with the bill";
    EXPECT_EQ(StoredCents("totalProfitOneDay"), 150);
    EXPECT_EQ(StoredCents("totalProfitAllTime"), 150);
    EXPECT_EQ(StoredCents("cash"), 10450);
}

TEST_F(CheckoutTest, TwoUnitsPaidByCardRaiseCashAndIncomeByTheBill) {
    Price(itemsName::Balls, 3, 2);
    TestCustomer& customer = Arrive({{itemsName::Balls, 2}}, PaymentMethod::Card);
    ScanAll();
    ASSERT_TRUE(customer.offeredPayment);
    EXPECT_TRUE(checkout->offeredCard->ActiveSelf());
    checkout->CollectCard();
    EXPECT_TRUE(terminal->IsOpen());
    Type("6");
    checkout->OnEnterButtonPressed();
    EXPECT_EQ(StoredCents("cash"), 10600);
    EXPECT_EQ(StoredCents("oneDayIncome"), 600);
    EXPECT_FALSE(terminal->IsOpen());
    Run(4);
    EXPECT_TRUE(customer.left);
    EXPECT_TRUE(customer.bag);
}

TEST_F(CheckoutTest, TheCardTerminalAcceptsExactlyTheBillsCent) {
    Price(itemsName::Balls, 12.5f, 10);
    TestCustomer& customer = Arrive({{itemsName::Balls, 1}}, PaymentMethod::Card);
    ScanAll();
    checkout->CollectCard();
    // One cent short is refused: 12.49 against 12.50 leaves cash at 10000 and the sale open, so
    // the same customer can pay after a new entry.
    Type("12.49");
    checkout->OnEnterButtonPressed();
    EXPECT_EQ(StoredCents("cash"), 10000);
    EXPECT_EQ(customer.states.back(), "Counter less change return");
    terminal->OnClearButtonPressed();
    Type("12.5.");  // the second point is not taken
    EXPECT_EQ(terminal->enteredAmount, "12.5");
    checkout->OnEnterButtonPressed();
    EXPECT_EQ(StoredCents("cash"), 11250);
    EXPECT_EQ(customer.emotes.back(), CustomerEmote::Love);
}

TEST_F(CheckoutTest, BillsOfAHundredAndMoreCanBeTyped) {
    // 25.05 has no exact float form, so the bill has to be 5 x 2505 = 12525 whole cents to match
    // the typed 125.25.
    Price(itemsName::Balls, 25.05f, 20);
    Arrive({{itemsName::Balls, 5}}, PaymentMethod::Card);
    ScanAll();
    checkout->CollectCard();
    EXPECT_EQ(terminal->givingAmountStringforCard, "125.25");
    Type("125.25");
    checkout->OnEnterButtonPressed();
    EXPECT_EQ(StoredCents("cash"), 10000 + 12525);
}

// One way of answering a 10.00 note for a bill of 8.40, where 160 is due. cashGain is the change
// in stored cash, the note less what was given back; otherCost is the part given beyond the 160.
// Both are 0 when the customer refuses.
struct CashCase {
    const char* name;
    std::vector<Cents> pieces;
    bool accepted;
    Cents cashGain, otherCost;
};

class CashChangeTest : public CheckoutTest, public ::testing::WithParamInterface<CashCase> {};

TEST_P(CashChangeTest, ABillOf840PaidWithATen) {
    const CashCase& c = GetParam();
    prefs.SetInt("ChangeTutorial", 0);  // a first-run player: never the exact bill, whole drawer
    Price(itemsName::Balls, 8.4f, 5);
    TestCustomer& customer = Arrive({{itemsName::Balls, 1}}, PaymentMethod::Cash);
    ScanAll();
    // A supply cost other than 0 is stored before the payment, so change booked there by mistake
    // would show.
    prefs.SetFloat("supplyCost", 30);
    PayCash(c.pieces);
    EXPECT_EQ(drawer->cashAmount, 1000);
    // Cash and the day's totals move at once: a quit during the customer's thank-you loses nothing.
    EXPECT_EQ(StoredCents("cash") - 10000, c.cashGain);
    EXPECT_EQ(StoredCents("othercost"), c.otherCost);
    EXPECT_EQ(StoredCents("supplyCost"), 3000) << "change is not a supply cost";
    // Income is the whole bill even when too much change is given; the excess is counted apart as
    // othercost, and 840 less the excess is the cash gain.
    EXPECT_EQ(StoredCents("oneDayIncome"), c.accepted ? 840 : 0);
    Run(5);
    EXPECT_EQ(customer.left, c.accepted);
    // After a refusal the customer stays and the drawer stays open, so the player can correct the
    // change.
    EXPECT_EQ(drawer->IsOpen(), !c.accepted);
    if (!c.accepted) {
        EXPECT_EQ(customer.emotes.back(), CustomerEmote::Angry);
    }
}

// Too much change is accepted up to a point: giving 260 leaves 1000 - 260 = 740 and is 100 over;
// giving 1100 takes 100 out of the cash and is 1100 - 160 = 940 over, yet passes; giving 1200 is
// 1040 over and is refused, as is 150, which is 10 short. The case names become part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Change, CashChangeTest,
                         ::testing::Values(CashCase{"Exact", {100, 50, 10}, true, 840, 0},
                                           CashCase{"OneOver", {100, 100, 50, 10}, true, 740, 100},
                                           CashCase{"NinePointFourOver", {1000, 100}, true, -100, 940},
                                           CashCase{"TenPointFourOver", {1000, 100, 100}, false, 0, 0},
                                           CashCase{"TooLittle", {100, 50}, false, 0, 0}),
                         [](const ::testing::TestParamInfo<CashCase>& param) { return std::string(param.param.name); });

TEST_F(CheckoutTest, FarTooMuchChangeShowsTheWarningAndTheCustomerRefuses) {
    prefs.SetInt("ChangeTutorial", 0);
    Price(itemsName::Balls, 8.4f, 5);
    TestCustomer& customer = Arrive({{itemsName::Balls, 1}}, PaymentMethod::Cash);
    ScanAll();
    // 1200 given on 160 due is 1040 too much: the warning and the customer's state come with the
    // confirm, and the warning is gone again after 2.1 seconds.
    PayCash({1000, 100, 100});
    EXPECT_TRUE(drawer->chnageAmountIsHigh->ActiveSelf());
    EXPECT_EQ(customer.states.back(), "Expensive");
    Run(2.1);
    EXPECT_FALSE(drawer->chnageAmountIsHigh->ActiveSelf());
}

TEST_F(CheckoutTest, AFirstRunPlayerOutsideTheLessonMayUseTheWholeDrawer) {
    // The setting alone does not start the lesson: the checkout's isTutorial is not set here, so
    // the buttons all stay usable.
    prefs.SetInt("ChangeTutorial", 0);
    Price(itemsName::Balls, 3.35f, 2);
    Arrive({{itemsName::Balls, 1}}, PaymentMethod::Cash);
    ScanAll();
    checkout->CollectCash();
    for (int i = 0; i < customers::ChangeDrawer::kButtonCount; ++i) EXPECT_TRUE(drawer->ButtonUsable(i)) << i;
    EXPECT_FALSE(drawer->guidedLesson);
}

TEST_F(CheckoutTest, UndoTakesTheLastPieceAndClearTakesThemAll) {
    Price(itemsName::Balls, 8.4f, 5);
    prefs.SetInt("ChangeTutorial", 0);
    Arrive({{itemsName::Balls, 1}}, PaymentMethod::Cash);
    ScanAll();
    checkout->CollectCash();
    // These add up to 160, the change from a 10.00 note, and the text is green at that sum.
    for (Cents piece : {100, 50, 10}) {
        drawer->CashGiving(piece);
        Run(0.15);
    }
    EXPECT_EQ(drawer->givingText->color, (platform::Color{0, 1, 0, 1}));
    // Undo removes the 10 given last: the sum falls to 150 and the spawned pieces to two, as the
    // list and the sum have to move together.
    drawer->CashReturn();
    EXPECT_EQ(drawer->givingChange, 150);
    EXPECT_EQ(drawer->changeSpawnedList.size(), 2u);
    EXPECT_EQ(drawer->givingText->text, "$1.50");
    drawer->ResetGiving();
    EXPECT_EQ(drawer->givingChange, 0);
    EXPECT_TRUE(drawer->changeSpawnedList.empty());
    EXPECT_EQ(drawer->givingText->text, "$0.00");
}

TEST_F(CheckoutTest, AutomaticChangeCostsOneEnergyAndGivesTheExactChange) {
    prefs.SetInt("ChangeTutorial", 0);
    Price(itemsName::Balls, 8.4f, 5);
    Arrive({{itemsName::Balls, 1}}, PaymentMethod::Cash);
    ScanAll();
    checkout->CollectCash();
    // Gives the change and completes the payment in one call, without the confirm button: energy
    // goes from 10 to 9 and cash rises by the 840 bill.
    checkout->AutoGiveCashReturn();
    EXPECT_EQ(currency->energyTotal, 9);
    EXPECT_EQ(StoredCents("cash"), 10840);
    EXPECT_EQ(StoredCents("othercost"), 0);
}

TEST_F(CheckoutTest, AutomaticCardEntryWithNoEnergyOpensTheEnergyOfferAndDoesNothingElse) {
    currency->DecreaseEnergy(100);
    Price(itemsName::Balls, 8.4f, 5);
    Arrive({{itemsName::Balls, 1}}, PaymentMethod::Card);
    ScanAll();
    checkout->CollectCard();
    checkout->AutoCorrectATM();
    // Without energy nothing is paid: cash stays at 10000 and the terminal open, so the amount can
    // still be typed.
    EXPECT_EQ(StoredCents("cash"), 10000);
    EXPECT_TRUE(terminal->IsOpen());
}

TEST_F(CheckoutTest, TheLessonBillsTheTeachingPriceAndItsProfitAgreesWithIt) {
    prefs.SetInt("ChangeTutorial", 0);
    // The teaching price is set up by this flag, the unfinished ChangeTutorial and the
    // LevelManager's flag, all in place before the customer arrives. It replaces the shelf's 5.00
    // by 2.80, so two units make 560, and with a cost of 1.50 each the profit is 560 - 300 = 260.
    checkout->isTutorial = true;
    Price(itemsName::Teddy_Bears, 5, 1.5f);
    GameObject& controller = engine.CreateObject("LevelManager");
    auto& lm = controller.AddComponent<shopfloor::LevelManager>();
    lm.isTutorial2Customer = true;
    Arrive({{itemsName::Teddy_Bears, 2}}, PaymentMethod::Cash);
    ScanAll();
    EXPECT_EQ(checkout->BillCents(), 560);
    EXPECT_EQ(checkout->PendingProfitCents(), 560 - 300);
    // The screen's line for the last good says what it was billed, not the shelf's price.
    EXPECT_EQ(checkout->priceTxt->text, "$ 2.80");
    EXPECT_EQ(checkout->totalPriceTxt->text, "$ 5.60");
}

TEST_F(CheckoutTest, DaysProfitStartsFromTheStoredValueAfterTheDayStartDeletesIt) {
    Price(itemsName::Balls, 4.5f, 3);
    // A day total kept in memory would reach 300 on the second pass; deleting the stored key has
    // to start it again at 0, while the all-time total goes on from 150 to 300.
    for (int dayNo = 0; dayNo < 2; ++dayNo) {
        prefs.DeleteKey("totalProfitOneDay");  // what the start of a day does
        Arrive({{itemsName::Balls, 1}}, PaymentMethod::Card);
        ScanAll();
        checkout->CollectCard();
        Type("4.50");
        checkout->OnEnterButtonPressed();
        Run(4);
        EXPECT_EQ(StoredCents("totalProfitOneDay"), 150) << "day " << dayNo + 1;
    }
    EXPECT_EQ(StoredCents("totalProfitAllTime"), 300);
}

TEST_F(CheckoutTest, MoneyIsConservedOverADayOfSalesAndPurchases) {
    GameObject& logObject = engine.CreateObject("DayLog");
    auto& log = logObject.AddComponent<day::DayLog>();
    Run(day::DayLog::kOpenDelay + 0.1);  // the day opens with the cash there is
    prefs.SetInt("ChangeTutorial", 0);
    Price(itemsName::Balls, 3.35f, 2.1f);
    Price(itemsName::Aqua_Men, 7.99f, 4);
    currency->MinusCash(33.33f);
    for (int i = 0; i < 6; ++i) {
        // Even customers pay cash for balls alone, with a 0-unit entry beside them; odd ones pay
        // by card and take an Aqua_Men too. The balls come to 1 + 2 + 3 + 1 + 2 + 3 = 12 and the
        // Aqua_Men to 3, the 15 units checked at the end.
        Arrive({{itemsName::Balls, 1 + i % 3}, {itemsName::Aqua_Men, i % 2}}, i % 2 ? PaymentMethod::Card
                                                                                   : PaymentMethod::Cash);
        ScanAll();
        if (i % 2) {
            checkout->CollectCard();
            Type(terminal->givingAmountStringforCard);
            checkout->OnEnterButtonPressed();
        } else {
            checkout->CollectCash();
            drawer->GiveExactChange();
            drawer->CashGiving(100);  // a dollar too much each time
            checkout->OkBtnCashCanvas();
        }
        Run(5);
    }
    const day::DaySummary& summary = log.EndDay();
    EXPECT_TRUE(day::DayLog::MoneyConserved(summary)) << day::DayLog::Line(summary);
    // Three of the six pay cash, each given 100 too much, which makes 300.
    EXPECT_EQ(customers::PaymentRules::ToCents(summary.otherCost), 300);
    EXPECT_EQ(summary.unitsSold, 15);
}

// The change lesson: the tutorial's customers pay cash at the teaching price; the drawer offers
// only the lesson's next piece (a dollar, fifty cents, then ten-cent coins) while the change due
// can be made of them, and the whole drawer once the lesson is over.
struct LessonCase {
    const char* name;
    int units;
    Cents due;
    std::vector<Cents> pieces;  // the pieces the lesson points at, in order
};

class ChangeLessonTest : public CheckoutTest, public ::testing::WithParamInterface<LessonCase> {
protected:
    void StartLesson() {
        prefs.SetInt("ChangeTutorial", 0);
        checkout->isTutorial = true;
        // A shelf price other than the teaching price, so a bill made from the wrong one would
        // give another change.
        Price(itemsName::Teddy_Bears, 5, 1.5f);
        GameObject& controller = engine.CreateObject("LevelManager");
        controller.AddComponent<shopfloor::LevelManager>().isTutorial2Customer = true;
    }
    bool WholeDrawer() const {
        for (int i = 0; i < customers::ChangeDrawer::kButtonCount; ++i)
            if (!drawer->ButtonUsable(i)) return false;
        return true;
    }
};

// The lesson guides whatever change is due piece by piece, largest first: one piece usable at
// a time, then Confirm, in as few presses as the change is made of.
TEST_P(ChangeLessonTest, TheLessonGuidesAnyChangePieceByPiece) {
    const LessonCase& c = GetParam();
    StartLesson();
    Arrive({{itemsName::Teddy_Bears, c.units}}, PaymentMethod::Cash);
    ScanAll();
    checkout->CollectCash();
    EXPECT_EQ(drawer->cashBack, c.due);
    ASSERT_TRUE(drawer->guidedLesson);
    std::vector<Cents> given;
    // Follows the lesson until Confirm becomes usable; the limit of 20 ends the loop if it does
    // not.
    for (int press = 0; press < 20 && !drawer->ButtonUsable(customers::ChangeDrawer::kConfirmButton); ++press) {
        std::vector<int> usable;
        for (int i = 0; i < customers::ChangeDrawer::kButtonCount; ++i)
            if (drawer->ButtonUsable(i)) usable.push_back(i);
        ASSERT_EQ(usable.size(), 1u) << "one piece at a time";
        given.push_back(customers::ChangeDrawer::kDenominations[static_cast<size_t>(usable[0])].cents);
        drawer->GiveDenomination(usable[0]);
        Run(0.15);
    }
    EXPECT_EQ(given, c.pieces) << c.name;
    EXPECT_EQ(drawer->givingChange, c.due);
    EXPECT_FALSE(drawer->ButtonUsable(0)) << "only Confirm is left";
}

// At 280 a unit, one unit is 280 and 220 comes back from 500; three are 840, 160 back from 1000;
// seven are 1960, 40 back from 2000; five are 1400, 600 back from 2000. Each piece is the largest
// that still fits, so 40 is made of 25 + 10 + 5.
INSTANTIATE_TEST_SUITE_P(Bills, ChangeLessonTest,
                         ::testing::Values(LessonCase{"OneUnit", 1, 220, {100, 100, 10, 10}},
                                           LessonCase{"ThreeUnits", 3, 160, {100, 50, 10}},
                                           LessonCase{"SevenUnits", 7, 40, {25, 10, 5}},
                                           LessonCase{"FiveUnits", 5, 600, {500, 100}}),
                         [](const auto& param) { return std::string(param.param.name); });

// The lesson's analytics number its first customers only: the checks as 0 and 1, the checkouts
// (counted once the payment is taken) as 1 and 2; the third customer and any after it in the
// lesson send neither.
TEST_F(ChangeLessonTest, TheLessonsAnalyticsNameOnlyItsFirstCustomers) {
    platform::LogCapture log;
    StartLesson();
    for (int n = 0; n < 5; ++n) {
        Arrive({{itemsName::Teddy_Bears, 1}}, PaymentMethod::Card);
        ScanAll();
        checkout->CollectCard();
        Type(terminal->givingAmountStringforCard);
        checkout->OnEnterButtonPressed();
        Run(4);
    }
    for (int n = 0; n <= 4; ++n) {
        const std::string number = std::to_string(n);
        EXPECT_EQ(log.Contains("[analytics] npc_" + number + "_checks_counter_tutorial"),
                  n <= customers::CheckoutManager::kLastNamedCheckCustomer)
            << n;
        EXPECT_EQ(log.Contains("[analytics] npc_" + number + "_checkout_counter_tutorial"),
                  n >= 1 && n <= customers::CheckoutManager::kLastNamedCheckoutCustomer)
            << n;
    }
    EXPECT_FALSE(log.Contains("[analytics] npc_checks_counter")) << "the lesson's customers are the lesson's";
}

TEST_F(ChangeLessonTest, TheDrawerRestrictionEndsWithTheLesson) {
    StartLesson();
    Arrive({{itemsName::Teddy_Bears, 3}}, PaymentMethod::Cash);
    ScanAll();
    checkout->CollectCash();
    ASSERT_TRUE(drawer->guidedLesson);
    EXPECT_FALSE(drawer->ButtonUsable(9)) << "fifty cents only after the dollar";
    // By button index: 0 is the dollar, 9 the fifty cents and 7 the ten cents, which make up the
    // 160 due on three units (1000 - 840).
    for (int piece : {0, 9, 7}) {
        ASSERT_TRUE(drawer->ButtonUsable(piece)) << piece;
        drawer->GiveDenomination(piece);
        Run(0.15);
    }
    EXPECT_TRUE(drawer->ButtonUsable(customers::ChangeDrawer::kConfirmButton));
    EXPECT_FALSE(drawer->ButtonUsable(7)) << "the change is made: only the confirm button";
    checkout->OkBtnCashCanvas();
    // The lesson is stored as done with the confirm, before the customer has left.
    EXPECT_EQ(prefs.GetInt("ChangeTutorial"), 1);
    Run(4);

    // The checkout's tutorial part still runs; the next cash sale has the whole drawer.
    ASSERT_TRUE(checkout->isTutorial);
    Price(itemsName::Balls, 3.35f, 2);
    Arrive({{itemsName::Balls, 1}}, PaymentMethod::Cash);
    ScanAll();
    checkout->CollectCash();
    // isTutorial is still set at this point, so the guided drawer cannot depend on that flag
    // alone.
    EXPECT_FALSE(drawer->guidedLesson);
    EXPECT_TRUE(WholeDrawer());
}

}  // namespace checkouttest

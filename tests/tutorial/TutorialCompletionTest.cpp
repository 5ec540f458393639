// The guided first day from the store's opening to its end, played through the interface: the
// board, three customers at the counter with the change lesson, the laptop's one order, its
// delivery, the second rack and its price; and what a start after the end keeps.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "customers/NPCS_Queue_Manager.h"
#include "shopfloor/ShelfDetails.h"
#include "supply/Order_Manager.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/PathDrawer.h"

namespace tutorialtest {

namespace {

// Drives the guided day by scripted presses and checks the tutorial's step, its flags and the
// widgets shown. The helpers chain: PlayToCompletion runs PlayToDelivery, which runs the fixture's
// PlayToCounter, so a test calls StartFirstRun and then the one helper that ends where it wants to
// begin. A failed ASSERT leaves only the helper that holds it, so the test goes on from there and
// its later checks may fail too. The accessors read the singleton pointers on each call, and no
// test keeps such a reference across Close and a second start.
supply::Order_Manager& Orders() { return *supply::Order_Manager::Instance; }

}  // namespace

// Adds the second half of the day to the fixture's pieces. The helpers return void because ASSERT
// needs that; they report through the test's result.
class TutorialCompletionTest : public TutorialSequenceTest {
protected:
    // From the counter to the delivery's wait, without looking at each step on the way.
    void PlayToDelivery() {
        // This ends with the counter already taken, so serving can start without another walk.
        PlayToCounter();
        for (int n = 0; n < Tutorial::kTutorialCheckouts; ++n) ASSERT_TRUE(ServeNextCustomer()) << n;
        // Play returns the number of failed commands, so 0 means the whole walk went through. The
        // first wait gives the step time to pass on from the third checkout, since
        // LeaveCheckoutBtn is hidden while customers are still due.
        ASSERT_EQ(Play("wait 1\npress LeaveCheckoutBtn\nwait 3\nwalk-to LaptopTable\naim LaptopTable\nwait 0.3\n"
                       "press LaptopBtn\nwait 0.5\npress AddToCart_Aqua_Men\nwait 0.3\npress BuyBtn\nwait 0.5\n"),
                  0);
        ASSERT_EQ(Step(), TutorialStep::Delivery);
    }
    // The delivered box onto the metal rack, emptied.
    void StockSecondBox() {
        ASSERT_EQ(Play("walk-to box_Aqua_Men\naim box_Aqua_Men\nwait 0.3\npress PickUpBtn\nwait 3.5\n"), 0);
        // With the box in hand the step is already SecondPrice; it covers the stocking as well as
        // the price that follows.
        ASSERT_EQ(Step(), TutorialStep::SecondPrice);
        for (const char* row : {"MetalRackRow3", "MetalRackRow2", "MetalRackRow1"}) {
            ASSERT_EQ(Play(std::string("walk-to ") + row + "\naim " + row + "\nwait 0.5\n"), 0);
            // At most 12 presses go to one row, and they stop once PlaceBtn is gone. If it
            // vanishes after the seventh press, i ends at 7 and the check below leaves the row
            // loop too; if it still shows after the twelfth, the player walks on to the next row.
            for (int i = 0; i < 12 && Shown("PlaceBtn"); ++i) Play("press PlaceBtn\nwait 0.2\n");
            if (!Shown("PlaceBtn")) break;
        }
        StepFor(1.5);
    }
    void PlayToCompletion() {
        PlayToDelivery();
        // Takes the short way through the wait; the countdown has a test of its own.
        ASSERT_EQ(Play("press SpeedUpBtn\nwait 2\n"), 0);
        ASSERT_EQ(Step(), TutorialStep::SecondBox);
        StockSecondBox();
        // The price panel opens by itself some time after the last unit is placed, so its button
        // is awaited for up to 3 seconds and not pressed blindly.
        ASSERT_TRUE(StepUntil([this] { return Shown("ConfirmButton"); }, 3));
        ASSERT_EQ(Play("press ConfirmButton\nwait 1\n"), 0);
        ASSERT_EQ(Step(), TutorialStep::Complete);
    }
};

// One running game is carried through all the blocks, so each starts from the state the one before
// it left and their order cannot be changed.
TEST_F(TutorialCompletionTest, FromTheBoardToTheEndOnlyTheStepsControlReactsAndItsObjectiveShows) {
    StartFirstRun();
    PlayToBoard();
    // The key is missing here and again just before the last confirm, and is 1 after it: it is
    // written at the end, not on the way.
    EXPECT_FALSE(Prefs().HasKey(Tutorial::kDoneKey));

    // 8: the board opens the store; only now does the clock run and the counter react.
    ASSERT_EQ(Play("walk-to Counter\naim Counter\nwait 0.3\n"), 0);
    EXPECT_FALSE(Shown("CheckoutBtn")) << "the counter waits for the store's opening";
    ASSERT_EQ(Play("walk-to OpenClosedBoard\naim OpenClosedBoard\nwait 0.3\n"), 0);
    EXPECT_TRUE(Shown("TutorialPanel8"));
    ASSERT_EQ(Play("press shopOpenCloseBtn\nwait 0.1\n"), 0);
    // Only 0.1 seconds have passed, so the step, the flags and the arrows must change with the
    // press itself; the objective is looked at 3.5 seconds later.
    EXPECT_EQ(Step(), TutorialStep::Counter);
    EXPECT_EQ(Play("expect world shopOpen true\n"), 0);
    EXPECT_FALSE(Controller().isTutorialBoard);
    EXPECT_TRUE(Controller().isTutorialChecOut);
    EXPECT_FALSE(Guide().boardArrow->ActiveSelf());
    EXPECT_TRUE(Guide().checkoutTableArrow->ActiveSelf());
    EXPECT_EQ(Guide().target.Get(), Guide().CheckoutTable.Get());
    StepFor(3.5);
    EXPECT_TRUE(Shown("Objectiv9"));
    ASSERT_EQ(Play("walk-to OpenClosedBoard\naim OpenClosedBoard\nwait 0.3\n"), 0);
    EXPECT_FALSE(Shown("shopOpenCloseBtn")) << "the board cannot close the store again in the tutorial";
    ASSERT_EQ(Play("walk-to LaptopTable\naim LaptopTable\nwait 0.3\n"), 0);
    EXPECT_FALSE(Shown("LaptopBtn"));

    // 9: the counter brings the tutorial's customers.
    ASSERT_EQ(Play("walk-to Counter\naim Counter\nwait 0.3\n"), 0);
    EXPECT_TRUE(Shown("TutorialPanel9"));
    ASSERT_EQ(Play("press CheckoutBtn\nwait 1.5\n"), 0);
    EXPECT_EQ(Step(), TutorialStep::Checkouts);
    EXPECT_TRUE(Checkout().isTutorial);
    EXPECT_TRUE(Controller().isTutorial2Customer);
    EXPECT_TRUE(Shown("Objectiv10"));
    EXPECT_EQ(TextOf("ObjectivText10"), std::string(Tutorial::kCheckoutsText) + "0/3");

    // 10: three customers served through the real checkout; the first learns the change.
    for (int served = 1; served <= Tutorial::kTutorialCheckouts; ++served) {
        EXPECT_FALSE(Shown("LeaveCheckoutBtn")) << "the counter cannot be left before the third customer";
        if (served == 1) {
            // Waits for the same condition ServeNextCustomer begins with, so that the key is read
            // while the goods lie on the counter and no change has been given yet.
            ASSERT_TRUE(StepUntil([this] { return Checkout().npc && !Checkout().itemsInCounter.empty(); }, 60));
            EXPECT_EQ(Prefs().GetInt("ChangeTutorial"), 0);
        }
        ASSERT_TRUE(ServeNextCustomer()) << served;
        if (served == 1) {
            EXPECT_EQ(Prefs().GetInt("ChangeTutorial"), 1) << "the change lesson is over";
        }
        // The third customer moves the step on to LeaveCounter, so only the texts ending in 1/3
        // and 2/3 are compared.
        if (served < Tutorial::kTutorialCheckouts) {
            EXPECT_EQ(TextOf("ObjectivText10"), std::string(Tutorial::kCheckoutsText) + std::to_string(served) + "/3");
        }
    }
    StepFor(1);
    EXPECT_EQ(Step(), TutorialStep::LeaveCounter);
    EXPECT_TRUE(Controller().leavecheckouttutorial);
    EXPECT_TRUE(Shown("TutorialPanel11"));
    EXPECT_TRUE(Shown("Objectiv11"));
    EXPECT_TRUE(Shown("LeaveCheckoutBtn"));

    // 11 and 12: the laptop, where only the third product can be added, one box of it.
    ASSERT_EQ(Play("press LeaveCheckoutBtn\nwait 0.1\n"), 0);
    EXPECT_EQ(Step(), TutorialStep::Laptop);
    EXPECT_TRUE(Controller().isTutorialLaptop);
    EXPECT_TRUE(Guide().lapTopArrow->ActiveSelf());
    StepFor(3.5);
    EXPECT_TRUE(Shown("Objectiv12"));
    EXPECT_EQ(Guide().target.Get(), Guide().lapTop.Get());
    ASSERT_EQ(Play("walk-to LaptopTable\naim LaptopTable\nwait 0.3\n"), 0);
    EXPECT_TRUE(Shown("TutorialPanel12"));
    ASSERT_EQ(Play("press LaptopBtn\nwait 0.5\n"), 0);
    EXPECT_TRUE(Shown("HandAnimOnproduct"));
    // The press has to fail here: a command that finds no reacting control is counted, and the
    // count must not be 0.
    EXPECT_NE(Play("press AddToCart_Balls\n"), 0) << "another product's add button does not react";
    Play("press AmountPlus_Aqua_Men\npress AmountPlus_Aqua_Men\n");  // amounts are fixed: nothing happens
    ASSERT_EQ(Play("press AddToCart_Aqua_Men\nwait 0.3\n"), 0);
    EXPECT_FALSE(Shown("HandAnimOnproduct"));
    EXPECT_TRUE(Shown("HandInShopBuyBtn"));
    // Whether this press is taken or fails is left open, as with the two AmountPlus presses above;
    // the count below must be 1 either way.
    Play("press CartLinePlus\n");
    EXPECT_EQ(TextOf("CartLineCount"), "1") << "one box, whatever is pressed";
    ASSERT_EQ(Play("press BuyBtn\nwait 0.5\n"), 0);

    // 13: the delivery, skipped with energy.
    EXPECT_EQ(Step(), TutorialStep::Delivery);
    EXPECT_FALSE(Controller().isTutorialLaptop);
    EXPECT_FALSE(Shown("HandInShopBuyBtn"));
    EXPECT_TRUE(Shown("HandOnEnergy"));
    EXPECT_TRUE(Shown("SpeedUpBtn"));
    ASSERT_EQ(Play("press SpeedUpBtn\nwait 2\n"), 0);
    EXPECT_EQ(Step(), TutorialStep::SecondBox);
    EXPECT_TRUE(Orders().pickUpBox);
    EXPECT_FALSE(Controller().isTutorial2Customer);
    EXPECT_FALSE(Shown("HandOnEnergy"));
    EXPECT_TRUE(Shown("Objectiv13"));
    // The name comes from the dumped world state, the path's goal from the object itself; both
    // must mean the delivered box.
    EXPECT_EQ(BoxName(), "box_Aqua_Men");
    EXPECT_EQ(Guide().pathDrawer->target.Get(), Guide().TutorialBox()) << "the line leads to the delivered box";

    // 14 and 15: the box onto the metal rack, its price, the end.
    StockSecondBox();
    // The guide's own flag is down once the box is empty, but the bar on throwing holds until the
    // price is confirmed.
    EXPECT_FALSE(Guide().isTutorial);
    EXPECT_TRUE(Controller().noTrashDuringTutorial);
    ASSERT_TRUE(StepUntil([this] { return Shown("ConfirmButton"); }, 3)) << "the price is asked for again";
    EXPECT_FALSE(Prefs().HasKey(Tutorial::kDoneKey));
    ASSERT_EQ(Play("press ConfirmButton\nwait 1\n"), 0);
    EXPECT_EQ(Step(), TutorialStep::Complete);
    EXPECT_EQ(Prefs().GetInt(Tutorial::kDoneKey), 1);
    EXPECT_FALSE(Controller().isTutorail);
    EXPECT_FALSE(Controller().noTrashDuringTutorial);
    EXPECT_FALSE(Checkout().isTutorial);
    EXPECT_FALSE(Orders().pickUpBox);
    EXPECT_FALSE(Guide().pathDrawer->enabled());
    EXPECT_FALSE(Shown("Objectiv13"));
    EXPECT_TRUE(Shown("OpenShopBtn"));
    EXPECT_TRUE(Shown("ThrowBtn")) << "the emptied box may be thrown now";
}

TEST_F(TutorialCompletionTest, TheDeliveryCountdownRunningOutAlsoBringsTheBox) {
    StartFirstRun();
    PlayToDelivery();
    // Nothing is pressed: the clock alone runs past the order's time, with 2 seconds to spare.
    StepFor(Orders().kFirstOrderSeconds + 2);
    EXPECT_EQ(Step(), TutorialStep::SecondBox);
    EXPECT_TRUE(Orders().pickUpBox);
    EXPECT_FALSE(Shown("HandOnEnergy"));
}

TEST_F(TutorialCompletionTest, ADeliveredBoxThatFallsOffTheFloorIsPutBack) {
    StartFirstRun();
    PlayToDelivery();
    ASSERT_EQ(Play("press SpeedUpBtn\nwait 2\n"), 0);
    platform::GameObject* box = Guide().TutorialBox();
    ASSERT_NE(box, nullptr);
    const platform::Vector3 start = box->Position();
    // Only the height changes, so the box counts as lost by its fall alone. The check reads the
    // same object again and asks just for a height above the limit, not for the exact starting
    // place.
    box->SetPosition({start.x, -10, start.z});
    StepFor(0.2);
    EXPECT_GT(box->Position().y, Tutorial::kLostBoxHeight);
}

TEST_F(TutorialCompletionTest, CustomersWhoLeaveUnservedAreFollowedByAnother) {
    StartFirstRun();
    PlayToCounter();
    // Every customer gives up and goes; the lesson still needs its three.
    auto& queue = *customers::NPCS_Queue_Manager::Instance;
    // The order matters. The wait lets the customers already due come out, the spawn count then
    // stops the street, and only after that is the queue emptied; the single customer found at the
    // end must therefore be the tutorial's new one.
    StepFor(15);  // the counter's own tutorial customers have all come out
    queue.spawncount = -1;  // and nobody comes from the street any more
    // Runs over a copy, so that a Despawn which changes npcsList cannot upset the loop; null
    // entries are skipped.
    for (const auto& npc : std::vector(queue.npcsList.begin(), queue.npcsList.end()))
        if (npc) queue.Despawn(*npc);
    // Opened after the queue is emptied, so that a match comes from the wait that follows.
    platform::LogCapture log;
    StepFor(Tutorial::kNoCustomerSeconds + 1);
    EXPECT_TRUE(log.Contains("Tutorial customer")) << "another tutorial customer is on the way";
    EXPECT_EQ(queue.npcsList.size(), 1u);
    EXPECT_EQ(Step(), TutorialStep::Checkouts);
}

TEST_F(TutorialCompletionTest, WithTheShelvesBareAndNobodyToServeTheCounterCanBeLeft) {
    StartFirstRun();
    PlayToCounter();
    // Just one of the three customers is served, so the later LeaveCounter step cannot come from a
    // full count.
    ASSERT_TRUE(ServeNextCustomer());
    auto& queue = *customers::NPCS_Queue_Manager::Instance;
    StepFor(15);  // the counter's own tutorial customers have all come out
    queue.spawncount = -1;  // and nobody comes from the street any more
    for (const auto& npc : std::vector(queue.npcsList.begin(), queue.npcsList.end()))
        if (npc) queue.Despawn(*npc);
    // TakeTopUnit hands over one unit per call, and null ends the inner loop when the shelf is
    // bare.
    for (auto* shelf : engine().FindObjectsOfType<shopfloor::ShelfDetails>())
        while (platform::GameObject* unit = shelf->TakeTopUnit()) engine().Destroy(unit);
    StepFor(Tutorial::kNoCustomerSeconds + 2);
    EXPECT_EQ(Step(), TutorialStep::LeaveCounter);
    EXPECT_TRUE(Controller().leavecheckouttutorial);
    ASSERT_EQ(Play("press LeaveCheckoutBtn\nwait 0.1\n"), 0);
    EXPECT_EQ(Step(), TutorialStep::Laptop) << "the laptop's order restocks the store";
}

TEST_F(TutorialCompletionTest, ARestartWhileTheDeliveryIsAwaitedBeginsAgainOnAFreshSave) {
    StartFirstRun();
    PlayToDelivery();
    // There must be an order to lose, or finding none after the restart would prove nothing.
    ASSERT_FALSE(Orders().orderDetailSo.empty());
    Close();
    // This start is a check as well: it asserts that the language panel comes up again.
    StartFirstRun();
    EXPECT_FALSE(Prefs().HasKey(Tutorial::kDoneKey));
    EXPECT_FALSE(Prefs().HasKey("ChangeTutorial"));
    EXPECT_FALSE(Prefs().HasKey("totalCustomersEntertained"));
    // The folder may be missing or empty. is_empty is reached only when it exists, since it throws
    // on a missing path.
    EXPECT_FALSE(std::filesystem::exists(dir / "Order Data") && !std::filesystem::is_empty(dir / "Order Data")) << "no order is left";
    EXPECT_EQ(Play("expect world cash 40.00\nexpect world shelves.key=2243.count 0\n"), 0);
    PlayToFirstBox();
    EXPECT_TRUE(Controller().isTutorialCrate);
}

TEST_F(TutorialCompletionTest, AStartAfterTheEndKeepsEveryKeyAndShowsNoLanguagePanel) {
    StartFirstRun();
    PlayToCompletion();
    ASSERT_EQ(Play("wait 3\npress SettingsBtn\npress MediumQualityBtn\npress CloseSettings\nwait 1\n"), 0);
    const auto state = harness->DumpState();
    // Refers into state, which is a copy of the dump and so outlives the closed scene.
    const auto& before = state["prefs"];
    Close();
    // StartFirstRun would not do here, as it waits for the language panel that must stay away.
    StartGameScene();
    StepFor(3);
    EXPECT_FALSE(Shown("LanguagePanel"));
    EXPECT_FALSE(Shown("TutorialPanel1"));
    EXPECT_EQ(Step(), TutorialStep::Off);
    EXPECT_FALSE(Controller().isTutorail);
    const auto restarted = harness->DumpState();
    const auto& after = restarted["prefs"];
    // Walks the keys from before the restart, so keys added by the second start are allowed.
    // sessionCount is skipped because a start raises it by one; it is compared on its own below,
    // where 1 has to become 2.
    for (const auto& [key, value] : before.items()) {
        if (key == "sessionCount") continue;
        ASSERT_TRUE(after.contains(key)) << key;
        EXPECT_EQ(after[key], value) << key;
    }
    EXPECT_EQ(after["sessionCount"], before["sessionCount"].get<int>() + 1);
    EXPECT_EQ(after["Resolution"], 1) << "the settings chosen after the tutorial";
    EXPECT_EQ(restarted["world"]["shelves"], state["world"]["shelves"]) << "every stocked shelf as it was";
}

}  // namespace tutorialtest

// A customer served in the game scene through its interface: the counter view, taps on the
// goods and the offered payment, the drawer's and terminal's buttons; and the report panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/CheckoutManager.h"
#include "platform/Input.h"
#include "shopfloor/LevelManager.h"
#include "tests/customers/CheckoutFixture.h"
#include "platform/UiSystem.h"
#include "tests/support/GameWorld.h"

namespace {

using checkouttest::TestCustomer;
using customers::CheckoutManager;
using customers::PaymentMethod;
using core::itemsName;

class CheckoutSceneTest : public testworld::GameWorld {
protected:
    CheckoutManager& AtTheCounter() {
        SeedReturningPlayer(100);
        core::GameManager& gm = StartGameScene();
        gm.itemData[static_cast<size_t>(itemsName::Balls)].price = 4.2f;
        EXPECT_TRUE(harness->StepUntil([] { return CheckoutManager::Instance.Get() != nullptr; }, 5));
        StepFor(1);
        shopfloor::LevelManager::Instance->IntreactWithCheckout();
        StepFor(1.2);
        return *CheckoutManager::Instance;
    }
    TestCustomer& Arrive(PaymentMethod pays) {
        auto& customer = harness->engine().CreateObject("Shopper").AddComponent<TestCustomer>();
        customer.goods = {{itemsName::Balls, 2}};
        customer.pays = pays;
        CheckoutManager::Instance->BeginCheckout(customer);
        harness->Step();
        return customer;
    }
    // A tap on the object where the player's camera sees it.
    void TapOn(const platform::GameObject& object) {
        const auto* camera = CheckoutManager::Instance->mainCamera.Get();
        const platform::Vector3 at = camera->WorldToScreenPoint(object.Position());
        platform::Input::Current()->BeginTouch(0, {at.x, at.y});
        harness->Step();
        platform::Input::Current()->EndTouch(0);
        StepFor(0.3);
    }
    void ScanByTaps(CheckoutManager& checkout) {
        for (int guard = 0; guard < 10 && !checkout.itemsInCounter.empty(); ++guard)
            TapOn(*checkout.itemsInCounter.front());
    }
    // At the counter: a customer's goods scanned by taps and the note or card it offers taken
    // (a note, not the exact bill, whatever the draw).
    TestCustomer& ToPayment(PaymentMethod pays) {
        CheckoutManager& checkout = AtTheCounter();
        if (pays == PaymentMethod::Cash) Prefs().SetInt("ChangeTutorial", 0);
        TestCustomer& customer = Arrive(pays);
        ScanByTaps(checkout);
        TapOn(pays == PaymentMethod::Cash ? *checkout.offeredCash : *checkout.offeredCard);
        return customer;
    }
    float Cash() { return Prefs().GetFloat("cash"); }
    // A returning player's store, the language chosen if it is asked for, and the player moved
    // there by script lines.
    void WalkIn(const std::string& lines) {
        SeedReturningPlayer(100);
        StartGameScene();
        StepFor(5);
        if (Shown("LanguageOk")) {
            ASSERT_TRUE(Press("LanguageOk"));
        }
        ASSERT_EQ(PlayScript(lines), 0);
    }
};

TEST_F(CheckoutSceneTest, APlayerServesACashCustomerWithTheDrawer) {
    CheckoutManager& checkout = AtTheCounter();
    // A customer who pays with a note whatever the random draw: three in ten pay the exact bill
    // once the change lesson is over.
    Prefs().SetInt("ChangeTutorial", 0);
    TestCustomer& customer = Arrive(PaymentMethod::Cash);
    ScanByTaps(checkout);
    EXPECT_EQ(checkout.BillCents(), 840);
    EXPECT_EQ(TextOf("CheckoutTotal"), "$ 8.40");
    TapOn(*checkout.offeredCash);
    EXPECT_TRUE(Shown("CashDrawer"));
    EXPECT_EQ(TextOf("CashChangeDue"), "$1.60");
    for (const char* piece : {"Cash1", "Coin50", "Coin10"}) {
        EXPECT_TRUE(Press(piece)) << piece;
        StepFor(0.2);
    }
    EXPECT_EQ(TextOf("CashGiven"), "$1.60");
    EXPECT_TRUE(Press("CashConfirm"));
    EXPECT_FLOAT_EQ(Cash(), 108.4f);
    StepFor(5);
    EXPECT_TRUE(customer.left);
    EXPECT_FALSE(Shown("CashDrawer"));
}

TEST_F(CheckoutSceneTest, APlayerServesACardCustomerOnTheTerminal) {
    TestCustomer& customer = ToPayment(PaymentMethod::Card);
    EXPECT_TRUE(Shown("CardTerminal"));
    for (const char* key : {"Key8", "KeyPoint", "Key4"}) EXPECT_TRUE(Press(key)) << key;
    EXPECT_EQ(TextOf("TerminalDisplay"), "8.4");
    EXPECT_TRUE(Press("KeyOk"));
    EXPECT_FLOAT_EQ(Cash(), 108.4f);
    StepFor(4);
    EXPECT_TRUE(customer.left);
    EXPECT_FALSE(Shown("CardTerminal"));

    // The counter screen, with the scanned good's picture, stays while the player serves and
    // goes once the player has left the counter.
    EXPECT_TRUE(Shown("CheckoutScreen"));
    ASSERT_TRUE(Press("LeaveCheckoutBtn"));
    StepFor(1.5);
    EXPECT_FALSE(shopfloor::LevelManager::Instance->inCheckout);
    EXPECT_FALSE(Shown("CheckoutScreen"));
}

TEST_F(CheckoutSceneTest, EachAmountOnTheCashScreenIsCaptioned) {
    ToPayment(PaymentMethod::Cash);
    ASSERT_TRUE(Shown("CashScreen"));
    const struct {
        const char* amount;
        const char* caption;
        const char* text;
    } lines[] = {{"CashReceived", "Received", "$10.00"},
                 {"CashBill", "Bill", "$8.40"},
                 {"CashChangeDue", "Change due", "$1.60"},
                 {"CashGiven", "Given", "$0.00"}};
    for (const auto& line : lines) {
        EXPECT_EQ(TextOf(line.amount), line.text) << line.amount;
        EXPECT_TRUE(Shown(std::string(line.amount) + "Caption")) << line.amount;
        EXPECT_EQ(TextOf(std::string(line.amount) + "Caption"), line.caption) << line.amount;
    }
}

// A refused payment says on the screen what was wrong, then the notice goes and the player
// tries again.
TEST_F(CheckoutSceneTest, TooLittleChangeIsExplainedOnTheScreen) {
    ToPayment(PaymentMethod::Cash);
    EXPECT_FALSE(Shown("PaymentRefused"));
    for (const char* piece : {"Cash1", "Coin50"}) {
        EXPECT_TRUE(Press(piece)) << piece;
        StepFor(0.2);
    }
    EXPECT_TRUE(Press("CashConfirm"));
    harness->Step();
    EXPECT_TRUE(Shown("PaymentRefused"));
    EXPECT_EQ(TextOf("PaymentRefusedText"), "Too little change: $1.50 given, $1.60 due");
    StepFor(CheckoutManager::kRefusalSeconds + 0.2);
    EXPECT_FALSE(Shown("PaymentRefused"));
    EXPECT_TRUE(Shown("CashDrawer"));
}

TEST_F(CheckoutSceneTest, ACardAmountACentShortIsExplainedOnTheScreen) {
    TestCustomer& customer = ToPayment(PaymentMethod::Card);
    for (const char* key : {"Key8", "KeyPoint", "Key3", "Key9"}) EXPECT_TRUE(Press(key)) << key;
    EXPECT_TRUE(Press("KeyOk"));
    harness->Step();
    EXPECT_TRUE(Shown("PaymentRefused"));
    EXPECT_EQ(TextOf("PaymentRefusedText"), "Wrong amount: $8.39 typed, the bill is $8.40");
    // Typed right, the sale goes through and the notice goes with it.
    EXPECT_TRUE(Press("KeyClear"));
    for (const char* key : {"Key8", "KeyPoint", "Key4"}) EXPECT_TRUE(Press(key)) << key;
    EXPECT_TRUE(Press("KeyOk"));
    harness->Step();
    EXPECT_FALSE(Shown("PaymentRefused"));
    StepFor(4);
    EXPECT_TRUE(customer.left);
}

// A press on the board by the door opens the store only when it does not move: a look begun on
// the board turns the view and uses nothing, however short or wherever it ends.
TEST_F(CheckoutSceneTest, OnlyAStillPressOnTheBoardIsATap) {
    ASSERT_NO_FATAL_FAILURE(WalkIn("walk-to OpenClosedBoard\naim OpenClosedBoard\nwait 1.5\n"));
    const platform::Vector2 centre = platform::Camera::ScreenSize() * 0.5f;
    const auto* eye = CheckoutManager::Instance->mainCamera.Get();
    const struct {
        const char* name;
        std::vector<platform::Vector2> path;  // where the finger goes after pressing
        bool opens;
    } presses[] = {
        {"a look there and back", {{30, 0}, {60, 0}, {30, 0}, {0, 0}}, false},
        {"a look away", {{30, 0}, {60, 0}, {60, 0}}, false},
        {"a short look", {{15, 0}, {25, 0}}, false},
        {"a still press", {{0, 0}, {0, 0}}, true},
    };
    for (const auto& press : presses) {
        const platform::Quaternion before = eye->gameObject().Rotation();
        platform::Input::Current()->BeginTouch(0, centre);
        harness->Step();
        for (platform::Vector2 step : press.path) {
            platform::Input::Current()->MoveTouch(0, centre + step);
            harness->Step();
        }
        platform::Input::Current()->EndTouch(0);
        StepFor(0.3);
        EXPECT_EQ(Prefs().GetInt("ShopOpen"), press.opens ? 1 : 0) << press.name;
        if (!press.opens && press.path.back() != platform::Vector2{}) {
            EXPECT_NE(eye->gameObject().Rotation(), before) << press.name << " did not turn the view";
        }
        // Back onto the board for the next press, after the tap cooldown.
        ASSERT_EQ(PlayScript("aim OpenClosedBoard\nwait 1.2\n"), 0);
    }
}

TEST_F(CheckoutSceneTest, ALookBegunOnTheBoxDetailsTurnsTheView) {
    ASSERT_NO_FATAL_FAILURE(WalkIn("walk-to StarterBoxAquaMen\naim StarterBoxAquaMen\nwait 0.5\n"));
    ASSERT_TRUE(Shown("BoxDetailsPanel"));
    platform::Vector2 from{};
    for (const auto& e : platform::UiSystem::Current()->VisibleElements())
        if (e.name == "BoxDetailsPanel") from = e.rect.Center();
    const auto* eye = CheckoutManager::Instance->mainCamera.Get();
    const platform::Quaternion before = eye->gameObject().Rotation();
    platform::Input::Current()->BeginTouch(0, from);
    harness->Step();
    for (int i = 1; i <= 5; ++i) {
        platform::Input::Current()->MoveTouch(0, from + platform::Vector2{20.0f * static_cast<float>(i), 0});
        harness->Step();
    }
    platform::Input::Current()->EndTouch(0);
    harness->Step();
    EXPECT_NE(eye->gameObject().Rotation(), before);
}

TEST_F(CheckoutSceneTest, TheNothingToSellNoticeGoesAfterAFewSeconds) {
    CheckoutManager& checkout = AtTheCounter();
    checkout.ShowNoGoodsNotice();
    harness->Step();
    EXPECT_TRUE(Shown("NoItemsAvailable"));
    // Waits slightly past the notice's own duration, so the check follows that constant if it
    // changes.
    StepFor(CheckoutManager::kNoticeSeconds + 0.2);
    EXPECT_FALSE(Shown("NoItemsAvailable"));
}

}  // namespace

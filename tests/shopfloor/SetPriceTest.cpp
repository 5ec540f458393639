/*
 * Drives a row's price panel through slider moves and button presses, then checks the price it
 * sets, the labels it shows and the energy that confirming costs. Tests open the panel with
 * OpenPanel and read the outcome from places that have to agree: the product's shared item data,
 * the panel's texts and the settings store. A price is stored as soon as it changes, so confirming
 * is a separate step that charges energy, closes the panel and updates other rows of the product.
 * Several tests write the item's price directly to start from a chosen value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopfloorFixture.h"
#include "shopfloor/LevelManager.h"
#include "tests/StandIns.h"

using namespace shelftest;
using shopfloor::SetPriceElement;
using shopfloor::ShelfDetails;

namespace {

class SetPriceTest : public ShopfloorTest {
protected:
    // A stocked row of the product with its panel open, as after the first box is emptied.
    SetPriceElement& OpenPanel(itemsName product, int rack = 1) {
        const ItemRacktype kind = Item(product).itemRackType;
        ShelfDetails& shelf = Shelf(kind, rack);
        // The row gets a frame to start before it takes a unit, and the opened panel gets another
        // before the test reads it.
        Frame();
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(shelf.PlaceUnit(Unit(product), Item(product)).Placed());
        shelf.ShowPricePanel();
        Frame();
        return *shelf.setPriceElement;
    }
    // Puts a balance into the store and waits for the currency manager to pick it up. It relies on
    // the manager not having read its balances yet, so call it before much game time has passed in
    // the test.
    void SetEnergyBalance(int energy) {
        platform::Prefs::Current().SetInt("energy", energy);
        RunFor(1.2);  // the currency manager reads its balances a second after start
        // A failure here leaves only this helper; the calling test carries on with the wrong
        // balance.
        ASSERT_EQ(currency_->energyTotal, energy);
    }
    platform::UiSystem& Ui() { return *engine_->GetSystem<platform::UiSystem>(); }
};

TEST_F(SetPriceTest, OpeningShowsTheProductAndTheHandHintOnce) {
    SetPriceElement& panel = OpenPanel(itemsName::Teddy_Bears);
    ShelfDetails& shelf = *panel.ShelfDetails;
    EXPECT_EQ(shelf.gameObject().tag, "Untagged");
    EXPECT_FALSE(shelf.HitBox->enabled());
    EXPECT_EQ(panel.ItemData, &Item(itemsName::Teddy_Bears));
    EXPECT_EQ(panel.marketPriceTxt->text, "Market Price: $ 2.50");
    EXPECT_EQ(panel.itemcostTxt->text, "Cost: $ 1.50");
    EXPECT_EQ(panel.itemcostTxt1->text, "Cost: $ 1.50");
    EXPECT_EQ(panel.itemNameTxt->text, "Teddy Bears");
    EXPECT_EQ(panel.itemNameTxt1->text, "Teddy Bears");
    // The starting price of 2.25 over a cost of 1.50 leaves the 0.75 profit checked below. Price,
    // cost and name each have two text fields, which must not drift apart.
    EXPECT_EQ(panel.priceTxt->text, "$ 2.25");
    EXPECT_EQ(panel.priceTxt1->text, "$ 2.25");
    EXPECT_EQ(panel.profitTxt->text, "Profit $ 0.75");
    EXPECT_EQ(panel.profitTxt->color, panel.green);
    EXPECT_EQ(panel.itemImg->sprite, "teddy_icon");
    EXPECT_FLOAT_EQ(panel.slider->MaxValue(), 5);
    EXPECT_FLOAT_EQ(panel.slider->Value(), 2.25f);
    EXPECT_EQ(panel.enregyRequired, 0);
    EXPECT_EQ(panel.enrgyTxt->text, "0");
    EXPECT_TRUE(panel.hand->ActiveSelf());
    // The stored flag is what lets the hint stay away on later openings.
    EXPECT_EQ(platform::Prefs::Current().GetInt("hand"), 1);

    // A price at or below cost shows the loss in red.
    ASSERT_TRUE(Ui().SetSliderValue("PriceSlider", 1.5f));
    EXPECT_EQ(panel.profitTxt->text, "Profit $ 0.00");
    EXPECT_EQ(panel.profitTxt->color, panel.red);

    // The hand is hidden first, so that if activating the panel showed the hint again, the check
    // below would see it.
    panel.hand->SetActive(false);
    panel.gameObject().SetActive(false);
    panel.gameObject().SetActive(true);
    EXPECT_FALSE(panel.hand->ActiveSelf()) << "the hint shows on the first opening only";
    // Reopening keeps the price the player set and does not go back to the starting 2.25.
    EXPECT_FLOAT_EQ(panel.slider->Value(), 1.5f);
}

TEST_F(SetPriceTest, EnergyCostBandsHaveTheirEdgesInTheLowerBand) {
    // Market price 2, highest price 6: each percent of the way is 0.04.
    struct Case {
        float price;
        int energy;
    };
    // Each pair holds a band's last price and the first one past it. A price of 3.00 is (3 - 2) /
    // (6 - 2) = 25 % of the way and still costs 2; 3.01 is 25.25 % and costs 4. The other edges
    // lie at 40 % (3.60), 55 % (4.20) and 75 % (5.00).
    const std::vector<Case> cases = {
        {0.5f, 0},  {2.0f, 0}, {2.01f, 2}, {3.0f, 2}, {3.01f, 4},  {3.6f, 4},
        {3.61f, 6}, {4.2f, 6}, {4.21f, 8}, {5.0f, 8}, {5.01f, 10}, {6.0f, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetPriceElement::EnergyForPrice(c.price, 2, 6), c.energy) << "price " << c.price;
    // When the highest price equals the market price, the percentage would divide by zero. The
    // market price itself stays free, and a cent more costs the top band's 10.
    EXPECT_EQ(SetPriceElement::EnergyForPrice(3, 3, 3), 0);
    EXPECT_EQ(SetPriceElement::EnergyForPrice(3.01f, 3, 3), 10) << "no range above the market price";

    // The panel charges by the slider the player moves, and stores each price at once.
    SetPriceElement& panel = OpenPanel(itemsName::Balls);
    // The same table again through the real slider, so that the panel's wiring is held to the same
    // edges as the bare calculation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        ASSERT_TRUE(Ui().SetSliderValue("PriceSlider", c.price));
        EXPECT_EQ(panel.enregyRequired, c.energy);
        EXPECT_EQ(panel.enrgyTxt->text, std::to_string(c.energy));
        // The cost says why it is what it is.
        EXPECT_EQ(panel.energyReasonTxt->text,
                  c.energy > 0 ? SetPriceElement::kEnergyReasonAbove : SetPriceElement::kEnergyReasonNone);
        EXPECT_FLOAT_EQ(platform::Prefs::Current().GetFloat("priceBalls"), c.price);
    }
    ASSERT_TRUE(Ui().SetSliderValue("PriceSlider", 3.0f));
    EXPECT_NEAR(panel.percentage, 25, 1e-4);
}

TEST_F(SetPriceTest, DraggedPricesAreWholeCents) {
    SetPriceElement& panel = OpenPanel(itemsName::Balls);
    // The slider moves freely, so the panel has to round: 3.14159 becomes 3.14 in the item as well
    // as in the label.
    ASSERT_TRUE(Ui().SetSliderValue("PriceSlider", 3.14159f));
    EXPECT_FLOAT_EQ(panel.ItemData->price, 3.14f);
    EXPECT_EQ(panel.priceTxt->text, "$ 3.14");
}

TEST_F(SetPriceTest, PlusAndMinusTestBeforeTheyStep) {
    SetPriceElement& panel = OpenPanel(itemsName::Balls);
    core::ItemData& balls = *panel.ItemData;

    // Written past the panel, so the slider still stands at the old price. The button must step
    // from the item's price: 5.99 plus a cent is 6.00.
    balls.price = 5.99f;
    ASSERT_TRUE(Ui().Press("PlusButton"));
    EXPECT_EQ(balls.price, 6.0f);
    EXPECT_EQ(platform::Prefs::Current().GetFloat("priceBalls"), 6.0f);
    EXPECT_FLOAT_EQ(panel.slider->Value(), 6) << "the slider stops at its upper end";
    EXPECT_EQ(panel.enregyRequired, 10);
    ASSERT_TRUE(Ui().Press("PlusButton"));
    EXPECT_EQ(balls.price, 6.0f) << "at the highest price + does nothing";
    // A price off the cent (an old save's) lands on a whole cent with the next step.
    balls.price = 2.347f;
    // A plain subtraction would leave 2.337; rounded to the cent that is 2.34.
    ASSERT_TRUE(Ui().Press("MinusButton"));
    EXPECT_EQ(balls.price, 2.34f);

    // One tap takes 0.02 to 0.01, and the next finds no cent to spare and leaves it there.
    balls.price = 0.02f;
    ASSERT_TRUE(Ui().Press("MinusButton"));
    EXPECT_FLOAT_EQ(balls.price, 0.01f);
    ASSERT_TRUE(Ui().Press("MinusButton"));
    EXPECT_FLOAT_EQ(balls.price, 0.01f) << "a tap never takes the price below a cent";
    EXPECT_EQ(panel.priceTxt->text, "$ 0.01");
}

TEST_F(SetPriceTest, ManyStepsLandOnWholeCents) {
    // Adding 0.01f over and over builds up float error, so a long run of taps shows drift that one
    // step would hide.
    struct Case {
        float start;
        const char* button;
        int taps;
        float expected;
    };
    // The 299 and 300 tap cases end alike: 299 steps take 3.00 down to 0.01, and the last tap is
    // refused.
    const Case cases[] = {
        {3.00f, "PlusButton", 30, 3.30f},  {3.00f, "MinusButton", 299, 0.01f},
        {3.00f, "MinusButton", 300, 0.01f}, {0.01f, "PlusButton", 99, 1.00f},
        {4.99f, "PlusButton", 5, 5.04f},   {1.10f, "MinusButton", 7, 1.03f},
    };
    SetPriceElement& panel = OpenPanel(itemsName::Balls);
    core::ItemData& balls = *panel.ItemData;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.taps << " x " << c.button << " from " << c.start);
        balls.price = c.start;
        for (int i = 0; i < c.taps; ++i) ASSERT_TRUE(Ui().Press(c.button));
        // Compared without tolerance: the price must be the very float that the literal gives, or
        // drift could pass unnoticed.
        EXPECT_EQ(balls.price, c.expected) << "exactly the cent";
        EXPECT_EQ(platform::Prefs::Current().GetFloat("priceBalls"), c.expected);
    }
}

TEST_F(SetPriceTest, HoldingAButtonKeepsSteppingUntilItsEnd) {
    SetPriceElement& panel = OpenPanel(itemsName::Balls);
    core::ItemData& balls = *panel.ItemData;

    // Five cents are gone well within the second, so the rest of the hold tests the stop. Holding
    // goes down to 0, unlike tapping, which ends at 0.01.
    balls.price = 0.05f;
    panel.minusButton->SetHeld(true);
    RunFor(1);
    EXPECT_FLOAT_EQ(balls.price, 0) << "held down the price reaches 0 and stays there";
    panel.minusButton->SetHeld(false);
    // The panel gets a frame to notice the release before its flag is read.
    Frame();
    EXPECT_FALSE(panel.isminus);

    balls.price = 5.95f;
    panel.plusButton->SetHeld(true);
    RunFor(1);
    panel.plusButton->SetHeld(false);
    Frame();
    EXPECT_EQ(balls.price, 6.0f) << "held up the price stops on the highest price";
    EXPECT_FLOAT_EQ(platform::Prefs::Current().GetFloat("priceBalls"), balls.price);

    // A quick tap is one step, not a held step plus its click.
    balls.price = 3;
    panel.plusButton->SetHeld(true);
    // The button is held for a single frame and then clicked, as one short tap would do. Counting
    // both would give 3.02.
    Frame();
    panel.plusButton->SetHeld(false);
    Frame();
    ASSERT_TRUE(Ui().Press("PlusButton"));
    EXPECT_FLOAT_EQ(balls.price, 3.01f);
}

TEST_F(SetPriceTest, ConfirmingPaysTheEnergyOrKeepsThePanelOpen) {
    // The interaction controller the confirmation goes to, holding the shelf it opened.
    auto& controller = engine_->CreateObject("LevelManager").AddComponent<shopfloor::LevelManager>();
    controller.setPriceBtn = &engine_->CreateObject("SetPriceBtn");
    auto& tutorial = engine_->CreateObject("Tutorial").AddComponent<standins::Tutorial>();
    GameObject& offerPanel = engine_->CreateObject("EnergyOffer", canvas_);
    offerPanel.SetActive(false);
    game_->energyOfferPanel = &offerPanel;

    // A second row of the same product shows the new price once it is confirmed.
    ShelfDetails& other = Shelf(ItemRacktype::Rack, 9);
    // Lets the second row start before it is stocked. It shows 1.50 for Balls until a new price is
    // confirmed.
    Frame();
    other.PlaceUnit(Unit(itemsName::Balls), Item(itemsName::Balls));
    SetPriceElement& panel = OpenPanel(itemsName::Balls);
    SetEnergyBalance(7);
    ASSERT_TRUE(Ui().SetSliderValue("PriceSlider", 5.0f));  // 75 %: 8 energy
    ASSERT_EQ(panel.enregyRequired, 8);

    // Makes the controller remember this row, so the test can see whether a confirmation reached
    // it.
    controller.OpenPricePanel(*panel.ShelfDetails);
    ASSERT_EQ(controller.SelectedShelfDetails.Get(), panel.ShelfDetails.Get());
    ASSERT_TRUE(Ui().Press("ConfirmButton"));
    // The player cannot pay: the product shop's energy offer opens and the panel stays.
    EXPECT_TRUE(offerPanel.ActiveSelf());
    EXPECT_TRUE(panel.gameObject().ActiveSelf());
    EXPECT_EQ(currency_->energyTotal, 7);
    EXPECT_EQ(controller.SelectedShelfDetails.Get(), panel.ShelfDetails.Get()) << "not confirmed yet";
    EXPECT_FLOAT_EQ(platform::Prefs::Current().GetFloat("priceBalls"), 5) << "the price was stored already";
    EXPECT_EQ(other.priceText->text, "$1.50");

    // 7 + 13 = 20, and paying 8 leaves 12, both in the manager and in the store.
    currency_->AddEnergy(13);
    ASSERT_TRUE(Ui().Press("ConfirmButton"));
    EXPECT_EQ(currency_->energyTotal, 12);
    EXPECT_EQ(platform::Prefs::Current().GetInt("energy"), 12);
    EXPECT_FALSE(panel.gameObject().ActiveSelf());
    EXPECT_EQ(panel.ShelfDetails->gameObject().tag, "Shelf");
    // The controller gives the player the view back and forgets the shelf.
    EXPECT_EQ(controller.SelectedShelfDetails.Get(), nullptr);
    EXPECT_FALSE(controller.setPriceBtn->ActiveSelf());
    EXPECT_EQ(other.priceText->text, "$5.00");
    // The tutorial is not running yet, so this confirmation must not count for it.
    EXPECT_EQ(tutorial.pricesConfirmed, 0);

    // Reopened at the same price, confirming charges that price's energy again.
    tutorial.running = true;
    panel.ShelfDetails->ShowPricePanel();
    EXPECT_EQ(panel.enregyRequired, 8);
    // Confirms by direct call instead of the button. The charge is the same: 12 - 8 = 4.
    panel.ReturnSetPrice();
    EXPECT_EQ(currency_->energyTotal, 4);
    EXPECT_EQ(tutorial.pricesConfirmed, 1);
}

}  // namespace

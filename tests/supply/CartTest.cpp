// The laptop shop's cart: lines, totals, one discount at a time, buying against the stored
// balance, and orders written before any cash moves.
#include "platform/Prefs.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"
#include "supply/PurchasingShop.h"
#include "tests/supply/SupplyFixture.h"

namespace supplytest {
namespace {

// Drives the cart through a running game and then reads back what a purchase left behind: stored
// preferences, order files, the order queue and the text on screen. A test opens a game with a
// given cash balance, fills cart lines from the shop's entries and calls the purchase, which
// either changes cash, cart and orders together or leaves all three as they were. Game time moves
// only through explicit steps, so deliveries, timed notices and list layout are checked after
// stepping. Entries and cart lines share the limit of ten boxes per product, and the order number
// in the preferences carries on from one purchase to the next.
TEST_F(SupplyTest, TheFirstOrderOfOneTeddyBoxCostsEighteenAndArrivesAfterFifteenSeconds) {
    Start(40);
    ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 1));
    EXPECT_NEAR(Prefs().GetFloat("cash"), 22.0f, 1e-4);
    EXPECT_NEAR(Prefs().GetFloat("supplyCost"), 18.0f, 1e-4);
    EXPECT_EQ(Prefs().GetInt("pendingOrders"), 1);
    EXPECT_EQ(Prefs().GetInt("OrderNo"), 1);
    EXPECT_EQ(Prefs().GetInt("firstOrder"), 1);
    EXPECT_TRUE(Cart().cartItemDeatil.empty()) << "the cart is cleared";
    ASSERT_EQ(OrderFiles().size(), 1u);
    EXPECT_TRUE(Prefs().HasKey("order1"));
    StepFor(14);
    EXPECT_EQ(BoxesOf(itemsName::Teddy_Bears), 0) << "not before its 15 s";
    StepFor(2);
    EXPECT_EQ(BoxesOf(itemsName::Teddy_Bears), 1);
    EXPECT_TRUE(OrderFiles().empty());
    EXPECT_FALSE(Prefs().HasKey("order1")) << "an order's key goes with its delivery";
    EXPECT_EQ(Prefs().GetInt("pendingOrders"), 0);
}

// The two balances sit one cent apart around the price. Eight boxes of 10 units at 1.25 come to
// 100.00, the discount takes 20.00, and 80.00 is left to pay: 79.99 is refused and 80.00 buys,
// ending at exactly zero.
TEST_F(SupplyTest, TheVideoDiscountTakesTwentyPercentAndTheRestMustBeCoveredToTheCent) {
    struct Case {
        float cash;
        bool bought;
    } cases[] = {{79.99f, false}, {80.00f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        // The running game is dropped before its folder is deleted, and only then does Start open
        // a new one. Otherwise the second case would begin with the first one's cart and saved
        // data.
        harness.reset();
        platform::Files::DeleteFolder(dir);
        Start(c.cash);
        AddToCart(itemsName::Orange_Juice, 8);  // 8 boxes of 10 at 1.25
        Cart().RewardDiscount();
        EXPECT_EQ(Cart().totalPriceText->text, "$100.00");
        EXPECT_EQ(Cart().discountPriceText->text, "$20.00");
        EXPECT_EQ(Cart().priceAfterDiscountText->text, "$80.00");
        EXPECT_EQ(Cart().Buyitems(), c.bought);
        EXPECT_NEAR(Prefs().GetFloat("cash"), c.bought ? 0.0f : c.cash, 1e-4);
        EXPECT_EQ(Cart().cartItemDeatil.empty(), c.bought) << "a refused purchase keeps the cart";
        EXPECT_EQ(OrderFiles().size(), c.bought ? 1u : 0u);
    }
}

// A box of Aqua Men costs 24, so 10 in cash falls short. The refusal must leave the balance and
// the line alone, so the player can get cash and buy the same cart.
TEST_F(SupplyTest, ShortOfCashTheCashOfferOpensAndTheCartStays) {
    Start(10);
    AddToCart(itemsName::Aqua_Men, 1);
    EXPECT_FALSE(Cart().Buyitems());
    EXPECT_TRUE(Shown("CashOfferPanel"));
    EXPECT_TRUE(Shown("NotEnoughCash"));
    EXPECT_EQ(Cart().cartItemDeatil.size(), 1u);
    EXPECT_NEAR(Prefs().GetFloat("cash"), 10.0f, 1e-4);
    StepFor(2.1);
    EXPECT_FALSE(Shown("NotEnoughCash")) << "the notice goes after 2 s";
}

TEST_F(SupplyTest, ThreeLinesBecomeThreeOrdersWithConsecutiveNumbersInCartOrder) {
    Start(200);
    // OrderNo holds the last number given out, not the next one, so a stored 7 makes the three
    // orders 8, 9 and 10 and leaves 10 stored.
    Prefs().SetInt("OrderNo", 7);
    AddToCart(itemsName::Balls, 1);
    AddToCart(itemsName::Aqua_Men, 2);
    AddToCart(itemsName::Beanie_Babies, 3);
    ASSERT_TRUE(Cart().Buyitems());
    EXPECT_EQ(QueueNumbers(), (std::vector<int>{8, 9, 10}));
    EXPECT_EQ(Prefs().GetInt("pendingOrders"), 3);
    EXPECT_EQ(Prefs().GetInt("OrderNo"), 10);
    // The queue is indexed from zero in cart order: index 1 is order 9, the Aqua Men line, and
    // index 2 is order 10 with its three boxes of Beanie Babies.
    EXPECT_EQ(Orders().orderDetailSo[1].myOrderDetail->orderName, itemsName::Aqua_Men);
    EXPECT_EQ(Orders().orderDetailSo[2].myOrderDetail->itemsCount, 3);
    // One box at 15, two at 24 and three at 12 make 99, which leaves 101 of the 200.
    EXPECT_NEAR(Prefs().GetFloat("cash"), 200 - 15 - 48 - 36, 1e-3);
}

// The shop's cards are made anew (a licence bought, a level reached); a product already in the
// cart keeps its one line, and that line still holds at most 10 boxes.
TEST_F(SupplyTest, AProductKeepsOneCartLineWhenTheShopsCardsAreMadeAgain) {
    Start(1000);
    AddToCart(itemsName::Teddy_Bears, 6);
    ASSERT_EQ(Cart().cartItemDeatil.size(), 1u);
    core::GameManager::Instance->UpdateLevelData();
    StepFor(0.1);
    // Entry is looked up again here because the cards were remade. The new card asks for 6 on top
    // of the 6 in the cart, and the line stops at 10 instead of reaching 12.
    AddToCart(itemsName::Teddy_Bears, 6);
    ASSERT_EQ(Cart().cartItemDeatil.size(), 1u) << "one line per product";
    EXPECT_EQ(Cart().cartItemDeatil.front()->cartOrderAmount, 10);
    // The same limit is tried through the remade card's own buttons, with the line already full.
    Entry(itemsName::Teddy_Bears).Add();
    Cart().EntryAdd(Entry(itemsName::Teddy_Bears));
    Entry(itemsName::Teddy_Bears).AddToCart();
    EXPECT_EQ(Cart().cartItemDeatil.front()->cartOrderAmount, 10);
}

TEST_F(SupplyTest, CartLinesStandOneBelowTheOtherAndCloseUpWhenOneGoes) {
    Start(200);
    AddToCart(itemsName::Balls, 1);
    AddToCart(itemsName::Aqua_Men, 1);
    AddToCart(itemsName::Teddy_Bears, 1);
    StepFor(0.1);
    // The top of each line, and each line's height, in the cart list's units.
    auto tops = [&] {
        std::vector<float> out;
        for (const auto& line : Cart().cartItemDeatil) out.push_back(line->gameObject().localPosition.y);
        return out;
    };
    const float height = Cart().cartItemDeatil.front()->gameObject().GetComponent<platform::UiRect>()->size.y;
    const auto three = tops();
    ASSERT_EQ(three.size(), 3u);
    EXPECT_FLOAT_EQ(three[0], 0) << "the first line at the top of the list";
    // Positions fall going down the list, so the upper line minus the lower one is positive. A gap
    // of at least one line height means no two lines overlap.
    for (size_t i = 1; i < three.size(); ++i) EXPECT_GE(three[i - 1] - three[i], height) << "line " << i;
    Cart().cartItemDeatil[1]->Minus();  // the Aqua Men line had one box: it goes
    StepFor(0.1);
    const auto two = tops();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FLOAT_EQ(two[1], three[1]) << "the Teddy Bears line moved up into the gap";
    EXPECT_EQ(Cart().cartItemDeatil[1]->productDetailUi->myItemData->itemName, itemsName::Teddy_Bears);
}

TEST_F(SupplyTest, LinesAndEntriesStopAtTenBoxes) {
    Start(40);
    core::ProductDetailUi& entry = Entry(itemsName::Balls);
    // The entry starts at one box, so four additions make five.
    for (int i = 0; i < 4; ++i) entry.Add();
    entry.AddToCart();  // 5 boxes
    entry.orderAmount = 6;
    entry.Add();
    EXPECT_EQ(entry.orderAmount, 10) << "5 on the line and 6 asked: the entry jumps to 10";
    entry.AddToCart();
    supply::CartItemDeatil& line = *Cart().cartItemDeatil.front();
    EXPECT_EQ(line.cartOrderAmount, 10);
    ASSERT_TRUE(line.productImage);
    EXPECT_EQ(line.productImage->sprite, "picture:Balls") << "the line shows the product's picture";
    line.Add();
    EXPECT_EQ(line.cartOrderAmount, 10);
    // Ten boxes at 15 make 150 although the balance is 40: filling the cart is limited by the box
    // count, and cash is checked only on buying.
    EXPECT_EQ(Cart().totalPriceText->text, "$150.00");
    for (int i = 0; i < 9; ++i) line.Minus();
    EXPECT_EQ(line.cartOrderAmount, 1);
    // Nine removals took the line from 10 to 1, and this one takes it out of the cart. The
    // reference must not be used after this.
    line.Minus();
    StepFor(0.1);
    EXPECT_TRUE(Cart().cartItemDeatil.empty()) << "the last box takes the line out";
    EXPECT_FALSE(entry.isAlreadyInCart);
    EXPECT_EQ(Cart().totalPriceText->text, "$0.00");
}

// Each discount works from the full total of 100: 30 percent off gives 70, then 20 percent off
// gives 80, even though the later one is worth less. Stacked, they would give 56.
TEST_F(SupplyTest, OneDiscountAtATimeTheLaterOneReplacesTheEarlier) {
    Start(200, 100);
    AddToCart(itemsName::Orange_Juice, 8);
    Cart().EnergyDiscount();
    EXPECT_EQ(Prefs().GetInt("energy"), 90);
    EXPECT_EQ(Cart().priceAfterDiscountText->text, "$70.00");
    Cart().RewardDiscount();
    EXPECT_FALSE(Cart().isDiscount30);
    EXPECT_EQ(Cart().priceAfterDiscountText->text, "$80.00") << "never 0.8 x 0.7 of the total";
    ASSERT_TRUE(Cart().Buyitems());
    EXPECT_NEAR(Prefs().GetFloat("cash"), 120.0f, 1e-3);
    // The discount is spent with the purchase and does not carry over to the next cart.
    EXPECT_FALSE(Cart().isDiscount);
}

TEST_F(SupplyTest, TheEnergyDiscountNeedsTenEnergy) {
    Start(200, 9);
    AddToCart(itemsName::Orange_Juice, 8);
    Cart().EnergyDiscount();
    EXPECT_FALSE(Cart().isDiscount30);
    EXPECT_EQ(Prefs().GetInt("energy"), 9);
    EXPECT_TRUE(Shown("EnergyOfferPanel"));
    // Exactly ten is enough, and leaves none.
    core::CurrencyManager::Instance->AddEnergy(1);
    // The added point brings 9 up to 10, the exact cost, so the same call that was refused above
    // now goes through.
    Cart().EnergyDiscount();
    EXPECT_TRUE(Cart().isDiscount30);
    EXPECT_EQ(Prefs().GetInt("energy"), 0);
}

TEST_F(SupplyTest, ASecondPurchaseDuringTheCashCountIsCheckedAgainstTheStoredBalance) {
    Start(40);
    ASSERT_TRUE(Buy(itemsName::Aqua_Men, 1));  // 24 of 40, the counter starts moving down
    StepFor(0.1);
    // Confirms that the displayed count still lags behind the stored balance. Once it had settled
    // on 16, the refusal below would no longer tell the two apart.
    ASSERT_GT(core::CurrencyManager::Instance->cashAvailable, 17.0f) << "the count has not reached 16 yet";
    EXPECT_FALSE(Buy(itemsName::Teddy_Bears, 1)) << "18 is more than the 16 left";
    EXPECT_NEAR(Prefs().GetFloat("cash"), 16.0f, 1e-4);
    EXPECT_EQ(OrderFiles().size(), 1u);
}

TEST_F(SupplyTest, AnOrderThatCannotBeWrittenChargesNothingAndSaysSo) {
    Start(40);
    // A file where the order folder should be: no order can be written into it.
    ASSERT_TRUE(platform::Files::WriteAllText(platform::DataFolder::Path() / Order_Manager::kFolder, "x"));
    Prefs().SetInt("OrderNo", 4);
    AddToCart(itemsName::Balls, 1);
    AddToCart(itemsName::Aqua_Men, 1);
    EXPECT_FALSE(Cart().Buyitems());
    EXPECT_NEAR(Prefs().GetFloat("cash"), 40.0f, 1e-4);
    // The key must be absent altogether: a failed purchase does not even record a cost of zero.
    EXPECT_FALSE(Prefs().HasKey("supplyCost"));
    // The number stays at 4, so orders that were never written use up none and the next successful
    // purchase begins at 5.
    EXPECT_EQ(Prefs().GetInt("OrderNo"), 4);
    EXPECT_EQ(Prefs().GetInt("pendingOrders"), 0);
    EXPECT_EQ(Prefs().GetInt("firstOrder"), 0);
    EXPECT_TRUE(Orders().orderDetailSo.empty());
    EXPECT_EQ(Cart().cartItemDeatil.size(), 2u);
    EXPECT_EQ(TextOf("WarningMsg1"), CartManager::kWriteFailed);
}

}  // namespace
}  // namespace supplytest

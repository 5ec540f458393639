// The cart in the game's own scene, played by script as a player would: unlock it at the cart,
// step into the cart view and hold the make button until one bottle has become two candies.
#include <gtest/gtest.h>

#include "core/ProductDetailUi.h"
#include "customers/CottonCandyManager.h"
#include "platform/Log.h"
#include "runner/Script.h"
#include "shopfloor/ItemDetail.h"
#include "tests/support/GameWorld.h"

namespace cottoncandyscenetest {

using customers::CottonCandyManager;

class CottonCandySceneTest : public testworld::GameWorld {};

TEST_F(CottonCandySceneTest, AScriptUnlocksTheCartAndHoldsTheButtonUntilABottleMakesTwoCandies) {
    SeedReturningPlayer(100, 60);
    core::GameManager& game = StartGameScene();
    CottonCandyManager* cart = CottonCandyManager::Instacne.Get();
    ASSERT_NE(cart, nullptr);
    // Two bottles on the crate, as the player would have put them there from a box.
    core::ItemData& guava = game.itemData[static_cast<size_t>(core::itemsName::Candy_Guava)];
    for (int i = 0; i < 2; ++i) {
        platform::GameObject* bottle = engine().Instantiate(guava.itemPrefab);
        ASSERT_NE(bottle, nullptr) << "a bottle is made from its template";
        ASSERT_TRUE(cart->shelfDetailsCart->PlaceUnit(*bottle, guava).Placed());
    }
    runner::ScriptError error{};
    auto script = runner::Script::Parse(
        "walk-to CottonCandyCrate\naim CottonCandyCrate\nwait 0.3\n"
        "press CottonCandyBtn\nexpect ui CottonCandyUnlockPanel visible\npress UnlockCottonCandyBtn\n"
        "expect world cottonCandy.unlocked true\nexpect world energy 10\n"
        "press CottonCandyBtn\nwait 1.5\n"
        "hold MakeCottonCandyBtn 6.5\n"
        // Two candies from the first bottle; the button still held, the second went in.
        "expect world cottonCandy.candiesReady 2\nexpect world cottonCandy.bottles 0\n"
        "expect world cottonCandy.inMachine Candy_Guava\nexpect world cottonCandy.madeFromBottle 0\n",
        &error);
    ASSERT_TRUE(script) << error.line << ": " << error.message;
    platform::LogCapture log;
    EXPECT_EQ(Open().Play(*script), 0);
    for (const auto& line : log.Lines())
        if (line.level == platform::LogLevel::Error) ADD_FAILURE() << line.text;
}

// The shop's cotton candy tab lists the five flavour bottles, locked until the cart is.
TEST_F(CottonCandySceneTest, TheShopsCottonCandyTabListsTheBottlesBehindTheCartsLock) {
    SeedReturningPlayer(100, 60);
    StartGameScene();
    auto cards = [&] {
        std::vector<core::ProductDetailUi*> found;
        for (auto* card : engine().FindObjectsOfType<core::ProductDetailUi>(true))
            if (card->gameObject().Parent() && card->gameObject().Parent()->name == "CottonCandyShopContent")
                found.push_back(card);
        return found;
    };
    ASSERT_EQ(cards().size(), 5u);
    platform::GameObject* tab = cards()[0]->gameObject().Parent()->Parent();
    ASSERT_EQ(tab->name, "CottonCandyShop");
    EXPECT_FALSE(tab->ActiveSelf()) << "closed until its tab button opens it";
    for (auto* card : cards()) EXPECT_TRUE(card->myItemData && card->myItemData->iscartItem);
    tab->SetActive(true);
    Step();
    for (auto* card : cards()) EXPECT_TRUE(card->lockcotoncandyNotAvailable->ActiveSelf()) << "locked cart";
    tab->SetActive(false);
    ASSERT_TRUE(CottonCandyManager::Instacne->UnlockCottonCandyCart());
    tab->SetActive(true);
    Step();
    for (auto* card : cards()) EXPECT_FALSE(card->lockcotoncandyNotAvailable->ActiveSelf()) << "unlocked cart";
}

}  // namespace cottoncandyscenetest

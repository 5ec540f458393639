#pragma once
// The game scene of a returning player, with the laptop shop's cart and the delivery queue
// reached as the shop's buttons reach them, and restarts that move the wall clock on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/ProductDetailUi.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/WallClock.h"
#include "shopfloor/InteractableObject.h"
#include "supply/CartManager.h"
#include "supply/Order_Manager.h"
#include "tests/support/GameWorld.h"

namespace supplytest {

using core::itemsName;
using supply::CartManager;
using supply::Order_Manager;

class SupplyTest : public testworld::GameWorld {
protected:
    // A returning player's shop with the given cash, its start-up done and its orders loaded.
    void Start(float cash, int energy = 100) {
        SeedReturningPlayer(cash, energy);
        StartGameScene();
        ASSERT_TRUE(harness->StepUntil([] { return Order_Manager::Instance && Loaded(); }, 5));
    }
    // The app closes, the wall clock moves on by the seconds given, and the shop starts again.
    void RestartAfter(double seconds) {
        const platform::DateTime closed = platform::WallClock::Now();
        harness.reset();
        options.startTime = closed.AddSeconds(static_cast<int64_t>(seconds));
        StartGameScene();
        ASSERT_TRUE(harness->StepUntil([] { return Order_Manager::Instance && Loaded(); }, 5));
    }
    static bool Loaded() {
        // The queue reads its folder 3.5 s after the scene starts.
        return platform::Engine::Get().time.gameTime > Order_Manager::kStartUpRealSeconds + 0.1;
    }

    CartManager& Cart() { return *CartManager::Instance; }
    Order_Manager& Orders() { return *Order_Manager::Instance; }

    core::ProductDetailUi& Entry(itemsName product) {
        for (auto& card : core::GameManager::Instance->productDetailUis)
            if (card && card->myItemData && card->myItemData->itemName == product) return *card;
        ADD_FAILURE() << "no shop entry for " << static_cast<int>(product);
        return *core::GameManager::Instance->productDetailUis.front();
    }
    // The entry set to the boxes wanted and added to the cart, as its buttons do it.
    void AddToCart(itemsName product, int boxes) {
        core::ProductDetailUi& entry = Entry(product);
        while (entry.orderAmount < boxes) entry.Add();
        entry.AddToCart();
        entry.orderAmount = 1;
    }
    bool Buy(itemsName product, int boxes) {
        AddToCart(product, boxes);
        return Cart().Buyitems();
    }

    // Delivered boxes of the product lying in the store.
    int BoxesOf(itemsName product) {
        int count = 0;
        for (auto* box : harness->engine().FindObjectsOfType<shopfloor::InteractableObject>(true))
            if (!box->gameObject().IsDestroyed() && box->objectCountinBox && box->objectCountinBox->itemDataList &&
                box->objectCountinBox->itemDataList->itemName == product && box->gameObject().name.rfind("box_", 0) == 0)
                ++count;
        return count;
    }
    std::vector<std::string> OrderFiles() {
        return platform::Files::ListFiles(platform::DataFolder::Path() / Order_Manager::kFolder);
    }
    std::vector<int> QueueNumbers() {
        std::vector<int> numbers;
        for (const auto& order : Orders().orderDetailSo) numbers.push_back(order.OrderNo());
        return numbers;
    }
};

}  // namespace supplytest

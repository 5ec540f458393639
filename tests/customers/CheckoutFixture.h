/*
 * Builds a checkout counter in an engine of its own and plays customers through it. Arrive creates
 * a customer and begins the checkout, ScanAll empties the counter, and the last scan makes the
 * customer offer payment at once; PayCash, or Type with the checkout's enter button, then settles
 * the bill. Simulated time moves through Run, so what is read straight after a plain call is what
 * that call itself did. The fixture's own settings store has to be the current one from before the
 * components are made until after the engine quits.
 */
#pragma once
// A counter for checkout tests: a fresh engine and settings store, the currency and game
// managers with a small catalogue, the checkout with its sixteen slots, screens, change drawer
// and card terminal, a camera looking down on the counter, and a customer that records what it
// is told and pays the way the test says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "customers/CheckoutManager.h"
#include "customers/ChangeTemplates.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/UiSystem.h"
#include "rewards/AdsManager.h"
#include "shopfloor/ItemDetail.h"
#include "tests/StandIns.h"

namespace checkouttest {

using customers::Cents;
using customers::CheckoutManager;
using customers::CounterGoods;
using customers::CustomerEmote;
using customers::PaymentMethod;
using core::itemsName;
using platform::GameObject;

inline constexpr const char* kUnit = "CounterTestUnit";
inline constexpr float kFrame = 1.0f / 30.0f;

struct TestCustomer : customers::CounterCustomer {
    std::vector<CounterGoods> goods;
    PaymentMethod pays = PaymentMethod::Card;
    bool male = true, placed = false, offeredPayment = false, paidFor = false, left = false, bag = false;
    std::vector<CustomerEmote> emotes;
    std::vector<std::string> states;
    std::vector<CounterGoods> GoodsToPay() const override { return goods; }
    bool Male() const override { return male; }
    void ItemsPlaced() override { placed = true; }
    void GiveCashAnim() override {
        offeredPayment = true;
        // Payment is offered inside the call, with no animation to wait for, so tests can collect
        // it right after the last scan.
        if (auto* checkout = CheckoutManager::Instance.Get()) checkout->PaymentOffered(pays);
    }
    void SetHandMoney(bool) override {}
    void ShowEmote(CustomerEmote emote) override { emotes.push_back(emote); }
    void PlayState(std::string_view state) override { states.emplace_back(state); }
    void GoodsPaidFor() override { paidFor = true; }
    void LeaveCounter(platform::Vector3) override {
        left = true;
        // Takes back the one Arrive added to the count of people inside. A customer made without
        // Arrive has no queue and is not counted.
        if (queue) --queue->inside;
    }
    void ShowBagInHand() override { bag = true; }
    standins::Queue* queue = nullptr;
};

class CheckoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsole(false);
        platform::Prefs::SetCurrent(&prefs);
        platform::Random::Seed(1);
        engine.time.fixedDeltaTime = kFrame;
        engine.AddSystem<platform::PhysicsWorld>();
        engine.AddSystem<platform::Input>();
        engine.AddSystem<platform::UiSystem>();
        engine.RegisterTemplate(kUnit, [](GameObject& unit) { unit.AddComponent<shopfloor::ItemDetail>(); });
        customers::ChangeTemplates::Register(engine);

        GameObject& managers = engine.CreateObject("Managers");
        ads = &managers.AddComponent<rewards::AdsManager>();
        game = &managers.AddComponent<core::GameManager>();
        game->itemData = Catalogue();
        currency = &managers.AddComponent<core::CurrencyManager>();
        queue = &managers.AddComponent<standins::Queue>();
        clock = &managers.AddComponent<standins::Clock>();
        // Stored before the Run at the end of SetUp, which is when the balances are read. $100 is
        // the 10000 cents the sale tests count from, and ChangeTutorial 1 marks the change lesson
        // as done; tests of a first-run player set it back to 0.
        prefs.SetFloat("cash", 100);
        prefs.SetInt("energy", 10);
        prefs.SetInt("ChangeTutorial", 1);

        GameObject& counter = engine.CreateObject("Counter");
        checkout = &counter.AddComponent<CheckoutManager>();
        // A pointer to the game's catalogue, not a copy, so a later Price call in a test reaches
        // the checkout.
        checkout->myItems = &game->itemData;
        for (int i = 0; i < 16; ++i) {
            GameObject& slot = engine.CreateObject("Slot" + std::to_string(i), &counter);
            // A four by four grid centred on the counter, 0.25 apart: the remainder gives the
            // column and the whole division the row, so slot 6 lies at x 0.125, z -0.125.
            slot.localPosition = {(i % 4) * 0.25f - 0.375f, 1, (i / 4) * 0.25f - 0.375f};
            checkout->checkoutItemsPoitions.emplace_back(&slot);
        }
        auto text = [&](const char* name) { return &engine.CreateObject(name).AddComponent<platform::Text>(); };
        checkout->nameTxt = text("NameTxt");
        checkout->priceTxt = text("PriceTxt");
        checkout->totalPriceTxt = text("TotalPriceTxt");
        checkout->scannedPicture = &engine.CreateObject("ScannedPicture").AddComponent<platform::Image>();
        checkout->offeredCash = &engine.CreateObject("OfferedCash");
        checkout->offeredCard = &engine.CreateObject("OfferedCard");
        checkout->bagFullCounter = &engine.CreateObject("BagFull");
        checkout->bagEmptyCounter = &engine.CreateObject("BagEmpty");

        GameObject& drawerObject = engine.CreateObject("Drawer");
        drawer = &drawerObject.AddComponent<customers::ChangeDrawer>();
        drawer->givingText = text("GivingText");
        drawer->changeText = text("ChangeText");
        drawer->receivedText = text("ReceivedText");
        drawer->checkoutCashScreen = &engine.CreateObject("CashScreen");
        drawer->CashCanvas = &engine.CreateObject("CashCanvas");
        drawer->chnageAmountIsHigh = &engine.CreateObject("HighChange");
        drawer->chnageAmountIsHigh->SetActive(false);
        drawer->changeSpawnPosition = &engine.CreateObject("Tray");
        for (size_t i = 0; i < drawer->allCashReturnButtons.size(); ++i)
            drawer->allCashReturnButtons[i] =
                &engine.CreateObject("DrawerButton" + std::to_string(i)).AddComponent<platform::Button>();
        checkout->changeDrawer = drawer;

        GameObject& terminalObject = engine.CreateObject("Terminal");
        terminal = &terminalObject.AddComponent<customers::CardTerminal>();
        terminal->amountDisplayforCardMachine = text("TerminalDisplay");
        terminal->cardPaymentScreen = &engine.CreateObject("CardScreen");
        terminal->cardPaymentMachine = &engine.CreateObject("CardMachine");
        for (size_t i = 0; i < terminal->atmDigits.size(); ++i) {
            terminal->atmDigits[i] = &engine.CreateObject("Key" + std::to_string(i));
            terminal->atmDigits[i]->SetActive(false);
        }
        checkout->cardTerminal = terminal;
        // Hidden at the start, so a test that finds one active knows it was opened during the
        // checkout.
        for (auto* hidden : {checkout->offeredCash.Get(), checkout->offeredCard.Get(),
                             drawer->checkoutCashScreen.Get(), drawer->CashCanvas.Get(),
                             terminal->cardPaymentScreen.Get(), terminal->cardPaymentMachine.Get()})
            hidden->SetActive(false);

        // Looking straight down on the counter from above.
        GameObject& eye = engine.CreateObject("Eye");
        eye.SetPosition({0, 3, 0});
        eye.SetEulerAngles({90, 0, 0});
        camera = &eye.AddComponent<platform::Camera>();
        checkout->mainCamera = camera;
        Run(1.1);  // the balances are read
    }
    void TearDown() override {
        // Quits while the store is still current, so anything stored on quitting lands in it; the
        // global pointer is then cleared before the prefs member it refers to is destroyed.
        engine.Quit();
        platform::Prefs::SetCurrent(nullptr);
        platform::Log::SetConsole(true);
    }

    static std::vector<core::ItemData> Catalogue() {
        // Each product sits at the index of its itemsName value, which Item relies on. By default
        // a unit costs 1 and sells for 2, a profit of 100 cents.
        std::vector<core::ItemData> items(core::kItemsNameCount);
        for (int i = 0; i < core::kItemsNameCount; ++i) {
            auto& item = items[static_cast<size_t>(i)];
            item.itemName = static_cast<itemsName>(i);
            item.itemPrefab = kUnit;
            item.cost = 1;
            item.price = 2;
        }
        return items;
    }
    core::ItemData& Item(itemsName name) { return game->itemData[static_cast<size_t>(name)]; }
    void Price(itemsName name, float price, float cost) {
        Item(name).price = price;
        Item(name).cost = cost;
    }

    // A customer reaches the counter with these goods and will pay this way.
    TestCustomer& Arrive(std::vector<CounterGoods> goods, PaymentMethod pays) {
        GameObject& body = engine.CreateObject("Customer" + std::to_string(++customers_));
        auto& customer = body.AddComponent<TestCustomer>();
        // The goods, the way of paying and the queue are set before BeginCheckout, which reads the
        // goods and lays them out within the call.
        customer.goods = std::move(goods);
        customer.pays = pays;
        customer.queue = queue;
        ++queue->inside;
        checkout->canCheckOut = true;
        checkout->BeginCheckout(customer);
        return customer;
    }
    // Scans every item on the counter, one scan lock apart.
    void ScanAll() {
        // Bounds the loop in case scans are refused and the counter stays full. Goods waiting for
        // a free slot are laid out as the loop runs, so baskets over sixteen units are scanned
        // too.
        int guard = 100;
        while (!checkout->itemsInCounter.empty() && guard-- > 0) {
            checkout->CollectObject(*checkout->itemsInCounter.front());
            // A scan within the lock is refused; the extra 0.05 is more than one frame, so the
            // lock has run out by the next scan.
            Run(CheckoutManager::kScanLock + 0.05);
        }
    }
    // The whole cash payment: take the note, give these pieces, confirm.
    void PayCash(const std::vector<Cents>& pieces) {
        checkout->CollectCash();
        for (Cents piece : pieces) {
            drawer->CashGiving(piece);
            Run(0.15);
        }
        checkout->OkBtnCashCanvas();
    }
    void Type(const std::string& keys) {
        for (char k : keys) terminal->OnDigitButtonPressed(k);
    }
    void Run(double seconds) {
        // Runs whole frames until the time is reached, rounding up: 0.15 takes five. The small
        // allowance keeps a rounding error from adding a frame when the time is an exact multiple.
        const double end = engine.time.gameTime + seconds - 1e-9;
        while (engine.time.gameTime < end) engine.Frame(kFrame);
    }
    float Stored(const char* key) { return prefs.GetFloat(key, 0); }
    // Stored money is a float in dollars; comparing in whole cents avoids rounding differences. A
    // missing key reads as 0, so a test that must tell the two apart asks HasKey.
    Cents StoredCents(const char* key) { return customers::PaymentRules::ToCents(Stored(key)); }

    // Declared before the engine and so destroyed after it, which keeps the store alive while the
    // engine's objects go.
    platform::Prefs prefs;
    platform::Engine engine;
    rewards::AdsManager* ads = nullptr;
    core::GameManager* game = nullptr;
    core::CurrencyManager* currency = nullptr;
    standins::Queue* queue = nullptr;
    standins::Clock* clock = nullptr;
    CheckoutManager* checkout = nullptr;
    customers::ChangeDrawer* drawer = nullptr;
    customers::CardTerminal* terminal = nullptr;
    platform::Camera* camera = nullptr;
    int customers_ = 0;
};

}  // namespace checkouttest

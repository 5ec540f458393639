#pragma once
// The game scene on a fresh first run, played through the interface as a player would, with the
// steps of the guided first day as ready-made pieces.
#include <gtest/gtest.h>

#include <string>

#include "customers/CheckoutManager.h"
#include "customers/PaymentRules.h"
#include "platform/Money.h"
#include "runner/Script.h"
#include "shopfloor/LevelManager.h"
#include "tests/support/GameWorld.h"
#include "tutorial/Tutorial.h"

namespace tutorialtest {

using tutorial::Tutorial;
using tutorial::TutorialStep;

class TutorialSequenceTest : public testworld::GameWorld {
public:
    // Plays script lines; the number of commands that failed.
    int Play(const std::string& text) {
        runner::ScriptError error;
        auto script = runner::Script::Parse(text, &error);
        EXPECT_TRUE(script) << error.message;
        return script ? harness->Play(*script) : -1;
    }
    static Tutorial& Guide() { return *Tutorial::Insatnce; }
    static shopfloor::LevelManager& Controller() { return *shopfloor::LevelManager::Instance; }
    TutorialStep Step() const { return Tutorial::Insatnce ? Tutorial::Insatnce->Step() : TutorialStep::Off; }
    bool WaitForStep(TutorialStep step, double seconds) {
        return harness->StepUntil([this, step] { return Step() == step; }, seconds);
    }
    // A fresh first run up to the language panel.
    void StartFirstRun() {
        StartGameScene();
        ASSERT_TRUE(harness->StepUntil([this] { return Shown("LanguagePanel"); }, 5));
        ASSERT_EQ(Step(), TutorialStep::Language);
    }
    // From the language panel to the first box, as the bot does it.
    void PlayToFirstBox() {
        ASSERT_EQ(Play("press LanguageOk\nwait 2.5\npress Tutorial1Ok\nlook 40 0\nwait 3\nmove 0 1 0.3\n"), 0);
        ASSERT_TRUE(WaitForStep(TutorialStep::FirstBox, 5));
        ASSERT_TRUE(harness->StepUntil([] { return !Tutorial::Insatnce->IsCameraPanning(); }, 4));
    }
    // From the first box to the board's step, without looking at each step on the way.
    void PlayToBoard() {
        PlayToFirstBox();
        const std::string box = BoxName();
        ASSERT_EQ(Play("walk-to " + box + "\naim " + box + "\nwait 0.3\npress PickUpBtn\nwait 3.5\n"
                       "walk-to MetalRackRow3\naim MetalRackRow3\nwait 0.5\nrepeat 12\npress PlaceBtn\nwait 0.2\n"
                       "end\nwait 1.3\npress ConfirmButton\nwait 3.5\nwalk-to TrashCan\naim TrashCan\nwait 0.3\n"
                       "press TrashBtn\nwait 5\n"),
                  0);
        ASSERT_EQ(Step(), TutorialStep::Board);
    }
    // From the board to the counter: the store opened and the counter taken.
    void PlayToCounter() {
        PlayToBoard();
        ASSERT_EQ(Play("walk-to OpenClosedBoard\naim OpenClosedBoard\nwait 0.3\npress shopOpenCloseBtn\nwait 3.5\n"
                       "walk-to Counter\naim Counter\nwait 0.3\npress CheckoutBtn\nwait 1.5\n"),
                  0);
        ASSERT_EQ(Step(), TutorialStep::Checkouts);
    }
    static customers::CheckoutManager& Checkout() { return *customers::CheckoutManager::Instance; }
    // Serves the next customer at the counter as a player reads the screens: taps each good,
    // takes the payment and gives the change piece by piece, or types the bill on the terminal.
    // False when nobody came within the time.
    bool ServeNextCustomer(double waitSeconds = 60) {
        customers::CheckoutManager& checkout = Checkout();
        if (!StepUntil([&] { return checkout.npc && !checkout.itemsInCounter.empty(); }, waitSeconds)) return false;
        while (!checkout.itemsInCounter.empty()) {
            const auto* slot = checkout.itemsInCounter.front()->Parent();
            if (!slot || Play("tap-object " + slot->name + "\nwait 0.3\n") != 0) return false;
        }
        if (!StepUntil([&] { return checkout.PaymentOfferedNow(); }, 5)) return false;
        if (checkout.OfferedMethod() == customers::PaymentMethod::Card) {
            std::string keys = "tap-object CustomerCard\nwait 0.3\n";
            for (char c : platform::Money::Format(customers::PaymentRules::FromCents(checkout.BillCents())).substr(1))
                keys += c == '.' ? "press KeyPoint\n" : std::string("press Key") + c + "\n";
            return Play(keys + "press KeyOk\nwait 4\n") == 0;
        }
        if (Play("tap-object CustomerCash\nwait 0.3\n") != 0) return false;
        return Play(ChangePresses(*checkout.changeDrawer) + "press CashConfirm\nwait 4\n") == 0;
    }
    // The presses that give the change due, largest pieces first, as the lesson guides them too.
    static std::string ChangePresses(const customers::ChangeDrawer& drawer) {
        static const std::pair<customers::Cents, const char*> kPieces[] = {
            {5000, "Cash50"}, {2000, "Cash20"}, {1000, "Cash10"}, {500, "Cash5"}, {100, "Cash1"},
            {50, "Coin50"},   {25, "Coin25"},   {10, "Coin10"},   {5, "Coin5"},   {1, "Coin1"}};
        std::string presses;
        customers::Cents left = drawer.cashBack;
        for (const auto& [cents, name] : kPieces)
            for (; left >= cents; left -= cents) presses += std::string("press ") + name + "\nwait 0.15\n";
        return presses;
    }
    std::string BoxName() const {
        return harness->DumpState()["world"]["tutorial"]["box"].get<std::string>();
    }
};

}  // namespace tutorialtest

#pragma once
// The demo's player: it plays the game as it stands, from any seed and any save. Every step it
// looks at what a player would see (the world section of the state dump and the interface) and
// decides what to do next, then does it through the same touches and presses a person makes,
// played as script lines: follow the tutorial's hints, shelve the boxes lying in the store,
// order on the laptop what the bare rows need and the cash allows, open the store, serve every
// customer at the counter as the payment asks, claim the daily reward, spin the wheel, and
// close each day at its report, checking that the day's money and goods add up. It never writes
// a setting a player could not reach.
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/Harness.h"

namespace runner {

class PlayerBot {
public:
    using Json = nlohmann::ordered_json;

    // How long the bot looks away when there is nothing to do, and the longest a day may take
    // before the bot gives up on it (a day is about seven minutes of game time).
    static constexpr double kLookSeconds = 0.1;
    static constexpr double kQuietLookSeconds = 0.5;
    static constexpr double kMaxDaySeconds = 1500;
    // The first scene and the splash take about 7.5 s, the shop's start-up 4 s more.
    static constexpr double kMaxStartSeconds = 30;

    explicit PlayerBot(Harness& harness) : harness_(harness) {}

    // Plays on from wherever the save stands until this many more days have ended at their report.
    // Returns the number of failures: a step that failed, a day that did not end or does not
    // add up, or a state the bot cannot play on from (said in one line).
    int PlayDays(int days);
    // One line per day ended: customers served, income, profit, cash, shop level.
    const std::vector<std::string>& Summaries() const { return summaries_; }

    // The change due in drawer presses, largest piece first (the drawer's button names).
    static std::vector<std::string> ChangePresses(int cents);
    // The largest drawer piece not above the cents and not refused; empty when none is left.
    static std::string NextPiece(int cents, const std::set<std::string>& refused);
    // The bill as terminal keys: "12.50" is Key1 Key2 KeyPoint Key5 Key0.
    static std::vector<std::string> CardPresses(int cents);
    static std::string SummaryLine(const Json& day, int shopLevel);
    // Cash at the end equals cash at the start plus income less supplies and other costs.
    static bool DayAddsUp(const Json& day);
    // The units at the end are those at the start plus delivered and made less sold and thrown away.
    static bool GoodsAddUp(const Json& day);
    // A field of a section as the bot reads it: the text, number or flag, or the fallback when
    // the entry is not an object or the field is missing or of another type.
    static std::string Text(const Json& entry, const char* field);
    static const Json& Field(const Json& entry, const char* field);
    static int Number(const Json& entry, const char* field, int fallback = 0);
    static bool Flag(const Json& entry, const char* field);
    // An amount of money as whole cents; 0 for anything not a number.
    static int Cents(const Json& value);
    // "09:00 PM" as minutes after midnight; -1 for anything else.
    static int ClockMinutes(const Json& clock);

private:
    // --- eyes ---
    Json Section(const char* name) const;
    // A fixed field of the world section ("cash", "clock", "shopOpen") or a section.
    Json WorldField(const char* name) const;
    bool Shown(const std::string& element) const;
    bool CanPress(const std::string& element) const;
    std::string TextOf(const std::string& element) const;
    // A rewarded video is ready to be watched (the world's ads section says so).
    bool VideoReady() const;
    bool InScene(const std::string& object) const;
    const Json* HeldBox(const Json& boxes) const;

    // --- hands: script lines played as a player's touches; a failed line counts ---
    // Each returns false when a line failed.
    bool Play(const std::string& lines);
    bool Press(const std::string& element, double wait = 0.3);
    bool GoTo(const std::string& object);
    void Idle(double seconds = kLookSeconds);
    // The bot cannot go on from here: one line saying why, and the run fails.
    void Stuck(const std::string& why);

    // --- one decision; each part returns true when it acted ---
    void Step();
    bool ClosePanels();
    bool TutorialRuns() const;
    bool TutorialStep();
    bool CustomerWaits() const;
    // An ad on screen is sat through as a player does: an interstitial skipped once it may be,
    // a video watched to its reward and closed. False when none is on screen.
    bool SitThroughAd();
    // Presses the offer's button and watches its video; false when no video was ready.
    bool WatchVideoFor(const std::string& offerButton);

    // --- the counter ---
    bool AtCounter() const;
    bool TakeCounter();
    bool ServeStep();
    bool GiveChange(const Json& counter);
    bool PayByCard(const Json& counter);

    // --- the stock ---
    bool HandleHeldBox();
    bool Chores();
    bool ShelveHeldBox(const Json& box);
    bool TrashHeldBox();
    bool PickUp(const std::string& box);
    // Visits the laptop when a bare row has nothing coming for it; true when it went there.
    bool OrderForBareRows(bool storeEmpty);
    bool Morning();
    bool OpenStore();

    // --- the staff ---
    // Once a day: unlocks and hires what the bot can afford; true when it looked.
    bool HireStaff();
    bool CashierOnDuty() const;
    // The boxes in others' hands: the restocker's (the one it works on, the one it is throwing
    // away) and the delivery character's.
    std::set<std::string> BoxesInOthersHands() const;
    // Calls the delivery character for a video when the offer shows and a row stands bare;
    // true when it pressed the offer.
    bool CallDelivery();

    // --- the daily rewards ---
    // Claims the calendar's day when it is claimable; true when it went to the calendar.
    bool ClaimDailyReward();
    // Spins the wheel when it may spin; true when it went to the wheel.
    bool SpinWheel();

    // --- the cotton candy cart ---
    // Unlocks the cart once the energy allows, orders bottles for a bare crate, and makes candy
    // while the store is open and a serving point is free; true when it acted.
    bool WorkCart();
    bool UnlockCart();
    bool OrderBottles(const Json& cart);
    bool MakeCandy(const Json& cart);

    // --- the day's end ---
    bool EndDay();

    // A product card on the laptop as the player reads it.
    struct ShopCard {
        std::string product, kind;
        int boxCents = 0;
    };
    // The cards that can be added now: shown, priced, with no lock over them.
    static std::vector<ShopCard> OrderableCards();

    Harness& harness_;
    int failures_ = 0;
    std::vector<std::string> summaries_;
    Json lastDay_;                      // the last day ended in this run
    std::set<std::string> refusedPieces_;  // drawer pieces that did not add to the change
    std::string servedCustomer_;        // the customer the refusals were collected for
    std::set<std::string> fullRows_;    // rows that refused the held box's product today
    double dayStarted_ = 0;
    double lastLook_ = -1e9;            // the last full look around
    std::set<std::string> unreachable_;  // boxes the player could not get to this day
    double lastOrderAttempt_ = -1e9;
    bool orderableSeen_ = true;         // the last laptop visit found something it could buy
    int daysEnded_ = 0;
    int staffDay_ = -1;                 // the day the staff window was last looked at
    int rewardRefusedDay_ = -1;         // the game day the calendar would not pay its day
    int deliveryRefusedDay_ = -1;       // the day the delivery offer said it could bring nothing
    int cartDay_ = -1;                  // the day the cart's lock was last looked at
    double lastCartVisit_ = -1e9;       // the last time candy was made
    double lastBottleOrder_ = -1e9;
};

}  // namespace runner

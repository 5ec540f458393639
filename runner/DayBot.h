#pragma once
// The days demo: the bot plays whole working days through the interface a person uses. What
// every run does the same way is content: bots/days.txt stocks the shelves from the starter
// boxes on the first morning, bots/days_restock.txt orders and shelves a box on the laptop on
// every later morning, bots/days_morning.txt opens the store and takes the counter. What
// depends on who comes is decided here from the world state (the "counter" and "days" sections, the settings
// store, what the interface shows) and played as script lines: taps on the goods and on the
// offered money, the drawer's and the terminal's keys, the end-day control and the report's
// continue. Nothing reaches into the game's parts, so the bot can do only what a player can.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/Harness.h"

namespace runner {

inline constexpr const char* kDaysBotFile = "bots/days.txt";
inline constexpr const char* kDaysMorningBotFile = "bots/days_morning.txt";
inline constexpr const char* kDaysRestockBotFile = "bots/days_restock.txt";

class DayBot {
public:
    using Json = nlohmann::ordered_json;

    // How long the bot looks away between two looks at the world, and the longest a day may
    // take before the bot gives up on it (a day is about seven minutes of game time).
    static constexpr double kLookSeconds = 0.1;
    static constexpr double kMaxDaySeconds = 1200;

    explicit DayBot(Harness& harness) : harness_(harness) {}

    // Plays the first morning's stocking, then the days. Returns the number of failures: a
    // script line that failed, a day that did not end, a day whose money does not add up.
    int PlayDays(int days);
    // Its parts: the first morning's stocking; one day from the morning (with the restocking
    // on the laptop when asked) to the report's continue.
    int PlayFirstMorning();
    int PlayDay(bool restock);
    // One line per day ended: customers served, income, profit, cash, shop level.
    const std::vector<std::string>& Summaries() const { return summaries_; }

    // The change due in drawer presses, largest piece first (the drawer's button names).
    static std::vector<std::string> ChangePresses(int cents);
    // The bill as terminal keys: "12.50" is Key1 Key2 KeyPoint Key5 Key0.
    static std::vector<std::string> CardPresses(int cents);
    static std::string SummaryLine(const Json& day, int shopLevel);
    // Cash at the end equals cash at the start plus income less supplies and other costs.
    static bool DayAddsUp(const Json& day);

private:
    int PlayFile(const char* file);
    int PlayLines(const std::string& lines);
    int PressAll(const std::vector<std::string>& names, const char* gap);
    // One look at the counter and, when there is something to do, the doing of it.
    int ServeStep();
    int TapIfShown(const char* object);
    int EndDay();
    bool Shown(const char* element) const;
    bool DayOverAndStoreEmpty();

    Harness& harness_;
    std::vector<std::string> summaries_;
    std::string paidCustomer_;  // the customer whose change was confirmed last
};

}  // namespace runner

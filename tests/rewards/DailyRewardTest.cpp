// The reward calendar and the spin wheel in the game scene of a returning player, on a wall
// clock the test sets: when a day may be claimed, what each day pays, that a day pays once
// however many panels and taps ask, what a corrupt save is repaired to, and the wheel's prizes,
// spins, double and skip.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "core/Catalogue.h"
#include "core/SaveGuard.h"
#include "core/SavedGame.h"
#include "customers/CheckoutManager.h"
#include "platform/ContentFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SaveTransaction.h"
#include "platform/WallClock.h"
#include "rewards/DailyRewardCalendar.h"
#include "rewards/DailyRewardManage.h"
#include "rewards/DailySpinWheel.h"
#include "rewards/RewardedBox.h"
#include "shopfloor/PlacedItemManager.h"
#include "tests/support/GameWorld.h"

namespace {

using platform::DateTime;
using platform::WallClock;
using rewards::DailyRewardCalendar;
using rewards::DailySpinWheel;

// Drives the calendar and the wheel in a running game against a clock that moves when a test says
// so. The usual path is to seed the save, set the clock, start the scene, then claim or spin and
// compare cash, energy and the saved keys. Those keys carry the state across a restart: the number
// of days claimed, six date fields for the next due time and the text of the last spin. Several
// tests set the clock again after the scene has started, so that the start-up does not shift the
// moment they check.
const DateTime kStart = *DateTime::Make(2027, 3, 7, 14, 5, 9);

class DailyRewardTest : public testworld::GameWorld {
protected:
    // Expected balances build on these two amounts; the script at the end, for example, expects 30
    // + 20 = 50 energy.
    static constexpr float kCash = 100;
    static constexpr int kEnergy = 30;

    // The clock is set before the scene starts, because the calendar and the wheel compare their
    // saved times with it as they load.
    void StartAt(const DateTime& moment) {
        SeedReturningPlayer(kCash, kEnergy);
        WallClock::Set(moment);
        StartGameScene();
    }
    // This and the helpers for the wheel and the boxes follow an Instance pointer, so they may be
    // called only while the game scene runs.
    DailyRewardCalendar& Calendar() { return *DailyRewardCalendar::Instance; }
    DailySpinWheel& Wheel() { return *DailySpinWheel::Instance; }
    float Cash() { return Prefs().GetFloat("cash"); }
    int Energy() { return Prefs().GetInt("energy"); }
    size_t BoxesLying() { return shopfloor::PlacedItemManager::Instance->placedObjects.size(); }
};

// Each claim moves the due time on by exactly one wait, counted from the moment of the claim. The
// loop tries both sides of that moment, then claims on the first second allowed.
TEST_F(DailyRewardTest, EachDayOpensTwentyFourHoursAfterTheLastClaimAndARestartAfterDaySevenWaitsToo) {
    // The change one claim should make, not the balance after it.
    struct Day {
        int cash, energy;
        bool cashier;
        size_t boxes;
    };
    const Day days[] = {{50, 0, false, 0}, {0, 20, false, 0}, {100, 40, false, 0},  {0, 0, true, 0},
                        {0, 0, false, 1},  {0, 0, false, 2},  {1000, 100, false, 0}};
    StartAt(kStart);
    WallClock::Set(kStart);
    ASSERT_TRUE(Calendar().Claimable()) << "a calendar never claimed has no wait";
    DateTime lastClaim = kStart;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE("day " + std::to_string(i + 1));
        if (i > 0) {
            // A refused claim must also leave the due time alone: if it restarted the wait, the
            // claim one second later would fail.
            WallClock::Set(lastClaim.AddSeconds(DailyRewardCalendar::kWaitSeconds - 1));
            EXPECT_FALSE(Calendar().Claimable()) << "locked at 23:59:59";
            EXPECT_FALSE(Calendar().Claim());
            lastClaim = lastClaim.AddSeconds(DailyRewardCalendar::kWaitSeconds);
            WallClock::Set(lastClaim);
            EXPECT_TRUE(Calendar().Claimable()) << "open at 24:00:00";
        }
        // State counts days from 1 for display, while Days and the saved key count the claims
        // made, from 0.
        EXPECT_EQ(Calendar().State()["day"], i + 1);
        // Balances are read just before each claim, so every day is checked by its own difference
        // and earlier rewards do not matter.
        const float cash = Cash();
        const int energy = Energy();
        const size_t boxes = BoxesLying();
        ASSERT_TRUE(Calendar().Claim());
        EXPECT_FLOAT_EQ(Cash() - cash, static_cast<float>(days[i].cash));
        EXPECT_EQ(Energy() - energy, days[i].energy);
        EXPECT_EQ(customers::CheckoutManager::Instance->isCashierInCounter, days[i].cashier);
        EXPECT_EQ(BoxesLying() - boxes, days[i].boxes);
        EXPECT_FALSE(Calendar().Claimable());
        StepFor(0.5);
        // The cashier from day 4 is sent away, because the rows for the later days expect none at
        // the counter.
        if (days[i].cashier) customers::CheckoutManager::Instance->DismissCashier();
    }
    EXPECT_EQ(Calendar().State()["day"], 1) << "the cycle starts again";
    Restart();
    WallClock::Set(lastClaim.AddSeconds(DailyRewardCalendar::kWaitSeconds - 1));
    StartGameScene();
    WallClock::Set(lastClaim.AddSeconds(DailyRewardCalendar::kWaitSeconds - 1));
    // Zero claimed days also describes a calendar that was never used, which has no wait. The
    // saved due time is what tells the two apart after the seventh day.
    EXPECT_EQ(Calendar().Days(), 0);
    EXPECT_FALSE(Calendar().Claimable()) << "a restart after day 7 waits like any day";
    WallClock::Set(lastClaim.AddSeconds(DailyRewardCalendar::kWaitSeconds));
    EXPECT_TRUE(Calendar().Claimable());
}

// A run that never finished the tutorial starts afresh, and so do the calendar, the wheel and
// the cash reward, though they read the store before it was cleared.
TEST_F(DailyRewardTest, AFreshStartAfterAnUnfinishedTutorialStartsTheRewardsAfreshToo) {
    // No returning player is seeded, so the start-up treats the run as unfinished. The values
    // below are chosen so that each would show if it survived: day 3, locked for five hours, a
    // wheel already spun and a raised cash reward.
    Prefs().SetInt(DailyRewardCalendar::kDaysKey, 2);
    const DateTime due = kStart.AddHours(5);
    const int fields[6] = {due.Year(), due.Month(), due.Day(), due.Hour(), due.Minute(), due.Second()};
    for (int i = 0; i < 6; ++i) Prefs().SetInt(DailyRewardCalendar::kDateKeys[i], fields[i]);
    Prefs().SetString(DailySpinWheel::kLastSpinKey, kStart.ToString());
    Prefs().SetInt(rewards::RewardedBox::kCountKey, 4);
    WallClock::Set(kStart);
    StartGameScene();
    // The rewards read the store again after this time. Checked sooner, they could still hold the
    // values from before it was cleared.
    StepFor(DailyRewardCalendar::kReadAgainSeconds + 0.5);
    EXPECT_FALSE(Prefs().HasKey("StartGame"));
    EXPECT_EQ(Calendar().State()["day"], 1);
    EXPECT_TRUE(Calendar().Claimable());
    EXPECT_TRUE(Wheel().IsSpinAvailable());
    EXPECT_EQ(rewards::RewardedBox::instacne->rewardvalue, 10);
}

// Four kinds of request reach one day: a press, a second press in the same frame, a direct call on
// the second panel and a call on each panel found. One payment of 50 and one counted day must come
// of it.
TEST_F(DailyRewardTest, TwoPanelsAndADoubleTapPayADayOnce) {
    StartAt(kStart);
    ASSERT_TRUE(Press("DailyRewardBtn"));
    auto& second = engine().CreateObject("SecondCalendar").AddComponent<rewards::DailyRewardManage>();
    Step();
    ASSERT_TRUE(Press("DayReward1"));
    // The result is ignored, since the button may or may not take the second press; what counts is
    // that nothing more is paid.
    Press("DayReward1");  // the second tap of a double tap, in the same frame
    second.AvailDailyReward();
    for (auto* panel : engine().FindObjectsOfType<rewards::DailyRewardManage>(true))
        panel->AvailDailyReward();
    Step();
    EXPECT_FLOAT_EQ(Cash(), kCash + 50);
    EXPECT_EQ(Calendar().Days(), 1);
    EXPECT_EQ(TextOf("DailyRewardClaimText"), "You Got 50 Cash");
}

// The disk stops after each durable write of a claim in turn, as a kill there would leave it:
// the restarted save holds either no claim or the claim with its payment.
TEST_F(DailyRewardTest, AKillDuringAClaimLeavesItUnclaimedOrClaimedAndPaid) {
    bool sawClaimed = false, sawUnclaimed = false;
    // The bound is only a stop against an endless loop. The test normally leaves at the first
    // round in which the claim finishes before the disk stops.
    for (int stopAfter = 1; stopAfter < 40; ++stopAfter) {
        SCOPED_TRACE("the disk stops after write " + std::to_string(stopAfter));
        Restart();
        // The previous round may have left the day claimed, so each round begins with an empty
        // save.
        Prefs().DeleteAll();
        StartAt(kStart);
        StepFor(0.1);
        int writes = 0;
        // The hook answers false from the given write on: with stopAfter at 3 it says true, true,
        // false. It is set after the start-up has settled, so the claim's own writes are what it
        // counts.
        platform::SaveTransaction::SetWriteHook([&](std::string_view, bool) { return ++writes < stopAfter; });
        Calendar().Claim();
        StepFor(0.1);
        const bool stopped = platform::SaveTransaction::DiskStopped();
        Close();
        // The hook stays in place until the game is closed, or the closing could still save what a
        // kill would have lost. It has to go before the save is opened again.
        platform::SaveTransaction::SetWriteHook(nullptr);
        Open();
        // The count of days decides which outcome is expected. The cash and the due date must then
        // agree with it, so a claim saved without its payment, or a payment without its claim,
        // fails here.
        if (Prefs().GetInt(DailyRewardCalendar::kDaysKey) == 0) {
            sawUnclaimed = true;
            EXPECT_FLOAT_EQ(Cash(), kCash);
            EXPECT_FALSE(Prefs().HasKey("year"));
        } else {
            sawClaimed = true;
            EXPECT_EQ(Prefs().GetInt(DailyRewardCalendar::kDaysKey), 1);
            EXPECT_FLOAT_EQ(Cash(), kCash + 50);
            EXPECT_TRUE(Prefs().HasKey("year"));
        }
        if (!stopped) break;
    }
    // Both outcomes must have occurred, otherwise the rounds would never have crossed the point
    // where the claim becomes durable.
    EXPECT_TRUE(sawClaimed);
    EXPECT_TRUE(sawUnclaimed);
}

// While the game cannot save, no reward is paid: the day stays claimable and the wheel unspun
// until saving works again.
TEST_F(DailyRewardTest, WhileSavesFailNeitherTheCalendarNorTheWheelPays) {
    // A file where the shelves' folder should be: nothing can be written into it.
    const std::filesystem::path shelves = dir / core::SavedGame::kShelfFolder;
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(platform::Files::WriteAllText(shelves, "in the folder's place"));
    StartAt(kStart);
    // Makes sure the obstacle works, or the refusals below would prove nothing.
    ASSERT_TRUE(core::SaveGuard::Refuses());
    WallClock::Set(kStart);
    EXPECT_FALSE(Calendar().Claim());
    Wheel().StartSpin();
    EXPECT_FALSE(Wheel().isSpinning);
    EXPECT_FLOAT_EQ(Cash(), kCash);
    EXPECT_TRUE(Calendar().Claimable());
    EXPECT_TRUE(Wheel().IsSpinAvailable());
    // With the obstacle gone, the guard finds out at its next check, so the test waits a little
    // longer than the time between checks. The same claim then succeeds without a restart.
    std::filesystem::remove(shelves);
    StepFor(core::SaveGuard::kRecheckSeconds + 0.5);
    ASSERT_FALSE(core::SaveGuard::Refuses());
    EXPECT_TRUE(Calendar().Claim());
    EXPECT_FLOAT_EQ(Cash(), kCash + 50);
}

// Three claimed days make the cashier the next reward, and a due time an hour ago makes it
// claimable. The claim must fail as a whole: had the date moved on, the player would wait a day
// for a reward never received.
TEST_F(DailyRewardTest, ADayWhoseRewardCannotBePaidStaysClaimableWithItsKeysUntouched) {
    SeedReturningPlayer(kCash, kEnergy);
    Prefs().SetInt(DailyRewardCalendar::kDaysKey, 3);  // the cashier's day
    const DateTime due = kStart.AddHours(-1);
    const int fields[6] = {due.Year(), due.Month(), due.Day(), due.Hour(), due.Minute(), due.Second()};
    for (int i = 0; i < 6; ++i) Prefs().SetInt(DailyRewardCalendar::kDateKeys[i], fields[i]);
    WallClock::Set(kStart);
    StartGameScene();
    customers::CheckoutManager::Instance->isCashierInCounter = true;  // no cashier is free to come
    EXPECT_FALSE(Calendar().Claim());
    StepFor(0.2);
    EXPECT_TRUE(Calendar().Claimable());
    EXPECT_EQ(Prefs().GetInt(DailyRewardCalendar::kDaysKey), 3);
    // Still 13, an hour before the start time, so the due date was not rewritten.
    EXPECT_EQ(Prefs().GetInt("hour"), due.Hour());
    // Once the counter is free, the same day can be claimed and the count goes from 3 to 4.
    customers::CheckoutManager::Instance->isCashierInCounter = false;
    EXPECT_TRUE(Calendar().Claim());
    EXPECT_EQ(Prefs().GetInt(DailyRewardCalendar::kDaysKey), 4);
}

// A bad value costs the player as little as possible. Days 12 falls back to day 1, while month 13
// beside 2 claimed days keeps the count, giving day 3, and drops the date so that the day is open
// at once. A spin that cannot be read counts as no spin.
TEST_F(DailyRewardTest, StoredValuesOutOfRangeAreRepairedAndLogged) {
    struct Case {
        const char* what;
        std::optional<int> days;
        // When empty, none of the six date fields is stored, which differs from a stored date that
        // is wrong.
        std::optional<int> month;  // with the other five fields of an hour ago
        bool yearOnly;
        std::optional<std::string> lastSpin;
        int day;
        bool claimable, spinAvailable, warned;
    };
    // The start time is in the afternoon, so the older form of this moment needs its PM: read
    // without it, 1:05:09 would lie twelve hours further back.
    const std::string anHourAgo = kStart.AddHours(-1).ToString();
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, false, std::nullopt, 1, true, true, false},
        {"Days -1", -1, std::nullopt, false, std::nullopt, 1, true, true, true},
        {"Days 12", 12, std::nullopt, false, std::nullopt, 1, true, true, true},
        {"Days 3, due an hour ago", 3, 3, false, std::nullopt, 4, true, true, false},
        {"month 13", 2, 13, false, std::nullopt, 3, true, true, true},
        {"only a year", 2, std::nullopt, true, std::nullopt, 3, true, true, true},
        {"a spin an hour ago", std::nullopt, std::nullopt, false, anHourAgo, 1, true, false, false},
        {"a spin in the old 12-hour form", std::nullopt, std::nullopt, false, "3/7/2027 1:05:09 PM", 1, true,
         false, false},
        {"a spin nobody can read", std::nullopt, std::nullopt, false, "7 mars 2027", 1, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Prefs().DeleteAll();
        SeedReturningPlayer(kCash, kEnergy);
        if (c.days) Prefs().SetInt(DailyRewardCalendar::kDaysKey, *c.days);
        const DateTime due = kStart.AddHours(-1);
        if (c.month) {
            const int fields[6] = {due.Year(), *c.month, due.Day(), due.Hour(), due.Minute(), due.Second()};
            for (int i = 0; i < 6; ++i) Prefs().SetInt(DailyRewardCalendar::kDateKeys[i], fields[i]);
        }
        if (c.yearOnly) Prefs().SetInt("year", due.Year());
        if (c.lastSpin) Prefs().SetString(DailySpinWheel::kLastSpinKey, *c.lastSpin);
        WallClock::Set(kStart);
        // The capture must exist before the scene starts, because the repairs are logged while the
        // calendar and the wheel load.
        platform::LogCapture log;
        StartGameScene();
        WallClock::Set(kStart);
        EXPECT_EQ(Calendar().State()["day"], c.day);
        EXPECT_EQ(Calendar().Claimable(), c.claimable);
        EXPECT_EQ(Wheel().IsSpinAvailable(), c.spinAvailable);
        EXPECT_EQ(log.Contains(platform::LogLevel::Warning, "calendar") ||
                      log.Contains(platform::LogLevel::Warning, "spin"),
                  c.warned);
        // The key is read from the save and not from the calendar, since a value put right in
        // memory alone would be bad again at the next start.
        const int days = Prefs().GetInt(DailyRewardCalendar::kDaysKey);
        EXPECT_TRUE(days >= 0 && days < DailyRewardCalendar::kDays) << "repaired in the save too";
        // The repair may remove a bad date or replace it, and either is accepted.
        if (Prefs().HasKey("month")) {
            EXPECT_TRUE(Prefs().GetInt("month") >= 1 && Prefs().GetInt("month") <= 12);
        }
        if (Prefs().HasKey(DailySpinWheel::kLastSpinKey)) {
            EXPECT_TRUE(DateTime::Parse(Prefs().GetString(DailySpinWheel::kLastSpinKey)));
        }
    }
}

// Starts from the shipped table and breaks one thing in each row, so every error has a single
// cause. Positions in the messages count from 0: calendar[4] is the fifth day.
TEST_F(DailyRewardTest, TheRewardTableIsCheckedAgainstTheCatalogueWhenRead) {
    std::string error;
    const auto catalogue =
        core::Catalogue::Load(platform::ContentFolder::File(core::GameContent::kCatalogueFile), &error);
    ASSERT_TRUE(catalogue) << error;
    const auto shipped =
        platform::Files::ReadAllText(platform::ContentFolder::File(rewards::RewardTable::kFile));
    ASSERT_TRUE(shipped);
    struct Case {
        // Empty leaves the shipped text unchanged, as the row that must read without error.
        const char* from;
        const char* to;
        const char* named;  // in the error; null: the table reads
    };
    const Case cases[] = {
        {"", "", nullptr},
        {"\"furniture\": \"Fridge\"", "\"furniture\": \"SINGLE FRIDGE\"",
         "calendar[4]: the catalogue has no furniture 'SINGLE FRIDGE'"},
        {"\"Teddy_Bears\"", "\"Teddy Bears\"", "calendar[5]: the catalogue has no product 'Teddy Bears'"},
        {"\"cash\": 50,", "\"cash\": -50,", "calendar[0]: 'cash' must be"},
        {"{\"cash\": 50, \"message\": \"You Got 50 Cash\"},", "", "there must be 7 rewards"},
        {"\"cash\": 50,", "", "calendar[0]: the reward gives nothing"},
        {"\"label\": \"20\", ", "", "wheel[2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = *shipped;
        if (*c.from) {
            const size_t at = text.find(c.from);
            // If the shipped table is reworded, the row stops here instead of testing an unbroken
            // text.
            ASSERT_NE(at, std::string::npos);
            // Replaces the first match alone. Taking out the first "cash": 50, leaves that day
            // with just its message, which is why the error says it gives nothing.
            text.replace(at, std::string(c.from).size(), c.to);
        }
        const auto table = rewards::RewardTable::Parse(text, "daily_rewards.json", *catalogue, &error);
        EXPECT_EQ(table.has_value(), c.named == nullptr) << error;
        if (c.named) {
            EXPECT_NE(error.find(c.named), std::string::npos) << error;
        }
    }
}

// The segments are 60 degrees wide and centred on the multiples of 60, with prize 5 around 0. The
// expected values follow from dividing by 60, rounding and stepping back one: 60 gives 1 and so
// prize 0. A half goes to the even number: 90 / 60 = 1.5 becomes 2 and gives prize 1, and 150 / 60
// = 2.5 also becomes 2, so prize 1 owns both its edges.
TEST(SpinWheelPrizeTest, TheSegmentUnderThePointerFollowsTheAngleWithBoundariesToTheEvenNeighbour) {
    struct Case {
        float angle;
        int prize;
    };
    const Case cases[] = {{0, 5},      {29.9f, 5},  {30, 5},     {30.1f, 0},  {60, 0},  {89.9f, 0},
                          {90, 1},     {150, 1},    {150.1f, 2}, {209.9f, 2}, {210, 3}, {270, 3},
                          {270.1f, 4}, {329.9f, 4}, {330, 5},    {359.9f, 5}, {360, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(DailySpinWheel::PrizeIndex(c.angle), c.prize) << c.angle << " degrees";
}

// The prize is drawn, paid and recorded when the spin starts, and the turning wheel merely shows
// it. Quitting halfway can therefore neither lose the prize nor earn another try.
TEST_F(DailyRewardTest, TwoTapsGiveOneSpinPaidWhenItStartsAndAQuitMidSpinCannotSpinAgain) {
    StartAt(kStart);
    ASSERT_TRUE(Press("SpinWheelBtn"));
    Step();
    const float cash = Cash();
    const int energy = Energy();
    ASSERT_TRUE(Press("SpinBtn"));
    EXPECT_FALSE(Press("SpinBtn"));
    // Calls the wheel directly, past the button, to show that the wheel itself refuses a second
    // spin.
    Wheel().StartSpin();
    ASSERT_TRUE(Wheel().isSpinning);
    const std::string prize = Wheel().State()["prize"];
    // The state gives just the label of the prize, so its amounts are looked up among the
    // segments.
    std::optional<rewards::Reward> paid;
    for (const auto& segment : Wheel().rewards)
        if (segment.label == prize) paid = segment;
    ASSERT_TRUE(paid);
    EXPECT_FLOAT_EQ(Cash() - cash, static_cast<float>(paid->cash));
    EXPECT_EQ(Energy() - energy, paid->energy);
    const std::string spunAt = Prefs().GetString(DailySpinWheel::kLastSpinKey);
    EXPECT_TRUE(DateTime::Parse(spunAt));
    StepFor(1);
    Restart();
    // The clock is not moved after the restart, so the recorded spin is still recent and must keep
    // the wheel locked.
    StartGameScene();
    EXPECT_FALSE(Wheel().IsSpinAvailable()) << "the spin was recorded when it started";
    Wheel().StartSpin();
    EXPECT_FALSE(Wheel().isSpinning);
    EXPECT_EQ(Prefs().GetString(DailySpinWheel::kLastSpinKey), spunAt);
    // Measured from before the first spin, so one payment is what should remain after the restart
    // and the refused spin.
    EXPECT_FLOAT_EQ(Cash() - cash, static_cast<float>(paid->cash));
}

TEST_F(DailyRewardTest, TheWheelsDoubleAndSkipPayOnlyThroughTheirVideosAndOnce) {
    StartAt(kStart);
    Wheel().StartSpin();
    // The spin has to finish first, because the winning text is checked before the double is
    // tried.
    StepFor(Wheel().spinDuration + 0.5);
    ASSERT_FALSE(Wheel().isSpinning);
    const std::string prize = Wheel().State()["prize"];
    EXPECT_EQ(Wheel().rewardText->text, "You won: " + prize + "!");
    const float cash = Cash();
    const int energy = Energy();
    Wheel().WatchAdForDoubleReward();  // no video is ready: nothing is paid
    Wheel().WatchAdToSkipTimer();
    StepFor(0.5);
    EXPECT_FLOAT_EQ(Cash(), cash);
    EXPECT_FALSE(Wheel().IsSpinAvailable());
    // Called directly, in place of a finished video. The first call pays the prize again and the
    // second is refused, so one spin can be doubled once.
    ASSERT_TRUE(Wheel().DoubleReward());
    EXPECT_FALSE(Wheel().DoubleReward());
    // The prize may be cash or energy, so a rise in either counts.
    EXPECT_TRUE(Cash() > cash || Energy() > energy);
    EXPECT_EQ(Wheel().rewardText->text, "You won: " + prize + "! (Doubled!)");
    // Skipping removes the saved time of the spin, so the wheel is free after a restart too. With
    // nothing left to skip, the second call is refused.
    ASSERT_TRUE(Wheel().SkipTimer());
    EXPECT_FALSE(Wheel().SkipTimer());
    EXPECT_TRUE(Wheel().IsSpinAvailable());
    EXPECT_FALSE(Prefs().HasKey(DailySpinWheel::kLastSpinKey));
}

// Sends the game to the background for 86400 s, exactly the 24 hours of the wait, with the first
// claim just made. The first day pays only cash, so the 50 energy at the end is the starting 30
// plus the 20 of the second day.
TEST_F(DailyRewardTest, BackgroundForADayMakesTheNextDayClaimableInAScript) {
    StartAt(kStart);
    EXPECT_EQ(PlayScript("press DailyRewardBtn\n"
                         "press DayReward1\n"
                         "expect world rewards.calendar.day 2\n"
                         "expect world rewards.calendar.claimable false\n"
                         "background 86400\n"
                         "expect world rewards.calendar.claimable true\n"
                         "press DayReward2\n"
                         "expect world rewards.calendar.day 3\n"
                         "expect world energy 50\n"),
              0);
}

}  // namespace

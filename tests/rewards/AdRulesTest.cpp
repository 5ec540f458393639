// The ad manager's rules on their own: the retries after failed loads, the countdown and its
// holds, remote values put in range, and what an ads file may say.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/LocalAdConfig.h"
#include "rewards/AdCountdown.h"
#include "rewards/AdPlacement.h"
#include "rewards/RemoteValues.h"

namespace {

using rewards::AdCountdown;
using rewards::AdPlacement;
using rewards::RetryRule;

// Puts the rules to work as plain objects, with no game running. Each placement answers a failed
// load with the wait before the next try, a countdown is fed frames by Play or holds by name, and
// JSON text goes through the two readers. Play stands in for the ad manager: it passes the frames,
// notes what each step announces and takes the ad's hold at a show. Most tests walk a table and
// make a new object for each row, so no count or hold leaks from one row into the next.
struct RetryCase {
    RetryRule rule;
    // An empty entry means that no retry is scheduled after that failure.
    std::vector<std::optional<double>> delays;  // after each failure in a row
};

TEST(AdPlacementTest, EachRuleSchedulesItsRetriesForAFailureInARow) {
    const RetryCase cases[] = {
        {RetryRule::OnceAfterRun, {5.0, std::nullopt, std::nullopt}},
        {RetryRule::Always, {5.0, 5.0, 5.0}},
        {RetryRule::Doubling, {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}},
    };
    // The doubling row shows the cap: six failures take the wait from 2 s to 64 s, and the seventh
    // stays at 64 s instead of going to 128 s.
    for (const RetryCase& c : cases) {
        AdPlacement p{"P", "unit", platform::AdFormat::Interstitial, c.rule};
        // Failed both counts the failure and returns the wait, so it is called exactly once for
        // each expected entry, in order.
        for (size_t i = 0; i < c.delays.size(); ++i) EXPECT_EQ(p.Failed(), c.delays[i]) << "failure " << i + 1;
    }
}

// The first failure earns a 5 s retry and the second earns none. A load in between ends the run of
// failures, so the next one earns its 5 s again.
TEST(AdPlacementTest, ALoadReArmsTheOneRetry) {
    AdPlacement p{"P", "unit", platform::AdFormat::Rewarded, RetryRule::OnceAfterRun};
    EXPECT_EQ(p.Failed(), 5.0);
    EXPECT_EQ(p.Failed(), std::nullopt);
    p.Loaded();
    EXPECT_EQ(p.Failed(), 5.0);
}

// Advances frame by frame; the seconds at which each step first happened.
struct Timeline {
    // Stays negative when no ad was shown, which is what the tests for silence check.
    double firstShow = -1;
    std::vector<int> popUps;  // the numbers shown, each once
};

// Adds up frames in a double and notes the time at the end of the frame in which a step came. The
// small tolerance in the loop's bound keeps the last frame from being lost to rounding. Whether an
// ad is ready stays the same for the whole run.
Timeline Play(AdCountdown& c, double seconds, bool ready, float frame = 1.0f / 30) {
    Timeline t;
    for (double at = frame; at <= seconds + 1e-9; at += frame) {
        const auto step = c.Advance(frame, ready);
        // A number can be reported for many frames while its second lasts, so it is noted just
        // when it differs from the last one. The check for an empty list must come first, because
        // back() needs an element.
        if (step == AdCountdown::Step::PopUp && (t.popUps.empty() || t.popUps.back() != c.PopUpNumber()))
            t.popUps.push_back(c.PopUpNumber());
        if (step == AdCountdown::Step::Show && t.firstShow < 0) {
            t.firstShow = at;
            // Play never releases this hold, so a countdown that has shown an ad stays held when
            // the call returns.
            c.Hold("ad");  // the ad on screen holds it, as the manager does
        }
    }
    return t;
}

// The run goes 10 s past the expected moment, so a late ad would be seen as late and not as
// missing. The tolerance of 0.05 s is one and a half frames of 1/30 s.
TEST(AdCountdownTest, AtFullFillTheFirstAdComesAt90SecondsAfterAPopUpFrom6DownTo1) {
    AdCountdown c;
    c.Start();
    c.Start();  // a second start (a returning player's two start calls) changes nothing
    const Timeline t = Play(c, 100, true);
    EXPECT_NEAR(t.firstShow, 90, 0.05);
    EXPECT_EQ(t.popUps, (std::vector<int>{6, 5, 4, 3, 2, 1}));
}

// The mark lies 84 s into the interval, 90 less the 6 s of the pop-up. Two rewinds use 168 s of
// the 200 s, the other 32 s count down again, and about 58 s must remain.
TEST(AdCountdownTest, WithNoAdReadyTheIntervalStartsAgainAtTheSixSecondMark) {
    AdCountdown c;
    c.Start();
    const Timeline t = Play(c, 200, false);
    EXPECT_LT(t.firstShow, 0);
    EXPECT_TRUE(t.popUps.empty());
    EXPECT_NEAR(c.remaining, 90 - (200 - 84 - 84), 0.2) << "rewound at 84 s and at 168 s";
}

// Start is left out on purpose: 300 s with an ad ready must neither show it nor take anything off
// the interval.
TEST(AdCountdownTest, NothingCountsBeforeTheTutorialIsFinished) {
    AdCountdown c;
    EXPECT_LT(Play(c, 300, true).firstShow, 0);
    EXPECT_FLOAT_EQ(c.remaining, 90);
}

struct HoldCase {
    const char* what;
    std::vector<std::pair<const char*, bool>> changes;  // holder, hold (true) or release
    bool runs;
};

// Holds are kept by holder, so releasing one leaves the others standing, whatever order they were
// taken in. Releasing a name that holds nothing must not cancel another's hold, as the row with
// the counter and the shop shows.
TEST(AdCountdownTest, ItRunsOnlyWhileNothingHoldsIt) {
    const HoldCase cases[] = {
        {"nothing", {}, true},
        {"at the counter", {{"counter", true}}, false},
        {"the counter left", {{"counter", true}, {"counter", false}}, true},
        {"two nested panels, the outer closed", {{"shop", true}, {"cart", true}, {"shop", false}}, false},
        {"two nested panels, both closed", {{"shop", true}, {"cart", true}, {"cart", false}, {"shop", false}}, true},
        {"a panel closed that never held", {{"counter", true}, {"shop", false}}, false},
        {"counter and an ad, the ad closed", {{"counter", true}, {"ad", true}, {"ad", false}}, false},
    };
    for (const HoldCase& c : cases) {
        AdCountdown countdown;
        countdown.Start();
        for (const auto& [holder, hold] : c.changes) {
            if (hold)
                countdown.Hold(holder);
            else
                countdown.Release(holder);
        }
        EXPECT_EQ(countdown.Running(), c.runs) << c.what;
    }
}

// The hold outlasts two whole intervals. No ad is shown meanwhile, so Play adds no hold of its own
// and the same countdown can be played again after the release.
TEST(AdCountdownTest, TwoHundredSecondsAtTheCounterShowNoAd) {
    AdCountdown c;
    c.Start();
    c.Hold("counter");
    EXPECT_LT(Play(c, 200, true).firstShow, 0);
    c.Release("counter");
    // Rewinding is a separate step from releasing; the caller does both to get a full interval.
    c.Rewind();
    EXPECT_NEAR(Play(c, 100, true).firstShow, 90, 0.05) << "leaving starts the full interval";
}

struct RemoteCase {
    const char* json;
    float adTimer;
    double revenueThreshold;
    int adCountThreshold;
};

// The timer counts when crossShow is on, and the text "true" is accepted for that. A positive
// number is brought into 30 to 3600, while a negative one or a string leaves the 90 given as
// default. The thresholds do not depend on crossShow: 2.7 becomes 2, 1e300 is cut to 100000 and
// negatives become 0. The value 1e39 is beyond the range of a float, so the limit has to apply
// before the number is narrowed.
TEST(RemoteValuesTest, ValuesAreTakenOnlyInTheirRanges) {
    const RemoteCase cases[] = {
        {R"({})", 90, 0, 0},
        {R"({"crossShow": false, "AdTimer": 30})", 90, 0, 0},
        {R"({"crossShow": true, "AdTimer": 45})", 45, 0, 0},
        {R"({"crossShow": true, "AdTimer": 0.01})", 30, 0, 0},
        {R"({"crossShow": true, "AdTimer": 1e39})", 3600, 0, 0},
        {R"({"crossShow": true, "AdTimer": -5})", 90, 0, 0},
        {R"({"crossShow": true, "AdTimer": "45"})", 90, 0, 0},
        {R"({"crossShow": "true", "AdTimer": 120})", 120, 0, 0},
        {R"({"revenue_threshold": 0, "ad_count_threshold": 2.7})", 90, 0, 2},
        {R"({"revenue_threshold": 0.25, "ad_count_threshold": 1e300})", 90, 0.25, 100000},
        {R"({"revenue_threshold": -1, "ad_count_threshold": -3})", 90, 0, 0},
    };
    for (const RemoteCase& c : cases) {
        const auto values = rewards::RemoteValues::Read(nlohmann::ordered_json::parse(c.json), 90);
        EXPECT_FLOAT_EQ(values.adTimer, c.adTimer) << c.json;
        EXPECT_DOUBLE_EQ(values.revenueThreshold, c.revenueThreshold) << c.json;
        EXPECT_EQ(values.adCountThreshold, c.adCountThreshold) << c.json;
    }
}

// An offline span includes its start and excludes its end: with [0, 20] the device is offline at
// 19.9 and online at 20. Revenue is stored by the ad format's number, hence the cast.
TEST(LocalAdConfigTest, TheShippedFieldsAreReadAndABadOneIsNamed) {
    std::string error;
    auto config = platform::LocalAdConfig::Parse(
        R"({"fillRate": 0.5, "loadSeconds": [2, 4], "offline": [[0, 20], [60, 70]], "revenue": {"Rewarded": 0.5}})",
        &error);
    ASSERT_TRUE(config) << error;
    EXPECT_DOUBLE_EQ(config->fillRate, 0.5);
    EXPECT_DOUBLE_EQ(config->loadSecondsMax, 4);
    EXPECT_TRUE(config->OfflineAt(19.9));
    EXPECT_FALSE(config->OfflineAt(20));
    EXPECT_TRUE(config->OfflineAt(65));
    EXPECT_DOUBLE_EQ(config->revenue[static_cast<int>(platform::AdFormat::Rewarded)], 0.5);
    // Each bad text is paired with a word the error must contain, so whoever edits the file can
    // find the field. The MRec row expects the inner key and not "revenue".
    const std::pair<const char*, const char*> bad[] = {
        {R"({"fillRate": 2})", "fillRate"},
        {R"({"loadSeconds": [4, 2]})", "loadSeconds"},
        {R"({"offline": [[5]]})", "offline"},
        {R"({"revenue": {"MRec": -1}})", "MRec"},
        {R"([1, 2])", "object"},
        {R"({"network": ""})", "network"},
    };
    for (const auto& [text, named] : bad) {
        EXPECT_FALSE(platform::LocalAdConfig::Parse(text, &error)) << text;
        EXPECT_NE(error.find(named), std::string::npos) << text << ": " << error;
    }
}

}  // namespace

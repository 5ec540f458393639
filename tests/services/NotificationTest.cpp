// Local notifications: what going to the background schedules, what shows while the game is
// minimised, the schedule kept across a restart, the desktop's server seen over a private bus,
// and the app-open guard around the permission step.
#include <gtest/gtest.h>

#include "platform/DbusNotificationBackend.h"
#include "platform/Files.h"
#include "platform/WorldState.h"
#include "rewards/AdsManager.h"
#include "services/NotificationManager.h"
#include "tests/services/NotificationRecorder.h"
#include "tests/supply/SupplyFixture.h"

namespace servicestest {
namespace {

using services::NotificationManager;
using services::ScheduledNotification;
using supplytest::itemsName;

// Puts a recorder in place of the desktop for each test, so a test can read what was shown and
// closed. Start() is left to the test, which can therefore prepare its backend before the game
// runs.
class NotificationTest : public supplytest::SupplyTest {
protected:
    void SetUp() override {
        SupplyTest::SetUp();
        platform::DesktopNotifications::SetBackend(recorder);
    }
    // The recorder stays in place while the base class tears the game down, so late calls still
    // land in it. The backend is set for the whole process, and without the reset the next test
    // would inherit this one.
    void TearDown() override {
        SupplyTest::TearDown();
        platform::DesktopNotifications::SetBackend(nullptr);
    }
    NotificationManager& Manager() { return *NotificationManager::instance; }
    void Background() { harness->engine().SetPaused(true); }
    void Foreground() { harness->engine().SetPaused(false); }

    std::shared_ptr<RecordingNotifications> recorder = std::make_shared<RecordingNotifications>();
};

// firstTitle and firstDelay describe the notification with id 1000, the one that changes with the
// orders. The delay is in seconds from the moment the game is paused.
struct BackgroundCase {
    const char* name;
    int orders;       // one-box orders waiting (59 s each)
    int backgrounds;  // times the game goes to the background without coming back
    const char* firstTitle;
    int firstDelay;
};

// WithParamInterface rather than TestWithParam, because NotificationTest already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class GoingToTheBackgroundTest : public NotificationTest, public ::testing::WithParamInterface<BackgroundCase> {};

// Ids 1000, 1001 and 1002 form the series. A pending delivery changes the title and time of 1000
// alone; the other two stay at 48 and 72 hours. Scheduling twice must replace the series, not add
// to it, hence three entries and not six.
TEST_P(GoingToTheBackgroundTest, SchedulesOneSeriesWithTheDeliveryReminderInPlaceOfTheFirst) {
    const BackgroundCase& c = GetParam();
    Start(100);
    Prefs().SetInt("firstOrder", 1);
    for (int i = 0; i < c.orders; ++i) ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 1));
    // No frame is stepped between this reading and the checks, so the delays can be compared
    // exactly and not within a tolerance.
    const platform::DateTime now = platform::WallClock::Now();
    Background();
    // Closed while in the background: the queue schedules again without a return between.
    if (c.backgrounds == 2) Orders().OnApplicationQuit();
    ASSERT_EQ(Manager().Scheduled().size(), 3u) << "one series, whatever came before";
    const ScheduledNotification* first = Manager().Find(1000);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title, c.firstTitle);
    EXPECT_EQ(first->fireTime.SecondsSince(now), c.firstDelay);
    EXPECT_EQ(Manager().Find(1001)->title, "Your store needs you! 🏬");
    EXPECT_EQ(Manager().Find(1001)->fireTime.SecondsSince(now), 48 * 3600);
    EXPECT_EQ(Manager().Find(1002)->title, "New customers are waiting! 👥");
    EXPECT_EQ(Manager().Find(1002)->fireTime.SecondsSince(now), 72 * 3600);
    // Read back while the game is still in the background, which shows that saving does not wait
    // for the return or for a clean quit.
    const auto saved = NotificationManager::FromFileText(
        platform::Files::ReadAllText(platform::DataFolder::Path() / NotificationManager::kFile).value_or(""));
    ASSERT_EQ(saved.size(), 3u) << "the schedule is in its file at once";
    EXPECT_EQ(saved[0].title, c.firstTitle);
    Foreground();
    EXPECT_TRUE(Manager().Scheduled().empty()) << "the player is back";
}

// One order is due after 59 s and two after 2 x 59 = 118 s, so the reminder stands for the end of
// the queue and not for its first box. With no order the first entry falls back to 24 hours. The
// cases with two backgrounds expect the same numbers as a single one would give.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoingToTheBackgroundTest,
    ::testing::Values(BackgroundCase{"NoDeliveryPending", 0, 1, "We miss you! 🛒", 24 * 3600},
                      BackgroundCase{"ADeliveryPending", 1, 1, "Your delivery is ready!", 59},
                      BackgroundCase{"TwiceInARow", 0, 2, "We miss you! 🛒", 24 * 3600},
                      BackgroundCase{"TwiceInARowWithTwoDeliveries", 2, 2, "Your delivery is ready!", 118}),
    [](const ::testing::TestParamInfo<BackgroundCase>& test) { return std::string(test.param.name); });

// The reminder is due 59 s after the order. At 58 s nothing may be shown; the next 30 s run to 88
// s, well past the due time, so a reminder repeated on later frames would be counted too.
TEST_F(NotificationTest, MinimisedPastTheFireTimeShowsTheReminderExactlyOnce) {
    Start(100);
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 1));  // 59 s
    Background();
    StepFor(58);
    EXPECT_TRUE(recorder->shown.empty()) << "not due yet";
    StepFor(30);
    ASSERT_EQ(recorder->shown.size(), 1u);
    EXPECT_EQ(recorder->shown[0].title, "Your delivery is ready!");
    EXPECT_EQ(recorder->shown[0].text, "Come back to check your delivery.");
    EXPECT_EQ(recorder->shown[0].icon, "icon_0");
    // A shown reminder stays in the schedule, marked as delivered. That is why the dump below
    // still has three entries, with the flag set on the first and not on the second.
    EXPECT_TRUE(Manager().Find(1000)->delivered);
    const auto dump = platform::WorldState::SectionOf(harness->engine(), "notifications");
    ASSERT_EQ(dump.size(), 3u);
    EXPECT_EQ(dump[0]["id"], 1000);
    EXPECT_EQ(dump[0]["delivered"], true);
    EXPECT_EQ(dump[1]["delivered"], false);
    Foreground();
    // The 1 is the number the recorder returned from Show(), the size of its list after the first
    // entry. It is not the schedule's id 1000: closing has to use the backend's number.
    EXPECT_EQ(recorder->closed, std::vector<uint32_t>{1}) << "coming back takes the shown reminder down";
    // More frames after the return, to see that the reminder taken down is not shown again.
    StepFor(5);
    EXPECT_EQ(recorder->shown.size(), 1u);
}

// The test never pauses the game, so the schedule found after the restart has to come from the
// quit itself. One hour away is past the 59 s of the delivery reminder but far short of 48 and 72
// hours, so 1000 is gone while 1001 and 1002 remain.
TEST_F(NotificationTest, TheScheduleOutlivesAQuitAndWhatCameDueWhileClosedIsDropped) {
    Start(100);
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 1));  // the reminder in 59 s
    StepFor(1);
    RestartAfter(3600);
    ASSERT_TRUE(NotificationManager::instance);
    EXPECT_EQ(Manager().Find(1000), nullptr) << "its time passed while the game was closed";
    ASSERT_NE(Manager().Find(1001), nullptr);
    EXPECT_EQ(Manager().Find(1001)->title, "Your store needs you! 🏬");
    EXPECT_NE(Manager().Find(1002), nullptr);
    EXPECT_TRUE(recorder->shown.empty()) << "a desktop shows nothing for a closed game";
}

// Each bad entry follows a good one with id 1000, and exactly the bad one must be counted as
// skipped. The kinds are an id that is text, a date that does not exist (no month or day is 45), a
// negative id, an id already taken and an entry that is not an object.
TEST(NotificationFileTest, EntriesThatCannotBeUsedAreSkippedAndTheRestKept) {
    const std::pair<const char*, int> bad[] = {
        {R"({"id": "x", "title": "t", "text": "b", "when": "01/02/2030 10:00:00"})", 1},
        {R"({"id": 1, "title": "t", "text": "b", "when": "13/45/2030 10:00:00"})", 1},
        {R"({"id": -4, "title": "t", "text": "b", "when": "01/02/2030 10:00:00"})", 1},
        {R"({"id": 1000, "title": "again", "text": "b", "when": "01/02/2030 10:00:00"})", 1},
        {R"(17)", 1},
    };
    for (const auto& [entry, skips] : bad) {
        const std::string text = std::string(R"({"notifications": [{"id": 1000, "title": "t", "text": "b", )") +
                                 R"("when": "01/02/2030 10:00:00", "delivered": true}, )" + entry + "]}";
        int skipped = 0;
        const auto schedule = NotificationManager::FromFileText(text, &skipped);
        EXPECT_EQ(skipped, skips) << entry;
        ASSERT_EQ(schedule.size(), 1u) << entry;
        // Also tells which of two entries with the same id was kept: the good one has delivered
        // set, the repeated one does not.
        EXPECT_TRUE(schedule[0].delivered);
        EXPECT_EQ(schedule[0].fireTime.ToString(), "01/02/2030 10:00:00");
    }
    // Text that is not JSON and a list that is really a number both give an empty schedule and no
    // failure. The count is checked after the second read.
    int skipped = 0;
    EXPECT_TRUE(NotificationManager::FromFileText("not json", &skipped).empty());
    EXPECT_TRUE(NotificationManager::FromFileText(R"({"notifications": 3})", &skipped).empty());
    EXPECT_EQ(skipped, 1);
    // Reads, writes and reads again, with a quotation mark in the title to show that ToFileText()
    // escapes it. The entry has no "delivered" key, so that key may be left out.
    const auto round = NotificationManager::FromFileText(
        NotificationManager::ToFileText(NotificationManager::FromFileText(
            R"({"notifications": [{"id": 1001, "title": "a \" b", "text": "c", "when": "03/07/2025 14:05:09"}]})")));
    ASSERT_EQ(round.size(), 1u);
    EXPECT_EQ(round[0].title, "a \" b");
}

// The guard is observed twice: first left to end by itself, which it has done 5.5 s after the
// first check, then ended early by a pause and return.
TEST_F(NotificationTest, TheAppOpenGuardIsHeldOnlyAroundThePermissionStep) {
    Start(100);
    auto& ads = *rewards::AdsManager::Instance;
    StepFor(7);  // 10 s after the scene started
    EXPECT_FALSE(ads.canShowAppOpen) << "coming back from the dialog is not opening the app";
    StepFor(5.5);
    EXPECT_TRUE(ads.canShowAppOpen) << "the player is back: app-open ads may show again";

    // The restart may bring a new AdsManager, so Instance is read again from here on and the
    // reference taken above is left alone.
    RestartAfter(10);
    StepFor(7);
    ASSERT_FALSE(rewards::AdsManager::Instance->canShowAppOpen);
    // No time is stepped between the pause and the check, so it is the return that lifts the guard
    // and not the wait seen in the first half.
    Background();
    Foreground();
    EXPECT_TRUE(rewards::AdsManager::Instance->canShowAppOpen) << "a return to the game frees it too";
}

TEST_F(NotificationTest, TheDesktopServerOnTheSessionBusSeesTheTitlesAndTexts) {
    StandInNotificationServer server;
    if (!server.Start()) GTEST_SKIP() << "dbus-daemon is missing: no private message bus to test the desktop server on";
    std::string error;
    auto bus = platform::DesktopNotifications::SessionBus(&error);
    ASSERT_TRUE(bus) << error;
    platform::DesktopNotifications::SetBackend(bus);

    Start(100);
    Prefs().SetInt("firstOrder", 1);
    ASSERT_TRUE(Buy(itemsName::Teddy_Bears, 1));
    Background();
    // 61 s is just past the 59 s of the order, so one call is expected.
    StepFor(61);
    const auto calls = server.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].appName, "Toystore");
    EXPECT_EQ(calls[0].summary, "Your delivery is ready!");
    EXPECT_EQ(calls[0].body, "Come back to check your delivery.");
    EXPECT_EQ(calls[0].icon, "icon_0");
    EXPECT_EQ(calls[0].replacesId, 0u);
    Foreground();
    // The server answered the first Notify with 1, and that number must come back in
    // CloseNotification, not the schedule's 1000.
    EXPECT_EQ(server.Closed(), std::vector<uint32_t>{1}) << "the server's own number is used to take it down";

    // The come-back series reaches the server with its own words.
    auto* manager = NotificationManager::instance.Get();
    // The series is scheduled by hand after the first 25 hours. The second 25 hours pass its first
    // reminder, due at 24, but not the next, due at 48, so exactly one more call arrives.
    platform::WallClock::Advance(25 * 3600);
    manager->ScheduleReengagementNotifications();
    platform::WallClock::Advance(25 * 3600);
    StepFor(0.1);
    ASSERT_EQ(server.Calls().size(), 2u);
    EXPECT_EQ(server.Calls()[1].summary, "We miss you! 🛒");
    EXPECT_EQ(server.Calls()[1].body, "Come back and manage your supermarket today!");
}

// Sets the null backend itself because it does not use the fixture. The capture starts after that,
// so the count of one line covers Show() alone.
TEST(DesktopNotificationsTest, WithoutASessionBusEachNotificationIsOneLogLine) {
    platform::DesktopNotifications::SetBackend(nullptr);
    platform::LogCapture log;
    EXPECT_TRUE(platform::DesktopNotifications::Show({"Title", "Text", "icon_0"}));
    EXPECT_TRUE(log.Contains("[notification] \"Title\" - \"Text\""));
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace servicestest

// The frame-rate guard over sequences of frame times (a stall, a slow spell, a recovery) on
// devices of different memory sizes, the memory guard on injected pressure readings, and the
// hidden hold that opens the developers' console.
#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/GameManagerBuilder.h"
#include "platform/Camera.h"
#include "platform/DebugConsole.h"
#include "platform/DeviceInfo.h"
#include "platform/FrameRateSampler.h"
#include "platform/Log.h"
#include "platform/MemoryPressure.h"
#include "platform/RenderSettings.h"
#include "platform/TouchButton.h"
#include "platform/WorldState.h"
#include "services/DebugHandler.h"
#include "services/DebugManager.h"
#include "services/FPSDropHandler.h"
#include "services/GuardsBuilder.h"
#include "services/MemoryManager.h"
#include "shopfloor/PlayerBuilder.h"
#include "shopfloor/StoreBuilder.h"
#include "startup/GameCanvasesBuilder.h"
#include "runner/Script.h"
#include "tests/support/GameWorld.h"

namespace servicestest {
namespace {

using namespace platform;
using services::FPSDropHandler;

// Frames at a rate for a while.
struct Spell {
    // Zero or less makes the spell a single frame that lasts all of its seconds. A positive rate
    // becomes many equal frames.
    double framesPerSecond;
    double seconds;
};

// Feeds scripted frame times to the sampler or the guard, one per call. It is shared by pointer,
// so a test can go on filling the queue after handing it over.
class FrameTimes : public FrameTimeSource {
public:
    std::deque<double> left;
    double LastFrameSeconds() override {
        // A queue that has run out reads as a steady 30 frames per second, so steps beyond the
        // script never look like a slow spell.
        if (left.empty()) return 1.0 / 30;
        const double t = left.front();
        left.pop_front();
        return t;
    }
    // The spells as frame times; a spell of 0 frames per second is one stall of its seconds.
    size_t Add(const std::vector<Spell>& spells) {
        for (const Spell& s : spells) {
            if (s.framesPerSecond <= 0) {
                left.push_back(s.seconds);
                continue;
            }
            // Adding 0.5 rounds to the nearest whole frame, so a product a hair under a whole
            // number loses none. 10 frames per second for 3 seconds gives 30 entries of 0.1.
            const int frames = static_cast<int>(s.framesPerSecond * s.seconds + 0.5);
            for (int i = 0; i < frames; ++i) left.push_back(1 / s.framesPerSecond);
        }
        // This counts the whole queue, including frames left from an earlier call, so Play steps
        // through those as well.
        return left.size();
    }
};

TEST(FrameRateSamplerTest, ASampleIsTheIntervalsAverageWithoutItsSlowestFrame) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<double> frames;
        std::optional<int> sample;  // the first sample the frames make
    };
    const Case cases[] = {
        {"steady", std::vector<double>(60, 1.0 / 60), 60},
        {"a stall amid fast frames", {0.02, 0.02, 0.02, 0.02, 0.02, 2.0}, 50},
        {"slow throughout", std::vector<double>(12, 0.1), 10},
        {"frames of no time count as nothing", {0, 0, 0.25, 0, 0.25, 0.25, 0.25, 0.25}, 4},
        {"nothing but frames of no time", std::vector<double>(1000, 0.0), std::nullopt},
        {"impossible times", {nan, -1, std::numeric_limits<double>::infinity()}, std::nullopt},
        {"one stall alone is no sample", {1.5}, std::nullopt},
        {"a half rounds to even", {0.4, 0.4, 0.4}, 2},  // 2 frames in 0.8 s: 2.5
    };
    for (const Case& c : cases) {
        auto times = std::make_shared<FrameTimes>();
        times->left.assign(c.frames.begin(), c.frames.end());
        FrameRateSampler sampler(times);
        std::optional<int> sample;
        // The loop ends at the first sample, so the expected value describes that one only. A row
        // whose frames run out first keeps an empty sample.
        for (size_t i = 0; i < c.frames.size() && !sample; ++i) sample = sampler.Frame(1.0);
        EXPECT_EQ(sample, c.sample) << c.what;
    }
}

// The scene is scaled by the tighter of the two side ratios, and never by more than 1. For
// 1280x1024 under 960x540 the ratios are 0.75 and about 0.527; the second wins and gives 675x540.
TEST(RenderSizeTest, TheLimitShrinksTheSceneKeepingItsShapeAndNeverEnlargesIt) {
    struct Case {
        Vector2 limit, screen, drawn;
    };
    const Case cases[] = {
        {{0, 0}, {1920, 1080}, {1920, 1080}},   // no limit
        {{960, 540}, {1920, 1080}, {960, 540}},
        {{960, 540}, {1280, 1024}, {675, 540}},  // 5:4 kept
        {{1280, 720}, {800, 600}, {800, 600}},   // already within
    };
    for (const Case& c : cases) {
        RenderSettings settings;
        // A row with a zero limit makes no call at all and so checks the settings as they start
        // out.
        if (c.limit.x > 0) {
            ASSERT_TRUE(settings.LimitRenderSize(static_cast<int>(c.limit.x), static_cast<int>(c.limit.y)));
        }
        EXPECT_EQ(settings.RenderSize(c.screen), c.drawn) << c.limit.x << " on " << c.screen.x;
    }
    RenderSettings settings;
    // One zero side is enough to have the limit refused, and a refused call leaves the stored
    // limit at zero, which means none.
    EXPECT_FALSE(settings.LimitRenderSize(0, 540));
    EXPECT_EQ(settings.RenderSizeLimit(), Vector2(0, 0));
}

// The rows sit on both sides of each boundary: 2499 and 2500, 3999 and 4000, 5999 and 6000
// megabytes. A memory size of 0 gets the lowest look.
TEST(DegradedLookTest, ChosenByMemorySize) {
    struct Case {
        int megabytes;
        // A width and height of 0 mean that the look sets no render limit, as from 6000 megabytes
        // up.
        int quality, width, height;
        // Says whether a recovery undoes the look. The sequence test below shows both outcomes, at
        // 3000 and at 8192 megabytes.
        bool restored;
    };
    const Case cases[] = {
        {0, 0, 640, 360, false},      {2499, 0, 640, 360, false},  {2500, 1, 960, 540, false},
        {3999, 1, 960, 540, false},   {4000, 2, 1280, 720, true},  {5999, 2, 1280, 720, true},
        {6000, 2, 0, 0, true},        {16000, 2, 0, 0, true},
    };
    // The handler is built without an engine, since the look is worked out from the megabytes
    // passed in.
    const FPSDropHandler handler;
    for (const Case& c : cases) {
        const services::DegradedLook look = handler.LookFor(c.megabytes);
        EXPECT_EQ(look.quality, c.quality) << c.megabytes;
        EXPECT_EQ(look.renderWidth, c.width) << c.megabytes;
        EXPECT_EQ(look.renderHeight, c.height) << c.megabytes;
        EXPECT_EQ(look.restoredOnRecovery, c.restored) << c.megabytes;
    }
}

// Mounts the scene parts the guards work on and gives the tests short ways to reach them. The
// accessors dereference what they find without a check, so MountGuards has to run first, and again
// after a Restart.
class GuardsTest : public testworld::GameWorld {
protected:
    void MountGuards() {
        Mount({{"canvases", startup::GameCanvasesBuilder::Build},
               {"game manager", core::GameManagerBuilder::Build},
               {"store", shopfloor::StoreBuilder::Build},
               {"player", shopfloor::PlayerBuilder::Build},
               {"guards", services::GuardsBuilder::Build}});
    }
    FPSDropHandler& Handler() { return *engine().FindObjectOfType<FPSDropHandler>(); }
    services::DebugManager& Debug() { return *engine().FindObjectOfType<services::DebugManager>(); }
    TouchButton& DebugArea() { return *Element("DebugArea")->GetComponent<TouchButton>(); }
    // Reads the state from the world report, so these tests also cover what that report says about
    // the console.
    bool ConsoleOpen() { return WorldState::SectionOf(engine(), "debugConsole")["open"].get<bool>(); }
    // Runs one engine step for each queued frame time. The scripted time does not change the
    // length of the step: a spell of 10 frames per second for 3 seconds is simply 30 steps.
    void Play(FrameTimes& times, const std::vector<Spell>& spells) {
        const size_t frames = times.Add(spells);
        for (size_t i = 0; i < frames; ++i) Step();
    }
};

// Each row plays its spells on a fresh game and checks what the guard left behind. A single stall
// of 1.5 seconds changes nothing, while 2 seconds at 10 frames per second is enough to degrade. A
// recovery needs an unbroken good run: 8 seconds suffice, but two runs of 5 seconds with a slow
// spell between them do not add up.
TEST_F(GuardsTest, SampleSequencesLowerTheLookOnlyAsFarAsTheMemoryAsksAndNeverTouchTheStoredSettings) {
    struct Case {
        const char* what;
        int megabytes;
        int playerQuality;  // the quality the player had
        std::vector<Spell> spells;
        bool degraded;      // the guard is still watching for a recovery
        // Separate from the flag above: on the small device a recovery ends the watch while the
        // heavy objects stay off.
        bool objectsOn;     // the heavy objects
        // The lower of the player's quality and the look's. At 4500 megabytes the look asks for 2,
        // but a player at 0 stays at 0; at 3000 it asks for 1 and brings a player at 2 down.
        int quality;
        Vector2 renderLimit;
        float farClip;      // 0: the camera's own
    };
    const Case cases[] = {
        {"a stall", 3000, 2, {{30, 3}, {0, 1.5}, {30, 3}}, false, true, 2, {0, 0}, 0},
        {"a slow spell", 3000, 2, {{30, 2}, {10, 3}}, true, false, 1, {960, 540}, 70},
        {"a slow spell and a recovery on a small device", 3000, 2, {{10, 2}, {30, 8}}, false, false, 1,
         {960, 540}, 70},
        {"a slow spell and a recovery on a large device", 8192, 2, {{10, 2}, {30, 8}}, false, true, 2, {0, 0}, 150},
        {"two good samples and a bad one start the count again", 8192, 2, {{10, 2}, {30, 5}, {10, 2}, {30, 5}},
         true, false, 2, {0, 0}, 70},
        {"a player's low quality is never raised", 4500, 0, {{10, 3}}, true, false, 0, {1280, 720}, 70},
        {"the smallest device", 2000, 2, {{10, 3}}, true, false, 0, {640, 360}, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        DeviceInfo::OverrideTotalMemoryMB(c.megabytes);
        // Stored before mounting, because the game manager applies the player's quality when it
        // starts.
        Prefs().SetInt("Resolution", c.playerQuality);
        MountGuards();
        RenderSettings& render = RenderSettings::Of(engine());
        // Counters and the camera's own clip distance are noted before any scripted frame, so the
        // checks below compare against the undegraded game.
        const uint64_t resolutionRequests = render.ResolutionRequests();
        Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        const float ownFarClip = camera->FarClipPlane();
        // Past the game manager's start, which applies the player's quality once.
        StepFor(5);
        auto times = std::make_shared<FrameTimes>();
        // Installed only after the settling time, so the first scripted frame is not used up while
        // the game is still starting.
        Handler().UseFrameTimes(times);
        Play(*times, c.spells);

        EXPECT_EQ(Handler().objectsDisabled, c.degraded);
        ASSERT_EQ(Handler().targetObject.size(), 2u);
        for (auto& heavy : Handler().targetObject) EXPECT_EQ(heavy->ActiveSelf(), c.objectsOn) << heavy->name;
        EXPECT_EQ(render.QualityLevel(), c.quality);
        EXPECT_EQ(render.RenderSizeLimit(), c.renderLimit);
        EXPECT_FLOAT_EQ(camera->FarClipPlane(), c.farClip > 0 ? c.farClip : ownFarClip);
        EXPECT_EQ(Prefs().GetInt("Resolution"), c.playerQuality) << "the player's setting is never written";
        EXPECT_EQ(render.ResolutionRequests(), resolutionRequests) << "the window keeps its size and mode";
        EXPECT_FALSE(render.FullScreen());
    }
}

// No frame times are injected here, so the handler uses its own source. The memory size is one
// that would get the lowest look if the guard acted.
TEST_F(GuardsTest, HeadlessTheFrameRateIsTheFixedStep) {
    DeviceInfo::OverrideTotalMemoryMB(2000);
    MountGuards();
    StepFor(10);
    EXPECT_FALSE(Handler().objectsDisabled) << "30 frames a second of game time never degrade";
}

// Hands out one scripted reading per poll. An empty optional plays a reading that failed, and a
// used-up queue reads as no pressure, so extra polls cannot cause a trim.
class Readings : public MemoryPressureSource {
public:
    std::deque<std::optional<PressureStall>> left;
    std::optional<PressureStall> Read() override {
        if (left.empty()) return PressureStall{};
        auto r = left.front();
        left.pop_front();
        return r;
    }
};

TEST_F(GuardsTest, ALowMemoryReportTrimsOncePerSpellOfLowMemory) {
    MountGuards();
    auto readings = std::make_shared<Readings>();
    const PressureStall calm{0.5, 0}, low{35, 12};
    // The first low reading trims and the second belongs to the same spell. After the failed and
    // the calm reading, the next low one starts a new spell, which makes two trims in all.
    readings->left = {calm, low, low, std::nullopt, calm, low, calm};
    engine().FindObjectOfType<services::MemoryManager>()->UsePressureSource(readings);
    // The counters are static and may already be above zero from other tests, so only their growth
    // is compared.
    const uint64_t trims = MemoryPressure::TrimRequests(), releases = MemoryPressure::Releases();
    LogCapture log;
    // Time for seven polls, one per reading, with half a second to spare.
    StepFor(services::MemoryManager::kPollSeconds * 7 + 0.5);
    EXPECT_TRUE(readings->left.empty()) << "read every poll";
    size_t warnings = 0;
    for (const LogLine& line : log.Lines()) warnings += line.text == "Low memory warning received." ? 1 : 0;
    EXPECT_EQ(warnings, 2u);
    EXPECT_EQ(MemoryPressure::TrimRequests() - trims, 2u);
    EXPECT_EQ(MemoryPressure::Releases() - releases, 2u);
}

// The line named "some" is required, and the word must match whole, so "something" is refused. A
// missing "full" line reads as 0. Values are percentages, so -1 and 150 are refused like text that
// is no number.
TEST(MemoryPressureTest, TheKernelsFileIsReadAndAnythingElseRefused) {
    struct Case {
        const char* text;
        std::optional<double> some, full;
    };
    const Case cases[] = {
        {"some avg10=12.50 avg60=3.00 avg300=0.80 total=123456\nfull avg10=4.25 avg60=1.00 avg300=0.20 total=99\n",
         12.5, 4.25},
        {"some avg10=0.00 avg60=0.00 avg300=0.00 total=0\n", 0.0, 0.0},  // an older kernel: no full line
        {"full avg10=4.25 avg60=1.00 avg300=0.20 total=99\n", std::nullopt, std::nullopt},
        {"some avg10=abc avg60=0.00\n", std::nullopt, std::nullopt},
        {"some avg10=-1.00 avg60=0.00\n", std::nullopt, std::nullopt},
        {"some avg10=150.00 avg60=0.00\n", std::nullopt, std::nullopt},
        {"something avg10=50.00\n", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<PressureStall> stall = MemoryPressure::Parse(c.text);
        ASSERT_EQ(stall.has_value(), c.some.has_value()) << c.text;
        // Refused rows stop here, because the expected values read below would be empty optionals.
        if (!stall) continue;
        EXPECT_DOUBLE_EQ(stall->someAvg10, *c.some) << c.text;
        EXPECT_DOUBLE_EQ(stall->fullAvg10, *c.full) << c.text;
    }
    // The threshold itself already counts as low; a hundredth below it does not.
    EXPECT_TRUE(MemoryPressure::IsLow({MemoryPressure::kLowSomeAvg10, 0}));
    EXPECT_FALSE(MemoryPressure::IsLow({MemoryPressure::kLowSomeAvg10 - 0.01, 0}));
}

TEST_F(GuardsTest, HoldReleaseHoldStartsTheCountAgain) {
    MountGuards();
    const float hold = Debug().RequiredHold();
    ASSERT_EQ(hold, services::GuardsBuilder::kHoldSeconds);
    EXPECT_FALSE(ConsoleOpen());
    ASSERT_TRUE(DebugArea().OnPointerDown(0));
    StepFor(hold - 0.5);
    DebugArea().Release();
    // Gives the game one frame with the spot released before it is pressed again.
    Step();
    ASSERT_TRUE(DebugArea().OnPointerDown(0));
    StepFor(hold - 0.5);
    EXPECT_FALSE(ConsoleOpen()) << "two holds shorter than the hold time do not add up";
    // This second hold now totals the hold time plus 0.1 seconds, so it opens the console without
    // help from the first.
    StepFor(0.6);
    EXPECT_TRUE(ConsoleOpen());
    EXPECT_TRUE(Debug().IsDebugging);
    DebugArea().Release();
}

// A script holds the spot as a finger would: too short leaves the console closed, long enough
// opens it.
TEST_F(GuardsTest, AScriptsHoldOfTheSpotOpensTheConsole) {
    MountGuards();
    const float hold = Debug().RequiredHold();
    runner::ScriptError error{};
    // The wait after each hold lets a few more frames run before the console's state is checked.
    auto shortHold = runner::Script::Parse("hold DebugArea " + std::to_string(hold - 0.5f) + "\nwait 0.2\n", &error);
    auto longHold = runner::Script::Parse("hold DebugArea " + std::to_string(hold + 0.3f) + "\nwait 0.2\n", &error);
    ASSERT_TRUE(shortHold && longHold) << error.message;
    ASSERT_EQ(harness->Play(*shortHold), 0);
    EXPECT_FALSE(ConsoleOpen());
    ASSERT_EQ(harness->Play(*longHold), 0);
    EXPECT_TRUE(ConsoleOpen());
    DebugConsole::Of(engine()).Close();
}

// With a duration of 0 the minimum hold time takes over. The press is checked 0.1 seconds before
// that minimum, then 0.2 seconds later, which is 0.1 past it.
TEST_F(GuardsTest, AnUnsetHoldTimeNeverOpensTheConsoleOnATap) {
    MountGuards();
    Debug().HoldDuration = 0;
    ASSERT_TRUE(DebugArea().Tap());
    StepFor(0.5);
    EXPECT_FALSE(ConsoleOpen()) << "a tap";
    ASSERT_TRUE(DebugArea().OnPointerDown(0));
    StepFor(services::DebugManager::kMinimumHoldSeconds - 0.1);
    EXPECT_FALSE(ConsoleOpen());
    StepFor(0.2);
    EXPECT_TRUE(ConsoleOpen()) << "the minimum hold";
    DebugArea().Release();
    DebugConsole::Of(engine()).Close();
    ASSERT_TRUE(DebugArea().OnPointerDown(0));
    StepFor(services::DebugManager::kMinimumHoldSeconds + 0.1);
    EXPECT_TRUE(ConsoleOpen()) << "a console closed again opens on the next long hold";
}

}  // namespace
}  // namespace servicestest

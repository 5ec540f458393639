// The window's frame figures: counted once the scene has settled, the median, the 99th
// percentile by nearest rank and the slowest frame with what it spent its time on.
#include <gtest/gtest.h>

#include "window/FrameTimes.h"

namespace {

using window::FrameCost;
using window::FrameTimes;

TEST(FrameTimes, TheScenesStartUpIsNotCountedAndTheSlowestFrameSaysWhatItDid) {
    FrameTimes times;
    times.Add({200, 0, 0, 0}, 0.5);  // the scene building behind the loading panel
    for (int i = 1; i <= 100; ++i) times.Add({static_cast<double>(i) / 10, 2, 1, 0.5}, 6);
    times.Add({40, 20, 3, 1}, 9);  // the stall a player feels
    EXPECT_EQ(times.Count(), 101);
    EXPECT_NEAR(times.Percentile(50), 5.1 + 3.5, 1e-9);
    EXPECT_NEAR(times.Percentile(99), 10.0 + 3.5, 1e-9);
    EXPECT_EQ(times.Summary(),
              "Frames: 101, median 8.6 ms, 99th percentile 13.5 ms, slowest 64.0 ms (frame 102: game 40.0 ms, "
              "scene 20.0 ms, interface 3.0 ms, present 1.0 ms)");
}

TEST(FrameTimes, NoCountedFrameSaysSo) {
    FrameTimes times;
    times.Add({10, 0, 0, 0}, 1);
    EXPECT_EQ(times.Summary(), "Frames: 0");
}

}  // namespace

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

// The window says at its close how its frames went, once its scene has settled: the frames
// of 10 s of the sandbox less its first 5 s.
TEST(FrameTimes, TheWindowLogsItsFramesWhenItCloses) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("toystore-frames-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen ") + TOYSTORE_BIN + " --scene Sandbox --data-dir " +
                            (dir / "data").string() + " --screenshot " + (dir / "shot.png").string() +
                            " --frames 300 --width 320 --height 180 > " + (dir / "log.txt").string() + " 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream logFile(dir / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    fs::remove_all(dir);
    if (WEXITSTATUS(rc) == 3) GTEST_SKIP() << "no OpenGL context here: " << log;
    ASSERT_EQ(WEXITSTATUS(rc), 0) << log;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m,
                                  std::regex(R"(Frames: (\d+), median [\d.]+ ms, 99th percentile [\d.]+ ms, slowest [\d.]+ )"
                                             R"(ms \(frame \d+: game [\d.]+ ms, scene [\d.]+ ms, interface [\d.]+ ms, present)")))
        << log;
    const int counted = std::stoi(m[1]);
    EXPECT_GT(counted, 140);
    EXPECT_LT(counted, 160);
}

}  // namespace

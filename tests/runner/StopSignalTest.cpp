// SIGTERM and SIGINT end the game as its quit does: what is saved only at a quit (the furniture's
// layout file) is on disk afterwards, the log says why the game stopped, and the exit status is
// 128 + the signal's number.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class StopSignalTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("toystore-stop-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(StopSignalTest, TheGameSavesAndQuits) {
    const int signal = GetParam();
    const fs::path data = dir / "data", log = dir / "log.txt";
    const std::string command = std::string("exec ") + TOYSTORE_BIN + " --headless --demo --days 30 --data-dir '" +
                                data.string() + "' > /dev/null 2> '" + log.string() + "'";
    std::vector<const char*> argv = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv.data()), environ), 0);
    // Once the store has saved its boxes the game is playing in the shop.
    for (int i = 0; i < 600 && !platform::Files::Exists(data / "PlacedItems.json"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(platform::Files::Exists(data / "PlacedItems.json"));
    EXPECT_FALSE(platform::Files::Exists(data / "rack_save_data.json")) << "written only at a quit";
    ASSERT_EQ(::kill(pid, signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_TRUE(platform::Files::Exists(data / "rack_save_data.json")) << "the quit's save";
    EXPECT_FALSE(platform::Files::Exists(data / "save-journal.json"));
    EXPECT_NE(platform::Files::ReadAllText(log).value_or("").find("Stopped by signal " + std::to_string(signal)),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT));

}  // namespace

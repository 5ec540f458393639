// The working day as the bot plays it from data/bots/day.txt: it stocks the metal rack, opens
// the store at the board, and its expect lines check what customers took and that the street
// is empty after 9 PM. A failing expect line fails the run.
#include <gtest/gtest.h>

#include "platform/ContentFolder.h"
#include "platform/Log.h"
#include "runner/Script.h"
#include "tests/day/DayFixture.h"

namespace daytest {
namespace {

TEST_F(DayTest, TheBotsWorkingDayRunsToNinePMWithEveryExpectLineHolding) {
    runner::ScriptError error{};
    auto script = runner::Script::Load(platform::ContentFolder::File("bots/day.txt").string(), &error);
    ASSERT_TRUE(script) << error.line << ": " << error.message;
    platform::LogCapture log;
    Open().engine().LoadScene(startup::FirstSceneName());
    Step();
    EXPECT_EQ(Open().Play(*script), 0);
    EXPECT_FALSE(log.Contains(platform::LogLevel::Error, "script line"));
    EXPECT_TRUE(log.Contains("The street is empty; 3 customer(s) still inside"));
    EXPECT_EQ(Prefs().GetInt(TimerScript::kShopOpenKey), 0);
    EXPECT_EQ(UnitsOnShelves() + UnitsCarried(), 12 + 20);
}

}  // namespace
}  // namespace daytest

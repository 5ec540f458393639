#include <gtest/gtest.h>

#include "runner/CommandLine.h"
#include "runner/Script.h"

using namespace runner;

TEST(ScriptTest, ParsesEveryCommand) {
    ScriptError error{};
    auto script = Script::Parse(
        "# a comment\n\nwait 1.5\nframes 2\npress CF2-Panel\ntap 10 20\ndrag 1 2 3 4\ndrag 1 2 3 4 0.5\n"
        "move 0 1 2\nlook 30 -10\nset-pref string ShopName My Toy Shop\nset-pref float price0 1.25\n"
        "log hello there\nquit\n",
        &error);
    ASSERT_TRUE(script) << error.message;
    ASSERT_EQ(script->commands.size(), 12u);
    EXPECT_EQ(script->commands[0].line, 3);
    EXPECT_EQ(script->commands[2].text, "CF2-Panel");
    EXPECT_EQ(script->commands[8].value, "My Toy Shop");
    EXPECT_EQ(script->commands[8].text, "ShopName");
    EXPECT_EQ(script->commands[10].text, "hello there");
}

TEST(ScriptTest, RepeatWritesTheCommandOutAsManyTimes) {
    ScriptError error{};
    auto script = Script::Parse("wait 1\nrepeat 3 press PlaceBtn\nlog done\n", &error);
    ASSERT_TRUE(script) << error.message;
    ASSERT_EQ(script->commands.size(), 5u);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(script->commands[i].kind, ScriptCommand::Kind::Press);
        EXPECT_EQ(script->commands[i].text, "PlaceBtn");
        EXPECT_EQ(script->commands[i].line, 2);
    }
}

TEST(ScriptTest, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"wait 1\njump 3\n", 2, "unknown command 'jump'"},
        {"wait\n", 1, "usage: wait SECONDS"},
        {"wait soon\n", 1, "'soon' is not a number"},
        {"wait -1\n", 1, "negative"},
        {"tap 1\n", 1, "usage: tap X Y"},
        {"drag 1 2 3 4 5 6\n", 1, "usage: drag"},
        {"press\n", 1, "usage: press"},
        {"set-pref bool x 1\n", 1, "usage: set-pref"},
        {"set-pref int cash 4.5\n", 1, "not a whole number"},
        {"set-pref int cash 99999999999\n", 1, "not a whole number"},
        {"set-pref float price nan\n", 1, "not a number"},
        {"# fine\n\nlook 1 inf\n", 3, "not a number"},
        {"repeat 0 wait 1\n", 1, "usage: repeat"},
        {"repeat three wait 1\n", 1, "usage: repeat"},
        {"repeat 2\n", 1, "usage: repeat"},
        {"repeat 2 repeat 2 wait 1\n", 1, "not another repeat"},
        {"wait 1\nrepeat 2 fly\n", 2, "unknown command 'fly'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptError error{};
        EXPECT_FALSE(Script::Parse(c.text, &error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(CommandLineTest, OptionsAndErrors) {
    std::string error;
    auto o = ParseCommandLine({"--headless", "--seed", "7", "--frame-time", "0.02", "--seconds", "12",
                               "--data-dir", "/tmp/x", "--dump-state", "s.json", "--script", "a.txt"},
                              &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_FLOAT_EQ(o->frameTime, 0.02f);
    EXPECT_DOUBLE_EQ(*o->seconds, 12);
    EXPECT_EQ(*o->dataDir, "/tmp/x");

    for (auto bad : std::vector<std::vector<std::string>>{{"--fly"},
                                                          {"--seed"},
                                                          {"--seed", "x"},
                                                          {"--frame-time", "0"},
                                                          {"--seconds", "-3"},
                                                          {"--data-dir"}}) {
        EXPECT_FALSE(ParseCommandLine(bad, &error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

/*
 * Checks the two parsers that run before any play: script text turned into a list of commands, and
 * program arguments turned into options. Both return an empty result on bad input and describe the
 * problem through an error pointer, so each test asserts success before it reads the result. The
 * script tests follow one path, from text through commands, nested repeat bodies and converted
 * arguments to the refusals, which carry a line and a message. The option tests cover both ways of
 * passing a value, then the start time, which has a parser of its own. Nothing here runs a command
 * or starts the game.
 */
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
    // A failed parse leaves nothing to dereference, so the test has to stop here and not merely
    // record the failure.
    ASSERT_TRUE(script) << error.message;
    // The text has fourteen lines; the comment and the blank line yield no command, which leaves
    // twelve.
    ASSERT_EQ(script->commands.size(), 12u);
    // Skipped lines still count towards the line number: the first command, wait, stands on the
    // third line of the text.
    EXPECT_EQ(script->commands[0].line, 3);
    EXPECT_EQ(script->commands[2].text, "CF2-Panel");
    // The last argument of a string setting runs to the end of the line, so a value may hold
    // spaces without quotes. The key is a single word and lands in text.
    EXPECT_EQ(script->commands[8].value, "My Toy Shop");
    EXPECT_EQ(script->commands[8].text, "ShopName");
    EXPECT_EQ(script->commands[10].text, "hello there");
}

TEST(ScriptTest, RepeatKeepsItsBodyOnceWhateverItsCount) {
    ScriptError error{};
    auto script = Script::Parse(
        "wait 1\nrepeat 3 press PlaceBtn\nrepeat 100\npress PlaceBtn\nrepeat 10000\nlog x\nend\nwait 0.2\nend\n",
        &error);
    ASSERT_TRUE(script) << error.message;
    // Three top-level commands: the wait, the one-line repeat and the block. What a block contains
    // is reachable only through its body.
    ASSERT_EQ(script->commands.size(), 3u);
    const ScriptCommand& one = script->commands[1];
    EXPECT_EQ(one.kind, ScriptCommand::Kind::Repeat);
    EXPECT_EQ(one.count, 3);
    ASSERT_EQ(one.body.size(), 1u);
    EXPECT_EQ(one.body[0].text, "PlaceBtn");
    // The one-line form has no line of its own for the body, so the repeated command carries the
    // line of its repeat.
    EXPECT_EQ(one.body[0].line, 2);
    const ScriptCommand& block = script->commands[2];
    EXPECT_EQ(block.count, 100);
    // The inner repeat counts as one entry between the press and the wait, whatever its count of
    // 10000.
    ASSERT_EQ(block.body.size(), 3u);
    EXPECT_EQ(block.body[1].kind, ScriptCommand::Kind::Repeat);
    EXPECT_EQ(block.body[1].body[0].line, 6);
    // The total multiplies through the nesting and leaves the repeats themselves out: 1 wait, 3
    // presses, then 100 rounds of a press, 10000 logs and a wait, which makes 1,000,204. It is
    // worked out from the counts, with no copies of the bodies.
    EXPECT_EQ(script->CommandsRun(), 1 + 3 + 100 * (1 + 10000 + 1));
}

TEST(ScriptTest, AScriptOfManyLargeRepeatsIsRefusedAtLoadNotWrittenOut) {
    // About 100 KB of "repeat 10000 log ...": fifty million commands if written out.
    std::string text;
    while (text.size() < 100000) text += "repeat 10000 log the bot counts\n";
    ScriptError error{};
    // The refusal concerns the total the script would run, since each single repeat here is within
    // the allowed count. The limit cannot be below the 1,000,204 commands that the nested repeat
    // test needs accepted.
    EXPECT_FALSE(Script::Parse(text, &error));
    EXPECT_NE(error.message.find("would run more than"), std::string::npos) << error.message;
}

TEST(ScriptTest, ArgumentsAreConvertedOnceAtLoad) {
    ScriptError error{};
    auto script = Script::Parse(
        "set-pref int cash -7\nset-pref float price0 1.25\nframes 12\nexpect pref float price0 1.25\n"
        "expect pref missing nothing\nexpect ui CashText text \"$40.00\"\nexpect ui PlaceBtn hidden\n"
        "expect world shelves.key=2243.count 12\nexpect world scene level0\nwalk-to Metal Rack\n",
        &error);
    ASSERT_TRUE(script) << error.message;
    const auto& c = script->commands;
    EXPECT_EQ(c[0].intValue, -7);
    EXPECT_FLOAT_EQ(c[1].floatValue, 1.25f);
    EXPECT_EQ(c[2].count, 12);
    // Exact comparison works because 1.25 has an exact binary form, in float as in double.
    EXPECT_EQ(c[3].expectation.value, 1.25);
    // The word missing takes the place of a type: the line names a key and no value, and adding
    // one is a usage error.
    EXPECT_EQ(c[4].expectation.prefType, "missing");
    EXPECT_EQ(c[5].expectation.subject, Expectation::Subject::UiText);
    // The quotes in the script only delimit the text and are not part of the expected value.
    EXPECT_EQ(c[5].expectation.value, "$40.00");
    EXPECT_EQ(c[6].expectation.subject, Expectation::Subject::UiHidden);
    EXPECT_EQ(c[7].expectation.name, "shelves.key=2243.count");
    // An unquoted 12 becomes a number, while the bare word level0 below stays text.
    EXPECT_EQ(c[7].expectation.value, 12);
    EXPECT_EQ(c[8].expectation.value, "level0") << "a bare word is text";
    EXPECT_EQ(c[9].kind, ScriptCommand::Kind::WalkTo);
    EXPECT_EQ(c[9].text, "Metal Rack");
    // The last word is the duration and everything before it is the name, so names with spaces
    // need no quotes. A single word cannot serve as both, which is why "hold 3" is a usage error.
    auto hold = Script::Parse("hold Make Candy Btn 2.5\n", &error);
    ASSERT_TRUE(hold) << error.message;
    EXPECT_EQ(hold->commands[0].kind, ScriptCommand::Kind::Hold);
    EXPECT_EQ(hold->commands[0].text, "Make Candy Btn");
    EXPECT_FLOAT_EQ(hold->commands[0].numbers[0], 2.5f);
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
        {"wait 1\nrepeat 2\nwait 1\n", 2, "has no 'end'"},
        {"wait 1\nend\n", 2, "'end' without a repeat"},
        {"repeat 2\nend\n", 2, "empty"},
        {"repeat 2\nrepeat 2\nrepeat 2\nrepeat 2\nrepeat 2\nrepeat 2\nrepeat 2\nrepeat 2\nrepeat 2\n", 9,
         "nest at most"},
        {"frames 1e30\n", 1, "out of range"},
        {"frames 1.5\n", 1, "whole number"},
        {"wait 1e9\n", 1, "out of range"},
        {"move 2 0 1\n", 1, "out of range"},
        {"tap 1e12 0\n", 1, "out of range"},
        {"set-pref float k 1e40\n", 1, "out of a number's range"},
        {"walk-to\n", 1, "usage: walk-to NAME"},
        {"hold MakeBtn\n", 1, "usage: hold NAME SECONDS"},
        {"hold Make Btn soon\n", 1, "'soon' is not a number"},
        {"hold MakeBtn 1e6\n", 1, "out of range"},
        {"hold 3\n", 1, "usage: hold NAME SECONDS"},
        {"aim  \n", 1, "usage: aim NAME"},
        {"tap-object\n", 1, "usage: tap-object NAME"},
        {"expect\n", 1, "usage: expect"},
        {"expect pref bool x 1\n", 1, "usage: expect"},
        {"expect pref int cash lots\n", 1, "not a whole number"},
        {"expect pref missing cash 4\n", 1, "usage: expect"},
        {"expect ui PlaceBtn sideways\n", 1, "usage: expect"},
        {"expect ui PlaceBtn visible now\n", 1, "usage: expect"},
        {"expect world cash\n", 1, "usage: expect"},
        {"repeat 2 repeat 2 wait 1\n", 1, "not another repeat"},
        {"wait 1\nrepeat 2 fly\n", 2, "unknown command 'fly'"},
    };
    // The reported line depends on the mistake: a repeat without an end is reported where it
    // opens, an empty one at its end, and too deep nesting at the ninth repeat, before the absent
    // ends matter. Messages are matched by a fragment, so their wording may grow around it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh error for each case keeps a line or message from the case before from satisfying
        // the checks.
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
    EXPECT_FALSE(o->gles);
    EXPECT_TRUE(ParseCommandLine({"--gles"}, &error)->gles);

    // Refused are unknown options, absent or empty values, numbers out of range, a value given to
    // a plain switch, and dates or hours that do not exist, such as 30 February.
    for (auto bad : std::vector<std::vector<std::string>>{{"--fly"},
                                                          {"--seed"},
                                                          {"--seed", "x"},
                                                          {"--frame-time", "0"},
                                                          {"--seconds", "-3"},
                                                          {"--data-dir"},
                                                          {"--data-dir="},
                                                          {"--headless=yes"},
                                                          {"--gles=1"},
                                                          {"--start-time", "yesterday"},
                                                          {"--start-time=2025-02-30T00:00:00Z"},
                                                          {"--start-time", "2025-01-06T25:00:00Z"}}) {
        EXPECT_FALSE(ParseCommandLine(bad, &error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLineTest, EveryValueOptionAlsoTakesItsValueAfterAnEqualsSign) {
    std::string error;
    auto o = ParseCommandLine({"--seed=7", "--frame-time=0.02", "--seconds=12", "--data-dir=/tmp/x",
                               "--dump-state=s.json", "--script=a.txt", "--scene=Sandbox", "--screenshot=p.png",
                               "--frames=3", "--width=640", "--height=480", "--start-time=2024-12-31T23:59:30Z"},
                              &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->seed, 7u);
    EXPECT_FLOAT_EQ(o->frameTime, 0.02f);
    EXPECT_DOUBLE_EQ(*o->seconds, 12);
    EXPECT_EQ(*o->dataDir, "/tmp/x");
    EXPECT_EQ(*o->dumpState, "s.json");
    EXPECT_EQ(*o->script, "a.txt");
    EXPECT_EQ(*o->scene, "Sandbox");
    EXPECT_EQ(*o->screenshot, "p.png");
    EXPECT_EQ(o->frames, 3);
    EXPECT_EQ(o->width, 640);
    EXPECT_EQ(o->height, 480);
    EXPECT_EQ(o->startTime, *platform::DateTime::Make(2024, 12, 31, 23, 59, 30));
}

TEST(CommandLineTest, StartTimeReadsIso8601) {
    struct Case {
        const char* text;
        std::optional<platform::DateTime> expected;
    } cases[] = {
        {"2025-03-07T14:05:09Z", platform::DateTime::Make(2025, 3, 7, 14, 5, 9)},
        {"2025-03-07T14:05:09", platform::DateTime::Make(2025, 3, 7, 14, 5, 9)},
        {"2025-03-07 14:05:09", platform::DateTime::Make(2025, 3, 7, 14, 5, 9)},
        {"2025-03-07", platform::DateTime::Make(2025, 3, 7)},
        {"2025-3-7", std::nullopt},
        {"2025-03-07T14:05", std::nullopt},
        {"2025-03-07T14:05:09+02:00", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"", std::nullopt},
    };
    // An empty optional stands for a refusal, so one comparison covers both outcomes. The T may be
    // a space and the Z may be left out, but the digits must be padded, a time needs its seconds
    // and an offset is refused.
    for (const Case& c : cases) EXPECT_EQ(ParseStartTime(c.text), c.expected) << c.text;
    // No arguments at all is a valid command line, and the error pointer may be null.
    EXPECT_EQ(ParseCommandLine({}, nullptr)->startTime, DefaultStartTime());
}

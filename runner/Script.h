#pragma once
// The headless runner's script: one player action per line, for tests, QA, replays and the bot.
//
//   # comment
//   wait 1.5                      seconds (real time: they pass while an ad holds the game still)
//   background 600                the player switches away: the game pauses, the wall clock
//                                 moves on this many seconds, the game resumes
//   frames 3                      whole frames
//   press TapButton               a UI element by name (the rest of the line)
//   hold MakeCottonCandyBtn 6     a button held down for seconds, then let go
//   tap 960 540                   a touch at a screen point
//   drag 100 500 400 500 0.5      a touch moved from one point to another over seconds
//   move 0 1 2.0                  hold the movement stick (x, y) for seconds
//   look 30 -10                   turn the view by a drag of this many pixels
//   walk-to MetalRackRow3         walk along the navigation mesh until the object is in reach
//   aim TrashCan                  turn the view onto the object
//   tap-object StarterBoxBalls    a tap at the object's point on the screen
//   set-pref int cash 40          write a settings-store value (int|float|string)
//   expect pref int cash 40       stop the run (exit 1) unless the value is as written
//   expect ui PlaceBtn visible    ... unless the element is visible / hidden / shows the text
//   expect ui CashText text "$40.00"
//   expect world cash 40.00       ... unless the dump's world field holds the value
//   log any text                  print a line into the run's log
//   repeat 12 press PlaceBtn      one command several times
//   repeat 3                      a block of lines several times, up to its "end"
//   end
//   quit                          stop the run here
//
// Every argument is converted and range-checked when the script is read, so a bad line stops
// the run before it starts, with its number. A repeat is not written out: the player walks its
// body as often as it says, so a short script of large counts stays small in memory.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace runner {

// What an expect line checks.
struct Expectation {
    enum class Subject { Pref, UiVisible, UiHidden, UiText, World } subject = Subject::Pref;
    std::string prefType;          // int, float, string, or "missing" for an absent key
    std::string name;              // key, element name, or world field path ("shelves.key=2243.count")
    nlohmann::ordered_json value;  // the expected value, typed
    std::string written;           // the value as the line wrote it, for the message
};

struct ScriptCommand {
    enum class Kind {
        Wait,
        Background,
        Frames,
        Press,
        Hold,
        Type,
        Tap,
        Drag,
        Move,
        Look,
        WalkTo,
        Aim,
        TapObject,
        SetPref,
        Expect,
        Log,
        Repeat,
        Quit
    } kind;
    int line = 0;
    std::vector<float> numbers;  // converted and range-checked at load
    int count = 0;               // frames, repeat
    std::string text;            // element or object name, log text, pref key
    std::string prefType;        // set-pref: int, float or string
    std::string value;           // set-pref: the value as written; type: the text
    int intValue = 0;            // set-pref int, converted at load
    float floatValue = 0;        // set-pref float, converted at load
    Expectation expectation;
    std::vector<ScriptCommand> body;  // repeat: the commands repeated
};

struct ScriptError {
    int line;
    std::string message;
};

struct Script {
    // Limits that keep a script's load and run bounded whatever its text says.
    static constexpr int kMaxRepeat = 10000;
    static constexpr int kMaxNesting = 8;
    static constexpr int64_t kMaxCommandsRun = 10'000'000;
    static constexpr int kMaxFrames = 1'000'000;
    static constexpr float kMaxSeconds = 86400;
    static constexpr float kMaxBackgroundSeconds = 30 * 86400;  // a month away from the game

    std::vector<ScriptCommand> commands;

    // Parses the whole text; the first bad line is reported with its number and nothing runs.
    static std::optional<Script> Parse(const std::string& text, ScriptError* error);
    static std::optional<Script> Load(const std::string& path, ScriptError* error);

    // The commands a run of the script goes through, repeats counted out (saturating).
    int64_t CommandsRun() const;
};

}  // namespace runner

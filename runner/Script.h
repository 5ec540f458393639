#pragma once
// The headless runner's script: one player action per line, for tests, QA and replays.
//
//   # comment
//   wait 1.5                      seconds of game time
//   frames 3                      whole frames
//   press TapButton               a UI element by name (the rest of the line)
//   tap 960 540                   a touch at a screen point
//   drag 100 500 400 500 0.5      a touch moved from one point to another over seconds
//   move 0 1 2.0                  hold the movement stick (x, y) for seconds
//   look 30 -10                   turn the view by a drag of this many pixels
//   set-pref int cash 40          write a settings-store value (int|float|string)
//   log any text                  print a line into the run's log
//   repeat 12 press PlaceBtn      one command several times
//   quit                          stop the run here
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct ScriptCommand {
    enum class Kind { Wait, Frames, Press, Tap, Drag, Move, Look, SetPref, Log, Quit } kind;
    int line = 0;
    std::vector<float> numbers;
    std::string text;      // element name, log text, pref key
    std::string prefType;  // int, float or string
    std::string value;     // pref value as written
};

struct ScriptError {
    int line;
    std::string message;
};

struct Script {
    std::vector<ScriptCommand> commands;
    // Parses the whole text; the first bad line is reported with its number and nothing runs.
    static std::optional<Script> Parse(const std::string& text, ScriptError* error);
    static std::optional<Script> Load(const std::string& path, ScriptError* error);
};

}  // namespace runner

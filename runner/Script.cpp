/*
 * Turns script text into a list of typed commands, or into one error with a line number. Parser
 * takes the lines in order: it handles repeat and end itself and hands other lines to
 * ParseCommand, where the first word picks the reader for the rest. Whatever rejects a line throws
 * LineError, which Script::Parse catches and turns into the ScriptError for its caller. Finish has
 * to come after the last line, since a missing end and the total of commands show only then.
 */
#include "runner/Script.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/Files.h"

namespace runner {
namespace {

using Kind = ScriptCommand::Kind;

// Screen points and look drags far beyond any screen are typing errors, not gestures.
constexpr float kMaxPixels = 100000;

struct Range {
    float min, max;
};

// Commands of numbers only: how many, and the range of each (the last repeats for the rest).
struct Shape {
    Kind kind;
    size_t minNumbers, maxNumbers;
    const char* usage;
    // Needs at least one entry: ParseNumbers takes size() - 1 as the index of the last.
    std::vector<Range> ranges;
};

const std::map<std::string, Shape>& Shapes() {
    static const Range seconds{0, Script::kMaxSeconds}, pixels{-kMaxPixels, kMaxPixels}, stick{-1, 1};
    static const std::map<std::string, Shape> shapes = {
        {"wait", {Kind::Wait, 1, 1, "wait SECONDS", {seconds}}},
        {"background", {Kind::Background, 1, 1, "background SECONDS", {{0, Script::kMaxBackgroundSeconds}}}},
        {"frames", {Kind::Frames, 1, 1, "frames COUNT", {{0, static_cast<float>(Script::kMaxFrames)}}}},
        {"tap", {Kind::Tap, 2, 2, "tap X Y", {pixels}}},
        {"drag", {Kind::Drag, 4, 5, "drag X1 Y1 X2 Y2 [SECONDS]", {pixels, pixels, pixels, pixels, seconds}}},
        {"move", {Kind::Move, 3, 3, "move X Y SECONDS", {stick, stick, seconds}}},
        {"look", {Kind::Look, 2, 2, "look DX DY", {pixels}}},
    };
    return shapes;
}

// Commands that take the name of a UI element or scene object: the rest of the line.
const std::map<std::string, Kind>& NamedCommands() {
    static const std::map<std::string, Kind> named = {
        {"press", Kind::Press}, {"walk-to", Kind::WalkTo}, {"aim", Kind::Aim}, {"tap-object", Kind::TapObject}};
    return named;
}

// A float in range, or why not. Underflow counts as out of range: the store could not keep
// the value as written.
std::optional<std::string> ToFloat(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    if (ec == std::errc::result_out_of_range) return "'" + word + "' is out of a number's range";
    // from_chars accepts inf and nan, so isfinite has to turn them away; the ptr test rejects a
    // word with a tail, such as 1.5s.
    if (ec != std::errc() || ptr != end || !std::isfinite(out)) return "'" + word + "' is not a number";
    return std::nullopt;
}

// Unlike in ToFloat, a number too large for an int gets the same message as a word that is no
// number. 3.0 fails too, as the reading stops at the dot.
std::optional<std::string> ToInt(const std::string& word, int& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    if (ec != std::errc() || ptr != end) return "'" + word + "' is not a whole number";
    return std::nullopt;
}

std::string Trim(const std::string& s) {
    // Dropping \r lets a text with Windows line ends parse like any other, as getline cuts only at
    // \n.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Takes everything left on the line, so it has to be the last read from the stream. Blanks inside
// the text stay; with nothing left the result is empty.
std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    return Trim(rest);
}

// A quoted text loses its quotes; anything else is taken as written.
std::string Unquote(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// A bad line; the line is the one being read unless the error names another.
class LineError {
public:
    explicit LineError(std::string m, int l = 0) : message(std::move(m)), line(l) {}
    std::string message;
    int line;
};

void ParseNumbers(std::istringstream& in, const Shape& shape, ScriptCommand& cmd) {
    std::string arg;
    while (in >> arg) {
        float v = 0;
        if (auto why = ToFloat(arg, v)) throw LineError(*why + "; usage: " + shape.usage);
        // The count of numbers read so far picks the range. For drag the fifth number has index 4,
        // the seconds; for tap the second has index 1, cut to 0, the one pixel range. A surplus
        // number is held to the last range, and the count check after the loop rejects it.
        const Range& r = shape.ranges[std::min(cmd.numbers.size(), shape.ranges.size() - 1)];
        if (v < r.min && r.min == 0) throw LineError("'" + arg + "': a negative duration makes no sense");
        if (v < r.min || v > r.max)
            throw LineError(fmt::format("'{}' is out of range ({} to {}); usage: {}", arg, r.min, r.max, shape.usage));
        cmd.numbers.push_back(v);
    }
    if (cmd.numbers.size() < shape.minNumbers || cmd.numbers.size() > shape.maxNumbers)
        throw LineError(std::string("usage: ") + shape.usage);
    if (cmd.kind == Kind::Frames) {
        // 2.5 differs from its floor and is refused. The range check has already capped the value
        // at kMaxFrames, and a float holds whole numbers up to there exactly, so the cast loses
        // nothing.
        if (cmd.numbers[0] != std::floor(cmd.numbers[0])) throw LineError("usage: frames COUNT (a whole number)");
        cmd.count = static_cast<int>(cmd.numbers[0]);
    }
}

// The type and the key end at a blank, so a key cannot contain one; the value is the rest of the
// line, with any quotes kept. A string value may be empty, while an empty int or float fails its
// conversion.
void ParseSetPref(std::istringstream& in, ScriptCommand& cmd) {
    in >> cmd.prefType >> cmd.text;
    cmd.value = Rest(in);
    if (cmd.text.empty() || (cmd.prefType != "int" && cmd.prefType != "float" && cmd.prefType != "string"))
        throw LineError("usage: set-pref int|float|string KEY VALUE");
    if (cmd.prefType == "int") {
        if (auto why = ToInt(cmd.value, cmd.intValue)) throw LineError(*why);
    } else if (cmd.prefType == "float") {
        if (auto why = ToFloat(cmd.value, cmd.floatValue)) throw LineError(*why);
    }
}

// Fills cmd.expectation: value holds what to compare with, converted to its type, and written
// keeps the words for a message. Visible, hidden and missing leave value null, as the subject or
// prefType says it all.
void ParseExpect(std::istringstream& in, ScriptCommand& cmd) {
    static const char* kUsage =
        "usage: expect pref int|float|string KEY VALUE, expect pref missing KEY, "
        "expect ui NAME visible|hidden|text \"TEXT\", expect world FIELD VALUE";
    Expectation& e = cmd.expectation;
    std::string subject;
    in >> subject;
    if (subject == "pref") {
        in >> e.prefType >> e.name;
        e.written = Rest(in);
        if (e.name.empty()) throw LineError(kUsage);
        if (e.prefType == "int") {
            int v = 0;
            if (auto why = ToInt(e.written, v)) throw LineError(*why);
            e.value = v;
        } else if (e.prefType == "float") {
            float v = 0;
            if (auto why = ToFloat(e.written, v)) throw LineError(*why);
            e.value = v;
        } else if (e.prefType == "string") {
            e.value = Unquote(e.written);
        } else if (e.prefType == "missing" && e.written.empty()) {
            e.written = "missing";
        } else {
            throw LineError(kUsage);
        }
        e.subject = Expectation::Subject::Pref;
    } else if (subject == "ui") {
        std::string state;
        in >> e.name >> state;
        e.written = Rest(in);
        if (state == "visible" || state == "hidden") {
            if (!e.written.empty()) throw LineError(kUsage);
            e.written = state;
            e.subject = state == "visible" ? Expectation::Subject::UiVisible : Expectation::Subject::UiHidden;
        } else if (state == "text") {
            e.subject = Expectation::Subject::UiText;
            // The quotes have to come off before the next line puts "text " in front, or Unquote
            // would no longer find one at the start.
            e.value = Unquote(e.written);
            e.written = "text " + e.written;
        } else {
            throw LineError(kUsage);
        }
        if (e.name.empty()) throw LineError(kUsage);
    } else if (subject == "world") {
        in >> e.name;
        e.written = Rest(in);
        if (e.name.empty() || e.written.empty()) throw LineError(kUsage);
        // A number, true, false, null or a quoted text as JSON writes it; any other word is text.
        e.value = nlohmann::ordered_json::parse(e.written, nullptr, false);
        // With exceptions off, a text that is no JSON comes back as discarded. So 40.00 becomes a
        // number, while Open, or 007 with its leading zeros, is kept as text.
        if (e.value.is_discarded()) e.value = e.written;
        e.subject = Expectation::Subject::World;
    } else {
        throw LineError(kUsage);
    }
}

// One command from one line (a repeat's one-line form included).
ScriptCommand ParseCommand(const std::string& line, int lineNo) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    // The braces matter: kind has no default of its own and would otherwise be left unset.
    ScriptCommand cmd{};
    cmd.line = lineNo;
    if (auto it = Shapes().find(word); it != Shapes().end()) {
        cmd.kind = it->second.kind;
        ParseNumbers(in, it->second, cmd);
    } else if (auto named = NamedCommands().find(word); named != NamedCommands().end()) {
        cmd.kind = named->second;
        cmd.text = Rest(in);
        if (cmd.text.empty()) throw LineError("usage: " + word + " NAME");
    } else if (word == "hold") {
        // hold NAME SECONDS: the name is everything before the last word.
        cmd.kind = Kind::Hold;
        const std::string rest = Rest(in);
        // For "Candy Machine 6" the last blank splits off 6 and leaves the name Candy Machine. A
        // single word has no blank and gets the usage.
        const size_t split = rest.find_last_of(" \t");
        if (split == std::string::npos) throw LineError("usage: hold NAME SECONDS");
        cmd.text = Trim(rest.substr(0, split));
        const std::string seconds = rest.substr(split + 1);
        float v = 0;
        if (cmd.text.empty()) throw LineError("usage: hold NAME SECONDS");
        if (auto why = ToFloat(seconds, v)) throw LineError(*why + "; usage: hold NAME SECONDS");
        if (v < 0 || v > Script::kMaxSeconds)
            throw LineError(fmt::format("'{}' is out of range (0 to {}); usage: hold NAME SECONDS", seconds,
                                        Script::kMaxSeconds));
        cmd.numbers.push_back(v);
    } else if (word == "type") {
        // type NAME TEXT: the field's name, then the text to type, the rest of the line.
        cmd.kind = Kind::Type;
        in >> cmd.text;
        if (cmd.text.empty()) throw LineError("usage: type NAME TEXT");
        cmd.value = Rest(in);
    } else if (word == "log") {
        cmd.kind = Kind::Log;
        cmd.text = Rest(in);
    } else if (word == "set-pref") {
        cmd.kind = Kind::SetPref;
        ParseSetPref(in, cmd);
    } else if (word == "expect") {
        cmd.kind = Kind::Expect;
        ParseExpect(in, cmd);
    } else if (word == "quit") {
        cmd.kind = Kind::Quit;
    } else {
        throw LineError("unknown command '" + word + "'");
    }
    return cmd;
}

// A count below 1 must not get through: ScriptPlayer::NextCommand plays a body once before it
// looks at the passes left, so 0 would still run it once. ToInt returns a message on failure,
// which counts as true here.
int RepeatCount(const std::string& word) {
    int n = 0;
    if (ToInt(word, n) || n < 1 || n > Script::kMaxRepeat)
        throw LineError("usage: repeat COUNT [COMMAND] (COUNT from 1 to " + std::to_string(Script::kMaxRepeat) + ")");
    return n;
}

// A repeat counts as its body times its count and adds nothing for itself: repeat 12 over two
// commands gives 24.
int64_t CountRun(const std::vector<ScriptCommand>& commands) {
    int64_t total = 0;
    for (const ScriptCommand& c : commands) {
        int64_t one = c.kind == Kind::Repeat ? c.count * CountRun(c.body) : 1;
        // Capping each sum at one over the limit still shows that the limit was passed, and keeps
        // the product small: at most 10,000,001 times 10,000, far inside an int64_t.
        total = std::min(total + one, Script::kMaxCommandsRun + 1);
    }
    return total;
}

// Reads line by line; open repeat blocks wait on a stack until their "end".
class Parser {
public:
    void Line(const std::string& raw, int lineNo) {
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') return;
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "end") {
            if (open_.empty()) throw LineError("'end' without a repeat");
            if (!Rest(in).empty()) throw LineError("usage: end");
            // The block has to leave the stack before Target() is asked, so that it lands in the
            // list around it and not in its own body.
            ScriptCommand block = std::move(open_.back());
            open_.pop_back();
            if (block.body.empty()) throw LineError("the repeat of line " + std::to_string(block.line) + " is empty");
            Target().push_back(std::move(block));
            return;
        }
        if (word != "repeat") {
            Target().push_back(ParseCommand(line, lineNo));
            return;
        }
        std::string count;
        in >> count;
        ScriptCommand repeat{};
        repeat.kind = Kind::Repeat;
        repeat.line = lineNo;
        repeat.count = RepeatCount(count);
        std::string rest = Rest(in);
        if (rest.empty()) {
            // Only blocks still open count towards the depth; a repeat on one line closes at once
            // and can sit inside the eighth.
            if (static_cast<int>(open_.size()) >= Script::kMaxNesting)
                throw LineError("repeat blocks nest at most " + std::to_string(Script::kMaxNesting) + " deep");
            open_.push_back(std::move(repeat));
            return;
        }
        if (rest.rfind("repeat", 0) == 0 || rest == "end")
            throw LineError("usage: repeat COUNT COMMAND (one command, not another repeat)");
        repeat.body.push_back(ParseCommand(rest, lineNo));
        Target().push_back(std::move(repeat));
    }

    // Call it once, as it moves the script out. The innermost open repeat is the one reported,
    // with its own line, because the reader already stands at the end of the text.
    Script Finish() {
        if (!open_.empty())
            throw LineError("this repeat has no 'end'", open_.back().line);
        if (CountRun(script_.commands) > Script::kMaxCommandsRun)
            throw LineError("the script would run more than " + std::to_string(Script::kMaxCommandsRun) +
                            " commands");
        return std::move(script_);
    }

private:
    std::vector<ScriptCommand>& Target() { return open_.empty() ? script_.commands : open_.back().body; }

    Script script_;
    std::vector<ScriptCommand> open_;
};

}  // namespace

int64_t Script::CommandsRun() const {
    return CountRun(commands);
}

// Lines count from 1, blank lines and comments included. error may be null, and a text without
// commands gives an empty script, not a failure.
std::optional<Script> Script::Parse(const std::string& text, ScriptError* error) {
    Parser parser;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    try {
        while (std::getline(in, line)) parser.Line(line, ++lineNo);
        return parser.Finish();
    } catch (const LineError& e) {
        if (error) *error = {e.line ? e.line : lineNo, e.message};
        return std::nullopt;
    }
}

std::optional<Script> Script::Load(const std::string& path, ScriptError* error) {
    auto text = platform::Files::ReadAllText(path);
    if (!text) {
        if (error) *error = {0, "cannot read script file '" + path + "'"};
        return std::nullopt;
    }
    return Parse(*text, error);
}

}  // namespace runner

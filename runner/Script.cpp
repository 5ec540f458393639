#include "runner/Script.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/Files.h"

namespace runner {
namespace {

using Kind = ScriptCommand::Kind;

struct Shape {
    Kind kind;
    size_t minNumbers, maxNumbers;
    const char* usage;
};

const std::map<std::string, Shape>& Shapes() {
    static const std::map<std::string, Shape> shapes = {
        {"wait", {Kind::Wait, 1, 1, "wait SECONDS"}},
        {"frames", {Kind::Frames, 1, 1, "frames COUNT"}},
        {"tap", {Kind::Tap, 2, 2, "tap X Y"}},
        {"drag", {Kind::Drag, 4, 5, "drag X1 Y1 X2 Y2 [SECONDS]"}},
        {"move", {Kind::Move, 3, 3, "move X Y SECONDS"}},
        {"look", {Kind::Look, 2, 2, "look DX DY"}},
    };
    return shapes;
}

bool ParseFloat(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::string RestAfter(const std::string& line, const std::string& word) {
    return Trim(line.substr(line.find(word) + word.size()));
}

bool Fail(ScriptError* error, int line, std::string message) {
    if (error) *error = {line, std::move(message)};
    return false;
}

bool ParseLine(const std::string& raw, int lineNo, Script& script, ScriptError* error) {
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') return true;
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "repeat") {
        // "repeat N COMMAND": the command N times, as if written on N lines.
        std::string count;
        in >> count;
        int n = 0;
        auto [p, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
        if (ec != std::errc() || p != count.data() + count.size() || n < 1 || n > 10000)
            return Fail(error, lineNo, "usage: repeat COUNT COMMAND (COUNT from 1 to 10000)");
        std::string rest;
        std::getline(in, rest);
        rest = Trim(rest);
        if (rest.empty() || rest.rfind("repeat", 0) == 0)
            return Fail(error, lineNo, "usage: repeat COUNT COMMAND (one command, not another repeat)");
        for (int i = 0; i < n; ++i)
            if (!ParseLine(rest, lineNo, script, error)) return false;
        return true;
    }
    ScriptCommand cmd{};
    cmd.line = lineNo;

    if (auto it = Shapes().find(word); it != Shapes().end()) {
        cmd.kind = it->second.kind;
        std::string arg;
        while (in >> arg) {
            float v;
            if (!ParseFloat(arg, v))
                return Fail(error, lineNo, "'" + arg + "' is not a number; usage: " + it->second.usage);
            cmd.numbers.push_back(v);
        }
        if (cmd.numbers.size() < it->second.minNumbers || cmd.numbers.size() > it->second.maxNumbers)
            return Fail(error, lineNo, std::string("usage: ") + it->second.usage);
        for (float v : cmd.numbers)
            if ((cmd.kind == Kind::Wait || cmd.kind == Kind::Frames) && v < 0)
                return Fail(error, lineNo, "a negative duration makes no sense");
    } else if (word == "press" || word == "log") {
        cmd.kind = word == "press" ? Kind::Press : Kind::Log;
        cmd.text = RestAfter(line, word);
        if (cmd.kind == Kind::Press && cmd.text.empty())
            return Fail(error, lineNo, "usage: press ELEMENT-NAME");
    } else if (word == "set-pref") {
        cmd.kind = Kind::SetPref;
        in >> cmd.prefType >> cmd.text;
        std::getline(in, cmd.value);
        cmd.value = Trim(cmd.value);
        if (cmd.text.empty() ||
            (cmd.prefType != "int" && cmd.prefType != "float" && cmd.prefType != "string"))
            return Fail(error, lineNo, "usage: set-pref int|float|string KEY VALUE");
        if (cmd.prefType == "int") {
            int v;
            auto [p, ec] = std::from_chars(cmd.value.data(), cmd.value.data() + cmd.value.size(), v);
            if (ec != std::errc() || p != cmd.value.data() + cmd.value.size())
                return Fail(error, lineNo, "'" + cmd.value + "' is not a whole number");
        } else if (cmd.prefType == "float") {
            float v;
            if (!ParseFloat(cmd.value, v)) return Fail(error, lineNo, "'" + cmd.value + "' is not a number");
        }
    } else if (word == "quit") {
        cmd.kind = Kind::Quit;
    } else {
        return Fail(error, lineNo, "unknown command '" + word + "'");
    }
    script.commands.push_back(std::move(cmd));
    return true;
}

}  // namespace

std::optional<Script> Script::Parse(const std::string& text, ScriptError* error) {
    Script script;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line))
        if (!ParseLine(line, ++lineNo, script, error)) return std::nullopt;
    return script;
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

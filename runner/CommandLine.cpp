/*
 * Turns the argument list into an Options value in one pass, stopping at the first bad option with
 * a message. Each argument is first split at '=', then matched by name, and its value is fetched
 * and checked in that branch. Rules that join several options wait until the loop has ended, so
 * their order does not matter. A repeated option keeps its last value, and asking for help does
 * not stop the remaining arguments from being checked.
 */
#include "runner/CommandLine.h"

#include <charconv>
#include <cmath>
#include <set>

namespace runner {
namespace {

// The whole text must be the number: "12x" fails because parsing stops before the end, and empty
// text fails too. A leading space or plus sign is also refused.
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Digits of a fixed width at pos, as a number; -1 when they are not digits.
int Digits(const std::string& s, size_t pos, size_t width) {
    // Checked first so the loop cannot read past the end of the text.
    if (pos + width > s.size()) return -1;
    int n = 0;
    for (size_t i = pos; i < pos + width; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// Options that take a value, and options that take none.
const std::set<std::string>& ValueOptions() {
    // A new option with a value must be listed here as well as handled in ParseCommandLine, or its
    // "--name=value" form is refused as taking no value.
    static const std::set<std::string> options = {"--scene",     "--data-dir", "--script", "--dump-state",
                                                  "--screenshot", "--seed",     "--frame-time", "--seconds",
                                                  "--frames",     "--width",    "--height",  "--start-time",
                                                  "--days",       "--ads",      "--remote-config"};
    return options;
}

}  // namespace

platform::DateTime DefaultStartTime() {
    return *platform::DateTime::Make(2025, 1, 6, 9, 0, 0);
}

std::optional<platform::DateTime> ParseStartTime(const std::string& text) {
    std::string s = text;
    if (!s.empty() && (s.back() == 'Z' || s.back() == 'z')) s.pop_back();
    // A date alone has 10 characters and a date with time 19, once the Z is gone. This check also
    // makes the fixed positions read below valid; a date alone starts at midnight.
    if (s.size() != 10 && s.size() != 19) return std::nullopt;
    if (s[4] != '-' || s[7] != '-') return std::nullopt;
    int year = Digits(s, 0, 4), month = Digits(s, 5, 2), day = Digits(s, 8, 2);
    int hour = 0, minute = 0, second = 0;
    if (s.size() == 19) {
        if ((s[10] != 'T' && s[10] != 't' && s[10] != ' ') || s[13] != ':' || s[16] != ':') return std::nullopt;
        hour = Digits(s, 11, 2);
        minute = Digits(s, 14, 2);
        second = Digits(s, 17, 2);
    }
    // Digits gives -1 for a field that is not all digits, so one test here covers all six. Year
    // 0000 is refused as well, while zero in the time fields is allowed.
    if (year < 1 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
    return platform::DateTime::Make(year, month, day, hour, minute, second);
}

const char* Usage() {
    // The defaults in this text are typed by hand, so a change to Options must be repeated here;
    // 0.0333 stands for 1/30.
    return "usage: toystore [options]   (an option's value may also follow '=': --seed=7)\n"
           "  --headless          run without a window\n"
           "  --demo              the built-in player bot plays\n"
           "  --days [N]          with --demo: the bot plays N whole days (default 1)\n"
           "  --script FILE       play a script of player actions\n"
           "  --scene NAME        start in this scene (e.g. Sandbox)\n"
           "  --seconds S         game seconds to run (headless)\n"
           "  --frame-time S      fixed frame time of a headless run (default 0.0333)\n"
           "  --seed N            seed of the game's randomness (default 1)\n"
           "  --start-time T      headless: the wall clock at the start, ISO 8601 UTC\n"
           "                      (default 2025-01-06T09:00:00Z)\n"
           "  --data-dir DIR      data folder (else $TOYSTORE_DATA_DIR, else the XDG data home)\n"
           "  --dump-state FILE   write the state reached as JSON (settings, visible UI, world)\n"
           "  --screenshot FILE   write a PNG of frame --frames N and exit\n"
           "  --frames N          frame number for --screenshot\n"
           "  --width W --height H  window size (default 1280 x 720)\n"
           "  --gles              the window draws with OpenGL ES 3.0 (a phone's API)\n"
           "  --ads none|local|FILE  the ad network: none fills no ad (headless default), local\n"
           "                      plays data/ads.json (the window's default), or a file like it\n"
           "  --remote-config FILE  remote configuration values (default data/remote_config.json)\n"
           "  --help              this text\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [&](std::string message) -> std::optional<Options> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b". Flags are turned
        // away here, which is why "--headless=1" fails before its own branch is reached.
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a = a.substr(0, eq);
            if (!ValueOptions().count(a)) return fail("option '" + a + "' takes no value");
        }
        // Prefers the text after '=', and otherwise takes the next argument and moves the loop's
        // index past it, so that it is not read again as an option. It may yield an empty text, as
        // for "--scene=", which callers must refuse where it matters.
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--gles")
            o.gles = true;
        else if (a == "--demo")
            o.demo = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (a == "--data-dir" || a == "--script" || a == "--dump-state" || a == "--screenshot") {
            if (!value(v) || v.empty()) return fail(a + " needs a path");
            if (a == "--data-dir")
                o.dataDir = v;
            else if (a == "--script")
                o.script = v;
            else if (a == "--dump-state")
                o.dumpState = v;
            else
                o.screenshot = v;
        } else if (a == "--ads" || a == "--remote-config") {
            if (!value(v) || v.empty()) return fail(a + (a == "--ads" ? " needs none, local or a file" : " needs a file"));
            (a == "--ads" ? o.ads : o.remoteConfig) = v;
        } else if (a == "--days") {
            // The count may be left out: the next argument is taken only when it is a number.
            int n = 1;
            // Looks ahead without consuming. In "--days --demo" the next argument is no number, so
            // the count stays 1 and "--demo" is read as an option. In "--days 3" the value is
            // taken, and "--days 0" is taken too but then refused by the range. A value after '='
            // must be a number.
            if (inlineValue || (i + 1 < args.size() && ParseNumber(args[i + 1], n))) {
                if (!value(v) || !ParseNumber(v, n) || n < 1 || n > Options::kMaxDays)
                    return fail("--days needs a number of days (1 to " + std::to_string(Options::kMaxDays) + ")");
            }
            o.days = n;
        } else if (a == "--seed") {
            // The seed is unsigned, so a negative number such as "-1" fails to parse instead of
            // wrapping round.
            if (!value(v) || !ParseNumber(v, o.seed)) return fail("--seed needs a whole number");
        } else if (a == "--start-time") {
            std::optional<platform::DateTime> start;
            if (!value(v) || !(start = ParseStartTime(v)))
                return fail("--start-time needs a date and time such as 2025-01-06T09:00:00Z");
            o.startTime = *start;
        } else if (a == "--frame-time") {
            // Written as a negated range so that "nan", which parses as a number, is refused too:
            // its comparisons are all false.
            if (!value(v) || !ParseNumber(v, o.frameTime) || !(o.frameTime > 0 && o.frameTime <= 1))
                return fail("--frame-time needs seconds between 0 and 1");
        } else if (a == "--seconds") {
            double s = 0;
            // Zero is allowed. The negated comparison catches "nan" and the finite test catches
            // "inf", both of which parse.
            if (!value(v) || !ParseNumber(v, s) || !(s >= 0) || !std::isfinite(s))
                return fail("--seconds needs a number of seconds");
            o.seconds = s;
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0)
                return fail("--frames needs a frame number");
        } else if (a == "--width" || a == "--height") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 64 || n > 8192)
                return fail(a + " needs pixels (64 to 8192)");
            (a == "--width" ? o.width : o.height) = n;
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    // Tested after the loop so that "--days 2 --demo" and "--demo --days 2" are treated alike.
    if (o.days && (!o.demo || o.script)) return fail("--days is played by the demo bot: give --demo, and no --script");
    return o;
}

}  // namespace runner

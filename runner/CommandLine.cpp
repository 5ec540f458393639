#include "runner/CommandLine.h"

#include <charconv>
#include <cmath>

namespace runner {
namespace {

template <typename T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

const char* Usage() {
    return "usage: toystore [options]\n"
           "  --headless          run without a window\n"
           "  --demo              the built-in player bot plays\n"
           "  --script FILE       play a script of player actions\n"
           "  --scene NAME        start in this scene (e.g. Sandbox)\n"
           "  --seconds S         game seconds to run (headless)\n"
           "  --frame-time S      fixed frame time of a headless run (default 0.0333)\n"
           "  --seed N            seed of the game's randomness (default 1)\n"
           "  --data-dir DIR      data folder (else $TOYSTORE_DATA_DIR, else the XDG data home)\n"
           "  --dump-state FILE   write the state reached as JSON (settings and visible UI)\n"
           "  --screenshot FILE   write a PNG of frame --frames N and exit\n"
           "  --frames N          frame number for --screenshot\n"
           "  --width W --height H  window size (default 1280 x 720)\n"
           "  --help              this text\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
    Options o;
    auto fail = [&](std::string message) -> std::optional<Options> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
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
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed)) return fail("--seed needs a whole number");
        } else if (a == "--frame-time") {
            if (!value(v) || !ParseNumber(v, o.frameTime) || !(o.frameTime > 0 && o.frameTime <= 1))
                return fail("--frame-time needs seconds between 0 and 1");
        } else if (a == "--seconds") {
            double s = 0;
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
    return o;
}

}  // namespace runner

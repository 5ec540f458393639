// The toystore executable: a window where a display exists, else (or with --headless) the
// headless runner. Everything it plays lives in the libraries; this file only wires them.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "runner/CommandLine.h"
#include "runner/HeadlessRun.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = runner::ParseCommandLine(args, &error);
    if (!options) {
        std::fprintf(stderr, "toystore: %s\n%s", error.c_str(), runner::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(runner::Usage(), stdout);
        return 0;
    }
    return runner::RunHeadless(*options);
}

#pragma once
// The outside services of a run, each a local implementation behind its seam in platform/: the
// ad network (--ads), analytics into the data folder, and remote configuration from a file
// (--remote-config).
#include <string>

#include "runner/CommandLine.h"

namespace platform {
class Engine;
}

namespace runner {

class GameServices {
public:
    // Adds the services to the engine; false with *error when --ads names a file that cannot
    // be used (or the shipped ads.json cannot be).
    static bool Add(platform::Engine& engine, const Options& options, std::string* error);
};

}  // namespace runner

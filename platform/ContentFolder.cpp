/*
 * Picks the folder that authored content is read from: a path given to SetPath wins, then a
 * non-empty environment variable, then the compile-time default. The choice is made afresh on each
 * call.
 */
#include "platform/ContentFolder.h"

#include <cstdlib>

#ifndef TOYSTORE_CONTENT_DIR
#define TOYSTORE_CONTENT_DIR "data"
#endif

namespace platform {

namespace {
std::filesystem::path& Override() {
    static std::filesystem::path path;
    return path;
}
}  // namespace

std::filesystem::path ContentFolder::Path() {
    if (!Override().empty()) return Override();
    if (const char* env = std::getenv(kEnvVar); env && *env) return env;
    return TOYSTORE_CONTENT_DIR;
}

std::filesystem::path ContentFolder::File(std::string_view name) {
    return Path() / name;
}

void ContentFolder::SetPath(const std::filesystem::path& folder) {
    Override() = folder;
}

}  // namespace platform

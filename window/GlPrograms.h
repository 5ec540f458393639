#pragma once
// Shader programs: compiled and linked from sources, with the driver's complaint when it refuses.
#include <string>

namespace window {

// 0, and *error says why, when a stage does not compile or the program does not link.
unsigned Link(const char* vertex, const char* fragment, std::string* error);

}  // namespace window

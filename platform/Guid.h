#pragma once
// Identifiers for saved objects (orders, placed furniture, loose boxes) that must stay unique
// across sessions and devices, so they come from the operating system's random source.
#include <string>
#include <string_view>

namespace platform {

// A random (version 4) identifier in the 36-character lower-case hyphenated form,
// e.g. "3f2b8c1e-9a4d-4e7f-b0c2-5d6e7f8091a2".
std::string NewGuid();

// True for text in exactly that form (any version digit, lower-case hex only).
bool IsGuid(std::string_view text);

}  // namespace platform

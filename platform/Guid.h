#pragma once
// Identifiers for saved objects (orders, placed furniture, loose boxes) that must stay unique
// across sessions and devices, so they come from the operating system's random source. A
// headless run that must repeat itself draws them from the game's seeded stream instead.
#include <string>
#include <string_view>

namespace platform {

// A random (version 4) identifier in the 36-character lower-case hyphenated form,
// e.g. "3f2b8c1e-9a4d-4e7f-b0c2-5d6e7f8091a2".
std::string NewGuid();

// From now on NewGuid draws from Random (seeded: repeatable) or, when false, from the operating
// system again. Process-wide, like the random stream itself.
void UseSeededGuids(bool seeded);

// True for text in exactly that form (any version digit, lower-case hex only).
bool IsGuid(std::string_view text);

}  // namespace platform

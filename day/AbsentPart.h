#pragma once
// Parts of the game that are not in every build or scene (the tutorial, the checkout, staff):
// a call that finds one missing is logged once per part and what was asked, then skipped, so
// the log shows the gap without repeating it every frame.
#include <string_view>

namespace day {

class AbsentPart {
public:
    static void Note(std::string_view part, std::string_view what);
    // Forgets what was logged (a new game scene, a new test).
    static void Reset();
};

}  // namespace day

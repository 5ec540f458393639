// The day clock as a player meets it: opening at 9 AM, the minute every half second, the store
// closing at 9 PM, the day that ends once nobody is inside, and a restart in the middle of a day.
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "tests/day/DayFixture.h"

namespace daytest {
namespace {

TEST_F(DayTest, ExploreADay) {
    platform::Log::SetConsole(true);
    StartDay();
    Stock(6);
    OpenStore();
    for (int i = 0; i < 12; ++i) {
        StepFor(10);
        std::string line = ClockShown() + " inside " + std::to_string(Queue().CustomersInside()) + " alive " +
                           std::to_string(Alive().size()) + ":";
        for (auto* npc : Alive()) {
            auto p = npc->gameObject().Position();
            line += std::string(" ") + customers::CustomerPhaseName(npc->Phase()) + "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.z)) + " v" + std::to_string(npc->agent->Velocity().Magnitude()).substr(0,4) + (npc->agent->IsOnNavMesh() ? "" : " OFF") + ")";
        }
        platform::Log::Info("{}", line);
    }
}

}  // namespace
}  // namespace daytest

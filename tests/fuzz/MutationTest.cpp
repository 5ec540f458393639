// A short, seeded mutation run of every fuzz target in the ordinary tests: the files the game
// writes and ships, bent a few hundred ways each. Any crash, hang or (under scripts/sanitize.sh)
// sanitizer report fails the run; the long, coverage-guided search is scripts/fuzz.sh.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace {

using fuzz::FuzzTarget;
using fuzz::FuzzTargets;

constexpr int kMutantsPerTarget = 300;

class MutationTest : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { platform::Log::SetConsole(true); }
};

TEST_P(MutationTest, TheGamesOwnFilesLoadAndTheirMutantsNeitherCrashNorHang) {
    const FuzzTarget* target = FuzzTargets::Find(GetParam());
    ASSERT_NE(target, nullptr);
    const auto seeds = target->seeds();
    ASSERT_FALSE(seeds.empty());
    for (const std::string& seed : seeds) EXPECT_TRUE(FuzzTargets::Run(*target, seed)) << "a seed was refused";
    std::mt19937 random(20240601);
    int refused = 0;
    for (int i = 0; i < kMutantsPerTarget; ++i) {
        std::string mutant = seeds[static_cast<size_t>(i) % seeds.size()];
        // Mutants of mutants reach further from the seed.
        for (int depth = 0; depth <= i % 4; ++depth) mutant = FuzzTargets::Mutate(std::move(mutant), random);
        refused += FuzzTargets::Run(*target, mutant) ? 0 : 1;
    }
    EXPECT_GT(refused, 0) << "no mutant was refused: the mutation reaches nothing";
}

INSTANTIATE_TEST_SUITE_P(EveryLoader, MutationTest,
                         ::testing::Values("settings", "shelf_file", "catalogue", "levels", "store_layout", "script",
                                           "notifications", "leaderboard", "memory_pressure", "ads_config",
                                           "remote_config", "save_journal", "rack_file", "placed_items",
                                           "order_file", "furniture", "checkout_customers"));

TEST(FuzzTargetsList, NamesEveryTargetOnce) {
    std::set<std::string> names;
    for (const FuzzTarget& target : FuzzTargets::All()) EXPECT_TRUE(names.insert(target.name).second) << target.name;
    EXPECT_EQ(names, (std::set<std::string>{"settings", "shelf_file", "catalogue", "levels", "store_layout", "script",
                                                "notifications", "leaderboard", "memory_pressure", "ads_config",
                                                "remote_config", "save_journal", "rack_file", "placed_items",
                                                "order_file", "furniture", "checkout_customers"}));
}

}  // namespace

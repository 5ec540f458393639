/*
 * Checks a registry of named writers that turn an engine into JSON, and the report that joins
 * their output to a set of fixed fields. The registry is static and not tied to an engine, so a
 * name outlives its test unless removed; the tests take theirs out once the results are held in
 * local values.
 */
#include "platform/WorldState.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"

using namespace platform;

namespace {

TEST(WorldStateTest, OneSectionIsReadAloneAndOnlyItsWriterRuns) {
    Engine engine;
    int othersRun = 0;
    ASSERT_TRUE(WorldState::Add("test-one", [](Engine&) { return WorldState::Json{{"bill", 4.5}}; }));
    // The counter shows that reading one section does not run another section's writer.
    ASSERT_TRUE(WorldState::Add("test-other", [&](Engine&) {
        ++othersRun;
        return WorldState::Json(1);
    }));
    const WorldState::Json one = WorldState::SectionOf(engine, "test-one");
    const WorldState::Json missing = WorldState::SectionOf(engine, "test-none");
    WorldState::Remove("test-one");
    WorldState::Remove("test-other");
    EXPECT_EQ(one, (WorldState::Json{{"bill", 4.5}}));
    EXPECT_TRUE(missing.is_null());
    EXPECT_EQ(othersRun, 0);
    EXPECT_TRUE(WorldState::SectionOf(engine, "test-one").is_null()) << "removed again";
}

TEST(WorldStateTest, SectionsFollowTheFixedFieldsInNameOrderAndAFixedFieldCanBeTakenOver) {
    Engine engine;
    // The late name is added first, so name order cannot be mistaken for order of registration.
    ASSERT_TRUE(WorldState::Add("zz-test-late", [](Engine&) { return WorldState::Json(2); }));
    ASSERT_TRUE(WorldState::Add("aa-test-early", [](Engine&) { return WorldState::Json::array({1}); }));
    ASSERT_TRUE(WorldState::Add("clock", [](Engine&) { return WorldState::Json("02:37 PM"); }));
    EXPECT_FALSE(WorldState::Add("clock", [](Engine&) { return WorldState::Json("taken"); }))
        << "a name belongs to its first writer";

    // These names are not in alphabetical order, so the check on the first three keys shows that
    // Report keeps the given order. The null clock is filled by its writer without moving.
    WorldState::Json fixed = {{"scene", "level0"}, {"clock", nullptr}, {"cash", 40.0}};
    WorldState::Json world = WorldState::Report(engine, fixed);
    WorldState::Remove("zz-test-late");
    WorldState::Remove("aa-test-early");
    WorldState::Remove("clock");

    std::vector<std::string> keys;
    for (auto& [key, value] : world.items()) keys.push_back(key);
    // Three fixed fields and two sections make at least five; other registered sections may add
    // more. It also keeps begin() + 3 within the vector.
    ASSERT_GE(keys.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 3),
              (std::vector<std::string>{"scene", "clock", "cash"}));
    EXPECT_EQ(world["clock"], "02:37 PM");
    auto early = std::find(keys.begin(), keys.end(), "aa-test-early");
    auto late = std::find(keys.begin(), keys.end(), "zz-test-late");
    ASSERT_NE(early, keys.end());
    ASSERT_NE(late, keys.end());
    EXPECT_LT(early, late);
    EXPECT_EQ(world["aa-test-early"], WorldState::Json::array({1}));

    for (const std::string& name : WorldState::Names()) EXPECT_NE(name, "clock") << "removed again";
}

TEST(WorldStateTest, EmptyNamesAndMissingWritersAreRefused) {
    EXPECT_FALSE(WorldState::Add("", [](Engine&) { return WorldState::Json(); }));
    EXPECT_FALSE(WorldState::Add("test-nothing", nullptr));
}

}  // namespace

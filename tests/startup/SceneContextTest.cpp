// Scenes made of builders: the list's order is the creation and the update order, what one
// builder publishes the next one reads, a missing reference is logged, bad content stops the
// start before any builder runs, and the loading panel switches on what builders handed it.
#include "startup/SceneContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Log.h"
#include "startup/Loading.h"
#include "tests/support/GameWorld.h"

using namespace platform;

namespace {

// The builders are plain functions that receive nothing but the SceneContext, so they record what
// they did in these two lists: built holds the order in which builders ran, updates the order in
// which their objects were updated. Both outlive a single test, which is why SetUp empties them.
std::vector<std::string> updates;
std::vector<std::string> built;

class Ticker : public Component {
public:
    void Update() override { updates.push_back(gameObject().name); }
};

// Writes the name to built at once, and to updates again on each later Update of the object, so
// one builder yields both the creation order and the update order.
void Tick(startup::SceneContext& c, const char* name) {
    built.push_back(name);
    c.engine.CreateObject(name).AddComponent<Ticker>();
}
void BuildA(startup::SceneContext& c) {
    Tick(c, "A");
}
void BuildB(startup::SceneContext& c) {
    Tick(c, "B");
}
void BuildC(startup::SceneContext& c) {
    Tick(c, "C");
}
// Publishes the player for the builders after it.
void BuildPlayer(startup::SceneContext& c) {
    built.push_back("player");
    c.player = &c.engine.CreateObject("Player");
}
// Need hands back null when no earlier builder set c.player, so the result is tested before its
// name is read. The recorded text tells which of the two cases happened.
void BuildFollower(startup::SceneContext& c) {
    GameObject* player = c.Need(c.player, "player", "Follower");
    built.push_back(player ? "follower of " + player->name : "follower alone");
}
void BuildLoading(startup::SceneContext& c) {
    c.loading = &c.engine.CreateObject("Loading").AddComponent<startup::Loading>();
}
void BuildHeavy(startup::SceneContext& c) {
    for (const char* name : {"Store", "Hud"}) c.SwitchOnWhileLoading(c.engine.CreateObject(name));
}

class SceneContextTest : public testworld::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        updates.clear();
        built.clear();
    }
};

TEST_F(SceneContextTest, BuildersRunInListOrderAndTheirObjectsUpdateInIt) {
    Mount({{"c", BuildC}, {"a", BuildA}, {"b", BuildB}});
    EXPECT_EQ(built, (std::vector<std::string>{"C", "A", "B"}));
    // Drops whatever was recorded while mounting, so the two steps account for the whole list: one
    // round of C, A, B for each.
    updates.clear();
    Step();
    Step();
    EXPECT_EQ(updates, (std::vector<std::string>{"C", "A", "B", "C", "A", "B"}));
}

TEST_F(SceneContextTest, ALaterBuilderReadsWhatAnEarlierOnePublished) {
    Mount({{"player", BuildPlayer}, {"follower", BuildFollower}});
    EXPECT_EQ(built, (std::vector<std::string>{"player", "follower of Player"}));
}

TEST_F(SceneContextTest, AReferenceNobodyPublishedIsLoggedAndTheBuilderGoesOn) {
    LogCapture log;
    Mount({{"follower", BuildFollower}, {"player", BuildPlayer}});
    EXPECT_EQ(built, (std::vector<std::string>{"follower alone", "player"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Follower: the scene has no player"));
}

TEST_F(SceneContextTest, BadContentStopsTheStartBeforeAnyBuilderRuns) {
    // The broken levels.json has to be in place before Mount, because Mount is what starts the
    // scene.
    UseContent({{"levels.json", "{ not json"}});
    LogCapture log;
    Mount({{"a", BuildA}});
    EXPECT_TRUE(built.empty());
    EXPECT_TRUE(engine().QuitRequested());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "levels.json"));
}

TEST_F(SceneContextTest, TheLoadingPanelSwitchesOnWhatBuildersHandedIt) {
    SeedReturningPlayer(10);
    Mount({{"loading", BuildLoading}, {"heavy", BuildHeavy}});
    GameObject* store = engine().Find("Store");
    EXPECT_EQ(store, nullptr) << "off while the scene loads";
    // Half a second leaves room for both objects, which come on a tenth of a second apart.
    StepFor(0.5);
    EXPECT_NE(engine().Find("Store"), nullptr);
    EXPECT_NE(engine().Find("Hud"), nullptr);
}

TEST_F(SceneContextTest, WithoutALoadingPanelTheHeavyObjectsAreOnFromTheStart) {
    Mount({{"heavy", BuildHeavy}});
    EXPECT_NE(engine().Find("Store"), nullptr);
    EXPECT_NE(engine().Find("Hud"), nullptr);
}

}  // namespace

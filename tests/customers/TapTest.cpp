// Taps on the world outside the counter view: a tap that does nothing (the trash with empty hands,
// the laptop with a box in them) leaves the tap cooldown alone, so the next tap acts at once; a
// tap that acts holds the next one off for the cooldown.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UiSystem.h"
#include "runner/Script.h"
#include "shopfloor/GrabItem.h"
#include "startup/GameScenes.h"
#include "tests/support/GameWorld.h"

namespace {

class TapTest : public testworld::GameWorld {
protected:
    // The crosshair's point: the middle of the screen.
    int Play(std::string lines) {
        const platform::Vector2 size = platform::UiSystem::Current()->ScreenSize();
        const std::string tap = "tap " + std::to_string(static_cast<int>(size.x / 2)) + " " +
                                std::to_string(static_cast<int>(size.y / 2));
        for (size_t at; (at = lines.find("TAPCENTER")) != std::string::npos;) lines.replace(at, 9, tap);
        return PlayScript(lines);
    }
    bool Holding() { return !shopfloor::GrabItem::instance->HandsEmpty(); }
    // From the first scene, as the game starts, with the save of a player past the first run.
    void StartAsAReturningPlayer() {
        engine().LoadScene(startup::FirstSceneName());
        Step();
        // A store with its name, so no naming panel stands in the way.
        ASSERT_EQ(Play("set-pref string ShopName Toyland\n" +
                       TestScript("stocked_morning.txt").substr(0, TestScript("stocked_morning.txt").find("log The bot stocks"))),
                  0);
    }
    // The trash can stands beside the starter boxes, in reach of the player's first place.
    void BringTheTrashCanOver() {
        platform::GameObject* trash = engine().Find("TrashCan");
        ASSERT_NE(trash, nullptr);
        trash->SetPosition({1.4f, trash->Position().y, -3.2f});
        StepFor(0.2);
    }
};

TEST_F(TapTest, ATapThatDoesNothingLeavesTheNextTapFree) {
    StartAsAReturningPlayer();
    BringTheTrashCanOver();
    // The trash with empty hands does nothing; the box tapped right after is picked up.
    ASSERT_EQ(Play("aim TrashCan\nwait 0.2\nTAPCENTER\nwait 0.1\naim StarterBoxAquaMen\nframes 1\nTAPCENTER\nwait 0.5\n"), 0);
    EXPECT_TRUE(Holding()) << "the tap on the box came within the cooldown of a tap that did nothing";
}

TEST_F(TapTest, ATapThatActsHoldsTheNextOneOffForTheCooldown) {
    StartAsAReturningPlayer();
    BringTheTrashCanOver();
    // The box is picked up; the trash tapped 0.1 s later is within the 0.3 s cooldown.
    ASSERT_EQ(Play("aim StarterBoxAquaMen\nwait 0.2\nTAPCENTER\nwait 0.1\naim TrashCan\nframes 1\nTAPCENTER\nwait 0.5\n"), 0);
    EXPECT_TRUE(Holding()) << "the box was trashed within the cooldown";
    ASSERT_EQ(Play("wait 0.5\naim TrashCan\nframes 1\nTAPCENTER\nwait 2\n"), 0);
    EXPECT_FALSE(Holding()) << "past the cooldown the trash takes the box";
}

}  // namespace

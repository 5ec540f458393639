// The row under the crosshair is the row chosen: with the balls on the metal rack's second row
// and an Aqua Men box in hand, aiming at an empty row above or below them, from near and far,
// straight on and from the side, picks that empty row and never the balls' row. An aim a little
// off a row, onto the rack's side or its top, still picks it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/FirstPersonController.h"
#include "shopfloor/LevelManager.h"
#include "tests/support/GameWorld.h"

namespace {

using platform::GameObject;
using platform::Vector3;

class ShelfRowAimTest : public testworld::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        engine().LoadScene(startup::FirstSceneName());
        Step();
        const std::string morning = TestScript("stocked_morning.txt");
        const size_t balls = morning.find("log The bot stocks the row below");
        const std::string stockBalls = morning.substr(balls, morning.find("expect world") - balls);
        ASSERT_EQ(PlayScript("set-pref string ShopName Toyland\n" +
                             morning.substr(0, morning.find("log The bot stocks")) + stockBalls +
                             "expect world shelves.key=2142.count 20\n"
                             "walk-to StarterBoxAquaMen\naim StarterBoxAquaMen\nwait 0.3\npress PickUpBtn\nwait 1\n"),
                  0);
        player = engine().Find("Player");
        ASSERT_NE(player, nullptr);
        controller = player->GetComponent<platform::FirstPersonController>();
        ASSERT_NE(controller, nullptr);
    }

    // A point on the metal rack's front, as a player sees the rack: fx from 0 to 1 across its
    // width between the side posts, fy from 0 to 1 up the open space of a row (1 to 4), from the
    // board it stands on to the board over it; values outside 0..1 lie beyond.
    Vector3 RackPoint(int row, float fx, float fy) {
        GameObject* rack = engine().Find("MetalRack");
        const auto* body = rack ? rack->GetComponent<platform::BoxCollider>() : nullptr;
        EXPECT_NE(body, nullptr);
        if (!body) return {};
        const float post = 0.05f, board = 0.04f;
        auto boardTop = [&](int r) {
            const GameObject* o = engine().Find("MetalRackRow" + std::to_string(r));
            return o ? o->localPosition.y : body->size.y + board - post;  // the top board over row 4
        };
        const float bottom = boardTop(row), top = boardTop(row + 1) - board;
        const float inner = body->size.x - 2 * post;
        const Vector3 local{(fx - 0.5f) * inner, bottom + fy * (top - bottom), -body->size.z / 2};
        return rack->Position() + rack->Rotation() * local;
    }
    // The player stands `back` metres in front of the rack's face, `aside` metres along it, and
    // looks at the point; the aim runs a few physics steps.
    void StandAndLookAt(float aside, float back, Vector3 point) {
        const Vector3 front = RackPoint(1, 0.5f, 0);
        player->SetPosition({front.x + aside, 0, front.z - back});
        const GameObject& eye = *controller->cameraObject;
        const Vector3 d = point - eye.Position();
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        controller->SetLook(std::atan2(d.x, d.z) * platform::kRad2Deg, -std::atan2(d.y, flat) * platform::kRad2Deg);
        StepFor(0.1);
    }
    // The row the Place button would fill; "" when it does not show.
    std::string Chosen() {
        const auto* aim = shopfloor::LevelManager::Instance.Get();
        return aim && aim->SelectedShelf && Shown("PlaceBtn") ? aim->SelectedShelf->name : "";
    }

    GameObject* player = nullptr;
    platform::FirstPersonController* controller = nullptr;
};

struct Spot {
    float aside, back;
};
const Spot kSpots[] = {{0, 0.7f}, {-0.6f, 1.2f}, {0.6f, 1.2f}, {0.3f, 2.2f}};

// The board a row stands on is part of the row: the crosshair on its front edge picks that row
// (the ray went on past the board into the row below it).
TEST_F(ShelfRowAimTest, TheEmptyRowUnderTheCrosshairIsChosenNotTheStockedOneBesideIt) {
    for (const int row : {3, 1, 4})
        for (const Spot spot : kSpots)
            for (const float fx : {0.2f, 0.7f})
                for (const float fy : {-0.06f, 0.08f, 0.5f, 0.92f}) {
                    StandAndLookAt(spot.aside, spot.back, RackPoint(row, fx, fy));
                    EXPECT_EQ(Chosen(), "MetalRackRow" + std::to_string(row))
                        << "from " << spot.aside << " m aside, " << spot.back << " m back, at " << fx << ", " << fy
                        << " of the row";
                }
}

// A little off a row: the crosshair on the rack's side post, just over its top, on the wall
// beside it, still picks the row nearest; well clear of every row, nothing.
TEST_F(ShelfRowAimTest, AnAimALittleOffARowStillPicksItButNeverAnother) {
    struct Case {
        const char* what;
        int row;
        float fx, fy;
        const char* chosen;
    };
    const Case cases[] = {
        {"the left post beside the third row", 3, -0.02f, 0.5f, "MetalRackRow3"},
        {"the right post beside the fourth row", 4, 1.02f, 0.4f, "MetalRackRow4"},
        {"the right post beside the first row", 1, 1.02f, 0.6f, "MetalRackRow1"},
        {"just over the rack's top", 4, 0.5f, 1.2f, "MetalRackRow4"},
        {"the left post beside the stocked second row", 2, -0.02f, 0.3f, "MetalRackRow2"},
        {"well beside the rack", 3, -0.5f, 0.5f, ""},
        {"well over the rack", 4, 0.5f, 3.0f, ""},
    };
    for (const Case& c : cases)
        for (const Spot spot : kSpots) {
            StandAndLookAt(spot.aside, spot.back, RackPoint(c.row, c.fx, c.fy));
            EXPECT_EQ(Chosen(), c.chosen) << c.what << ", from " << spot.aside << " m aside, " << spot.back << " m back";
        }
}

}  // namespace

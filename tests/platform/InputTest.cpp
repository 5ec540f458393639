/*
 * Feeds raw touches, keys and mouse movement into Input and checks what game code sees frame by
 * frame, first from Input alone and then through on-screen controls and the first-person
 * controller. Events fed between frames take effect at the next frame, so the tests keep to the
 * order feed, run a frame, read. The stick and the look area pass their values on as the input
 * axes that the controller turns into walking and turning. The later tests put a modal panel on
 * top and check that it cuts off the controls below until it is closed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/FirstPersonController.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Joystick.h"
#include "platform/Log.h"
#include "platform/LookArea.h"
#include "platform/ModalPanel.h"
#include "platform/TouchButton.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"

using namespace platform;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// ---- raw input ----

class InputTest : public ::testing::Test {
public:
    void SetUp() override { Log::SetConsole(false); }
    void TearDown() override { Log::SetConsole(true); }
    // Runs one frame of a thirtieth of a second, which makes 30 calls one second of game time.
    void Frame() { engine.Frame(1.0f / 30.0f); }
    Engine engine;
    // Initialised from the engine, so the engine has to stay declared above it.
    Input& input = engine.AddSystem<Input>();
};

// The parts of a touch that the scripts compare. Equality is exact, which works because the
// scripts use small whole numbers.
struct SeenTouch {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
    Vector2 delta;
    bool operator==(const SeenTouch&) const = default;
};

// Makes a failed comparison readable. It has to stay in the namespace of SeenTouch for the test
// library to find it.
std::ostream& operator<<(std::ostream& os, const SeenTouch& t) {
    return os << "{" << t.fingerId << " " << TouchPhaseName(t.phase) << " (" << t.position.x << ","
              << t.position.y << ") d(" << t.delta.x << "," << t.delta.y << ")}";
}

struct PhaseScript {
    const char* what;
    // Before each frame: what the front-end feeds, then what that frame must see.
    std::vector<std::pair<std::function<void(Input&)>, std::vector<SeenTouch>>> frames;
};

// Whatever is fed between two frames, a finger shows one phase per frame. Changes that cannot
// share a frame are spread over the following ones, so polling code misses neither a start nor an
// end.
TEST_F(InputTest, TouchPhasesAdvanceOncePerFrame) {
    using P = TouchPhase;
    auto nothing = [](Input&) {};
    const PhaseScript scripts[] = {
        {"hold, move, hold, lift",
         {{[](Input& i) {
               i.BeginTouch(0, {10, 10});
           },
           {{0, P::Began, {10, 10}, {0, 0}}}},
          {nothing, {{0, P::Stationary, {10, 10}, {0, 0}}}},
          {[](Input& i) {
               // Two moves before one frame merge into one: the last position counts, and the
               // delta runs from the previous frame's (10,10) to (20,30), giving (10,20).
               i.MoveTouch(0, {15, 10});
               i.MoveTouch(0, {20, 30});
           },
           {{0, P::Moved, {20, 30}, {10, 20}}}},
          {nothing, {{0, P::Stationary, {20, 30}, {0, 0}}}},
          {[](Input& i) { i.EndTouch(0); }, {{0, P::Ended, {20, 30}, {0, 0}}}},
          {nothing, {}}}},
        {"a tap between two frames is seen as Began then Ended",
         {{[](Input& i) {
               // The touch begins at its latest position with no delta, and its end is held back
               // for the next frame.
               i.BeginTouch(1, {5, 5});
               i.MoveTouch(1, {7, 5});
               i.EndTouch(1);
           },
           {{1, P::Began, {7, 5}, {0, 0}}}},
          {nothing, {{1, P::Ended, {7, 5}, {0, 0}}}},
          {nothing, {}}}},
        {"lifted and put down again between frames: the new touch waits for the old end",
         {{[](Input& i) {
               i.BeginTouch(0, {1, 1});
           },
           {{0, P::Began, {1, 1}, {0, 0}}}},
          {[](Input& i) {
               // The same finger id cannot end and begin in one frame. The end is shown first, and
               // the new touch appears a frame later at its own position.
               i.EndTouch(0);
               i.BeginTouch(0, {50, 50});
           },
           {{0, P::Ended, {1, 1}, {0, 0}}}},
          {nothing, {{0, P::Began, {50, 50}, {0, 0}}}},
          {nothing, {{0, P::Stationary, {50, 50}, {0, 0}}}}}},
        {"two fingers, one canceled",
         {{[](Input& i) {
               i.BeginTouch(0, {1, 1});
               i.BeginTouch(4, {9, 9});
           },
           {{0, P::Began, {1, 1}, {0, 0}}, {4, P::Began, {9, 9}, {0, 0}}}},
          {[](Input& i) {
               // Finger 4 ends as Canceled while finger 0 moves in the same frame; neither affects
               // the other.
               i.CancelTouch(4);
               i.MoveTouch(0, {2, 1});
           },
           {{0, P::Moved, {2, 1}, {1, 0}}, {4, P::Canceled, {9, 9}, {0, 0}}}},
          {nothing, {{0, P::Stationary, {2, 1}, {0, 0}}}}}},
    };
    for (const PhaseScript& s : scripts) {
        SCOPED_TRACE(s.what);
        // A new engine for each script, so no finger is still down from the one before.
        Engine local;
        Input& in = local.AddSystem<Input>();
        for (size_t f = 0; f < s.frames.size(); ++f) {
            SCOPED_TRACE(f);
            s.frames[f].first(in);
            local.Frame(1.0f / 30.0f);
            std::vector<SeenTouch> seen;
            for (const Touch& t : in.Touches())
                seen.push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
            EXPECT_EQ(seen, s.frames[f].second);
            // A touch that has just ended still counts in the frame that reports its end.
            EXPECT_EQ(in.TouchCount(), static_cast<int>(seen.size()));
        }
    }
}

// One faulty sequence of events, the message it has to log, and how many touches the next frame
// shows.
struct BadFeed {
    const char* what;
    std::function<void(Input&)> feed;
    LogLevel level;
    const char* message;
    int touchesAfter;
};

TEST_F(InputTest, BadTouchEventsAreLoggedAndDropped) {
    const float nan = std::nanf("");
    const BadFeed cases[] = {
        {"ended twice",
         [](Input& i) {
             // The first end is valid and waits for the next frame, so this frame still shows the
             // touch as begun. The second end is the one that is dropped.
             i.BeginTouch(0, {1, 1});
             i.EndTouch(0);
             i.EndTouch(0);
         },
         LogLevel::Warning, "Touch 0 ended but is not down", 1},
        {"began at NaN",
         [nan](Input& i) {
             i.BeginTouch(2, {nan, 3});
         },
         LogLevel::Error, "not a number", 0},
        {"moved to NaN",
         [nan](Input& i) {
             // The bad move is dropped but the touch stays down at its last good position.
             i.BeginTouch(2, {1, 3});
             i.MoveTouch(2, {1, nan});
         },
         LogLevel::Error, "not a number", 1},
        {"moved without being down",
         [](Input& i) {
             i.MoveTouch(7, {1, 1});
         },
         LogLevel::Warning, "Touch 7 moved", 0},
        {"canceled without being down", [](Input& i) { i.CancelTouch(7); }, LogLevel::Warning, "was canceled",
         0},
        {"began twice",
         [](Input& i) {
             // The repeated start is ignored, and no second touch appears under the same id.
             i.BeginTouch(3, {1, 1});
             i.BeginTouch(3, {4, 4});
         },
         LogLevel::Warning, "began again", 1},
    };
    for (const BadFeed& c : cases) {
        SCOPED_TRACE(c.what);
        Engine local;
        Input& in = local.AddSystem<Input>();
        LogCapture log;
        c.feed(in);
        local.Frame(1.0f / 30.0f);
        EXPECT_TRUE(log.Contains(c.level, c.message));
        EXPECT_EQ(in.TouchCount(), c.touchesAfter);
        for (const Touch& t : in.Touches()) {
            // A NaN that got through would spread into each position computed from it.
            EXPECT_TRUE(std::isfinite(t.position.x) && std::isfinite(t.position.y));
        }
    }
    LogCapture log;
    // No touch is down here, so the index is out of range. The result is a stand-alone touch with
    // id -1 and an error, not a read past the list.
    Touch none = input.GetTouch(3);
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GetTouch(3)"));
}

TEST_F(InputTest, KeysAndMouseButtonsAreDownAndUpForOneFrameEach) {
    struct Seen {
        bool held, down, up;
        bool operator==(const Seen&) const = default;
    };
    // Mixes capital and small letters on purpose: key names are matched without regard to case.
    auto key = [&] { return Seen{input.GetKey("w"), input.GetKeyDown("W"), input.GetKeyUp("w")}; };
    auto mouse = [&] {
        return Seen{input.GetMouseButton(0), input.GetMouseButtonDown(0), input.GetMouseButtonUp(0)};
    };

    input.KeyDown("W");
    input.MouseButtonDown(0);
    Frame();
    EXPECT_EQ(key(), (Seen{true, true, false}));
    EXPECT_EQ(mouse(), (Seen{true, true, false}));
    // A key that is already down gives no second down edge, so holding it does not trigger an
    // action repeatedly.
    input.KeyDown("w");  // auto-repeat
    Frame();
    EXPECT_EQ(key(), (Seen{true, false, false}));
    EXPECT_EQ(mouse(), (Seen{true, false, false}));
    input.KeyUp("w");
    input.MouseButtonUp(0);
    Frame();
    EXPECT_EQ(key(), (Seen{false, false, true}));
    EXPECT_EQ(mouse(), (Seen{false, false, true}));
    Frame();
    EXPECT_EQ(key(), (Seen{false, false, false}));

    // Pressed and released between two frames: one frame down, the next up.
    input.KeyDown("w");
    // As with a quick tap, the release waits a frame; otherwise code that polls once per frame
    // would miss the press.
    input.KeyUp("w");
    Frame();
    EXPECT_EQ(key(), (Seen{true, true, false}));
    Frame();
    EXPECT_EQ(key(), (Seen{false, false, true}));

    LogCapture log;
    // Unknown names and button numbers are logged and read as not pressed.
    input.KeyDown("Jump");
    EXPECT_FALSE(input.GetKey("jump"));
    EXPECT_FALSE(input.GetMouseButton(7));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown key name 'Jump'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown mouse button 7"));
}

TEST_F(InputTest, AxesFromKeysAndMouse) {
    struct Case {
        const char* what;
        std::vector<const char*> keys;
        Vector2 mouseMove;
        float horizontal, vertical, mouseX, mouseY;
    };
    // Opposite keys cancel, and two keys for the same direction still give 1, not 2. The mouse
    // axes give a tenth of a unit per pixel, so (30,-20) pixels become 3 and -2.
    const Case cases[] = {
        {"nothing", {}, {0, 0}, 0, 0, 0, 0},
        {"d", {"d"}, {0, 0}, 1, 0, 0, 0},
        {"left arrow", {"left"}, {0, 0}, -1, 0, 0, 0},
        {"a and d cancel", {"a", "d"}, {0, 0}, 0, 0, 0, 0},
        {"w and up stay at 1", {"w", "up"}, {0, 0}, 0, 1, 0, 0},
        {"s with d", {"s", "d"}, {0, 0}, 1, -1, 0, 0},
        {"mouse movement", {}, {30, -20}, 0, 0, 3, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine local;
        Input& in = local.AddSystem<Input>();
        // Sets the starting point in a frame of its own, so the move to (500,500) is not counted
        // as part of the movement under test.
        in.SetMousePosition({500, 500});
        local.Frame(1.0f / 30.0f);
        for (const char* k : c.keys) in.KeyDown(k);
        in.SetMousePosition(Vector2{500, 500} + c.mouseMove);
        local.Frame(1.0f / 30.0f);
        EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), c.vertical);
        EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), c.mouseX);
        EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), c.mouseY);
        // The mouse axes report movement since the last frame, so they fall back to zero without
        // an event saying that the mouse stopped.
        local.Frame(1.0f / 30.0f);  // the mouse stopped
        EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0);
    }
    LogCapture log;
    EXPECT_EQ(input.GetAxis("Jump"), 0);
    EXPECT_EQ(input.GetAxis("Jump"), 0);
    // Asking twice for the same unknown axis logs it once.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown input axis 'Jump'"));
}

// ---- touch controls ----

// A 1920x1080 screen. The controls canvas "CF2" holds the full-screen "CF2-Panel" (the look
// area), the stick at the bottom left and a jump button at the bottom right; a HUD canvas
// above it holds a shop button. The player stands at the origin facing +z.
class ControlsTest : public ::testing::Test {
public:
    void SetUp() override {
        Log::SetConsole(false);
        input = &engine.AddSystem<Input>();
        ui = &engine.AddSystem<UiSystem>();
        GameObject& cf2Root = engine.CreateObject("CF2");
        controls = &cf2Root.AddComponent<Canvas>();
        GameObject& panel = engine.CreateObject("CF2-Panel", &cf2Root);
        panel.AddComponent<UiRect>().StretchToParent();
        // The panel is invisible, yet it still takes the touches that begin on it.
        panel.AddComponent<Image>().color = Color::Clear();
        look = &panel.AddComponent<LookArea>();

        // The stick is a child of the look area, so touches on it go to the stick and not to the
        // panel behind. Its 300 pixel size gives the radius of 150 used in the expected values.
        GameObject& stickObj = Element("Joystick", &panel, {-700, -300}, {300, 300});
        stickObj.AddComponent<Image>("stick_base");
        GameObject& knobObj = Element("Knob", &stickObj, {0, 0}, {100, 100});
        knobObj.AddComponent<Image>("stick_knob");
        knob = &knobObj;
        stick = &stickObj.AddComponent<Joystick>();
        stick->knob = &knobObj;

        GameObject& jumpObj = Element("Jump", &panel, {700, -300}, {150, 150});
        jumpObj.AddComponent<Image>();
        jump = &jumpObj.AddComponent<TouchButton>();

        GameObject& hudRoot = engine.CreateObject("HUD");
        hudRoot.AddComponent<Canvas>().sortOrder = 1;
        GameObject& shop = Element("Shop", &hudRoot, {600, 400}, {200, 100});
        shop.AddComponent<Image>();
        shop.AddComponent<Button>().onClick.AddListener([this] { ++shopClicks; });

        player = &engine.CreateObject("Player");
        camera = &engine.CreateObject("Camera", player);
        camera->localPosition = {0, 1.6f, 0};
        fpc = &player->AddComponent<FirstPersonController>();
        fpc->cameraObject = camera;
        // Walking speed and look sensitivity are fixed here because the expected distances and
        // angles are worked out from them.
        fpc->walkSpeed = 2;
        fpc->SetLookSensitivity(2);
    }
    void TearDown() override { Log::SetConsole(true); }

    // Creates a UI object whose position is measured from the centre of its parent.
    GameObject& Element(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject& o = engine.CreateObject(name, parent);
        o.localPosition = {pos.x, pos.y, 0};
        o.AddComponent<UiRect>().size = size;
        return o;
    }
    // Turns an offset from the screen's centre into screen pixels: Px(-700, -300) is (260, 240),
    // the middle of the stick.
    static Vector2 Px(float x, float y) { return {960 + x, 540 + y}; }
    void Frame() { engine.Frame(1.0f / 30.0f); }
    // Drags finger 0 from `from` by `by` in one frame and keeps it down.
    void Drag(Vector2 from, Vector2 by) {
        // The touch needs a frame of its own before it moves. A move fed together with the start
        // would merge into it and give no delta.
        input->BeginTouch(0, from);
        Frame();
        input->MoveTouch(0, from + by);
        Frame();
    }
    // The first frame reports the end and the second removes the touch, so the next drag starts
    // with no finger listed.
    void Lift() {
        input->EndTouch(0);
        Frame();
        Frame();
    }

    // The pointers below refer to objects made through this engine and are valid as long as it
    // keeps them.
    Engine engine;
    Input* input = nullptr;
    UiSystem* ui = nullptr;
    Canvas* controls = nullptr;
    LookArea* look = nullptr;
    Joystick* stick = nullptr;
    GameObject* knob = nullptr;
    TouchButton* jump = nullptr;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    FirstPersonController* fpc = nullptr;
    int shopClicks = 0;
};

// The value is the offset from the stick's centre divided by the radius, cut to length 1 with its
// direction kept: (75,0) gives 0.5, and (300,300) gives about 0.707 on both axes.
TEST_F(ControlsTest, JoystickOutputStaysInTheUnitCircleAndResetsOnRelease) {
    struct Case {
        const char* what;
        Vector2 offset;  // from the stick's centre, pixels (radius 150)
        Vector2 value;
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {"half-way right", {75, 0}, {0.5f, 0}},          {"at the rim, down", {0, -150}, {0, -1}},
        {"far past the rim", {600, 0}, {1, 0}},          {"far diagonal", {300, 300}, {d, d}},
        {"off the stick entirely", {-1000, 0}, {-1, 0}},
    };
    const Vector2 centre = Px(-700, -300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Touches down one pixel off the centre and ends exactly at the wanted offset. The value
        // has to be measured from the stick's centre; measured from where the finger landed it
        // would be slightly off.
        Drag(centre + Vector2{1, 1}, c.offset - Vector2{1, 1});
        EXPECT_NEAR(stick->Value().x, c.value.x, 1e-4f);
        EXPECT_NEAR(stick->Value().y, c.value.y, 1e-4f);
        EXPECT_LE(stick->Value().Magnitude(), 1.0001f);
        EXPECT_NEAR(knob->localPosition.x, c.value.x * 150, 1e-2f);
        EXPECT_NEAR(knob->localPosition.y, c.value.y * 150, 1e-2f);
        // The stick also feeds the movement axes, which is how the player controller gets its
        // value.
        EXPECT_NEAR(input->GetAxis("Horizontal"), c.value.x, 1e-4f);
        EXPECT_NEAR(input->GetAxis("Vertical"), c.value.y, 1e-4f);
        input->EndTouch(0);
        Frame();
        // Letting go centres the stick in the same frame that reports the end, so the player does
        // not walk on.
        EXPECT_EQ(stick->Value(), Vector2{});
        EXPECT_FALSE(stick->IsHeld());
        EXPECT_EQ(knob->localPosition, Vector3{});
        EXPECT_EQ(input->GetAxis("Horizontal"), 0);
        Frame();
    }
}

TEST_F(ControlsTest, JoystickLetsGoWhenItsCanvasIsSwitchedOff) {
    Drag(Px(-700, -300), {0, 150});
    EXPECT_FLOAT_EQ(stick->Value().y, 1);
    controls->SetEnabled(false);  // entering the counter view
    Frame();
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(input->GetAxis("Vertical"), 0);
    controls->SetEnabled(true);
    // The finger is still down and moves on the stick, but only a touch that begins there may grab
    // it.
    input->MoveTouch(0, Px(-700, -200));
    Frame();
    EXPECT_EQ(stick->Value(), Vector2{});  // the same finger does not grab it again
    Lift();
}

TEST_F(ControlsTest, SecondFingerCannotTakeAHeldStick) {
    Drag(Px(-700, -300), {75, 0});
    input->BeginTouch(1, Px(-700, -300));
    Frame();
    // Were this finger followed, the stick would point straight down and its x value would be 0.
    input->MoveTouch(1, Px(-700, -450));
    Frame();
    EXPECT_FLOAT_EQ(stick->Value().x, 0.5f);
    EXPECT_EQ(stick->FingerId(), 0);
}

TEST_F(ControlsTest, LookAreaGivesADeltaOnlyForTouchesThatBeganOnIt) {
    Drag(Px(300, 100), {50, -20});
    // The look area uses the same scale as the mouse, a tenth of a unit per pixel, and shares the
    // mouse axes.
    EXPECT_FLOAT_EQ(look->Delta().x, 5);
    EXPECT_FLOAT_EQ(look->Delta().y, -2);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 5);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse Y"), -2);
    Frame();  // the finger rests
    EXPECT_EQ(look->Delta(), Vector2{});
    EXPECT_EQ(input->GetAxis("Mouse X"), 0);
    Lift();

    // A drag that begins on the HUD button above the look area and leaves it turns nothing,
    // nor clicks.
    Drag(Px(600, 400), {150, 0});
    EXPECT_EQ(look->Delta(), Vector2{});
    EXPECT_EQ(input->GetAxis("Mouse X"), 0);
    Lift();
    // The button spans 500 to 700 across and the finger ends at 750. A click needs the finger to
    // be lifted on the button where it began.
    EXPECT_EQ(shopClicks, 0);

    // Nor does one beginning on the stick.
    Drag(Px(-700, -300), {50, 0});
    EXPECT_EQ(input->GetAxis("Mouse X"), 0);
    Lift();
}

TEST_F(ControlsTest, LookTurnsThePlayerAndTiltsTheCameraExceptWhilePanning) {
    fpc->pan = true;
    // A tilt about z is something looking around does not produce, so it would be lost if the
    // controller wrote the camera's rotation during the pan.
    camera->localRotation = Quaternion::Euler(0, 0, 15);  // a scripted pan owns the camera
    Drag(Px(300, 100), {50, 0});
    EXPECT_NEAR(fpc->Yaw(), 0, 1e-3f);
    EXPECT_NEAR(camera->localRotation.EulerAngles().z, 15, 1e-3f);
    Lift();

    fpc->pan = false;
    camera->localRotation = Quaternion::Identity();
    Drag(Px(300, 100), {50, 0});  // 5 axis units times sensitivity 2
    EXPECT_NEAR(fpc->Yaw(), 10, 1e-3f);
    Lift();
    Drag(Px(300, -400), {0, 100});  // looking up
    // Dragging upwards makes the pitch negative: 100 pixels are 10 axis units, times sensitivity 2
    // gives -20.
    EXPECT_NEAR(fpc->Pitch(), -20, 1e-3f);
    Lift();
    Drag(Px(300, -500), {0, 1000});  // far up: clamped
    // Unlimited, the pitch would come to -20 - 200 = -220; it stops at -80, so the view cannot tip
    // over.
    EXPECT_NEAR(fpc->Pitch(), -80, 1e-3f);
    Lift();
    EXPECT_NEAR(fpc->Yaw(), 10, 1e-3f);

    LogCapture log;
    // A negative value or NaN is refused with an error, and the earlier sensitivity of 2 stays in
    // force.
    fpc->SetLookSensitivity(-1);
    fpc->SetLookSensitivity(std::nanf(""));
    EXPECT_FLOAT_EQ(fpc->LookSensitivity(), 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(ControlsTest, ControllerWalksRelativeToItsFacing) {
    struct Case {
        const char* what;
        float yaw;
        std::vector<const char*> keys;
        Vector2 stickOffset;  // pixels from the stick centre; zero for none
        Vector3 moved;        // after one second at 2 m/s
    };
    // The share of each axis in a diagonal walk, about 1.41 m, so that the whole path is still 2 m
    // long.
    const float d = 2 * std::sqrt(0.5f);
    const Case cases[] = {
        {"forward facing +z", 0, {"w"}, {}, {0, 0, 2}},
        {"forward facing +x", 90, {"w"}, {}, {2, 0, 0}},
        {"strafe right facing +x", 90, {"d"}, {}, {0, 0, -2}},
        {"back facing -z", 180, {"s"}, {}, {0, 0, 2}},
        {"diagonal keys are not faster", 0, {"w", "d"}, {}, {d, 0, d}},
        {"half stick forward facing +x", 90, {}, {0, 75}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->localPosition = {};
        // Sets the facing directly, so the expected direction does not depend on the look
        // controls.
        fpc->SetLook(c.yaw, 0);
        for (const char* k : c.keys) input->KeyDown(k);
        if (c.stickOffset != Vector2{}) {
            // The touch begins away from the centre and is not dragged: the stick takes its value
            // from the landing point at once. 75 of 150 pixels is half speed, or 1 m in a second.
            input->BeginTouch(0, Px(-700, -300) + c.stickOffset);
        }
        // The key goes down and the stick is grabbed in the first frame, which walks already.
        for (int i = 0; i < 30; ++i) Frame();
        ExpectNear(player->localPosition, c.moved);
        for (const char* k : c.keys) input->KeyUp(k);
        if (c.stickOffset != Vector2{}) input->EndTouch(0);
        // Runs out the released keys and touch, so the next case starts with nothing held.
        Frame();
        Frame();
    }
}

TEST_F(ControlsTest, MoverSeamReceivesTheWalk) {
    std::vector<Vector3> steps;
    // With a mover set, the controller hands over the step and leaves the position alone.
    // Collision handling can be put in here without a change to the controller.
    fpc->mover = [&](GameObject& body, Vector3 displacement) {
        EXPECT_EQ(&body, player);
        steps.push_back(displacement);
    };
    input->KeyDown("w");
    Frame();
    Frame();
    ASSERT_EQ(steps.size(), 2u);
    // 2 m/s for a thirtieth of a second. The step is a displacement for the frame, not a speed.
    ExpectNear(steps[0], {0, 0, 2.0f / 30});
    EXPECT_EQ(player->localPosition, Vector3{});  // the mover decides where the body goes
    fpc->SetEnabled(false);
    Frame();
    EXPECT_EQ(steps.size(), 2u);
}

TEST_F(ControlsTest, AnOpenModalPanelHoldsThePlayerAndShieldsWhatLiesBelowIt) {
    // A price panel in the middle of the screen, on a canvas above the HUD, and an offer
    // window on a canvas above that.
    GameObject& panels = engine.CreateObject("Panels");
    panels.AddComponent<Canvas>().sortOrder = 2;
    GameObject& modal = Element("PricePanel", &panels, {0, 0}, {600, 400});
    modal.AddComponent<Image>();
    modal.AddComponent<ModalPanel>();
    // The click handlers below refer to these counters, so they have to outlive any press made in
    // this test.
    int confirms = 0, offers = 0;
    GameObject& confirm = Element("Confirm", &modal, {0, -100}, {200, 100});
    confirm.AddComponent<Image>();
    confirm.AddComponent<Button>().onClick.AddListener([&] { ++confirms; });
    GameObject& offersCanvas = engine.CreateObject("Offers");
    offersCanvas.AddComponent<Canvas>().sortOrder = 3;
    GameObject& offer = Element("Offer", &offersCanvas, {600, -400}, {200, 100});
    offer.AddComponent<Image>();
    offer.AddComponent<Button>().onClick.AddListener([&] { ++offers; });
    // Hidden until the controls are in use, so the test sees the panel open over a held stick and
    // key.
    modal.SetActive(false);
    Frame();
    EXPECT_EQ(ui->OpenModal(), nullptr);

    // The stick is held and W is down when the panel opens.
    input->BeginTouch(0, Px(-700, -300) + Vector2{0, 150});
    input->KeyDown("w");
    Frame();
    modal.SetActive(true);
    Frame();
    EXPECT_EQ(ui->OpenModal(), &modal);
    EXPECT_FALSE(stick->IsHeld()) << "the stick behind the panel is let go";
    // Taken after the frame in which the panel took hold, since the walk before it has already
    // moved the player.
    const Vector3 held = player->localPosition;
    const float yaw = fpc->Yaw();
    // Gives the mouse a known position first. The move after it is 300 by 200 pixels, which would
    // turn the view clearly if it got through.
    input->SetMousePosition({100, 100});
    Frame();
    input->SetMousePosition({400, 300});
    input->BeginTouch(1, Px(500, 300));  // a drag on the look area, beside the panel
    Frame();
    input->MoveTouch(1, Px(700, 300));
    // Unheld, the W key alone would carry the player about 0.67 m in these ten frames.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(player->localPosition, held) << "neither the keys nor the stick walk";
    EXPECT_EQ(fpc->Yaw(), yaw) << "neither the mouse nor the look area turn";
    input->EndTouch(1);
    input->EndTouch(0);
    Frame();

    // The HUD button behind takes no tap and no scripted press; the panel and what lies
    // above it still do.
    LogCapture log;
    input->BeginTouch(2, Px(600, 400));
    Frame();
    input->EndTouch(2);
    Frame();
    // A scripted press obeys the same shield as a finger and reports the refusal.
    EXPECT_FALSE(ui->Press("Shop"));
    EXPECT_EQ(shopClicks, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Press 'Shop': the panel 'PricePanel' is open over it"));
    EXPECT_TRUE(ui->Press("Confirm"));
    EXPECT_TRUE(ui->Press("Offer"));
    input->BeginTouch(3, Px(600, -400));
    Frame();
    input->EndTouch(3);
    Frame();
    EXPECT_EQ(confirms, 1);
    // One press by script and one tap by finger: the window on the higher canvas stays usable both
    // ways.
    EXPECT_EQ(offers, 2);

    // Closed, the player walks again.
    modal.SetActive(false);
    Frame();
    Frame();
    // The W key has been down all along, so walking resumes without a new press.
    EXPECT_GT(player->localPosition.z, held.z);
    EXPECT_TRUE(ui->Press("Shop"));
    EXPECT_EQ(shopClicks, 1);
    input->KeyUp("w");
}

// Both queries follow the panel at once when it is disabled or hidden, with no frame in between.
// Destroying it takes effect with the next frame.
TEST_F(ControlsTest, AModalPanelHoldsOnlyWhileItIsShownEnabledAndAlive) {
    GameObject& panels = engine.CreateObject("Panels");
    panels.AddComponent<Canvas>().sortOrder = 2;
    GameObject& modal = Element("PricePanel", &panels, {0, 0}, {600, 400});
    modal.AddComponent<Image>();
    auto& hold = modal.AddComponent<ModalPanel>();
    Frame();
    EXPECT_EQ(ui->OpenModal(), &modal);
    EXPECT_TRUE(ModalPanel::AnyShown());
    hold.SetEnabled(false);
    EXPECT_EQ(ui->OpenModal(), nullptr);
    EXPECT_FALSE(ModalPanel::AnyShown());
    hold.SetEnabled(true);
    // Switches off the parent, not the panel: being shown depends on the whole chain above it.
    panels.SetActive(false);  // hidden with its canvas
    EXPECT_EQ(ui->OpenModal(), nullptr);
    EXPECT_FALSE(ModalPanel::AnyShown());
    panels.SetActive(true);
    EXPECT_EQ(ui->OpenModal(), &modal);
    engine.Destroy(&modal);
    Frame();
    EXPECT_EQ(ui->OpenModal(), nullptr);
    EXPECT_FALSE(ModalPanel::AnyShown());
}

TEST_F(ControlsTest, TouchButtonIsPressedForOneFrameAndHeldUntilLifted) {
    struct Seen {
        bool held, pressed, released;
        bool operator==(const Seen&) const = default;
    };
    // Reads the three flags together, so one comparison shows that they agree within a frame.
    auto seen = [&] { return Seen{jump->IsHeld(), jump->PressedThisFrame(), jump->ReleasedThisFrame()}; };
    input->BeginTouch(2, Px(700, -300));
    Frame();
    EXPECT_EQ(seen(), (Seen{true, true, false}));
    Frame();
    EXPECT_EQ(seen(), (Seen{true, false, false}));
    input->EndTouch(2);
    Frame();
    EXPECT_EQ(seen(), (Seen{false, false, true}));
    Frame();
    EXPECT_EQ(seen(), (Seen{false, false, false}));

    // A scripted press acts like a tap that lasts one frame: held and pressed in the next frame,
    // released in the one after, with no finger involved.
    EXPECT_TRUE(ui->Press("Jump"));
    Frame();
    EXPECT_EQ(seen(), (Seen{true, true, false}));
    Frame();
    EXPECT_EQ(seen(), (Seen{false, false, true}));
    // A button that is not interactable refuses the scripted press and logs why.
    jump->interactable = false;
    LogCapture log;
    EXPECT_FALSE(ui->Press("Jump"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not interactable"));
}

}  // namespace

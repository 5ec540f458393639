/*
 * Runs a small scene of canvas, panel, buttons and slider through the input and UI systems and
 * checks screen rectangles, hit order, presses, drags, typed text and the list of visible
 * elements. Touches and text are queued on Input and reach the controls when a frame runs, so
 * nearly each gesture is a call on Input followed by Frame. Calls on UiSystem such as Press and
 * RaycastAll answer at once. The fixture's counters and recorded slider values show which
 * listeners ran. Many expected numbers follow from the layout that SetUp makes, so moving an
 * element there changes them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/InputField.h"
#include "platform/Log.h"
#include "platform/ScrollRect.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/UiEvent.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"

using namespace platform;

namespace {

// The component, which the test has put there.
template <typename T>
T& Get(const GameObject& o) {
    T* c = o.GetComponent<T>();
    // A function that returns a reference cannot use a fatal test assertion, which needs a void
    // return, so a missing component ends the whole test program.
    if (!c) std::abort();
    return *c;
}

GameObject& Obj(GameObject* o) {
    if (!o) std::abort();
    return *o;
}

// Keeps the order of the list, so a comparison of names also checks which element lies in front.
std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (GameObject* o : objects) out.push_back(o->name);
    return out;
}

// A 1920x1080 screen with a HUD canvas at its reference resolution, so canvas units are pixels
// and the canvas centre is (960, 540). The panel holds two buttons and a slider.
class UiTest : public ::testing::Test {
public:
    void SetUp() override {
        Log::SetConsole(false);
        input = &engine.AddSystem<Input>();
        ui = &engine.AddSystem<UiSystem>();
        hud = &engine.CreateObject("HUD");
        hudCanvas = &hud->AddComponent<Canvas>();
        panel = &Element("Panel", hud, {0, 0}, {800, 600});
        panel->AddComponent<Image>("panel_bg");
        // Buttons are 200 by 100, so around the canvas centre Buy covers x -300 to -100 and Sell
        // 100 to 300, both with y -50 to 50. The centre itself belongs to the panel alone.
        buy = &MakeButton("Buy", panel, {-200, 0}, &buyClicks);
        sell = &MakeButton("Sell", panel, {200, 0}, &sellClicks);
        GameObject& s = Element("Price", panel, {0, -200}, {400, 40});
        s.AddComponent<Image>();
        slider = &s.AddComponent<Slider>();
        slider->onValueChanged.AddListener([this](float v) { sliderValues.push_back(v); });
    }

    void TearDown() override { Log::SetConsole(true); }

    // The position is relative to the parent, measured from the parent's centre while anchor and
    // pivot keep their defaults.
    GameObject& Element(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject& o = engine.CreateObject(name, parent);
        o.localPosition = {pos.x, pos.y, 0};
        o.AddComponent<UiRect>().size = size;
        return o;
    }
    // The listener keeps the bare pointer to the counter, so the counter must live for as long as
    // the button can be clicked. The caption is the button's first child, which tests reach with
    // Child(0).
    Button& MakeButton(const std::string& name, GameObject* parent, Vector2 pos, int* clicks) {
        GameObject& o = Element(name, parent, pos, {200, 100});
        o.AddComponent<Image>("button");
        GameObject& label = engine.CreateObject(name + "Label", &o);
        label.AddComponent<Text>(name + "!");
        Button& b = o.AddComponent<Button>();
        b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Turns an offset from the canvas centre into screen pixels: Px(-200, 0) is (760, 540), the
    // middle of Buy. It holds for elements placed straight on the panel, since the panel is
    // centred and unscaled.
    static Vector2 Px(float x, float y) { return {960 + x, 540 + y}; }
    void Frame() { engine.Frame(1.0f / 30.0f); }
    // The frame between begin and end lets the control see the press before the release; the last
    // one delivers the release and with it the click.
    void Tap(Vector2 p) {
        input->BeginTouch(0, p);
        Frame();
        input->EndTouch(0);
        Frame();
    }

    Engine engine;
    Input* input = nullptr;
    UiSystem* ui = nullptr;
    GameObject* hud = nullptr;
    Canvas* hudCanvas = nullptr;
    GameObject* panel = nullptr;
    Button* buy = nullptr;
    Button* sell = nullptr;
    Slider* slider = nullptr;
    int buyClicks = 0, sellClicks = 0;
    std::vector<float> sliderValues;
};

// ---- geometry ----

struct RectCase {
    const char* what;
    Vector2 screen;
    // Weighs the width ratio (0) against the height ratio (1) for the canvas scale. On 2400x1080
    // the width gives 2400 / 1920 = 1.25, so 800x600 becomes 1000x750 around (1200, 540), from
    // (700, 165) to (1700, 915). The height gives 1, and the size stays 800x600.
    float match;
    // Runs after the element has its 800x600 size and before the rectangle is read, so a case may
    // override the size or leave everything as it is.
    std::function<void(GameObject& parent, GameObject& element)> setup;
    ScreenRect expected;
};

TEST_F(UiTest, ScreenRectFollowsParentsAnchorsAndCanvasScale) {
    const RectCase cases[] = {
        {"centred at reference size",
         {1920, 1080},
         0.5f,
         [](GameObject&, GameObject&) {},
         {{560, 240}, {1360, 840}}},
        {"double-size screen doubles everything",
         {3840, 2160},
         0.5f,
         [](GameObject&, GameObject&) {},
         {{1120, 480}, {2720, 1680}}},
        {"wide phone matched on width",
         {2400, 1080},
         0,
         [](GameObject&, GameObject&) {},
         {{700, 165}, {1700, 915}}},
        {"wide phone matched on height",
         {2400, 1080},
         1,
         [](GameObject&, GameObject&) {},
         {{800, 240}, {1600, 840}}},
        {"bottom-left anchor and pivot",
         {1920, 1080},
         0.5f,
         [](GameObject&, GameObject& e) {
             auto& r = Get<UiRect>(e);
             // With both at the lower left corner, localPosition is the distance from the screen's
             // corner to the element's own corner: (10, 20) plus 800x600 ends at (810, 620).
             r.anchor = r.pivot = {0, 0};
             e.localPosition = {10, 20, 0};
         },
         {{10, 20}, {810, 620}}},
        {"stretched with a margin",
         {1920, 1080},
         0.5f,
         [](GameObject&, GameObject& e) { Get<UiRect>(e).StretchToParent(10); },
         {{10, 10}, {1910, 1070}}},
        {"offset inside a scaled parent",
         {1920, 1080},
         0.5f,
         [](GameObject& p, GameObject& e) {
             // The parent's scale acts on the child's offset and on its size. 50 becomes 100,
             // which puts the centre at (1060, 540), and 100x100 becomes 200x200, so x runs from
             // 960 to 1160.
             p.localScale = {2, 2, 1};
             e.localPosition = {50, 0, 0};
             Get<UiRect>(e).size = {100, 100};
         },
         {{960, 440}, {1160, 640}}},
        {"mirrored element keeps an ordinary rectangle",
         {1920, 1080},
         0.5f,
         [](GameObject&, GameObject& e) {
             // A negative scale swaps the left and right edges. The rectangle must still come out
             // with min below max, or tests of whether a point is inside would fail.
             e.localScale = {-1, 1, 1};
         },
         {{560, 240}, {1360, 840}}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own engine, so neither the screen size nor the objects of one case
        // reach the next or touch the fixture's scene.
        Engine local;
        auto& sys = local.AddSystem<UiSystem>();
        sys.SetScreenSize(c.screen);
        GameObject& root = local.CreateObject("Canvas");
        root.AddComponent<Canvas>().matchWidthOrHeight = c.match;
        GameObject& group = local.CreateObject("Group", &root);  // no UiRect: fills the canvas
        GameObject& e = local.CreateObject("E", &group);
        e.AddComponent<UiRect>().size = {800, 600};
        c.setup(group, e);
        ScreenRect r = Get<UiRect>(e).GetScreenRect();
        EXPECT_NEAR(r.min.x, c.expected.min.x, 0.01f);
        EXPECT_NEAR(r.min.y, c.expected.min.y, 0.01f);
        EXPECT_NEAR(r.max.x, c.expected.max.x, 0.01f);
        EXPECT_NEAR(r.max.y, c.expected.max.y, 0.01f);
    }
}

TEST_F(UiTest, ElementWithoutCanvasHasNoRectAndIsNeverHit) {
    GameObject& loose = engine.CreateObject("Loose");
    // Large enough to cover the screen, so if size alone counted it would turn up in the hit list
    // below.
    loose.AddComponent<UiRect>().size = {5000, 5000};
    loose.AddComponent<Image>();
    LogCapture log;
    EXPECT_EQ(Get<UiRect>(loose).GetScreenRect(), ScreenRect{});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Loose' is not under a canvas"));
    // FrameOf reports the missing canvas as an empty optional, while GetScreenRect returns an
    // empty rectangle and logs an error.
    EXPECT_FALSE(ui->FrameOf(loose).has_value());
    EXPECT_EQ(Names(ui->RaycastAll(Px(0, 0))), (std::vector<std::string>{"Panel"}));
}

// ---- hit tests ----

TEST_F(UiTest, RaycastOrdersBySortOrderThenHierarchyAndHonoursRaycaster) {
    const Vector2 onBuy = Px(-200, 0);
    // The label is a raycast target drawn above its button.
    EXPECT_EQ(Names(ui->RaycastAll(onBuy)), (std::vector<std::string>{"BuyLabel", "Buy", "Panel"}));

    // A later sibling overlapping the button covers it.
    GameObject& badge = Element("Badge", panel, {-250, 0}, {100, 100});
    badge.AddComponent<Image>();
    EXPECT_EQ(Names(ui->RaycastAll(onBuy)), (std::vector<std::string>{"Badge", "BuyLabel", "Buy", "Panel"}));

    // A canvas sorted higher is hit first; sorted lower it lies under the HUD although made later.
    engine.Destroy(&badge);
    // The frame after Destroy lets the removal finish, so the badge is out of the hit lists that
    // follow.
    Frame();
    GameObject& popupRoot = engine.CreateObject("PopupCanvas");
    Canvas& popup = popupRoot.AddComponent<Canvas>();
    popup.sortOrder = 5;
    GameObject& dialog = Element("Dialog", &popupRoot, {-200, 0}, {300, 300});
    // Covers x -350 to -50, so it shares the tested point with Buy, and only the sort orders
    // decide between them: 5 against 1 puts it in front, 0 against 1 behind.
    dialog.AddComponent<Image>();
    hudCanvas->sortOrder = 1;
    EXPECT_EQ(Names(ui->RaycastAll(onBuy)), (std::vector<std::string>{"Dialog", "BuyLabel", "Buy", "Panel"}));
    popup.sortOrder = 0;
    EXPECT_EQ(Names(ui->RaycastAll(onBuy)), (std::vector<std::string>{"BuyLabel", "Buy", "Panel", "Dialog"}));

    // Switching off the ray caster, the canvas, a graphic's raycastTarget or the object removes hits.
    popup.raycasterEnabled = false;
    EXPECT_EQ(Names(ui->RaycastAll(onBuy)), (std::vector<std::string>{"BuyLabel", "Buy", "Panel"}));
    // The switches in this part stay off, so the expected list gets shorter step by step and the
    // order of the steps matters.
    Get<Text>(Obj(buy->gameObject().Child(0))).raycastTarget = false;
    EXPECT_EQ(Names(ui->RaycastAll(onBuy)), (std::vector<std::string>{"Buy", "Panel"}));
    buy->gameObject().SetActive(false);
    EXPECT_EQ(Names(ui->RaycastAll(onBuy)), (std::vector<std::string>{"Panel"}));
    hudCanvas->SetEnabled(false);
    EXPECT_TRUE(ui->RaycastAll(onBuy).empty());

    LogCapture log;
    // A NaN coordinate is refused with an error and an empty list.
    EXPECT_TRUE(ui->RaycastAll({std::nanf(""), 10}).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a number"));
}

TEST_F(UiTest, EqualCanvasesKeepSceneOrderWhenSwitchedOffAndOn) {
    const Vector2 onBuy = Px(-200, 0);
    GameObject& overRoot = engine.CreateObject("Over");
    // Both canvases keep the default sort order, so the tie is broken by their place in the scene:
    // the one made later lies on top.
    Canvas& over = overRoot.AddComponent<Canvas>();
    Element("Cover", &overRoot, {-200, 0}, {300, 300}).AddComponent<Image>();
    const std::vector<std::string> coverOnTop{"Cover", "BuyLabel", "Buy", "Panel"};
    EXPECT_EQ(Names(ui->RaycastAll(onBuy)), coverOnTop);

    // The HUD comes alive again after the later canvas, yet stays under it, as the scene holds them;
    // so does a whole hierarchy switched off and on.
    hudCanvas->SetEnabled(false);
    EXPECT_EQ(Names(ui->RaycastAll(onBuy)), (std::vector<std::string>{"Cover"}));
    hudCanvas->SetEnabled(true);
    EXPECT_EQ(Names(ui->RaycastAll(onBuy)), coverOnTop);
    hud->SetActive(false);
    // No frame runs between off and on, so the order has to be right as soon as the objects are
    // active again.
    hud->SetActive(true);
    EXPECT_EQ(Names(ui->RaycastAll(onBuy)), coverOnTop);

    // Switched off, a canvas is neither drawn nor hit; destroyed, it is gone for good.
    over.SetEnabled(false);
    EXPECT_EQ(Names(ui->RaycastAll(onBuy)), (std::vector<std::string>{"BuyLabel", "Buy", "Panel"}));
    over.SetEnabled(true);
    engine.Destroy(&overRoot);
    Frame();
    EXPECT_EQ(Names(ui->RaycastAll(onBuy)), (std::vector<std::string>{"BuyLabel", "Buy", "Panel"}));
}

TEST_F(UiTest, ClippingParentHidesChildrenOutsideIt) {
    // The viewport covers y 150 to 250 around the canvas centre and the item y 200 to 400. Height
    // 240 is in both, while 290 is in the item alone and still on the panel, which reaches to 300.
    // The viewport has no graphic, so it is never in the list itself.
    GameObject& viewport = Element("Viewport", panel, {0, 200}, {200, 100});
    Get<UiRect>(viewport).clipChildren = true;
    GameObject& item = Element("Item", &viewport, {0, 100}, {200, 200});
    item.AddComponent<Image>();
    EXPECT_EQ(Names(ui->RaycastAll(Px(0, 240))), (std::vector<std::string>{"Item", "Panel"}));
    // Above the viewport the item still has area, but the mask cuts it away.
    EXPECT_EQ(Names(ui->RaycastAll(Px(0, 290))), (std::vector<std::string>{"Panel"}));
}

TEST_F(UiTest, TouchBeganOnAnotherElementThanTheControlsPanel) {
    GameObject& cf2Root = engine.CreateObject("CF2-Canvas");
    // Below the HUD, so a HUD button wins over the full-screen panel wherever both cover the
    // point.
    cf2Root.AddComponent<Canvas>().sortOrder = -1;
    GameObject& cf2 = engine.CreateObject("CF2-Panel", &cf2Root);
    cf2.AddComponent<UiRect>().StretchToParent();
    // A fully transparent image still takes touches, which is why the unnamed query below is true
    // even on empty screen.
    cf2.AddComponent<Image>().color = Color::Clear();
    GameObject& stick = Element("Joystick", &cf2, {-700, -300}, {300, 300});
    stick.AddComponent<Image>();

    struct Case {
        const char* what;
        Vector2 point;
        bool overOther;
    };
    const Case cases[] = {
        {"only the controls panel", Px(600, 400), false},
        {"the stick on the panel", Px(-700, -300), true},
        {"a HUD button", Px(-200, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument names an element that does not count. At (600, 400) only that panel
        // is hit, so the answer is false, while the stick, although its child, counts as another
        // element.
        EXPECT_EQ(ui->IsPointerOverElement(c.point, "CF2-Panel"), c.overOther);
        EXPECT_TRUE(ui->IsPointerOverElement(c.point));
    }
    Get<Canvas>(cf2Root).raycasterEnabled = false;
    EXPECT_FALSE(ui->IsPointerOverElement(Px(600, 400)));
}

// ---- clicks ----

struct TouchScript {
    const char* what;
    std::vector<Vector2> path;  // begin, moves..., end position
    bool cancel;
    int buyClicks, sellClicks;
};

TEST_F(UiTest, ClickNeedsBeginAndEndOnTheSameButton) {
    // Sell and Buy reach up to y 50 and the panel to 300, so (0, 200) is on bare panel and (800,
    // 450) is past every edge.
    const Vector2 onBuy = Px(-200, 0), onSell = Px(200, 0), onPanel = Px(0, 200), offAll = Px(800, 450);
    const TouchScript cases[] = {
        {"tap on buy", {onBuy, onBuy}, false, 1, 0},
        {"tap on the label of buy", {Px(-200, 5), Px(-199, 4)}, false, 1, 0},
        {"drag off buy onto sell", {onBuy, onSell, onSell}, false, 0, 0},
        {"drag off buy and back", {onBuy, onPanel, onBuy}, false, 1, 0},
        {"begin on the panel, end on buy", {onPanel, onBuy}, false, 0, 0},
        {"begin outside every element, end on buy", {offAll, onBuy}, false, 0, 0},
        {"canceled on buy", {onBuy, onBuy}, true, 0, 0},
    };
    for (const TouchScript& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is shared by the cases, so the counters restart here.
        buyClicks = sellClicks = 0;
        // Uses finger 3 to show that a click does not depend on the finger being number 0. The
        // same id must go to the move, end and cancel calls.
        input->BeginTouch(3, c.path.front());
        Frame();
        // Starts at 1 because the first point was the begin. A tap therefore still has one move,
        // to the same or a nearby point, before it ends.
        for (size_t i = 1; i < c.path.size(); ++i) {
            input->MoveTouch(3, c.path[i]);
            Frame();
        }
        if (c.cancel)
            input->CancelTouch(3);
        else
            input->EndTouch(3);
        Frame();
        // One more idle frame, in which a click given twice would show up.
        Frame();
        EXPECT_EQ(buyClicks, c.buyClicks);
        EXPECT_EQ(sellClicks, c.sellClicks);
        // However the touch ended, on the button, elsewhere or by cancel, the button must not stay
        // held.
        EXPECT_FALSE(buy->IsHeld());
    }
}

TEST_F(UiTest, TapFasterThanAFrameStillClicksOnce) {
    input->BeginTouch(0, Px(-200, 0));
    input->EndTouch(0);
    Frame();
    EXPECT_EQ(buyClicks, 0);  // Began this frame, Ended in the next
    Frame();
    // The click comes with the second frame; the third proves that it is not repeated.
    Frame();
    EXPECT_EQ(buyClicks, 1);
}

TEST_F(UiTest, HeldButtonIsTintedUntilReleased) {
    input->BeginTouch(0, Px(-200, 0));
    Frame();
    EXPECT_TRUE(buy->IsHeld());
    // Asks for a new list each time, so the answer shows the state at the moment of the call. An
    // unknown name gives a default entry.
    auto infoOf = [&](const std::string& name) {
        for (const UiElementInfo& i : ui->VisibleElements())
            if (i.name == name) return i;
        return UiElementInfo{};
    };
    EXPECT_EQ(infoOf("Buy").color, buy->pressedColor);
    EXPECT_TRUE(infoOf("Buy").pressed);
    input->EndTouch(0);
    Frame();
    EXPECT_FALSE(buy->IsHeld());
    EXPECT_EQ(infoOf("Buy").color, Color::White());
    buy->interactable = false;
    // No frame has run since the button was switched off: the tint is worked out when the list is
    // asked for.
    EXPECT_EQ(infoOf("Buy").color, buy->disabledColor);
}

struct RefusalCase {
    const char* what;
    // Gets the fixture as a plain UiTest, so the members it uses must be public there; a test
    // class derived from it could not reach protected ones through this reference.
    std::function<void(UiTest&)> setup;
    const char* name;
    const char* error;
    bool tapBlocked;  // the setup also stops a finger pressing Buy
};

TEST_F(UiTest, InactiveHiddenOrNonInteractableButtonsAreNotPressed) {
    GameObject& loose = engine.CreateObject("Loose");
    // Counts into the same counter as Buy, so a press that wrongly reached this button would show
    // in the count.
    loose.AddComponent<Button>().onClick.AddListener([this] { ++buyClicks; });
    const RefusalCase cases[] = {
        {"not interactable", [](UiTest& t) { t.buy->interactable = false; }, "Buy", "not interactable", true},
        {"button object inactive", [](UiTest& t) { t.buy->gameObject().SetActive(false); }, "Buy",
         "not active", true},
        {"panel inactive", [](UiTest& t) { t.panel->SetActive(false); }, "Buy", "not active", true},
        {"button component off", [](UiTest& t) { t.buy->SetEnabled(false); }, "Buy", "nothing to press",
         true},
        {"canvas hidden", [](UiTest& t) { t.hudCanvas->SetEnabled(false); }, "Buy", "canvas 'HUD' is hidden",
         true},
        {"canvas ray caster off", [](UiTest& t) { t.hudCanvas->raycasterEnabled = false; }, "Buy",
         "takes no touches", true},
        {"unknown name", [](UiTest&) {}, "Bye", "no UI element has that name", false},
        {"object outside any canvas", [](UiTest&) {}, "Loose", "not under a canvas", false},
        {"a plain panel", [](UiTest&) {}, "Panel", "nothing to press", false},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The same state is tried by name and by finger: Press must fail with the expected reason,
        // and a tap on Buy must click only if the case leaves Buy itself usable.
        c.setup(*this);
        buyClicks = 0;
        LogCapture log;
        EXPECT_FALSE(ui->Press(c.name));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        Tap(Px(-200, 0));
        EXPECT_EQ(buyClicks, c.tapBlocked ? 0 : 1);
        // Restore for the next case.
        buy->interactable = true;
        buy->SetEnabled(true);
        buy->gameObject().SetActive(true);
        panel->SetActive(true);
        hudCanvas->SetEnabled(true);
        hudCanvas->raycasterEnabled = true;
    }
    buyClicks = 0;
    EXPECT_TRUE(ui->Press("Buy"));
    // A path may start below the canvas, as long as it names each step from there on.
    EXPECT_TRUE(ui->Press("Panel/Buy"));
    EXPECT_EQ(buyClicks, 2);
}

TEST_F(UiTest, FindElementByNameOrPath) {
    EXPECT_EQ(ui->FindElement("Sell"), &sell->gameObject());
    EXPECT_EQ(ui->FindElement("HUD/Panel/Sell"), &sell->gameObject());
    EXPECT_EQ(ui->FindElement("Panel/SellLabel"), nullptr);  // a path names every step
    EXPECT_EQ(ui->FindElement("Sell/SellLabel"), sell->gameObject().Child(0));
    // An inactive object cannot be found by name, the same as a name that does not exist.
    sell->gameObject().SetActive(false);
    EXPECT_EQ(ui->FindElement("Sell"), nullptr);
    EXPECT_EQ(ui->FindElement(""), nullptr);
}

TEST_F(UiTest, ListenersCanBeRemovedAndAFailingOneDoesNotStopTheOthers) {
    UiEvent<> ev;
    int a = 0, b = 0;
    int idA = ev.AddListener([&] { ++a; });
    // Declared before the second listener, which captures it by reference; the real id is only
    // known once the third listener has been added.
    int idB = 0;
    ev.AddListener([&] {
        ev.RemoveListener(idB);  // removed while running: not called this time
        throw std::runtime_error("broken panel");
    });
    idB = ev.AddListener([&] { ++b; });
    LogCapture log;
    // The first listener counts, the second removes the third and throws. Invoke catches the
    // exception and logs it, so nothing reaches the caller.
    ev.Invoke();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken panel"));
    EXPECT_TRUE(ev.RemoveListener(idA));
    EXPECT_FALSE(ev.RemoveListener(idA));
    // An empty listener is not stored and gets id 0. That leaves one listener, the throwing one,
    // since the other two were removed.
    EXPECT_EQ(ev.AddListener(nullptr), 0);
    EXPECT_EQ(ev.ListenerCount(), 1u);
}

// ---- slider ----

struct SliderStep {
    std::function<void(Slider&)> act;
    float value;
    std::vector<float> heard;  // notifications this step
};

TEST_F(UiTest, SliderClampsAndNotifiesOnlyOnChange) {
    // The steps build on each other, each starting from the value and range the last one left. The
    // slider begins at 0 in the range 0 to 1, so 5 is cut to 1. Later a new minimum of 2 lifts 0.5
    // to 2, which is a change and is heard; NaN leaves 2 in place.
    const std::vector<SliderStep> steps = {
        {[](Slider& s) { s.SetValue(5); }, 1, {1}},
        {[](Slider& s) { s.SetValue(1); }, 1, {}},
        {[](Slider& s) { s.SetValue(-3); }, 0, {0}},
        {[](Slider& s) { s.SetValueWithoutNotify(0.5f); }, 0.5f, {}},
        {[](Slider& s) { s.SetMaxValue(10); }, 0.5f, {}},
        {[](Slider& s) { s.SetMinValue(2); }, 2, {2}},
        {[](Slider& s) { s.SetValue(std::nanf("")); }, 2, {}},
        {[](Slider& s) {
             // Rounding comes into play with the next set value: 3.6 becomes 4. In the step after,
             // 4.2 also rounds to 4, so nothing changes and nobody is told.
             s.wholeNumbers = true;
             s.SetValue(3.6f);
         },
         4,
         {4}},
        {[](Slider& s) { s.SetValue(4.2f); }, 4, {}},
        {[](Slider& s) { s.SetMaxValue(3); }, 3, {3}},
    };
    LogCapture log;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        sliderValues.clear();
        steps[i].act(*slider);
        EXPECT_FLOAT_EQ(slider->Value(), steps[i].value);
        EXPECT_EQ(sliderValues, steps[i].heard);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NaN"));
}

TEST_F(UiTest, SliderFollowsTheFingerAndMovesItsVisuals) {
    // The value is 0 and stays within the new range, so this raises no notification to upset the
    // list checked below.
    slider->SetMaxValue(10);
    GameObject& fillObj = engine.CreateObject("Fill", &slider->gameObject());
    Image& fill = fillObj.AddComponent<Image>();
    fill.type = ImageType::Filled;
    slider->fillImage = &fill;
    GameObject& handle = Element("Handle", &slider->gameObject(), {0, 0}, {20, 40});
    slider->handle = &handle;
    // The slider spans x 760..1160 on screen.
    input->BeginTouch(1, {860, 340});
    Frame();
    // (860 - 760) / 400 is a quarter of the way, so 2.5 of 10. The handle is placed from the
    // slider's centre: -200 + 0.25 * 400 = -100.
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(handle.localPosition.x, -100);
    Frame();                           // a stationary finger changes nothing
    input->MoveTouch(1, {2000, 900});  // far past the end, off the slider
    // The finger that began on the slider keeps hold of it after leaving its area, and the value
    // stops at the maximum.
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    input->EndTouch(1);
    Frame();
    // Two entries only: neither the stationary frame nor the release counts as a change.
    EXPECT_EQ(sliderValues, (std::vector<float>{2.5f, 10}));

    EXPECT_TRUE(ui->SetSliderValue("Price", 5));
    EXPECT_FLOAT_EQ(slider->Value(), 5);
    slider->interactable = false;
    LogCapture log;
    EXPECT_FALSE(ui->SetSliderValue("Price", 6));
    // Buy exists but has no slider, so this is refused too, making two errors with the one before.
    EXPECT_FALSE(ui->SetSliderValue("Buy", 6));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    // This point would mean 340 / 400 * 10 = 8.5, so a value still at 5 shows that the finger is
    // ignored.
    input->BeginTouch(1, {1100, 340});
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 5);
}

// ---- image ----

TEST_F(UiTest, FillAmountIsClamped) {
    Image& img = Get<Image>(*panel);
    // Values out of range go to the nearer bound. NaN has none and becomes 0. The four inputs
    // together log a single error.
    const std::pair<float, float> cases[] = {{0.4f, 0.4f}, {1.7f, 1}, {-2, 0}, {std::nanf(""), 0}};
    LogCapture log;
    for (auto [in, out] : cases) {
        img.SetFillAmount(in);
        EXPECT_FLOAT_EQ(img.FillAmount(), out) << in;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// ---- toggles, input fields, scroll views ----

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    std::vector<std::string> heard;
    std::vector<Image*> marks;
    auto make = [&](const char* name, float x) -> Toggle& {
        GameObject& o = Element(name, panel, {x, 200}, {80, 80});
        o.AddComponent<Image>();
        GameObject& mark = Element(std::string(name) + "Mark", &o, {0, 0}, {40, 40});
        Toggle& t = o.AddComponent<Toggle>();
        Image& markImage = mark.AddComponent<Image>();
        marks.push_back(&markImage);
        t.graphic = &markImage;
        t.group = "quality";
        // Keeps name as a bare pointer, which works because the callers pass string literals.
        t.onValueChanged.AddListener(
            [&heard, name](bool on) { heard.push_back(std::string(name) + (on ? "+" : "-")); });
        return t;
    };
    Toggle& low = make("Low", -200);
    Toggle& high = make("High", 200);
    Frame();
    Image& lowMark = *marks[0];
    Image& highMark = *marks[1];
    // The mark is shown only while its toggle is on, and both toggles start off.
    EXPECT_FALSE(lowMark.enabled());
    Tap(Px(-200, 200));
    Tap(Px(200, 200));
    Tap(Px(200, 200));  // the one that is on stays on
    // Turning High on first turns Low off, so its notification comes before that of High. The
    // third tap adds nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"Low+", "Low-", "High+"}));
    EXPECT_FALSE(low.IsOn());
    EXPECT_TRUE(high.IsOn());
    EXPECT_FALSE(lowMark.enabled());
    EXPECT_TRUE(highMark.enabled());
    high.allowSwitchOff = true;
    // With allowSwitchOff the group may end up with no toggle on.
    EXPECT_TRUE(ui->Press("High"));
    EXPECT_FALSE(high.IsOn());
}

TEST_F(UiTest, InputFieldTakesTypedTextWhileFocused) {
    GameObject& o = Element("ShopName", panel, {0, 200}, {400, 60});
    o.AddComponent<Image>();
    GameObject& shown = Element("ShopNameText", &o, {0, 0}, {400, 60});
    InputField& field = o.AddComponent<InputField>();
    Text& shownText = shown.AddComponent<Text>();
    field.textComponent = &shownText;
    field.characterLimit = 5;
    std::vector<std::string> changes, ends;
    field.onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field.onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    // Text typed without a focused field is dropped, not kept for the next one: it does not show
    // up in the field after the tap.
    input->TypeText("ignored");  // nobody has focus
    Tap(Px(0, 200));
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(ui->FocusedInputField(), &field);
    input->TypeText("Caf\xC3\xA9 Toys");  // five characters, six bytes
    Frame();
    // The limit counts characters, not bytes, so the accented letter is one and the space is the
    // fifth; "Toys" is cut off.
    EXPECT_EQ(field.GetText(), "Caf\xC3\xA9 ");
    // The two backspaces take the space and then the whole two-byte letter, leaving "Caf". The
    // exclamation mark is added, and the line break ends the edit instead of entering the text.
    input->TypeText("\b\b!\n");
    Frame();
    EXPECT_EQ(field.GetText(), "Caf!");
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Caf!"}));
    EXPECT_EQ(shownText.text, "Caf!");

    // A tap elsewhere also ends the edit.
    Tap(Px(0, 200));
    Tap(Px(200, 0));
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ends.size(), 2u);

    field.contentType = ContentType::DecimalNumber;
    field.characterLimit = 0;
    // A decimal field keeps the sign, the digits and the first point, and drops the second point
    // and the x. The result has seven characters, so a limit of 0 means no limit.
    field.SetText("-12.5.0x7");
    EXPECT_EQ(field.GetText(), "-12.507");
    // Setting text through the system counts as a complete edit and raises both events, although
    // nobody tapped the field.
    EXPECT_TRUE(ui->SetInputText("ShopName", "3.25"));
    EXPECT_EQ(field.GetText(), "3.25");
    EXPECT_EQ(ends.back(), "3.25");
    EXPECT_EQ(changes.back(), "3.25");
}

TEST_F(UiTest, ScrollViewFollowsTheDragAndADragIsNoTap) {
    GameObject& view = Element("List", panel, {0, 0}, {400, 400});
    view.AddComponent<Image>();
    Get<UiRect>(view).clipChildren = true;
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = Element("Content", &view, {0, 0}, {400, 1200});
    scroll.content = &content;
    int cardClicks = 0;
    MakeButton("Card", &content, {0, 300}, &cardClicks);
    // The scroll view places its content when a frame runs. 1200 of content in a view of 400
    // leaves a range of 800, so y goes from -400 at the top to 400 at the bottom.
    Frame();
    // Top of the content at the top of the view.
    EXPECT_FLOAT_EQ(content.localPosition.y, -400);
    EXPECT_EQ(scroll.NormalizedPosition().y, 1);

    // Drag up 200 px starting on the card: the list scrolls a quarter of its range, the card
    // stays under the finger, and still it is not tapped.
    Vector2 p = Px(0, -100);
    input->BeginTouch(0, p);
    Frame();
    for (int i = 0; i < 4; ++i) {
        p.y += 50;
        input->MoveTouch(0, p);
        Frame();
    }
    EXPECT_EQ(Names(ui->RaycastAll(p)).front(), "CardLabel");
    input->EndTouch(0);
    Frame();
    // 200 of the 800 range is a quarter, so the position drops from 1 to 0.75 and the content
    // moves from -400 to -200.
    EXPECT_NEAR(scroll.NormalizedPosition().y, 0.75f, 1e-4f);
    EXPECT_NEAR(content.localPosition.y, -200, 1e-3f);
    EXPECT_EQ(cardClicks, 0);
    // The card has moved up with the finger to y 100, so a tap at the last point of the drag hits
    // it, and now it counts as a click.
    Tap(p);
    EXPECT_EQ(cardClicks, 1);

    // Dragging far beyond the end stops at the bottom.
    input->BeginTouch(0, Px(0, -150));
    Frame();
    input->MoveTouch(0, Px(0, 2000));
    Frame();
    input->EndTouch(0);
    Frame();
    EXPECT_EQ(scroll.NormalizedPosition().y, 0);
    EXPECT_NEAR(content.localPosition.y, 400, 1e-3f);

    // Switched off (as during the tutorial), the list does not move.
    scroll.SetEnabled(false);
    input->BeginTouch(0, Px(0, 0));
    Frame();
    // Dragging down would bring back earlier content and raise the position above 0 if the view
    // were still on.
    input->MoveTouch(0, Px(0, -300));
    Frame();
    input->EndTouch(0);
    Frame();
    EXPECT_EQ(scroll.NormalizedPosition().y, 0);
}

// ---- enumeration ----

TEST_F(UiTest, VisibleElementsDescribeWhatIsDrawnBackToFront) {
    Get<Image>(*panel).SetFillAmount(0.3f);
    slider->SetValue(0.75f);
    // Set before the list is taken, because the entries describe the state at that moment.
    sell->interactable = false;
    GameObject& hidden = engine.CreateObject("HiddenCanvas");
    hidden.AddComponent<Canvas>().SetEnabled(false);
    engine.CreateObject("Secret", &hidden).AddComponent<UiRect>();

    std::vector<UiElementInfo> all = ui->VisibleElements();
    std::vector<std::string> order;
    for (const auto& i : all) order.push_back(i.path + ":" + UiKindName(i.kind));
    // Parents come before their children and siblings keep their order of creation. An object with
    // both a graphic and a control is named by the control: Price has an Image but is a Slider.
    // Nothing under the hidden canvas is listed.
    EXPECT_EQ(order, (std::vector<std::string>{"HUD:Rect", "HUD/Panel:Image", "HUD/Panel/Buy:Button",
                                               "HUD/Panel/Buy/BuyLabel:Text", "HUD/Panel/Sell:Button",
                                               "HUD/Panel/Sell/SellLabel:Text", "HUD/Panel/Price:Slider"}));
    const UiElementInfo& panelInfo = all[1];
    EXPECT_EQ(panelInfo.sprite, "panel_bg");
    EXPECT_FLOAT_EQ(panelInfo.fill, 0.3f);
    EXPECT_EQ(panelInfo.rect, (ScreenRect{{560, 240}, {1360, 840}}));
    // A button's entry carries the text of its caption child as label, while the caption itself is
    // listed next with the same words as its text.
    EXPECT_EQ(all[2].label, "Buy!");
    EXPECT_TRUE(all[2].interactable);
    EXPECT_FALSE(all[4].interactable);
    EXPECT_EQ(all[4].color, sell->disabledColor);
    EXPECT_EQ(all[3].text, "Buy!");
    EXPECT_TRUE(all[6].hasValue);
    EXPECT_FLOAT_EQ(all[6].value, 0.75f);
}

}  // namespace

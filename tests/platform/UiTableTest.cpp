/*
 * Builds a panel from one shared table of rows under a HUD canvas, then checks the objects,
 * components, handlers and references that come out of it. UiTable::Build gets the rows, handlers
 * by name and, in some tests, bindings that write elements into an owner's references; the UiPanel
 * it returns finds elements by name. The later tests feed in unknown handlers, parents and
 * bindings, repeated names and lookups that fail, and expect logged errors with the rest still
 * built. Changing a row of the shared table means changing the expectations of the tests that read
 * it.
 */
#include "platform/UiTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/UiFactory.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"

using namespace platform;

namespace {

constexpr Color kDark{0.1f, 0.1f, 0.2f, 1};
constexpr Color kGold{1, 0.8f, 0.3f, 1};

// A small settings window: a title, a volume slider, a toggle, two buttons and a hidden notice.
const UiRow kWindow[] = {
    UiRow::Panel("Window", {0, 0, 800, 600}, kDark),
    UiRow::Label("Title", {0, 240, 700, 80}, "Settings", 52, Color::White()).In("Window"),
    UiRow::Slider("Volume", {100, 100, 400, 40}, 0, 10, kDark, kGold).In("Window"),
    UiRow::Toggle("Vibrate", {100, 0, 90, 70}, "VibrateMark", "vibrate", Color::White(), kGold).In("Window"),
    UiRow::Button("Ok", {-150, -200, 200, 80}, "OK", "ok", kGold).In("Window"),
    UiRow::Button("Close", {150, -200, 200, 80}, "Close", "close").In("Window"),
    UiRow::Label("Notice", {0, -100, 600, 60}, "Saved", 30).In("Window").Hidden(),
    UiRow::Panel("Badge", {0, 0, 26, 26}, Color::Red())
        .In("Ok")
        .Anchored({1, 1})
        .NoRaycast()
        .WithSprite("dot"),
    UiRow::Panel("Bar", {0, -280, 600, 20}, kGold).In("Window").Filled(),
};

class UiTableTest : public ::testing::Test {
protected:
    // Console output is a static switch of Log, so it outlives the test; TearDown turns it on
    // again for whatever runs next in the same program.
    void SetUp() override {
        Log::SetConsole(false);
        ui = &engine.AddSystem<UiSystem>();
        canvas = &UiFactory::Canvas(engine, "HUD");
    }
    void TearDown() override { Log::SetConsole(true); }

    // The keys are the names that the table's rows give as their handler, not the element names:
    // the row "Ok" names "ok". The lambdas hold this, so they may run only while the fixture
    // lives.
    UiActions Counting() {
        return {{"ok", [this] { ++clicks["ok"]; }},
                {"close", [this] { ++clicks["close"]; }},
                {"vibrate", [this] { ++clicks["vibrate"]; }}};
    }
    void Frame() { engine.Frame(1.0f / 30.0f); }

    Engine engine;
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;
    std::map<std::string, int> clicks;
};

TEST_F(UiTableTest, EachRowBecomesItsElementUnderItsParent) {
    UiPanel panel = UiTable::Build(*canvas, kWindow, Counting());
    struct Case {
        // Parent is the direct parent only: "Badge" is expected under "Ok", which itself hangs
        // under "Window". Position is the offset from that parent, so the badge has {0, 0}
        // although its button sits at {-150, -200}.
        const char* name;
        const char* parent;
        Vector2 position, size;
        // The object's own switch. Only "Notice" has it off, through Hidden(), and it must still
        // be built and found by name.
        bool activeSelf;
    };
    const Case cases[] = {
        {"Window", "HUD", {0, 0}, {800, 600}, true},       {"Title", "Window", {0, 240}, {700, 80}, true},
        {"Volume", "Window", {100, 100}, {400, 40}, true}, {"Vibrate", "Window", {100, 0}, {90, 70}, true},
        {"Ok", "Window", {-150, -200}, {200, 80}, true},   {"Close", "Window", {150, -200}, {200, 80}, true},
        {"Notice", "Window", {0, -100}, {600, 60}, false}, {"Badge", "Ok", {0, 0}, {26, 26}, true},
        {"Bar", "Window", {0, -280}, {600, 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = panel.Element(c.name);
        // These two stop the test at once, because the lines below dereference both the element
        // and its parent.
        ASSERT_NE(o, nullptr);
        ASSERT_NE(o->Parent(), nullptr);
        EXPECT_EQ(o->Parent()->name, c.parent);
        EXPECT_FLOAT_EQ(o->localPosition.x, c.position.x);
        EXPECT_FLOAT_EQ(o->localPosition.y, c.position.y);
        EXPECT_FLOAT_EQ(o->GetComponent<UiRect>()->size.x, c.size.x);
        EXPECT_FLOAT_EQ(o->GetComponent<UiRect>()->size.y, c.size.y);
        EXPECT_EQ(o->ActiveSelf(), c.activeSelf);
    }
    // The root is the one row without In(), and the panel takes its table name from it.
    EXPECT_EQ(panel.Root(), panel.Element("Window"));
    EXPECT_EQ(panel.TableName(), "Window");
}

TEST_F(UiTableTest, KindsAndModifiersGiveTheirComponents) {
    UiPanel panel = UiTable::Build(*canvas, kWindow, Counting());
    Text* title = panel.Get<Text>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Settings");
    EXPECT_EQ(title->fontSize, 52);
    EXPECT_FALSE(title->raycastTarget);
    // A button row makes a second object for its caption, named after the row with "Label" added,
    // so "Ok" also gives "OkLabel". Rows and bindings can meet that name too.
    EXPECT_EQ(panel.Get<Text>("OkLabel")->text, "OK");
    EXPECT_EQ(panel.Get<Image>("Ok")->color, kGold);
    Slider* volume = panel.Get<Slider>("Volume");
    ASSERT_NE(volume, nullptr);
    EXPECT_FLOAT_EQ(volume->MinValue(), 0);
    EXPECT_FLOAT_EQ(volume->MaxValue(), 10);
    EXPECT_EQ(volume->fillImage->color, kGold);
    Toggle* vibrate = panel.Get<Toggle>("Vibrate");
    ASSERT_NE(vibrate, nullptr);
    // The row gives no starting state, so a toggle built from a table starts on.
    EXPECT_TRUE(vibrate->IsOn());
    EXPECT_EQ(vibrate->graphic->gameObject().name, "VibrateMark");
    Image* badge = panel.Get<Image>("Badge");
    EXPECT_EQ(badge->sprite, "dot");
    EXPECT_FALSE(badge->raycastTarget);
    // The anchor {1, 1} is the parent's top right corner, so with offset {0, 0} the badge sits on
    // the corner of the "Ok" button.
    EXPECT_EQ(panel.Get<UiRect>("Badge")->anchor, (Vector2{1, 1}));
    Image* bar = panel.Get<Image>("Bar");
    EXPECT_EQ(bar->type, ImageType::Filled);
    EXPECT_EQ(bar->fillMethod, FillMethod::Horizontal);
    // Filled() only makes the bar fillable; it starts empty and its owner has to set the amount.
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0);
}

TEST_F(UiTableTest, ActionsRunTheHandlerTheirRowNames) {
    UiPanel panel = UiTable::Build(*canvas, kWindow, Counting());
    Frame();
    ASSERT_TRUE(ui->Press("Ok"));
    ASSERT_TRUE(ui->Press("Ok"));
    ASSERT_TRUE(ui->Press("Close"));
    ASSERT_TRUE(ui->Press("Vibrate"));
    // 4 lies within the row's range of 0 to 10, so the slider takes the value without clamping.
    panel.Get<Slider>("Volume")->SetValue(4);
    EXPECT_EQ(clicks["ok"], 2);
    EXPECT_EQ(clicks["close"], 1);
    EXPECT_EQ(clicks["vibrate"], 1);
    // The slider's row names no handler: its change reaches nobody, and nobody is called twice.
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(UiTableTest, BindingsFillTheOwnersReferences) {
    // The bindings hold plain pointers into this object, so it has to exist before Build and stay
    // in place while Build writes through them.
    struct Owner {
        Ref<GameObject> window, notice;
        Ref<Text> okCaption;
        Ref<Button> close;
        Ref<Slider> volume;
        // A vector target is appended to, one reference per binding, so the order of the bindings
        // is the order of the buttons. "Close" is bound twice, here and to a single reference, and
        // both get the same component.
        std::vector<Ref<Button>> buttons;
    } owner;
    UiPanel panel = UiTable::Build(*canvas, kWindow, Counting(),
                                   {{"Window", &owner.window},
                                    {"Notice", &owner.notice},
                                    {"OkLabel", &owner.okCaption},
                                    {"Close", &owner.close},
                                    {"Volume", &owner.volume},
                                    {"Ok", &owner.buttons},
                                    {"Close", &owner.buttons}});
    EXPECT_EQ(owner.window.Get(), panel.Element("Window"));
    EXPECT_EQ(owner.notice.Get(), panel.Element("Notice"));
    EXPECT_EQ(owner.okCaption.Get(), panel.Get<Text>("OkLabel"));
    EXPECT_EQ(owner.close.Get(), panel.Get<Button>("Close"));
    EXPECT_EQ(owner.volume.Get(), panel.Get<Slider>("Volume"));
    ASSERT_EQ(owner.buttons.size(), 2u);
    EXPECT_EQ(owner.buttons[0].Get(), panel.Get<Button>("Ok"));
    EXPECT_EQ(owner.buttons[1].Get(), panel.Get<Button>("Close"));
}

// Each fault of a table is named in the log, and the rest of the panel is built as written.
TEST_F(UiTableTest, NamesItCannotFindAreLoggedAndTheRestIsBuilt) {
    struct Case {
        const char* what;
        std::vector<UiRow> rows;
        const char* logged;
    };
    // Each table has exactly one fault, which is what lets the loop demand exactly one error per
    // case.
    const std::vector<Case> cases = {
        {"a handler nobody gave",
         {UiRow::Panel("P", {0, 0, 10, 10}, kDark),
          UiRow::Button("Go", {0, 0, 5, 5}, "Go", "launch").In("P")},
         "no handler \"launch\" for \"Go\""},
        {"a parent not made before",
         {UiRow::Panel("P", {0, 0, 10, 10}, kDark), UiRow::Label("L", {0, 0, 5, 5}, "x").In("Nowhere")},
         "\"L\" hangs under \"Nowhere\""},
        {"one name twice",
         {UiRow::Panel("P", {0, 0, 10, 10}, kDark), UiRow::Panel("P", {0, 0, 5, 5}, kGold)},
         "names \"P\" twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& root = UiFactory::Canvas(engine, "Root");
        // Counted after the canvas is made, so the difference taken below holds just the objects
        // that Build added.
        const size_t before = engine.ObjectCount();
        LogCapture log;
        UiPanel panel = UiTable::Build(root, c.rows, Counting());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.logged;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        // A faulty row still makes its object. The first case gives 2 rows plus 1 caption, so 3
        // objects; the repeated "P" gives 2 objects although they share one name.
        size_t expected = c.rows.size();
        for (const UiRow& row : c.rows) expected += row.kind == UiRowKind::Button ? 1 : 0;  // captions
        EXPECT_EQ(engine.ObjectCount() - before, expected);
        for (const UiRow& row : c.rows) EXPECT_TRUE(panel.Has(row.name)) << row.name;
    }
}

TEST_F(UiTableTest, BindingsItCannotMatchAreLoggedAndLeftAlone) {
    // Starts out set, so that the check after Build can tell a reference left alone from one
    // cleared to null.
    Ref<GameObject> kept = canvas;
    Ref<Slider> notASlider;
    Ref<Text> fine;
    LogCapture log;
    // One binding names no element, one asks a button for a Slider, and the last one is good and
    // must still be filled after the two failures.
    UiPanel panel = UiTable::Build(*canvas, kWindow, Counting(),
                                   {{"Missing", &kept}, {"Ok", &notASlider}, {"Title", &fine}});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Panel \"Window\" has no element \"Missing\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "element \"Ok\" is not of the kind asked for"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(kept.Get(), canvas);
    EXPECT_FALSE(notASlider);
    EXPECT_EQ(fine.Get(), panel.Get<Text>("Title"));
    // Bind can be called again on a finished panel and returns how many bindings it filled: here 1
    // of 2.
    EXPECT_EQ(panel.Bind({{"Title", &fine}, {"Nope", &kept}}), 1);
}

TEST_F(UiTableTest, LookupsOfUnknownNamesAreLoggedNotFatal) {
    UiPanel panel = UiTable::Build(*canvas, kWindow, Counting());
    LogCapture log;
    EXPECT_EQ(panel.Element("Ghost"), nullptr);
    // The element "Title" exists but holds no Slider; a wrong kind gives null just as an unknown
    // name does, with its own message in the log.
    EXPECT_EQ(panel.Get<Slider>("Title"), nullptr);
    EXPECT_FALSE(panel.Has("Ghost"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no element \"Ghost\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Title\" is not of the kind"));
}

}  // namespace

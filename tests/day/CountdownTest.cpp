// The two countdown widgets: the offer's 90-second timer that starts over each time it shows,
// and the two-hour sale.
#include <gtest/gtest.h>

#include <memory>

#include "day/SalesTimer.h"
#include "day/Timer.h"
#include "platform/Engine.h"
#include "platform/Text.h"

namespace {

using platform::GameObject;

class CountdownTest : public ::testing::Test {
protected:
    // Each test gets a new fixture and so its own engine; no objects or elapsed time carry over.
    platform::Engine engine;
    // The label is a child of the widget, and its text component is handed back through the
    // reference parameter.
    GameObject& Labelled(const char* name, platform::Text*& text) {
        GameObject& o = engine.CreateObject(name);
        text = &engine.CreateObject(std::string(name) + "Text", &o).AddComponent<platform::Text>();
        return o;
    }
    void RunFor(double seconds) { engine.RunFor(seconds, 0.1f); }
};

TEST_F(CountdownTest, TheOfferTimerCountsDownFromNinetyAndStartsOverWhenShownAgain) {
    platform::Text* text = nullptr;
    GameObject& offer = Labelled("Offer", text);
    GameObject& message = engine.CreateObject("Message");
    message.SetActive(false);
    auto& timer = offer.AddComponent<day::Timer>();
    timer.timerText = text;
    timer.messageBox = &message;
    // About 89.5 seconds remain and the fraction is dropped, giving 01:29. The odd 0.45 keeps the
    // later readings away from whole seconds, where frame rounding could change the text.
    RunFor(0.45);
    EXPECT_EQ(text->text, "01:29");
    EXPECT_FALSE(message.ActiveSelf()) << "the first showing has no message";
    RunFor(60);
    EXPECT_EQ(text->text, "00:29");
    RunFor(30);
    EXPECT_EQ(text->text, "00:00");
    RunFor(5);
    EXPECT_EQ(text->text, "00:00") << "it waits to be shown again";

    // Switching the object off and on counts as a new showing; the countdown had stopped at zero,
    // so 01:29 below proves a restart.
    offer.SetActive(false);
    offer.SetActive(true);
    EXPECT_TRUE(message.ActiveSelf()) << "from the second showing on the message shows";
    RunFor(0.45);
    EXPECT_EQ(text->text, "01:29");
    // Brings the second showing to about 5.45 seconds, just past the 85-second mark.
    RunFor(5);
    EXPECT_FALSE(message.ActiveSelf()) << "hidden once less than 85 s remain";
}

TEST_F(CountdownTest, TheSaleShowsHoursMinutesSecondsAndThenEnds) {
    platform::Text* text = nullptr;
    GameObject& sale = Labelled("Sale", text);
    auto& timer = sale.AddComponent<day::SalesTimer>();
    timer.timerText = text;
    // 3725 is 3600 + 2 * 60 + 5, or 01:02:05; less than half a second later the dropped fraction
    // shows 01:02:04.
    timer.saleDuration = 3725;
    RunFor(0.45);
    EXPECT_EQ(text->text, "01:02:04");
    RunFor(3725);
    EXPECT_EQ(text->text, day::SalesTimer::kEnded);
    EXPECT_FALSE(timer.saleActive);
}

}  // namespace

// The counter view as a new player meets it in the tutorial: the customer's head and everything
// lying on the counter is in the picture and under no part of the interface, and the counter's
// screens are not covered by the hints. Checked on the geometry the renderer draws (the camera's
// projection and the interface's rectangles), at the moments of a sale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customers/CheckoutManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/UiSystem.h"
#include "runner/Script.h"
#include "startup/GameScenes.h"
#include "tests/support/GameWorld.h"

namespace {

using customers::CheckoutManager;
using platform::GameObject;
using platform::UiElementInfo;
using platform::Vector2;
using platform::Vector3;

// Something a player sees on screen: a filled panel or picture, or words.
bool Drawn(const UiElementInfo& e) {
    if (e.depth == 0) return false;  // a canvas itself
    if (e.hasText && !e.text.empty()) return true;
    return e.hasImage && e.color.a > 0.05f;
}

bool Under(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

class CounterViewLayoutTest : public testworld::GameWorld {
protected:
    // The tutorial up to the first customer's goods lying on the counter.
    void PlayToTheFirstCustomer() {
        const std::string all = FirstRunScript();
        const std::string until = "expect world counter.onCounter 2\n";
        const size_t end = all.find(until);
        ASSERT_NE(end, std::string::npos);
        runner::Harness& h = Open();
        h.engine().LoadScene(startup::FirstSceneName());
        h.Step();
        Play(all.substr(0, end + until.size()));
    }
    void Play(const std::string& text) {
        runner::ScriptError error{};
        auto script = runner::Script::Parse(text, &error);
        ASSERT_TRUE(script) << error.line << ": " << error.message;
        ASSERT_EQ(harness->Play(*script), 0);
    }

    // Every point of the list on screen, in the picture and under no drawn element.
    void ExpectInSightAndUncovered(const std::vector<std::pair<std::string, Vector3>>& points) {
        const platform::Camera* camera = CheckoutManager::Instance->mainCamera.Get();
        ASSERT_NE(camera, nullptr);
        const Vector2 screen = platform::UiSystem::Current()->ScreenSize();
        const auto elements = platform::UiSystem::Current()->VisibleElements();
        for (const auto& [what, world] : points) {
            const Vector3 at = camera->WorldToScreenPoint(world);
            EXPECT_GT(at.z, 0) << what << " is behind the camera";
            EXPECT_TRUE(at.x >= 0 && at.x <= screen.x && at.y >= 0 && at.y <= screen.y)
                << what << " is out of the picture at " << at.x << ", " << at.y;
            for (const UiElementInfo& e : elements)
                if (Drawn(e) && e.rect.Contains({at.x, at.y})) ADD_FAILURE() << what << " lies under " << e.path;
        }
    }
    // No drawn element outside the panel covers any of its words.
    void ExpectWordsUncovered(const std::string& panelName) {
        const GameObject* panel = Element(panelName);
        ASSERT_NE(panel, nullptr) << panelName << " is not shown";
        const auto elements = platform::UiSystem::Current()->VisibleElements();
        for (size_t i = 0; i < elements.size(); ++i) {
            const UiElementInfo& words = elements[i];
            if (!words.hasText || words.text.empty() || !Under(words.object, panel)) continue;
            // Drawn later is drawn over it.
            for (size_t j = i + 1; j < elements.size(); ++j) {
                const UiElementInfo& e = elements[j];
                if (!Drawn(e) || Under(e.object, panel)) continue;
                const platform::ScreenRect overlap = platform::ScreenRect::Intersect(words.rect, e.rect);
                if (overlap.Width() > 1 && overlap.Height() > 1)
                    ADD_FAILURE() << words.path << " (\"" << words.text << "\") is covered by " << e.path;
            }
        }
    }
    static Vector3 Above(const GameObject& o, float y) { return o.Position() + Vector3{0, y, 0}; }
    std::vector<std::pair<std::string, Vector3>> CustomersHead() {
        std::vector<std::pair<std::string, Vector3>> points;
        const CheckoutManager& checkout = *CheckoutManager::Instance;
        if (const auto* customer = checkout.npc.Get())
            if (const GameObject* head = customer->gameObject().Find("Body/Head"))
                points.emplace_back("the customer's head", head->Position());
        EXPECT_FALSE(points.empty()) << "no customer at the counter";
        return points;
    }
};

// Through the whole first run, at each step's end: the objectives showing read top to bottom
// in the order of the steps, one row each, and every one keeps its words (a finished one beside
// its check mark).
TEST_F(CounterViewLayoutTest, TheObjectivesKeepTheStepsOrderAndTheirWords) {
    const std::string all = FirstRunScript();
    runner::Harness& h = Open();
    h.engine().LoadScene(startup::FirstSceneName());
    h.Step();
    size_t from = 0;
    int checks = 0;
    while (from < all.size()) {
        // Up to the next line that checks the tutorial's step.
        size_t next = all.find("expect world tutorial.step", from);
        next = next == std::string::npos ? all.size() : all.find('\n', next) + 1;
        Play(all.substr(from, next - from));
        from = next;
        float above = 1e9f;
        int lastShown = 0;
        for (int n = 1; n <= 13; ++n) {
            const std::string box = "Objectiv" + std::to_string(n);
            const GameObject* o = Element(box);
            if (!o) continue;
            ++checks;
            const auto frame = platform::UiSystem::Current()->FrameOf(*o);
            ASSERT_TRUE(frame);
            EXPECT_LT(frame->rect.max.y, above + 1) << box << " stands above objective " << lastShown;
            above = frame->rect.min.y;
            lastShown = n;
            EXPECT_TRUE(Shown("ObjectivText" + std::to_string(n))) << box << " shows no words";
        }
    }
    EXPECT_GT(checks, 10);
}

TEST_F(CounterViewLayoutTest, TheCustomersHeadAndTheGoodsAreInSightAndUncovered) {
    PlayToTheFirstCustomer();
    auto points = CustomersHead();
    for (const auto& item : CheckoutManager::Instance->itemsInCounter)
        points.emplace_back(item->name, Above(*item, 0.03f));
    ASSERT_GE(points.size(), 3u);
    ExpectInSightAndUncovered(points);
}

TEST_F(CounterViewLayoutTest, TheBanknoteAndThenTheCashScreenAreUncovered) {
    PlayToTheFirstCustomer();
    Play("tap-object CounterSlot0\nwait 0.5\ntap-object CounterSlot1\nwait 2\n");
    const CheckoutManager& checkout = *CheckoutManager::Instance;
    ASSERT_TRUE(checkout.offeredCash->ActiveInHierarchy());
    auto points = CustomersHead();
    points.emplace_back("the banknote", checkout.offeredCash->Position());
    ExpectInSightAndUncovered(points);
    ExpectWordsUncovered("CheckoutScreen");

    Play("tap-object CustomerCash\nwait 0.5\npress Cash1\nwait 0.5\n");
    // The change lands on the tray in sight while the drawer is open.
    ExpectInSightAndUncovered({{"the change tray", checkout.changeDrawer->changeSpawnPosition->Position()}});
    ExpectWordsUncovered("CashScreen");
    ExpectWordsUncovered("CheckoutScreen");
}

}  // namespace

// Hints sharing a place take turns: of those shown, the one shown last is drawn and the others
// wait, still shown; the latest of them is drawn again when it goes; places do not wait on each
// other.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/HintPlace.h"
#include "platform/Image.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"

using namespace platform;

namespace {

// Each test gets an engine of its own with one canvas, and the hints are made as children of it.
class HintPlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.AddSystem<UiSystem>().SetScreenSize({1920, 1080});
        hud = &engine.CreateObject("HUD");
        hud->AddComponent<Canvas>();
    }
    GameObject& Hint(const std::string& name, const std::string& place) {
        GameObject& o = engine.CreateObject(name, hud);
        o.AddComponent<UiRect>().size = {600, 80};
        o.AddComponent<Image>();
        o.AddComponent<HintPlace>(place);
        // Hints start hidden, so the order in which a test shows them, not the order of creation,
        // decides which was shown last.
        o.SetActive(false);
        return o;
    }
    std::set<std::string> Drawn() {
        std::set<std::string> names;
        // The expected sets name hints only, so the canvas object at the top is left out by its
        // depth.
        for (const UiElementInfo& e : UiSystem::Current()->VisibleElements())
            if (e.depth > 0) names.insert(e.name);
        return names;
    }
    Engine engine;
    GameObject* hud = nullptr;
};

TEST_F(HintPlaceTest, TheLastShownIsDrawnAndTheOneBeforeWhenItGoes) {
    GameObject& warning = Hint("Warning", "target");
    GameObject& howToMove = Hint("HowToMove", "target");
    GameObject& notice = Hint("Notice", "notice");
    struct Step {
        const char* what;
        GameObject* show;
        GameObject* hide;
        std::set<std::string> drawn;
    };
    // The steps build on each other and cannot be reordered. Warning covers HowToMove, which
    // returns when Warning is hidden; then Warning covers it again and HowToMove is hidden while
    // it waits. Nothing drawn changes at that moment, but when Warning goes as well, only Notice
    // may be left: a hint hidden while waiting must not come back.
    const std::vector<Step> steps = {
        {"one shown", &howToMove, nullptr, {"HowToMove"}},
        {"a second of its place takes it", &warning, nullptr, {"Warning"}},
        {"another place is drawn beside", &notice, nullptr, {"Warning", "Notice"}},
        {"the second goes: the waiting one comes back", nullptr, &warning, {"HowToMove", "Notice"}},
        {"shown again, the second takes the place again", &warning, nullptr, {"Warning", "Notice"}},
        {"the first goes while it waits", nullptr, &howToMove, {"Warning", "Notice"}},
        {"the last goes", nullptr, &warning, {"Notice"}},
    };
    for (const Step& s : steps) {
        if (s.show) s.show->SetActive(true);
        if (s.hide) s.hide->SetActive(false);
        EXPECT_EQ(Drawn(), s.drawn) << s.what;
    }
}

}  // namespace

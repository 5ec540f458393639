// Every word the game's interface can show stands on a backing of its own (a panel, a button,
// a banner), never straight on the scene, where it would be white on a light floor or yellow
// across a sign; and no two hints share a place on the screen. Checked on the game scene's
// whole interface, shown or hidden, as the first run builds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/PictureLibrary.h"
#include "platform/Text.h"
#include "platform/UiSystem.h"
#include "startup/GameScenes.h"
#include "tests/support/GameWorld.h"

namespace {

using platform::GameObject;

class InterfaceLegibilityTest : public testworld::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        runner::Harness& h = Open();
        h.engine().LoadScene(startup::FirstSceneName());
        StepFor(14);  // through the splash into the shop
        ASSERT_EQ(h.engine().ActiveScene(), "level0");
    }
    static bool OnACanvas(const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->Parent())
            if (p->GetComponent<platform::Canvas>()) return true;
        return false;
    }
    // The nearest ancestor (itself included) drawn as a solid image under the words.
    static const GameObject* Backing(const GameObject& words) {
        for (const GameObject* p = &words; p; p = p->Parent()) {
            if (p->GetComponent<platform::Canvas>()) return nullptr;
            const auto* image = p->GetComponent<platform::Image>();
            if (image && image->color.a >= 0.3f) return p;
        }
        return nullptr;
    }
};

TEST_F(InterfaceLegibilityTest, EveryTextStandsOnABacking) {
    const platform::UiSystem& ui = *platform::UiSystem::Current();
    int checked = 0;
    for (const platform::Text* text : harness->engine().FindObjectsOfType<platform::Text>(true)) {
        const GameObject& words = text->gameObject();
        if (!OnACanvas(words)) continue;  // a label in the world, such as a price tag
        ++checked;
        const GameObject* backing = Backing(words);
        if (!backing) {
            ADD_FAILURE() << words.name << " (\"" << text->text << "\") stands straight on the scene";
            continue;
        }
        const auto inner = ui.FrameOf(words), outer = ui.FrameOf(*backing);
        ASSERT_TRUE(inner && outer);
        const platform::ScreenRect both = platform::ScreenRect::Intersect(inner->rect, outer->rect);
        EXPECT_GE(both.Width() * both.Height(), 0.6f * inner->rect.Width() * inner->rect.Height())
            << words.name << " (\"" << text->text << "\") reaches far beyond its backing " << backing->name;
    }
    EXPECT_GT(checked, 100);
}

// On a keyboard every action the aim offers has its key, shown on its button by the window.
TEST_F(InterfaceLegibilityTest, EveryActionButtonHasAKey) {
    for (const char* name : {"PickUpBtn", "PlaceBtn", "ReturnBtn", "SetPriceBtn", "OpenBtn", "CloseBtn", "ThrowBtn",
                             "TrashBtn", "CheckoutBtn", "LeaveCheckoutBtn", "LaptopBtn", "shopOpenCloseBtn"}) {
        const platform::Button* found = nullptr;
        for (const platform::Button* button : harness->engine().FindObjectsOfType<platform::Button>(true))
            if (button->gameObject().name == name) found = button;
        ASSERT_NE(found, nullptr) << name;
        EXPECT_FALSE(found->shortcut.empty()) << name << " has no key";
    }
}

// The hints and notices shown over the scene (the tutorial's banners, the backed notices) never
// lie over a control of the heads-up display or the touch controls, whichever of them shows.
TEST_F(InterfaceLegibilityTest, NoHintCoversAControl) {
    const platform::UiSystem& ui = *platform::UiSystem::Current();
    std::vector<const GameObject*> hints, controls;
    for (const platform::Text* text : harness->engine().FindObjectsOfType<platform::Text>(true)) {
        const GameObject& o = text->gameObject();
        const bool banner = o.name.rfind("TutorialPanel", 0) == 0 && o.name != "TutorialPanel1Text";
        if (banner && o.Parent()) hints.push_back(o.Parent());
        if (OnACanvas(o) && o.GetComponent<platform::Image>() && !o.GetComponent<platform::Button>())
            hints.push_back(&o);
    }
    for (const platform::Button* button : harness->engine().FindObjectsOfType<platform::Button>(true)) {
        const platform::Canvas* canvas = ui.CanvasOf(button->gameObject());
        if (canvas && (canvas->gameObject().name == "HUD" || canvas->gameObject().name == "TouchControls"))
            controls.push_back(&button->gameObject());
    }
    ASSERT_GT(hints.size(), 15u);
    ASSERT_GT(controls.size(), 10u);
    for (const GameObject* hint : hints)
        for (const GameObject* control : controls) {
            const auto a = ui.FrameOf(*hint), b = ui.FrameOf(*control);
            ASSERT_TRUE(a && b);
            const platform::ScreenRect both = platform::ScreenRect::Intersect(a->rect, b->rect);
            EXPECT_FALSE(both.Width() > 1 && both.Height() > 1) << hint->name << " covers " << control->name;
        }
}

// Every picture the interface names is one the game has: a name that finds nothing draws as a
// blank square where the hand, the tick or the energy sign should be.
TEST_F(InterfaceLegibilityTest, EveryPictureTheInterfaceNamesExists) {
    const platform::PictureLibrary& pictures = platform::PictureLibrary::Of(harness->engine());
    int named = 0;
    for (const platform::Image* image : harness->engine().FindObjectsOfType<platform::Image>(true)) {
        if (!OnACanvas(image->gameObject()) || image->sprite.empty()) continue;
        ++named;
        const bool shape = image->sprite == platform::PictureLibrary::kDisc || image->sprite == platform::PictureLibrary::kRing;
        // The licence and quality buttons name their background colours, drawn as the colour.
        const bool colour = image->sprite == "green" || image->sprite == "grey" || image->sprite == "yellow";
        if (colour) continue;
        EXPECT_TRUE(shape || pictures.Find(image->sprite))
            << image->gameObject().name << " names the picture \"" << image->sprite << "\", which the game does not have";
    }
    EXPECT_GT(named, 10);
}

}  // namespace

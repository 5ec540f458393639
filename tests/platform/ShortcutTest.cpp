// A button's keyboard key presses it while it is drawn and a press would act: never while it is
// hidden, behind an open panel or not interactable, and never while the player types.
#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/InputField.h"
#include "platform/Log.h"
#include "platform/ModalPanel.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"

namespace {

using namespace platform;

// Builds a small interface in a real engine and drives it by simulated key taps. SetUp puts a
// button bound to "e" and an input field on one canvas, and a modal panel, switched off, on a
// second canvas with sort order 10. The button's listener raises a shared counter, which Tap reads
// before and after its frames, so a test changes one condition and checks what the next tap adds.
class ShortcutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        input = &engine.AddSystem<Input>();
        ui = &engine.AddSystem<UiSystem>();
        ui->SetScreenSize({1920, 1080});
        GameObject& root = engine.CreateObject("HUD");
        root.AddComponent<Canvas>();
        button = &Element(root, "PickUpBtn").AddComponent<Button>();
        button->shortcut = "e";
        button->onClick.AddListener([this] { ++presses; });
        GameObject& fieldObject = Element(root, "NameField");
        field = &fieldObject.AddComponent<InputField>();
        GameObject& panels = engine.CreateObject("Panels");
        panels.AddComponent<Canvas>().sortOrder = 10;
        modal = &Element(panels, "PricePanel");
        modal->AddComponent<ModalPanel>();
        modal->SetActive(false);
        // One frame runs before any test acts, with the panel already inactive.
        engine.Frame(1.0f / 30);
    }
    void TearDown() override { Log::SetConsole(true); }
    GameObject& Element(GameObject& parent, const char* name) {
        GameObject& o = engine.CreateObject(name, &parent);
        o.AddComponent<UiRect>().size = {200, 100};
        o.AddComponent<Image>();
        return o;
    }
    // Returns only the presses this tap caused: with one press already counted, a tap that does
    // nothing gives 1 - 1 = 0. The key is released and a second frame run so that the next tap
    // starts from a key that is up.
    int Tap(const char* key = "e") {
        const int before = presses;
        input->KeyDown(key);
        engine.Frame(1.0f / 30);
        input->KeyUp(key);
        engine.Frame(1.0f / 30);
        return presses - before;
    }
    // Owns the systems and objects that the raw pointers below refer to.
    Engine engine;
    Input* input = nullptr;
    UiSystem* ui = nullptr;
    Button* button = nullptr;
    InputField* field = nullptr;
    GameObject* modal = nullptr;
    int presses = 0;
};

// Each condition is undone before the next is set, so a 0 has a single cause; typing comes last
// because it is not undone.
TEST_F(ShortcutTest, TheKeyPressesTheButtonOnlyWhileAPressWouldAct) {
    EXPECT_EQ(Tap(), 1);
    EXPECT_EQ(Tap("r"), 0) << "another key";
    button->gameObject().SetActive(false);
    EXPECT_EQ(Tap(), 0) << "hidden";
    button->gameObject().SetActive(true);
    button->interactable = false;
    EXPECT_EQ(Tap(), 0) << "not interactable";
    button->interactable = true;
    modal->SetActive(true);
    EXPECT_EQ(Tap(), 0) << "behind an open panel";
    modal->SetActive(false);
    ASSERT_TRUE(ui->Press("NameField"));
    EXPECT_EQ(Tap(), 0) << "while typing";
}

TEST_F(ShortcutTest, TheInterfaceReportsTheButtonsKey) {
    for (const UiElementInfo& e : ui->VisibleElements())
        if (e.name == "PickUpBtn") {
            EXPECT_EQ(e.shortcut, "e");
            return;
        }
    // Reached only if no visible element matched, so a missing button cannot pass unnoticed.
    ADD_FAILURE() << "the button is not drawn";
}

}  // namespace

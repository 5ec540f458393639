#include "sandbox/SandboxScene.h"

#include "platform/Engine.h"
#include "platform/FirstPersonController.h"
#include "platform/Joystick.h"
#include "platform/LookArea.h"
#include "platform/UiFactory.h"
#include "platform/UiRect.h"
#include "sandbox/DeliveryRun.h"
#include "sandbox/DemoClock.h"
#include "sandbox/TapCounter.h"
#include "sandbox/WalkReporter.h"

namespace sandbox {

using namespace platform;

namespace {

void BuildPlayer(Engine& engine) {
    GameObject& player = engine.CreateObject("Player");
    player.tag = "Player";
    player.localPosition = {0, 1.6f, -4};
    GameObject& camera = engine.CreateObject("MainCamera", &player);
    camera.tag = "MainCamera";
    auto& controller = player.AddComponent<FirstPersonController>();
    controller.cameraObject = &camera;
    player.AddComponent<WalkReporter>();
}

void BuildHud(Engine& engine) {
    GameObject& hud = UiFactory::Canvas(engine, "HUD");
    // The look area lies under everything else, so controls above it win the touch.
    GameObject& look = UiFactory::Panel(hud, "LookArea", {0, 0}, {1920, 1080}, Color::Clear());
    look.GetComponent<UiRect>()->StretchToParent();
    look.AddComponent<LookArea>();
    GameObject& stick = UiFactory::Panel(hud, "Joystick", {-700, -300}, {300, 300}, {1, 1, 1, 0.25f}, "joystick");
    stick.AddComponent<Joystick>();

    GameObject& clock = UiFactory::Label(hud, "ClockLabel", "", {0, 480}, {400, 80}, 48);
    hud.AddComponent<DemoClock>().label = clock.GetComponent<Text>();

    GameObject& taps = UiFactory::Label(hud, "TapsLabel", "", {700, 480}, {400, 80}, 40);
    auto& counter = hud.AddComponent<TapCounter>();
    counter.label = taps.GetComponent<Text>();
    UiFactory::Button(hud, "TapButton", "Tap me", {700, 360}, {300, 110}, [&counter] { counter.OnTap(); },
                      {1.0f, 0.8f, 0.3f, 1});

    GameObject& welcome = UiFactory::Panel(hud, "WelcomePanel", {0, 0}, {900, 500}, {0.2f, 0.4f, 0.8f, 0.95f});
    UiFactory::Label(welcome, "WelcomeText", "Welcome to the toy store sandbox", {0, 100}, {860, 100}, 44,
                     Color::White());
    UiFactory::Button(welcome, "CloseWelcome", "Start", {0, -140}, {300, 110},
                      [&welcome] { welcome.SetActive(false); });
}

void BuildWorld(Engine& engine) {
    GameObject& box = engine.CreateObject("DeliveryBox");
    box.tag = "Box";
    box.localPosition = {6, 0.25f, -6};
    box.AddComponent<DeliveryRun>().destination = {0, 1.0f, 2};
}

}  // namespace

void RegisterScenes(Engine& engine) {
    engine.RegisterScene(kSceneName, [](Engine& e) {
        BuildPlayer(e);
        BuildWorld(e);
        BuildHud(e);
    });
}

std::string DemoBotScript() {
    return R"(# The sandbox bot: greet, tap the counter, walk and look around.
log The bot starts playing
wait 1
press CloseWelcome
press TapButton
wait 0.5
press TapButton
wait 0.5
press TapButton
move 0 1 1.5
look 200 0
move 1 0 1
wait 2
log The bot is done
)";
}

}  // namespace sandbox

/*
 * Builds a small store scene in code and supplies the script of a bot that plays it.
 * RegisterScenes hands the engine a callback that runs the Build functions in order: room, boxes,
 * shoppers, then the player and the HUD wired to it. The layer numbers tie the parts together,
 * deciding what stops the player and what the crosshair can pick. Buttons hold references to their
 * components, which must live as long as the buttons.
 */
#include "sandbox/SandboxScene.h"

#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/CapsuleCollider.h"
#include "platform/Engine.h"
#include "platform/FirstPersonController.h"
#include "platform/Joystick.h"
#include "platform/Layers.h"
#include "platform/Light.h"
#include "platform/LookArea.h"
#include "platform/MeshRenderer.h"
#include "platform/NavMeshAgent.h"
#include "platform/NavMeshSource.h"
#include "platform/Outline.h"
#include "platform/PhysicsWorld.h"
#include "platform/RenderSettings.h"
#include "platform/Rigidbody.h"
#include "platform/SlidingMover.h"
#include "platform/UiFactory.h"
#include "platform/UiRect.h"
#include "sandbox/AimHighlighter.h"
#include "sandbox/BoxCarrier.h"
#include "sandbox/DeliveryRun.h"
#include "sandbox/DemoClock.h"
#include "sandbox/TapCounter.h"
#include "sandbox/TriggerLogger.h"
#include "sandbox/WalkReporter.h"
#include "sandbox/Walker.h"

namespace sandbox {

using namespace platform;

namespace {

constexpr int kFloorLayer = 8, kWallLayer = 9, kShelfLayer = 10, kBoxLayer = 11;

void NameLayers() {
    Layers::SetName(kFloorLayer, "Floor");
    Layers::SetName(kWallLayer, "Wall");
    Layers::SetName(kShelfLayer, "Shelf");
    Layers::SetName(kBoxLayer, "Box");
}

// A solid, drawn, collidable block; walkable or blocking for the navigation mesh.
GameObject& Block(Engine& engine, const std::string& name, Vector3 centre, Vector3 size, Color color,
                  int layer, NavMeshSourceKind nav) {
    GameObject& o = engine.CreateObject(name);
    o.layer = layer;
    o.localPosition = centre;
    // The size goes into the scale, while mesh and collider are left at their defaults so that
    // both follow it.
    o.localScale = size;
    o.AddComponent<MeshRenderer>(PrimitiveType::Cube, Material::Create(name, color));
    o.AddComponent<BoxCollider>();
    o.AddComponent<NavMeshSource>().kind = nav;
    return o;
}

void BuildStore(Engine& engine) {
    RenderSettings& render = RenderSettings::Of(engine);
    render.skyColor = {0.55f, 0.75f, 0.95f, 1};
    render.ambientLight = {0.45f, 0.45f, 0.5f, 1};
    GameObject& sun = engine.CreateObject("Sun");
    sun.localRotation = Quaternion::Euler(50, -30, 0);
    sun.AddComponent<Light>().intensity = 1.1f;

    // Centred half its thickness below zero, so its top lies at -0.05 + 0.05 = 0, the height at
    // which the player and shoppers are placed.
    Block(engine, "Floor", {0, -0.05f, 0}, {16, 0.1f, 16}, {0.75f, 0.7f, 0.62f}, kFloorLayer,
          NavMeshSourceKind::Walkable);
    Color wall{0.9f, 0.88f, 0.8f};
    Block(engine, "WallNorth", {0, 1.5f, 8}, {16, 3, 0.2f}, wall, kWallLayer, NavMeshSourceKind::Obstacle);
    Block(engine, "WallSouth", {0, 1.5f, -8}, {16, 3, 0.2f}, wall, kWallLayer, NavMeshSourceKind::Obstacle);
    Block(engine, "WallEast", {8, 1.5f, 0}, {0.2f, 3, 16}, wall, kWallLayer, NavMeshSourceKind::Obstacle);
    Block(engine, "WallWest", {-8, 1.5f, 0}, {0.2f, 3, 16}, wall, kWallLayer, NavMeshSourceKind::Obstacle);

    // Half of 1.8 is 0.9, so the shelf stands on the floor with its top at 1.8. The delivery's
    // destination in BuildBoxes depends on that height.
    GameObject& shelf = Block(engine, "Shelf", {2, 0.9f, 2}, {3, 1.8f, 0.6f}, {0.55f, 0.35f, 0.2f},
                              kShelfLayer, NavMeshSourceKind::Obstacle);
    shelf.tag = "Shelf";
    shelf.AddComponent<Outline>().SetEnabled(false);
    // The block the two shoppers must walk around.
    Block(engine, "Display", {-4, 0.6f, 4}, {4, 1.2f, 1}, {0.3f, 0.5f, 0.8f}, kShelfLayer,
          NavMeshSourceKind::Obstacle)
        .tag = "Shelf";

    // Neither drawn nor a navigation source, so shoppers can walk through it. It spans z 2.0 to
    // 2.4 and x -7.8 to -0.2, across the way between their ends at z 1 and z 7.
    GameObject& gate = engine.CreateObject("Gate");
    gate.localPosition = {-4, 1, 2.2f};
    gate.AddComponent<BoxCollider>().size = {7.6f, 2, 0.4f};
    gate.GetComponent<BoxCollider>()->isTrigger = true;
    gate.AddComponent<TriggerLogger>();
}

void BuildBoxes(Engine& engine) {
    engine.RegisterTemplate("Box", [](GameObject& box) {
        box.tag = "Box";
        box.layer = kBoxLayer;
        box.localScale = {0.5f, 0.5f, 0.5f};
        box.AddComponent<MeshRenderer>(PrimitiveType::Cube,
                                       Material::Create("Cardboard", {0.8f, 0.6f, 0.35f}));
        box.AddComponent<BoxCollider>();
        box.AddComponent<Rigidbody>().mass = 2;
        box.AddComponent<Outline>().SetEnabled(false);
    });
    // Dropped from above so it falls onto the floor in front of the player.
    engine.Instantiate("Box", Vector3{0, 2.5f, -2.9f}, Quaternion::Identity())->name = "Box1";
    // Turned by 30 degrees, the box reaches about 0.34 either side of z 1.2, so it drops clear of
    // the shelf, whose front is at 1.7.
    engine.Instantiate("Box", Vector3{2.5f, 2.2f, 1.2f}, Quaternion::Euler(0, 30, 0))->name = "Box2";

    // Built by hand, not from the template: without a rigid body, gravity does not pull at it
    // while DeliveryRun moves it.
    GameObject& delivery = engine.CreateObject("DeliveryBox");
    delivery.tag = "Box";
    delivery.localPosition = {6, 0.25f, -6};
    delivery.localScale = {0.5f, 0.5f, 0.5f};
    delivery.AddComponent<MeshRenderer>(PrimitiveType::Cube,
                                        Material::Create("Delivery", {0.9f, 0.3f, 0.3f}));
    // The shelf's top at 1.8 plus half the box's height of 0.5 gives 2.05, so the box ends up
    // resting on the shelf.
    delivery.AddComponent<DeliveryRun>().destination = {2, 2.05f, 2};
}

void BuildShoppers(Engine& engine) {
    struct Shopper {
        const char* name;
        Vector3 start, target;
        Color color;
    };
    // Start and target are swapped between the two, so they walk in opposite directions past the
    // display.
    for (const Shopper& s : {Shopper{"Walker1", {-4, 0, 1}, {-4, 0, 7}, {0.9f, 0.4f, 0.6f}},
                             Shopper{"Walker2", {-4, 0, 7}, {-4, 0, 1}, {0.4f, 0.8f, 0.5f}}}) {
        GameObject& w = engine.CreateObject(s.name);
        w.tag = "Customer";
        w.localPosition = s.start;
        // The shopper's own origin stays at floor level. The drawn body is a child raised by 0.9,
        // and the collider's centre is raised as much, so it spans y 0 to 1.8.
        GameObject& body = engine.CreateObject("Body", &w);
        body.localPosition = {0, 0.9f, 0};
        body.localScale = {0.6f, 0.9f, 0.6f};
        body.AddComponent<MeshRenderer>(PrimitiveType::Capsule, Material::Create(s.name, s.color));
        auto& capsule = w.AddComponent<CapsuleCollider>();
        capsule.center = {0, 0.9f, 0};
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        auto& agent = w.AddComponent<NavMeshAgent>();
        agent.speed = 1.6f;
        agent.stoppingDistance = 0.1f;
        w.AddComponent<Walker>().target = s.target;
    }
}

GameObject& BuildPlayer(Engine& engine) {
    GameObject& player = engine.CreateObject("Player");
    player.tag = "Player";
    player.localPosition = {0, 0, -4};
    GameObject& camera = engine.CreateObject("MainCamera", &player);
    camera.tag = "MainCamera";
    camera.localPosition = {0, 1.6f, 0};
    camera.AddComponent<Camera>();
    // A child of the camera, so the point follows the view as it turns. At the start it is at y
    // 1.6 - 0.35 = 1.25 and z -4 + 0.9 = -3.1.
    GameObject& hold = engine.CreateObject("HoldPoint", &camera);
    hold.localPosition = {0.35f, -0.35f, 0.9f};

    auto& controller = player.AddComponent<FirstPersonController>();
    controller.cameraObject = &camera;
    // Walls and furniture stop the player, who slides along them.
    controller.mover = SlidingMover{LayerMask::Of(kWallLayer) | LayerMask::Of(kShelfLayer)};
    player.AddComponent<WalkReporter>();
    return player;
}

// Objects being built are not findable by name yet, so the player comes in by reference.
void BuildHud(Engine& engine, GameObject& player) {
    GameObject& hud = UiFactory::Canvas(engine, "HUD");
    // The look area lies under everything else, so controls above it win the touch.
    GameObject& look = UiFactory::Panel(hud, "LookArea", {0, 0}, {1920, 1080}, Color::Clear());
    look.GetComponent<UiRect>()->StretchToParent();
    look.AddComponent<LookArea>();
    GameObject& stick =
        UiFactory::Panel(hud, "Joystick", {-700, -300}, {300, 300}, {1, 1, 1, 0.25f}, "joystick");
    stick.AddComponent<Joystick>();
    GameObject& crosshair = UiFactory::Panel(hud, "Crosshair", {0, 0}, {16, 16}, Color::White());
    // Otherwise the crosshair would take touches at the screen's centre that belong to the look
    // area.
    crosshair.GetComponent<Image>()->raycastTarget = false;

    GameObject& clock = UiFactory::Label(hud, "ClockLabel", "", {0, 480}, {400, 80}, 48);
    hud.AddComponent<DemoClock>().label = clock.GetComponent<Text>();

    GameObject& taps = UiFactory::Label(hud, "TapsLabel", "", {700, 480}, {400, 80}, 40);
    auto& counter = hud.AddComponent<TapCounter>();
    counter.label = taps.GetComponent<Text>();
    UiFactory::Button(hud, "TapButton", "Tap me", {700, 360}, {300, 110}, [&counter] { counter.OnTap(); },
                      {1.0f, 0.8f, 0.3f, 1});

    // The names looked up here and for HoldPoint must stay the same as in BuildPlayer.
    GameObject* camera = player.Find("MainCamera");
    auto& aim = camera->AddComponent<AimHighlighter>();
    aim.crosshair = crosshair.GetComponent<Image>();
    // Floor and walls are left out, so the ray picks only shelves and boxes.
    aim.mask = LayerMask::Of(kShelfLayer) | LayerMask::Of(kBoxLayer);
    auto& hands = player.AddComponent<BoxCarrier>();
    hands.aim = &aim;
    hands.holdPoint = camera->Find("HoldPoint");
    UiFactory::Button(hud, "PickButton", "Pick up", {700, -200}, {300, 110}, [&hands] { hands.PickUp(); },
                      {0.6f, 0.9f, 0.6f, 1});
    UiFactory::Button(hud, "ThrowButton", "Throw", {700, -340}, {300, 110}, [&hands] { hands.Throw(); },
                      {0.9f, 0.6f, 0.6f, 1});

    // Added last, so it lies over the crosshair. At 900 wide it ends at x 450, short of the
    // buttons on the right, whose left edge is 700 - 150 = 550.
    GameObject& welcome =
        UiFactory::Panel(hud, "WelcomePanel", {0, 0}, {900, 500}, {0.2f, 0.4f, 0.8f, 0.95f});
    UiFactory::Label(welcome, "WelcomeText", "Welcome to the toy store sandbox", {0, 100}, {860, 100}, 44,
                     Color::White());
    UiFactory::Button(welcome, "CloseWelcome", "Start", {0, -140}, {300, 110},
                      [&welcome] { welcome.SetActive(false); });
}

}  // namespace

void RegisterScenes(Engine& engine) {
    engine.RegisterScene(kSceneName, [](Engine& e) {
        NameLayers();
        BuildStore(e);
        BuildBoxes(e);
        BuildShoppers(e);
        // The player is an argument, so it is complete before BuildHud starts looking for its
        // camera.
        BuildHud(e, BuildPlayer(e));
    });
}

// One command per line; the names after "press" must match the buttons made in BuildHud. The short
// wait before PickButton gives a physics step time to run, since AimHighlighter finds its target
// in FixedUpdate. The second look, 0 150, undoes the first, 0 -150.
std::string DemoBotScript() {
    return R"(# The sandbox bot: greet, tap the counter, pick up the box, carry and throw it.
log The bot starts playing
wait 1
press CloseWelcome
press TapButton
wait 0.5
press TapButton
wait 0.5
press TapButton
look 0 -150
wait 0.2
press PickButton
look 0 150
move 0 1 1
press ThrowButton
wait 2
look 200 0
move 0 1 1
wait 4
log The bot is done
)";
}

}  // namespace sandbox

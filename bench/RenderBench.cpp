// Frames per second of the desktop renderer at 1280 x 720, drawn on the surface a screenshot
// uses (offscreen where there is no display) on whatever GL the machine has (Mesa's software
// renderer in the sandbox). Each iteration is one whole frame: the engine's frame, the scene,
// the interface, and a wait for the GPU so its work is counted. items_per_second is the frame
// rate.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/OffscreenGl.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Light.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Outline.h"
#include "platform/RenderSettings.h"
#include "platform/Text.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"
#include "window/GlRenderer.h"
#include "window/UiRenderer.h"
#include "window/Window.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kWarmUpFrames = 3;

void AddCamera(Engine& engine, Vector3 position, Vector3 target) {
    GameObject& eye = engine.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.localPosition = position;
    eye.LookAt(target);
    eye.AddComponent<Camera>();
    GameObject& sun = engine.CreateObject("Sun");
    sun.localRotation = Quaternion::Euler(50, 30, 0);
    sun.AddComponent<Light>().intensity = 0.8f;
}

// The window test's scene: floor, outlined red cube, camera, sun, one HUD panel with a label.
void BuildShopCorner(Engine& engine) {
    engine.CreateObject("Floor").AddComponent<MeshRenderer>(
        PrimitiveType::Plane, Material::Create("Floor", Color{0.5f, 0.5f, 0.5f, 1}));
    GameObject& cube = engine.CreateObject("Cube");
    cube.localPosition = {0, 0.5f, 0};
    cube.AddComponent<MeshRenderer>(PrimitiveType::Cube, Material::Create("Red", Color::Red()));
    cube.AddComponent<Outline>();
    AddCamera(engine, {0, 1.6f, -3.5f}, {0, 0.5f, 0});
}

// A store-sized scene: walls, eight racks of 40 boxes, twenty customers, four lamps, an outlined
// box, the tutorial's path line.
void BuildShopFloor(Engine& engine) {
    auto grey = Material::Create("Wall", Color{0.8f, 0.78f, 0.7f, 1});
    GameObject& floor = engine.CreateObject("Floor");
    floor.localScale = {3, 1, 3};
    floor.AddComponent<MeshRenderer>(PrimitiveType::Plane,
                                     Material::Create("Floor", Color{0.5f, 0.5f, 0.5f, 1}));
    for (int side = 0; side < 4; ++side) {
        GameObject& wall = engine.CreateObject("Wall");
        wall.localRotation = Quaternion::Euler(0, 90.0f * static_cast<float>(side), 0);
        wall.localPosition = wall.localRotation * Vector3{0, 1.5f, 15};
        wall.localScale = {30, 3, 0.2f};
        wall.AddComponent<MeshRenderer>(PrimitiveType::Cube, grey);
    }
    const Color colours[4] = {Color::Red(), Color::Green(), Color{0.2f, 0.4f, 1, 1}, Color::Yellow()};
    for (int rack = 0; rack < 8; ++rack) {
        GameObject& r = engine.CreateObject("Rack");
        r.localPosition = {-10.5f + 3.0f * static_cast<float>(rack), 0, 4};
        GameObject& frame = engine.CreateObject("Frame", &r);
        frame.localPosition = {0, 1, 0};
        frame.localScale = {2, 2, 0.6f};
        frame.AddComponent<MeshRenderer>(PrimitiveType::Cube, grey);
        auto mat = Material::Create("Goods", colours[rack % 4]);
        for (int i = 0; i < 40; ++i) {
            GameObject& box = engine.CreateObject("Box", &r);
            box.localPosition = {-0.8f + 0.2f * static_cast<float>(i % 9),
                                 0.3f + 0.45f * static_cast<float>(i / 9), -0.4f};
            box.localScale = {0.16f, 0.3f, 0.16f};
            box.AddComponent<MeshRenderer>(PrimitiveType::Cube, mat);
            if (rack == 3 && i == 4) box.AddComponent<Outline>();
        }
    }
    auto skin = Material::Create("Skin", Color{0.9f, 0.7f, 0.6f, 1});
    for (int i = 0; i < 20; ++i) {
        GameObject& c = engine.CreateObject("Customer");
        c.localPosition = {-9.0f + static_cast<float>(i), 1, -2.0f - static_cast<float>(i % 3)};
        c.localScale = {0.6f, 0.9f, 0.6f};
        c.AddComponent<MeshRenderer>(PrimitiveType::Capsule, skin);
        GameObject& head = engine.CreateObject("Head", &c);
        head.localPosition = {0, 1.2f, 0};
        head.localScale = {0.6f, 0.4f, 0.6f};
        head.AddComponent<MeshRenderer>(PrimitiveType::Sphere, skin);
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& lamp = engine.CreateObject("Lamp");
        lamp.localPosition = {-9.0f + 6.0f * static_cast<float>(i), 2.8f, 0};
        auto& l = lamp.AddComponent<Light>();
        l.type = LightType::Point;
        l.range = 8;
        l.color = Color{1, 0.9f, 0.7f, 1};
    }
    auto& line = engine.CreateObject("Path").AddComponent<LineRenderer>();
    line.SetPositions({{0, 0.05f, -6}, {0, 0.05f, -2}, {3, 0.05f, 1}, {6, 0.05f, 2}});
    line.SetWidth(0.15f);
    line.SetColor(Color{0.2f, 0.9f, 1, 1});
    AddCamera(engine, {0, 1.7f, -8}, {0, 1, 4});
}

// A HUD of 30 elements: status bars with labels, buttons, the crosshair ring half filled.
void BuildHud(Engine& engine) {
    UiSystem& ui = engine.AddSystem<UiSystem>();
    ui.SetScreenSize({kWidth, kHeight});
    GameObject& canvas = engine.CreateObject("HUD");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 10; ++i) {
        GameObject& panel = engine.CreateObject("Panel", &canvas);
        panel.localPosition = {-800.0f + 170.0f * static_cast<float>(i), 480, 0};
        panel.AddComponent<UiRect>().size = {160, 70};
        panel.AddComponent<Image>().color = Color{0, 0, 0, 0.5f};
        GameObject& label = engine.CreateObject("Label", &panel);
        label.AddComponent<UiRect>().StretchToParent();
        auto& text = label.AddComponent<Text>("$ 1234.50");
        text.color = Color::White();
        text.fontSize = 30;
        GameObject& icon = engine.CreateObject("Icon", &panel);
        icon.localPosition = {-60, 0, 0};
        icon.AddComponent<UiRect>().size = {30, 30};
        icon.AddComponent<Image>().color = Color::Yellow();
    }
    GameObject& ring = engine.CreateObject("Crosshair", &canvas);
    ring.AddComponent<UiRect>().size = {60, 60};
    auto& img = ring.AddComponent<Image>();
    img.type = ImageType::Filled;
    img.SetFillAmount(0.5f);
    img.color = Color::Green();
}

void RunFrames(benchmark::State& state, void (*build)(Engine&)) {
    bench::OffscreenGl* context = bench::CurrentOffscreenGl(state, kWidth, kHeight);
    if (!context) return;
    bench::OffscreenGl& gl = *context;
    Engine engine;
    RenderSettings::Of(engine).SetScreenSize({kWidth, kHeight});
    // range(0): edge smoothing off or on; the difference is its cost.
    RenderSettings::Of(engine).smoothEdges = state.range(0) != 0;
    build(engine);
    BuildHud(engine);
    auto frame = [&] {
        engine.Frame(1.0f / 60);
        gl.renderer->Render(engine, kWidth, kHeight);
        gl.ui->Render(engine.GetSystem<UiSystem>(), kWidth, kHeight, 1.0f / 60, gl.renderer.get());
        gl.win->Finish();
    };
    // The first frames of a scene compile its shaders and upload its meshes and glyphs, a
    // one-off cost of several hundred milliseconds on a software renderer; timed, it would be
    // the whole figure whenever it outlasts the minimum run time on its own.
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations());
    state.counters["drawn"] = gl.renderer->LastFrame().drawn;
    Log::SetConsole(true);
}

void BM_RenderShopCorner(benchmark::State& state) {
    RunFrames(state, BuildShopCorner);
}
void BM_RenderShopFloor(benchmark::State& state) {
    RunFrames(state, BuildShopFloor);
}

BENCHMARK(BM_RenderShopCorner)->ArgName("smooth")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderShopFloor)->ArgName("smooth")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

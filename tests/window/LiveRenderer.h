#pragma once
// A window kept open offscreen (SDL's offscreen surface on whatever GL the machine has, Mesa's
// software renderer in CI) with the scene and interface renderers, drawn frame by frame while a
// test changes the settings between frames, a small shop corner to draw in it, and the drawn
// pixels read back. (OffscreenScene.h draws a whole window run instead.)
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderSettings.h"
#include "platform/UiSystem.h"
#include "window/GlRenderer.h"
#include "window/Screenshot.h"
#include "window/UiRenderer.h"
#include "window/Window.h"

namespace live {

struct Pixel {
    int r, g, b;
};

inline int Difference(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class Picture {
public:
    Picture(std::vector<uint8_t> rgba, int width, int height) : rgba_(std::move(rgba)), w_(width), h_(height) {}
    // Screen coordinates: from the bottom-left, y up.
    Pixel At(int x, int y) const {
        size_t i = (static_cast<size_t>(h_ - 1 - y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }
    int Width() const { return w_; }
    int Height() const { return h_; }
    int Count(const std::function<bool(int x, int y)>& match) const {
        int n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) n += match(x, y) ? 1 : 0;
        return n;
    }
    // With TOYSTORE_TEST_SHOTS naming a folder, the picture is left there to be looked at.
    void Keep(const std::string& name) const {
        if (const char* folder = std::getenv("TOYSTORE_TEST_SHOTS"))
            stbi_write_png((std::string(folder) + "/" + name + ".png").c_str(), w_, h_, 4, rgba_.data(), w_ * 4);
    }

private:
    std::vector<uint8_t> rgba_;
    int w_, h_;
};

struct LiveRenderer {
    std::unique_ptr<window::Window> window;
    std::unique_ptr<window::GlRenderer> renderer;
    std::unique_ptr<window::UiRenderer> ui;
    std::string error;
    int width = 0, height = 0;

    // False (error says why) when no window with that kind of context opens; a window that
    // opens but whose renderers do not start fails the test.
    bool Open(bool gles, int w, int h) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        platform::Log::SetConsole(false);
        window::WindowOptions o;
        o.width = width = w;
        o.height = height = h;
        o.resizable = false;
        o.vsync = false;
        o.gles = gles;
        window = window::Window::Open(o, &error);
        if (!window) return false;
        renderer = std::make_unique<window::GlRenderer>();
        ui = std::make_unique<window::UiRenderer>();
        EXPECT_TRUE(renderer->Init(&error)) << error;
        EXPECT_TRUE(ui->Init(&error)) << error;
        return true;
    }
    ~LiveRenderer() {
        ui.reset();
        renderer.reset();
        window.reset();
        platform::Log::SetConsole(true);
    }

    // Makes the context current and sets the engine to draw on it on the High preset without
    // multisampling, as a player gets it.
    bool Prepare(platform::Engine& engine) const {
        if (!window->MakeCurrent()) return false;
        platform::RenderSettings& rs = platform::RenderSettings::Of(engine);
        rs.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
        rs.SetQualityLevel(2);
        rs.antiAliasing = 0;
        return true;
    }

    Picture Draw(platform::Engine& engine) {
        engine.Frame(1.0f / 30);
        renderer->Render(engine, width, height);
        ui->Render(engine.GetSystem<platform::UiSystem>(), width, height, 1.0f / 30, renderer.get());
        return Picture(window::ReadPixels(width, height), width, height);
    }
};

// A grey floor and a red cube (turned by default, so that its edges cross the pixel rows at a
// slant), a camera looking down at it from the front, the sun and a sky.
struct ShopCorner {
    platform::GameObject* cube = nullptr;
    platform::Camera* camera = nullptr;
    platform::Light* sun = nullptr;

    explicit ShopCorner(platform::Engine& engine, float turn = 25, platform::Vector3 sunAngles = {45, 90, 0}) {
        using namespace platform;
        RenderSettings& rs = RenderSettings::Of(engine);
        rs.skyColor = Color{0.4f, 0.6f, 0.9f, 1};
        rs.ambientLight = Color{0.5f, 0.5f, 0.5f, 1};
        GameObject& floor = engine.CreateObject("Floor");
        floor.AddComponent<MeshRenderer>(PrimitiveType::Plane, Material::Create("Floor", Color{0.5f, 0.5f, 0.5f, 1}));
        cube = &engine.CreateObject("Cube");
        cube->localPosition = {0, 0.5f, 0};
        cube->localRotation = Quaternion::Euler(0, turn, 0);
        cube->AddComponent<MeshRenderer>(PrimitiveType::Cube, Material::Create("Red", Color::Red()));
        GameObject& eye = engine.CreateObject("Main Camera");
        eye.tag = "MainCamera";
        eye.localPosition = {0, 1.6f, -3.5f};
        eye.LookAt({0, 0.5f, 0});
        camera = &eye.AddComponent<Camera>();
        GameObject& light = engine.CreateObject("Sun");
        light.localRotation = Quaternion::Euler(sunAngles.x, sunAngles.y, sunAngles.z);
        sun = &light.AddComponent<Light>();
        sun->intensity = 0.8f;
    }

    // The cube's centre on the screen, in pixels from the bottom-left.
    std::pair<int, int> CubeOnScreen() const {
        const platform::Vector3 p = camera->WorldToScreenPoint(cube->Position());
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
};

}  // namespace live

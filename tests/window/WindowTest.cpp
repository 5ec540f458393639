// The desktop window drawn offscreen (SDL's offscreen video driver on Mesa's software GL, so
// no display is needed): a small shop corner is rendered and its pixels read back.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/FirstPersonController.h"
#include "platform/LookArea.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Light.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Outline.h"
#include "platform/RenderSettings.h"
#include "platform/Text.h"
#include "platform/UiRect.h"
#include "platform/UiSystem.h"
#include "runner/Harness.h"
#include "window/DesktopInput.h"
#include "window/GlRenderer.h"
#include "window/Screenshot.h"
#include "window/UiRenderer.h"
#include "window/Window.h"
#include "window/WindowFrontEnd.h"
#include "tests/window/LiveRenderer.h"

using namespace platform;
using namespace window;

namespace {

// The window, the engine's screen, the interface and the read-back in these fixture tests share
// this size, so a position from WorldToScreenPoint is also a pixel of the picture. Fixed offsets
// further down, such as 12 pixels either side of the cube's centre, are chosen for it.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Channels are int rather than uint8_t, so tests can subtract two of them or add a margin without
// wrapping round.
struct Pixel {
    int r, g, b;
};

// Holds its own copy of one frame, so pictures of earlier frames stay usable for comparison after
// later draws.
class Picture {
public:
    Picture(std::vector<uint8_t> rgba, int width, int height)
        : rgba_(std::move(rgba)), w_(width), h_(height) {}
    // Screen coordinates: from the bottom-left, y up.
    Pixel At(int x, int y) const {
        // The stored rows run from the top, so y is flipped: at 320 x 240, y 0 is row 239 and y
        // 239 is row 0. Pixel (2, 238) lies in row 1 and starts at byte (320 + 2) * 4 = 1288. The
        // caller keeps x and y inside the picture.
        size_t i = (static_cast<size_t>(h_ - 1 - y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }
    int Width() const { return w_; }
    int Height() const { return h_; }
    int Count(const std::function<bool(Pixel)>& match) const {
        int n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) n += match(At(x, y)) ? 1 : 0;
        return n;
    }

private:
    std::vector<uint8_t> rgba_;
    int w_, h_;
};

// The five colour tests exclude one another: red needs green below 90 where yellow needs it above
// 180, blue and green need red below 40, and white needs all three channels above 200. A pixel
// therefore counts for at most one of them, and a run of one colour ends where the next begins.
bool IsRed(Pixel p) {
    return p.r > 150 && p.g < 90 && p.b < 90;
}
bool IsYellow(Pixel p) {
    return p.r > 200 && p.g > 180 && p.b < 90;
}
bool IsBlue(Pixel p) {
    return p.b > 200 && p.r < 40 && p.g < 40;
}
bool IsGreen(Pixel p) {
    return p.g > 200 && p.r < 40 && p.b < 40;
}
bool IsWhite(Pixel p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}

std::string Describe(Pixel p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// Pixels from (x, y) stepping by (dx, dy) while match holds.
int RunLength(const Picture& pic, int x, int y, int dx, int dy, const std::function<bool(Pixel)>& match) {
    // The starting pixel counts, so a start that does not match gives 0, and the start plus the
    // result is the first pixel that no longer matches. The bounds are tested before match because
    // At expects a position inside the picture. At least one of dx and dy must be non-zero for the
    // walk to end.
    int n = 0;
    while (x >= 0 && y >= 0 && x < pic.Width() && y < pic.Height() && match(pic.At(x, y))) {
        ++n;
        x += dx;
        y += dy;
    }
    return n;
}

// One hidden window for the whole suite: opening a GL context per test would dominate the run.
class WindowTest : public ::testing::Test {
protected:
    // The driver name has to be in the environment before Window::Open, since SDL picks its video
    // driver when video starts. On failure window_ stays null, which SetUp takes as the sign to
    // skip.
    static void SetUpTestSuite() {
        // Draw offscreen through EGL on whatever GL the machine has (Mesa's software renderer
        // in CI), with or without a display.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Console logging stays off for the whole suite; TearDownTestSuite turns it back on.
        Log::SetConsole(false);
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.resizable = false;
        o.vsync = false;
        // Ownership moves from the smart pointer to the static pointer, and TearDownTestSuite
        // deletes it.
        window_ = Window::Open(o, &error_).release();
        if (!window_) return;
        // The renderers come after the window because their Init calls need its GL context.
        renderer_ = new GlRenderer();
        ui_ = new UiRenderer();
        // If either Init fails everything is torn down again, so window_ is null and the tests
        // skip with the message in error_. The second Init is not tried after a failed first one,
        // so it cannot replace that message.
        if (!renderer_->Init(&error_) || !ui_->Init(&error_)) TearDownTestSuite();
    }
    // The renderers are deleted before the window, while the context they were initialised on
    // still exists. Pointers are set to null because this can run twice: once from a failed set-up
    // and again at the end of the suite, where deleting null does nothing.
    static void TearDownTestSuite() {
        delete ui_;
        delete renderer_;
        delete window_;
        ui_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        Log::SetConsole(true);
    }
    // A skip or failed assertion here keeps the test body from running, so tests use the renderers
    // without checking them. The engine is new for each test while the window and renderers are
    // shared, so its settings have to be made again each time.
    void SetUp() override {
        if (!window_) GTEST_SKIP() << "No OpenGL 3.3 context can be created here: " << error_;
        ASSERT_TRUE(window_->MakeCurrent());
        RenderSettings::Of(engine).SetScreenSize({kWidth, kHeight});
        // These tests read exact pixels at edges; multisampling blends them (tested on its own).
        RenderSettings::Of(engine).antiAliasing = 0;
    }

    // A floor, a red cube with a yellow outline, a camera looking at it from above the front,
    // the sun and a sky.
    void BuildShopCorner() {
        // Fills in the fixture's cube, camera and outline pointers, which are null until then.
        // Tests that use them or CubeCentreOnScreen must build the corner first.
        const live::ShopCorner corner(engine, 0, {50, 30, 0});
        cube = corner.cube;
        camera = corner.camera;
        outline = &cube->AddComponent<Outline>();
        outline->width = kOutlineWidth;
    }

    // The corner with the sun casting shadows, low from the left so the cube's shadow lies on the
    // floor to its right, in view, on the High preset without multisampling.
    Light* BuildShadowedCorner() {
        // Returns the sun so that a test can aim or switch it, or null when no light is live,
        // which callers assert against.
        BuildShopCorner();
        outline->SetEnabled(false);
        Light* sun = nullptr;
        // The loop keeps the last live light.
        for (Light* l : Light::AllLive()) sun = l;
        if (!sun) return nullptr;
        sun->castShadows = true;
        // Pitched 45 degrees down and turned towards +x, the light moves one unit right for each
        // unit it falls, so a point at height 1 casts its shadow one unit to the right on the
        // floor.
        sun->gameObject().localRotation = Quaternion::Euler(45, 90, 0);
        RenderSettings& rs = RenderSettings::Of(engine);
        rs.SetQualityLevel(2);
        // Set after the quality level, so that a sample count chosen by the preset does not stay
        // in force.
        rs.antiAliasing = 0;
        return sun;
    }

    // One whole frame: the engine advances a thirtieth of a second, the scene is drawn, the
    // interface goes over it, and then the pixels are read. Each call is a new frame, which
    // matters to tests about things kept or learned from the frame before. GetSystem gives null
    // when a test added no interface system, and that is passed on as it is.
    Picture Draw() {
        engine.Frame(1.0f / 30);
        renderer_->Render(engine, kWidth, kHeight);
        ui_->Render(engine.GetSystem<UiSystem>(), kWidth, kHeight, 1.0f / 30, renderer_);
        return Picture(ReadPixels(kWidth, kHeight), kWidth, kHeight);
    }

    // Projects the cube where it stands now, so a value taken before a move keeps pointing at the
    // old place. Some tests rely on that to look where the cube was.
    Vector2 CubeCentreOnScreen() const {
        Vector3 p = camera->WorldToScreenPoint(cube->Position());
        return {p.x, p.y};
    }

    // In screen pixels; the outline test measures the yellow band against it.
    static constexpr float kOutlineWidth = 5;
    static Window* window_;
    static GlRenderer* renderer_;
    static UiRenderer* ui_;
    static std::string error_;
    // Owns the objects the three pointers below refer to, so they are valid only within one test.
    Engine engine;
    GameObject* cube = nullptr;
    Outline* outline = nullptr;
    Camera* camera = nullptr;
};

Window* WindowTest::window_ = nullptr;
GlRenderer* WindowTest::renderer_ = nullptr;
UiRenderer* WindowTest::ui_ = nullptr;
std::string WindowTest::error_;

TEST_F(WindowTest, CubeIsDrawnLitWithItsOutlineAroundIt) {
    BuildShopCorner();
    Picture pic = Draw();
    Vector2 c = CubeCentreOnScreen();
    const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
    // An assertion rather than an expectation, because the runs below start at this pixel and
    // would all have length 0 if it were not red.
    ASSERT_TRUE(IsRed(pic.At(cx, cy))) << "cube centre is " << Describe(pic.At(cx, cy));
    // Sky above everything, floor below the cube.
    EXPECT_FALSE(IsRed(pic.At(cx, kHeight - 2)));
    // The sky is recognised by being bluer than it is red, two rows from the top edge.
    EXPECT_GT(pic.At(cx, kHeight - 2).b, pic.At(cx, kHeight - 2).r) << Describe(pic.At(cx, kHeight - 2));

    // Leaving the cube in each direction: red, then a yellow band of the outline's width, then
    // the scene behind it.
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        // The run length is also the offset of the first pixel past the cube. With the centre at x
        // 160 and 30 red pixels to the right, the band is measured from x 190; if it is 5 wide,
        // the scene beyond is sampled at 197.
        int red = RunLength(pic, cx, cy, dx, dy, IsRed);
        ASSERT_GT(red, 10);
        int ex = cx + dx * red, ey = cy + dy * red;
        int band = RunLength(pic, ex, ey, dx, dy, IsYellow);
        // Bands of 3 to 8 pixels pass for a width of 5, as the cube's edges need not line up with
        // the pixel grid.
        EXPECT_GE(band, kOutlineWidth - 2)
            << "direction " << dx << "," << dy << " edge at " << Describe(pic.At(ex, ey));
        EXPECT_LE(band, kOutlineWidth + 3) << "direction " << dx << "," << dy;
        Pixel beyond = pic.At(ex + dx * (band + 2), ey + dy * (band + 2));
        EXPECT_FALSE(IsYellow(beyond) || IsRed(beyond)) << Describe(beyond);
    }
    EXPECT_EQ(renderer_->LastFrame().outlines, 1);

    // Switched off, no yellow is left anywhere; recoloured, the band follows.
    outline->SetEnabled(false);
    // The outline is read anew at each frame, so switching it off takes effect in the next Draw.
    EXPECT_EQ(Draw().Count(IsYellow), 0);
    outline->SetEnabled(true);
    outline->color = Color::Green();
    Picture green = Draw();
    EXPECT_EQ(green.Count(IsYellow), 0);
    // The cube has not moved, so the old centre still serves. Since red is the offset of the
    // band's first pixel, red + 1 lies one pixel inside the band, off its blended or slanted edge.
    int red = RunLength(green, cx, cy, 1, 0, IsRed);
    EXPECT_TRUE(IsGreen(green.At(cx + red + 1, cy))) << Describe(green.At(cx + red + 1, cy));
}

TEST_F(WindowTest, ObjectsInFrontHideTheCubeButNotItsOutlineBand) {
    BuildShopCorner();
    // A grey pillar between the camera and the left half of the cube.
    GameObject& pillar = engine.CreateObject("Pillar");
    // With the scale below, the pillar covers x from -0.5 to -0.2 and y from -1 to 2, so it is
    // taller than the cube and stands in front of its left part.
    pillar.localPosition = {-0.35f, 0.5f, -1.5f};
    pillar.localScale = {0.3f, 3, 0.3f};
    pillar.AddComponent<MeshRenderer>(PrimitiveType::Cube,
                                      Material::Create("Grey", Color{0.6f, 0.6f, 0.6f, 1}));
    Picture pic = Draw();
    Vector3 p = camera->WorldToScreenPoint(pillar.Position());
    // Takes x from the pillar and y from the cube's centre, a spot where red or yellow would show
    // if the pillar were not in front.
    Pixel onPillar = pic.At(static_cast<int>(p.x), static_cast<int>(CubeCentreOnScreen().y));
    // The pillar is drawn over the cube, and the outline does not paint over the pillar.
    EXPECT_FALSE(IsRed(onPillar) || IsYellow(onPillar)) << Describe(onPillar);
    // The band must still be there around the uncovered part, so hiding the whole outline would
    // not pass.
    EXPECT_GT(pic.Count(IsYellow), 50);
}

TEST_F(WindowTest, OnlyRenderersOnLiveObjectsAndDrawnLayersShow) {
    BuildShopCorner();
    const Vector2 c = CubeCentreOnScreen();
    const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
    // Deactivating the object has to remove its outline as well as its mesh, hence both counts.
    cube->SetActive(false);
    Picture hidden = Draw();
    EXPECT_EQ(hidden.Count(IsRed), 0);
    EXPECT_EQ(hidden.Count(IsYellow), 0);
    cube->SetActive(true);
    // The mask clears bit 5 alone, so the camera skips the cube's layer and goes on drawing the
    // others.
    cube->layer = 5;
    camera->cullingMask = ~(1u << 5);
    EXPECT_EQ(Draw().Count(IsRed), 0);
    camera->cullingMask = ~0u;
    EXPECT_TRUE(IsRed(Draw().At(cx, cy)));
    // More than one drawn renderer means the cube was not the sole thing in the frame.
    EXPECT_GT(renderer_->LastFrame().drawn, 1);
}

// The renderer keeps a still object's placed vertices from frame to frame: one that changes
// colour or moves must be drawn as it is now, and nothing of it left where it was.
TEST_F(WindowTest, AnObjectRecolouredOrMovedIsDrawnAsItIsNow) {
    BuildShopCorner();
    outline->SetEnabled(false);
    const Vector2 before = CubeCentreOnScreen();
    const int bx = static_cast<int>(before.x), by = static_cast<int>(before.y);
    // The first frame has the renderer place the cube's vertices and the second can reuse them, so
    // the changes below are made against kept data.
    ASSERT_TRUE(IsRed(Draw().At(bx, by)));
    ASSERT_TRUE(IsRed(Draw().At(bx, by))) << "a frame drawn from what was kept";

    // The colour changes inside the material, without any call on the renderer component, so kept
    // vertices have to be checked against the material too.
    cube->GetComponent<MeshRenderer>()->material->color = Color::Green();
    Picture green = Draw();
    EXPECT_TRUE(IsGreen(green.At(bx, by))) << Describe(green.At(bx, by));
    EXPECT_EQ(green.Count(IsRed), 0);

    // The move is large enough to clear the old centre, so (bx, by) must show the scene behind and
    // the new centre the cube.
    cube->localPosition.x += 1.5f;
    Picture moved = Draw();
    const Vector2 after = CubeCentreOnScreen();
    EXPECT_TRUE(IsGreen(moved.At(static_cast<int>(after.x), static_cast<int>(after.y))));
    EXPECT_FALSE(IsGreen(moved.At(bx, by))) << Describe(moved.At(bx, by));
}

TEST_F(WindowTest, BadMeshesAndMissingTexturesAreLoggedAndTheFrameGoesOn) {
    BuildShopCorner();
    // Has to exist before the first Draw, as the messages are written while drawing.
    LogCapture capture;
    // The cube keeps its colour when its texture is missing; an empty mesh draws nothing.
    cube->GetComponent<MeshRenderer>()->material->texture = "NoSuchPicture";
    GameObject& broken = engine.CreateObject("Broken");
    // One vertex and no indices: a mesh that exists but has nothing to draw.
    broken.AddComponent<MeshRenderer>().SetMesh(Mesh::Create("Nothing", {{0, 0, 0}}, {}));
    Picture pic = Draw();
    // The second frame is what tells a warning given once from one repeated every frame.
    Draw();
    Vector2 c = CubeCentreOnScreen();
    EXPECT_TRUE(IsRed(pic.At(static_cast<int>(c.x), static_cast<int>(c.y))));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Mesh 'Nothing' has no triangles"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Renderer on 'Broken'"));
    // Each captured line that names the texture adds 1.
    int textureWarnings = 0;
    for (const LogLine& l : capture.Lines())
        textureWarnings += l.text.find("NoSuchPicture") != std::string::npos;
    EXPECT_EQ(textureWarnings, 1) << "a missing texture is reported once, not every frame";
}

TEST_F(WindowTest, TexturesMadeInCodeAreDrawnWithTheirOffset) {
    BuildShopCorner();
    // Left half blue, right half green.
    constexpr int kSide = 64;
    std::vector<uint8_t> rgba;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // For x below 32 right is 0 and the texel is (0, 0, 255), blue; from 32 on it is 255
            // and the texel is (0, 255, 0), green.
            const uint8_t right = x >= kSide / 2 ? 255 : 0;
            rgba.insert(rgba.end(), {0, right, static_cast<uint8_t>(255 - right), 255});
        }
    renderer_->AddTexture("Halves", kSide, kSide, rgba.data());
    Material& m = *cube->GetComponent<MeshRenderer>()->material;
    // A white material under white ambient light keeps the texture's colours near full strength,
    // which IsBlue and IsGreen need with their limit of 200.
    m.color = Color::White();
    m.texture = "Halves";
    auto& rs = RenderSettings::Of(engine);
    rs.ambientLight = Color::White();
    Picture pic = Draw();
    Vector2 c = CubeCentreOnScreen();
    // The face shows the two halves side by side, and shifting the texture by half swaps them.
    Pixel left = pic.At(static_cast<int>(c.x) - 12, static_cast<int>(c.y) - 6);
    Pixel right = pic.At(static_cast<int>(c.x) + 12, static_cast<int>(c.y) - 6);
    // Either order is accepted, because which half lies on the left depends on how the mesh maps
    // its texture.
    ASSERT_TRUE((IsBlue(left) && IsGreen(right)) || (IsGreen(left) && IsBlue(right)))
        << Describe(left) << " " << Describe(right);
    // Half the texture is 32 texels, so the sampling wraps round and the halves change places. If
    // the left sample was green it must now be blue, and if it was blue it must not be; comparing
    // the two results covers both.
    m.textureOffset = {0.5f, 0};
    Picture shifted = Draw();
    Pixel left2 = shifted.At(static_cast<int>(c.x) - 12, static_cast<int>(c.y) - 6);
    EXPECT_EQ(IsBlue(left2), IsGreen(left)) << Describe(left2);
}

TEST_F(WindowTest, LinesAreDrawnInTheirColour) {
    BuildShopCorner();
    // The cube stands where the line passes and would hide part of it.
    cube->SetActive(false);
    GameObject& path = engine.CreateObject("Path");
    auto& line = path.AddComponent<LineRenderer>();
    // Slightly above the floor, so the floor does not cover the line.
    line.SetPositions({{-1.5f, 0.05f, 0}, {1.5f, 0.05f, 0}});
    line.SetWidth(0.2f);
    line.SetColor(Color::Green());
    Picture pic = Draw();
    Vector3 mid = camera->WorldToScreenPoint({0, 0.05f, 0});
    EXPECT_TRUE(IsGreen(pic.At(static_cast<int>(mid.x), static_cast<int>(mid.y))))
        << Describe(pic.At(static_cast<int>(mid.x), static_cast<int>(mid.y)));
    // Checks that the renderer counted it as a line, besides the colour on screen.
    EXPECT_EQ(renderer_->LastFrame().lines, 1);
    line.SetPositionCount(1);  // a single point is no line
    EXPECT_EQ(Draw().Count(IsGreen), 0);
}

TEST_F(WindowTest, InterfacePanelsShowAtTheirRectangles) {
    BuildShopCorner();
    UiSystem& ui = engine.AddSystem<UiSystem>();
    // The interface's screen and the canvas's reference resolution both equal the window's size,
    // so one canvas unit is one pixel and the rectangles below can be checked as pixel positions.
    ui.SetScreenSize({kWidth, kHeight});
    GameObject& canvasObject = engine.CreateObject("HUD");
    canvasObject.AddComponent<Canvas>().referenceResolution = {kWidth, kHeight};
    // Anchor and pivot are both the bottom-left corner, so position is where that corner sits in
    // the parent. A panel at (20, 30) of size (100, 60) therefore reaches to (120, 90).
    auto panelAt = [&](const char* name, GameObject& parent, Vector2 position, Vector2 size,
                       Color color) -> Image& {
        GameObject& o = engine.CreateObject(name, &parent);
        o.localPosition = {position.x, position.y, 0};
        auto& rect = o.AddComponent<UiRect>();
        rect.size = size;
        rect.anchor = {0, 0};
        rect.pivot = {0, 0};
        auto& img = o.AddComponent<Image>();
        img.color = color;
        return img;
    };
    Image& panel = panelAt("Panel", canvasObject, {20, 30}, {100, 60}, Color{0, 0, 1, 1});
    // The label is a child stretched over the panel, so its letters can be searched for within the
    // panel's own rectangle.
    GameObject& label = engine.CreateObject("Label", &panel.gameObject());
    label.AddComponent<UiRect>().StretchToParent();
    auto& text = label.AddComponent<Text>("Shop");
    text.color = Color::White();
    text.fontSize = 30;
    Image& bar = panelAt("Bar", canvasObject, {180, 30}, {100, 40}, Color::Green());
    // The bar spans x 180 to 280 and half of it ends at 230. That is why 225 must be green and 235
    // must not.
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.5f);

    Picture pic = Draw();
    ScreenRect r = panel.gameObject().GetComponent<UiRect>()->GetScreenRect();
    EXPECT_EQ(r, (ScreenRect{{20, 30}, {120, 90}}));
    // The samples lie five pixels inside two opposite corners and then five pixels outside the
    // right and top edges, which pins down the size as well as the place.
    EXPECT_TRUE(IsBlue(pic.At(25, 35))) << Describe(pic.At(25, 35));
    EXPECT_TRUE(IsBlue(pic.At(115, 85))) << Describe(pic.At(115, 85));
    EXPECT_FALSE(IsBlue(pic.At(125, 60)));
    EXPECT_FALSE(IsBlue(pic.At(70, 95)));
    // The label's letters are inside the panel.
    int white = 0;
    for (int y = 30; y < 90; ++y)
        for (int x = 20; x < 120; ++x) white += IsWhite(pic.At(x, y));
    EXPECT_GT(white, 20);
    // Half a bar: its left half drawn, its right half not.
    EXPECT_TRUE(IsGreen(pic.At(190, 50)));
    EXPECT_TRUE(IsGreen(pic.At(225, 50)));
    EXPECT_FALSE(IsGreen(pic.At(235, 50)));
    EXPECT_FALSE(IsGreen(pic.At(275, 50)));

    // A hidden canvas takes everything on it away.
    canvasObject.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Draw().Count(IsBlue), 0);
}

// A turned interface image (a spinning glow, a wheel) is drawn turned about its pivot, and a
// touch lands on it where it is drawn: a bar turned a quarter stands upright.
TEST_F(WindowTest, ATurnedInterfaceImageIsDrawnTurnedAboutItsPivot) {
    BuildShopCorner();
    UiSystem& ui = engine.AddSystem<UiSystem>();
    ui.SetScreenSize({kWidth, kHeight});
    GameObject& canvasObject = engine.CreateObject("HUD");
    canvasObject.AddComponent<Canvas>().referenceResolution = {kWidth, kHeight};
    GameObject& holder = engine.CreateObject("Holder", &canvasObject);
    // The holder keeps the default anchor and pivot, which put it at the screen's centre; turning
    // it later swings the bar about that point.
    holder.AddComponent<UiRect>().size = {10, 10};
    GameObject& bar = engine.CreateObject("Bar", &holder);
    // Its centre is at (220, 120), so the flat bar covers x 140 to 300 and y 105 to 135. The point
    // (290, 120) is inside and (220, 180) is above it.
    bar.AddComponent<UiRect>().size = {160, 30};
    bar.AddComponent<Image>().color = Color{0, 0, 1, 1};
    bar.localPosition = {60, 0, 0};  // its centre 60 to the right of the screen's
    const int cx = kWidth / 2, cy = kHeight / 2;

    Picture flat = Draw();
    EXPECT_TRUE(IsBlue(flat.At(cx + 60 + 70, cy)));
    EXPECT_FALSE(IsBlue(flat.At(cx + 60, cy + 60)));

    // The bar turns about its own centre...
    bar.localRotation = Quaternion::Euler(0, 0, 90);
    Picture upright = Draw();
    // Turned a quarter, the bar covers x 205 to 235 and y 40 to 200, so the points 70 above and
    // below the centre are inside it, near its ends.
    EXPECT_TRUE(IsBlue(upright.At(cx + 60, cy + 70))) << Describe(upright.At(cx + 60, cy + 70));
    EXPECT_TRUE(IsBlue(upright.At(cx + 60, cy - 70)));
    EXPECT_FALSE(IsBlue(upright.At(cx + 60 + 70, cy))) << "the unturned rectangle is still drawn";
    // Both runs count the starting pixel, so one is taken off. The total must be exactly the bar's
    // thickness of 30.
    EXPECT_EQ(RunLength(upright, cx + 60, cy, 1, 0, IsBlue) + RunLength(upright, cx + 60, cy, -1, 0, IsBlue) - 1, 30);
    // The frame is the shape touches are tested against. It has to turn with the picture: the
    // point near the upright bar's top is inside, and the flat bar's right end no longer is.
    const std::optional<UiFrame> frame = ui.FrameOf(bar);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->Contains({static_cast<float>(cx + 60), static_cast<float>(cy + 70)}));
    EXPECT_FALSE(frame->Contains({static_cast<float>(cx + 130), static_cast<float>(cy)}));

    // An eighth of a turn lays it along the diagonal, not in any upright rectangle.
    bar.localRotation = Quaternion::Euler(0, 0, 45);
    Picture diagonal = Draw();
    // An offset of (49, 49) is about 69 along the turned bar, within its half length of 80. The
    // same distance on the other diagonal is far outside its half thickness of 15, and so is (70,
    // 0), about 49 from the bar's middle line.
    EXPECT_TRUE(IsBlue(diagonal.At(cx + 60 + 49, cy + 49))) << Describe(diagonal.At(cx + 60 + 49, cy + 49));
    EXPECT_TRUE(IsBlue(diagonal.At(cx + 60 - 49, cy - 49)));
    EXPECT_FALSE(IsBlue(diagonal.At(cx + 60 + 49, cy - 49)));
    EXPECT_FALSE(IsBlue(diagonal.At(cx + 60 + 70, cy)));
    // Keeps a PNG for looking at when the variable names a folder. No picture is passed in, so the
    // call comes before the next Draw replaces the frame.
    if (const char* keep = std::getenv("TOYSTORE_KEEP_SCREENSHOTS")) {
        WriteScreenshot(std::string(keep) + "/diagonal-ui.png", kWidth, kHeight);
    }
    // Back to a quarter turn, so that the parent's quarter below adds up to a half turn.
    bar.localRotation = Quaternion::Euler(0, 0, 90);

    // ...and with its parent turned a quarter as well, about the parent's pivot (the screen's
    // centre): the bar's centre goes round to 60 above it, and a half turn in all lays it flat.
    holder.localRotation = Quaternion::Euler(0, 0, 90);
    Picture turnedTwice = Draw();
    // The bar's centre is now (160, 180) and it lies flat over x 80 to 240 and y 165 to 195, which
    // holds both points.
    EXPECT_TRUE(IsBlue(turnedTwice.At(cx - 70, cy + 60))) << Describe(turnedTwice.At(cx - 70, cy + 60));
    EXPECT_TRUE(IsBlue(turnedTwice.At(cx + 70, cy + 60)));
    EXPECT_FALSE(IsBlue(turnedTwice.At(cx + 60, cy)));
    // If the parent's turn moved the bar without turning it, the bar would stand over y 100 to 260
    // and cover this point at y 210.
    EXPECT_FALSE(IsBlue(turnedTwice.At(cx, cy + 90)));
    if (const char* keep = std::getenv("TOYSTORE_KEEP_SCREENSHOTS")) {
        WriteScreenshot(std::string(keep) + "/turned-ui.png", kWidth, kHeight);
    }
}

TEST_F(WindowTest, LampsLightTheFloorWithinTheQualityPresetsBudget) {
    RenderSettings& rs = RenderSettings::Of(engine);
    // Kept dim, so that a bright floor pixel can come only from the lamp.
    rs.ambientLight = Color{0.1f, 0.1f, 0.1f, 1};
    engine.CreateObject("Floor").AddComponent<MeshRenderer>(PrimitiveType::Plane, Material::Create("Floor"));
    GameObject& eye = engine.CreateObject("Main Camera");
    // The small z offset keeps the view from being exactly parallel to the up axis, where LookAt
    // has no defined sideways direction.
    eye.localPosition = {0, 6, -0.01f};
    eye.LookAt({0, 0, 0});
    camera = &eye.AddComponent<Camera>();
    GameObject& lamp = engine.CreateObject("Lamp");
    lamp.localPosition = {1.5f, 0.5f, 0};
    auto& light = lamp.AddComponent<Light>();
    light.type = LightType::Point;
    light.color = Color::Red();
    light.range = 2.5f;
    // Reads the pixel at a place in the world, so the checks can be written in floor positions.
    auto at = [&](const Picture& pic, Vector3 world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        return pic.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    rs.SetQualityLevel(2);
    Picture lit = Draw();
    // The first spot is straight below the lamp, 0.5 away. The second is 4.5 away sideways, well
    // past the range of 2.5.
    Pixel under = at(lit, {1.5f, 0, 0}), far = at(lit, {-3, 0, 0});
    EXPECT_GT(under.r, 150) << Describe(under);
    // The lamp is red, so green here comes from the ambient light alone and stays low.
    EXPECT_LT(under.g, 60) << Describe(under);
    EXPECT_LT(far.r, 60) << "beyond the lamp's range " << Describe(far);
    // The lamp fades with distance: halfway to its range it gives less than under it.
    EXPECT_LT(at(lit, {1.5f, 0, 1.2f}).r, under.r);
    // The Low preset lights no lamps per pixel.
    rs.SetQualityLevel(0);
    // The same spot goes dark under the Low preset although the lamp itself is unchanged.
    Pixel unlit = at(Draw(), {1.5f, 0, 0});
    EXPECT_LT(unlit.r, 60) << Describe(unlit);
}

TEST_F(WindowTest, AnOverlayCameraDrawsItsLayerOverTheScene) {
    BuildShopCorner();
    // A box carried in the hands: behind the cube for the main camera, which skips its layer,
    // and drawn on top by a second camera that only clears depth.
    GameObject& carried = engine.CreateObject("Carried");
    carried.layer = 8;
    // Farther from the camera than the cube and larger than it, so with ordinary depth testing the
    // cube would stay in front at its centre.
    carried.localPosition = {0, 0.5f, 2};
    carried.localScale = {3, 3, 0.2f};
    carried.AddComponent<MeshRenderer>(PrimitiveType::Cube, Material::Create("Blue", Color{0, 0, 1, 1}));
    // The main camera leaves out layer 8, so the cube still shows in the first picture.
    camera->cullingMask = ~(1u << 8);
    const int cx = static_cast<int>(CubeCentreOnScreen().x), cy = static_cast<int>(CubeCentreOnScreen().y);
    EXPECT_TRUE(IsRed(Draw().At(cx, cy)));
    // A child with no offset of its own, so it looks from the main camera's place in the same
    // direction.
    GameObject& boxEye = engine.CreateObject("BoxCamera", &camera->gameObject());
    auto& boxCamera = boxEye.AddComponent<Camera>();
    // Clearing depth alone keeps the main camera's colours and forgets its distances, so the box
    // is not hidden by the nearer cube. The higher depth value puts this camera after the main
    // one; drawn first, its picture would be lost under the scene.
    boxCamera.clearFlags = CameraClearFlags::Depth;
    boxCamera.cullingMask = 1u << 8;
    boxCamera.depth = 1;
    RenderSettings::Of(engine).ambientLight = Color::White();
    Picture pic = Draw();
    EXPECT_EQ(renderer_->LastFrame().cameras, 2);
    EXPECT_TRUE(IsBlue(pic.At(cx, cy))) << Describe(pic.At(cx, cy));
    // The main camera's picture is still there around it.
    EXPECT_FALSE(IsBlue(pic.At(2, kHeight - 2)));
}

TEST_F(WindowTest, AnOutlinedBoxWithNothingToDrawShowsItsEdges) {
    BuildShopCorner();
    outline->SetEnabled(false);
    // An empty shelf row: an aim box with no goods in it, beside the cube.
    GameObject& row = engine.CreateObject("EmptyRow");
    row.localPosition = {1.2f, 0.6f, 0};
    // The collider alone gives the row its size, as there is no mesh. It spans x 0.8 to 1.6.
    row.AddComponent<BoxCollider>(Vector3{}, Vector3{0.8f, 0.4f, 0.4f});
    auto& highlight = row.AddComponent<Outline>();
    highlight.color = Color::Green();
    highlight.width = 3;
    // Kept to compare with the count once goods are in the row.
    const int green = Draw().Count(IsGreen);
    EXPECT_GT(green, 80) << "the row's edges show in the outline's colour";
    // The edges must take the new colour, with no green left from the frame before.
    highlight.color = Color{1, 0, 0, 1};
    Picture red = Draw();
    EXPECT_EQ(red.Count(IsGreen), 0);
    highlight.SetEnabled(false);
    EXPECT_EQ(Draw().Count(IsGreen), 0);
    // With goods in it the band goes round the goods instead.
    highlight.SetEnabled(true);
    highlight.color = Color::Green();
    // Being a child of the row, the unit becomes the thing the row's outline is drawn round.
    GameObject& unit = engine.CreateObject("Unit", &row);
    unit.localScale = {0.2f, 0.2f, 0.2f};
    unit.AddComponent<MeshRenderer>(PrimitiveType::Cube, Material::Create("Blue", Color{0, 0, 1, 1}));
    const int around = Draw().Count(IsGreen);
    EXPECT_GT(around, 10);
    // A band round a cube of side 0.2 has far fewer pixels than the edges of the 0.8 wide row, so
    // an equal or larger count would mean the edges were still drawn.
    EXPECT_LT(around, green) << "only the unit's band, not the row's edges";
}

TEST_F(WindowTest, AWorldLabelBehindABoxIsHidden) {
    BuildShopCorner();
    outline->SetEnabled(false);
    // World labels are drawn with the interface, so a UiSystem has to exist; one is added only if
    // the engine has none yet.
    if (!engine.GetSystem<UiSystem>()) engine.AddSystem<UiSystem>().SetScreenSize({kWidth, kHeight});
    // A price tag beside the cube, then the cube moved in front of it.
    GameObject& tag = engine.CreateObject("PriceTag");
    tag.localPosition = {1.3f, 0.5f, 0};
    auto& text = tag.AddComponent<Text>("$8.88");
    text.color = Color{0, 0, 1, 1};
    // Sizes the text in world units, so the tag has a place and a height in the scene rather than
    // on the screen.
    text.worldHeight = 0.3f;
    const int shown = Draw().Count(IsBlue);
    EXPECT_GT(shown, 30) << "the tag in open view";
    // A tag learns what stands in front of it from the frame before (so the interface never
    // waits for the scene): one frame late.
    cube->localPosition = {1.3f, 0.5f, -0.8f};
    // The frame before this one still had the cube at its old place, so the tag shows once more.
    // The next frame knows the cube is in front and hides it.
    EXPECT_GT(Draw().Count(IsBlue), 30) << "still as last frame saw it";
    EXPECT_EQ(Draw().Count(IsBlue), 0) << "the tag behind the box";
    // Something behind the tag does not hide it.
    cube->localPosition = {1.3f, 0.5f, 1};
    // This frame is not checked: it still uses what was known while the tag was covered, and gives
    // the tag the new view.
    Draw();
    EXPECT_GT(Draw().Count(IsBlue), 30);
}

TEST_F(WindowTest, TheMainLightCastsShadowsWhenTheQualityAndTheSettingAllow) {
    Light* sun = BuildShadowedCorner();
    ASSERT_NE(sun, nullptr);
    RenderSettings& rs = RenderSettings::Of(engine);
    // Where the shadow of the middle of the cube's top falls.
    const Vector3 down = sun->gameObject().Forward();
    // Follows the light from the top at height 1 down to the floor. With a forward direction of
    // about (0.71, -0.71, 0) the factor is 1 / 0.71 and the result is (1, 0, 0).
    const Vector3 away = Vector3{0, 1, 0} + down * (1 / -down.y);
    // The sampled floor spot stays fixed in the world while the cube moves, so what changes in the
    // pixel is the shadow.
    auto floorBehind = [&](const Picture& pic) {
        Vector3 p = camera->WorldToScreenPoint({away.x, 0, away.z});
        return pic.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Pixel shadowed = floorBehind(Draw());
    // A cube that moves takes its shadow along, frame by frame, and leaves the floor lit.
    cube->localPosition.z += 0.8f;
    // The light has no z part, so moving the cube along z carries the shadow sideways off the
    // sampled spot.
    const Pixel moved = floorBehind(Draw());
    cube->localPosition.z += 0.2f;
    const Pixel movedAgain = floorBehind(Draw());
    cube->localPosition.z -= 1.0f;
    EXPECT_GT(moved.r, shadowed.r + 30) << "the shadow stayed behind";
    // The spot is fully lit in both frames, so the values must be equal, not just close.
    EXPECT_EQ(movedAgain.r, moved.r);
    EXPECT_EQ(floorBehind(Draw()).r, shadowed.r) << "and comes back with the cube";
    // With shadows switched off this is the reference for a lit floor. Cases without a shadow must
    // equal it exactly; cases with one must be more than 30 levels darker.
    rs.shadowsWanted = false;
    const Pixel lit = floorBehind(Draw());
    EXPECT_LT(shadowed.r + 30, lit.r) << Describe(shadowed) << " vs " << Describe(lit);
    rs.shadowsWanted = true;
    rs.SetQualityLevel(0);  // Low has no shadows
    // Set again after each change of quality level, as in BuildShadowedCorner.
    rs.antiAliasing = 0;
    EXPECT_EQ(floorBehind(Draw()).r, lit.r);
    rs.SetQualityLevel(1);  // Medium has hard ones
    rs.antiAliasing = 0;
    EXPECT_LT(floorBehind(Draw()).r + 30, lit.r);
    // Quality and setting both still allow shadows here, so the light's own switch is what removes
    // them.
    sun->castShadows = false;
    EXPECT_EQ(floorBehind(Draw()).r, lit.r);
}

TEST_F(WindowTest, AWalkingShadowLeavesNoShadowWhereItWasTheFrameBefore) {
    Light* sun = BuildShadowedCorner();
    ASSERT_NE(sun, nullptr);
    RenderSettings& rs = RenderSettings::Of(engine);
    const Vector3 down = sun->gameObject().Forward();
    // The floor under the shadow of the middle of the cube's top.
    auto shadowOf = [&](const Picture& pic, float cubeZ) {
        // The cube's z is passed in, so the same function can look where the shadow is and where
        // it was. For z 1.2 the light meets the floor at (1, 0, 1.2).
        const Vector3 top{0, 1, cubeZ};
        const Vector3 spot = top + down * (top.y / -down.y);
        Vector3 p = camera->WorldToScreenPoint(spot);
        return pic.At(static_cast<int>(p.x), static_cast<int>(p.y)).r;
    };
    rs.shadowsWanted = false;
    // One lit value serves for every spot along the walk, which is why the later comparison allows
    // a difference of 3.
    const int lit = shadowOf(Draw(), 0);
    rs.shadowsWanted = true;
    // Draws the shadow map with the cube at its starting place, so that the first step below
    // already changes an existing map.
    Draw();
    // Frame after frame in one direction and back, so the map is mended each time rather than
    // drawn anew.
    float at = 0;
    // Each step is 1.2 long, enough for the old spot to lie clear of the new shadow. In the first
    // round z is 1.2 and the old spot is 0; in the last the cube goes from 0 to 1.2 again.
    for (float z : {1.2f, 2.4f, 1.2f, 0.0f, 1.2f}) {
        cube->localPosition.z = z;
        const Picture pic = Draw();
        EXPECT_LT(shadowOf(pic, z) + 30, lit) << "the shadow at " << z;
        EXPECT_NEAR(shadowOf(pic, at), lit, 3) << "no shadow left at " << at << " when at " << z;
        // Updated after both checks, since the second one needs the previous position.
        at = z;
    }
}

TEST_F(WindowTest, ACasterWalkingIntoTheLightLeavesTheStillShadowsAsTheyWere) {
    Light* sun = BuildShadowedCorner();
    ASSERT_NE(sun, nullptr);
    // Two frames with nothing moving let the still objects' shadows be drawn and kept before the
    // walker appears.
    Draw();
    Draw();
    GameObject& walker = engine.CreateObject("Walker");
    // Half a unit high and centred at 0.25, so it stands on the floor, with its z keeping it in
    // front of the cube. It walks from x -1 in the first step to 0.25 in the sixth.
    walker.localPosition = {-1.25f, 0.25f, -1.2f};
    walker.localScale = {0.5f, 0.5f, 0.5f};
    walker.AddComponent<MeshRenderer>(PrimitiveType::Cube, Material::Create("Blue", Color{0.1f, 0.2f, 0.9f, 1}));
    const Vector3 down = sun->gameObject().Forward();
    for (int step = 0; step < 6; ++step) {
        walker.localPosition.x += 0.25f;
        const Picture pic = Draw();
        // Holds from the walker's very first frame: a new moving caster must not make the still
        // shadows be drawn again.
        EXPECT_FALSE(renderer_->LastFrame().stillShadowsDrawn) << "step " << step;
        // Its shadow walks with it all the same.
        const Vector3 top = walker.localPosition + Vector3{0, 0.25f, 0};
        // The top is at height 0.5, so the shadow spot is half a unit to the right: with the
        // walker at x -1 it is (-0.5, 0, -1.2).
        const Vector3 p = camera->WorldToScreenPoint(top + down * (top.y / -down.y));
        const Pixel floor = pic.At(static_cast<int>(p.x), static_cast<int>(p.y));
        // A spot 0.45 nearer along z, outside the shadow's half width of 0.25. Comparing with this
        // lit neighbour needs no separate frame without shadows.
        const Vector3 q = camera->WorldToScreenPoint(top + down * (top.y / -down.y) + Vector3{0, 0, -0.45f});
        EXPECT_LT(floor.r + 30, pic.At(static_cast<int>(q.x), static_cast<int>(q.y)).r) << "step " << step;
    }
}

TEST_F(WindowTest, MultisamplingBlendsTheEdgesOnly) {
    BuildShopCorner();
    outline->SetEnabled(false);
    RenderSettings& rs = RenderSettings::Of(engine);
    const Picture sharp = Draw();
    // A control: two frames with the same settings must match pixel for pixel, so the differences
    // counted later come from multisampling.
    const Picture again = Draw();
    rs.antiAliasing = 4;
    const Picture smooth = Draw();
    int changed = 0, repeated = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Pixel a = sharp.At(x, y), b = smooth.At(x, y), c = again.At(x, y);
            // A pixel counts as changed when its three channels together differ by more than 24,
            // which leaves out slight shifts of tone.
            changed += (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) > 24 ? 1 : 0;
            repeated += (a.r != c.r || a.g != c.g || a.b != c.b) ? 1 : 0;
        }
    EXPECT_EQ(repeated, 0);
    EXPECT_GT(changed, 40) << "the cube's silhouette is smoothed";
    // A twentieth of the picture is 3840 pixels; more would mean that surfaces changed and not
    // just silhouettes.
    EXPECT_LT(changed, kWidth * kHeight / 20) << "only at edges";
    const int cx = static_cast<int>(CubeCentreOnScreen().x), cy = static_cast<int>(CubeCentreOnScreen().y);
    EXPECT_TRUE(IsRed(smooth.At(cx, cy)));
}

TEST_F(WindowTest, RunWindowWritesTheScreenshotOfTheAskedFrame) {
    auto dir = std::filesystem::temp_directory_path() / ("toystore-window-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    runner::Options options;
    options.dataDir = (dir / "data").string();
    // The folder shots is not created here, so writing the screenshot has to create it.
    options.screenshot = (dir / "shots" / "frame.png").string();
    options.frames = 3;
    options.width = 200;
    options.height = 150;
    int code = -1;
    uint64_t frames = 0;
    {
        // The harness lives in an inner block so that it is gone before its data folder is
        // removed. The exit code and frame count are copied out first.
        runner::Harness harness(options);
        Engine& e = harness.engine();
        GameObject& eye = e.CreateObject("Main Camera");
        eye.localPosition = {0, 0, -3};
        auto& cam = eye.AddComponent<Camera>();
        // A plain green background gives the corner pixel a known colour, with no sky or floor
        // involved.
        cam.clearFlags = CameraClearFlags::SolidColor;
        cam.backgroundColor = Color::Green();
        GameObject& box = e.CreateObject("Box");
        box.AddComponent<MeshRenderer>(PrimitiveType::Cube, Material::Create("Red", Color::Red()));
        RenderSettings::Of(e).ambientLight = Color::White();
        code = RunWindow(harness);
        frames = e.time.frameCount;
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(frames, 3u);
    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels whatever the PNG holds, which matches the step of
    // 3 in the lookup below.
    stbi_uc* png = stbi_load(options.screenshot->c_str(), &w, &h, &n, 3);
    ASSERT_NE(png, nullptr) << "no PNG at " << *options.screenshot;
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);
    // Rows are read from the top as the file stores them, without the flip Picture makes. The two
    // samples do not depend on it: one is the centre and the other a corner of the background.
    auto at = [&](int x, int y) {
        const stbi_uc* p =
            png + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(IsRed(at(100, 75))) << Describe(at(100, 75));
    EXPECT_TRUE(IsGreen(at(3, 3))) << Describe(at(3, 3));
    stbi_image_free(png);
    std::filesystem::remove_all(dir);
}

TEST(WindowFrontEnd, WithoutAWindowItSaysWhyAndReturnsTheFallBackCode) {
    // SDL chooses its driver when video starts, so changing the variable now would have no effect.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "the video system is already running in this process";
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    auto dir = std::filesystem::temp_directory_path() / ("toystore-nowindow-" + std::to_string(getpid()));
    runner::Options options;
    options.dataDir = (dir / "data").string();
    // Log lines are kept off the console so they cannot mix with the one message being checked.
    Log::SetConsole(false);
    int code = 0;
    std::string said;
    {
        runner::Harness harness(options);
        // The capture covers RunWindow alone, after the harness has been built.
        testing::internal::CaptureStderr();
        code = RunWindow(harness);
        said = testing::internal::GetCapturedStderr();
    }
    Log::SetConsole(true);
    // A variable that was unset and one that was empty both come back as unset.
    if (saved.empty())
        unsetenv("SDL_VIDEODRIVER");
    else
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(code, kNoWindowExitCode);
    EXPECT_NE(said.find("toystore: no window: "), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one readable line: " << said;
}

// ---- no GL needed below ----

double Area(const std::vector<Vector2>& poly) {
    // The shoelace sum gives twice the signed area, so the unit square gives 2 / 2 = 1. Taking the
    // absolute value makes the order of the corners irrelevant, and the modulo joins the last
    // corner to the first.
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::fabs(a) / 2;
}

// Inside a polygon fanned from its first point.
bool Covers(const std::vector<Vector2>& poly, Vector2 p) {
    // A cross product: positive when c lies to the left of the line from a to b, negative to the
    // right, zero on it.
    auto side = [](Vector2 a, Vector2 b, Vector2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    // Tests the triangles of the fan one by one; with fewer than three points there are none and
    // nothing is covered.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        float d1 = side(poly[0], poly[i], p), d2 = side(poly[i], poly[i + 1], p),
              d3 = side(poly[i + 1], poly[0], p);
        // A point is inside when the three signs do not disagree, which works for both windings
        // and counts the edges as inside. For the triangle (0,0), (1,0), (1,1), the point (0.9,
        // 0.5) gives 0.5, 0.1 and 0.4, so it is inside; (0.1, 0.5) gives 0.5, 0.9 and -0.4, so it
        // is not.
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

// One way of filling the unit square, whose corner (0, 0) is at the bottom left. As the whole
// square has area 1, the expected area equals the amount. The two points tell apart shapes of
// equal area in different places.
struct FillCase {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    double area;
    Vector2 inside, outside;
};

// GoogleTest calls this to describe a failing case. The names are indexed by the enum's value, so
// they must stay in its order.
void PrintTo(const FillCase& c, std::ostream* os) {
    const char* names[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
    *os << names[static_cast<int>(c.method)] << " origin " << c.origin
        << (c.clockwise ? " clockwise " : " counter ") << c.amount;
}

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, CoversThePartThatShows) {
    const FillCase c = GetParam();
    auto poly = UiRenderer::FillPolygon(c.method, c.origin, c.clockwise, c.amount);
    // Fewer than three points would enclose nothing, so the checks below would have no meaning.
    ASSERT_GE(poly.size(), 3u);
    EXPECT_NEAR(Area(poly), c.area, 1e-4);
    EXPECT_TRUE(Covers(poly, c.inside));
    EXPECT_FALSE(Covers(poly, c.outside));
}

// In the case of 0.875 clockwise from the bottom, the missing eighth is the 45 degrees just to the
// right of the bottom. Seen from the centre, (0.6, 0.1) lies about 14 degrees from straight down
// and is hidden, while (0.9, 0.3) lies about 63 degrees away and is shown.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(FillCase{FillMethod::Horizontal, 0, true, 0.3f, 0.3, {0.1f, 0.5f}, {0.5f, 0.5f}},
                      FillCase{FillMethod::Horizontal, 1, true, 0.3f, 0.3, {0.9f, 0.5f}, {0.5f, 0.5f}},
                      FillCase{FillMethod::Vertical, 0, true, 0.5f, 0.5, {0.5f, 0.2f}, {0.5f, 0.8f}},
                      FillCase{FillMethod::Vertical, 1, true, 0.5f, 0.5, {0.5f, 0.8f}, {0.5f, 0.2f}},
                      // The crosshair ring: a quarter clockwise from the bottom is the bottom-left quarter.
                      FillCase{FillMethod::Radial360, 0, true, 0.25f, 0.25, {0.3f, 0.2f}, {0.7f, 0.2f}},
                      FillCase{FillMethod::Radial360, 0, false, 0.25f, 0.25, {0.7f, 0.2f}, {0.3f, 0.2f}},
                      FillCase{FillMethod::Radial360, 2, true, 0.5f, 0.5, {0.8f, 0.5f}, {0.2f, 0.5f}},
                      FillCase{FillMethod::Radial360, 0, true, 0.875f, 0.875, {0.9f, 0.3f}, {0.6f, 0.1f}},
                      FillCase{FillMethod::Radial180, 0, true, 0.5f, 0.5, {0.2f, 0.5f}, {0.8f, 0.5f}},
                      FillCase{FillMethod::Radial90, 0, true, 0.5f, 0.5, {0.2f, 0.8f}, {0.8f, 0.2f}}));

TEST(FillPolygon, NothingShowsAtZeroOrNonsense) {
    EXPECT_TRUE(UiRenderer::FillPolygon(FillMethod::Radial360, 0, true, 0).empty());
    // Every ordered comparison with NaN is false, so a test for amounts at or below zero does not
    // catch it by itself; it must still give no polygon.
    EXPECT_TRUE(UiRenderer::FillPolygon(FillMethod::Horizontal, 0, true, std::nanf("")).empty());
    // An origin beyond the sides of the square must still give the whole square at a full amount.
    EXPECT_NEAR(Area(UiRenderer::FillPolygon(FillMethod::Radial360, 9, true, 1)), 1, 1e-4);
}

class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }
    void TearDown() override { Log::SetConsole(true); }
    void Feed(SDL_Event e) { desktop.Handle(e, {200, 100}, {400, 200}); }  // a 2x high-density screen
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        // Zeroed first, so the fields not set here have a defined value.
        SDL_Event e{};
        e.type = type;
        // SDL keeps the position of a motion event and of a button event in different members of
        // one union, so the right one has to be filled in for each type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // The order of these members matters: the input belongs to the engine and desktop refers to
    // the input, so the engine is built first and destroyed last.
    Engine engine;
    Input& input = engine.AddSystem<Input>();
    DesktopInput desktop{input};
};

TEST_F(DesktopInputTest, LeftMouseIsFingerZeroInScreenPixelsFromTheBottom) {
    EXPECT_FLOAT_EQ(input.mouseAxisScale, 0);
    // Window points become screen pixels by the factor 2, and y is turned to count from the
    // bottom: (50, 25) gives x 100 and y 200 - 50 = 150.
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 50, 25));
    input.AdvanceFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    Touch t = input.GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, (Vector2{100, 150}));
    Feed(Mouse(SDL_MOUSEMOTION, 60, 25));
    engine.Frame(1.0f / 30);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{120, 150}));
    Feed(Mouse(SDL_MOUSEBUTTONUP, 60, 25));
    engine.Frame(1.0f / 30);
    // A lifted finger stays visible for one frame as Ended, so that game code can react, and is
    // gone in the next.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    engine.Frame(1.0f / 30);
    EXPECT_EQ(input.TouchCount(), 0);
    // Moving without the button held is no touch.
    Feed(Mouse(SDL_MOUSEMOTION, 10, 10));
    engine.Frame(1.0f / 30);
    EXPECT_EQ(input.TouchCount(), 0);
    // The pointer is still followed without a touch: (10, 10) becomes (20, 200 - 20).
    EXPECT_EQ(input.MousePosition(), (Vector2{20, 180}));
}

// A drag with the mouse over the look area in a 1280 x 720 window, at the game's default look
// sensitivity: a desktop player's 200-pixel drag turns the view as far as desktop games do,
// far less than a thumb's drag of the same length on a touch screen.
TEST(DesktopLook, AMouseDragTurnsTheViewAsDesktopGamesDo) {
    Log::SetConsole(false);
    Engine engine;
    Input& input = engine.AddSystem<Input>();
    UiSystem& ui = engine.AddSystem<UiSystem>();
    ui.SetScreenSize({1280, 720});
    DesktopInput desktop{input};
    GameObject& root = engine.CreateObject("Controls");
    root.AddComponent<Canvas>();
    // The look area covers the whole canvas, so the drag starts and ends on it.
    GameObject& panel = engine.CreateObject("LookArea", &root);
    panel.AddComponent<UiRect>().StretchToParent();
    panel.AddComponent<Image>().color = Color::Clear();
    panel.AddComponent<LookArea>();
    GameObject& player = engine.CreateObject("Player");
    GameObject& eye = engine.CreateObject("Eye", &player);
    auto& fpc = player.AddComponent<FirstPersonController>();
    fpc.cameraObject = &eye;
    fpc.SetLookSensitivity(3.5f);  // the game's default
    // Presses at x 400 and moves in five steps of 40 to 600, with a frame after each so the
    // controller sees a drag and not a jump. It returns the change in yaw, so the second drag does
    // not depend on where the first one ended.
    auto turn = [&](auto press, auto move, auto release) {
        const float before = fpc.Yaw();
        press(400);
        engine.Frame(1.0f / 30);
        for (int x = 440; x <= 600; x += 40) {
            move(x);
            engine.Frame(1.0f / 30);
        }
        release();
        engine.Frame(1.0f / 30);
        return fpc.Yaw() - before;
    };
    auto mouse = [&](Uint32 type, int x) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = 360;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = 360;
        }
        // Window and drawable have the same size, so mouse positions are not scaled. The height
        // 360 is the middle of 720 and stays the same when y is flipped, which lets the finger
        // below use it too.
        desktop.Handle(e, {1280, 720}, {1280, 720});
    };
    const float byMouse = turn([&](int x) { mouse(SDL_MOUSEBUTTONDOWN, x); }, [&](int x) { mouse(SDL_MOUSEMOTION, x); },
                               [&] { mouse(SDL_MOUSEBUTTONUP, 600); });
    EXPECT_GT(byMouse, 20) << "a 200-pixel mouse drag hardly turns the view";
    EXPECT_LT(byMouse, 50) << "a 200-pixel mouse drag turns the view too far";
    // Goes to Input directly, past DesktopInput, so the mouse's scale does not apply. Both drags
    // have the same length, so the ratio of the turns is that scale.
    const float byFinger = turn([&](int x) { input.BeginTouch(1, {static_cast<float>(x), 360}); },
                                [&](int x) { input.MoveTouch(1, {static_cast<float>(x), 360}); },
                                [&] { input.EndTouch(1); });
    EXPECT_NEAR(byMouse / byFinger, DesktopInput::kMouseLookScale, 0.01f);
    Log::SetConsole(true);
}

TEST_F(DesktopInputTest, KeysDriveTheMovementAxesAndTextReachesFields) {
    // Two keys held in the same frame must drive their axes independently.
    Feed(Key(SDL_KEYDOWN, SDLK_w));
    Feed(Key(SDL_KEYDOWN, SDLK_LEFT));
    engine.Frame(1.0f / 30);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1);
    Feed(Key(SDL_KEYUP, SDLK_w));
    Feed(Key(SDL_KEYUP, SDLK_LEFT));
    engine.Frame(1.0f / 30);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text field of an SDL event is a fixed array; snprintf stays within it and ends the
    // string with a zero.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "Toy");
    Feed(text);
    Feed(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    Feed(Key(SDL_KEYDOWN, SDLK_BACKSPACE, true));  // held: each repeat deletes one more
    Feed(Key(SDL_KEYUP, SDLK_BACKSPACE));
    engine.Frame(1.0f / 30);
    // Typed text and deletions arrive in one string in the order they happened, with one backspace
    // character for the press and one for the repeat. Releasing the key adds nothing.
    EXPECT_EQ(input.InputString(), "Toy\b\b");
    // A key without a name gives null, so callers have to check the result.
    EXPECT_EQ(DesktopInput::KeyName(SDLK_PRINTSCREEN), nullptr);
}

TEST_F(DesktopInputTest, TouchScreenFingersAreTouchesOfTheirOwn) {
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    // The system's finger number is arbitrary; the touch is found below as 1, because 0 belongs to
    // the mouse even when the finger came first.
    down.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window from the top left, so 0.25 of 400 is x
    // 100 and 0.5 of 200 leaves y 100 from the bottom.
    down.tfinger.x = 0.25f;
    down.tfinger.y = 0.5f;
    Feed(down);
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
    engine.Frame(1.0f / 30);
    ASSERT_EQ(input.TouchCount(), 2);
    const Touch* finger = input.FindTouch(1);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->position, (Vector2{100, 100}));
    // Losing focus cancels every finger, so nothing is tapped by accident.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(focus);
    engine.Frame(1.0f / 30);
    // Covers the mouse's touch as well as the finger's, since both were down when the focus went.
    for (const Touch& t : input.Touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Quitting is recorded as a request to be asked for; no frame has to pass before it can be
    // read.
    Feed(quit);
    EXPECT_TRUE(desktop.QuitRequested());
}

}  // namespace

// The rendering model without a GPU: camera rays and projections, the main camera, quality
// presets, screen settings, meshes, materials and lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/Matrix4x4.h"
#include "platform/MeshRenderer.h"
#include "platform/Outline.h"
#include "platform/RenderAssets.h"
#include "platform/RenderSettings.h"
#include "platform/UiSystem.h"

using namespace platform;

namespace {

// Gives the angle in degrees, never negative, so it cannot tell left from right or up from down.
// The clamp matters because rounding can push the dot product of two nearly parallel unit vectors
// just past 1, where acos returns NaN.
float AngleBetween(Vector3 a, Vector3 b) {
    float c = Dot(a.Normalized(), b.Normalized());
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * kRad2Deg;
}

// Compares one axis at a time with an absolute tolerance. The checks are non-fatal, so a caller
// carries on and a failure on x does not hide one on y or z.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// googletest builds a new fixture for each test, so objects and settings changed in one test do
// not reach the next through these members. Console output is off while a test runs because
// several tests provoke errors on purpose; LogCapture still sees the messages.
class RenderModelTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }
    void TearDown() override { Log::SetConsole(true); }

    // Sets the pose before the component is added. The engine owns the object, so the returned
    // reference lasts only until that object is destroyed.
    Camera& MakeCamera(const char* name, Vector3 position, Vector3 euler) {
        GameObject& o = engine.CreateObject(name);
        o.localPosition = position;
        o.localRotation = Quaternion::Euler(euler);
        return o.AddComponent<Camera>();
    }

    Engine engine;
    // Initialised from engine, and members are initialised in the order they are declared, so this
    // line has to stay below engine.
    RenderSettings& settings = RenderSettings::Of(engine);
};

struct Lens {
    // The full vertical angle in degrees: the ray through the top edge is expected to lean half of
    // it away from forward.
    float fieldOfView;
    Vector2 screen;
    Vector3 euler;  // camera pose, so the checks hold for a turned camera too
};

// googletest finds this overload through the parameter's namespace and prints the result beside a
// failing case; without it the report would show raw bytes.
void PrintTo(const Lens& l, std::ostream* os) {
    *os << "fov " << l.fieldOfView << " on " << l.screen.x << "x" << l.screen.y << " turned " << l.euler.x
        << "," << l.euler.y;
}

// Adds only the parameter interface, since RenderModelTest already derives from ::testing::Test.
// Using TestWithParam here would bring in a second Test base.
class CameraRayTest : public RenderModelTest, public ::testing::WithParamInterface<Lens> {};

TEST_P(CameraRayTest, CentreLooksForwardAndEdgesSpreadByTheFieldOfView) {
    const Lens lens = GetParam();
    // The screen size comes first because the points below are pixels, and both the centre and the
    // aspect ratio depend on it.
    settings.SetScreenSize(lens.screen);
    Camera& cam = MakeCamera("Cam", {1, 2, 3}, lens.euler);
    ASSERT_TRUE(cam.SetFieldOfView(lens.fieldOfView));
    const GameObject& o = cam.gameObject();
    const float w = lens.screen.x, h = lens.screen.y;

    Ray centre = cam.ScreenPointToRay({w / 2, h / 2});
    ExpectNear(centre.direction, o.Forward());
    // The ray starts on the near plane, straight ahead.
    ExpectNear(centre.origin, o.Position() + o.Forward() * cam.NearClipPlane());

    // The aspect ratio scales the tangent of the half angle, not the angle itself. With 60 degrees
    // on 1280x720, tan 30 is 0.577, times 1.778 gives 1.026, so the side edge lies about 45.75
    // degrees out. On 720x1280 the factor is 0.5625 and the edge lies only about 18 degrees out.
    const float half = lens.fieldOfView / 2;
    const float halfWide = std::atan(std::tan(half * kDeg2Rad) * w / h) * kRad2Deg;
    // The top and bottom edges give the same unsigned angle, so these two checks would also pass
    // with the picture upside down. The sign checks on Up and Right below settle the orientation.
    EXPECT_NEAR(AngleBetween(cam.ScreenPointToRay({w / 2, h}).direction, o.Forward()), half, 1e-2f);
    EXPECT_NEAR(AngleBetween(cam.ScreenPointToRay({w / 2, 0}).direction, o.Forward()), half, 1e-2f);
    EXPECT_NEAR(AngleBetween(cam.ScreenPointToRay({w, h / 2}).direction, o.Forward()), halfWide, 1e-2f);
    // Screen y grows upwards and x to the right, in the camera's own frame.
    EXPECT_GT(Dot(cam.ScreenPointToRay({w / 2, h}).direction, o.Up()), 0);
    EXPECT_LT(Dot(cam.ScreenPointToRay({0, h / 2}).direction, o.Right()), 0);
    Vector3 corner = cam.ScreenPointToRay({w, h}).direction;
    EXPECT_GT(Dot(corner, o.Right()), 0);
    EXPECT_GT(Dot(corner, o.Up()), 0);
    EXPECT_NEAR(corner.Magnitude(), 1, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Lenses, CameraRayTest,
                         ::testing::Values(Lens{60, {1280, 720}, {0, 0, 0}},
                                           Lens{60, {720, 1280}, {10, 30, 0}},
                                           Lens{100, {1920, 1080}, {-20, 200, 0}},
                                           Lens{30, {640, 360}, {45, -90, 0}}));

TEST_F(RenderModelTest, WorldToScreenInvertsScreenRays) {
    settings.SetScreenSize({1280, 720});
    Camera& cam = MakeCamera("Cam", {-2, 1.6f, 4}, {15, 120, 0});
    // The centre, two opposite corners and a point off both axes, so a swapped or mirrored axis
    // cannot cancel out.
    for (Vector2 p : {Vector2{640, 360}, Vector2{0, 0}, Vector2{1280, 720}, Vector2{100, 650}}) {
        Ray ray = cam.ScreenPointToRay(p);
        // The distance is arbitrary: a point anywhere along the ray has to project back to the
        // pixel the ray came from.
        Vector3 world = ray.GetPoint(7.5f);
        Vector3 screen = cam.WorldToScreenPoint(world);
        EXPECT_NEAR(screen.x, p.x, 1e-2f);
        EXPECT_NEAR(screen.y, p.y, 1e-2f);
        // The z that WorldToScreenPoint returned is passed back in. It carries the distance,
        // without which a pixel names only a direction and not one world point.
        ExpectNear(cam.ScreenToWorldPoint(screen), world, 1e-3f);
    }
    // A point behind the camera reports a negative distance, so arrows can tell.
    GameObject& o = cam.gameObject();
    EXPECT_LT(cam.WorldToScreenPoint(o.Position() - o.Forward() * 3).z, 0);
}

TEST_F(RenderModelTest, ProjectionMatricesAgreeWithTheCameraMaths) {
    settings.SetScreenSize({800, 600});
    Camera& cam = MakeCamera("Cam", {3, 1, -2}, {20, -35, 0});
    // Applied from right to left: the world point goes into view space first and is projected
    // second. Swapping the factors would give a different matrix.
    Matrix4x4 viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();
    Vector3 world{1, 0.5f, 6};
    Vector3 ndc = viewProj.MultiplyPoint(world);
    Vector3 viewport = cam.WorldToViewportPoint(world);
    // Normalised coordinates run from -1 to 1 and the viewport from 0 to 1, hence the shift and
    // the halving: 0 becomes 0.5, the middle of the screen.
    EXPECT_NEAR((ndc.x + 1) / 2, viewport.x, 1e-4f);
    EXPECT_NEAR((ndc.y + 1) / 2, viewport.y, 1e-4f);
    // Depth runs -1 at the near plane to 1 at the far plane.
    GameObject& o = cam.gameObject();
    EXPECT_NEAR(viewProj.MultiplyPoint(o.Position() + o.Forward() * cam.NearClipPlane()).z, -1, 1e-3f);
    EXPECT_NEAR(viewProj.MultiplyPoint(o.Position() + o.Forward() * cam.FarClipPlane()).z, 1, 1e-3f);
    // The product of a matrix and its inverse must be the identity, checked element by element,
    // with a tolerance for float rounding.
    Matrix4x4 identity = viewProj * viewProj.Inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(identity.At(r, c), r == c ? 1 : 0, 1e-4f);
}

TEST_F(RenderModelTest, BadLensValuesAreRefusedAndLogged) {
    Camera& cam = MakeCamera("Cam", {}, {});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both ends of the range are excluded, as 0 and 180 are refused. NaN needs care in the setter,
    // because ordered comparisons with it are false and a plain "too small or too big" test would
    // let it through.
    for (float fov : {0.0f, -5.0f, 180.0f, nan}) {
        // A new capture for each value, so one logged error cannot stand in for the next.
        LogCapture capture;
        EXPECT_FALSE(cam.SetFieldOfView(fov));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "field of view"));
    }
    // Still the default, so none of the refused values was stored.
    EXPECT_FLOAT_EQ(cam.FieldOfView(), 60);
    // Moving the far plane to 70 first is what makes the near plane of 80 below invalid. The 0.1
    // fails against the default near plane of 0.3.
    EXPECT_TRUE(cam.SetFarClipPlane(70));
    LogCapture capture;
    EXPECT_FALSE(cam.SetFarClipPlane(0.1f));  // in front of the near plane
    EXPECT_FALSE(cam.SetNearClipPlane(80));
    EXPECT_FALSE(cam.SetFarClipPlane(nan));
    EXPECT_EQ(capture.Count(LogLevel::Error), 3u);
    EXPECT_FLOAT_EQ(cam.FarClipPlane(), 70);
    EXPECT_FLOAT_EQ(cam.NearClipPlane(), 0.3f);
}

// Walks through the order of choice: a live camera tagged MainCamera first, otherwise the earliest
// created live one, otherwise null. Switching off either the component or its object takes a
// camera out of the running, tag or no tag.
TEST_F(RenderModelTest, MainCameraIsTheTaggedOneElseTheFirstLive) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& box = MakeCamera("BoxCamera", {}, {});
    Camera& player = MakeCamera("Player", {}, {});
    EXPECT_EQ(Camera::Main(), &box);
    // The tag is set after the camera exists, so the lookup has to notice a later change of tag.
    player.gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(), &player);
    player.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &box);
    player.SetEnabled(true);
    box.gameObject().SetActive(false);
    player.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    player.gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(), &player);
    engine.Destroy(&player.gameObject());
    // Destroy is followed by a frame before the lookup, so the test relies on the camera being
    // gone after that frame, not straight after the call.
    engine.Frame(1.0f / 30);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// The cameras are created in the order 5, -1, default, so a list in creation order would fail. The
// default depth has to sort between -1 and 5.
TEST_F(RenderModelTest, CamerasDrawInDepthOrder) {
    Camera& top = MakeCamera("Top", {}, {});
    top.depth = 5;
    Camera& bottom = MakeCamera("Bottom", {}, {});
    bottom.depth = -1;
    Camera& middle = MakeCamera("Middle", {}, {});
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{&bottom, &middle, &top}));
    // Bit n of the mask stands for layer n, so this camera draws layer 8 and nothing else.
    top.cullingMask = 1u << 8;
    EXPECT_TRUE(top.DrawsLayer(8));
    EXPECT_FALSE(top.DrawsLayer(0));
    // On a 32-bit mask a shift by 40 that wrapped round would land on bit 8, the very bit set
    // above. Expecting false shows that a layer outside the mask is turned down before any shift.
    EXPECT_FALSE(top.DrawsLayer(40));
}

// Pairs the requested level with the level it should end up as, and says whether a warning is due.
// A request of -1 ends at 0 and one of 1000 ends at 2, both with a warning.
struct QualityCase {
    int requested;
    int level;
    bool warns;
};

void PrintTo(const QualityCase& c, std::ostream* os) {
    *os << "level " << c.requested;
}

class QualityLevelTest : public RenderModelTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualityLevelTest, LevelsOutsideThePresetsAreClampedWithAWarning) {
    const QualityCase c = GetParam();
    // Start away from the expected level, so taking the preset is visible.
    settings.SetQualityLevel(c.level == 1 ? 2 : 1);
    LogCapture capture;
    settings.SetQualityLevel(c.requested);
    EXPECT_EQ(settings.QualityLevel(), c.level);
    // Compares in both directions: a level in range must stay silent, just as one out of range
    // must warn.
    EXPECT_EQ(capture.Contains(LogLevel::Warning, "Quality level"), c.warns);
    // The index is the expected level, not the requested one, so it stays within 0 to 2 even for
    // the out-of-range cases.
    const QualityPreset& preset = RenderSettings::Presets()[static_cast<size_t>(c.level)];
    EXPECT_EQ(settings.Quality().name, preset.name);
    // Choosing a level copies the preset's values into the settings' own fields, which can then be
    // changed one by one without touching the preset.
    EXPECT_EQ(settings.shadows, preset.shadows);
    EXPECT_EQ(settings.pixelLightCount, preset.pixelLightCount);
}

INSTANTIATE_TEST_SUITE_P(Levels, QualityLevelTest,
                         ::testing::Values(QualityCase{0, 0, false}, QualityCase{1, 1, false},
                                           QualityCase{2, 2, false}, QualityCase{-1, 0, true},
                                           QualityCase{3, 2, true}, QualityCase{1000, 2, true},
                                           QualityCase{std::numeric_limits<int>::min(), 0, true}));

TEST_F(RenderModelTest, PresetsRunFromNoShadowsToFullShadows) {
    ASSERT_EQ(RenderSettings::PresetCount(), 3);
    const auto& p = RenderSettings::Presets();
    EXPECT_EQ(p[0].name, "Low");
    EXPECT_EQ(p[1].name, "Medium");
    EXPECT_EQ(p[2].name, "High");
    EXPECT_EQ(p[0].shadows, ShadowQuality::Disable);
    EXPECT_EQ(p[0].pixelLightCount, 0);
    EXPECT_NE(p[2].shadows, ShadowQuality::Disable);
    EXPECT_LT(p[0].pixelLightCount, p[2].pixelLightCount);
    // A weak phone switches shadows off on top of whatever preset it runs.
    settings.SetQualityLevel(2);
    // Writes the field directly, so only the shadows change; the level still reads 2. A later
    // SetQualityLevel would put the preset's shadows back.
    settings.shadows = ShadowQuality::Disable;
    EXPECT_FALSE(settings.ShadowsOn());
    EXPECT_EQ(settings.QualityLevel(), 2);
}

TEST_F(RenderModelTest, ScreenSizeIsSharedWithTheInterfaceAndRaysFollowIt) {
    // The interface is added after the settings were created, and a size set from then on must
    // still reach it.
    UiSystem& ui = engine.AddSystem<UiSystem>();
    EXPECT_TRUE(settings.SetScreenSize({960, 540}));
    EXPECT_EQ(ui.ScreenSize(), (Vector2{960, 540}));
    Camera& cam = MakeCamera("Cam", {}, {});
    ExpectNear(cam.ScreenPointToRay({480, 270}).direction, Vector3::Forward());

    LogCapture capture;
    // Zero, NaN and a negative width are each refused with one error. The old size has to survive
    // all three, or rays and interface would be left working with an unusable screen.
    EXPECT_FALSE(settings.SetScreenSize({0, 540}));
    EXPECT_FALSE(settings.SetScreenSize({std::numeric_limits<float>::quiet_NaN(), 10}));
    EXPECT_FALSE(settings.SetResolution(-640, 360, true));
    EXPECT_EQ(capture.Count(LogLevel::Error), 3u);
    EXPECT_EQ(settings.ScreenSize(), (Vector2{960, 540}));

    // Compared as a difference, so the test does not depend on how many requests came before. One
    // accepted SetResolution adds exactly one.
    uint64_t before = settings.ResolutionRequests();
    EXPECT_TRUE(settings.SetResolution(640, 360, true));
    EXPECT_EQ(settings.ScreenSize(), (Vector2{640, 360}));
    EXPECT_EQ(ui.ScreenSize(), (Vector2{640, 360}));
    EXPECT_TRUE(settings.FullScreen());
    EXPECT_EQ(settings.ResolutionRequests(), before + 1);
}

TEST_F(RenderModelTest, TargetFrameRateRefusesNonsense) {
    settings.SetTargetFrameRate(30);
    EXPECT_EQ(settings.TargetFrameRate(), 30);
    LogCapture capture;
    // Refused values leave the earlier 30 in place and warn once each. Further down -1 is
    // accepted, so a plain check for positive numbers would be wrong.
    for (int bad : {0, -2, 100000}) settings.SetTargetFrameRate(bad);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 3u);
    EXPECT_EQ(settings.TargetFrameRate(), 30);
    settings.SetTargetFrameRate(-1);
    EXPECT_EQ(settings.TargetFrameRate(), -1);
}

TEST_F(RenderModelTest, SkyMaterialWinsOverTheSkyColour) {
    settings.skyColor = Color::Red();
    EXPECT_EQ(settings.SkyColor(), Color::Red());
    // With a material set, SkyColor() answers with the material's colour and the red in skyColor
    // no longer counts.
    settings.skybox = Material::Create("NightSky", Color{0.05f, 0.05f, 0.2f, 1});
    EXPECT_EQ(settings.SkyColor(), (Color{0.05f, 0.05f, 0.2f, 1}));
}

struct PrimitiveCase {
    PrimitiveType type;
    Vector3 size;
    bool closed;  // a solid whose every face points away from its centre
};

void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << PrimitiveTypeName(c.type);
}

// Needs no engine, since the primitive meshes come from static functions; hence the plain
// TestWithParam base.
class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, HasItsSizeAndFacesOutwards) {
    const PrimitiveCase c = GetParam();
    // Its coarser versions too: they stand in for it when it is small on screen.
    for (auto mesh = Mesh::Primitive(c.type); mesh; mesh = mesh->coarser) {
    // Fatal, because the loop below indexes the vertex array with the mesh's own triangle indices
    // and must not do so on a mesh that failed its checks.
    ASSERT_TRUE(mesh && mesh->Drawable()) << PrimitiveTypeName(c.type);
    ExpectNear(mesh->bounds.Size(), c.size, 1e-4f);
    ExpectNear(mesh->bounds.center, Vector3::Zero(), 1e-4f);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    const auto& v = mesh->vertices;
    for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
        Vector3 a = v[mesh->triangles[t]], b = v[mesh->triangles[t + 1]], d = v[mesh->triangles[t + 2]];
        // The cross product points to the side from which the corners run clockwise, and its
        // length is twice the triangle's area. A length of zero means the corners coincide or lie
        // on one line, so the triangle has no front to test.
        Vector3 front = Cross(b - a, d - a);
        ASSERT_GT(front.Magnitude(), 0) << "degenerate triangle " << t / 3;
        // Clockwise seen from the front: the front is where the normals point.
        Vector3 n = mesh->normals[mesh->triangles[t]];
        EXPECT_GT(Dot(front, n), 0) << PrimitiveTypeName(c.type) << " triangle " << t / 3;
        // The shapes are centred on the origin, so a triangle's middle point doubles as the
        // direction outwards from the centre. The plane and the quad contain the origin
        // themselves, which makes this product zero, and they are left out.
        if (c.closed) {
            EXPECT_GT(Dot(front, (a + b + d) / 3), 0) << PrimitiveTypeName(c.type) << " " << t / 3;
        }
    }
    }
}

TEST(PrimitiveDetail, RoundShapesDrawnSmallTakeFewerTrianglesAndFlatOnesAlwaysTheirOwn) {
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
        const auto full = Mesh::Primitive(type);
        int levels = 0;
        // Follows the chain from the finest mesh to the one with nothing coarser, counting the
        // steps.
        for (auto m = full; m->coarser; m = m->coarser, ++levels) {
            EXPECT_LT(m->coarser->TriangleCount(), m->TriangleCount()) << PrimitiveTypeName(type);
            // Just below its size the coarser one is drawn, at it the finer one.
            EXPECT_EQ(Mesh::ForRadiusPixels(m, m->coarserBelowPixels).get(), m.get());
            EXPECT_NE(Mesh::ForRadiusPixels(m, m->coarserBelowPixels * 0.99f).get(), m.get());
            // The size limits must shrink along the chain, otherwise a level in between would
            // never be picked. The last mesh is skipped because it has nothing coarser to switch
            // to.
            if (m->coarser->coarser) {
                EXPECT_LT(m->coarser->coarserBelowPixels, m->coarserBelowPixels);
            }
        }
        // Three steps, so four meshes for each round shape, the full one included.
        EXPECT_EQ(levels, 3) << PrimitiveTypeName(type);
        EXPECT_EQ(Mesh::ForRadiusPixels(full, 500).get(), full.get());
        EXPECT_EQ(Mesh::ForRadiusPixels(full, 1)->coarser, nullptr) << "a dot takes the coarsest";
    }
    // These have no coarser version, so even a radius of one pixel returns the mesh passed in.
    // Comparing pointers from two separate calls also shows that Primitive hands out one shared
    // mesh per type.
    for (PrimitiveType type : {PrimitiveType::Cube, PrimitiveType::Plane, PrimitiveType::Quad})
        EXPECT_EQ(Mesh::ForRadiusPixels(Mesh::Primitive(type), 1).get(), Mesh::Primitive(type).get());
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveTest,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Cube, {1, 1, 1}, true},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}, true},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}, true},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}, true},
                                           PrimitiveCase{PrimitiveType::Plane, {10, 0, 10}, false},
                                           PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}, false}));

TEST(PrimitiveFacing, FloorsFaceUpAndQuadsFaceTheDefaultCamera) {
    for (Vector3 n : Mesh::Primitive(PrimitiveType::Plane)->normals) ExpectNear(n, Vector3::Up());
    // An unrotated camera looks along Forward, so a quad that is to be seen by it has to face the
    // opposite way.
    for (Vector3 n : Mesh::Primitive(PrimitiveType::Quad)->normals) ExpectNear(n, -Vector3::Forward());
}

// The reason doubles as the mesh's name, which lets the test check that the error says which mesh
// is at fault as well as what is wrong.
struct BadMesh {
    const char* why;
    std::vector<Vector3> vertices;
    std::vector<uint32_t> triangles;
    const char* logged;
};

void PrintTo(const BadMesh& c, std::ostream* os) {
    *os << c.why;
}

class BadMeshTest : public ::testing::TestWithParam<BadMesh> {};

TEST_P(BadMeshTest, IsLoggedAndDrawsNothing) {
    const BadMesh& c = GetParam();
    // Done by hand, since this suite does not use the RenderModelTest fixture. The console comes
    // back on before the checks, so it is restored even when one of them fails.
    Log::SetConsole(false);
    LogCapture capture;
    // Bad data still yields a mesh object rather than null. It refuses to draw and keeps the
    // reason in Problem().
    auto mesh = Mesh::Create(c.why, c.vertices, c.triangles);
    Log::SetConsole(true);
    EXPECT_FALSE(mesh->Drawable());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged)) << mesh->Problem();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.why));
}

// Three vertices, so the valid indices are 0 to 2 and the 3 in the "outside" case is the first one
// beyond them.
const std::vector<Vector3> kTriangle = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
INSTANTIATE_TEST_SUITE_P(
    Meshes, BadMeshTest,
    ::testing::Values(BadMesh{"empty", {}, {}, "no triangles"},
                      BadMesh{"points", kTriangle, {}, "no triangles"},
                      BadMesh{"short", kTriangle, {0, 1}, "multiple of three"},
                      BadMesh{"outside", kTriangle, {0, 1, 3}, "uses vertex 3"},
                      BadMesh{"nan",
                              {{0, 0, 0}, {0, std::numeric_limits<float>::quiet_NaN(), 0}, {1, 0, 0}},
                              {0, 1, 2},
                              "not a number"}));

TEST(MeshCreate, ComputesNormalsOnTheFrontSideAndBounds) {
    // One triangle in the floor plane, wound clockwise seen from above.
    auto mesh = Mesh::Create("tile", {{0, 0, 0}, {0, 0, 2}, {3, 0, 0}}, {0, 1, 2});
    ASSERT_TRUE(mesh->Drawable());
    // Worked through: the edges from the first corner are (0, 0, 2) and (3, 0, 0), and their cross
    // product is (0, 6, 0), which points up. Listing the last two corners the other way round
    // would turn the normal down.
    for (Vector3 n : mesh->normals) ExpectNear(n, Vector3::Up());
    ExpectNear(mesh->bounds.Size(), {3, 0, 2});
    // No texture coordinates were passed in, yet there must be one per vertex.
    EXPECT_EQ(mesh->uv.size(), 3u);
}

TEST_F(RenderModelTest, RenderersShareMaterialsUntilOneTakesItsOwn) {
    auto candy = Material::Create("Candy", Color::Red());
    GameObject& a = engine.CreateObject("A");
    GameObject& b = engine.CreateObject("B");
    auto& ra = a.AddComponent<MeshRenderer>(PrimitiveType::Sphere, candy);
    auto& rb = b.AddComponent<MeshRenderer>(PrimitiveType::Sphere, candy);
    // Both renderers hold the same material object, so a change made through candy shows on them
    // at once.
    candy->color = Color::Green();
    EXPECT_EQ(ra.material->color, Color::Green());
    // UniqueMaterial() gives this renderer its own copy before the change. Writing through
    // rb.material instead would have turned A and candy yellow too.
    rb.UniqueMaterial().color = Color::Yellow();
    EXPECT_EQ(candy->color, Color::Green());
    EXPECT_EQ(rb.material->color, Color::Yellow());
    EXPECT_EQ(ra.material, candy);
    // A renderer without a material gets a white one of its own.
    auto& rc = engine.CreateObject("C").AddComponent<MeshRenderer>();
    EXPECT_EQ(rc.UniqueMaterial().color, Color::White());
}

TEST_F(RenderModelTest, RendererReportsBadMeshesAndKnowsItsWorldBox) {
    GameObject& o = engine.CreateObject("Shelf");
    o.localPosition = {2, 1, 0};
    o.localScale = {2, 1, 4};
    auto& r = o.AddComponent<MeshRenderer>(PrimitiveType::Cube);
    // The unit cube is stretched by the object's scale and moved to its position, so 1x1x1 becomes
    // 2x1x4 around (2, 1, 0).
    Bounds b = r.WorldBounds();
    ExpectNear(b.center, {2, 1, 0});
    ExpectNear(b.Size(), {2, 1, 4});

    LogCapture capture;
    // Two messages come from this line: an error from Mesh::Create and a warning from the
    // renderer. The count below looks at warnings only, so it reaches 2 with the null mesh, one
    // for each SetMesh.
    r.SetMesh(Mesh::Create("broken", {}, {}));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Renderer on 'Shelf'"));
    r.SetMesh(nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
    // Without a mesh the world box shrinks to nothing instead of keeping the old cube's size.
    ExpectNear(r.WorldBounds().Size(), Vector3::Zero());
}

TEST_F(RenderModelTest, LiveListsFollowActivationAndDestruction) {
    GameObject& shelf = engine.CreateObject("Shelf");
    auto& renderer = shelf.AddComponent<MeshRenderer>(PrimitiveType::Cube);
    auto& outline = shelf.AddComponent<Outline>();
    auto& light = engine.CreateObject("Sun").AddComponent<Light>();
    auto& line = engine.CreateObject("Path").AddComponent<LineRenderer>();
    EXPECT_EQ(MeshRenderer::AllLive(), (std::vector<MeshRenderer*>{&renderer}));
    EXPECT_EQ(Outline::AllLive(), (std::vector<Outline*>{&outline}));
    EXPECT_EQ(Light::AllLive(), (std::vector<Light*>{&light}));
    EXPECT_EQ(LineRenderer::AllLive(), (std::vector<LineRenderer*>{&line}));
    // The outline is switched off separately from its object. Reactivating the object brings the
    // renderer back but not the outline, because each keeps its own flag.
    outline.SetEnabled(false);
    shelf.SetActive(false);
    EXPECT_TRUE(MeshRenderer::AllLive().empty());
    EXPECT_TRUE(Outline::AllLive().empty());
    shelf.SetActive(true);
    EXPECT_EQ(MeshRenderer::AllLive().size(), 1u);
    EXPECT_TRUE(Outline::AllLive().empty());  // still switched off itself
    {
        // Another engine's renderers are not this one's.
        Engine other;
        other.CreateObject("Elsewhere").AddComponent<MeshRenderer>(PrimitiveType::Cube);
        EXPECT_EQ(MeshRenderer::AllLive().size(), 1u);
        EXPECT_EQ(MeshRenderer::LiveInAllEngines().size(), 2u);
    }
    // The other engine went out of scope with the block above, and its renderer has to leave the
    // shared list with it.
    EXPECT_EQ(MeshRenderer::LiveInAllEngines().size(), 1u);
    engine.Destroy(&shelf);
    engine.Frame(1.0f / 30);
    EXPECT_TRUE(MeshRenderer::AllLive().empty());
}

// The field takes any number; the limits apply when DrawnWidth() is read. NaN needs its own
// handling, since it would slip through an ordinary clamp and reach the drawing.
TEST_F(RenderModelTest, OutlineWidthIsCappedAndNonsenseDrawsNothing) {
    auto& outline = engine.CreateObject("Box").AddComponent<Outline>();
    outline.width = 6;
    EXPECT_FLOAT_EQ(outline.DrawnWidth(), 6);
    outline.width = 500;
    EXPECT_FLOAT_EQ(outline.DrawnWidth(), Outline::kMaxWidth);
    outline.width = -1;
    EXPECT_FLOAT_EQ(outline.DrawnWidth(), 0);
    outline.width = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(outline.DrawnWidth(), 0);
}

TEST_F(RenderModelTest, LinePointsAreCheckedAndFollowTheirSpace) {
    GameObject& o = engine.CreateObject("Path");
    o.localPosition = {10, 0, 0};
    auto& line = o.AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(1, {0, 0.5f, 3});
    // Growing the line fills the new points with zero, so point 0 can be read although it was
    // never set.
    EXPECT_EQ(line.GetPosition(0), Vector3::Zero());
    ExpectNear(line.WorldPosition(1), {0, 0.5f, 3});
    // The stored points do not change, only their meaning: in local space the object's x of 10 is
    // added, in world space it is ignored.
    line.useWorldSpace = false;
    ExpectNear(line.WorldPosition(1), {10, 0.5f, 3});

    LogCapture capture;
    // With two points the valid indices are 0 and 1. These three calls and the read of point 5 log
    // one error each, four in all, and leave the line as it was; the read falls back to zero.
    line.SetPosition(2, {1, 1, 1});
    line.SetPosition(-1, {1, 1, 1});
    line.SetPositionCount(-3);
    EXPECT_EQ(line.GetPosition(5), Vector3::Zero());
    EXPECT_EQ(capture.Count(LogLevel::Error), 4u);
    EXPECT_EQ(line.PositionCount(), 2);
    // An empty list is a valid way to clear the line, unlike the negative count above.
    line.SetPositions({});
    EXPECT_EQ(line.PositionCount(), 0);
}

TEST(RenderAssets, FindsWhatWasRegisteredAndLogsAnUnknownNameOnce) {
    platform::RenderAssets assets;
    auto mesh = platform::Mesh::Create("figure", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    auto material = platform::Material::Create("plastic");
    assets.AddMesh("figure", mesh);
    assets.AddMaterial("plastic", material);
    EXPECT_EQ(assets.FindMesh("figure"), mesh);
    EXPECT_EQ(assets.FindMaterial("plastic"), material);
    platform::LogCapture log;
    EXPECT_EQ(assets.FindMesh("plastic"), nullptr) << "meshes and materials have their own names";
    EXPECT_EQ(assets.FindMesh("plastic"), nullptr);
    EXPECT_EQ(assets.FindMaterial("figure"), nullptr);
    // Three failed lookups but two warnings: the second search for "plastic" among the meshes
    // stays quiet, while "figure" among the materials counts separately.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2u) << "once per unknown name and kind";
    EXPECT_TRUE(log.Contains("No mesh named 'plastic'"));
}

}  // namespace

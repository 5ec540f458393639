// What edge smoothing leaves out before drawing: the edges on an object's far side, and the part
// of the picture no line falls on (which it then need not copy).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/Matrix4x4.h"
#include "platform/Mesh.h"
#include "window/GlRendererInternal.h"
#include "window/GlWorldVertices.h"

using namespace platform;

namespace {

struct EyeCase {
    const char* name;
    Vector3 eye;
    size_t seen;  // of the cube's twelve edges
};

class FacingEdgesTest : public ::testing::TestWithParam<EyeCase> {};

TEST_P(FacingEdgesTest, OnlyTheEdgesOfAFaceTurnedToTheEyeAreDrawn) {
    const EyeCase c = GetParam();
    const std::vector<window::SmoothedEdge> edges = window::SmoothedEdges(*Mesh::Primitive(PrimitiveType::Cube));
    ASSERT_EQ(edges.size(), 12u);
    std::vector<uint32_t> pairs;
    window::FacingEdges(edges, c.eye, pairs);
    EXPECT_EQ(pairs.size(), c.seen * 2);
}

INSTANTIATE_TEST_SUITE_P(Eyes, FacingEdgesTest,
                         ::testing::Values(EyeCase{"FaceOn", {0, 0, 5}, 4}, EyeCase{"AlongAnEdge", {5, 5, 0}, 7},
                                           EyeCase{"AtACorner", {5, 5, 5}, 9},
                                           EyeCase{"BelowACorner", {-5, -5, 5}, 9}),
                         [](const auto& c) { return std::string(c.param.name); });

// A camera at the origin looking along +z with a 90 degree view: a point lands at x/z, y/z.
Matrix4x4 LookingAlongZ() {
    Matrix4x4 m;
    m.At(3, 2) = 1;
    m.At(3, 3) = 0;
    return m;
}

struct LineCase {
    const char* name;
    Vector3 from, to;
    std::array<int, 4> pixels;  // x0, y0, x1, y1 of a 100 x 100 picture
};

class EdgesOnScreenTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(EdgesOnScreenTest, TheRectangleHoldsTheLinesInViewAndNothingElse) {
    const LineCase c = GetParam();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {c.from, c.to};
    window::GlWorldVertices vertices({3});
    vertices.Begin();
    const float key = 0;
    float* place = nullptr;
    vertices.Add(this, mesh, &key, 1, &place);
    ASSERT_NE(place, nullptr);
    for (const Vector3& p : mesh->vertices) {
        *place++ = p.x;
        *place++ = p.y;
        *place++ = p.z;
    }
    vertices.AddEdges({0, 1});
    EXPECT_EQ(vertices.EdgesOnScreen(LookingAlongZ(), 100, 100), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EdgesOnScreenTest,
    ::testing::Values(LineCase{"InFront", {-1, 0, 2}, {1, 1, 2}, {25, 50, 76, 76}},
                      // Cut where it leaves the view's side, not taken for the whole picture.
                      LineCase{"ReachingBehindTheEye", {0.5f, 0, 2}, {0.5f, 0, -2}, {62, 50, 100, 51}},
                      LineCase{"BesideTheView", {5, 0, 2}, {6, 0, 2}, {0, 0, 0, 0}},
                      LineCase{"BehindTheEye", {0, 0, -1}, {1, 0, -2}, {0, 0, 0, 0}}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace

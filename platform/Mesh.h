#pragma once
// Triangle geometry a renderer draws: the built-in primitive shapes and small meshes made in
// code. A mesh is shared between renderers and never changes once made (make a new one to
// change a shape), so a renderer can keep its uploaded copy for as long as the mesh lives.
//
// Triangles wind clockwise seen from their front side, the way the game's content is authored;
// the renderer culls the other side.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bounds.h"
#include "platform/Math.h"

namespace platform {

// Sizes follow the usual editor primitives: a unit cube, a sphere of diameter 1, a capsule and
// a cylinder 2 high and 1 across, a 10×10 floor plane facing up and a unit quad facing -Z.
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
const char* PrimitiveTypeName(PrimitiveType type);

struct Mesh {
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;     // one per vertex
    std::vector<Vector2> uv;          // one per vertex
    std::vector<uint32_t> triangles;  // three vertex indices per triangle
    Bounds bounds;                    // in the mesh's own space
    // The same shape with fewer triangles, which a renderer may draw instead while the shape's
    // bounding radius covers fewer than coarserBelowPixels pixels on screen (its outline then
    // differs by less than a pixel). Null when there is none; the round primitives have three.
    std::shared_ptr<const Mesh> coarser;
    float coarserBelowPixels = 0;

    size_t TriangleCount() const { return triangles.size() / 3; }
    // Empty when the mesh can be drawn, else what is wrong with it.
    const std::string& Problem() const { return problem_; }
    bool Drawable() const { return problem_.empty(); }

    // The shared built-in shape.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // A mesh from code. Missing normals are computed (smooth, weighted by triangle area) and
    // missing UVs are zero. A mesh that cannot be drawn (no triangles, indices out of range,
    // a count that is not a multiple of three, positions that are not numbers) is logged with
    // its name and drawn as nothing; the game goes on.
    static std::shared_ptr<const Mesh> Create(std::string name, std::vector<Vector3> vertices,
                                              std::vector<uint32_t> triangles, std::vector<Vector2> uv = {},
                                              std::vector<Vector3> normals = {});

    // The mesh to draw for a shape whose bounding radius covers this many pixels.
    static const std::shared_ptr<const Mesh>& ForRadiusPixels(const std::shared_ptr<const Mesh>& mesh,
                                                              float pixels) {
        const std::shared_ptr<const Mesh>* m = &mesh;
        while ((*m)->coarser && pixels < (*m)->coarserBelowPixels) m = &(*m)->coarser;
        return *m;
    }

private:
    static std::shared_ptr<const Mesh> Round(PrimitiveType type);
    void Finish();
    std::string problem_;
};

}  // namespace platform

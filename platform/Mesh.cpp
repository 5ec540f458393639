#include "platform/Mesh.h"

#include <array>
#include <cmath>

#include "platform/Log.h"

namespace platform {

const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    return "?";
}

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Collects vertices and turns every triangle so that it faces the way its vertex normals point,
// which keeps the winding right however a shape's loops happen to run.
struct Builder {
    Mesh mesh;

    uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
        mesh.vertices.push_back(p);
        mesh.normals.push_back(n.Normalized());
        mesh.uv.push_back(uv);
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh.vertices;
        const auto& n = mesh.normals;
        Vector3 face = Cross(v[b] - v[a], v[c] - v[a]);
        if (face.SqrMagnitude() < 1e-14f) return;  // the pole of a sphere: nothing to draw
        // Clockwise seen from the front means the cross product points out of the front.
        if (Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// A flat rectangle centred on `center`, spanning ±u and ±v, facing n, split into cells.
void AddGrid(Builder& b, Vector3 center, Vector3 u, Vector3 v, Vector3 n, int cells) {
    uint32_t first = static_cast<uint32_t>(b.mesh.vertices.size());
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            float s = static_cast<float>(i) / static_cast<float>(cells);
            float t = static_cast<float>(j) / static_cast<float>(cells);
            b.Vertex(center + u * (2 * s - 1) + v * (2 * t - 1), n, {s, t});
        }
    auto at = [&](int i, int j) { return first + static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) b.Quad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
}

Mesh MakeCube() {
    Builder b;
    const Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            Vector3 n = axes[a] * sign;
            Vector3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
            AddGrid(b, n * 0.5f, u, v, n, 1);
        }
    return std::move(b.mesh);
}

// A surface of revolution around Y: rings from bottom to top, each (radius, height, normal
// direction in the radial plane as (outward, up)).
struct Ring {
    float radius, height, normalOut, normalUp, v;
};

void AddRevolution(Builder& b, const std::vector<Ring>& rings, int segments) {
    uint32_t first = static_cast<uint32_t>(b.mesh.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float angle = u * 2 * kPi;
            Vector3 out{std::cos(angle), 0, std::sin(angle)};
            b.Vertex(out * r.radius + Vector3{0, r.height, 0}, out * r.normalOut + Vector3{0, r.normalUp, 0},
                     {u, r.v});
        }
    auto at = [&](size_t ring, int s) { return first + static_cast<uint32_t>(ring * (segments + 1) + s); };
    for (size_t r = 0; r + 1 < rings.size(); ++r)
        for (int s = 0; s < segments; ++s) b.Quad(at(r, s), at(r + 1, s), at(r + 1, s + 1), at(r, s + 1));
}

void AddCap(Builder& b, float radius, float height, float up, int segments) {
    uint32_t center = b.Vertex({0, height, 0}, {0, up, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.mesh.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float angle = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
        b.Vertex({std::cos(angle) * radius, height, std::sin(angle) * radius}, {0, up, 0},
                 {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
    }
    for (int s = 0; s < segments; ++s)
        b.Triangle(center, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s + 1));
}

// Half a sphere of latitude rings from `fromLat` to `toLat` (radians, -π/2 bottom), centred at
// `centerY`, with its v coordinates mapped into [v0, v1].
void AddSphereRings(std::vector<Ring>& rings, float radius, float centerY, float fromLat, float toLat,
                    int steps, float v0, float v1) {
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        float lat = fromLat + (toLat - fromLat) * t;
        rings.push_back({radius * std::cos(lat), centerY + radius * std::sin(lat), std::cos(lat),
                         std::sin(lat), v0 + (v1 - v0) * t});
    }
}

// Segments around a round shape: the full one, then the coarser ones a renderer may draw when
// the shape is small on screen.
constexpr int kSegments[] = {24, 16, 12, 8};

Mesh MakeSphere(int segments) {
    Builder b;
    std::vector<Ring> rings;
    // An even number of latitude steps, so the equator is a ring and the sphere keeps its size.
    AddSphereRings(rings, 0.5f, 0, -kPi / 2, kPi / 2, (segments * 2 / 3 + 1) / 2 * 2, 0, 1);
    AddRevolution(b, rings, segments);
    return std::move(b.mesh);
}

Mesh MakeCapsule(int segments) {
    Builder b;
    std::vector<Ring> rings;
    AddSphereRings(rings, 0.5f, -0.5f, -kPi / 2, 0, segments / 3, 0, 0.25f);
    AddSphereRings(rings, 0.5f, 0.5f, 0, kPi / 2, segments / 3, 0.75f, 1);
    AddRevolution(b, rings, segments);
    return std::move(b.mesh);
}

Mesh MakeCylinder(int segments) {
    Builder b;
    AddRevolution(b, {{0.5f, -1, 1, 0, 0}, {0.5f, 1, 1, 0, 1}}, segments);
    AddCap(b, 0.5f, 1, 1, segments);
    AddCap(b, 0.5f, -1, -1, segments);
    return std::move(b.mesh);
}

// The largest radius, in pixels, at which a circle of this many segments strays from the true
// outline by less than three quarters of a pixel.
float SmoothBelowPixels(int segments) {
    return 0.75f / (1 - std::cos(kPi / static_cast<float>(segments)));
}

Mesh MakePlane() {
    Builder b;
    AddGrid(b, Vector3::Zero(), Vector3{5, 0, 0}, Vector3{0, 0, 5}, Vector3::Up(), 10);
    return std::move(b.mesh);
}

Mesh MakeQuad() {
    Builder b;
    AddGrid(b, Vector3::Zero(), Vector3{0.5f, 0, 0}, Vector3{0, 0.5f, 0}, -Vector3::Forward(), 1);
    return std::move(b.mesh);
}

Mesh MakeRound(PrimitiveType type, int segments) {
    switch (type) {
        case PrimitiveType::Sphere:
            return MakeSphere(segments);
        case PrimitiveType::Capsule:
            return MakeCapsule(segments);
        default:
            return MakeCylinder(segments);
    }
}

// The shapes with flat faces, which look the same at any size.
std::shared_ptr<const Mesh> Flat(PrimitiveType type) {
    Mesh m = type == PrimitiveType::Plane ? MakePlane() : type == PrimitiveType::Quad ? MakeQuad() : MakeCube();
    return Mesh::Create(PrimitiveTypeName(type), std::move(m.vertices), std::move(m.triangles),
                        std::move(m.uv), std::move(m.normals));
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Round(PrimitiveType type) {
    // Built from the coarsest up, each finer shape pointing at the next coarser one.
    std::shared_ptr<Mesh> coarser;
    for (size_t level = std::size(kSegments); level-- > 0;) {
        auto mesh = std::make_shared<Mesh>(MakeRound(type, kSegments[level]));
        mesh->name = PrimitiveTypeName(type);
        mesh->Finish();
        if (coarser) {
            mesh->coarser = coarser;
            mesh->coarserBelowPixels = SmoothBelowPixels(kSegments[level + 1]);
        }
        coarser = mesh;
    }
    return coarser;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    static const std::array<std::shared_ptr<const Mesh>, 6> shapes = {
        Flat(PrimitiveType::Cube),      Round(PrimitiveType::Sphere), Round(PrimitiveType::Capsule),
        Round(PrimitiveType::Cylinder), Flat(PrimitiveType::Plane),   Flat(PrimitiveType::Quad)};
    size_t i = static_cast<size_t>(type);
    return i < shapes.size() ? shapes[i] : shapes[0];
}

std::shared_ptr<const Mesh> Mesh::Create(std::string name, std::vector<Vector3> vertices,
                                         std::vector<uint32_t> triangles, std::vector<Vector2> uv,
                                         std::vector<Vector3> normals) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->vertices = std::move(vertices);
    mesh->triangles = std::move(triangles);
    mesh->uv = std::move(uv);
    mesh->normals = std::move(normals);
    mesh->Finish();
    return mesh;
}

void Mesh::Finish() {
    const size_t count = vertices.size();
    if (triangles.empty())
        problem_ = "has no triangles";
    else if (triangles.size() % 3 != 0)
        problem_ = fmt::format("has {} triangle indices, not a multiple of three", triangles.size());
    for (uint32_t i : triangles)
        if (problem_.empty() && i >= count)
            problem_ = fmt::format("uses vertex {} but has only {} vertices", i, count);
    for (Vector3 v : vertices)
        if (problem_.empty() && !Finite(v)) problem_ = "has a vertex position that is not a number";
    if (!uv.empty() && uv.size() != count) {
        Log::Warning("Mesh '{}' has {} UVs for {} vertices; the UVs are dropped", name, uv.size(), count);
        uv.clear();
    }
    if (!normals.empty() && normals.size() != count) {
        Log::Warning("Mesh '{}' has {} normals for {} vertices; they are recomputed", name, normals.size(),
                     count);
        normals.clear();
    }
    if (!problem_.empty()) {
        Log::Error("Mesh '{}' {}; it is drawn as nothing", name, problem_);
        return;
    }
    if (uv.empty()) uv.assign(count, Vector2{});
    if (normals.empty()) {
        normals.assign(count, Vector3{});
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            // Unnormalised, so bigger triangles weigh more.
            Vector3 face = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
        for (Vector3& n : normals) n = n.Normalized();
    }
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (Vector3 v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

}  // namespace platform

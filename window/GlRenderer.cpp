#include "window/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Outline.h"
#include "platform/RenderSettings.h"

namespace window {

using namespace platform;

namespace {

constexpr int kMaxDirectional = 2;
constexpr int kMaxPoint = 4;
constexpr int kFloatsPerVertex = 11;     // position, normal, uv, outline normal
constexpr int kFloatsPerLineVertex = 7;  // position, colour

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uDirCount;
uniform vec3 uDirDir[2];
uniform vec3 uDirColor[2];
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(uTex, vUv) * uColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uCameraPos - vWorld;
    float eyeDistance = length(toEye);
    vec3 v = toEye / max(eyeDistance, 1e-5);
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uDirCount; ++i) {
        vec3 l = -uDirDir[i];
        float ndl = max(dot(n, l), 0.0);
        diffuse += uDirColor[i] * ndl;
        if (ndl > 0.0) specular += uDirColor[i] * pow(max(dot(n, normalize(l + v)), 0.0), 32.0) * 0.12;
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float fade = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        fade *= fade;
        vec3 l = d / max(dist, 1e-5);
        float ndl = max(dot(n, l), 0.0);
        diffuse += uPointColor[i] * ndl * fade;
        if (ndl > 0.0) specular += uPointColor[i] * pow(max(dot(n, normalize(l + v)), 0.0), 32.0) * 0.12 * fade;
    }
    vec3 color = albedo.rgb * diffuse + specular + uEmission;
    if (uFog.z > 0.5) {
        float f = clamp((uFog.y - eyeDistance) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
        color = mix(uFogColor, color, f);
    }
    fragColor = vec4(color, albedo.a);
}
)";

// The outline is the object's shell pushed out by a fixed number of pixels along its smoothed
// normals (so cube corners stay closed); the stencil left by the object itself keeps the shell
// off the object's own pixels, leaving a band around the silhouette.
const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec3 aOutlineNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uViewport;
uniform float uWidth;
uniform vec3 uCameraPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    // Slid a little towards the eye along its own line of sight (which leaves it on the same
    // pixel), so the band is not lost in the floor a box stands on, while anything really in
    // front of the object still hides it.
    vec3 toEye = uCameraPos - world.xyz;
    float dist = length(toEye);
    world.xyz += toEye / max(dist, 1e-5) * min(0.3, dist * 0.3);
    vec4 clip = uViewProj * world;
    vec4 clipNormal = uViewProj * vec4(normalize(uNormalMat * aOutlineNormal), 0.0);
    // Screen direction in which the normal moves the projected point.
    vec2 dir = (clipNormal.xy * clip.w - clip.xy * clipNormal.w) * uViewport;
    float len = length(dir);
    if (len > 1e-6) clip.xy += dir / len * (2.0 * uWidth) / uViewport * clip.w;
    gl_Position = clip;
}
)";

const char* kOutlineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

unsigned Compile(GLenum kind, const char* source, std::string* error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader did not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned Link(const char* vertex, const char* fragment, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("shader did not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

unsigned MakeTexture(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

// Rotation times inverse scale: turns object-space normals into world space, also under
// uneven scale. Column-major, ready for glUniformMatrix3fv.
void NormalMatrix(Quaternion rotation, Vector3 scale, float out[9]) {
    auto inv = [](float s) { return std::fabs(s) > 1e-6f ? 1.0f / s : 1e6f; };
    Vector3 c[3] = {rotation * Vector3::Right() * inv(scale.x), rotation * Vector3::Up() * inv(scale.y),
                    rotation * Vector3::Forward() * inv(scale.z)};
    for (int i = 0; i < 3; ++i) {
        out[i * 3 + 0] = c[i].x;
        out[i * 3 + 1] = c[i].y;
        out[i * 3 + 2] = c[i].z;
    }
}

Vector4 Row(const Matrix4x4& m, int r) {
    return {m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)};
}

bool LiveHere(const Component& c, const Engine& engine) {
    return &c.engine() == &engine;
}

}  // namespace

struct GlRenderer::Uniforms {
    // Lit program.
    GLint model, viewProj, normalMat, texST, tex, color, emission, ambient, cameraPos, dirCount, dirDir,
        dirColor, pointCount, pointPos, pointColor, fog, fogColor;
    // Outline program.
    GLint oModel, oViewProj, oNormalMat, oViewport, oWidth, oColor, oCameraPos;
    // Line program.
    GLint lViewProj;
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (auto& [mesh, gpu] : meshes_) ReleaseMesh(gpu);
    for (auto& [name, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &lineVbo_);
    glDeleteProgram(litProgram_);
    glDeleteProgram(outlineProgram_);
    glDeleteProgram(lineProgram_);
}

bool GlRenderer::Init(std::string* error) {
    litProgram_ = Link(kLitVertex, kLitFragment, error);
    outlineProgram_ = litProgram_ ? Link(kOutlineVertex, kOutlineFragment, error) : 0;
    lineProgram_ = outlineProgram_ ? Link(kLineVertex, kLineFragment, error) : 0;
    if (!lineProgram_) return false;
    u_ = std::make_unique<Uniforms>();
    auto at = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    Uniforms& u = *u_;
    u.model = at(litProgram_, "uModel");
    u.viewProj = at(litProgram_, "uViewProj");
    u.normalMat = at(litProgram_, "uNormalMat");
    u.texST = at(litProgram_, "uTexST");
    u.tex = at(litProgram_, "uTex");
    u.color = at(litProgram_, "uColor");
    u.emission = at(litProgram_, "uEmission");
    u.ambient = at(litProgram_, "uAmbient");
    u.cameraPos = at(litProgram_, "uCameraPos");
    u.dirCount = at(litProgram_, "uDirCount");
    u.dirDir = at(litProgram_, "uDirDir");
    u.dirColor = at(litProgram_, "uDirColor");
    u.pointCount = at(litProgram_, "uPointCount");
    u.pointPos = at(litProgram_, "uPointPos");
    u.pointColor = at(litProgram_, "uPointColor");
    u.fog = at(litProgram_, "uFog");
    u.fogColor = at(litProgram_, "uFogColor");
    u.oModel = at(outlineProgram_, "uModel");
    u.oViewProj = at(outlineProgram_, "uViewProj");
    u.oNormalMat = at(outlineProgram_, "uNormalMat");
    u.oViewport = at(outlineProgram_, "uViewport");
    u.oWidth = at(outlineProgram_, "uWidth");
    u.oColor = at(outlineProgram_, "uColor");
    u.oCameraPos = at(outlineProgram_, "uCameraPos");
    u.lViewProj = at(lineProgram_, "uViewProj");

    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = MakeTexture(1, 1, white);

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    const GLsizei stride = kFloatsPerLineVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);

    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    ready_ = true;
    return true;
}

// ---- textures ----

void GlRenderer::AddTexture(const std::string& name, int width, int height, const uint8_t* rgba) {
    if (!ready_ || width < 1 || height < 1 || !rgba) {
        Log::Error("Texture '{}' not added: needs a running renderer and at least 1 x 1 pixels", name);
        return;
    }
    if (auto it = textures_.find(name); it != textures_.end() && it->second) glDeleteTextures(1, &it->second);
    textures_[name] = MakeTexture(width, height, rgba);
    missingTextures_.erase(name);
}

unsigned GlRenderer::TextureFor(const std::string& name) {
    if (name.empty() || !ready_) return 0;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    unsigned tex = 0;
    std::string tried;
    if (!textureFolder_.empty()) {
        for (const char* ext : {".png", ".jpg"}) {
            std::filesystem::path path = std::filesystem::path(textureFolder_) / (name + ext);
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) continue;
            int w = 0, h = 0, channels = 0;
            stbi_uc* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
            if (!pixels) {
                Log::Error("Texture '{}' could not be read from {}: {}", name, path.string(),
                           stbi_failure_reason());
                continue;
            }
            // Images are stored top row first; textures count rows from the bottom.
            std::vector<uint8_t> flipped(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            const size_t row = static_cast<size_t>(w) * 4;
            for (int y = 0; y < h; ++y)
                std::copy_n(pixels + static_cast<size_t>(h - 1 - y) * row, row,
                            flipped.data() + static_cast<size_t>(y) * row);
            stbi_image_free(pixels);
            tex = MakeTexture(w, h, flipped.data());
            break;
        }
        tried = " in " + textureFolder_;
    }
    if (!tex && missingTextures_.insert(name).second)
        Log::Warning("Texture '{}' not found{}; drawing the colour alone", name,
                     tried.empty() ? " (no texture folder set)" : tried);
    textures_[name] = tex;
    return tex;
}

// ---- meshes ----

const GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || !mesh->Drawable()) return nullptr;
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        // Same address, different mesh: the old one died and a new one took its place.
        if (it->second.source.lock() == mesh) return &it->second;
        ReleaseMesh(it->second);
        meshes_.erase(it);
    }
    // Outline normals: every vertex at one position gets the average of their normals, so the
    // pushed-out shell of a hard-edged shape has no cracks at its corners.
    std::map<std::tuple<int, int, int>, Vector3> byPosition;
    auto key = [](Vector3 p) {
        return std::make_tuple(static_cast<int>(std::lround(p.x * 1e4f)),
                               static_cast<int>(std::lround(p.y * 1e4f)),
                               static_cast<int>(std::lround(p.z * 1e4f)));
    };
    for (size_t i = 0; i < mesh->vertices.size(); ++i) byPosition[key(mesh->vertices[i])] += mesh->normals[i];
    std::vector<float> data;
    data.reserve(mesh->vertices.size() * kFloatsPerVertex);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        Vector3 p = mesh->vertices[i], n = mesh->normals[i];
        Vector2 uv = mesh->uv[i];
        Vector3 s = byPosition[key(p)].Normalized();
        if (s.SqrMagnitude() < 0.5f) s = n;
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, s.x, s.y, s.z});
    }
    GpuMesh g;
    g.source = mesh;
    g.indexCount = static_cast<int>(mesh->triangles.size());
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->triangles.size() * sizeof(uint32_t)),
                 mesh->triangles.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    auto attrib = [&](GLuint index, int size, int offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<size_t>(offset) * sizeof(float)));
    };
    attrib(0, 3, 0);
    attrib(1, 3, 3);
    attrib(2, 2, 6);
    attrib(3, 3, 8);
    glBindVertexArray(0);
    return &(meshes_[mesh.get()] = g);
}

void GlRenderer::ReleaseMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    m.vao = m.vbo = m.ebo = 0;
}

void GlRenderer::PurgeMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            ReleaseMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- frame ----

void GlRenderer::Render(Engine& engine, int width, int height) {
    stats_ = {};
    if (!ready_ || width < 1 || height < 1) return;
    if (++frames_ % 600 == 0) PurgeMeshes();
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);

    CollectOutlined(engine);
    cameras_.clear();
    for (const Camera* cam : Camera::LiveInAllEngines())
        if (LiveHere(*cam, engine)) cameras_.push_back(cam);
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* cam : cameras_) DrawCamera(engine, *cam, width, height);
    if (cameras_.empty()) {
        Color sky = RenderSettings::Of(engine).SkyColor();
        glClearColor(sky.r, sky.g, sky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (!warnedNoCamera_) Log::Warning("No camera is live; only the sky is drawn");
        warnedNoCamera_ = true;
    } else {
        warnedNoCamera_ = false;
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
}

void GlRenderer::CollectOutlined(Engine& engine) {
    outlined_.clear();
    for (Outline* o : Outline::LiveInAllEngines()) {
        if (!LiveHere(*o, engine) || o->DrawnWidth() <= 0 || o->color.a <= 0) continue;
        // Every renderer on the object and below it, as a highlighted shelf lights up whole.
        outlineWalk_.assign(1, &o->gameObject());
        while (!outlineWalk_.empty()) {
            GameObject* g = outlineWalk_.back();
            outlineWalk_.pop_back();
            if (!g->ActiveInHierarchy()) continue;
            for (const auto& c : g->Components())
                if (auto* r = dynamic_cast<const MeshRenderer*>(c.get()); r && r->IsActiveAndEnabled())
                    outlined_[r] = o;
            for (GameObject* child : g->Children()) outlineWalk_.push_back(child);
        }
    }
}

void GlRenderer::SetupLights(Engine& engine, Vector3 cameraPosition) {
    const RenderSettings& rs = RenderSettings::Of(engine);
    const Uniforms& u = *u_;
    float dirDir[kMaxDirectional * 3] = {}, dirColor[kMaxDirectional * 3] = {};
    float pointPos[kMaxPoint * 4] = {}, pointColor[kMaxPoint * 3] = {};
    int dirCount = 0;
    // The nearest point lights (by how far their reach falls short of the camera) are lit.
    const Light* nearest[kMaxPoint] = {};
    float nearestScore[kMaxPoint] = {};
    int pointCount = 0;
    const int budget = std::clamp(rs.pixelLightCount, 0, kMaxPoint);
    for (const Light* l : Light::LiveInAllEngines()) {
        if (!LiveHere(*l, engine) || !(l->intensity > 0)) continue;
        if (l->type == LightType::Directional) {
            if (dirCount == kMaxDirectional) continue;
            Vector3 d = l->gameObject().Forward();
            Color c = l->color;
            float k = l->intensity;
            float* dd = dirDir + dirCount * 3;
            float* dc = dirColor + dirCount * 3;
            dd[0] = d.x, dd[1] = d.y, dd[2] = d.z;
            dc[0] = c.r * k, dc[1] = c.g * k, dc[2] = c.b * k;
            ++dirCount;
            continue;
        }
        if (budget == 0 || !(l->range > 0)) continue;
        float score = Distance(l->gameObject().Position(), cameraPosition) - l->range;
        int slot;
        if (pointCount < budget)
            slot = pointCount++;
        else if (score < nearestScore[budget - 1])
            slot = budget - 1;
        else
            continue;
        nearest[slot] = l;
        nearestScore[slot] = score;
        for (; slot > 0 && nearestScore[slot - 1] > nearestScore[slot]; --slot) {
            std::swap(nearest[slot], nearest[slot - 1]);
            std::swap(nearestScore[slot], nearestScore[slot - 1]);
        }
    }
    for (int i = 0; i < pointCount; ++i) {
        Vector3 p = nearest[i]->gameObject().Position();
        Color c = nearest[i]->color;
        float k = nearest[i]->intensity;
        pointPos[i * 4 + 0] = p.x, pointPos[i * 4 + 1] = p.y, pointPos[i * 4 + 2] = p.z;
        pointPos[i * 4 + 3] = nearest[i]->range;
        pointColor[i * 3 + 0] = c.r * k, pointColor[i * 3 + 1] = c.g * k, pointColor[i * 3 + 2] = c.b * k;
    }
    Color a = rs.ambientLight;
    float ai = rs.ambientIntensity;
    glUniform3f(u.ambient, a.r * ai, a.g * ai, a.b * ai);
    glUniform1i(u.dirCount, dirCount);
    glUniform3fv(u.dirDir, kMaxDirectional, dirDir);
    glUniform3fv(u.dirColor, kMaxDirectional, dirColor);
    glUniform1i(u.pointCount, pointCount);
    glUniform4fv(u.pointPos, kMaxPoint, pointPos);
    glUniform3fv(u.pointColor, kMaxPoint, pointColor);
    glUniform3f(u.fog, rs.fogStartDistance, rs.fogEndDistance, rs.fog ? 1.0f : 0.0f);
    glUniform3f(u.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform3f(u.cameraPos, cameraPosition.x, cameraPosition.y, cameraPosition.z);
}

bool GlRenderer::Visible(const MeshRenderer& r, const Matrix4x4& model) const {
    const Bounds& b = r.GetMesh()->bounds;
    Vector3 c = model.MultiplyPoint(b.center);
    Vector3 sx = model.MultiplyVector(Vector3::Right()), sy = model.MultiplyVector(Vector3::Up()),
            sz = model.MultiplyVector(Vector3::Forward());
    float scale = std::max({sx.Magnitude(), sy.Magnitude(), sz.Magnitude()});
    float radius = b.extents.Magnitude() * scale;
    for (const Vector4& p : frustum_)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

void GlRenderer::DrawMesh(const MeshRenderer& r, const Matrix4x4& model) {
    const GpuMesh* g = MeshFor(r.GetMesh());
    if (!g) return;
    const Uniforms& u = *u_;
    const GameObject& o = r.gameObject();
    static const Material kDefault;
    const Material& m = r.material ? *r.material : kDefault;
    float normal[9];
    Vector3 scale = o.LossyScale();
    NormalMatrix(o.Rotation(), scale, normal);
    // A mirrored object turns its triangles round.
    glFrontFace(scale.x * scale.y * scale.z < 0 ? GL_CCW : GL_CW);
    glUniformMatrix4fv(u.model, 1, GL_FALSE, model.Data());
    glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, normal);
    glUniform4f(u.texST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
    glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(u.emission, m.emission.r, m.emission.g, m.emission.b);
    unsigned tex = m.texture.empty() ? 0 : TextureFor(m.texture);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture_);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawn;
}

void GlRenderer::DrawCamera(Engine& engine, const Camera& camera, int width, int height) {
    ++stats_.cameras;
    const RenderSettings& rs = RenderSettings::Of(engine);
    GLbitfield clear = GL_STENCIL_BUFFER_BIT;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox: {
            Color sky = rs.SkyColor();
            glClearColor(sky.r, sky.g, sky.b, 1);
            clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        }
        case CameraClearFlags::SolidColor: {
            Color bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1);
            clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        }
        case CameraClearFlags::Depth:
            clear |= GL_DEPTH_BUFFER_BIT;
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(clear);

    const GameObject& eye = camera.gameObject();
    const Vector3 eyePosition = eye.Position();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    Matrix4x4 viewProj =
        Matrix4x4::Perspective(camera.FieldOfView(), aspect, camera.NearClipPlane(), camera.FarClipPlane()) *
        Matrix4x4::View(eyePosition, eye.Rotation());
    Vector4 r0 = Row(viewProj, 0), r1 = Row(viewProj, 1), r2 = Row(viewProj, 2), r3 = Row(viewProj, 3);
    auto plane = [](Vector4 a, Vector4 b, float s) {
        Vector4 p{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        return len > 1e-9f ? Vector4{p.x / len, p.y / len, p.z / len, p.w / len} : p;
    };
    frustum_[0] = plane(r3, r0, 1);
    frustum_[1] = plane(r3, r0, -1);
    frustum_[2] = plane(r3, r1, 1);
    frustum_[3] = plane(r3, r1, -1);
    frustum_[4] = plane(r3, r2, 1);
    frustum_[5] = plane(r3, r2, -1);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glEnable(GL_STENCIL_TEST);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(litProgram_);
    glUniform1i(u_->tex, 0);
    glUniformMatrix4fv(u_->viewProj, 1, GL_FALSE, viewProj.Data());
    SetupLights(engine, eyePosition);

    transparent_.clear();
    bool anyOutlined = false;
    for (const MeshRenderer* r : MeshRenderer::LiveInAllEngines()) {
        if (!LiveHere(*r, engine) || !camera.DrawsLayer(r->gameObject().layer)) continue;
        const auto& mesh = r->GetMesh();
        if (!mesh || !mesh->Drawable()) continue;
        const GameObject& o = r->gameObject();
        Matrix4x4 model = Matrix4x4::TRS(o.Position(), o.Rotation(), o.LossyScale());
        if (!Visible(*r, model)) {
            ++stats_.culled;
            continue;
        }
        if (r->material && r->material->Transparent()) {
            transparent_.push_back({r, Distance(o.Position(), eyePosition)});
            continue;
        }
        bool outlined = outlined_.count(r) > 0;
        anyOutlined = anyOutlined || outlined;
        // Highlighted objects mark their whole silhouette, hidden parts included, so the band
        // drawn later never covers the object itself.
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_REPLACE, GL_REPLACE);
        glStencilMask(outlined ? 0xFF : 0x00);
        DrawMesh(*r, model);
    }
    glStencilMask(0x00);

    if (anyOutlined) DrawOutlines(viewProj, width, height, camera);
    DrawLines(engine, camera, viewProj);

    if (!transparent_.empty()) {
        std::sort(transparent_.begin(), transparent_.end(),
                  [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
        glUseProgram(litProgram_);
        glStencilFunc(GL_ALWAYS, 0, 0xFF);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Transparent& t : transparent_) {
            const GameObject& o = t.renderer->gameObject();
            DrawMesh(*t.renderer, Matrix4x4::TRS(o.Position(), o.Rotation(), o.LossyScale()));
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void GlRenderer::DrawOutlines(const Matrix4x4& viewProj, int width, int height, const Camera& camera) {
    const Uniforms& u = *u_;
    glUseProgram(outlineProgram_);
    glUniformMatrix4fv(u.oViewProj, 1, GL_FALSE, viewProj.Data());
    glUniform2f(u.oViewport, static_cast<float>(width), static_cast<float>(height));
    Vector3 eye = camera.gameObject().Position();
    glUniform3f(u.oCameraPos, eye.x, eye.y, eye.z);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilMask(0x00);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& [r, outline] : outlined_) {
        if (!camera.DrawsLayer(r->gameObject().layer)) continue;
        const GpuMesh* g = MeshFor(r->GetMesh());
        if (!g) continue;
        const GameObject& o = r->gameObject();
        Vector3 scale = o.LossyScale();
        Matrix4x4 model = Matrix4x4::TRS(o.Position(), o.Rotation(), scale);
        if (!Visible(*r, model)) continue;
        float normal[9];
        NormalMatrix(o.Rotation(), scale, normal);
        glUniformMatrix4fv(u.oModel, 1, GL_FALSE, model.Data());
        glUniformMatrix3fv(u.oNormalMat, 1, GL_FALSE, normal);
        glUniform1f(u.oWidth, outline->DrawnWidth());
        Color c = outline->color;
        glUniform4f(u.oColor, c.r, c.g, c.b, c.a);
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawn;
        ++stats_.outlines;
    }
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
}

void GlRenderer::DrawLines(Engine& engine, const Camera& camera, const Matrix4x4& viewProj) {
    lineVertices_.clear();
    lineStarts_.clear();
    lineCounts_.clear();
    const GameObject& eye = camera.gameObject();
    const Vector3 eyePosition = eye.Position();
    for (const LineRenderer* line : LineRenderer::LiveInAllEngines()) {
        if (!LiveHere(*line, engine) || !camera.DrawsLayer(line->gameObject().layer)) continue;
        const int n = line->PositionCount();
        if (n < 2) continue;
        const int points = line->loop ? n + 1 : n;
        const int first = static_cast<int>(lineVertices_.size() / kFloatsPerLineVertex);
        auto at = [&](int i) { return line->WorldPosition(((i % n) + n) % n); };
        for (int i = 0; i < points; ++i) {
            Vector3 p = at(i);
            Vector3 prev = (i > 0 || line->loop) ? at(i - 1) : p;
            Vector3 next = (i < points - 1 || line->loop) ? at(i + 1) : p;
            Vector3 tangent = (next - prev).Normalized();
            Vector3 side = Cross(tangent, (eyePosition - p).Normalized());
            if (side.SqrMagnitude() < 1e-8f) side = eye.Right();
            float t = static_cast<float>(i) / static_cast<float>(points - 1);
            float w = mathf::Lerp(line->startWidth, line->endWidth, t);
            if (!std::isfinite(w) || w < 0) w = 0;
            side = side.Normalized() * (w * 0.5f);
            Color c = Lerp(line->startColor, line->endColor, t);
            for (Vector3 v : {p + side, p - side})
                lineVertices_.insert(lineVertices_.end(), {v.x, v.y, v.z, c.r, c.g, c.b, c.a});
        }
        lineStarts_.push_back(first);
        lineCounts_.push_back(points * 2);
        ++stats_.lines;
    }
    if (lineStarts_.empty()) return;
    glUseProgram(lineProgram_);
    glUniformMatrix4fv(u_->lViewProj, 1, GL_FALSE, viewProj.Data());
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(float)),
                 lineVertices_.data(), GL_STREAM_DRAW);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glMultiDrawArrays(GL_TRIANGLE_STRIP, lineStarts_.data(), lineCounts_.data(),
                      static_cast<GLsizei>(lineStarts_.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace window

#include "window/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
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
constexpr int kFloatsPerInstance = 36;   // model, normal matrix, colour, emission, texture placement
constexpr int kFirstInstanceAttribute = 4;

// The lit shader's body. Each variant defines TEXTURED, FOG (0 or 1), DIR_COUNT (0 to 2) and
// POINT_COUNT (0 to 4) in front of it. Ambient and directional light are worked out per vertex
// (exact for the flat faces that most of the shop is made of); point lights, whose light falls
// off across a face, per pixel. Software rasterisers spend their time per pixel, so this keeps
// the common case (sun only) close to a plain colour fill.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per object: objects sharing a mesh and a shader are drawn in one instanced call.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMat;
layout(location = 11) in vec4 aColor;
layout(location = 12) in vec3 aEmission;
layout(location = 13) in vec4 aTexST;
uniform mat4 uViewProj;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
#if DIR_COUNT > 0
uniform vec3 uDirDir[DIR_COUNT];
uniform vec3 uDirColor[DIR_COUNT];
#endif
out vec3 vLight;
out vec3 vShine;
flat out vec4 vColor;
flat out vec3 vEmission;
#if POINT_COUNT > 0 || FOG
out vec3 vWorld;
#endif
#if POINT_COUNT > 0
out vec3 vNormal;
#endif
#if TEXTURED
out vec2 vUv;
#endif

// A soft highlight: (n.h)^32 by squaring, cheaper than pow().
float Shine(vec3 n, vec3 l, vec3 v) {
    float s = max(dot(n, normalize(l + v)), 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s;
    return s * 0.12;
}

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMat * aNormal);
    vec3 v = normalize(uCameraPos - world.xyz);
    vColor = aColor;
    vEmission = aEmission;
    vLight = uAmbient;
    vShine = vec3(0.0);
#if DIR_COUNT > 0
    for (int i = 0; i < DIR_COUNT; ++i) {
        vec3 l = -uDirDir[i];
        float ndl = max(dot(n, l), 0.0);
        vLight += uDirColor[i] * ndl;
        vShine += uDirColor[i] * (Shine(n, l, v) * step(1e-4, ndl));
    }
#endif
#if POINT_COUNT > 0 || FOG
    vWorld = world.xyz;
#endif
#if POINT_COUNT > 0
    vNormal = n;
#endif
#if TEXTURED
    vUv = aUv * aTexST.xy + aTexST.zw;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
in vec3 vLight;
in vec3 vShine;
flat in vec4 vColor;
flat in vec3 vEmission;
#if POINT_COUNT > 0 || FOG
in vec3 vWorld;
#endif
#if POINT_COUNT > 0
in vec3 vNormal;
uniform vec4 uPointPos[POINT_COUNT];
uniform vec3 uPointColor[POINT_COUNT];
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#if FOG
uniform vec3 uCameraPos;
uniform vec2 uFog;
uniform vec3 uFogColor;
#endif
out vec4 fragColor;

void main() {
#if TEXTURED
    vec4 albedo = texture(uTex, vUv) * vColor;
#else
    vec4 albedo = vColor;
#endif
    vec3 light = vLight;
#if POINT_COUNT > 0
    vec3 n = normalize(vNormal);
    for (int i = 0; i < POINT_COUNT; ++i) {
        // w holds 1 / range, so the fall-off needs no division per pixel.
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist2 = max(dot(d, d), 1e-10);
        float invDist = inversesqrt(dist2);
        float fade = clamp(1.0 - dist2 * invDist * uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * (max(dot(n, d) * invDist, 0.0) * fade * fade);
    }
#endif
    vec3 color = albedo.rgb * light + vShine + vEmission;
#if FOG
    float eyeDistance = length(uCameraPos - vWorld);
    color = mix(uFogColor, color, clamp((uFog.y - eyeDistance) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0));
#endif
    fragColor = vec4(color, albedo.a);
}
)";

int Variant(bool textured, bool fog, int dirCount, int pointCount) {
    return (textured ? 1 : 0) | (fog ? 2 : 0) | (dirCount << 2) | (pointCount << 4);
}
constexpr int kVariants = 1 << 7;

std::string VariantHeader(int variant) {
    return "#version 330 core\n#define TEXTURED " + std::to_string(variant & 1) + "\n#define FOG " +
           std::to_string((variant >> 1) & 1) + "\n#define DIR_COUNT " + std::to_string((variant >> 2) & 3) +
           "\n#define POINT_COUNT " + std::to_string((variant >> 4) & 7) + "\n";
}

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
// uneven scale. Column-major, as the shaders take it.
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

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (auto& [mesh, gpu] : meshes_) ReleaseMesh(gpu);
    for (auto& [name, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &lineVbo_);
    glDeleteBuffers(1, &instanceVbo_);
    for (LitProgram& p : lit_)
        if (p.program) glDeleteProgram(p.program);
    glDeleteProgram(outlineProgram_);
    glDeleteProgram(lineProgram_);
}

bool GlRenderer::Init(std::string* error) {
    lit_.assign(kVariants, LitProgram{});
    outlineProgram_ = Link(kOutlineVertex, kOutlineFragment, error);
    lineProgram_ = outlineProgram_ ? Link(kLineVertex, kLineFragment, error) : 0;
    if (!lineProgram_) return false;
    oModel_ = glGetUniformLocation(outlineProgram_, "uModel");
    oViewProj_ = glGetUniformLocation(outlineProgram_, "uViewProj");
    oNormalMat_ = glGetUniformLocation(outlineProgram_, "uNormalMat");
    oViewport_ = glGetUniformLocation(outlineProgram_, "uViewport");
    oWidth_ = glGetUniformLocation(outlineProgram_, "uWidth");
    oColor_ = glGetUniformLocation(outlineProgram_, "uColor");
    oCameraPos_ = glGetUniformLocation(outlineProgram_, "uCameraPos");
    lViewProj_ = glGetUniformLocation(lineProgram_, "uViewProj");

    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = MakeTexture(1, 1, white);

    glGenBuffers(1, &instanceVbo_);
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
    // The richest variant proves the driver takes the lit shader; the others follow on use.
    if (!Bind(Variant(true, true, kMaxDirectional, kMaxPoint))) {
        if (error) *error = "the lit shader does not compile on this OpenGL driver";
        ready_ = false;
        return false;
    }
    glUseProgram(0);
    return true;
}

GlRenderer::LitProgram* GlRenderer::Bind(int variant) {
    LitProgram& p = lit_[static_cast<size_t>(variant)];
    if (p.failed) return nullptr;
    if (!p.program) {
        std::string header = VariantHeader(variant);
        std::string error;
        p.program = Link((header + kLitVertex).c_str(), (header + kLitFragment).c_str(), &error);
        if (!p.program) {
            p.failed = true;
            Log::Error("Lit shader variant {} failed; objects that need it are not drawn: {}", variant,
                       error);
            return nullptr;
        }
        auto at = [&](const char* name) { return glGetUniformLocation(p.program, name); };
        p.viewProj = at("uViewProj");
        p.tex = at("uTex");
        p.ambient = at("uAmbient");
        p.cameraPos = at("uCameraPos");
        p.dirDir = at("uDirDir");
        p.dirColor = at("uDirColor");
        p.pointPos = at("uPointPos");
        p.pointColor = at("uPointColor");
        p.fog = at("uFog");
        p.fogColor = at("uFogColor");
    }
    glUseProgram(p.program);
    if (p.pass != passes_) {
        // First use in this camera pass: hand over what the camera sees.
        p.pass = passes_;
        const PassValues& v = pass_;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, v.viewProj.Data());
        glUniform3f(p.cameraPos, v.eye.x, v.eye.y, v.eye.z);
        glUniform3fv(p.ambient, 1, v.ambient);
        glUniform1i(p.tex, 0);
        int dirs = (variant >> 2) & 3;
        if (dirs) {
            glUniform3fv(p.dirDir, dirs, v.dirDir);
            glUniform3fv(p.dirColor, dirs, v.dirColor);
        }
        glUniform2fv(p.fog, 1, v.fogRange);
        glUniform3fv(p.fogColor, 1, v.fogColor);
    }
    return &p;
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
    // The per-object attributes come from the instance buffer, pointed at for each batch.
    for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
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
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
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

void GlRenderer::ComputePass(Engine& engine, const Camera& camera, int width, int height) {
    ++passes_;
    PassValues& v = pass_;
    const GameObject& eye = camera.gameObject();
    v.eye = eye.Position();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    v.viewProj =
        Matrix4x4::Perspective(camera.FieldOfView(), aspect, camera.NearClipPlane(), camera.FarClipPlane()) *
        Matrix4x4::View(v.eye, eye.Rotation());
    Vector4 r0 = Row(v.viewProj, 0), r1 = Row(v.viewProj, 1), r2 = Row(v.viewProj, 2),
            r3 = Row(v.viewProj, 3);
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

    const RenderSettings& rs = RenderSettings::Of(engine);
    const float ai = rs.ambientIntensity;
    v.ambient[0] = rs.ambientLight.r * ai;
    v.ambient[1] = rs.ambientLight.g * ai;
    v.ambient[2] = rs.ambientLight.b * ai;
    v.fog = rs.fog && rs.fogEndDistance > rs.fogStartDistance;
    v.fogRange[0] = rs.fogStartDistance;
    v.fogRange[1] = rs.fogEndDistance;
    v.fogColor[0] = rs.fogColor.r;
    v.fogColor[1] = rs.fogColor.g;
    v.fogColor[2] = rs.fogColor.b;

    // The sun (and a second directional light) light everything; point lights are chosen per
    // object below, as many as the quality preset allows.
    v.dirCount = 0;
    v.pointBudget = std::clamp(rs.pixelLightCount, 0, kMaxPoint);
    points_.clear();
    for (const Light* l : Light::LiveInAllEngines()) {
        if (!LiveHere(*l, engine) || !(l->intensity > 0)) continue;
        const float k = l->intensity;
        if (l->type == LightType::Directional) {
            if (v.dirCount == kMaxDirectional) continue;
            Vector3 d = l->gameObject().Forward();
            float* dd = v.dirDir + v.dirCount * 3;
            float* dc = v.dirColor + v.dirCount * 3;
            dd[0] = d.x;
            dd[1] = d.y;
            dd[2] = d.z;
            dc[0] = l->color.r * k;
            dc[1] = l->color.g * k;
            dc[2] = l->color.b * k;
            ++v.dirCount;
            continue;
        }
        if (v.pointBudget == 0 || !(l->range > 0) || points_.size() >= 255) continue;
        points_.push_back(
            {l->gameObject().Position(), l->range, {l->color.r * k, l->color.g * k, l->color.b * k}});
    }
}

void GlRenderer::ChoosePointLights(DrawItem& item, Vector3 center, float radius) const {
    // The lamps whose reach touches the object, nearest (relative to their reach) first, as in
    // any forward renderer's per-object light list: a far lamp costs the object nothing.
    item.pointCount = 0;
    float score[kMaxPoint] = {};
    const int budget = pass_.pointBudget;
    for (size_t j = 0; j < points_.size(); ++j) {
        const PointLight& l = points_[j];
        float d = Distance(center, l.position);
        if (d >= radius + l.range) continue;
        float s = std::max(0.0f, d - radius) / l.range;
        int slot;
        if (item.pointCount < budget)
            slot = item.pointCount++;
        else if (s < score[budget - 1])
            slot = budget - 1;
        else
            continue;
        item.points[slot] = static_cast<uint8_t>(j);
        score[slot] = s;
        for (; slot > 0 && score[slot - 1] > score[slot]; --slot) {
            std::swap(item.points[slot], item.points[slot - 1]);
            std::swap(score[slot], score[slot - 1]);
        }
    }
    item.pointKey = 0;
    for (int i = 0; i < item.pointCount; ++i) item.pointKey = item.pointKey * 256u + item.points[i] + 1u;
}

bool GlRenderer::Visible(Vector3 c, float radius) const {
    for (const Vector4& p : frustum_)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

void GlRenderer::FillInstance(const DrawItem& item, float* out) {
    static const Material kDefault;
    const Material& m = item.renderer->material ? *item.renderer->material : kDefault;
    std::copy_n(item.model.Data(), 16, out);
    std::copy_n(item.normal, 9, out + 16);
    const float rest[11] = {m.color.r,        m.color.g,         m.color.b,        m.color.a,
                            m.emission.r,     m.emission.g,      m.emission.b,     m.textureScale.x,
                            m.textureScale.y, m.textureOffset.x, m.textureOffset.y};
    std::copy_n(rest, 11, out + 25);
}

void GlRenderer::Draw(const DrawItem* items, int count) {
    const DrawItem& item = items[0];
    LitProgram* p = Bind(item.variant);
    if (!p) return;
    // A mirrored object turns its triangles round.
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    if (item.pointCount > 0) {
        float pos[kMaxPoint * 4], color[kMaxPoint * 3];
        for (int i = 0; i < item.pointCount; ++i) {
            const PointLight& l = points_[item.points[i]];
            pos[i * 4 + 0] = l.position.x;
            pos[i * 4 + 1] = l.position.y;
            pos[i * 4 + 2] = l.position.z;
            pos[i * 4 + 3] = 1.0f / l.range;
            std::copy_n(l.color, 3, color + i * 3);
        }
        glUniform4fv(p->pointPos, item.pointCount, pos);
        glUniform3fv(p->pointColor, item.pointCount, color);
    }
    if (item.texture) glBindTexture(GL_TEXTURE_2D, item.texture);
    glBindVertexArray(item.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei stride = kFloatsPerInstance * sizeof(float);
    const size_t base = static_cast<size_t>(item.instance) * kFloatsPerInstance * sizeof(float);
    // Model matrix columns, normal matrix columns, colour, emission, texture placement.
    const int sizes[10] = {4, 4, 4, 4, 3, 3, 3, 4, 3, 4};
    size_t offset = 0;
    for (int a = 0; a < 10; ++a) {
        glVertexAttribPointer(static_cast<GLuint>(kFirstInstanceAttribute + a), sizes[a], GL_FLOAT, GL_FALSE,
                              stride, reinterpret_cast<const void*>(base + offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    glDrawElementsInstanced(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
    stats_.drawn += count;
    ++stats_.batches;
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
    ComputePass(engine, camera, width, height);

    // Gather what this camera draws, then draw it grouped by shader and texture.
    opaque_.clear();
    transparent_.clear();
    for (const MeshRenderer* r : MeshRenderer::LiveInAllEngines()) {
        if (!LiveHere(*r, engine) || !camera.DrawsLayer(r->gameObject().layer)) continue;
        const auto& mesh = r->GetMesh();
        if (!mesh || !mesh->Drawable()) continue;
        const GameObject& o = r->gameObject();
        const Vector3 position = o.Position(), scale = o.LossyScale();
        const Quaternion rotation = o.Rotation();
        DrawItem item;
        item.model = Matrix4x4::TRS(position, rotation, scale);
        const Vector3 center = item.model.MultiplyPoint(mesh->bounds.center);
        const float radius = mesh->bounds.extents.Magnitude() *
                             std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        if (!Visible(center, radius)) {
            ++stats_.culled;
            continue;
        }
        item.mesh = MeshFor(mesh);
        if (!item.mesh) continue;
        item.renderer = r;
        NormalMatrix(rotation, scale, item.normal);
        item.mirrored = scale.x * scale.y * scale.z < 0;
        const Material* m = r->material.get();
        item.texture = (m && !m->texture.empty()) ? TextureFor(m->texture) : 0;
        ChoosePointLights(item, center, radius);
        item.variant = Variant(item.texture != 0, pass_.fog, pass_.dirCount, item.pointCount);
        item.distance = Distance(position, pass_.eye);
        auto outline = outlined_.find(r);
        item.outline = outline == outlined_.end() ? nullptr : outline->second;
        (m && m->Transparent() ? transparent_ : opaque_).push_back(item);
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.variant != b.variant) return a.variant < b.variant;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        if (a.pointKey != b.pointKey) return a.pointKey < b.pointKey;
        // Near to far inside a batch, so hidden pixels fail the depth test before lighting.
        return a.distance < b.distance;
    });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    // Every object's per-draw values go up in one buffer; batches point into it.
    instances_.resize((opaque_.size() + transparent_.size()) * kFloatsPerInstance);
    int next = 0;
    for (auto* list : {&opaque_, &transparent_})
        for (DrawItem& item : *list) {
            item.instance = next;
            FillInstance(item, instances_.data() + static_cast<size_t>(next) * kFloatsPerInstance);
            ++next;
        }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
                 instances_.data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    outlinedItems_.clear();
    for (const DrawItem& item : opaque_)
        if (item.outline) outlinedItems_.push_back(&item);
    // The stencil is only needed under highlighted objects, and costs every pixel while on.
    const bool stencil = !outlinedItems_.empty();
    if (stencil)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
    auto sameBatch = [](const DrawItem& a, const DrawItem& b) {
        return a.variant == b.variant && a.texture == b.texture && a.mesh == b.mesh &&
               a.mirrored == b.mirrored && a.pointKey == b.pointKey && !a.outline && !b.outline;
    };
    for (size_t i = 0; i < opaque_.size();) {
        size_t j = i + 1;
        while (j < opaque_.size() && sameBatch(opaque_[i], opaque_[j])) ++j;
        if (stencil) {
            // Highlighted objects mark their whole silhouette, hidden parts included, so the
            // band drawn later never covers the object itself.
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_REPLACE, GL_REPLACE);
            glStencilMask(opaque_[i].outline ? 0xFF : 0x00);
        }
        Draw(&opaque_[i], static_cast<int>(j - i));
        i = j;
    }
    if (stencil) DrawOutlines(width, height);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    DrawLines(engine, camera);

    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        for (const DrawItem& item : transparent_) Draw(&item, 1);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void GlRenderer::DrawOutlines(int width, int height) {
    glUseProgram(outlineProgram_);
    glUniformMatrix4fv(oViewProj_, 1, GL_FALSE, pass_.viewProj.Data());
    glUniform2f(oViewport_, static_cast<float>(width), static_cast<float>(height));
    glUniform3f(oCameraPos_, pass_.eye.x, pass_.eye.y, pass_.eye.z);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilMask(0x00);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const DrawItem* item : outlinedItems_) {
        glUniformMatrix4fv(oModel_, 1, GL_FALSE, item->model.Data());
        glUniformMatrix3fv(oNormalMat_, 1, GL_FALSE, item->normal);
        glUniform1f(oWidth_, item->outline->DrawnWidth());
        Color c = item->outline->color;
        glUniform4f(oColor_, c.r, c.g, c.b, c.a);
        glBindVertexArray(item->mesh->vao);
        glDrawElements(GL_TRIANGLES, item->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawn;
        ++stats_.outlines;
    }
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawLines(Engine& engine, const Camera& camera) {
    lineVertices_.clear();
    lineStarts_.clear();
    lineCounts_.clear();
    const GameObject& eye = camera.gameObject();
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
            // Flat bands turned to face the camera, so a path on the floor reads from any angle.
            Vector3 side = Cross(tangent, (pass_.eye - p).Normalized());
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
    glUniformMatrix4fv(lViewProj_, 1, GL_FALSE, pass_.viewProj.Data());
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(float)),
                 lineVertices_.data(), GL_STREAM_DRAW);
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

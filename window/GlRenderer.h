#pragma once
// Draws the scene with OpenGL 3.3: every live camera in depth order, every live mesh renderer
// lit by the directional lights, the nearest point lights and the ambient colour (Lambert
// diffuse with a soft Blinn highlight), outline highlights, lines and see-through surfaces.
//
// It only reads the engine's scene; nothing here changes game state, so a frame drawn or not
// drawn makes no difference to the game.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Math.h"
#include "platform/Matrix4x4.h"

namespace platform {
class Camera;
class Engine;
class GameObject;
class LineRenderer;
class MeshRenderer;
class Outline;
struct Mesh;
}  // namespace platform

namespace window {

class GlRenderer {
  public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and makes the shared buffers; needs a current GL 3.3 context.
    // False (and *error says why) when the driver refuses.
    bool Init(std::string* error);

    // Textures are looked up by name as <folder>/<name>.png (or .jpg) when first used.
    void SetTextureFolder(std::string folder) { textureFolder_ = std::move(folder); }
    // A texture made in code, under the given name; RGBA, rows from the bottom up.
    void AddTexture(const std::string& name, int width, int height, const uint8_t* rgba);
    // The GL texture for a name, loading it on first use; 0 when it cannot be found (logged
    // once per name).
    unsigned TextureFor(const std::string& name);

    // Draws one frame of the engine's scene into the current framebuffer.
    void Render(platform::Engine& engine, int width, int height);

    struct Stats {
        int cameras = 0;
        int drawn = 0;   // mesh draws, outlines included
        int culled = 0;  // outside a camera's view
        int outlines = 0;
        int lines = 0;
    };
    const Stats& LastFrame() const { return stats_; }

  private:
    struct GpuMesh {
        std::weak_ptr<const platform::Mesh> source;
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    struct Uniforms;
    struct Transparent {
        const platform::MeshRenderer* renderer;
        float distance;
    };

    const GpuMesh* MeshFor(const std::shared_ptr<const platform::Mesh>& mesh);
    void ReleaseMesh(GpuMesh& m);
    void PurgeMeshes();
    void DrawCamera(platform::Engine& engine, const platform::Camera& camera, int width, int height);
    void SetupLights(platform::Engine& engine, platform::Vector3 cameraPosition);
    bool Visible(const platform::MeshRenderer& r, const platform::Matrix4x4& model) const;
    void DrawMesh(const platform::MeshRenderer& r, const platform::Matrix4x4& model);
    void DrawOutlines(const platform::Matrix4x4& viewProj, int width, int height,
                      const platform::Camera& camera);
    void DrawLines(platform::Engine& engine, const platform::Camera& camera,
                   const platform::Matrix4x4& viewProj);
    void CollectOutlined(platform::Engine& engine);

    bool ready_ = false;
    unsigned litProgram_ = 0, outlineProgram_ = 0, lineProgram_ = 0;
    std::unique_ptr<Uniforms> u_;
    unsigned whiteTexture_ = 0;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    std::unordered_map<const platform::Mesh*, GpuMesh> meshes_;
    std::unordered_map<std::string, unsigned> textures_;
    std::unordered_set<std::string> missingTextures_;
    std::string textureFolder_;
    bool warnedNoCamera_ = false;
    uint64_t frames_ = 0;

    // Reused every frame, so drawing allocates nothing once warmed up.
    std::unordered_map<const platform::MeshRenderer*, const platform::Outline*> outlined_;
    std::vector<platform::GameObject*> outlineWalk_;
    std::vector<const platform::Camera*> cameras_;
    std::vector<Transparent> transparent_;
    std::vector<float> lineVertices_;
    std::vector<int> lineStarts_, lineCounts_;
    platform::Vector4 frustum_[6];
    Stats stats_;
};

}  // namespace window

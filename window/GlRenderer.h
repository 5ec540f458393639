#pragma once
// Draws the scene with OpenGL 3.3: every live camera in depth order, every live mesh renderer
// lit by up to two directional lights, the nearest point lights the quality preset allows and
// the ambient colour (Lambert diffuse with a soft Blinn highlight), outline highlights, lines
// and see-through surfaces, sorted so that shader and texture changes are few.
//
// It only reads the engine's scene; nothing here changes game state, so a frame drawn or not
// drawn makes no difference to the game.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Math.h"
#include "platform/Matrix4x4.h"
#include "platform/PictureSource.h"
#include "window/GlWorldVertices.h"
#include "window/PictureAtlas.h"

namespace platform {
class Camera;
class Engine;
class GameObject;
class Light;
class LineRenderer;
class MeshRenderer;
class Outline;
class Text;
struct Mesh;
}  // namespace platform

namespace window {

class PictureRasterizer;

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

    // Where a sprite's pixels are: a picture of the engine's PictureLibrary is a cell of the
    // picture atlas, any other name a whole texture (TextureFor). texture 0: nothing to draw.
    struct Sprite {
        unsigned texture = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v1 is the top of the picture
    };
    Sprite SpriteFor(const std::string& name);
    // Draws the engine's pictures into the atlas when they changed since the last time (at the
    // start, once the game has named its pictures). Render calls it; a front-end that draws
    // the interface alone may call it too.
    void UpdatePictures(platform::Engine& engine);
    // The fonts pictures are drawn with (before the first UpdatePictures); defaults are the
    // system's colour emoji font and a bold text font.
    void SetPictureFonts(std::string emojiFont, std::string textFont);
    const PictureAtlas& Pictures() const { return atlas_; }

    // A world label (a Text outside any canvas) that the last frame's main camera saw mostly
    // behind the scene: a price tag behind a box or a rack's back. False for labels the frame
    // did not test.
    bool WorldLabelHidden(const platform::Text& text);
    // The labels that float in the world: enabled, with words, under no canvas.
    static std::vector<platform::Text*> WorldLabels(platform::Engine& engine);
    // Where a world label shows over a camera's view: its centre in screen pixels (y up) and
    // its height in pixels. Nullopt when it is behind the camera or past its far plane, too
    // small to read, or well off the screen: then it is not drawn at all.
    struct LabelSpot {
        platform::Vector2 centre;
        float pixels;
    };
    // A printed label seen more nearly edge-on than this (the cosine of the angle) is not drawn.
    static constexpr float kEdgeOnFacing = 0.2f;
    static std::optional<LabelSpot> LabelOnScreen(const platform::Camera& camera, const platform::Text& text,
                                                  int width, int height);
    // Those the main camera pass of the frame just drawn looked at (the ones on screen), handed
    // over once, so the
    // interface drawn over that frame need not search the scene for them again. Nullopt when no
    // frame has been drawn since the last hand-over (the labels may have gone since).
    std::optional<std::vector<platform::Text*>> TakeFrameWorldLabels();

    // Draws one frame of the engine's scene into the current framebuffer. Where the edges are
    // smoothed, the last step waits for the scene to be drawn, so it is left to FinishScene: the
    // interface renderer calls it once it has laid out its frame, and whoever reads the picture
    // without drawing an interface calls it first.
    void Render(platform::Engine& engine, int width, int height);
    void FinishScene();

    struct Stats {
        int cameras = 0;
        int drawn = 0;    // objects drawn, outline bands included
        int batches = 0;  // draw calls for them (outline bands not counted)
        int culled = 0;   // outside a camera's view
        int outlines = 0;
        int lines = 0;
        int labels = 0;  // world labels tested for what stands in front of them
        bool stillShadowsDrawn = false;  // the still casters' shadow map was drawn again
        int movingCasters = 0;           // casters drawn into this frame's shadow map
        bool edgesSmoothed = false;      // the scene went through the edge smoothing
    };
    const Stats& LastFrame() const { return stats_; }

private:
    struct GpuMesh {
        std::weak_ptr<const platform::Mesh> source;
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        std::vector<uint32_t> edges;  // pairs of vertices: the lines edge smoothing draws
    };
    // One compiled variant of the lit shader. Light counts, texturing and fog are compiled in,
    // so the software rasterisers of small machines run no loops or branches per pixel.
    struct LitProgram {
        unsigned program = 0;
        bool failed = false;
        uint64_t pass = 0;  // the camera pass whose frame values it holds
        int model, viewProj, normalMat, texST, tex, color, emission, ambient, cameraPos, dirDir, dirColor,
            pointPos, pointColor, fog, fogColor, shadowMatrix, shadowMap, shadowSize;
    };
    // What one camera sees this frame, computed once and handed to every variant it binds.
    struct PassValues {
        platform::Matrix4x4 viewProj;
        platform::Vector3 eye;
        float ambient[3];
        int dirCount = 0;
        float dirDir[6], dirColor[6];
        int pointBudget = 0;
        bool fog = false;
        float fogRange[2], fogColor[3];
        int shadow = 0;            // the shadow variant its objects use
        platform::Vector3 right;   // the camera's
        float metresPerPixel = 0;  // across the view, one metre in front of the camera
    };
    struct PointLight {
        platform::Vector3 position;
        float range;
        float color[3];
    };
    struct DrawItem {
        const platform::MeshRenderer* renderer;
        const GpuMesh* mesh;
        const std::shared_ptr<const platform::Mesh>* shape;  // drawn (a coarser one when it is small)
        platform::Matrix4x4 model;
        float normal[9];
        bool mirrored;
        int variant;
        unsigned texture;
        float distance;
        float pixels;  // its bounding radius on screen
        const platform::Outline* outline;
        int pointCount;
        uint8_t points[4];  // indices into points_, nearest first
        uint32_t pointKey;  // the same for objects lit by the same lamps
        int firstIndex;     // where its triangles start in the pass's index list
        float cell[4];      // the texture's part: u, v of its corner, then its width and height
        bool moving;        // a shadow caster that moved lately
        bool isNew;         // a shadow caster the map has not seen before
        int texels[4];      // a shadow caster's square of the map: x, y of its corner, x, y past it
    };

    // A live renderer of the frame's engine where it stands this frame, worked out once for the
    // shadow map and every camera.
    struct Placed {
        const platform::MeshRenderer* renderer;
        platform::Matrix4x4 model;
        platform::Vector3 position, scale;
        platform::Quaternion rotation;
        platform::Vector3 center;  // of its bounding sphere in the world
        float radius;
    };
    void PlaceRenderers(platform::Engine& engine);

    const GpuMesh* MeshFor(const std::shared_ptr<const platform::Mesh>& mesh);
    void ReleaseMesh(GpuMesh& m);
    void PurgeMeshes();
    LitProgram* Bind(int variant);
    void DrawCamera(platform::Engine& engine, const platform::Camera& camera, int width, int height);
    void ComputePass(platform::Engine& engine, const platform::Camera& camera, int width, int height);
    bool Visible(platform::Vector3 center, float radius) const;
    void ChoosePointLights(DrawItem& item, platform::Vector3 center, float radius) const;
    // Adds the item's triangles to litVertices_ (item.firstIndex says where), its vertices
    // placed in the world with its colour and texture placement unless they are there already.
    void AppendWorldVertices(DrawItem& item);
    const platform::Light* ShadowLight(platform::Engine& engine) const;
    bool EnsureShadowMap(int size);
    void RenderShadowMap(platform::Engine& engine);
    void BindShadowMap();
    void DrawCasters(const DrawItem* casters, size_t count, const platform::Matrix4x4& lightViewProj);
    // The framebuffer the cameras draw into: multisampled when the quality asks for it, smaller
    // than the window under a render size limit; sets sceneWidth_ and sceneHeight_.
    void BindSceneTarget(platform::Engine& engine, int width, int height);
    void ResolveSceneTarget(int width, int height);
    // Edge smoothing, after each camera has drawn: the picture so far is copied into
    // smoothColor_, and the edges of the opaque objects it drew (their meshes' creases and
    // outlines, as lines) are drawn again through the smoothing shader, which reads the copy.
    // Only the pixels on edges pay for it.
    void SmoothEdges(int width, int height);
    // Leaves the GL as the interface renderer expects it.
    void RestoreState();
    // Draws count items that share mesh, shader, texture and lamps in one call.
    void Draw(const DrawItem* items, int count);
    void DrawOutlines(int width, int height);
    void DrawLines(platform::Engine& engine, const platform::Camera& camera);
    // The line shader with lineVertices_ uploaded, ready to draw.
    void BindLineVertices();
    // One band through the points, widths in metres (or in pixels, kept on screen).
    void AddBand(const platform::Vector3* points, int count, bool loop, platform::Color startColor,
                 platform::Color endColor, float startWidth, float endWidth, bool widthInPixels);
    void CollectOutlined(platform::Engine& engine);
    void QueryLabels(platform::Engine& engine, const platform::Camera& camera, int width, int height);
    void KeepLastLabelResults();

    bool ready_ = false;
    // An OpenGL ES context (a phone's): no multi-draw, and occlusion queries that only say
    // whether any pixel passed, so a label counts as hidden only when it is wholly behind.
    bool gles_ = false;
    unsigned sampleQuery_ = 0;
    std::vector<LitProgram> lit_;
    unsigned outlineProgram_ = 0, lineProgram_ = 0, shadowProgram_ = 0;
    int shadowViewProj_ = -1;
    // Shadows: the map of this frame, its light and quality (0 none, 1 hard, 2 soft).
    // Two maps: the still casters', drawn when they change, and a copy of it with the moving
    // ones drawn in each frame. The copy is mended where the moving ones were the frame before
    // (movedTexels_); it is copied whole after the still map changed or went unused.
    unsigned shadowFbo_[2] = {0, 0}, shadowTexture_[2] = {0, 0};
    int shadowMapInUse_ = 0;
    bool movedCopyCurrent_ = false;
    std::vector<std::array<int, 4>> movedTexels_;
    void MendMovingMap(size_t firstMoving, int size);
    struct Motion {
        platform::Matrix4x4 model;
        uint64_t moved = 0, seen = 0;  // frames of the shadow pass
        bool still = false;            // drawn into the still casters' map
    };
    std::unordered_map<const platform::MeshRenderer*, Motion> motion_;
    uint64_t shadowFrame_ = 0;
    int shadowSize_ = 0;
    bool shadowMapFailed_ = false;
    int shadowQuality_ = 0;
    const platform::Light* shadowLight_ = nullptr;
    platform::Matrix4x4 shadowMatrix_;
    // What the map was last drawn from; an unchanged frame keeps it.
    uint64_t shadowKey_ = 0;
    std::vector<DrawItem> casters_;
    // Multisampling or a lowered render size: the scene is drawn into msaaFbo_ (sceneWidth_ x
    // sceneHeight_ pixels) and resolved, or stretched, onto the window.
    unsigned sceneFbo_ = 0, msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    int msaaWidth_ = 0, msaaHeight_ = 0, msaaSamples_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    bool msaaFailed_ = false, scaledFailed_ = false;
    unsigned smoothProgram_ = 0, smoothColor_ = 0, smoothFbo_ = 0;
    int smoothViewProj_ = -1, smoothCameraPos_ = -1, smoothTexel_ = -1, smoothScene_ = -1, smoothLast_ = -1;
    int smoothWidth_ = 0, smoothHeight_ = 0;
    bool smoothFailed_ = false, smoothing_ = false;  // smoothing_: this frame's cameras smooth
    // The frame drawn waits for FinishScene, to go onto a window of this size.
    bool finishPending_ = false;
    int finishWidth_ = 0, finishHeight_ = 0;
    uint64_t trimsSeen_ = 0;  // the memory trims asked for that were done
    int oModel_ = -1, oViewProj_ = -1, oNormalMat_ = -1, oViewport_ = -1, oWidth_ = -1, oColor_ = -1,
        oCameraPos_ = -1, lViewProj_ = -1;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    // The objects placed in the world: position, normal, uv, colour, emission for the cameras,
    // only positions for the shadow map.
    GlWorldVertices litVertices_{{3, 3, 2, 4, 3}};
    GlWorldVertices casterVertices_{{3}};
    std::unordered_map<const platform::Mesh*, GpuMesh> meshes_;
    std::unordered_map<std::string, unsigned> textures_;
    std::unordered_set<std::string> missingTextures_;
    std::string textureFolder_;
    std::string emojiFont_, textFont_;
    bool pictureFontsSet_ = false;
    std::unique_ptr<PictureRasterizer> rasterizer_;
    PictureAtlas atlas_;
    unsigned atlasTexture_ = 0;
    std::unordered_map<std::string, unsigned> surfaces_;  // tiled surfaces by sprite
    // What the atlas and the surfaces were last drawn from.
    std::map<std::string, platform::PictureSource, std::less<>> atlasPictures_, atlasSurfaces_;
    const void* atlasLibrary_ = nullptr;
    uint64_t atlasVersion_ = 0;
    bool warnedNoCamera_ = false;
    uint64_t frames_ = 0;
    uint64_t passes_ = 0;
    PassValues pass_;

    // Reused every frame, so drawing allocates nothing once warmed up.
    std::unordered_map<const platform::MeshRenderer*, const platform::Outline*> outlined_;
    std::vector<platform::GameObject*> outlineWalk_;
    std::vector<const platform::Camera*> cameras_;
    std::vector<Placed> placed_;
    std::vector<DrawItem> opaque_, transparent_;
    std::vector<PointLight> points_;
    std::vector<const platform::Light*> lights_;
    std::vector<const DrawItem*> outlinedItems_;
    struct OutlineFrame {
        platform::Matrix4x4 model;  // the unit cube onto the box
        platform::Color color;
        float width;  // pixels
    };
    std::vector<OutlineFrame> outlineFrames_;
    std::vector<platform::Vector3> linePoints_;
    std::vector<float> lineVertices_;
    std::vector<int> lineStarts_, lineCounts_;
    struct LabelQuery {
        const platform::Text* text;
        unsigned all, inFront;
        float visible = -1;  // share of its pixels in front of the scene; -1 until read
    };
    std::vector<LabelQuery> labels_;
    // What last frame's tests found, by label: read while this frame is drawn, so the interface
    // need not wait for the scene to be finished to learn which tags it hides.
    std::unordered_map<const platform::Text*, float> lastVisible_;
    std::vector<platform::Text*> frameLabels_;
    bool frameLabelsFresh_ = false;
    std::vector<unsigned> queries_;
    platform::Vector4 frustum_[6];
    Stats stats_;
};

}  // namespace window

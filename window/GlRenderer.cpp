/*
 * Creates and frees the renderer's GL objects and runs each frame from start to finish. Render
 * chooses the target, gathers highlights, cameras and renderers, draws the shadow map and then
 * lets each camera draw in depth order. With smoothing on, the last step stays pending until
 * FinishScene, which the next Render calls itself if nobody else has. Both end in RestoreState, so
 * code drawing afterwards meets known GL state.
 */
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <algorithm>
#include <string>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MemoryPressure.h"
#include "platform/RenderSettings.h"
#include "window/GlPrograms.h"
#include "window/GlShaderSources.h"
#include "window/PictureRasterizer.h"

namespace window {

using namespace platform;

// Defined here because the unique_ptr member needs the complete PictureRasterizer, which the
// header just declares.
GlRenderer::GlRenderer() = default;

// The GL context must still be current, as the handles are deleted through it.
GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (auto& [mesh, gpu] : meshes_) ReleaseMesh(gpu);
    for (auto& [name, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    for (auto& [name, tex] : surfaces_) glDeleteTextures(1, &tex);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &lineVbo_);
    litVertices_.Release();
    casterVertices_.Release();
    for (LitProgram& p : lit_)
        if (p.program) glDeleteProgram(p.program);
    if (!queries_.empty()) glDeleteQueries(static_cast<GLsizei>(queries_.size()), queries_.data());
    glDeleteProgram(outlineProgram_);
    glDeleteProgram(lineProgram_);
    if (shadowProgram_) glDeleteProgram(shadowProgram_);
    for (int i = 0; i < 2; ++i) {
        if (shadowTexture_[i]) glDeleteTextures(1, &shadowTexture_[i]);
        if (shadowFbo_[i]) glDeleteFramebuffers(1, &shadowFbo_[i]);
    }
    if (smoothProgram_) glDeleteProgram(smoothProgram_);
    if (smoothColor_) glDeleteTextures(1, &smoothColor_);
    if (smoothFbo_) glDeleteFramebuffers(1, &smoothFbo_);
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
    if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
}

// The outline, line and lit shaders are required, and failure of one makes this return false.
// Shadows and smoothing are optional: their errors go to the log and their programs stay 0.
bool GlRenderer::Init(std::string* error) {
    // Must come before the Bind at the end, which indexes this list by variant.
    lit_.assign(kVariants, LitProgram{});
    gles_ = GlesContext();
    sampleQuery_ = gles_ ? GL_ANY_SAMPLES_PASSED : GL_SAMPLES_PASSED;
    outlineProgram_ = Link(kOutlineVertex, kOutlineFragment, error);
    // The line shader is not tried after the outline shader failed, so error keeps the first
    // message.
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
    // Without the depth-only shader the store simply has no shadows.
    std::string shadowError;
    shadowProgram_ = Link(kShadowVertex, kShadowFragment, &shadowError);
    if (shadowProgram_)
        shadowViewProj_ = glGetUniformLocation(shadowProgram_, "uViewProj");
    else
        Log::Warning("No shadows: {}", shadowError);
    // Nor, without the smoothing shader, smoothed edges.
    std::string smoothError;
    smoothProgram_ = Link(kSmoothVertex, kSmoothFragment, &smoothError);
    if (smoothProgram_) {
        smoothViewProj_ = glGetUniformLocation(smoothProgram_, "uViewProj");
        smoothCameraPos_ = glGetUniformLocation(smoothProgram_, "uCameraPos");
        smoothTexel_ = glGetUniformLocation(smoothProgram_, "uTexel");
        smoothScene_ = glGetUniformLocation(smoothProgram_, "uScene");
        smoothLast_ = glGetUniformLocation(smoothProgram_, "uLast");
    } else {
        Log::Warning("Edges are not smoothed: {}", smoothError);
    }

    litVertices_.Init();
    casterVertices_.Init();
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // A line vertex is three floats of position, then four of colour.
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

// ---- frame ----

void GlRenderer::Render(Engine& engine, int width, int height) {
    // Must run before BindSceneTarget, because a frame still pending needs the scene size it was
    // drawn at.
    FinishScene();
    stats_ = {};
    if (!ready_ || width < 1 || height < 1) return;
    if (++frames_ % 600 == 0) PurgeMeshes();
    // Low memory: the meshes of objects gone go at once, and the heap gives back what they held.
    if (MemoryPressure::TrimRequests() != trimsSeen_) {
        // Remembering the count answers each request once; several that arrived since the last
        // frame share one trim.
        trimsSeen_ = MemoryPressure::TrimRequests();
        PurgeMeshes();
        MemoryPressure::ReleaseFreedMemory();
    }
    UpdatePictures(engine);
    // Kept because width and height become the scene's size below, while the finished picture goes
    // onto the window.
    const int windowWidth = width, windowHeight = height;
    BindSceneTarget(engine, windowWidth, windowHeight);
    width = sceneWidth_;
    height = sceneHeight_;
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the write masks, so a leftover from the interface would
    // leave parts of the old frame standing.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);

    KeepLastLabelResults();
    frameLabels_.clear();
    frameLabelsFresh_ = true;
    // Has to precede the cameras, since DrawCamera looks up each renderer's highlight in
    // outlined_.
    CollectOutlined(engine);
    cameras_.clear();
    for (const Camera* cam : Camera::LiveInAllEngines())
        if (LiveHere(*cam, engine)) cameras_.push_back(cam);
    // Higher depths are drawn later and so land on top. Depths 1, 0, 0 become 0, 0, 1, and the
    // stable sort keeps the two equal cameras in their listed order.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    PlaceRenderers(engine);
    RenderShadowMap(engine);
    // Set again after the shadow pass, whose map has a size of its own.
    glViewport(0, 0, width, height);
    for (const Camera* cam : cameras_) DrawCamera(engine, *cam, width, height);
    if (cameras_.empty()) {
        Color sky = RenderSettings::Of(engine).SkyColor();
        glClearColor(sky.r, sky.g, sky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // Logged once per spell without a camera; the flag is reset as soon as one is live again.
        if (!warnedNoCamera_) Log::Warning("No camera is live; only the sky is drawn");
        warnedNoCamera_ = true;
    } else {
        warnedNoCamera_ = false;
    }
    // Edges are gathered in DrawCamera, so without a camera there are none from this frame to
    // smooth.
    smoothing_ = smoothing_ && !cameras_.empty();
    // FinishScene may run long after this call returns, so the window size is stored for it.
    finishWidth_ = windowWidth;
    finishHeight_ = windowHeight;
    finishPending_ = true;
    if (!smoothing_) FinishScene();
    // The scene goes to the rasteriser now, and is drawn while the interface is laid out.
    glFlush();
    RestoreState();
}

// Clearing the flag first makes a repeated call do nothing, so the interface renderer, a reader of
// the picture and the next Render may each call it.
void GlRenderer::FinishScene() {
    if (!finishPending_) return;
    finishPending_ = false;
    if (smoothing_) {
        // Other drawing may have happened since Render returned, so target and viewport are bound
        // afresh.
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(0, 0, sceneWidth_, sceneHeight_);
        SmoothEdges(sceneWidth_, sceneHeight_);
    }
    // Comes after smoothing, which works on the scene at its own size, before it is resolved or
    // stretched onto the window.
    ResolveSceneTarget(finishWidth_, finishHeight_);
    glViewport(0, 0, finishWidth_, finishHeight_);
    RestoreState();
}

void GlRenderer::RestoreState() {
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Draw sets GL_CW for objects that are not mirrored; this goes back to GL's default.
    glFrontFace(GL_CCW);
    // A depth or stencil mask left closed would also stop a later glClear from clearing that
    // buffer.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
}

}  // namespace window

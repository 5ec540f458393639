// The framebuffer the cameras draw into. Multisample anti-aliasing: on the presets that ask for
// it the cameras draw into a multisampled framebuffer of the window's size, resolved onto the
// window at the end of the scene. Where nothing multisamples, the edges of what each camera drew
// are smoothed after it (GlSmoothPass). A lowered render size (a slow device): the cameras draw into a
// smaller plain framebuffer, stretched onto the window. The interface is drawn on the window
// afterwards at the window's own size, so its text stays sharp.
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/RenderSettings.h"

namespace window {

using namespace platform;

void GlRenderer::BindSceneTarget(Engine& engine, int width, int height) {
    sceneFbo_ = 0;
    const RenderSettings& settings = RenderSettings::Of(engine);
    const Vector2 drawn = settings.RenderSize({static_cast<float>(width), static_cast<float>(height)});
    sceneWidth_ = static_cast<int>(drawn.x);
    sceneHeight_ = static_cast<int>(drawn.y);
    const bool scaled = (sceneWidth_ < width || sceneHeight_ < height) && !scaledFailed_;
    if (!scaled) {
        sceneWidth_ = width;
        sceneHeight_ = height;
    }
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // A scene drawn small is drawn small for speed, and a multisampled one could not be
    // stretched onto the window in one blit: it goes without multisampling.
    const int samples = scaled ? 0 : std::min(settings.antiAliasing, static_cast<int>(most));
    const bool multisampled = samples > 1 && !msaaFailed_;
    smoothing_ = settings.smoothEdges && !multisampled && smoothProgram_ && !smoothFailed_;
    if (!multisampled && !scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    if (!msaaFbo_ || msaaWidth_ != sceneWidth_ || msaaHeight_ != sceneHeight_ || msaaSamples_ != samples) {
        if (!msaaFbo_) {
            glGenFramebuffers(1, &msaaFbo_);
            glGenRenderbuffers(1, &msaaColor_);
            glGenRenderbuffers(1, &msaaDepth_);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, sceneWidth_, sceneHeight_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, sceneWidth_, sceneHeight_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            if (scaled) {
                Log::Warning("A lowered render size is not available on this OpenGL driver; the scene "
                             "is drawn at the window's size");
                scaledFailed_ = true;
            } else {
                Log::Warning("{}x anti-aliasing is not available on this OpenGL driver; edges stay sharp",
                             samples);
                msaaFailed_ = true;
            }
            msaaWidth_ = msaaHeight_ = msaaSamples_ = 0;
            sceneWidth_ = width;
            sceneHeight_ = height;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
        msaaWidth_ = sceneWidth_;
        msaaHeight_ = sceneHeight_;
        msaaSamples_ = samples;
    }
    sceneFbo_ = msaaFbo_;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
}

void GlRenderer::ResolveSceneTarget(int width, int height) {
    if (!sceneFbo_) return;
    const bool stretched = sceneWidth_ != width || sceneHeight_ != height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      stretched ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneFbo_ = 0;
}

}  // namespace window

// Multisample anti-aliasing: on the presets that ask for it the cameras draw into a
// multisampled framebuffer of the window's size, resolved onto the window at the end of the
// scene; the interface is drawn on the window afterwards, smoothed by its own drawing.
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/RenderSettings.h"

namespace window {

using namespace platform;

// Chooses where the cameras draw and leaves that framebuffer bound: the multisampled one, or the
// window when sceneFbo_ is 0. The shadow pass binds sceneFbo_ again after its maps, so the field
// has to be right on each path out of here, which is why it is cleared first.
void GlRenderer::BindSceneTarget(Engine& engine, int width, int height) {
    sceneFbo_ = 0;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Capped before it is compared with msaaSamples_: a preset of 8 on a driver that stops at 4
    // gives 4 each frame, and the buffers are not set up anew.
    const int samples = std::min(RenderSettings::Of(engine).antiAliasing, static_cast<int>(most));
    if (samples > 1 && !msaaFailed_) {
        if (!msaaFbo_ || msaaWidth_ != width || msaaHeight_ != height || msaaSamples_ != samples) {
            if (!msaaFbo_) {
                glGenFramebuffers(1, &msaaFbo_);
                glGenRenderbuffers(1, &msaaColor_);
                glGenRenderbuffers(1, &msaaDepth_);
            }
            glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
            // Colour and depth take the same sample count, as the framebuffer is incomplete
            // otherwise.
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
            glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      msaaDepth_);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Log::Warning("{}x anti-aliasing is not available on this OpenGL driver; edges stay sharp",
                             samples);
                // Remembered so that later frames go straight to the window instead of trying and
                // warning again. sceneFbo_ is still 0 here.
                msaaFailed_ = true;
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                return;
            }
            msaaWidth_ = width;
            msaaHeight_ = height;
            msaaSamples_ = samples;
        }
        sceneFbo_ = msaaFbo_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
}

void GlRenderer::ResolveSceneTarget(int width, int height) {
    if (!sceneFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A multisampled blit cannot scale, so the size must be the one given to BindSceneTarget. Only
    // colour is copied; the scene's depth and stencil stay behind.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneFbo_ = 0;
}

}  // namespace window

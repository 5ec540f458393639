// Edge smoothing after drawing: the scene is drawn into a texture and copied onto the window
// through a shader that blends each pixel on a jagged edge along the edge (kSmoothFragment). It
// reads nine texels where an edge is and five elsewhere, once per window pixel, and so costs far
// less than drawing the scene with several samples per pixel.
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include "platform/Log.h"

namespace window {

bool GlRenderer::BindSmoothTarget() {
    if (!smoothProgram_ || smoothFailed_) return false;
    if (!smoothFbo_ || smoothWidth_ != sceneWidth_ || smoothHeight_ != sceneHeight_) {
        if (!smoothFbo_) {
            glGenFramebuffers(1, &smoothFbo_);
            glGenTextures(1, &smoothColor_);
            glGenRenderbuffers(1, &smoothDepth_);
        }
        glBindTexture(GL_TEXTURE_2D, smoothColor_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sceneWidth_, sceneHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Linear: a scene drawn smaller than the window is stretched by the same fetches.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, smoothDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, sceneWidth_, sceneHeight_);
        glBindFramebuffer(GL_FRAMEBUFFER, smoothFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smoothColor_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, smoothDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            platform::Log::Warning("Edge smoothing is not available on this OpenGL driver; edges stay sharp");
            smoothFailed_ = true;
            smoothWidth_ = smoothHeight_ = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        smoothWidth_ = sceneWidth_;
        smoothHeight_ = sceneHeight_;
    }
    sceneFbo_ = smoothFbo_;
    smoothing_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    return true;
}

void GlRenderer::SmoothOntoWindow(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(smoothProgram_);
    glUniform2f(smoothTexel_, 1.0f / static_cast<float>(sceneWidth_), 1.0f / static_cast<float>(sceneHeight_));
    glUniform1i(smoothScene_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, smoothColor_);
    glBindVertexArray(smoothVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
    stats_.edgesSmoothed = true;
    smoothing_ = false;
    sceneFbo_ = 0;
}

}  // namespace window

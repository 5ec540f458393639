// Edge smoothing after each camera has drawn. A pass over the whole screen would cost a software
// renderer about as much as the rest of the frame for the pixels that shade them alone, and most
// pixels lie inside faces: only the pixels that the edges of the objects cross are drawn again,
// as lines, through a shader that blends a jagged edge along itself (kSmoothFragment). It reads
// a copy of the picture taken just before, so no pixel reads what another just wrote.
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "platform/Log.h"

namespace window {

using namespace platform;

namespace {

// Faces meeting at less than this (the cosine of about 25 degrees) are taken for one surface:
// a square's diagonal, and the facets of a round shape, whose lines would cost more than every
// box of the store together.
constexpr float kFlat = 0.9f;

}  // namespace

std::vector<uint32_t> SmoothedEdges(const Mesh& mesh) {
    // Edges are found by where their ends are, so the faces of a box, which have vertices of
    // their own, still meet at their shared edges.
    using Point = std::tuple<long, long, long>;
    auto at = [&](uint32_t v) {
        const Vector3 p = mesh.vertices[v];
        return Point{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    struct Edge {
        uint32_t a, b;
        Vector3 normal;  // of the first face on it
        bool flat = true;  // every face on it lies (about) in the first one's plane
        int faces = 0;
    };
    std::map<std::pair<Point, Point>, Edge> edges;
    const std::vector<uint32_t>& t = mesh.triangles;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 normal =
            Cross(mesh.vertices[t[i + 1]] - mesh.vertices[t[i]], mesh.vertices[t[i + 2]] - mesh.vertices[t[i]])
                .Normalized();
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = t[i + static_cast<size_t>(k)], b = t[i + static_cast<size_t>((k + 1) % 3)];
            Point pa = at(a), pb = at(b);
            if (pb < pa) std::swap(pa, pb);
            auto [it, isNew] = edges.try_emplace({pa, pb}, Edge{a, b, normal});
            Edge& e = it->second;
            if (!isNew) e.flat = e.flat && Dot(e.normal, normal) > kFlat;
            ++e.faces;
        }
    }
    std::vector<uint32_t> pairs;
    for (const auto& [ends, e] : edges)
        if (e.faces == 1 || !e.flat) pairs.insert(pairs.end(), {e.a, e.b});
    return pairs;
}

void GlRenderer::SmoothEdges(int width, int height) {
    if (litVertices_.EdgeIndexCount() == 0) return;
    glActiveTexture(GL_TEXTURE0);
    if (!smoothColor_) {
        glGenTextures(1, &smoothColor_);
        glGenFramebuffers(1, &smoothFbo_);
    }
    glBindTexture(GL_TEXTURE_2D, smoothColor_);
    if (smoothWidth_ != width || smoothHeight_ != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        smoothWidth_ = width;
        smoothHeight_ = height;
        glBindFramebuffer(GL_FRAMEBUFFER, smoothFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smoothColor_, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        if (!complete) smoothWidth_ = smoothHeight_ = 0;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    // A blit rather than a texture copy: it takes the picture whatever channels the window has.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, smoothFbo_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    if (glGetError() != GL_NO_ERROR || smoothWidth_ == 0) {
        Log::Warning("Edge smoothing is not available on this OpenGL driver; edges stay sharp");
        smoothFailed_ = true;
        smoothing_ = false;
        return;
    }
    glUseProgram(smoothProgram_);
    glUniformMatrix4fv(smoothViewProj_, 1, GL_FALSE, pass_.viewProj.Data());
    glUniform3f(smoothCameraPos_, pass_.eye.x, pass_.eye.y, pass_.eye.z);
    glUniform2f(smoothTexel_, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glUniform2i(smoothLast_, width - 1, height - 1);
    glUniform1i(smoothScene_, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    litVertices_.BindEdges();
    glDrawElements(GL_LINES, static_cast<GLsizei>(litVertices_.EdgeIndexCount()), GL_UNSIGNED_INT, nullptr);
    litVertices_.Bind();
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, 0);
    stats_.edgesSmoothed = true;
}

}  // namespace window

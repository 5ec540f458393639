// Line renderers, drawn as flat bands that face the camera.
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"

namespace window {

using namespace platform;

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

// Line renderers, and the edges of outlined boxes with nothing to draw, as flat bands that face
// the camera.
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"

namespace window {

using namespace platform;

// Appends one triangle strip to lineVertices_, two vertices per point, and notes its start and
// length for DrawLines. It reads the eye from pass_, so ComputePass must have run for this camera.
void GlRenderer::AddBand(const Vector3* points, int count, bool loop, Color startColor, Color endColor,
                         float startWidth, float endWidth, bool widthInPixels) {
    if (count < 2) return;
    // A loop visits its first point again to close: 4 points give 5 steps and 10 vertices.
    const int n = loop ? count + 1 : count;
    const int first = static_cast<int>(lineVertices_.size() / kFloatsPerLineVertex);
    // Wraps both ways; adding count handles the negative remainder, so -1 of 4 points gives 3.
    auto at = [&](int i) { return points[((i % count) + count) % count]; };
    for (int i = 0; i < n; ++i) {
        Vector3 p = at(i);
        Vector3 prev = (i > 0 || loop) ? at(i - 1) : p;
        Vector3 next = (i < n - 1 || loop) ? at(i + 1) : p;
        Vector3 tangent = (next - prev).Normalized();
        // Flat bands turned to face the camera, so a path on the floor reads from any angle.
        Vector3 side = Cross(tangent, (pass_.eye - p).Normalized());
        // The cross product vanishes when the line runs straight at the eye or neighbouring points
        // coincide; the camera's right still gives the band a direction.
        if (side.SqrMagnitude() < 1e-8f) side = pass_.right;
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        float w = mathf::Lerp(startWidth, endWidth, t);
        // metresPerPixel holds for a distance of one metre, so scaling by the distance keeps the
        // width steady on screen: 2 pixels at 10 m and 0.001 make 0.02 m.
        if (widthInPixels) w *= Distance(p, pass_.eye) * pass_.metresPerPixel;
        // A broken width collapses the band instead of putting NaN into the shared buffer.
        if (!std::isfinite(w) || w < 0) w = 0;
        side = side.Normalized() * (w * 0.5f);
        Color c = Lerp(startColor, endColor, t);
        for (Vector3 v : {p + side, p - side})
            lineVertices_.insert(lineVertices_.end(), {v.x, v.y, v.z, c.r, c.g, c.b, c.a});
    }
    lineStarts_.push_back(first);
    lineCounts_.push_back(n * 2);
}

// QueryLabels uses this too, so its vertices must keep the same seven floats: position, then
// colour.
void GlRenderer::BindLineVertices() {
    glUseProgram(lineProgram_);
    glUniformMatrix4fv(lViewProj_, 1, GL_FALSE, pass_.viewProj.Data());
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(float)),
                 lineVertices_.data(), GL_STREAM_DRAW);
}

void GlRenderer::DrawLines(Engine& engine, const Camera& camera) {
    // The label test leaves its rectangles in this same buffer.
    lineVertices_.clear();
    lineStarts_.clear();
    lineCounts_.clear();
    for (const LineRenderer* line : LineRenderer::LiveInAllEngines()) {
        if (!LiveHere(*line, engine) || !camera.DrawsLayer(line->gameObject().layer)) continue;
        const int n = line->PositionCount();
        if (n < 2) continue;
        linePoints_.clear();
        for (int i = 0; i < n; ++i) linePoints_.push_back(line->WorldPosition(i));
        AddBand(linePoints_.data(), n, line->loop, line->startColor, line->endColor, line->startWidth,
                line->endWidth, false);
        ++stats_.lines;
    }
    // The twelve edges of every outlined box that has nothing of its own to draw.
    for (const OutlineFrame& frame : outlineFrames_) {
        Vector3 corner[8];
        // The bits of i choose the signs of x, y and z: corner 5 is (0.5, -0.5, 0.5) before the
        // model matrix.
        for (int i = 0; i < 8; ++i)
            corner[i] = frame.model.MultiplyPoint(
                {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
        for (int i = 0; i < 8; ++i)
            for (int axis : {1, 2, 4})
                if (!(i & axis)) {
                    // Starting only from the corner whose bit is clear takes each edge once: 8
                    // corners times 3 axes, halved, is 12.
                    const Vector3 edge[2] = {corner[i], corner[i | axis]};
                    AddBand(edge, 2, false, frame.color, frame.color, frame.width, frame.width, true);
                }
        ++stats_.outlines;
    }
    if (lineStarts_.empty()) return;
    BindLineVertices();
    // A band's winding depends on how it runs across the view, so culling could drop it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended bands still must not hide what is drawn after them.
    glDepthMask(GL_FALSE);
    // GL ES has no multi-draw: a call per band there.
    if (gles_)
        for (size_t i = 0; i < lineStarts_.size(); ++i) glDrawArrays(GL_TRIANGLE_STRIP, lineStarts_[i], lineCounts_[i]);
    else
        glMultiDrawArrays(GL_TRIANGLE_STRIP, lineStarts_.data(), lineCounts_.data(),
                          static_cast<GLsizei>(lineStarts_.size()));
    // Puts back the state that QueryLabels also leaves behind: depth writes and culling on.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace window

// Which world labels (price tags) the main camera really sees: each label's rectangle is drawn
// invisibly twice, once counting every pixel and once only those in front of the scene drawn
// so far, so a tag behind a box or a rack's back is hidden instead of drawn through it.
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/UiSystem.h"

namespace window {

using namespace platform;

namespace {

// About the width of one character of the label font, in label heights.
constexpr float kCharacterWidth = 0.55f;
// Labels stand just in front of what they name; this much of the scene in front of them still
// counts as open view.
constexpr float kPullTowardsEye = 0.03f;
// Labels smaller than this on screen cannot be read and are not drawn.
constexpr float kSmallestLabelPixels = 6;

}  // namespace

std::vector<Text*> GlRenderer::WorldLabels(Engine& engine) {
    std::vector<Text*> out;
    const UiSystem* ui = engine.GetSystem<UiSystem>();
    if (!ui) return out;
    for (Text* text : Text::LiveInAllEngines())
        if (LiveHere(*text, engine) && !text->text.empty() && !ui->CanvasOf(text->gameObject()))
            out.push_back(text);
    return out;
}

std::optional<GlRenderer::LabelSpot> GlRenderer::LabelOnScreen(const Camera& camera, const Text& text, int width,
                                                               int height) {
    const Vector3 p = camera.WorldToScreenPoint(text.gameObject().Position());
    if (p.z <= camera.NearClipPlane() || p.z > camera.FarClipPlane()) return std::nullopt;
    const float pixelsPerMetreAtOne =
        static_cast<float>(height) / (2.0f * std::tan(camera.FieldOfView() * kDeg2Rad * 0.5f));
    float pixels = text.worldHeight * pixelsPerMetreAtOne / p.z;
    if (text.printed) {
        // How squarely the face is seen: words wider than the face it is printed on would
        // stand out beside it at a slant.
        const Vector3 toCamera = (camera.gameObject().Position() - text.gameObject().Position()).Normalized();
        const float facing = Dot(text.gameObject().Forward(), toCamera);
        if (facing < kEdgeOnFacing) return std::nullopt;
        pixels *= facing;
    }
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    if (pixels < kSmallestLabelPixels || p.x < -w || p.x > 2 * w || p.y < -h || p.y > 2 * h) return std::nullopt;
    return LabelSpot{{p.x, p.y}, pixels};
}

void GlRenderer::QueryLabels(Engine& engine, const Camera& camera, int width, int height) {
    labels_.clear();
    frameLabels_ = WorldLabels(engine);
    // Only what will be drawn is worth a test: the tags of a whole store are mostly behind the
    // camera, far off or too small to read.
    std::erase_if(frameLabels_, [&](const Text* t) { return !LabelOnScreen(camera, *t, width, height); });
    stats_.labels = static_cast<int>(frameLabels_.size());
    const std::vector<Text*>& labels = frameLabels_;
    if (labels.empty()) return;
    const GameObject& eye = camera.gameObject();
    const Vector3 right = eye.Right(), up = eye.Up();
    lineVertices_.clear();
    for (const Text* text : labels) {
        const Vector3 at = text->gameObject().Position();
        const Vector3 toEye = pass_.eye - at;
        const float distance = toEye.Magnitude();
        const Vector3 centre = distance > kPullTowardsEye ? at + toEye * (kPullTowardsEye / distance) : at;
        const float h = text->worldHeight * 0.5f;
        const float w = h * kCharacterWidth * static_cast<float>(std::max<size_t>(1, text->text.size()));
        for (Vector3 v : {centre - right * w - up * h, centre + right * w - up * h,
                          centre - right * w + up * h, centre + right * w + up * h})
            lineVertices_.insert(lineVertices_.end(), {v.x, v.y, v.z, 0, 0, 0, 0});
    }
    const size_t needed = labels.size() * 2;
    if (queries_.size() < needed) {
        const size_t have = queries_.size();
        queries_.resize(needed);
        glGenQueries(static_cast<GLsizei>(needed - have), queries_.data() + have);
    }
    BindLineVertices();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    for (size_t i = 0; i < labels.size(); ++i) {
        for (int pass = 0; pass < 2; ++pass) {
            glDepthFunc(pass == 0 ? GL_ALWAYS : GL_LEQUAL);
            glBeginQuery(sampleQuery_, queries_[i * 2 + static_cast<size_t>(pass)]);
            glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(i * 4), 4);
            glEndQuery(sampleQuery_);
        }
        labels_.push_back({labels[i], queries_[i * 2], queries_[i * 2 + 1]});
    }
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

std::optional<std::vector<Text*>> GlRenderer::TakeFrameWorldLabels() {
    if (!frameLabelsFresh_) return std::nullopt;
    frameLabelsFresh_ = false;
    return std::move(frameLabels_);
}

namespace {

float ShareInFront(unsigned all, unsigned inFront) {
    GLuint total = 0, seen = 0;
    glGetQueryObjectuiv(all, GL_QUERY_RESULT, &total);
    glGetQueryObjectuiv(inFront, GL_QUERY_RESULT, &seen);
    return total > 0 ? static_cast<float>(seen) / static_cast<float>(total) : 1.0f;
}

}  // namespace

void GlRenderer::KeepLastLabelResults() {
    // Last frame is finished by now, so its answers cost no wait.
    lastVisible_.clear();
    for (LabelQuery& q : labels_) lastVisible_[q.text] = q.visible >= 0 ? q.visible : ShareInFront(q.all, q.inFront);
    labels_.clear();
}

bool GlRenderer::WorldLabelHidden(const Text& text) {
    for (LabelQuery& q : labels_) {
        if (q.text != &text) continue;
        // A frame late where last frame tested it too; a tag new to the view waits for its test.
        auto last = lastVisible_.find(&text);
        const float visible = last != lastVisible_.end() ? last->second
                              : q.visible >= 0           ? q.visible
                                                         : (q.visible = ShareInFront(q.all, q.inFront));
        // Mostly covered is hidden: a tag half behind a box edge reads as behind it.
        return visible < 0.5f;
    }
    return false;
}

}  // namespace window

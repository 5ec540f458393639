// Shadows of the store's main light: the depth of everything the main camera could see, drawn
// from the light into a square map that covers the ground in front of the camera; the lit
// shader then looks each pixel up in it. The map is drawn again only when something in it
// moved or the camera took it elsewhere. The quality preset decides hard or soft shadows, the
// player's setting whether there are any.
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderSettings.h"

namespace window {

using namespace platform;

namespace {

// The shadows cover this far ahead of the camera (or the preset's shadow distance if shorter):
// a shop is small, and a tighter map keeps the shadows of small goods sharp.
constexpr float kShadowReach = 16;
// Height of the slab of the world the map holds, above and below its centre.
constexpr float kShadowDepth = 60;
constexpr int kShadowMapSize = 1024;
// A caster that has not moved for this many frames counts as still.
// Long enough that a customer who stops at a shelf for a while is not drawn into the still map
// and out again, which would mean drawing the whole store's map twice.
constexpr uint64_t kStillFrames = 300;
constexpr uint64_t kJoinEvery = 60;
// The map's square moves in steps of this much of its width, so walking redraws it seldom.
constexpr float kShadowStep = 0.125f;

// Adds a value to a running FNV-1a hash.
void Mix(uint64_t& hash, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
}

}  // namespace

const Light* GlRenderer::ShadowLight(Engine& engine) const {
    for (const Light* l : Light::LiveInAllEngines())
        if (LiveHere(*l, engine) && l->type == LightType::Directional && l->intensity > 0 && l->castShadows)
            return l;
    return nullptr;
}

bool GlRenderer::EnsureShadowMap(int size) {
    if (shadowTexture_[0] && shadowSize_ == size) return true;
    bool complete = true;
    for (int i = 0; i < 2; ++i) {
        if (!shadowTexture_[i]) {
            glGenTextures(1, &shadowTexture_[i]);
            glGenFramebuffers(1, &shadowFbo_[i]);
        }
        glBindTexture(GL_TEXTURE_2D, shadowTexture_[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Read as plain depths: the shader compares them itself.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // Outside the map nothing is in shadow: casters are kept off its outer ring of texels
        // (DrawCasters), which the edge clamp repeats outwards; cheaper than a border colour.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_[i], 0);
        const GLenum noColour = GL_NONE;
        glDrawBuffers(1, &noColour);
        glReadBuffer(GL_NONE);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    shadowSize_ = size;
    shadowKey_ = 0;
    movedCopyCurrent_ = false;
    if (!complete) {
        if (!shadowMapFailed_)
            Log::Warning("The shadow map cannot be drawn on this OpenGL driver; no shadows");
        shadowMapFailed_ = true;
        return false;
    }
    return true;
}

void GlRenderer::DrawCasters(const DrawItem* casters, size_t count, const Matrix4x4& lightViewProj) {
    // Placed in the world here and drawn in one call, as the lit pass does; only positions.
    casterVertices_.Begin();
    for (size_t i = 0; i < count; ++i) {
        const DrawItem& caster = casters[i];
        float* out = nullptr;
        casterVertices_.Add(caster.renderer, *caster.shape, caster.model.Data(), 16, &out);
        if (!out) continue;
        for (Vector3 v : (*caster.shape)->vertices) {
            const Vector3 p = caster.model.MultiplyPoint(v);
            *out++ = p.x;
            *out++ = p.y;
            *out++ = p.z;
        }
    }
    if (casterVertices_.IndexCount() == 0) return;
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, lightViewProj.Data());
    casterVertices_.Upload();
    // The map's outer ring of texels stays clear, so lookups clamped to the edge find light.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, shadowSize_ - 2, shadowSize_ - 2);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(casterVertices_.IndexCount()), GL_UNSIGNED_INT, nullptr);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::RenderShadowMap(Engine& engine) {
    shadowQuality_ = 0;
    shadowLight_ = nullptr;
    const RenderSettings& rs = RenderSettings::Of(engine);
    const Camera* camera = Camera::Main();
    const Light* light = rs.ShadowsOn() ? ShadowLight(engine) : nullptr;
    if (!light || !camera || !LiveHere(*camera, engine) || shadowMapFailed_ || !shadowProgram_) return;
    const bool soft = rs.shadows == ShadowQuality::All;
    const int size = kShadowMapSize;
    if (!EnsureShadowMap(size)) return;

    // A square of the ground ahead of the camera, seen straight along the light. Its centre
    // moves in whole texels, so shadow edges keep still while the player walks.
    const GameObject& eye = camera->gameObject();
    const float reach = std::clamp(rs.shadowDistance, 1.0f, kShadowReach);
    const float half = reach * 0.6f;
    Vector3 ahead = eye.Forward();
    ahead.y = 0;
    ahead = ahead.SqrMagnitude() > 1e-6f ? ahead.Normalized() : Vector3::Zero();
    const Vector3 centre = eye.Position() + ahead * (reach * 0.4f);
    const Quaternion lightRotation = light->gameObject().Rotation();
    const Matrix4x4 view = Matrix4x4::View(Vector3::Zero(), lightRotation);
    Vector3 c = view.MultiplyPoint(centre);
    const float step = 2 * half * kShadowStep;
    c.x = std::round(c.x / step) * step;
    c.y = std::round(c.y / step) * step;
    c.z = std::round(c.z / step) * step;
    Matrix4x4 ortho;
    ortho.At(0, 0) = 1 / half;
    ortho.At(1, 1) = 1 / half;
    ortho.At(2, 2) = 1 / kShadowDepth;
    ortho.At(0, 3) = -c.x / half;
    ortho.At(1, 3) = -c.y / half;
    ortho.At(2, 3) = -c.z / kShadowDepth;
    const Matrix4x4 lightViewProj = ortho * view;
    // From clip space to the map's 0..1 coordinates and depth.
    Matrix4x4 toMap;
    for (int i = 0; i < 3; ++i) {
        toMap.At(i, i) = 0.5f;
        toMap.At(i, 3) = 0.5f;
    }
    shadowMatrix_ = toMap * lightViewProj;

    // Everything solid the main camera draws and the map's box holds.
    casters_.clear();
    for (const Placed& p : placed_) {
        const MeshRenderer* r = p.renderer;
        if (!r->castShadows || !camera->DrawsLayer(r->gameObject().layer)) continue;
        if (r->material && r->material->Transparent()) continue;
        DrawItem item{};
        item.model = p.model;
        const Vector3 inMap = lightViewProj.MultiplyPoint(p.center);
        const float radius = p.radius / half;
        if (std::fabs(inMap.x) > 1 + radius || std::fabs(inMap.y) > 1 + radius) continue;
        // Its square in the map, with a texel to spare for the edges the rasteriser rounds out.
        auto texel = [&](float clip, float sign) {
            const float t = (clip + sign * radius + 1) * 0.5f * static_cast<float>(size);
            return std::clamp(static_cast<int>(sign < 0 ? std::floor(t) - 1 : std::ceil(t) + 1), 0, size);
        };
        item.texels[0] = texel(inMap.x, -1);
        item.texels[1] = texel(inMap.y, -1);
        item.texels[2] = texel(inMap.x, 1);
        item.texels[3] = texel(inMap.y, 1);
        // Its outline in the map needs no more triangles than its size in texels calls for.
        const auto& shape = Mesh::ForRadiusPixels(r->GetMesh(), radius * static_cast<float>(size) * 0.5f);
        item.mesh = MeshFor(shape);
        if (!item.mesh) continue;
        item.shape = &shape;
        item.renderer = r;
        casters_.push_back(item);
    }
    // Casters that moved lately are drawn every frame over a copy of the still ones, so a
    // walking customer does not make the whole store be drawn again. Casters join the still
    // ones together, every kJoinEvery frames, so the still map is not drawn once for each.
    ++shadowFrame_;
    const bool joinNow = shadowFrame_ % kJoinEvery == 0;
    for (DrawItem& item : casters_) {
        auto [it, first] = motion_.try_emplace(item.renderer);
        Motion& m = it->second;
        item.isNew = first;
        if (first) {
            m.model = item.model;
            m.moved = shadowFrame_;
            m.still = false;
        } else if (std::memcmp(m.model.Data(), item.model.Data(), sizeof(float) * 16) != 0) {
            m.model = item.model;
            m.moved = shadowFrame_;
            m.still = false;
        } else if (joinNow && shadowFrame_ - m.moved >= kStillFrames) {
            m.still = true;
        }
        m.seen = shadowFrame_;
        item.moving = !m.still;
    }
    if (shadowFrame_ % 600 == 0)
        for (auto it = motion_.begin(); it != motion_.end();)
            it = it->second.seen + 600 < shadowFrame_ ? motion_.erase(it) : std::next(it);
    // The still casters in the same places under the same light: their map already holds them.
    auto stillKey = [&] {
        uint64_t key = 14695981039346656037ull;
        Mix(key, lightViewProj.Data(), 16 * sizeof(float));
        for (const DrawItem& item : casters_)
            if (!item.moving) {
                Mix(key, &item.mesh, sizeof item.mesh);
                Mix(key, item.model.Data(), 16 * sizeof(float));
            }
        return key;
    };
    uint64_t key = stillKey();
    // Casters new to the map join the still ones when that map is drawn anew anyway (the first
    // frame, a new light, place or scene); else they start among the moving ones, as a customer
    // walking into the map would otherwise have it drawn again part by part.
    if (key != shadowKey_ &&
        std::any_of(casters_.begin(), casters_.end(), [](const DrawItem& d) { return d.isNew; })) {
        for (DrawItem& item : casters_)
            if (item.isNew) {
                item.moving = false;
                motion_[item.renderer].still = true;
            }
        key = stillKey();
    }
    std::stable_sort(casters_.begin(), casters_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.moving != b.moving) return b.moving;
        return a.mesh < b.mesh;
    });
    const auto firstMoving = static_cast<size_t>(
        std::find_if(casters_.begin(), casters_.end(), [](const DrawItem& d) { return d.moving; }) -
        casters_.begin());
    shadowLight_ = light;
    shadowQuality_ = soft ? 2 : 1;

    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides, pushed back a little along their slope, so lit faces do not shadow themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    stats_.movingCasters = static_cast<int>(casters_.size() - firstMoving);
    if (key != shadowKey_) {
        stats_.stillShadowsDrawn = true;
        shadowKey_ = key;
        movedCopyCurrent_ = false;
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_[0]);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(casters_.data(), firstMoving, lightViewProj);
    }
    shadowMapInUse_ = 0;
    if (firstMoving < casters_.size()) {
        MendMovingMap(firstMoving, size);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_[1]);
        DrawCasters(casters_.data() + firstMoving, casters_.size() - firstMoving, lightViewProj);
        shadowMapInUse_ = 1;
    } else {
        movedCopyCurrent_ = false;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    BindShadowMap();
}

void GlRenderer::MendMovingMap(size_t firstMoving, int size) {
    // Only where last frame's moving casters were does the copy differ from the still map; a
    // copy of those squares is far less than a copy of the whole map.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, shadowFbo_[0]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_[1]);
    if (!movedCopyCurrent_) movedTexels_.assign(1, {0, 0, size, size});
    for (const auto& t : movedTexels_)
        glBlitFramebuffer(t[0], t[1], t[2], t[3], t[0], t[1], t[2], t[3], GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    movedTexels_.clear();
    for (size_t i = firstMoving; i < casters_.size(); ++i) {
        std::array<int, 4> t{casters_[i].texels[0], casters_[i].texels[1], casters_[i].texels[2],
                             casters_[i].texels[3]};
        if (t[0] >= t[2] || t[1] >= t[3]) continue;
        // The parts of one customer overlap: one square for all of them is fewer copies.
        auto overlaps = [&](const std::array<int, 4>& o) {
            return o[0] < t[2] && t[0] < o[2] && o[1] < t[3] && t[1] < o[3];
        };
        for (auto it = movedTexels_.begin(); it != movedTexels_.end();) {
            if (!overlaps(*it)) {
                ++it;
                continue;
            }
            t = {std::min(t[0], (*it)[0]), std::min(t[1], (*it)[1]), std::max(t[2], (*it)[2]),
                 std::max(t[3], (*it)[3])};
            movedTexels_.erase(it);
            it = movedTexels_.begin();
        }
        movedTexels_.push_back(t);
    }
    movedCopyCurrent_ = true;
}

void GlRenderer::BindShadowMap() {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_[shadowMapInUse_]);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace window

// What one camera sees in a frame: its matrices and view volume, the light it shares with every
// object, and the lamps each object is lit by.
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/RenderSettings.h"

namespace window {

using namespace platform;

namespace {

Vector4 Row(const Matrix4x4& m, int r) {
    return {m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)};
}

}  // namespace

void GlRenderer::ComputePass(Engine& engine, const Camera& camera, int width, int height) {
    ++passes_;
    PassValues& v = pass_;
    const GameObject& eye = camera.gameObject();
    v.eye = eye.Position();
    v.right = eye.Right();
    v.metresPerPixel = 2.0f * std::tan(camera.FieldOfView() * kDeg2Rad * 0.5f) / static_cast<float>(height);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    v.viewProj =
        Matrix4x4::Perspective(camera.FieldOfView(), aspect, camera.NearClipPlane(), camera.FarClipPlane()) *
        Matrix4x4::View(v.eye, eye.Rotation());
    Vector4 r0 = Row(v.viewProj, 0), r1 = Row(v.viewProj, 1), r2 = Row(v.viewProj, 2),
            r3 = Row(v.viewProj, 3);
    auto plane = [](Vector4 a, Vector4 b, float s) {
        Vector4 p{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        return len > 1e-9f ? Vector4{p.x / len, p.y / len, p.z / len, p.w / len} : p;
    };
    frustum_[0] = plane(r3, r0, 1);
    frustum_[1] = plane(r3, r0, -1);
    frustum_[2] = plane(r3, r1, 1);
    frustum_[3] = plane(r3, r1, -1);
    frustum_[4] = plane(r3, r2, 1);
    frustum_[5] = plane(r3, r2, -1);

    const RenderSettings& rs = RenderSettings::Of(engine);
    const float ai = rs.ambientIntensity;
    v.ambient[0] = rs.ambientLight.r * ai;
    v.ambient[1] = rs.ambientLight.g * ai;
    v.ambient[2] = rs.ambientLight.b * ai;
    v.fog = rs.fog && rs.fogEndDistance > rs.fogStartDistance;
    v.fogRange[0] = rs.fogStartDistance;
    v.fogRange[1] = rs.fogEndDistance;
    v.fogColor[0] = rs.fogColor.r;
    v.fogColor[1] = rs.fogColor.g;
    v.fogColor[2] = rs.fogColor.b;

    // The sun (and a second directional light) light everything; point lights are chosen per
    // object below, as many as the quality preset allows.
    v.dirCount = 0;
    v.pointBudget = std::clamp(rs.pixelLightCount, 0, kMaxPoint);
    points_.clear();
    // The light that casts this frame's shadows comes first: the shader shadows light 0.
    lights_.clear();
    if (shadowQuality_ > 0 && shadowLight_) lights_.push_back(shadowLight_);
    for (const Light* l : Light::LiveInAllEngines())
        if (l != shadowLight_ || shadowQuality_ == 0) lights_.push_back(l);
    v.shadow = 0;
    for (const Light* l : lights_) {
        if (!LiveHere(*l, engine) || !(l->intensity > 0)) continue;
        const float k = l->intensity;
        if (l->type == LightType::Directional) {
            if (v.dirCount == kMaxDirectional) continue;
            if (v.dirCount == 0 && l == shadowLight_) v.shadow = shadowQuality_;
            Vector3 d = l->gameObject().Forward();
            float* dd = v.dirDir + v.dirCount * 3;
            float* dc = v.dirColor + v.dirCount * 3;
            dd[0] = d.x;
            dd[1] = d.y;
            dd[2] = d.z;
            dc[0] = l->color.r * k;
            dc[1] = l->color.g * k;
            dc[2] = l->color.b * k;
            ++v.dirCount;
            continue;
        }
        if (v.pointBudget == 0 || !(l->range > 0) || points_.size() >= 255) continue;
        points_.push_back(
            {l->gameObject().Position(), l->range, {l->color.r * k, l->color.g * k, l->color.b * k}});
    }
}

void GlRenderer::ChoosePointLights(DrawItem& item, Vector3 center, float radius) const {
    // The lamps whose reach touches the object, nearest (relative to their reach) first, as in
    // any forward renderer's per-object light list: a far lamp costs the object nothing.
    item.pointCount = 0;
    float score[kMaxPoint] = {};
    const int budget = pass_.pointBudget;
    for (size_t j = 0; j < points_.size(); ++j) {
        const PointLight& l = points_[j];
        float d = Distance(center, l.position);
        if (d >= radius + l.range) continue;
        float s = std::max(0.0f, d - radius) / l.range;
        int slot;
        if (item.pointCount < budget)
            slot = item.pointCount++;
        else if (s < score[budget - 1])
            slot = budget - 1;
        else
            continue;
        item.points[slot] = static_cast<uint8_t>(j);
        score[slot] = s;
        for (; slot > 0 && score[slot - 1] > score[slot]; --slot) {
            std::swap(item.points[slot], item.points[slot - 1]);
            std::swap(score[slot], score[slot - 1]);
        }
    }
    item.pointKey = 0;
    for (int i = 0; i < item.pointCount; ++i) item.pointKey = item.pointKey * 256u + item.points[i] + 1u;
}

bool GlRenderer::Visible(Vector3 c, float radius) const {
    for (const Vector4& p : frustum_)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

}  // namespace window

// The lit pass: every mesh a camera sees, batched by shader, texture, mesh and lamps, opaque
// near to far, then see-through far to near.
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderSettings.h"
#include "window/GlShaderSources.h"

namespace window {

using namespace platform;

namespace {

// Objects smaller than this on screen (their bounding radius, in pixels) keep their edges as
// they are: the steps along them are a few pixels long, and a store's worth of small goods would
// cost more lines than everything else together.
constexpr float kSmoothedFromPixels = 12;

// Rotation times inverse scale: turns object-space normals into world space, also under
// uneven scale. Column-major, as the shaders take it.
void NormalMatrix(Quaternion rotation, Vector3 scale, float out[9]) {
    auto inv = [](float s) { return std::fabs(s) > 1e-6f ? 1.0f / s : 1e6f; };
    Vector3 c[3] = {rotation * Vector3::Right() * inv(scale.x), rotation * Vector3::Up() * inv(scale.y),
                    rotation * Vector3::Forward() * inv(scale.z)};
    for (int i = 0; i < 3; ++i) {
        out[i * 3 + 0] = c[i].x;
        out[i * 3 + 1] = c[i].y;
        out[i * 3 + 2] = c[i].z;
    }
}

// The scene goes to the rasteriser in parts, so llvmpipe's threads shade what they have while
// the main thread sends the rest: a small first part, so they start early, then parts of this
// many objects. A batch is cut where a part ends.
constexpr size_t kFirstPart = 40;
constexpr size_t kObjectsPerPart = 200;

size_t PartEnd(size_t object) {
    return object < kFirstPart ? kFirstPart : (object / kObjectsPerPart + 1) * kObjectsPerPart;
}

}  // namespace

void GlRenderer::AppendWorldVertices(DrawItem& item) {
    static const Material kDefault;
    const Material& m = item.renderer->material ? *item.renderer->material : kDefault;
    // A picture is a cell of the atlas: the material's placement is taken inside the cell.
    const float* c = item.cell;
    // What the vertices are made from: where the object stands, its texture placement, colours.
    float key[36];
    std::copy_n(item.model.Data(), 16, key);
    std::copy_n(item.normal, 9, key + 16);
    float* st = key + 25;
    st[0] = m.textureScale.x * c[2];
    st[1] = m.textureScale.y * c[3];
    st[2] = c[0] + m.textureOffset.x * c[2];
    st[3] = c[1] + m.textureOffset.y * c[3];
    const float colours[7] = {m.color.r, m.color.g, m.color.b, m.color.a, m.emission.r, m.emission.g, m.emission.b};
    std::copy_n(colours, 7, key + 29);
    float* out = nullptr;
    item.firstIndex = litVertices_.Add(item.renderer, *item.shape, key, std::size(key), &out);
    if (!out) return;
    const Mesh& mesh = **item.shape;
    const float* n = item.normal;
    for (size_t i = 0; i < mesh.vertices.size(); ++i, out += kFloatsPerWorldVertex) {
        const Vector3 p = item.model.MultiplyPoint(mesh.vertices[i]);
        const Vector3 v = mesh.normals[i];
        const Vector2 uv = mesh.uv[i];
        const float vertex[8] = {p.x,
                                 p.y,
                                 p.z,
                                 n[0] * v.x + n[3] * v.y + n[6] * v.z,
                                 n[1] * v.x + n[4] * v.y + n[7] * v.z,
                                 n[2] * v.x + n[5] * v.y + n[8] * v.z,
                                 uv.x * st[0] + st[2],
                                 uv.y * st[1] + st[3]};
        std::copy_n(vertex, 8, out);
        std::copy_n(colours, 7, out + 8);
    }
}

void GlRenderer::Draw(const DrawItem* items, int count) {
    const DrawItem& item = items[0];
    LitProgram* p = Bind(item.variant);
    if (!p) return;
    // A mirrored object turns its triangles round.
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    if (item.pointCount > 0) {
        float pos[kMaxPoint * 4], color[kMaxPoint * 3];
        for (int i = 0; i < item.pointCount; ++i) {
            const PointLight& l = points_[item.points[i]];
            pos[i * 4 + 0] = l.position.x;
            pos[i * 4 + 1] = l.position.y;
            pos[i * 4 + 2] = l.position.z;
            pos[i * 4 + 3] = 1.0f / l.range;
            std::copy_n(l.color, 3, color + i * 3);
        }
        glUniform4fv(p->pointPos, item.pointCount, pos);
        glUniform3fv(p->pointColor, item.pointCount, color);
    }
    if (item.texture) glBindTexture(GL_TEXTURE_2D, item.texture);
    litVertices_.Bind();
    // The batch's objects lie one after the other in the index buffer.
    const DrawItem& last = items[count - 1];
    const int indices = last.firstIndex + last.mesh->indexCount - item.firstIndex;
    glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(item.firstIndex) * sizeof(uint32_t)));
    stats_.drawn += count;
    ++stats_.batches;
}

void GlRenderer::PlaceRenderers(Engine& engine) {
    placed_.clear();
    for (const MeshRenderer* r : MeshRenderer::LiveInAllEngines()) {
        if (!LiveHere(*r, engine)) continue;
        const auto& mesh = r->GetMesh();
        if (!mesh || !mesh->Drawable()) continue;
        const GameObject::WorldTransform pose = r->gameObject().World();
        Placed p{r, Matrix4x4::TRS(pose.position, pose.rotation, pose.scale), pose.position, pose.scale,
                 pose.rotation, {}, 0};
        p.center = p.model.MultiplyPoint(mesh->bounds.center);
        p.radius = mesh->bounds.extents.Magnitude() *
                   std::max({std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)});
        placed_.push_back(p);
    }
}

void GlRenderer::DrawCamera(Engine& engine, const Camera& camera, int width, int height) {
    ++stats_.cameras;
    const RenderSettings& rs = RenderSettings::Of(engine);
    GLbitfield clear = GL_STENCIL_BUFFER_BIT;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox: {
            Color sky = rs.SkyColor();
            glClearColor(sky.r, sky.g, sky.b, 1);
            clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        }
        case CameraClearFlags::SolidColor: {
            Color bg = camera.backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1);
            clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        }
        case CameraClearFlags::Depth:
            clear |= GL_DEPTH_BUFFER_BIT;
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(clear);
    ComputePass(engine, camera, width, height);

    // Gather what this camera draws, then draw it grouped by shader and texture.
    opaque_.clear();
    transparent_.clear();
    for (const Placed& p : placed_) {
        const MeshRenderer* r = p.renderer;
        if (!camera.DrawsLayer(r->gameObject().layer)) continue;
        if (!Visible(p.center, p.radius)) {
            ++stats_.culled;
            continue;
        }
        DrawItem item;
        item.model = p.model;
        // Round shapes far off are drawn with fewer triangles, which the software rasterisers of
        // small machines pay for one by one.
        const float pixels = p.radius / (std::max(Distance(p.center, pass_.eye), 1e-3f) * pass_.metresPerPixel);
        const auto& shape = Mesh::ForRadiusPixels(r->GetMesh(), pixels);
        item.mesh = MeshFor(shape);
        if (!item.mesh) continue;
        item.shape = &shape;
        item.pixels = pixels;
        item.renderer = r;
        NormalMatrix(p.rotation, p.scale, item.normal);
        item.mirrored = p.scale.x * p.scale.y * p.scale.z < 0;
        const Material* m = r->material.get();
        const Sprite sprite = (m && !m->texture.empty()) ? SpriteFor(m->texture) : Sprite{};
        item.texture = sprite.texture;
        item.cell[0] = sprite.u0;
        item.cell[1] = sprite.v0;
        item.cell[2] = sprite.u1 - sprite.u0;
        item.cell[3] = sprite.v1 - sprite.v0;
        ChoosePointLights(item, p.center, p.radius);
        item.variant = Variant(item.texture != 0, pass_.fog, pass_.dirCount, item.pointCount,
                               r->receiveShadows ? pass_.shadow : 0);
        item.distance = Distance(p.position, pass_.eye);
        auto outline = outlined_.find(r);
        item.outline = outline == outlined_.end() ? nullptr : outline->second;
        (m && m->Transparent() ? transparent_ : opaque_).push_back(item);
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.variant != b.variant) return a.variant < b.variant;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        if (a.pointKey != b.pointKey) return a.pointKey < b.pointKey;
        // Near to far inside a batch, so hidden pixels fail the depth test before lighting.
        return a.distance < b.distance;
    });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    // Every object's vertices go up placed in the world, in drawing order, so a batch is one
    // plain draw: llvmpipe sets up each instance of an instanced draw anew, which cost the full
    // store more than all its vertices.
    litVertices_.Begin();
    for (DrawItem& item : opaque_) {
        AppendWorldVertices(item);
        if (smoothing_ && item.pixels >= kSmoothedFromPixels) litVertices_.AddEdges(item.mesh->edges);
    }
    for (DrawItem& item : transparent_) AppendWorldVertices(item);
    litVertices_.Upload();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    outlinedItems_.clear();
    for (const DrawItem& item : opaque_)
        if (item.outline) outlinedItems_.push_back(&item);
    // The stencil is only needed under highlighted objects, and costs every pixel while on.
    const bool stencil = !outlinedItems_.empty();
    glDisable(GL_STENCIL_TEST);
    auto sameBatch = [](const DrawItem& a, const DrawItem& b) {
        return a.variant == b.variant && a.texture == b.texture && a.mesh == b.mesh &&
               a.mirrored == b.mirrored && a.pointKey == b.pointKey && !a.outline && !b.outline;
    };
    for (size_t i = 0; i < opaque_.size();) {
        size_t j = i + 1;
        while (j < opaque_.size() && sameBatch(opaque_[i], opaque_[j])) ++j;
        if (stencil) {
            // Highlighted objects mark their whole silhouette, hidden parts included, so the
            // band drawn later never covers the object itself. Only they pay for the stencil.
            if (opaque_[i].outline) {
                glEnable(GL_STENCIL_TEST);
                glStencilFunc(GL_ALWAYS, 1, 0xFF);
                glStencilOp(GL_KEEP, GL_REPLACE, GL_REPLACE);
                glStencilMask(0xFF);
            } else {
                glDisable(GL_STENCIL_TEST);
            }
        }
        for (size_t k = i; k < j;) {
            const size_t cut = PartEnd(k), end = std::min(j, cut);
            Draw(&opaque_[k], static_cast<int>(end - k));
            if (end == cut) glFlush();
            k = end;
        }
        i = j;
    }
    if (stencil) DrawOutlines(width, height);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    DrawLines(engine, camera);
    // Labels are hidden by what is solid in front of them, not by glass.
    if (&camera == Camera::Main()) QueryLabels(engine, camera, width, height);

    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        for (const DrawItem& item : transparent_) Draw(&item, 1);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

}  // namespace window

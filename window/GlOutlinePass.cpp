// Outline highlights: which renderers are highlighted, and the band drawn around them.
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include "platform/BoxCollider.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Outline.h"

namespace window {

using namespace platform;

void GlRenderer::CollectOutlined(Engine& engine) {
    outlined_.clear();
    outlineFrames_.clear();
    for (Outline* o : Outline::LiveInAllEngines()) {
        if (!LiveHere(*o, engine) || o->DrawnWidth() <= 0 || o->color.a <= 0) continue;
        // Every renderer on the object and below it, as a highlighted shelf lights up whole.
        outlineWalk_.assign(1, &o->gameObject());
        bool any = false;
        while (!outlineWalk_.empty()) {
            GameObject* g = outlineWalk_.back();
            outlineWalk_.pop_back();
            if (!g->ActiveInHierarchy()) continue;
            for (const auto& c : g->Components())
                if (auto* r = dynamic_cast<const MeshRenderer*>(c.get()); r && r->IsActiveAndEnabled()) {
                    outlined_[r] = o;
                    any = true;
                }
            for (GameObject* child : g->Children()) outlineWalk_.push_back(child);
        }
        // Something with nothing to draw (an empty shelf row) shows the edges of its box
        // instead, so the highlight's colour still says what the aim would do.
        const GameObject& object = o->gameObject();
        const auto* box = object.GetComponent<BoxCollider>();
        if (!any && box && object.ActiveInHierarchy())
            outlineFrames_.push_back(
                {Matrix4x4::TRS(object.Position(), object.Rotation(), object.LossyScale()) *
                     Matrix4x4::TRS(box->center, Quaternion::Identity(), box->size),
                 o->color, o->DrawnWidth()});
    }
}

void GlRenderer::DrawOutlines(int width, int height) {
    glUseProgram(outlineProgram_);
    glUniformMatrix4fv(oViewProj_, 1, GL_FALSE, pass_.viewProj.Data());
    glUniform2f(oViewport_, static_cast<float>(width), static_cast<float>(height));
    glUniform3f(oCameraPos_, pass_.eye.x, pass_.eye.y, pass_.eye.z);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilMask(0x00);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const DrawItem* item : outlinedItems_) {
        glUniformMatrix4fv(oModel_, 1, GL_FALSE, item->model.Data());
        glUniformMatrix3fv(oNormalMat_, 1, GL_FALSE, item->normal);
        glUniform1f(oWidth_, item->outline->DrawnWidth());
        Color c = item->outline->color;
        glUniform4f(oColor_, c.r, c.g, c.b, c.a);
        glBindVertexArray(item->mesh->vao);
        glDrawElements(GL_TRIANGLES, item->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawn;
        ++stats_.outlines;
    }
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

}  // namespace window

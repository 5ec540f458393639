#pragma once
// How a surface looks: a colour, an optional named texture placed by offset and tiling, and an
// optional glow. Materials are shared: every renderer pointing at one changes with it, which is
// how one colour change recolours all candy of a flavour. A renderer that must differ alone
// takes its own copy (MeshRenderer::UniqueMaterial).
#include <memory>
#include <string>

#include "platform/Math.h"

namespace platform {

struct Material {
    std::string name;
    Color color = Color::White();  // alpha below 1 draws the surface see-through
    // Empty: the colour alone. A name the renderer cannot find is logged once and the colour
    // is drawn instead.
    std::string texture;
    Vector2 textureOffset{0, 0};
    Vector2 textureScale{1, 1};
    // Light the surface gives off whatever the lights do; black is none.
    Color emission = Color::Black();

    static std::shared_ptr<Material> Create(std::string name, Color color = Color::White(),
                                            std::string texture = {});
    bool Transparent() const { return color.a < 0.999f; }
};

}  // namespace platform

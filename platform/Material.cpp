/*
 * Builds a shared material from a name, colour and texture; other fields keep their header
 * defaults.
 */
#include "platform/Material.h"

namespace platform {

std::shared_ptr<Material> Material::Create(std::string name, Color color, std::string texture) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->texture = std::move(texture);
    return m;
}

}  // namespace platform

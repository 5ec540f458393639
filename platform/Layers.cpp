/*
 * Keeps one process-wide table of 32 layer names and builds bit masks from it. Lookups, renames
 * and GetMask go through Names(), so a rename affects later lookups, while masks already built
 * keep their bits.
 */
#include "platform/Layers.h"

#include <array>

#include "platform/Log.h"

namespace platform {

namespace {

std::array<std::string, Layers::kCount> DefaultNames() {
    std::array<std::string, Layers::kCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// Built on first use, so the names are ready even for a caller that runs during static
// initialisation.
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = DefaultNames();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

bool Layers::SetName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("Layer {} does not exist; layers run from 0 to {}", layer, kCount - 1);
        return false;
    }
    // An empty name gives -1 here, so clearing a layer's name passes, as does giving a layer the
    // name it already has.
    int other = NameToLayer(name);
    if (other >= 0 && other != layer) {
        Log::Error("Layer name '{}' is already used by layer {}", name, other);
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

void Layers::ResetNames() {
    Names() = DefaultNames();
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    for (std::string_view name : names) {
        int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            Log::Warning("No layer is named '{}'; the mask leaves it out", name);
            continue;
        }
        // Layer n is bit n: with the built-in names, "Default" and "UI" give 1 | 32 = 33. The
        // unsigned 1 keeps the shift well defined for layer 31.
        bits |= 1u << layer;
    }
    return LayerMask(bits);
}

}  // namespace platform

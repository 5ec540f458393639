#pragma once
// Named layers 0..31, as the scene assigns them to objects, and masks built from their names.
// The names are project settings shared by every engine in the process.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    // The layer with the name, or -1 when no layer has it (scene code checks for that).
    static int NameToLayer(std::string_view name);
    // The layer's name, empty when it has none or the number is out of range.
    static std::string LayerToName(int layer);
    // Names a layer; a bad number or a name already used by another layer is refused and logged.
    static bool SetName(int layer, std::string_view name);
    // Back to the built-in names only ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI").
    static void ResetNames();
};

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}  // NOLINT: masks and plain bits mix freely

    // Mask of the named layers; unknown names are logged and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask Everything() { return LayerMask(~0u); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // Every layer except "Ignore Raycast": what a ray hits when the caller names no layers.
    static constexpr LayerMask DefaultRaycastLayers() { return LayerMask(~(1u << Layers::kIgnoreRaycast)); }
    static constexpr LayerMask Of(int layer) {
        return layer >= 0 && layer < Layers::kCount ? LayerMask(1u << layer) : LayerMask(0u);
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < Layers::kCount && (value & (1u << layer)) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace platform

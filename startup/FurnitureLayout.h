#pragma once
// The furniture's authored data (data/furniture.json): the shape of every piece the laptop shop
// sells, the area on the delivery table where boxes appear and the no-placement zones. Checked
// against the furniture catalogue when it loads, so a piece without a shape stops the game with
// one message instead of a delivery of nothing.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/ItemData.h"
#include "platform/Math.h"

namespace startup {

enum class FurnitureKind { Rack, Decor, Rug, Roof };

struct FurniturePiece {
    std::string name;  // the catalogue entry's myName
    FurnitureKind kind = FurnitureKind::Decor;
    float width = 1, depth = 0.5f, height = 1;
    std::vector<float> rowHeights;  // racks only, lowest first
    platform::Color color;
};

struct ZoneBox {
    platform::Vector3 position, size;
};

struct FurnitureZone {
    std::string name;  // the placement controller's marker it becomes
    std::vector<ZoneBox> boxes;
};

struct FurnitureLayout {
    static constexpr const char* kFile = "furniture.json";

    ZoneBox deliveryDrop;
    std::vector<FurniturePiece> pieces;
    std::vector<FurnitureZone> zones;

    const FurniturePiece* Find(const std::string& name) const;

    static std::optional<FurnitureLayout> Load(const std::filesystem::path& file,
                                               const std::vector<core::ItemData>& furniture, std::string* error);
    static std::optional<FurnitureLayout> Parse(const std::string& text, const std::string& source,
                                                const std::vector<core::ItemData>& furniture, std::string* error);
};

}  // namespace startup

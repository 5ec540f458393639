#pragma once
// The data object the game scene's loader makes (its AllData template): the catalogue and level
// table as they were read at start, for parts that look furniture up by name.
#include <memory>

#include "core/GameContent.h"
#include "platform/Component.h"

namespace core {

class CatalogueAsset : public platform::Component {
public:
    std::shared_ptr<const GameContent> content;

    // The furniture entry with this display name, or null.
    const ItemData* FindFurniture(const std::string& myName) const;
};

}  // namespace core

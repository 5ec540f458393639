/*
 * Searches the shared content's furniture in order for an exact name; the result points into that
 * content.
 */
#include "core/CatalogueAsset.h"

namespace core {

const ItemData* CatalogueAsset::FindFurniture(const std::string& myName) const {
    if (!content) return nullptr;
    for (const ItemData& item : content->catalogue.furniture)
        if (item.myName == myName) return &item;
    return nullptr;
}

}  // namespace core

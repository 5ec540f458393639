#include "core/Catalogue.h"

#include <map>

#include "core/DataFileReader.h"

namespace core {

namespace {

using Json = DataFileReader::Json;

bool ReadNames(DataFileReader& reader, const Json& entry, ItemData& item) {
    std::string rack;
    if (!reader.String(entry, "itemRackType", rack)) return false;
    auto kind = ItemRacktypeFromText(rack);
    if (!kind) return reader.Fail("unknown fixture kind '" + rack + "'");
    item.itemRackType = *kind;
    item.rackImage = "rack_" + rack;
    return reader.String(entry, "ItemImage", item.ItemImage, false) &&
           reader.String(entry, "itemPrefab", item.itemPrefab, false) &&
           reader.String(entry, "boxPrefab", item.boxPrefab, false) &&
           reader.String(entry, "myMat", item.myMat, false) &&
           reader.String(entry, "myMesh", item.myMesh, false) &&
           reader.String(entry, "rackImage", item.rackImage, false);
}

bool ReadProduct(DataFileReader& reader, const Json& entry, size_t index, ItemData& item,
                 std::map<itemsName, size_t>& seen) {
    std::string name;
    reader.SetEntry("products[" + std::to_string(index) + "]");
    if (!reader.String(entry, "itemName", name)) return false;
    reader.SetEntry("products[" + std::to_string(index) + "] (" + name + ")");
    auto value = ItemsNameFromText(name);
    if (!value) return reader.Fail("unknown product '" + name + "'");
    if (auto it = seen.find(*value); it != seen.end())
        return reader.Fail(name + " is already listed at products[" + std::to_string(it->second) + "]");
    seen[*value] = index;
    if (static_cast<size_t>(*value) != index)
        return reader.Fail(name + " is product " + std::to_string(static_cast<int>(*value)) +
                           " and must be listed at that index");
    item.itemName = *value;
    item.myName = DisplayName(*value);
    item.ItemImage = "item_" + name;
    item.itemPrefab = "unit_" + name;
    item.boxPrefab = "box_" + name;

    std::string grid;
    if (!reader.OnlyFields(
            entry, {"itemName", "itemRackType", "gridype", "cost", "marketPrice", "maxValue", "price",
                    "maxItemsinBox", "iscartItem", "allBalls", "ItemImage", "itemPrefab",
                    "itemPrefabCottoncandy", "boxPrefab", "myMat", "myMesh", "rackImage", "myName"}) ||
        !ReadNames(reader, entry, item) || !reader.String(entry, "gridype", grid) ||
        !reader.Float(entry, "cost", item.cost) || !reader.Float(entry, "marketPrice", item.marketPrice) ||
        !reader.Float(entry, "maxValue", item.maxValue) || !reader.Float(entry, "price", item.price) ||
        !reader.Int(entry, "maxItemsinBox", item.maxItemsinBox) ||
        !reader.Bool(entry, "iscartItem", item.iscartItem, false) ||
        !reader.Strings(entry, "allBalls", item.allBalls, false) ||
        !reader.String(entry, "itemPrefabCottoncandy", item.itemPrefabCottoncandy, false) ||
        !reader.String(entry, "myName", item.myName, false))
        return false;
    auto layout = GridTypeFromText(grid);
    if (!layout) return reader.Fail("unknown slot layout '" + grid + "'");
    item.gridype = *layout;

    if (!(item.cost > 0)) return reader.Fail("'cost' must be above 0");
    if (!(item.marketPrice >= item.cost)) return reader.Fail("'marketPrice' must not be below 'cost'");
    if (!(item.maxValue >= item.marketPrice))
        return reader.Fail("'maxValue' must not be below 'marketPrice'");
    if (!(item.price > 0 && item.price <= item.maxValue))
        return reader.Fail("'price' must be above 0 and not above 'maxValue'");
    if (item.maxItemsinBox < 1 || item.maxItemsinBox > 100)
        return reader.Fail("'maxItemsinBox' must be 1 to 100");
    const bool flavour = index >= static_cast<size_t>(kFirstCandyFlavour);
    if (flavour != (item.itemRackType == ItemRacktype::Cart) || flavour != item.iscartItem)
        return reader.Fail(flavour ? "a cotton candy flavour stands on the 'Cart' with 'iscartItem' true"
                                   : "only cotton candy flavours stand on the 'Cart' or set 'iscartItem'");
    item.profit = item.price - item.cost;
    return true;
}

bool ReadFurniture(DataFileReader& reader, const Json& entry, size_t index, ItemData& item,
                   std::map<std::string, size_t>& seen) {
    reader.SetEntry("furniture[" + std::to_string(index) + "]");
    if (!reader.String(entry, "myName", item.myName)) return false;
    reader.SetEntry("furniture[" + std::to_string(index) + "] (" + item.myName + ")");
    if (item.myName.empty()) return reader.Fail("'myName' must not be empty");
    if (auto it = seen.find(item.myName); it != seen.end())
        return reader.Fail("the name is already used by furniture[" + std::to_string(it->second) + "]");
    seen[item.myName] = index;
    item.isFurniture = true;
    std::string compact;
    for (char c : item.myName)
        if (c != ' ') compact += c;
    item.ItemImage = "furniture_" + compact;
    item.itemPrefab = "furniture_" + compact;
    item.boxPrefab = "furniturebox_" + compact;
    if (!reader.OnlyFields(entry, {"myName", "isDecorItem", "itemRackType", "cost", "ItemImage", "itemPrefab",
                                   "boxPrefab", "myMat", "myMesh", "rackImage"}) ||
        !reader.Bool(entry, "isDecorItem", item.isDecorItem, false) || !ReadNames(reader, entry, item) ||
        !reader.Float(entry, "cost", item.cost))
        return false;
    if (!(item.cost > 0)) return reader.Fail("'cost' must be above 0");
    item.price = item.marketPrice = item.maxValue = item.cost;
    item.maxItemsinBox = 1;
    return true;
}

}  // namespace

std::optional<Catalogue> Catalogue::Load(const std::filesystem::path& file, std::string* error) {
    auto text = DataFileReader::ReadFile(file, error);
    if (!text) return std::nullopt;
    return Parse(*text, file.string(), error);
}

std::optional<Catalogue> Catalogue::Parse(const std::string& text, const std::string& source,
                                          std::string* error) {
    DataFileReader reader(source);
    Json document;
    const Json* products = nullptr;
    const Json* furniture = nullptr;
    auto fail = [&]() -> std::optional<Catalogue> {
        if (error) *error = reader.Error();
        return std::nullopt;
    };
    if (!reader.ParseText(text, document) ||
        !reader.OnlyFields(document, {"notes", "products", "furniture"}) ||
        !reader.Array(document, "products", products) || !reader.Array(document, "furniture", furniture))
        return fail();

    Catalogue catalogue;
    std::map<itemsName, size_t> seenProducts;
    for (size_t i = 0; i < products->size(); ++i) {
        ItemData item;
        if (!ReadProduct(reader, (*products)[i], i, item, seenProducts)) return fail();
        catalogue.products.push_back(std::move(item));
    }
    reader.SetEntry("products");
    if (catalogue.products.size() != static_cast<size_t>(kItemsNameCount)) {
        std::string missing = std::string(ItemsNameText(static_cast<itemsName>(catalogue.products.size())));
        reader.Fail("lists " + std::to_string(catalogue.products.size()) + " products, the game has " +
                    std::to_string(kItemsNameCount) +
                    (missing.empty() ? "" : "; the first missing is " + missing));
        return fail();
    }
    std::map<std::string, size_t> seenFurniture;
    for (size_t i = 0; i < furniture->size(); ++i) {
        ItemData item;
        if (!ReadFurniture(reader, (*furniture)[i], i, item, seenFurniture)) return fail();
        catalogue.furniture.push_back(std::move(item));
    }
    return catalogue;
}

}  // namespace core

/*
 * Reads the game's catalogue from JSON, checks it, and later hands its pictures to a
 * PictureLibrary. Load fetches the text and Parse reads products, furniture, fixture pictures and
 * interface pictures in that order. The helpers share one DataFileReader: SetEntry says which
 * entry is being read, a failed check leaves its message in the reader and returns false, and
 * Parse passes that message on. The first failure ends the whole load, so a caller gets either a
 * complete catalogue or none.
 */
#include "core/Catalogue.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "core/DataFileReader.h"
#include "platform/PictureLibrary.h"

namespace core {

namespace {

using Json = DataFileReader::Json;
using platform::Color;
using platform::PictureLibrary;
using platform::PictureSource;

// The colour, and the picture drawn from it: an emoji when the entry names one, else the
// colour with the entry's initials (its own, or those of its display name).
bool ReadPicture(DataFileReader& reader, const Json& entry, const std::string& displayName, Color& color,
                 PictureSource& picture) {
    // The initials start as those of the display name and are replaced only when the entry has its
    // own. The final false marks a field as optional, here and in the calls below.
    std::string emoji, initials = PictureSource::InitialsOf(displayName);
    if (!reader.Colour(entry, "color", color, false) || !reader.String(entry, "emoji", emoji, false) ||
        !reader.String(entry, "initials", initials, false))
        return false;
    // The check covers derived initials as well, and runs even when an emoji is given. "T1" passes
    // and "ABC" is too long. The cast is needed because isalnum is undefined for negative values,
    // which a plain char can hold for bytes outside ASCII.
    if (initials.empty() || initials.size() > 2 || !std::all_of(initials.begin(), initials.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0;
        }))
        return reader.Fail("'initials' must be one or two letters or digits");
    if (emoji.empty()) {
        picture = PictureSource::Initials(initials, color);
        return true;
    }
    std::u32string codePoints;
    if (!PictureSource::ParseCodePoints(emoji, codePoints))
        return reader.Fail("'emoji' must be hexadecimal code points separated by blanks, such as \"1F9F8\"");
    picture = PictureSource::Emoji(std::move(codePoints), initials, color);
    return true;
}

// A missing or empty shape means a box. The comparison is exact, so "Sphere" with a capital is
// refused.
bool ReadShape(DataFileReader& reader, const Json& entry, UnitShape& shape) {
    std::string text;
    if (!reader.String(entry, "shape", text, false)) return false;
    if (text.empty() || text == "box")
        shape = UnitShape::Box;
    else if (text == "sphere")
        shape = UnitShape::Sphere;
    else if (text == "cylinder")
        shape = UnitShape::Cylinder;
    else
        return reader.Fail("unknown 'shape' '" + text + "' (box, sphere or cylinder)");
    return true;
}

// The fields products and furniture have in common. The caller must fill in the default image and
// prefab names first, since the optional reads below replace them only where the entry gives a
// value.
bool ReadNames(DataFileReader& reader, const Json& entry, ItemData& item) {
    std::string rack;
    if (!reader.String(entry, "itemRackType", rack)) return false;
    auto kind = ItemRacktypeFromText(rack);
    if (!kind) return reader.Fail("unknown fixture kind '" + rack + "'");
    item.itemRackType = *kind;
    // The default follows from the fixture kind, so it can only be set once the kind is known, and
    // before the optional rackImage is read.
    item.rackImage = Catalogue::RackSprite(*kind);
    return reader.String(entry, "ItemImage", item.ItemImage, false) &&
           reader.String(entry, "itemPrefab", item.itemPrefab, false) &&
           reader.String(entry, "boxPrefab", item.boxPrefab, false) &&
           reader.String(entry, "myMat", item.myMat, false) &&
           reader.String(entry, "myMesh", item.myMesh, false) &&
           reader.String(entry, "rackImage", item.rackImage, false);
}

// Reads products[index] into item. The name comes first because the messages, the position check
// and the default names all depend on it; the other fields and the checks between them follow.
bool ReadProduct(DataFileReader& reader, const Json& entry, size_t index, ItemData& item,
                 std::map<itemsName, size_t>& seen) {
    std::string name;
    // The entry is first named by its index alone, so that a missing itemName can still be
    // located, and again with the name once that is read.
    reader.SetEntry("products[" + std::to_string(index) + "]");
    if (!reader.String(entry, "itemName", name)) return false;
    reader.SetEntry("products[" + std::to_string(index) + "] (" + name + ")");
    auto value = ItemsNameFromText(name);
    if (!value) return reader.Fail("unknown product '" + name + "'");
    // Tested before the position, which a repeated name would also fail. If entry 5 repeats
    // product 2, the message says it is already listed at products[2], which is more use than a
    // complaint about its index.
    if (auto it = seen.find(*value); it != seen.end())
        return reader.Fail(name + " is already listed at products[" + std::to_string(it->second) + "]");
    seen[*value] = index;
    // Keeps the list in enum order: products[i] is the product whose itemsName value is i. A new
    // product therefore needs its entry at the matching place.
    if (static_cast<size_t>(*value) != index)
        return reader.Fail(name + " is product " + std::to_string(static_cast<int>(*value)) +
                           " and must be listed at that index");
    item.itemName = *value;
    item.myName = DisplayName(*value);
    // Default names made from the enum's text, not from the display name, so changing myName
    // leaves them as they are. They must be set before ReadNames, which may replace them.
    item.ItemImage = PictureLibrary::SpriteName(name);
    item.itemPrefab = "unit_" + name;
    item.boxPrefab = "box_" + name;

    std::string grid;
    // A field outside this list is an error, so a misspelt optional field is reported instead of
    // being ignored. A new field must be added here as well as read below. The chain stops at the
    // first failure, and ReadPicture has to come after myName, whose final value gives the default
    // initials.
    if (!reader.OnlyFields(entry, {"itemName",
                                   "itemRackType",
                                   "gridype",
                                   "cost",
                                   "marketPrice",
                                   "maxValue",
                                   "price",
                                   "maxItemsinBox",
                                   "iscartItem",
                                   "allBalls",
                                   "ItemImage",
                                   "itemPrefab",
                                   "itemPrefabCottoncandy",
                                   "boxPrefab",
                                   "myMat",
                                   "myMesh",
                                   "rackImage",
                                   "myName",
                                   "emoji",
                                   "initials",
                                   "color",
                                   "shape"}) ||
        !ReadNames(reader, entry, item) || !reader.String(entry, "gridype", grid) ||
        !reader.Float(entry, "cost", item.cost) || !reader.Float(entry, "marketPrice", item.marketPrice) ||
        !reader.Float(entry, "maxValue", item.maxValue) || !reader.Float(entry, "price", item.price) ||
        !reader.Int(entry, "maxItemsinBox", item.maxItemsinBox) ||
        !reader.Bool(entry, "iscartItem", item.iscartItem, false) ||
        !reader.Strings(entry, "allBalls", item.allBalls, false) ||
        !reader.String(entry, "itemPrefabCottoncandy", item.itemPrefabCottoncandy, false) ||
        !reader.String(entry, "myName", item.myName, false) ||
        !ReadPicture(reader, entry, item.myName, item.color, item.picture) ||
        !ReadShape(reader, entry, item.unitShape))
        return false;
    auto layout = GridTypeFromText(grid);
    if (!layout) return reader.Fail("unknown slot layout '" + grid + "'");
    item.gridype = *layout;

    // Written as a negated comparison so that NaN fails too; a test for cost <= 0 would let it
    // through.
    if (!(item.cost > 0)) return reader.Fail("'cost' must be above 0");
    // Together with the next check this keeps cost <= marketPrice <= maxValue.
    if (!(item.marketPrice >= item.cost)) return reader.Fail("'marketPrice' must not be below 'cost'");
    if (!(item.maxValue >= item.marketPrice))
        return reader.Fail("'maxValue' must not be below 'marketPrice'");
    // The price may lie below the cost: with cost 4, marketPrice 6 and maxValue 9, a price of 3 is
    // accepted and gives a profit of -1.
    if (!(item.price > 0 && item.price <= item.maxValue))
        return reader.Fail("'price' must be above 0 and not above 'maxValue'");
    if (item.maxItemsinBox < 1 || item.maxItemsinBox > 100)
        return reader.Fail("'maxItemsinBox' must be 1 to 100");
    // Products from kFirstCandyFlavour onwards are the flavours. Position, fixture kind and
    // iscartItem must agree: a flavour needs both the Cart and the flag, and another product may
    // have neither.
    const bool flavour = index >= static_cast<size_t>(kFirstCandyFlavour);
    if (flavour != (item.itemRackType == ItemRacktype::Cart) || flavour != item.iscartItem)
        return reader.Fail(flavour ? "a cotton candy flavour stands on the 'Cart' with 'iscartItem' true"
                                   : "only cotton candy flavours stand on the 'Cart' or set 'iscartItem'");
    // Worked out once the price checks have passed; it is not a field of the file.
    item.profit = item.price - item.cost;
    return true;
}

// Reads furniture[index] into item. Furniture has no enum, so its name identifies it: the name
// must be present and unique, but the entries may stand in any order.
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
    // Only blanks are dropped, so "Wooden Desk" gives the prefab furniture_WoodenDesk.
    for (char c : item.myName)
        if (c != ' ') compact += c;
    item.ItemImage = PictureLibrary::SpriteName("furniture_" + compact);
    item.itemPrefab = "furniture_" + compact;
    item.boxPrefab = "furniturebox_" + compact;
    if (!reader.OnlyFields(
            entry, {"myName", "isDecorItem", "itemRackType", "cost", "ItemImage", "itemPrefab", "boxPrefab",
                    "myMat", "myMesh", "rackImage", "emoji", "initials", "color"}) ||
        !reader.Bool(entry, "isDecorItem", item.isDecorItem, false) || !ReadNames(reader, entry, item) ||
        !reader.Float(entry, "cost", item.cost) ||
        !ReadPicture(reader, entry, item.myName, item.color, item.picture))
        return false;
    if (!(item.cost > 0)) return reader.Fail("'cost' must be above 0");
    // Furniture entries have no price fields of their own; all three values equal the cost, which
    // keeps the same order as for products.
    item.price = item.marketPrice = item.maxValue = item.cost;
    item.maxItemsinBox = 1;
    return true;
}

// One picture per fixture kind (the box details show it beside the goods); a kind the file does
// not list shows its initials.
bool ReadFixturePictures(DataFileReader& reader, const Json& document, Catalogue& catalogue) {
    // Every kind gets its initials first, in enum order, so the list is complete and its index is
    // the kind's number. RegisterPictures relies on that.
    catalogue.fixturePictures.clear();
    for (int k = 0; k < kItemRacktypeCount; ++k) {
        const std::string name(ItemRacktypeText(static_cast<ItemRacktype>(k)));
        catalogue.fixturePictures.push_back(
            PictureSource::Initials(PictureSource::InitialsOf(name), {0.55f, 0.58f, 0.65f, 1}));
    }
    // The section may be left out, but if it is there it must be an array.
    if (!document.contains("fixtures")) return true;
    const Json* fixtures = nullptr;
    if (!reader.Array(document, "fixtures", fixtures)) return false;
    // The list already holds a default for each kind, so it cannot show which kinds the file has
    // named; these flags can.
    std::vector<bool> seen(kItemRacktypeCount, false);
    for (size_t i = 0; i < fixtures->size(); ++i) {
        const Json& entry = (*fixtures)[i];
        reader.SetEntry("fixtures[" + std::to_string(i) + "]");
        std::string rack;
        if (!reader.OnlyFields(entry, {"itemRackType", "emoji", "initials", "color"}) ||
            !reader.String(entry, "itemRackType", rack))
            return false;
        auto kind = ItemRacktypeFromText(rack);
        if (!kind) return reader.Fail("unknown fixture kind '" + rack + "'");
        const auto index = static_cast<size_t>(*kind);
        if (seen[index]) return reader.Fail(rack + " is listed twice");
        seen[index] = true;
        // The reference stays valid because the list no longer changes size. The colour is copied
        // from the default, so an entry without one keeps the grey.
        PictureSource& picture = catalogue.fixturePictures[index];
        Color color = picture.color;
        if (!ReadPicture(reader, entry, rack, color, picture)) return false;
    }
    return true;
}

// Pictures the panels show beside numbers and hints (the energy sign, the pointing hand).
bool ReadInterfacePictures(DataFileReader& reader, const Json& document, Catalogue& catalogue) {
    catalogue.interfacePictures.clear();
    if (!document.contains("interface")) return true;
    const Json* pictures = nullptr;
    if (!reader.Array(document, "interface", pictures)) return false;
    for (size_t i = 0; i < pictures->size(); ++i) {
        const Json& entry = (*pictures)[i];
        reader.SetEntry("interface[" + std::to_string(i) + "]");
        std::string name;
        if (!reader.OnlyFields(entry, {"name", "emoji", "initials", "color"}) ||
            !reader.String(entry, "name", name))
            return false;
        if (name.empty()) return reader.Fail("'name' must not be empty");
        // Nothing is filled in beforehand here, so a name already in the map can only come from an
        // earlier entry.
        if (catalogue.interfacePictures.count(name)) return reader.Fail(name + " is listed twice");
        // The colour an entry gets when it names none.
        Color color{0.6f, 0.6f, 0.6f, 1};
        PictureSource picture;
        if (!ReadPicture(reader, entry, name, color, picture)) return false;
        catalogue.interfacePictures[name] = picture;
    }
    return true;
}

}  // namespace

// ReadFile reports its own failure through error. The path goes on to Parse only as the source
// name for messages.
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
    // The one way out on failure. The caller may pass a null error when it does not want the
    // message.
    auto fail = [&]() -> std::optional<Catalogue> {
        if (error) *error = reader.Error();
        return std::nullopt;
    };
    if (!reader.ParseText(text, document) ||
        !reader.OnlyFields(document, {"notes", "products", "furniture", "fixtures", "interface"}) ||
        !reader.Array(document, "products", products) || !reader.Array(document, "furniture", furniture))
        return fail();

    Catalogue catalogue;
    std::map<itemsName, size_t> seenProducts;
    for (size_t i = 0; i < products->size(); ++i) {
        // A fresh item for each entry, so no optional value carries over from the one before.
        ItemData item;
        if (!ReadProduct(reader, (*products)[i], i, item, seenProducts)) return fail();
        catalogue.products.push_back(std::move(item));
    }
    // Without this the message below would be put down to the last product read.
    reader.SetEntry("products");
    if (catalogue.products.size() != static_cast<size_t>(kItemsNameCount)) {
        // Each entry has already matched its index, so the number of entries is also the number of
        // the first missing product: with 3 entries, products 0 to 2 are there and 3 is named.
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
    if (!ReadFixturePictures(reader, document, catalogue) ||
        !ReadInterfacePictures(reader, document, catalogue))
        return fail();
    return catalogue;
}

// Both the default rackImage and RegisterPictures take the name from here, so an item's fixture
// sprite matches the registered one.
std::string Catalogue::RackSprite(ItemRacktype kind) {
    return PictureLibrary::SpriteName("rack_" + std::string(ItemRacktypeText(kind)));
}

void Catalogue::RegisterPictures(PictureLibrary& library) const {
    auto add = [&](const ItemData& item) {
        // An entry whose sprite is a texture of its own keeps it.
        if (item.ItemImage.starts_with(PictureLibrary::kPrefix)) library.Add(item.ItemImage, item.picture);
    };
    for (const ItemData& item : products) add(item);
    for (const ItemData& item : furniture) add(item);
    // The index is turned back into the kind, which holds because ReadFixturePictures adds one
    // picture per kind in enum order.
    for (size_t k = 0; k < fixturePictures.size(); ++k)
        library.Add(RackSprite(static_cast<ItemRacktype>(k)), fixturePictures[k]);
    for (const auto& [name, picture] : interfacePictures)
        library.Add(PictureLibrary::SpriteName(name), picture);
}

}  // namespace core

// The furniture's data file: every piece the catalogue sells needs a shape, and a bad entry is
// named in one message.
#include <gtest/gtest.h>

#include "core/GameContent.h"
#include "platform/ContentFolder.h"
#include "startup/FurnitureLayout.h"

namespace {

using startup::FurnitureLayout;

// Checks the furniture layout from both sides: the shipped file is loaded against the shipped
// catalogue, and short faulty JSON texts are parsed against a catalogue of one item. The helper
// here builds that small catalogue from names, setting just the name and the furniture flag. Load
// and Parse both take the list of sold furniture, because a sold item without a shape and a shape
// nobody sells are both refused. A refusal is a false result with its reason in the error string.
std::vector<core::ItemData> Furniture(std::initializer_list<const char*> names) {
    std::vector<core::ItemData> items;
    for (const char* name : names) {
        core::ItemData item;
        item.myName = name;
        item.isFurniture = true;
        items.push_back(item);
    }
    return items;
}

TEST(FurnitureLayoutTest, TheShippedFileCoversTheShippedCatalogue) {
    std::string error;
    auto content = core::GameContent::Load(&error);
    ASSERT_TRUE(content) << error;
    // The catalogue has to load first, as its furniture list is what the layout is measured
    // against. The fatal assertions keep a failed load from being dereferenced.
    auto layout = FurnitureLayout::Load(platform::ContentFolder::File(FurnitureLayout::kFile),
                                        content->catalogue.furniture, &error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->pieces.size(), content->catalogue.furniture.size());
    EXPECT_GT(layout->deliveryDrop.position.y, 1.2f) << "above the delivery table's top";
}

TEST(FurnitureLayoutTest, BadEntriesAreNamed) {
    const std::string drop = R"("deliveryDrop": {"position": [0, 1.5, 0], "size": [1, 0, 1]})";
    const std::string rack = R"({"name": "Rack", "kind": "rack", "width": 1, "depth": 0.5, "height": 2, "rowHeights": [0.2, 0.8], "color": [1, 1, 1]})";
    // Each pair is a whole file's text and a part of the message it must give. The row heights
    // case swaps the good rack's 0.2 and 0.8, so they fall instead of rising. The size of 1e39 is
    // also beyond what a float can hold, about 3.4e38, and must still end in the range message.
    const std::pair<std::string, std::string> cases[] = {
        {"{" + drop + R"(, "pieces": [], "zones": []})", "no shape for the catalogue's 'Rack'"},
        {"{" + drop + R"(, "pieces": [)" + rack + "," + rack + R"(], "zones": []})", "listed twice"},
        {"{" + drop + R"(, "pieces": [{"name": "Rack", "kind": "boat", "width": 1, "depth": 1, "height": 1, "color": [1, 1, 1]}], "zones": []})",
         "unknown piece kind 'boat'"},
        {"{" + drop + R"(, "pieces": [{"name": "Rack", "kind": "rack", "width": 1, "depth": 0.5, "height": 2, "rowHeights": [0.8, 0.2], "color": [1, 1, 1]}], "zones": []})",
         "row heights"},
        {"{" + drop + R"(, "pieces": [{"name": "Chair", "kind": "decor", "width": 1, "depth": 1, "height": 1, "color": [1, 1, 1]}], "zones": []})",
         "sells no furniture named 'Chair'"},
        {R"({"pieces": [], "zones": []})", "'deliveryDrop' is missing"},
        // Out of the range a store has: paid boxes must not appear a thousand kilometres away.
        {R"({"deliveryDrop": {"position": [1e9, 1.5, 0], "size": [1, 0, 1]}, "pieces": [)" + rack + R"(], "zones": []})",
         "'position' must hold numbers within 100 of zero"},
        {R"({"deliveryDrop": {"position": [0, 1.5, 0], "size": [1, 0, 1e39]}, "pieces": [)" + rack + R"(], "zones": []})",
         "'size' must hold numbers within 200 of zero"},
        {"{" + drop + R"(, "pieces": [)" + rack + R"(], "zones": [{"name": "notPlacementHere", "boxes": [{"position": [0, -500, 0], "size": [1, 1, 1]}]}]})",
         "'position' must hold numbers within 100"},
        {"{" + drop + R"(, "pieces": [{"name": "Rack", "kind": "rack", "width": 50, "depth": 0.5, "height": 2, "rowHeights": [0.2, 0.8], "color": [1, 1, 1]}], "zones": []})",
         "at most 10 m"},
        {"{" + drop + R"(, "pieces": [{"name": "Rack", "kind": "rack", "width": 1, "depth": 0.5, "height": 2, "rowHeights": [0.2, 0.8], "color": [3, 1, -1]}], "zones": []})",
         "'color' must hold numbers"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(FurnitureLayout::Parse(text, "furniture.json", Furniture({"Rack"}), &error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
        // The name handed to Parse is just a label here, since the text is passed directly, but
        // every message must carry it.
        EXPECT_NE(error.find("furniture.json"), std::string::npos) << error;
    }
}

}  // namespace

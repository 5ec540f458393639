// The authored catalogue and level table: the shipped files are sound, and every kind of
// mistake in them is one message naming the file, the entry and the field.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "core/Catalogue.h"
#include "core/GameContent.h"
#include "core/ItemData.h"
#include "core/ItemRacktype.h"
#include "core/ItemsName.h"
#include "core/LevelData.h"
#include "platform/ContentFolder.h"
#include "platform/Files.h"
#include "platform/PictureLibrary.h"
#include "platform/Prefs.h"

using namespace core;
using Json = nlohmann::ordered_json;

namespace {

// Gives the caller its own parsed copy, so a test can break an entry without touching the file on
// disk. The ordered JSON type keeps the keys in file order when the document is dumped again. Text
// that does not parse throws, which fails the calling test.
Json ShippedJson(const char* file) {
    std::ifstream in(platform::ContentFolder::File(file));
    return Json::parse(in);
}

TEST(ShippedContent, EveryProductSitsAtItsIndexAndTheShopListsThirtyThree) {
    std::string error;
    auto content = GameContent::Load(&error);
    ASSERT_TRUE(content) << error;
    const auto& products = content->catalogue.products;
    // Has to stop the test on a mismatch, because the loops below index up to 37.
    ASSERT_EQ(products.size(), 38u);
    // The position in the list must equal the enum value, so a product can be looked up by its
    // itemName without a search.
    for (size_t i = 0; i < products.size(); ++i) EXPECT_EQ(static_cast<size_t>(products[i].itemName), i);
    // The last five products, 33 to 37, are the cart flavours checked below; taking them off the
    // 38 leaves the 33 of the test's name.
    EXPECT_EQ(products.size() - 5, 33u);
    for (size_t i = 33; i < 38; ++i) {
        EXPECT_TRUE(products[i].iscartItem);
        EXPECT_EQ(products[i].itemRackType, ItemRacktype::Cart);
    }
    EXPECT_FALSE(content->catalogue.furniture.empty());
    for (const auto& f : content->catalogue.furniture) EXPECT_TRUE(f.isFurniture) << f.myName;
}

TEST(ShippedContent, EveryEntryAndFixtureKindHasAPictureUnderItsSprite) {
    std::string error;
    auto content = GameContent::Load(&error);
    ASSERT_TRUE(content) << error;
    platform::PictureLibrary library;
    // The library starts empty, so the lookups below can find just what the catalogue registers
    // here.
    content->catalogue.RegisterPictures(library);
    // Shared by products and furniture, so a shelf that reuses a product's sprite name is caught
    // as well.
    std::set<std::string> sprites;
    auto check = [&](const ItemData& item, const std::string& who) {
        const platform::PictureSource* picture = library.Find(item.ItemImage);
        // A failed ASSERT inside the lambda leaves the lambda and not the test, so the remaining
        // entries are still checked.
        ASSERT_NE(picture, nullptr) << who << " " << item.ItemImage;
        EXPECT_EQ(picture->kind, platform::PictureKind::Emoji) << who;
        EXPECT_FALSE(picture->initials.empty()) << who;
        // The insert reports false when the name is already in the set. Rack images are not put in
        // it: several entries may show the same fixture, so those only have to exist.
        EXPECT_TRUE(sprites.insert(item.ItemImage).second) << who << " shares its picture";
        EXPECT_NE(library.Find(item.rackImage), nullptr) << who << " " << item.rackImage;
    };
    for (const ItemData& p : content->catalogue.products) check(p, std::string(ItemsNameText(p.itemName)));
    for (const ItemData& f : content->catalogue.furniture) check(f, f.myName);
    // One product for each unit shape, as a sample that the shapes are read from the file and not
    // left at one default.
    EXPECT_EQ(content->catalogue.products[3].unitShape, UnitShape::Sphere);
    EXPECT_EQ(content->catalogue.products[4].unitShape, UnitShape::Cylinder);
    EXPECT_EQ(content->catalogue.products[0].unitShape, UnitShape::Box);
}

TEST(CataloguePictures, AnEntryWithoutEmojiShowsItsColourAndInitials) {
    Json document = ShippedJson("catalogue.json");
    // Product 2 is Aqua_Men. With its emoji gone and no initials given, the picture falls back to
    // letters taken from the name: A and M.
    Json& aqua = document["products"][2];
    aqua.erase("emoji");
    aqua["color"] = {0.2, 0.4, 0.6};
    document["products"][5].erase("emoji");
    // Initials written in the entry win over those from the name; "G5" could not come out of
    // Gurby.
    document["products"][5]["initials"] = "G5";
    std::string error;
    auto catalogue = Catalogue::Parse(document.dump(), "catalogue.json", &error);
    ASSERT_TRUE(catalogue) << error;
    const platform::PictureSource& picture = catalogue->products[2].picture;
    EXPECT_EQ(picture.kind, platform::PictureKind::Initials);
    EXPECT_EQ(picture.initials, "AM");
    // The colour list is read as red, green, blue, so the third number, 0.6, is blue. The next
    // check sees the same list in the product's own colour, where green is 0.4.
    EXPECT_FLOAT_EQ(picture.color.b, 0.6f);
    EXPECT_FLOAT_EQ(catalogue->products[2].color.g, 0.4f);
    EXPECT_EQ(catalogue->products[5].picture.initials, "G5");
    // Product 0 was not edited and keeps its emoji, read from hexadecimal text into a single code
    // point.
    EXPECT_EQ(catalogue->products[0].picture.codePoints, std::u32string(U"\U0001F9F8"));
}

TEST(ShippedContent, AFirstLicenceBoxIsAFairShareOfTheFirstRunCash) {
    std::string error;
    auto content = GameContent::Load(&error);
    ASSERT_TRUE(content) << error;
    for (int i = 0; i < 5; ++i) {
        // The first five products are the ones measured, and both bounds are inclusive. The index
        // is printed on failure, so one run names each product that is out of range.
        const float box = content->catalogue.products[static_cast<size_t>(i)].BoxCost();
        EXPECT_GE(box, 10.0f) << i;
        EXPECT_LE(box, 25.0f) << i;
    }
}

TEST(ShippedContent, TheLevelTableMatchesTheObjectiveAndTheLicenceLabels) {
    std::string error;
    auto content = GameContent::Load(&error);
    ASSERT_TRUE(content) << error;
    const LevelData& levels = content->levels;
    EXPECT_EQ(levels.At(0).MaximumNoOfCustomers, 5);
    // Licence i is obtainable from the level its label names (counted from 1).
    const int firstLevelOf[] = {0, 1, 2, 5, 8};
    // Two neighbouring rows pin down each unlock. For licence 3 the table gives 5: row 4 must
    // still hold a LicenseNo of 3 or less and row 5 one above 3. Licence 0 is skipped because no
    // row comes before row 0.
    for (int licence = 1; licence < 5; ++licence) {
        EXPECT_LE(levels.At(firstLevelOf[licence] - 1).LicenseNo, licence) << licence;
        EXPECT_GT(levels.At(firstLevelOf[licence]).LicenseNo, licence) << licence;
    }
    EXPECT_EQ(levels.At(28).expensionNo, 8);
    // Beyond the table the last row holds.
    EXPECT_EQ(&levels.At(1000), &levels.levelDetailss.back());
    // A negative level gives the first row. Comparing addresses also shows that At hands out the
    // row in the table itself and not a copy.
    EXPECT_EQ(&levels.At(-3), &levels.levelDetailss.front());
}

TEST(ItemNames, PriceKeysKeepTheUnderscoresAndLabelsArePadded) {
    EXPECT_EQ(PriceKey(itemsName::IceCream_choco), "priceIceCream_choco");
    EXPECT_EQ(DisplayName(itemsName::Teddy_Bears), "Teddy Bears");
    EXPECT_EQ(ItemsNameText(itemsName::Candy_MixFruits), "Candy_MixFruits");
    // The last product is 37, so 38 is one past the end and must give empty text instead of
    // reading beyond the names.
    EXPECT_EQ(ItemsNameText(static_cast<itemsName>(38)), "");
    struct Case {
        ItemRacktype kind;
        const char* label;
    };
    // A short label is exactly six characters, with underscores shown as spaces. "Plush" gets one
    // space and "Cart" two, "SemiRack" is cut to "SemiRa", and "Glass Display" is cut right after
    // its space.
    for (const Case& c : {Case{ItemRacktype::Plush, "Plush "}, Case{ItemRacktype::Glass_Display, "Glass "},
                          Case{ItemRacktype::SemiRack, "SemiRa"}, Case{ItemRacktype::Fridge, "Fridge"},
                          Case{ItemRacktype::Cart, "Cart  "}})
        EXPECT_EQ(ShortLabel(c.kind), c.label);
}

TEST(ItemNames, UpdateProfitStoresThePriceUnderTheProductsKey) {
    platform::Prefs prefs;
    // Items store prices through the current Prefs, so a local one is put in place and the test
    // starts with no stored price.
    platform::Prefs::SetCurrent(&prefs);
    ItemData item;
    item.itemName = itemsName::IceCream_choco;
    item.cost = 3;
    item.price = 4.5f;
    // Does two things at once: profit becomes 4.5 - 3 = 1.5, and the price is stored under the
    // product's key.
    item.UpdateProfit();
    EXPECT_FLOAT_EQ(item.profit, 1.5f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("priceIceCream_choco"), 4.5f);
    ItemData again = item;
    // Zeroed so that the 4.5 checked below can only have come from the store, not from the copied
    // item.
    again.price = 0;
    again.LoadStoredPrice();
    EXPECT_FLOAT_EQ(again.price, 4.5f);
    // The local Prefs dies at the end of this test, so the current pointer must be cleared before
    // that.
    platform::Prefs::SetCurrent(nullptr);
}

// One authoring mistake: an edit that breaks a sound document and the message it must cause. The
// name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BadCatalogue {
    const char* name;
    std::function<void(Json&)> edit;
    const char* expected;  // part of the one error line
};

class BadCatalogueTest : public ::testing::TestWithParam<BadCatalogue> {};

TEST_P(BadCatalogueTest, IsRefusedWithTheFileTheEntryAndTheProblem) {
    // Parsed anew for each case, so edits do not add up and the one under test is the only
    // mistake.
    Json document = ShippedJson("catalogue.json");
    GetParam().edit(document);
    std::string error;
    // The document is handed over as text; the path given here serves as the label that the
    // message must begin with.
    EXPECT_FALSE(Catalogue::Parse(document.dump(), "data/catalogue.json", &error));
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // check.
    EXPECT_EQ(error.rfind("data/catalogue.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Some cases also fix which problem is named first. Calling product 6 Gurby is both a duplicate
// and a wrong index, and the duplicate must be reported. WrongIndex swaps two names so that
// nothing is listed twice, and the earlier entry, 1, is named. MissingProduct removes the last
// entry, so the list is short without shifting the others. "D83D" is valid hexadecimal but half of
// a surrogate pair, so it is no character on its own.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadCatalogueTest,
    ::testing::Values(
        BadCatalogue{"MissingProduct", [](Json& d) { d["products"].erase(37); },
                     "products: lists 37 products, the game has 38; the first missing is Candy_MixFruits"},
        BadCatalogue{"Duplicate", [](Json& d) { d["products"][6]["itemName"] = "Gurby"; },
                     "products[6] (Gurby): Gurby is already listed at products[5]"},
        BadCatalogue{"WrongIndex",
                     [](Json& d) { std::swap(d["products"][1]["itemName"], d["products"][2]["itemName"]); },
                     "products[1] (Aqua_Men): Aqua_Men is product 2"},
        BadCatalogue{"UnknownProduct", [](Json& d) { d["products"][3]["itemName"] = "Kites"; },
                     "products[3] (Kites): unknown product 'Kites'"},
        BadCatalogue{"MissingField", [](Json& d) { d["products"][4].erase("cost"); },
                     "products[4] (Orange_Juice): the field 'cost' is missing"},
        BadCatalogue{"Typo", [](Json& d) { d["products"][0]["csot"] = 1; },
                     "products[0] (Teddy_Bears): unknown field 'csot'"},
        BadCatalogue{"NegativeCost", [](Json& d) { d["products"][7]["cost"] = -1; },
                     "products[7] (TrackSet): 'cost' must be above 0"},
        BadCatalogue{"PriceAboveMax", [](Json& d) { d["products"][8]["price"] = 1000; },
                     "products[8] (Play_Home): 'price' must be above 0 and not above 'maxValue'"},
        BadCatalogue{"EmptyBox", [](Json& d) { d["products"][9]["maxItemsinBox"] = 0; },
                     "'maxItemsinBox' must be 1 to 100"},
        BadCatalogue{"WrongType", [](Json& d) { d["products"][10]["maxItemsinBox"] = "eight"; },
                     "products[10] (Operation_game): 'maxItemsinBox' must be a whole number"},
        BadCatalogue{"UnknownRack", [](Json& d) { d["products"][11]["itemRackType"] = "Shelf"; },
                     "unknown fixture kind 'Shelf'"},
        BadCatalogue{"UnknownGrid", [](Json& d) { d["products"][12]["gridype"] = "Grid99"; },
                     "unknown slot layout 'Grid99'"},
        BadCatalogue{"GoodsOnTheCart", [](Json& d) { d["products"][0]["itemRackType"] = "Cart"; },
                     "only cotton candy flavours stand on the 'Cart'"},
        BadCatalogue{"FurnitureTwice",
                     [](Json& d) { d["furniture"][1]["myName"] = d["furniture"][0]["myName"]; },
                     "furniture[1] (Plush Shelf): the name is already used by furniture[0]"},
        BadCatalogue{"NoProducts", [](Json& d) { d.erase("products"); }, "the list 'products' is missing"},
        BadCatalogue{"EmojiNotHex", [](Json& d) { d["products"][13]["emoji"] = "cube"; },
                     "products[13] (Rubiks_Cube): 'emoji' must be hexadecimal code points"},
        BadCatalogue{"EmojiNotACharacter", [](Json& d) { d["products"][14]["emoji"] = "D83D"; },
                     "products[14] (Monkey): 'emoji' must be hexadecimal code points"},
        BadCatalogue{"ColourOutOfRange",
                     [](Json& d) {
                         // Only the first value is out of range; the zeros sit on the allowed
                         // lower bound.
                         d["products"][15]["color"] = {1.5, 0, 0};
                     },
                     "products[15] (Yo_Yos): 'color' values must lie between 0 and 1"},
        BadCatalogue{"LongInitials", [](Json& d) { d["furniture"][2]["initials"] = "SRK"; },
                     "furniture[2] (Semi Rack): 'initials' must be one or two letters or digits"},
        BadCatalogue{"UnknownShape", [](Json& d) { d["products"][16]["shape"] = "cone"; },
                     "products[16] (Nerf_guns): unknown 'shape' 'cone'"},
        BadCatalogue{"FixtureKindTwice",
                     [](Json& d) { d["fixtures"][1]["itemRackType"] = d["fixtures"][0]["itemRackType"]; },
                     "fixtures[1]: Plush is listed twice"}),
    [](const ::testing::TestParamInfo<BadCatalogue>& p) { return p.param.name; });

// The counterpart for the level table. Here the expected text has to follow the file name
// directly, where the catalogue cases accept it anywhere in the message.
struct BadLevels {
    const char* name;
    std::function<void(Json&)> edit;
    const char* expected;
};

class BadLevelsTest : public ::testing::TestWithParam<BadLevels> {};

TEST_P(BadLevelsTest, IsRefusedWithTheFileTheRowAndTheProblem) {
    Json document = ShippedJson("levels.json");
    GetParam().edit(document);
    std::string error;
    EXPECT_FALSE(LevelData::Parse(document.dump(), "data/levels.json", &error));
    // File name and expected text are searched as one string, so a message with anything between
    // the two fails.
    EXPECT_NE(error.find(std::string("data/levels.json: ") + GetParam().expected), std::string::npos)
        << error;
}

// The licence cases work against the unlock rows 1, 2, 5 and 8. A LicenseNo of 4 in row 3 is a
// rise on a row without a reward, while 4 in row 8 is too low, since that row must go above 4.
// "NotJson" dumps as a quoted string, which is valid JSON, so it tests the demand for an object
// and not the syntax check.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadLevelsTest,
    ::testing::Values(
        BadLevels{"FirstDayTarget", [](Json& d) { d["levelDetailss"][0]["MaximumNoOfCustomers"] = 6; },
                  "levelDetailss[0]: level 0 must ask for 5 customers"},
        BadLevels{"LicenceTooEarly", [](Json& d) { d["levelDetailss"][3]["LicenseNo"] = 4; },
                  "levelDetailss[3]: 'LicenseNo' may only rise at the licence reward levels"},
        BadLevels{"LicenceMissing", [](Json& d) { d["levelDetailss"][8]["LicenseNo"] = 4; },
                  "levelDetailss[8]: level 8 rewards a licence"},
        BadLevels{"ExpansionMissing", [](Json& d) { d["levelDetailss"][10]["expensionNo"] = 3; },
                  "levelDetailss[10]: level 10 rewards an expansion"},
        BadLevels{"RowOutOfOrder", [](Json& d) { d["levelDetailss"][2]["LevelNo"] = 7; },
                  "levelDetailss[2]: 'LevelNo' is 7, the row's level is 2"},
        BadLevels{"NoCustomers", [](Json& d) { d["levelDetailss"][4]["MaximumNoOfCustomers"] = 0; },
                  "levelDetailss[4]: 'MaximumNoOfCustomers' must be at least 1"},
        BadLevels{"Empty", [](Json& d) { d["levelDetailss"] = Json::array(); }, "the level table is empty"},
        BadLevels{"NotJson", [](Json& d) { d = "oops"; }, "the file must hold a JSON object"}),
    [](const ::testing::TestParamInfo<BadLevels>& p) { return p.param.name; });

TEST(ContentFiles, AMissingOrCutFileNamesTheFile) {
    namespace fs = std::filesystem;
    // The process id keeps test programs that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("toystore-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Must be read before SetPath, after which Path would name the temporary folder and there
    // would be nothing to copy from.
    const fs::path shipped = platform::ContentFolder::Path();
    platform::ContentFolder::SetPath(dir);
    std::string error;
    // The folder is still empty, so several files are missing; the catalogue is the one that must
    // be named.
    EXPECT_FALSE(GameContent::Load(&error));
    EXPECT_NE(error.find((dir / "catalogue.json").string() + ": the file is missing"), std::string::npos)
        << error;

    // With a sound catalogue in place, loading gets as far as the level table, which is cut off in
    // the middle of its list.
    fs::copy_file(shipped / "catalogue.json", dir / "catalogue.json");
    platform::Files::WriteAllText(dir / "levels.json", "{\"levelDetailss\": [");
    EXPECT_FALSE(GameContent::Load(&error));
    EXPECT_NE(error.find((dir / "levels.json").string() + ": not valid JSON"), std::string::npos) << error;
    // An empty path drops the override, so the tests that follow read the shipped files again.
    platform::ContentFolder::SetPath({});
    fs::remove_all(dir);
}

// Text that once took the whole game down (an uncaught exception, a stack overflow) is one
// more broken file: refused with the file's name, the start stops with exit code 2.
TEST(ContentFiles, NumbersBeyondADoubleAndDeepNestingAreRefusedLikeAnyBrokenFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("toystore-content-deep-" + std::to_string(::getpid()));
    const fs::path shipped = platform::ContentFolder::Path();
    // Takes the text by value, so the shipped text stays whole for the next case. If the searched
    // text is not there, find gives npos and replace throws, so a change to the shipped numbers
    // fails the test instead of quietly running it on an unbroken file.
    auto replaceFirst = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string catalogue = *platform::Files::ReadAllText(shipped / "catalogue.json");
    const std::string levels = *platform::Files::ReadAllText(shipped / "levels.json");
    // The brackets balance, 100000 of each, so the depth is the only thing wrong with the text.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* what;
        const char* file;
        std::string text;
        const char* problem;
    };
    // The largest double is about 1.8e308, so 1e400 is well-formed JSON that no double can hold;
    // the negative case covers the other end. Deep nesting is tried both inside a field and as the
    // whole document.
    const Case cases[] = {
        {"a cost beyond a double", "catalogue.json",
         replaceFirst(catalogue, "\"cost\": 1.5", "\"cost\": 1e400"), "beyond what a double can hold"},
        {"a negative one", "catalogue.json", replaceFirst(catalogue, "\"cost\": 1.5", "\"cost\": -1e400"),
         "beyond what a double can hold"},
        {"deep nesting in a field", "levels.json",
         replaceFirst(levels, "\"MaximumNoOfCustomers\": 5", "\"MaximumNoOfCustomers\": " + deep),
         "nests deeper than"},
        {"a deep document", "catalogue.json", deep, "nests deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilt for each case, or the file broken by the case before would still be there and be
        // reported instead.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A full set is copied and then one file is overwritten, so a complaint about a missing
        // file cannot stand in for the expected one.
        for (const char* file : {"catalogue.json", "levels.json", "interior.json", "store_layout.json"})
            fs::copy_file(shipped / file, dir / file);
        // If the write failed, the folder would hold sound content and the checks below would
        // mislead, so the test stops here.
        ASSERT_TRUE(platform::Files::WriteAllText(dir / c.file, c.text));
        platform::ContentFolder::SetPath(dir);
        std::string error;
        EXPECT_FALSE(GameContent::Load(&error));
        platform::ContentFolder::SetPath({});
        EXPECT_EQ(error.rfind((dir / c.file).string() + ": not valid JSON", 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // The parser's message must come out without a line break, so that one problem stays one
        // line in the output.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        // Runs the real game on the same broken folder, to see that the start handles the refusal
        // too. The environment variable is set for this command alone, and the game's data goes
        // into the temporary folder, which is deleted at the end.
        const std::string run = "TOYSTORE_CONTENT_DIR=" + dir.string() + " " + TOYSTORE_BIN +
                                " --headless --seconds 1 --data-dir " + (dir / "data").string() +
                                " 2>/dev/null";
        const int status = std::system(run.c_str());
        // The result of system is a wait status, not an exit code, so it has to be unpacked. Where
        // a shell stays in between, a game killed by a signal shows up as 128 plus the signal
        // number, such as 139 for a segmentation fault, and the check for 2 catches that.
        ASSERT_TRUE(WIFEXITED(status)) << "the game died";
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
    fs::remove_all(dir);
}

}  // namespace

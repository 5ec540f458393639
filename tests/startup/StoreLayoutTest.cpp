// The store of the game scene as its layout file makes it: every target the aim dispatches on,
// shelf rows with a slot layout for every GridType, starter boxes that are one-time; a bad
// layout file stops the start with one message; and the bot's first and returning runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "customers/CottonCandyBuilder.h"
#include "core/GameManager.h"
#include "day/ShopNameManager.h"
#include "core/GridType.h"
#include "core/ItemsName.h"
#include "platform/ContentFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/FirstPersonController.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/PictureLibrary.h"
#include "platform/Text.h"
#include "runner/HeadlessRun.h"
#include "runner/Script.h"
#include "shopfloor/CheckIsDestoy.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/ObjectCountinBox.h"
#include "shopfloor/SetPriceElement.h"
#include "shopfloor/ShelfDetails.h"
#include "shopfloor/ShelfRowBuilder.h"
#include "startup/StoreLayout.h"
#include "tests/support/GameWorld.h"

using namespace platform;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using shopfloor::LevelManager;
using shopfloor::ShelfDetails;

namespace {

// Parsed as ordered_json, so an edited copy dumps its keys in the order they were read. The path
// goes through ContentFolder, so call this while the folder holds a layout file: the text is
// dereferenced without a check.
Json ShippedLayout() {
    return Json::parse(*Files::ReadAllText(ContentFolder::File(startup::StoreLayout::kFile)));
}

// The lookups go through the running harness at each call. What they return belongs to that
// engine, so after harness.reset() and a new start a test has to look its objects up again instead
// of keeping old pointers.
class StoreLayoutTest : public testworld::GameWorld {
protected:
    Engine& engine() { return harness->engine(); }
    // A linear search by object name. The first match wins, and null means that no row has the
    // name, which is why tests assert on it before they read the row.
    ShelfDetails* Row(const std::string& name) {
        for (ShelfDetails* shelf : engine().FindObjectsOfType<ShelfDetails>(true))
            if (shelf->gameObject().name == name) return shelf;
        return nullptr;
    }
    // The goods counter of the box with that name, or null when the box is gone.
    shopfloor::ObjectCountinBox* GoodsIn(const char* boxName) {
        GameObject* box = engine().Find(boxName);
        return box ? box->GetComponentInChildren<shopfloor::ObjectCountinBox>() : nullptr;
    }
    // Plays a script from the first scene on; the number of failed lines.
    int PlayFromTheFirstScene(const std::string& text) {
        // Open() comes first because a test may have just dropped its harness. The save on disk
        // stays, so calling this again after harness.reset() plays a restart of the same device.
        Open().engine().LoadScene(startup::FirstSceneName());
        harness->Step();
        runner::ScriptError error{};
        auto script = runner::Script::Parse(text, &error);
        EXPECT_TRUE(script) << error.line << ": " << error.message;
        // A script that does not parse counts as one failed line, so a caller that expects 0 fails
        // as well and nothing dereferences an empty script.
        return script ? harness->Play(*script) : 1;
    }
};

// Checks the loaded scene in one pass: tags, rows, catalogue, controller references and last the
// starter boxes, since that step moves time on by 2.5 seconds. The expectations are mostly
// non-fatal, so one run reports several gaps.
TEST_F(StoreLayoutTest, TheStoreHasEveryTargetTheAimDispatchesOnAndEveryFixtureKindTheFirstLicencesNeed) {
    StartGameScene();
    for (const char* tag : {LevelManager::kTagCheckout, LevelManager::kTagTrash, LevelManager::kTagLaptop,
                            LevelManager::kTagShelf, LevelManager::kTagBoard, LevelManager::kTagBox,
                            LevelManager::kTagRewardBox})
        EXPECT_FALSE(engine().FindGameObjectsWithTag(tag).empty()) << "nothing tagged " << tag;

    // The aim sees rows, boxes and the store's furniture, never a fixture's body around its rows.
    const LevelManager& aim = *LevelManager::Instance;
    // Filled during the walk over the rows: the kinds are compared with the required ones after
    // the loop, while the ids catch a repeated key at once.
    std::set<core::ItemRacktype> kinds;
    std::set<std::string> ids;
    const auto shelves = engine().FindObjectsOfType<ShelfDetails>(true);
    ASSERT_EQ(shelves.size(), 20u);  // the fixtures' nineteen rows and the cotton candy cart's crate
    for (ShelfDetails* shelf : shelves) {
        kinds.insert(shelf->itemRackType);
        // insert().second is false when the key is already in the set. The key must be unique
        // because a row's saved record is found through the pref of that name, as the bot test
        // reads it; two rows with one key would share one record.
        EXPECT_TRUE(ids.insert(shelf->myUniqueId).second) << "two rows share the key " << shelf->myUniqueId;
        EXPECT_TRUE(aim.layerMaskForPlayer.Contains(shelf->gameObject().layer)) << shelf->gameObject().name;
        EXPECT_FALSE(aim.layerMaskForPlayer.Contains(shelf->gameObject().Parent()->layer));
        // Fatal, because the checks below index Grids by the numeric value of GridType, from 0 to
        // kGridTypeCount - 1.
        ASSERT_EQ(shelf->Grids.size(), static_cast<size_t>(core::kGridTypeCount));
        if (shelf->iscart) {
            // The cart's crate: twelve bottle slots in the flavours' layout, no other layout.
            EXPECT_EQ(shelf->Grids[static_cast<size_t>(core::GridType::Grid1)]->ChildCount(),
                      static_cast<size_t>(customers::CottonCandyBuilder::kCrateSlots));
            continue;
        }
        // A layout's slots are the children of its grid object, so the child count has to equal
        // the builder's default for that type.
        for (int g = 0; g < core::kGridTypeCount; ++g) {
            const auto grid = static_cast<core::GridType>(g);
            EXPECT_EQ(static_cast<int>(shelf->Grids[static_cast<size_t>(g)]->ChildCount()),
                      shopfloor::ShelfRowBuilder::DefaultSlotCount(grid))
                << shelf->gameObject().name << " " << core::GridTypeText(grid);
        }
    }
    // One row of a kind is enough. The loop names each kind that is absent instead of stopping at
    // the first.
    for (auto kind : {core::ItemRacktype::Plush, core::ItemRacktype::Rack, core::ItemRacktype::Glass_Display,
                      core::ItemRacktype::SemiRack, core::ItemRacktype::Fridge})
        EXPECT_TRUE(kinds.count(kind)) << "no shelf for " << core::ItemRacktypeText(kind);
    ASSERT_NE(Row("MetalRackRow3"), nullptr);
    // The key is fixed on purpose: the shelf report in the bot test names this row as "Shelf 2243
    // (MetalRackRow3)", and a changed key would also lead a saved game to a different record.
    EXPECT_EQ(Row("MetalRackRow3")->myUniqueId, "2243");
    EXPECT_EQ(Row("WoodenRackRow1")->itemRackType, core::ItemRacktype::Plush);

    // Each catalogue product fits a box of its own and some shelf of its kind carries it whole.
    // The cotton candy flavours are bottles in boxes like any other good.
    for (const core::ItemData& item : core::GameManager::Instance->itemData) {
        EXPECT_TRUE(engine().HasTemplate(item.boxPrefab)) << item.boxPrefab;
        EXPECT_TRUE(engine().HasTemplate(item.itemPrefab)) << item.itemPrefab;
        // The row must have at least as many slots as a box has units. Aqua_Men come twelve to a
        // box, so their layout needs twelve slots or more; other tests here unpack such a box
        // completely onto MetalRackRow3.
        EXPECT_GE(shopfloor::ShelfRowBuilder::DefaultSlotCount(item.gridype), item.maxItemsinBox)
            << core::ItemsNameText(item.itemName);
    }

    // The controller has what its handlers and box buttons show.
    for (const auto* ref :
         {&aim.placeBtn, &aim.openbtn, &aim.closebtn, &aim.throwBtn, &aim.trashBtn, &aim.setPriceBtn,
          &aim.returnPlacementBtn, &aim.handGestureToInteract, &aim.boxDetailsGUI, &aim.warningMsgPanel,
          &aim.warningMsgPanel1, &aim.warningMsgPanel2, &aim.checkoutCamera, &aim.tashPoint,
          &aim.interactCheckoutbtn, &aim.returnCheckOutBtn, &aim.shopCAnvas})
        EXPECT_TRUE(*ref);
    // These members are joined in one condition, so a failure says that at least one is unset but
    // not which.
    EXPECT_TRUE(aim.warningMsg && aim.warningMsg1 && aim.crosshair && aim.greenOuter && aim.counterOutline &&
                aim.laptopTableOutline && aim.boardOutline && aim.highlightEffect &&
                aim.checkoutTableColider);

    // Starter boxes on a fresh device outlive the old version's clean-up two seconds in.
    StepFor(2.5);
    // Collects the value of each one-time marker. The value is also the tail of the pref that
    // marks a box as used up: StarterBoxBalls goes with destroy1StarterBoxBalls.
    std::set<std::string> keys;
    for (const auto* once : engine().FindObjectsOfType<shopfloor::CheckIsDestoy>(true)) {
        keys.insert(once->value);
        auto* box = once->gameObject().GetComponent<shopfloor::InteractableObject>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(once->gameObject().layer, shopfloor::InteractableObject::kLayer);
        EXPECT_EQ(box->objectCountinBox->itemCount, box->objectCountinBox->maxCount)
            << "starter boxes come full";
    }
    // Comparing whole sets ignores the order of the boxes, yet fails on a missing one as well as
    // on an extra one.
    EXPECT_EQ(keys, (std::set<std::string>{"StarterBoxAquaMen", "StarterBoxBalls", "StarterBoxOrangeJuice"}));
}

// Follows names to what is drawn: object, renderer, material, then the texture name looked up in
// the picture library. A texture name alone proves little, so the library must also know it.
TEST_F(StoreLayoutTest, TheStoreReadsAsAShopAndItsGoodsShowTheirPictures) {
    StartGameScene();
    PictureLibrary& pictures = PictureLibrary::Of(engine());
    // Gives null when the object, its renderer or its material is absent, so the ASSERT_NE after a
    // call reports the gap before anything is dereferenced.
    auto materialOf = [&](const std::string& name) -> const Material* {
        GameObject* o = engine().Find(name);
        auto* r = o ? o->GetComponentInChildren<MeshRenderer>() : nullptr;
        return r ? r->material.get() : nullptr;
    };
    // Tiles on the floor, glass in the shop windows, the name on the sign.
    const Material* floor = materialOf("Floor");
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(pictures.Find(floor->texture), nullptr) << floor->texture;
    EXPECT_EQ(pictures.Find(floor->texture)->kind, PictureKind::Tiles);
    EXPECT_FLOAT_EQ(floor->textureScale.x, 32) << "16 m of half-metre tiles";
    ASSERT_NE(materialOf("ShopWindowWest"), nullptr);
    EXPECT_TRUE(materialOf("ShopWindowWest")->Transparent());
    GameObject* sign = engine().Find("ShopSignLabel");
    ASSERT_NE(sign, nullptr);
    // A first run's store has the default name, typed out by now.
    EXPECT_EQ(sign->GetComponent<Text>()->text, day::ShopNameManager().defaultShopName);

    // A ball is a ball; a packed toy carries its picture; every box shows it on its sides.
    const auto& items = core::GameManager::Instance->itemData;
    // itemData is indexed by the numeric value of itemsName, so this relies on the catalogue being
    // in the order of that enum.
    GameObject* ball = engine().Instantiate(items[static_cast<size_t>(core::itemsName::Balls)].itemPrefab);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetComponentInChildren<MeshRenderer>()->GetMesh(),
              Mesh::Primitive(PrimitiveType::Sphere));
    const core::ItemData& aqua = items[static_cast<size_t>(core::itemsName::Aqua_Men)];
    GameObject* figure = engine().Instantiate(aqua.itemPrefab);
    ASSERT_NE(figure->Find("UnitPicture"), nullptr);
    // ItemImage serves as the texture name on the unit and on the box, and as the key in the
    // library, so the three checks together tie the product to one picture.
    EXPECT_EQ(figure->Find("UnitPicture")->GetComponent<MeshRenderer>()->material->texture, aqua.ItemImage);
    ASSERT_NE(pictures.Find(aqua.ItemImage), nullptr);
    GameObject* box = engine().Find("StarterBoxAquaMen");
    ASSERT_NE(box, nullptr);
    // The cards are found by name below the box. Each must exist before its material is read, and
    // the side's name in the message tells which one failed.
    for (const char* side : {"PictureFront", "PictureBack", "PictureLeft", "PictureRight", "ProductIcon"}) {
        GameObject* card = box->Find(side);
        ASSERT_NE(card, nullptr) << side;
        EXPECT_EQ(card->GetComponent<MeshRenderer>()->material->texture, aqua.ItemImage) << side;
    }
}

// Both prefs are set before the scene starts, since the boxes are decided on during the start.
// StartGame matters as much as the mark: a start without it clears the save, and the mark for the
// balls would go with it.
TEST_F(StoreLayoutTest, AUsedUpStarterBoxNeverComesBack) {
    Prefs().SetInt("StartGame", 1);
    Prefs().SetInt("destroy1StarterBoxBalls", 1);
    StartGameScene();
    EXPECT_EQ(engine().Find("StarterBoxBalls"), nullptr);
    EXPECT_NE(engine().Find("StarterBoxAquaMen"), nullptr);
}

// One bad layout each; the start stops with one error that names the file and the entry.
struct BadLayout {
    // Serves as the trace text and as the name of the case's content folder, so it must be unique
    // in the list and valid as a folder name.
    const char* what;
    // Receives a private copy of the shipped layout. It may change that copy and dump it, or
    // ignore it and return raw text, as the first two cases do.
    std::function<std::string(Json&)> edit;  // the file's text; empty for no file at all
    std::string expected;                    // after "<file>: "
};

// Each case gets a content folder of its own with one edited layout, starts the app in it for a
// single step, and expects a quit request, one error and the scene still at Boot.
TEST_F(StoreLayoutTest, ABadLayoutFileStopsTheStartWithOneErrorNamingFileAndEntry) {
    // Looks the index up by name and returns it as text for the expected messages, so reordering
    // the shipped layout does not break them. A name that is not in the list gives "?", which
    // matches no real entry.
    auto indexOf = [](const Json& list, const std::string& name) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]["name"] == name) return std::to_string(i);
        return std::string("?");
    };
    const Json shipped = ShippedLayout();
    const std::string metal = indexOf(shipped["fixtures"], "MetalRack");
    const std::string counter = indexOf(shipped["blocks"], "Counter");
    const BadLayout cases[] = {
        {"missing", [](Json&) { return std::string(); }, "the file is missing"},
        {"not JSON", [](Json&) { return std::string("{\"blocks\": [ {\"name\": "); }, "not valid JSON"},
        {"unknown fixture kind",
         [](Json& j) {
             for (Json& f : j["fixtures"])
                 if (f["name"] == "MetalRack") f["kind"] = "Shelf";
             return j.dump(2);
         },
         "fixtures[" + metal + "] (MetalRack): unknown fixture kind 'Shelf'"},
        {"duplicate name",
         [](Json& j) {
             // A clash across two lists: the box takes the name of a block. The error belongs to
             // the box and points back to the block, so names must be unique over the whole layout
             // and blocks count as the earlier users.
             j["boxes"][1]["name"] = "Counter";
             return j.dump(2);
         },
         "boxes[1] (Counter): the name 'Counter' is already used by blocks[" + counter + "] (Counter)"},
        {"duplicate fixture number",
         [](Json& j) {
             // The later entry is blamed: fixtures[2] repeats the number of fixtures[0], and the
             // message carries the number itself, taken from the shipped file.
             j["fixtures"][2]["rackUniqueId"] = j["fixtures"][0]["rackUniqueId"];
             return j.dump(2);
         },
         "fixtures[2] (" + shipped["fixtures"][2]["name"].get<std::string>() + "): the rackUniqueId " +
             std::to_string(shipped["fixtures"][0]["rackUniqueId"].get<int>()) + " is already used"},
        {"more units than a box holds",
         [](Json& j) {
             // The limit in the message is that of the box's product: 99 units against the twelve
             // a box of Aqua_Men holds.
             j["boxes"][0]["units"] = 99;
             return j.dump(2);
         },
         "boxes[0] (StarterBoxAquaMen): a box of Aqua_Men holds at most 12 units"},
        {"a gift box with nowhere to drop its box",
         [](Json& j) {
             j["giftBox"].erase("drop");
             return j.dump(2);
         },
         "giftBox: the field 'drop' is missing"},
        {"glass that is not there",
         [](Json& j) {
             // The lower bound is exclusive and the upper inclusive: 0.05 itself is refused and 1
             // is accepted. 0 lies below the range.
             j["blocks"][0]["opacity"] = 0;
             return j.dump(2);
         },
         "blocks[0] (Floor): 'opacity' must lie above 0.05 and not above 1"},
        {"tiles smaller than a fingernail",
         [](Json& j) {
             j["blocks"][0]["tiles"] = 0.001;
             return j.dump(2);
         },
         "blocks[0] (Floor): 'tiles' must be a tile size from 0.05 to 5 metres"},
        {"grout out of range",
         [](Json& j) {
             // One bad value spoils the colour: -0.5 is out of range while the two zeros are
             // valid.
             j["blocks"][0]["grout"] = Json::array({-0.5, 0, 0});
             return j.dump(2);
         },
         "blocks[0] (Floor): 'grout' values must lie between 0 and 1"},
        {"a sign that says too much",
         [](Json& j) {
             // One character over the limit of 40, so this case also pins the exact bound.
             j["blocks"][0]["label"] = std::string(41, 'A');
             return j.dump(2);
         },
         "blocks[0] (Floor): 'label' must be at most 40 characters"},
        {"a delivery way that leaves the world",
         [](Json& j) {
             j["deliveryWay"]["exit"] = Json::array({500, 0, 0});
             return j.dump(2);
         },
         "deliveryWay: 'exit' must lie between -100 and 100"},
        {"a delivery way without its entry",
         [](Json& j) {
             j["deliveryWay"].erase("entry");
             return j.dump(2);
         },
         "deliveryWay: the field 'entry' is missing"},
        {"a block far out",
         [](Json& j) {
             j["blocks"][0]["position"] = Json::array({1e9, 0, 0});
             return j.dump(2);
         },
         "blocks[0] (Floor): 'position' must lie between -100 and 100"},
        {"a floor the size of a country",
         [](Json& j) {
             // Only the first and third values are out of range; 0.1 is fine. Sizes have their own
             // range of 200, twice that of positions.
             j["blocks"][0]["size"] = Json::array({1e9, 0.1, 1e9});
             return j.dump(2);
         },
         "blocks[0] (Floor): 'size' must lie between -200 and 200"},
        {"a street that reaches too far",
         [](Json& j) {
             // Each coordinate lies within -100 to 100, so the position check passes. What fails
             // is position and size taken together: the block starts from x = 90 and its extent
             // carries it past 100.
             j["blocks"][1]["position"] = Json::array({90, 0, -14});
             return j.dump(2);
         },
         "blocks[1] (Street): it reaches beyond 100 m from the store's origin"},
        {"a coordinate beyond a float",
         [](Json& j) {
             // 1e300 fits a double but not a float, whose largest value is about 3.4e38. It must
             // still end in the ordinary range message, so the limit has to hold for the number as
             // the file gives it.
             j["boxes"][0]["position"] = Json::array({0, 1e300, 0});
             return j.dump(2);
         },
         "boxes[0] (StarterBoxAquaMen): 'position' must lie between -100 and 100"},
        {"a fixture as tall as a tower",
         [](Json& j) {
             j["fixtures"][0]["height"] = 1e9;
             return j.dump(2);
         },
         "fixtures[0] (" + shipped["fixtures"][0]["name"].get<std::string>() +
             "): 'width', 'depth' and 'height' must be at most 10 m for a fixture"},
        {"a turn of a billion degrees",
         [](Json& j) {
             j["player"]["yaw"] = 1e9;
             return j.dump(2);
         },
         "player: 'yaw' must lie between -360 and 360"},
        {"a counter view far away",
         [&](Json& j) {
             // counter holds the index as text for the messages, so it is turned back into a
             // number here, "3" into 3. This lambda is the one that captures; the others work on
             // their argument alone.
             j["blocks"][std::stoi(counter)]["viewPosition"] = Json::array({0, -1e6, 0});
             return j.dump(2);
         },
         "blocks[" + counter + "] (Counter): 'viewPosition' must lie between -100 and 100"},
        {"no counter",
         [](Json& j) {
             // Starts as an explicit array, because a default Json is null. The remaining blocks
             // keep their order, and the count of counters drops to 0.
             Json kept = Json::array();
             for (Json& b : j["blocks"])
                 if (b["kind"] != "counter") kept.push_back(b);
             j["blocks"] = kept;
             return j.dump(2);
         },
         "blocks: the store needs exactly one counter, the layout has 0"},
    };
    for (const BadLayout& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path content = dir / "content" / c.what;
        fs::create_directories(content);
        // The other content files are copied unchanged, so the layout is the one thing that can
        // stop this start.
        for (const char* file : {"catalogue.json", "levels.json", "interior.json"})
            fs::copy_file(ContentFolder::File(file), content / file, fs::copy_options::overwrite_existing);
        // A fresh copy for each case, so that edits do not pile up from one case to the next.
        Json layout = shipped;
        const std::string text = c.edit(layout);
        // Empty text means that no layout file is written at all, which is the "missing" case.
        if (!text.empty()) {
            ASSERT_TRUE(Files::WriteAllText(content / startup::StoreLayout::kFile, text));
        }
        ContentFolder::SetPath(content);
        // The capture starts before the app does, so that the errors of the start itself are
        // counted. It lives for one round, which keeps the previous case's error out of this
        // count.
        LogCapture log;
        harness.reset();
        Open().engine().LoadScene(startup::FirstSceneName());
        harness->Step();
        // Put back before the checks. The next round copies its files through ContentFolder::File,
        // and later tests read the shipped content the same way; both would otherwise look into
        // this case's folder.
        ContentFolder::SetPath({});
        EXPECT_TRUE(harness->engine().QuitRequested());
        // Exactly one: a follow-on error caused by the same bad entry fails the case too.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string expected = (content / startup::StoreLayout::kFile).string() + ": " + c.expected;
        EXPECT_TRUE(log.Contains(LogLevel::Error, expected)) << "expected " << expected;
        EXPECT_EQ(harness->engine().ActiveScene(), "Boot") << "no scene past the first";
    }
}

// Two starts in one test. In the first the player carries a box past two racks and the hints must
// change with the rack; in the second the hands are empty and the counter's camera view is entered
// and left.
TEST_F(StoreLayoutTest, APlayerWithABoxIsToldWhichRackItFitsAndTheCounterHasItsView) {
    // The Aqua Men go on racks: the wooden rack (soft toys) refuses them, the metal rack takes them.
    // A player past the tutorial, whose every control answers.
    SeedReturningPlayer(40);
    EXPECT_EQ(PlayFromTheFirstScene(R"(wait 13
press LanguageOk
move 0 1 0.4
wait 0.3
press PickUpBtn
wait 1
move -1 0 1.2
move 0 1 2.0
wait 0.3
)"),
              0);
    EXPECT_TRUE(Shown("WarningMsgPanel"));
    EXPECT_EQ(TextOf("WarningMsg"), LevelManager::kWrongRack);
    EXPECT_FALSE(Shown("PlaceBtn"));
    EXPECT_EQ(Row("WoodenRackRow3")->HitBox->color, LevelManager::kWrong);
    runner::ScriptError error{};
    // Continues on the running harness instead of restarting, so the box is still in hand; the
    // sideways move takes the player from the wooden rack to the metal one.
    EXPECT_EQ(harness->Play(*runner::Script::Parse("move 1 0 2.4\nwait 0.3\n", &error)), 0);
    EXPECT_FALSE(Shown("WarningMsgPanel"));
    EXPECT_TRUE(Shown("PlaceBtn"));
    EXPECT_TRUE(Shown("ThrowBtn"));
    EXPECT_EQ(Row("MetalRackRow3")->HitBox->color, LevelManager::kFits);

    // Empty-handed at the counter: its button takes the camera to the counter's pose and back.
    harness.reset();
    // The order counts: the app is dropped before its folder is deleted, so that quitting cannot
    // write into it afterwards, and the new save is seeded only once the old one is gone.
    fs::remove_all(dir);
    SeedReturningPlayer(40);
    EXPECT_EQ(PlayFromTheFirstScene(R"(wait 13
press LanguageOk
wait 1
move 0 1 0.2
look 257 0
wait 0.2
move 0 1 1.0
look 0 -100
wait 0.3
press CheckoutBtn
wait 1.5
)"),
              0);
    GameObject* camera = engine().Find("MainCamera");
    GameObject* pose = engine().Find("CheckoutCameraPosition");
    ASSERT_TRUE(camera && pose);
    // The script waited 1.5 seconds after the press, so the camera has arrived and a centimetre of
    // tolerance is enough.
    EXPECT_LT((camera->Position() - pose->Position()).Magnitude(), 0.01f);
    EXPECT_TRUE(Shown("LeaveCheckoutBtn"));
    EXPECT_EQ(harness->Play(*runner::Script::Parse("press LeaveCheckoutBtn\nwait 1.5\n", &error)), 0);
    EXPECT_GT((camera->Position() - pose->Position()).Magnitude(), 1.0f);
    EXPECT_NEAR(camera->localPosition.y, 1.5f, 0.01f) << "back at eye height";
}

// A returning player's start: the language panel closed, the Aqua Men box picked up and
// carried to the metal rack's third row.
constexpr const char* kToTheMetalRackWithTheAquaMen = R"(wait 13
press LanguageOk
walk-to StarterBoxAquaMen
aim StarterBoxAquaMen
wait 0.3
press PickUpBtn
wait 1
walk-to MetalRackRow3
aim MetalRackRow3
wait 0.5
)";

// The same on a first run, by the first-run bot's own lines up to its first unit: the tutorial
// leads the way there.
std::string ToTheMetalRackOnAFirstRun() {
    // Everything before the marker "repeat 12" is kept, so the bot's script must contain that
    // text: without it find gives npos and substr would return the whole script, stocking
    // included.
    const std::string bot = testworld::GameWorld::FirstRunScript();
    return bot.substr(0, bot.find("repeat 12"));
}

// Six presses put six of the twelve units on the row, which leaves six in the box. Both halves
// must survive a restart, in the counts and in the objects that stand for them.
TEST_F(StoreLayoutTest, ARestartKeepsWhatAPartlyUnpackedStarterBoxStillHolds) {
    SeedReturningPlayer(40);
    std::string text = kToTheMetalRackWithTheAquaMen;
    for (int i = 0; i < 6; ++i) text += "press PlaceBtn\nwait 0.2\n";
    // The next start keeps a save only when StartGame is 1; otherwise it clears it, and the
    // restart below would find a full box and an empty row.
    text += "wait 1\nset-pref int StartGame 1\nwait 0.5\n";
    ASSERT_EQ(PlayFromTheFirstScene(text), 0);
    ASSERT_NE(GoodsIn("StarterBoxAquaMen"), nullptr);
    ASSERT_EQ(GoodsIn("StarterBoxAquaMen")->itemCount, 6);
    ASSERT_EQ(Row("MetalRackRow3")->shelfData.ItemCount, 6);

    // Twice: a restart neither fills the box again nor loses what is left in it.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        harness.reset();
        ASSERT_EQ(PlayFromTheFirstScene("wait 14\n"), 0);
        shopfloor::ObjectCountinBox* goods = GoodsIn("StarterBoxAquaMen");
        ASSERT_NE(goods, nullptr);
        EXPECT_EQ(goods->itemCount, 6);
        // itemCount is only a number; the children are the units themselves. Checking both shows
        // that the restored box was filled to match its count. OccupiedSlots does the same for the
        // row.
        EXPECT_EQ(goods->gameObject().ChildCount(), 6u) << "six units in the box";
        EXPECT_EQ(Row("MetalRackRow3")->shelfData.ItemCount, 6);
        EXPECT_EQ(Row("MetalRackRow3")->OccupiedSlots(), 6);
        ASSERT_NE(GoodsIn("StarterBoxBalls"), nullptr);
        EXPECT_EQ(GoodsIn("StarterBoxBalls")->itemCount, 20) << "an untouched box keeps its design count";
    }
}

TEST_F(StoreLayoutTest, AnEmptiedStarterBoxLeftStandingComesBackEmpty) {
    SeedReturningPlayer(40);
    std::string text = kToTheMetalRackWithTheAquaMen;
    for (int i = 0; i < 12; ++i) text += "press PlaceBtn\nwait 0.2\n";
    // Emptying the box opens the price panel, and the panel blocks the HUD. ConfirmButton
    // therefore has to come before ThrowBtn, or the throw would not react.
    text += "wait 1.5\npress ConfirmButton\nwait 0.5\npress ThrowBtn\nwait 1\nset-pref int StartGame 1\nwait 0.5\n";
    ASSERT_EQ(PlayFromTheFirstScene(text), 0);
    harness.reset();
    ASSERT_EQ(PlayFromTheFirstScene("wait 14\n"), 0);
    shopfloor::ObjectCountinBox* goods = GoodsIn("StarterBoxAquaMen");
    // Throwing differs from trashing: the box must still exist with 0 units, whereas one put into
    // the trash is marked as used up and stays away.
    ASSERT_NE(goods, nullptr) << "a box thrown aside is not used up";
    EXPECT_EQ(goods->itemCount, 0);
    EXPECT_EQ(Row("MetalRackRow3")->shelfData.ItemCount, 12);
}

TEST_F(StoreLayoutTest, ThePricePanelHoldsThePlayerAndTheHudBehindIt) {
    SeedReturningPlayer(40);
    std::string text = kToTheMetalRackWithTheAquaMen;
    for (int i = 0; i < 12; ++i) text += "press PlaceBtn\nwait 0.2\n";
    ASSERT_EQ(PlayFromTheFirstScene(text + "wait 1.5\n"), 0);
    // Counts afresh at each call: 1 while the panel is open and 0 once ConfirmButton has closed
    // it.
    auto panelsOpen = [this] { return engine().FindObjectsOfType<shopfloor::SetPriceElement>().size(); };
    ASSERT_EQ(panelsOpen(), 1u) << "the emptied box opened its price panel";
    auto* player = engine().FindObjectOfType<FirstPersonController>();
    ASSERT_NE(player, nullptr);
    // Position and yaw are taken while the panel is already open, as the reference for both halves
    // of the test.
    const Vector3 at = player->gameObject().Position();
    const float yaw = player->Yaw();
    runner::ScriptError error{};
    auto play = [&](const char* lines) { return harness->Play(*runner::Script::Parse(lines, &error)); };

    // Moving and looking return 0 failed lines even though nothing happens, so the pose has to be
    // compared as well. The comparison is exact: the player may not drift at all.
    EXPECT_EQ(play("move 0 -1 1\nlook 300 0\nwait 0.2\n"), 0);
    EXPECT_EQ(player->gameObject().Position(), at) << "the stick walks nowhere";
    EXPECT_EQ(player->Yaw(), yaw) << "the view stays";
    // Here the result 1 is the wanted one: a press on a button that does not react counts as a
    // failed line.
    EXPECT_EQ(play("press OpenShopBtn\n"), 1) << "the HUD behind the panel does not react";
    EXPECT_FALSE(Shown("ShopPanel"));
    EXPECT_EQ(play("press PlusButton\n"), 0) << "the panel itself does";

    EXPECT_EQ(play("press ConfirmButton\nmove 0 -1 0.5\n"), 0);
    EXPECT_EQ(panelsOpen(), 0u);
    // The same stick direction as before, for half the time, now has to carry the player more than
    // half a metre.
    EXPECT_GT((player->gameObject().Position() - at).Magnitude(), 0.5f) << "closed, the player walks again";
}

// The counterpart of the partly unpacked box: six units are placed here too, but StartGame is
// never set. The next start therefore drops the save, and the box holds 12 again instead of 6.
TEST_F(StoreLayoutTest, ARunThatNeverFinishedTheTutorialStartsAfreshWithFullBoxes) {
    std::string text = ToTheMetalRackOnAFirstRun();
    ASSERT_FALSE(text.empty());
    for (int i = 0; i < 6; ++i) text += "press PlaceBtn\nwait 0.2\n";
    ASSERT_EQ(PlayFromTheFirstScene(text + "wait 1\n"), 0);
    harness.reset();
    ASSERT_EQ(PlayFromTheFirstScene("wait 14\n"), 0);
    ASSERT_NE(GoodsIn("StarterBoxAquaMen"), nullptr);
    EXPECT_EQ(GoodsIn("StarterBoxAquaMen")->itemCount, 12) << "the cleared save is a new game";
    EXPECT_TRUE(Row("MetalRackRow3")->IsEmpty());
}

TEST_F(StoreLayoutTest, TheBotStocksTheMetalRackAndARestartShowsItsShelfAndNoUsedBox) {
    ASSERT_FALSE(Prefs().HasKey("StartGame")) << "a first run";
    {
        // This capture ends with the block, and the second start gets its own. Otherwise the
        // report lines of the first run could satisfy the checks on the second.
        LogCapture log;
        EXPECT_EQ(PlayFromTheFirstScene(FirstRunScript()), 0);
        ShelfDetails* shelf = Row("MetalRackRow3");
        ASSERT_NE(shelf, nullptr);
        // What the fixed seed's customers left of the twelve stocked, with ten of the delivered
        // box put on top.
        EXPECT_EQ(shelf->shelfData.ItemCount, 11);
        EXPECT_EQ(shelf->shelfData.myitemName, core::itemsName::Aqua_Men);
        // Eleven is one unit left of the first twelve plus the ten added. The delivered box's
        // other two went to the row below, 10 + 2 = 12. The same eleven must appear in the slots,
        // the saved file and the report.
        EXPECT_EQ(shelf->OccupiedSlots(), 11);
        EXPECT_NEAR(Prefs().GetFloat("priceAqua_Men"), 3.30f, 0.001f);
        // Two prices above the market price and the delivery's skip cost two energy each.
        EXPECT_EQ(Prefs().GetInt("energy"), 94);
        // The HUD text has to follow the stored number. Three costs of two make 6, and 94 is 100
        // less 6.
        EXPECT_EQ(TextOf("EnergyText"), "94");
        EXPECT_EQ(Prefs().GetInt("destroy1StarterBoxAquaMen"), 1);
        EXPECT_EQ(engine().Find("StarterBoxAquaMen"), nullptr) << "the empty box went into the trash";
        EXPECT_TRUE(shopfloor::GrabItem::instance->HandsEmpty()) << "the delivered box went the same way";
        EXPECT_TRUE(Prefs().HasKey("p1Aqua_Men")) << "the price panel opened by itself once";
        EXPECT_EQ(Prefs().GetInt("StartGame"), 1);
        ShelfDetails* second = Row("MetalRackRow2");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->shelfData.ItemCount, 2) << "the delivered box's last two";
        // The units may lie on these two rows and nowhere else, so a unit placed on the wrong row
        // fails here by name.
        for (ShelfDetails* other : engine().FindObjectsOfType<ShelfDetails>(true))
            if (other != shelf && other != second) {
                EXPECT_TRUE(other->IsEmpty()) << other->gameObject().name;
            }
        // The shelf's file says so too.
        const std::string path = Prefs().GetString(shelf->myUniqueId);
        // The pref holds the path of the record, not the record. If the file cannot be read, "{}"
        // keeps the parse from throwing, and the missing fields then fail the comparisons as null.
        auto record = Json::parse(Files::ReadAllText(path).value_or("{}"));
        EXPECT_EQ(record["ItemCount"], 11);
        EXPECT_EQ(record["myitemName"], static_cast<int>(core::itemsName::Aqua_Men));
        harness.reset();  // the app quits: the last report is written
        EXPECT_TRUE(log.Contains("Shelf 2243 (MetalRackRow3): 11 x Aqua_Men at $3.30"));
    }

    // The next start is a returning player's: the shelves come back as the tutorial left them.
    ASSERT_EQ(Prefs().GetInt("StartGame"), 1);
    // A new capture, so the report lines checked below come from this start, which rebuilds the
    // rows from the save instead of from play.
    LogCapture log;
    EXPECT_EQ(PlayFromTheFirstScene("wait 15\n"), 0);
    ShelfDetails* shelf = Row("MetalRackRow3");
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->shelfData.ItemCount, 11);
    EXPECT_EQ(shelf->OccupiedSlots(), 11) << "the units stand in their slots again";
    EXPECT_EQ(shelf->priceText->text, "$3.30");
    EXPECT_EQ(engine().Find("StarterBoxAquaMen"), nullptr);
    EXPECT_NE(engine().Find("StarterBoxBalls"), nullptr);
    EXPECT_TRUE(log.Contains("  Shelf 2243 (MetalRackRow3): 11 x Aqua_Men at $3.30"));
    EXPECT_TRUE(log.Contains("  Shelf 2142 (MetalRackRow2): 2 x Aqua_Men at $3.30"));
    // The Aqua Men box is absent from the list because its used-up mark was saved; the two that
    // were never trashed are still named.
    EXPECT_TRUE(log.Contains("  Starter boxes in the store: StarterBoxBalls, StarterBoxOrangeJuice"));
    EXPECT_FALSE(log.Contains(LogLevel::Error, "script line"));
}

}  // namespace

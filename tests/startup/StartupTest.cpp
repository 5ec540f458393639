// Start-up as a player meets it: the first scene, the splash, the game scene's loading and the
// preparation of the saved game for a first run and for a returning player.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "core/CatalogueAsset.h"
#include "core/CurrencyManager.h"
#include "platform/ContentFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "presentation/SoundManager.h"
#include "rewards/AdsManager.h"
#include "runner/HeadlessRun.h"
#include "runner/Script.h"
#include "startup/Loading.h"
#include "tests/support/GameWorld.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Plays the game's start from its first scene and reads back the stored settings, the saved files,
// the log and the interface's text. A test plants settings or files first, then calls
// StartFromTheFirstScene, which waits for the game manager; Restart does the same again on the
// same data folder, which shows what persists. Whether StartGame is stored decides the path:
// without it the save is cleared, with it the save is kept. The later fixtures play a scripted
// first run to its end and check the objects that the scenes make or hand on.
class StartupTest : public testworld::GameWorld {
protected:
    // Plays from the first scene until the game scene's start-up is over.
    void StartFromTheFirstScene() {
        // Open() comes before any use of the harness pointer, which is null after Restart has
        // dropped it.
        Open().engine().LoadScene(startup::FirstSceneName());
        harness->Step();
        ASSERT_TRUE(harness->StepUntil([&] { return harness->engine().ActiveScene() == "level0"; }, 20));
        // The scene being active is not enough: its objects come on one after another, so the
        // manager may not exist yet, and the pointer is tested before it is asked anything.
        ASSERT_TRUE(harness->StepUntil(
            [] { return core::GameManager::Instance && core::GameManager::Instance->StartUpDone(); }, 10));
        StepFor(1.2);  // the cash counter lands
    }
    void Restart() {
        // The old harness goes before a new one opens the same folder, so the second start works
        // from what the first one left there.
        harness.reset();
        StartFromTheFirstScene();
    }
};

TEST_F(StartupTest, AFirstRunClearsTheSaveAndStartsWith40CashAnd100Energy) {
    // Leftovers of an earlier, unfinished run.
    fs::create_directories(dir / "Order Data");
    Files::WriteAllText(dir / "Order Data" / "order1.json", "{}");
    Files::WriteAllText(dir / "checkout_customers.json", "{}");
    // Three settings with three fates: the licence count is kept at 1, the cash of 999 is replaced
    // by 40, and the shop level is removed altogether.
    Prefs().SetInt("LicenseCount", 1);
    Prefs().SetFloat("cash", 999);
    Prefs().SetInt("shopLevel", 4);
    // The capture has to exist before the start, since the analytics line checked below is written
    // while the game loads.
    LogCapture log;
    StartFromTheFirstScene();

    EXPECT_FALSE(fs::exists(dir / "Order Data"));
    EXPECT_FALSE(fs::exists(dir / "checkout_customers.json"));
    EXPECT_TRUE(fs::exists(dir / "prefs.db")) << "the settings store itself is reset, not deleted";
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 40);
    EXPECT_EQ(Prefs().GetInt("energy"), 100);
    EXPECT_EQ(Prefs().GetInt("LicenseCount"), 1) << "the owned licence survives the reset";
    // Asks for the key itself, because a read with a default could not tell a removed level from a
    // stored 0.
    EXPECT_FALSE(Prefs().HasKey("shopLevel"));
    EXPECT_EQ(Prefs().GetInt("sessionCount"), 1);
    EXPECT_EQ(Prefs().GetInt("isv16"), 1);
    EXPECT_TRUE(Shown("LanguagePanel"));
    EXPECT_FALSE(Shown("LoadingPanel"));
    EXPECT_EQ(TextOf("CashText"), "$40.00");
    EXPECT_EQ(TextOf("EnergyText"), "100");
    // The interface shows the stored level plus one, so a store without a level reads as shop
    // level 1.
    EXPECT_EQ(TextOf("ShopLevelText"), "1");
    EXPECT_TRUE(log.Contains("[analytics] loading_Screen_session1"));
    EXPECT_FALSE(Element("AddCashBtn")->GetComponent<Button>()->IsInteractable())
        << "the offers open once the tutorial is done";
}

TEST_F(StartupTest, QuittingDuringTheTutorialClearsTheSaveAgainOnTheNextStart) {
    StartFromTheFirstScene();
    // StartGame is still unset, as the tutorial was not finished, so the restart takes the
    // first-run path again. These values differ from a fresh save's, which makes a skipped reset
    // visible.
    Prefs().SetFloat("cash", 12);
    Prefs().SetInt("shopLevel", 1);
    Restart();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 40);
    EXPECT_FALSE(Prefs().HasKey("shopLevel"));
    // The count goes with the rest of the save, so the second start is session 1 again and not 2.
    EXPECT_EQ(Prefs().GetInt("sessionCount"), 1);
    EXPECT_TRUE(Shown("LanguagePanel"));
}

TEST_F(StartupTest, TheVolumeDefaultsSurviveTheFirstRunReset) {
    // An earlier, unfinished run left its own volumes; the reset clears them with the rest.
    Prefs().SetFloat("music", 0.6f);
    // Both planted volumes differ from the defaults of 0.25 and 1, so a value that slipped through
    // the reset cannot pass for a default.
    Prefs().SetFloat("sounds", 0.3f);
    StartFromTheFirstScene();
    auto* sound = presentation::SoundManager::instance.Get();
    ASSERT_NE(sound, nullptr);
    // The fallback of -1 is no valid volume: it makes a missing key fail here, so the defaults
    // must really be written to the store after the reset.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("music", -1), 0.25f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("sounds", -1), 1.0f);
    EXPECT_FLOAT_EQ(sound->musicSlider->Value(), 0.25f) << "the slider shows what is stored";
    EXPECT_FLOAT_EQ(sound->soundsSlider->Value(), 1.0f);
    EXPECT_FLOAT_EQ(sound->musicSource->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(sound->soundSource->Volume(), 1.0f);
}

TEST_F(StartupTest, AReturningPlayerGetsTheGiftForTheShopLevelOnceAndKeepsTheSave) {
    // StartGame marks a finished tutorial, while isv16 is left unset, and that is what makes the
    // gift due. Level 3 brings 300, so the 50 in cash becomes 350. The start then stores isv16,
    // and the restart adds nothing.
    Prefs().SetInt("StartGame", 1);
    Prefs().SetInt("shopLevel", 3);
    Prefs().SetFloat("cash", 50);
    Prefs().SetInt("sessionCount", 6);
    Files::WriteAllText(dir / "rack_save_data.json", "{}");
    StartFromTheFirstScene();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 350);
    EXPECT_EQ(TextOf("CashText"), "$350.00");
    EXPECT_EQ(Prefs().GetInt("isv16"), 1);
    EXPECT_EQ(Prefs().GetInt("ChangeTutorial"), 1);
    EXPECT_EQ(Prefs().GetInt("sessionCount"), 7);
    // A first run deletes this same file; a returning player's start must keep it.
    EXPECT_TRUE(fs::exists(dir / "rack_save_data.json"));
    EXPECT_TRUE(Element("AddCashBtn")->GetComponent<Button>()->IsInteractable());

    Restart();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 350) << "the gift is granted once";
    EXPECT_EQ(Prefs().GetInt("sessionCount"), 8);
}

// The data folder may be shared (a home folder, another program's folder, a clone of a
// repository): the reset deletes what the game saves and nothing else.
TEST_F(StartupTest, AFirstRunDeletesOnlyWhatTheGameSavesAndNamesWhatItLeft) {
    // The folder lies beside the data folder, not in it, so only a followed link can reach it. It
    // is cleared first in case an earlier run stopped before its own clean-up.
    const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside");
    fs::remove_all(outside);
    fs::create_directories(outside / "kept");
    Files::WriteAllText(outside / "kept" / "precious.txt", "mine");
    Prefs();  // the store exists before anything else is planted
    // The game's own entries, and the temporary file an interrupted save left beside one.
    fs::create_directories(dir / "ShelfData");
    Files::WriteAllText(dir / "ShelfData" / "MyDataAsset_x.json", "{}");
    fs::create_directories(dir / "Order Data");
    for (const char* file : {"rack_save_data.json", "PlacedItems.json", "checkout_customers.json",
                             ".rack_save_data.json.tmp-12-3"})
        Files::WriteAllText(dir / file, "{}");
    // Everything else a folder may hold.
    struct Plant {
        const char* name;
        // Receives the full path to create, so each entry can be a file, a folder, a pipe or a
        // link as it needs.
        std::function<void(const fs::path&)> make;
    };
    // Besides plain files and folders, these cover entries that are easily mistaken: a name with
    // the temporary files' pattern but for a file the game does not save, and ShelfData2, which
    // merely begins like a folder the game owns. Matching by pattern or prefix alone would delete
    // them.
    const Plant plants[] = {
        {".git", [](const fs::path& p) { fs::create_directories(p / "objects"); Files::WriteAllText(p / "HEAD", "ref"); }},
        {"notes.txt", [](const fs::path& p) { Files::WriteAllText(p, "mine"); }},
        {".hidden", [](const fs::path& p) { Files::WriteAllText(p, "mine"); }},
        {"readonly.txt",
         [](const fs::path& p) {
             // The text is written before the write permission is taken away; the other way round
             // the write could be refused.
             Files::WriteAllText(p, "mine");
             fs::permissions(p, fs::perms::owner_read);
         }},
        {"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"other-program", [](const fs::path& p) { fs::create_directories(p / "deep" / "deeper"); }},
        {"link-out", [&](const fs::path& p) { fs::create_directory_symlink(outside / "kept", p); }},
        {".notes.txt.tmp-1-2", [](const fs::path& p) { Files::WriteAllText(p, "a look-alike of ours"); }},
        {"ShelfData2", [](const fs::path& p) { fs::create_directories(p); }},
    };
    for (const Plant& plant : plants) plant.make(dir / plant.name);
    LogCapture log;
    StartFromTheFirstScene();

    // PlacedItems.json is not in this list because the new game writes it again. The status is
    // taken without following links, so an entry counts as present even if it were a link to
    // nothing.
    for (const char* gone : {"Order Data", "rack_save_data.json", "checkout_customers.json",
                             ".rack_save_data.json.tmp-12-3"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / gone))) << gone;
    // The fresh store's boxes are saved from its first frame on: the old list is not among them.
    EXPECT_NE(Files::ReadAllText(dir / "PlacedItems.json").value_or("{}"), "{}");
    EXPECT_FALSE(fs::exists(dir / "ShelfData" / "MyDataAsset_x.json"));
    size_t warnings = 0;
    for (const auto& line : log.Lines()) {
        if (line.text.find("left alone") == std::string::npos) continue;
        ++warnings;
        EXPECT_EQ(line.level, LogLevel::Warning);
        // The quotes belong to the search: without them notes.txt would be found inside
        // .notes.txt.tmp-1-2 and ShelfData2 could go unnamed behind a longer name.
        for (const Plant& plant : plants)
            EXPECT_NE(line.text.find(std::string("'") + plant.name + "'"), std::string::npos) << plant.name;
        EXPECT_EQ(line.text.find("prefs.db"), std::string::npos) << "the settings store is the game's";
    }
    EXPECT_EQ(warnings, 1u);
    for (const Plant& plant : plants)
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / plant.name))) << plant.name << " was deleted";
    // The top entries alone would still exist if the reset had emptied them, so the contents are
    // checked as well, and the file behind the link with them.
    EXPECT_TRUE(fs::exists(dir / ".git" / "HEAD"));
    EXPECT_TRUE(fs::exists(dir / "other-program" / "deep" / "deeper"));
    EXPECT_EQ(Files::ReadAllText(outside / "kept" / "precious.txt"), "mine");
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 40) << "the reset itself still ran";
    fs::permissions(dir / "readonly.txt", fs::perms::owner_all);
    fs::remove_all(outside);
}

TEST_F(StartupTest, ASavedFolderThatIsALinkIsRemovedAsALink) {
    const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside");
    fs::remove_all(outside);
    fs::create_directories(outside);
    Files::WriteAllText(outside / "MyDataAsset_y.json", "{}");
    Prefs();
    fs::create_directory_symlink(outside, dir / "ShelfData");
    fs::create_symlink(outside / "MyDataAsset_y.json", dir / "rack_save_data.json");
    StartFromTheFirstScene();
    // The type is compared instead of mere existence: a missing entry and a real folder made by
    // the new game both pass, and only the surviving link fails.
    EXPECT_NE(fs::symlink_status(dir / "ShelfData").type(), fs::file_type::symlink);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "rack_save_data.json")));
    // Both links lead to this file, one through its folder and one directly, so it shows that
    // neither removal went on to the target.
    EXPECT_TRUE(fs::exists(outside / "MyDataAsset_y.json")) << "the link was followed";
    fs::remove_all(outside);
}

TEST_F(StartupTest, TheMovedAsideCopyOfADamagedStoreSurvivesTheFreshStart) {
    // The folder is made by hand and Prefs() is not called, because the damaged file must be in
    // place before the settings store is first opened.
    fs::create_directories(dir);
    Files::WriteAllText(dir / "prefs.db", "this is not a database");
    LogCapture log;
    StartFromTheFirstScene();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moved to"));
    std::vector<std::string> copies;
    // The copy's name ends in a part the test cannot know, so the folder is searched by the
    // prefix.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.db.corrupt-")) copies.push_back(name);
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Files::ReadAllText(dir / copies[0]), "this is not a database");
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 40);
}

TEST_F(StartupTest, AReturningPlayersStartRemovesTheTemporaryFilesOfInterruptedSaves) {
    SeedReturningPlayer(50);
    // A temporary file of the game is a dot, the name of a file it saves, ".tmp-" and two numbers.
    // Each of the others breaks one part of that: a foreign file name, a letter instead of the
    // numbers, or no leading dot and no saved name.
    const char* ours[] = {".rack_save_data.json.tmp-4242-0", ".checkout_customers.json.tmp-7-12",
                          "ShelfData/.MyDataAsset_a.json.tmp-99-3", "Order Data/.order1.json.tmp-5-5"};
    const char* others[] = {".notes.txt.tmp-1-1", ".rack_save_data.json.tmp-x", "notes.tmp-1-1"};
    for (const char* name : ours) Files::WriteAllText(dir / name, "half");
    for (const char* name : others) Files::WriteAllText(dir / name, "mine");
    Files::WriteAllText(dir / "rack_save_data.json", "{}");
    StartFromTheFirstScene();
    for (const char* name : ours) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const char* name : others) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::exists(dir / "rack_save_data.json"));
    // The cash is unchanged, so the clean-up ran on the returning player's path, with neither a
    // reset nor a gift.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 50);
}

// Values a hand-edited or damaged store may hold that no play can reach: each is repaired to
// the nearest value the game holds, said in the log, and written back.
TEST_F(StartupTest, StoredValuesTheGameCannotHoldAreRepairedWithAWarning) {
    SeedReturningPlayer(std::numeric_limits<float>::infinity(), INT_MAX, INT_MAX);
    Prefs().SetInt("sessionCount", INT_MAX);
    Prefs().SetFloat("oneDayIncome", -std::numeric_limits<float>::infinity());
    LogCapture log;
    StartFromTheFirstScene();
    EXPECT_EQ(TextOf("CashText"), "$1000000000.00");
    EXPECT_EQ(TextOf("EnergyText"), "1000000000");
    // The level is first brought down to 1000000000 and then shown plus one, as every level is.
    EXPECT_EQ(TextOf("ShopLevelText"), "1000000001");
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 1e9f);
    EXPECT_EQ(Prefs().GetInt("energy"), 1000000000);
    EXPECT_EQ(Prefs().GetInt("shopLevel"), 1000000000);
    EXPECT_EQ(Prefs().GetInt("sessionCount"), 1000000001) << "counted on from the repaired value";
    for (const char* key : {"'cash'", "'energy'", "'shopLevel'", "'sessionCount'"})
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("Stored ") + key)) << key;
    core::CurrencyManager::Instance->AddCash(5);
    // Floats near 1e9 lie 64 apart, so the 5 is lost in rounding and the expected value is -1e9
    // itself. An unrepaired total would have stayed at minus infinity whatever was added.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("oneDayIncome"), -1e9f + 5) << "the day's total was repaired first";
    // The balance is already 1000000000; adding 2147483647 would pass the largest int, so the sum
    // has to be limited before it is stored.
    core::CurrencyManager::Instance->AddEnergy(INT_MAX);
    EXPECT_EQ(Prefs().GetInt("energy"), 1000000000) << "a grant never wraps the balance";
}

TEST(StartupGift, GrowsWithTheShopLevelAndCapsAbove10) {
    // The index is the shop level: 100 for each level up to 10, which gives 1000, then a flat
    // 1500. Two entries above 10 show that level 12 brings no more than level 11.
    const float expected[] = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1500, 1500};
    for (int level = 0; level < 13; ++level)
        EXPECT_FLOAT_EQ(startup::Loading::GiftForShopLevel(level), expected[level]) << level;
    EXPECT_FLOAT_EQ(startup::Loading::GiftForShopLevel(-2), 0);
}

TEST_F(StartupTest, TheScenesRunInOrderAndTheSplashWaitsAtLeastTwoSeconds) {
    Engine& engine = Open().engine();
    engine.LoadScene(startup::FirstSceneName());
    std::vector<std::pair<std::string, double>> scenes;
    // The limit of 600 steps ends the loop if a scene never switches; the count of scenes below
    // then fails instead of the test hanging.
    for (int frame = 0; frame < 30 * 20 && engine.ActiveScene() != "level0"; ++frame) {
        harness->Step();
        // A scene is noted only when the name changes, with the real time of the step that first
        // showed it. The differences between entries are therefore how long each scene lasted.
        if (scenes.empty() || scenes.back().first != engine.ActiveScene())
            scenes.emplace_back(engine.ActiveScene(), engine.time.realTime);
    }
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0].first, "Boot");
    EXPECT_EQ(scenes[1].first, "Splash");
    EXPECT_EQ(scenes[2].first, "level0");
    // 0.3 s before the preload starts, then at least 2 s of preload, though the load itself
    // takes one frame.
    EXPECT_GE(scenes[1].second - scenes[0].second, 2.3);
    // The upper bound leaves 0.2 s for the load and the frames around it, so the wait must run
    // alongside the preload and not grow much beyond it.
    EXPECT_LT(scenes[1].second - scenes[0].second, 2.5);
    // The splash switches once its bar is full, which takes its pictures' 3 s and 2 s of filling.
    EXPECT_GE(scenes[2].second - scenes[1].second, 4.9);
}

TEST_F(StartupTest, TheSplashSwitchesToTheGameOnlyOnce) {
    Engine& engine = Open().engine();
    engine.LoadScene("Splash");
    int loads = 0;
    std::string last;
    LogCapture log;
    // The loop does not stop at the switch: it goes on for all 300 steps so that a second switch
    // has time to happen.
    for (int frame = 0; frame < 30 * 10; ++frame) {
        harness->Step();
        if (engine.ActiveScene() != last) {
            last = engine.ActiveScene();
            if (last == "level0") ++loads;
        }
    }
    EXPECT_EQ(loads, 1);
    // Loading level0 again from level0 would not change the active scene's name, and the counter
    // above would miss it. The log has a line for each load, so the lines are counted too.
    size_t level0Lines = 0;
    for (const auto& line : log.Lines()) level0Lines += line.text == "Scene 'level0' loaded";
    EXPECT_EQ(level0Lines, 1u);
}

TEST_F(StartupTest, TheGameScenesObjectsComeOnOneEveryTenthOfASecond) {
    Engine& engine = Open().engine();
    engine.LoadScene("level0");
    harness->Step();
    const double start = engine.time.gameTime;
    std::vector<double> onAt;
    const char* objects[] = {"Store", "Player", "HUD", "TouchControls", "LevelManager"};
    for (const char* name : objects) {
        // Checked right after the previous object came on, so two objects appearing in the same
        // step fail, as does a wrong order.
        ASSERT_EQ(engine.Find(name), nullptr) << name << " is on before its turn";
        ASSERT_TRUE(harness->StepUntil([&] { return engine.Find(name) != nullptr; }, 2)) << name;
        onAt.push_back(engine.time.gameTime - start);
    }
    // The first object is due at 0.1 s and the fifth at 0.5 s. The tolerance of 0.04 s is under
    // half an interval, so no object can pass in its neighbour's slot.
    for (size_t i = 0; i < onAt.size(); ++i)
        EXPECT_NEAR(onAt[i], 0.1 * static_cast<double>(i + 1), 0.04) << i;
    EXPECT_TRUE(Shown("LoadingPanel"));
    StepFor(1.1);
    EXPECT_FALSE(Shown("LoadingPanel"));
    EXPECT_EQ(engine.Find("Loading"), nullptr) << "the loader switches itself off";
}

TEST_F(StartupTest, AMissingCatalogueStopsTheGameWithOneMessageNamingTheFile) {
    const fs::path content = dir / "content";
    fs::create_directories(content);
    // Copied while the content folder still points at the shipped files; after SetPath the same
    // call would name the copy itself. With the levels present, the catalogue is the file
    // reported.
    fs::copy_file(ContentFolder::File("levels.json"), content / "levels.json");
    ContentFolder::SetPath(content);
    LogCapture log;
    Open().engine().LoadScene(startup::FirstSceneName());
    harness->Step();
    // The path is put back before the assertions, since a fatal one would return early and leave
    // later tests with the incomplete folder.
    ContentFolder::SetPath({});
    EXPECT_TRUE(harness->engine().QuitRequested());
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, (content / "catalogue.json").string() + ": the file is missing"));
}

}  // namespace

namespace {

// Runs the first-run script through the parser and the harness as one long play.
class DemoBotTest : public testworld::GameWorld {};

TEST_F(DemoBotTest, PlaysTheFirstRunWithoutAFailedStepAndReachesTheShop) {
    runner::Harness& h = Open();
    h.engine().LoadScene(startup::FirstSceneName());
    h.Step();
    runner::ScriptError error{};
    auto script = runner::Script::Parse(FirstRunScript(), &error);
    ASSERT_TRUE(script) << error.message;
    EXPECT_EQ(h.Play(*script), 0);
    auto state = h.DumpState();
    // Three sales of the tutorial's day ($5.60 at the lesson's price, $6.60 twice) less the
    // laptop's order of $24.
    EXPECT_NEAR(state["prefs"]["cash"].get<double>(), 34.80, 0.001);
    EXPECT_EQ(state["prefs"]["energy"], 94) << "two prices above the market price and the delivery's skip";
    EXPECT_EQ(state["prefs"]["StartGame"], 1) << "the tutorial was played to its end";
    EXPECT_EQ(state["prefs"]["sessionCount"], 1);
    EXPECT_EQ(state["prefs"]["Resolution"], 1) << "the bot picked the medium quality";
    // Starts as false, so a state in which the cash text does not appear at all fails as well.
    bool cashShown = false;
    for (const auto& element : state["ui"]) {
        if (element["name"] == "CashText") cashShown = element["text"] == "$34.80";
        EXPECT_NE(element["name"], "LanguagePanel") << "the bot closed the language panel";
    }
    EXPECT_TRUE(cashShown);
}

}  // namespace

namespace {

class SceneObjectsTest : public testworld::GameWorld {};

TEST_F(SceneObjectsTest, OneAdManagerLivesThroughEveryScene) {
    Engine& engine = Open().engine();
    engine.LoadScene(startup::FirstSceneName());
    harness->Step();
    // The pointer is kept from the first scene to compare it after two scene changes.
    rewards::AdsManager* first = rewards::AdsManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(harness->StepUntil([&] { return engine.ActiveScene() == "level0"; }, 20));
    harness->Step();
    EXPECT_EQ(rewards::AdsManager::Instance.Get(), first);
    // The shared pointer could stay the same while a later scene added a second manager, so all
    // are counted, switched off or not.
    EXPECT_EQ(engine.FindObjectsOfType<rewards::AdsManager>(true).size(), 1u);
}

TEST_F(SceneObjectsTest, TheLoaderMakesTheDataObjectWithTheCatalogue) {
    Engine& engine = Open().engine();
    engine.LoadScene("level0");
    harness->Step();
    harness->Step();
    auto* data = engine.FindObjectOfType<core::CatalogueAsset>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->gameObject().name, "AllData(Clone)");
    ASSERT_TRUE(data->content);
    // The number is tied to the shipped catalogue and has to change whenever a product is added or
    // removed.
    EXPECT_EQ(data->content->catalogue.products.size(), 38u);
    const core::ItemData* fridge = data->FindFurniture("Fridge");
    ASSERT_NE(fridge, nullptr);
    EXPECT_TRUE(fridge->isFurniture);
    // A name the catalogue does not hold gives null, so callers have to test the result.
    EXPECT_EQ(data->FindFurniture("Spaceship"), nullptr);
}

}  // namespace

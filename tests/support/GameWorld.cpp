/*
 * Gives a test its own folder under the system's temp directory and runs the game's harness on it.
 * SetUp only fills in the options; the harness is made by the first Open, which the engine,
 * settings and stepping helpers also go through, so options have to be set before any of them is
 * used. Close drops the harness but keeps the options and the folder, so the next Open finds the
 * same saved data. TearDown undoes the process-wide overrides as well as the folder.
 */
#include "tests/support/GameWorld.h"

#include <unistd.h>

#include "core/GameManager.h"
#include "platform/ContentFolder.h"
#include "platform/DeviceInfo.h"
#include "platform/Files.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/UiSystem.h"
#include "runner/Script.h"
#include "startup/GameScenes.h"

namespace testworld {

void GameWorld::SetUp() {
    platform::Log::SetConsole(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test runs going on side by side apart, the suite and test names keep
    // tests within one process apart.
    std::string name =
        "toystore-world-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    // Parameterized tests have slashes in their names: "Sizes/BoxTest" would become a folder
    // within a folder, and removing the inner one would leave the outer behind.
    for (char& c : name)
        if (c == '/') c = '_';
    testFolder = fs::temp_directory_path() / name;
    fs::remove_all(testFolder);
    dir = testFolder / "data";
    options.headless = true;
    options.dataDir = dir.string();
    options.seed = kSeed;
    platform::DeviceInfo::OverrideTotalMemoryMB(8192);
    platform::Localization::Reset();
}

void GameWorld::TearDown() {
    // The harness goes first because closing it still writes the settings into the folder removed
    // below.
    Close();
    platform::ContentFolder::SetPath({});
    platform::DeviceInfo::OverrideTotalMemoryMB(std::nullopt);
    platform::Localization::Reset();
    fs::remove_all(testFolder);
    platform::Log::SetConsole(true);
}

runner::Harness& GameWorld::Open() {
    if (!harness) {
        // The harness reseeds the random source from the options: every test draws the same.
        harness = std::make_unique<runner::Harness>(options);
        // Scenes belong to one engine, so they are registered again for each new harness.
        startup::RegisterGameScenes(harness->engine());
    }
    return *harness;
}

void GameWorld::Close() {
    harness.reset();
}

fs::path GameWorld::UseContent(const std::map<std::string, std::string>& files) {
    const fs::path original = platform::ContentFolder::Path();
    const fs::path folder = testFolder / "content";
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(original))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), folder / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    // Written after the copy so that the test's text wins; a name the game's content lacks is
    // simply added.
    for (const auto& [file, text] : files)
        EXPECT_TRUE(platform::Files::WriteAllText(folder / file, text)) << file;
    platform::ContentFolder::SetPath(folder);
    return folder;
}

void GameWorld::Mount(std::vector<startup::SceneBuilder> builders) {
    platform::Engine& engine = this->engine();
    startup::RegisterBuiltScene(engine, kMountedScene, std::move(builders));
    engine.LoadScene(kMountedScene);
    Step();
}

void GameWorld::SeedReturningPlayer(float cash, int energy, int shopLevel) {
    Prefs().SetInt("StartGame", 1);
    Prefs().SetInt("isv16", 1);
    Prefs().SetFloat("cash", cash);
    Prefs().SetInt("energy", energy);
    Prefs().SetInt("shopLevel", shopLevel);
}

core::GameManager& GameWorld::StartGameScene() {
    engine().LoadScene("level0");
    Step();
    // The instance is checked first, as the manager may not exist in the early steps.
    const bool done = StepUntil(
        [] { return core::GameManager::Instance && core::GameManager::Instance->StartUpDone(); }, 10);
    EXPECT_TRUE(done) << "the game manager did not finish its start-up";
    return *core::GameManager::Instance;
}

std::string GameWorld::BotScript(const char* file) {
    auto text = platform::Files::ReadAllText(platform::ContentFolder::File(file));
    EXPECT_TRUE(text) << file;
    return text.value_or("");
}

int GameWorld::PlayScript(const std::string& lines) {
    runner::ScriptError error{};
    auto script = runner::Script::Parse(lines, &error);
    EXPECT_TRUE(script) << error.line << ": " << error.message;
    return script ? Open().Play(*script) : 1;
}

std::string GameWorld::FirstRunScript() {
    return TestScript("first_run.txt");
}

std::string GameWorld::TestScript(const std::string& name) {
    const std::string file = std::string(TOYSTORE_TEST_SCRIPTS_DIR) + "/" + name;
    auto text = platform::Files::ReadAllText(file);
    EXPECT_TRUE(text) << file;
    return text.value_or("");
}

bool GameWorld::Press(const std::string& name) {
    return platform::UiSystem::Current()->Press(name);
}

platform::GameObject* GameWorld::Element(const std::string& name) {
    return platform::UiSystem::Current()->FindElement(name);
}

std::string GameWorld::TextOf(const std::string& name) {
    platform::GameObject* o = Element(name);
    // A missing element and one without a text both give a marker such as "<no text CashLabel>",
    // so a failed comparison names the element.
    platform::Text* t = o ? o->GetComponent<platform::Text>() : nullptr;
    return t ? t->text : "<no text " + name + ">";
}

}  // namespace testworld

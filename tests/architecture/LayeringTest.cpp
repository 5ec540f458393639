// The layers of the code, checked on its includes: the engine layer stands alone, the game never
// reaches the front-ends, and only the window knows SDL, OpenGL and Dear ImGui. The whole source
// tree is read, so a new file is checked the day it is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::set<std::string> kGameFolders = {"core",     "shopfloor", "customers", "supply",   "day",
                                            "tutorial", "startup",   "rewards",   "services", "presentation"};
// Every folder of ours an include can name: an angle include of one of these from the engine
// layer is still our code.
const std::set<std::string> kOurFolders = {
    "platform",  "runner", "window", "sandbox",  "app",     "bench",   "tests",    "core",        "shopfloor",
    "customers", "supply", "day",    "tutorial", "startup", "rewards", "services", "presentation"};

std::string FirstFolder(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

bool IsWindowLibraryHeader(const std::string& header) {
    static const std::regex windowing(R"(^(SDL[^/]*\.h|SDL2/.*|GL/.*|GLES[0-9]*/.*|EGL/.*|KHR/.*|glad/.*)"
                                      R"(|imgui[^/]*\.h|backends/imgui.*)$)");
    return std::regex_match(header, windowing);
}

// The includes of one file that break a layer, one message each: "file:line: ...".
std::vector<std::string> Faults(const std::string& file, const std::string& text) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const std::string folder = FirstFolder(file);
    const bool inWindow = folder == "window" || file.rfind("tests/window/", 0) == 0;
    std::vector<std::string> faults;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const bool quoted = m[1] == "\"";
        const std::string header = m[2];
        const std::string target = FirstFolder(header);
        const std::string where = file + ":" + std::to_string(number) + ": includes " + header;
        if (folder == "platform" && (quoted || kOurFolders.count(target)) && target != "platform")
            faults.push_back(where + ", but the engine layer includes only itself");
        if (kGameFolders.count(folder) && (target == "runner" || target == "window"))
            faults.push_back(where + ", but game code never reaches the front-ends");
        if (!inWindow && IsWindowLibraryHeader(header))
            faults.push_back(where + ", but only the window knows SDL, OpenGL and Dear ImGui");
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(LayeringRules, EachRuleFindsWhatBreaksIt) {
    struct Case {
        const char* file;
        const char* include;
        bool fault;
    };
    const Case cases[] = {
        // The engine layer: itself and third-party headers only.
        {"platform/Engine.cpp", "#include \"platform/Log.h\"", false},
        {"platform/PhysicsWorld.cpp", "#include <btBulletDynamicsCommon.h>", false},
        {"platform/Log.cpp", "#include <spdlog/spdlog.h>", false},
        {"platform/Engine.cpp", "#include \"core/GameManager.h\"", true},
        {"platform/Engine.cpp", "#include <core/GameManager.h>", true},
        {"platform/Engine.cpp", "#include \"runner/Harness.h\"", true},
        {"platform/Engine.cpp", "#include \"Local.h\"", true},
        {"platform/Engine.cpp", "  #  include \"shopfloor/GrabItem.h\"", true},
        // Game folders: anything of the game and the engine, never a front-end.
        {"core/GameManager.cpp", "#include \"shopfloor/LevelManager.h\"", false},
        {"startup/GameScenes.cpp", "#include \"platform/Engine.h\"", false},
        {"startup/GameScenes.cpp", "#include \"runner/Harness.h\"", true},
        {"shopfloor/GrabItem.cpp", "#include \"window/Window.h\"", true},
        {"tutorial/Guide.cpp", "#include <window/Window.h>", true},
        {"customers/Npc.h", "#include \"runner/Script.h\"", true},
        // The front-ends may use each other; the runner and the app are not game code.
        {"runner/HeadlessRun.cpp", "#include \"startup/GameScenes.h\"", false},
        {"app/main.cpp", "#include \"window/WindowFrontEnd.h\"", false},
        // SDL, OpenGL and Dear ImGui live in the window only.
        {"window/Window.h", "#include <SDL.h>", false},
        {"window/GlRenderer.cpp", "#include <GL/glext.h>", false},
        {"window/UiRenderer.cpp", "#include <backends/imgui_impl_opengl3.h>", false},
        {"tests/window/WindowTest.cpp", "#include <imgui.h>", false},
        {"bench/RenderBench.cpp", "#include <GL/gl.h>", true},
        {"runner/Harness.cpp", "#include <SDL2/SDL_events.h>", true},
        {"platform/Input.cpp", "#include <SDL.h>", true},
        {"presentation/SoundManager.cpp", "#include <SDL_mixer.h>", true},
        {"tests/runner/HarnessTest.cpp", "#include <imgui.h>", true},
        {"sandbox/SandboxScene.cpp", "#include <GLES3/gl3.h>", true},
        // Not includes at all.
        {"platform/Engine.cpp", "// #include is how a header comes in", false},
        {"core/GameManager.cpp", "const char* k = \"window/\";", false},
    };
    for (const Case& c : cases) {
        const auto faults = Faults(c.file, std::string("// first line\n") + c.include + "\n");
        EXPECT_EQ(faults.size(), c.fault ? 1u : 0u) << c.file << " with " << c.include << "\n"
                                                    << Joined(faults);
        if (c.fault && !faults.empty()) {
            EXPECT_EQ(faults[0].rfind(std::string(c.file) + ":2: ", 0), 0u) << faults[0];
        }
    }
}

// The real tree. The scan must see every layer's files, or it would pass on an empty folder.
TEST(Layering, TheSourceTreeKeepsItsLayers) {
    const fs::path root = TOYSTORE_SOURCE_DIR;
    std::vector<std::string> faults;
    std::set<std::string> foldersSeen;
    int files = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::directory_entry& entry = *it;
        const fs::path relative = fs::relative(entry.path(), root);
        const std::string top = relative.begin()->string();
        // Build folders and the like hold copies and generated code, not ours to check.
        if (!kOurFolders.count(top)) {
            if (entry.is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        for (std::string& f : Faults(relative.generic_string(), text.str())) faults.push_back(std::move(f));
        foldersSeen.insert(top);
        ++files;
    }
    for (const char* folder : {"platform", "core", "shopfloor", "startup", "runner", "window", "app"})
        EXPECT_TRUE(foldersSeen.count(folder)) << "no source file read in " << folder;
    EXPECT_GT(files, 100);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

}  // namespace

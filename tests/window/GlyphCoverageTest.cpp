// Every character of every text the game's interface holds, shown or not, has a glyph in the
// window's font: a missing one draws as an empty box. The texts are the game scene's as a first
// run builds it, with each language the language panel offers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/UiSystem.h"
#include "runner/Harness.h"
#include "sandbox/SandboxScene.h"
#include "startup/GameScenes.h"
#include "window/UiRenderer.h"

namespace {

using namespace platform;

// The code points of a UTF-8 text; a malformed byte counts as U+FFFD.
std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + static_cast<size_t>(n) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(n);
    }
    return out;
}

bool OnACanvas(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

TEST(GlyphCoverage, EveryTextTheInterfaceHoldsHasItsGlyphs) {
    Log::SetConsole(false);
    const auto dir = std::filesystem::temp_directory_path() / ("toystore-glyphs-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    runner::Options options;
    options.dataDir = (dir / "data").string();
    std::set<std::string> texts;
    {
        runner::Harness harness(options);
        Engine& engine = harness.engine();
        sandbox::RegisterScenes(engine);
        startup::RegisterGameScenes(engine);
        engine.LoadScene(startup::FirstSceneName());
        harness.StepFor(14);
        ASSERT_EQ(engine.ActiveScene(), "level0");
        auto collect = [&] {
            for (const Text* text : engine.FindObjectsOfType<Text>(true))
                if (OnACanvas(text->gameObject())) texts.insert(text->text);
        };
        collect();
        // Each language the panel offers names itself in its own words.
        for (int i = 0; i < 40 && UiSystem::Current()->IsShown("NextLanguage"); ++i) {
            UiSystem::Current()->Press("NextLanguage");
            harness.Step();
            collect();
        }
    }
    std::filesystem::remove_all(dir);
    Log::SetConsole(true);
    EXPECT_GT(texts.size(), 100u);
    for (const std::string& text : texts)
        for (char32_t c : Decode(text))
            if (!window::UiRenderer::HasGlyph(c)) {
                ADD_FAILURE() << "\"" << text << "\" holds U+" << std::hex << static_cast<uint32_t>(c)
                              << ", which the interface's font does not draw";
                break;
            }
}

}  // namespace

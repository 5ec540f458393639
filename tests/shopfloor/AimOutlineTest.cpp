// Only what the crosshair rests on is outlined: aiming from one box straight to the next puts
// the first one's outline out, and looking away puts out the last.
#include <gtest/gtest.h>

#include <string>

#include "platform/Outline.h"
#include "runner/Script.h"
#include "tests/support/GameWorld.h"

namespace {

class AimOutlineTest : public testworld::GameWorld {
protected:
    void Play(const std::string& text) {
        runner::ScriptError error{};
        auto script = runner::Script::Parse(text, &error);
        ASSERT_TRUE(script) << error.message;
        ASSERT_EQ(harness->Play(*script), 0);
    }
    bool Lit(const char* box) {
        const platform::GameObject* o = harness->engine().Find(box);
        const auto* outline = o ? o->GetComponent<platform::Outline>() : nullptr;
        EXPECT_NE(outline, nullptr) << box;
        return outline && outline->enabled();
    }
};

TEST_F(AimOutlineTest, OnlyTheBoxAimedAtIsOutlined) {
    SeedReturningPlayer(100);
    StartGameScene();
    StepFor(5);
    if (Shown("LanguageOk")) {
        ASSERT_TRUE(Press("LanguageOk"));
    }
    Play("walk-to StarterBoxAquaMen\naim StarterBoxAquaMen\nwait 0.5\n");
    EXPECT_TRUE(Lit("StarterBoxAquaMen"));
    Play("aim StarterBoxBalls\nwait 0.5\n");
    EXPECT_TRUE(Lit("StarterBoxBalls"));
    EXPECT_FALSE(Lit("StarterBoxAquaMen")) << "the box the aim left stays outlined";
    Play("look 0 300\nwait 0.5\n");
    EXPECT_FALSE(Lit("StarterBoxBalls"));
    EXPECT_FALSE(Lit("StarterBoxAquaMen"));
}

}  // namespace

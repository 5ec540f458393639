// The store's name: what may be kept of a typed name, the naming panel of a store without one,
// the sign typed one character at a time, and a save that stops the typing under way.
#include <gtest/gtest.h>

#include "day/ShopNameManager.h"
#include "platform/Engine.h"
#include "platform/Text.h"
#include "runner/Script.h"
#include "tests/support/GameWorld.h"

namespace {

using day::ShopNameManager;

TEST(ShopNameRules, WhatIsKeptOfATypedName) {
    struct Case {
        const char* name;
        std::string typed, kept;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"plain", "Toy Corner", "Toy Corner"},
        {"24 characters", "abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"},
        {"25 characters", "abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwx"},
        {"accents count once", std::string(23, 'a') + "\xC3\xA9\xC3\xA9", std::string(23, 'a') + "\xC3\xA9"},
        {"an emoji is one character", "Toys \xF0\x9F\xA7\xB8", "Toys \xF0\x9F\xA7\xB8"},
        {"control characters", "Toy\nCor\tner\x7F", "ToyCorner"},
        {"a broken sequence", "Toy\xC3 Shop\xF0\x9F", "Toy Shop"},
        {"an overlong slash", "a\xC0\xAF" "b", "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShopNameManager::CleanName(c.typed), c.kept) << c.name;
}

class ShopNameTest : public testworld::GameWorld {
protected:
    int Play(const std::string& lines) { return PlayScript(lines); }
    std::string Sign() { return engine().Find("ShopSignLabel")->GetComponent<platform::Text>()->text; }
};

TEST_F(ShopNameTest, AStoreWithoutANameAsksForOneAndTheSignShowsWhatIsSaved) {
    SeedReturningPlayer(40);
    Prefs().SetInt("gameStarted", 1);
    StartGameScene();
    EXPECT_TRUE(Shown("ShopNamePanel")) << "a returning player's store without a name";
    EXPECT_EQ(Prefs().GetString(ShopNameManager::kNameKey), "New Year 2025 Sale") << "a name is kept from the start";
    ASSERT_EQ(Play("type ShopNameInput Toy\tCorner of the Town Square\npress SaveShopNameBtn\nwait 0.1\n"), 0);
    EXPECT_FALSE(Shown("ShopNamePanel"));
    // The field takes 24 characters as typed, the tab among them; the tab is then dropped.
    EXPECT_EQ(Prefs().GetString(ShopNameManager::kNameKey), "ToyCorner of the Town Sq");
    EXPECT_EQ(Sign(), "ToyCorner of the Town Sq");
}

TEST_F(ShopNameTest, TheStoredNameIsTypedOntoTheSignAndASaveStopsTheTyping) {
    SeedReturningPlayer(40);
    Prefs().SetString(ShopNameManager::kNameKey, "Toyland");
    StartGameScene();
    EXPECT_FALSE(Shown("ShopNamePanel"));
    // StartGameScene returns well after the start; the typing is checked on a restart of it.
    auto* names = engine().FindObjectOfType<ShopNameManager>();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(Sign(), "Toyland");
    names->Start();  // the sign typed again from the start
    EXPECT_EQ(Sign(), "");
    StepFor(names->typingSpeed * 3 + 0.01);
    EXPECT_EQ(Sign(), "Toy") << "a character every 0.05 s";
    StepFor(names->typingSpeed * 4);
    EXPECT_EQ(Sign(), "Toyland") << "seven characters in 0.35 s";
    names->Start();
    // A name saved while the old one is typed stands at once and stays.
    names->shopNameInputField->SetTextWithoutNotify("Bricks");
    names->SaveShopName();
    EXPECT_EQ(Sign(), "Bricks");
    StepFor(1);
    EXPECT_EQ(Sign(), "Bricks") << "the old typing went on over the new name";
}

TEST_F(ShopNameTest, TheSettingsFieldSavesByTheSameRulesAndStopsTheTyping) {
    SeedReturningPlayer(40);
    Prefs().SetString(ShopNameManager::kNameKey, "Toyland");
    StartGameScene();
    auto* names = engine().FindObjectOfType<ShopNameManager>();
    ASSERT_NE(names, nullptr);
    ASSERT_NE(names->shopNameInputField1.Get(), nullptr) << "the settings have a name field";
    EXPECT_EQ(names->shopNameInputField1->GetText(), "Toyland") << "it shows the stored name";
    names->Start();  // the sign typed again from the start
    ASSERT_EQ(Play("press SettingsBtn\nwait 0.1\n"
                   "type ShopNameInput1 Bricks\tand Blocks of the Town Hall\npress SaveShopNameBtn1\n"),
              0);
    EXPECT_EQ(Prefs().GetString(ShopNameManager::kNameKey), "Bricksand Blocks of the ") << "24 characters as typed, no tab";
    EXPECT_EQ(Sign(), "Bricksand Blocks of the ");
    StepFor(1);
    EXPECT_EQ(Sign(), "Bricksand Blocks of the ") << "the old typing went on over the new name";
    EXPECT_EQ(names->shopNameInputField->GetText(), "Bricksand Blocks of the ") << "both fields show the name";
    names->shopNameInputField1->SetTextWithoutNotify("");
    names->SaveShopName1();
    EXPECT_EQ(Prefs().GetString(ShopNameManager::kNameKey), names->defaultShopName) << "an empty name";
}

}  // namespace

// The store's walls: the textures' file, the interior tab's entries, the preview, a texture
// bought once and switched freely after, and the walls kept across a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameContent.h"
#include "core/GameManager.h"
#include "core/WallTextures.h"
#include "day/DayLog.h"
#include "day/InteriorManager.h"
#include "platform/ContentFolder.h"
#include "platform/WorldState.h"
#include "supply/PurchasingShop.h"
#include "tests/supply/SupplyFixture.h"

namespace daytest {
namespace {

using core::WallTexturesEnum;
using day::InteriorManager;

// Textures are reached by their place in the list as well as by their key, so the file's order has
// to match kWallTextureKeys entry by entry.
TEST(WallTexturesFile, TheGameHasSixTexturesTheFirstFree) {
    std::string error;
    auto walls = core::WallTextures::Load(platform::ContentFolder::File(core::WallTextures::kFile), &error);
    ASSERT_TRUE(walls) << error;
    ASSERT_EQ(walls->textures.size(), 6u);
    EXPECT_EQ(walls->At(WallTexturesEnum::Texture1).price, 0);
    for (size_t i = 0; i < walls->textures.size(); ++i)
        EXPECT_EQ(walls->textures[i].name, core::kWallTextureKeys[i]);
}

// Each case breaks one field of the first entry in an otherwise good file, and the error has to
// tell both what is wrong and which entry it is in.
TEST(WallTexturesFile, ABadEntryIsNamed) {
    const std::string texture =
        R"({"name": "Texture1", "caption": "A", "pattern": "tiles", "color": [1, 1, 1],
                                    "second": [0, 0, 0], "repeat": 1, "price": 0})";
    // Entries 1 to 5 are generated with the right keys and a price of 10, so the entry passed in
    // is the one thing that differs between cases.
    auto file = [&](const std::string& first) {
        std::string rows = first;
        for (int i = 1; i < 6; ++i)
            rows +=
                R"(, {"name": ")" + std::string(core::kWallTextureKeys[i]) +
                R"(", "caption": "B", "pattern": "dots", "color": [1, 1, 1], "second": [0, 0, 0], "repeat": 1, "price": 10})";
        return R"({"previewPosition": [0, 1, 0], "previewEuler": [0, 0, 0], "textures": [)" + rows + "]}";
    };
    // The text to replace must occur in the entry exactly as written there: if find came back with
    // npos, replace would throw std::out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = texture;
        t.replace(t.find(from), from.size(), to);
        return file(t);
    };
    struct Case {
        const char* name;
        std::string text, message;
    };
    const Case cases[] = {
        {"the first is free", replaced(R"("price": 0)", R"("price": 5)"), "price is 0"},
        {"names in order", replaced(R"("Texture1")", R"("Textur2")"), "must be named 'Texture1'"},
        {"a known pattern", replaced(R"("tiles")", R"("swirls")"), "'pattern' must be"},
        {"a sound repeat", replaced(R"("repeat": 1)", R"("repeat": 0)"), "'repeat' must be"},
    };
    std::string error;
    // The unbroken file has to parse first; otherwise the cases below could be failing for a
    // reason they all share.
    ASSERT_TRUE(core::WallTextures::Parse(file(texture), "interior.json", &error)) << error;
    for (const Case& c : cases) {
        // Cleared so that a message left by the case before cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(core::WallTextures::Parse(c.text, "interior.json", &error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find("textures[0]"), std::string::npos) << c.name << ": " << error;
    }
}

class InteriorTest : public supplytest::SupplyTest {
protected:
    InteriorManager& Interior() { return *InteriorManager::Instance; }
    // The tab's control is pressed after the laptop's shop is opened, the way a player reaches it.
    void OpenTab() {
        supply::PurchasingShop::Instance->OpenProductsPanel();
        ASSERT_TRUE(Press("InteriorTabBtn"));
    }
    // A texture's stored state is 0 when not bought, 1 when owned and 2 when on the walls; a
    // missing key reads as 0.
    int Key(const char* key) { return Prefs().GetInt(key, 0); }
    float StoredCash() { return Prefs().GetFloat("cash", -1); }
    // The texture every inside wall shows.
    std::string Walls() {
        // Gives the one texture the walls share, "mixed" as soon as two differ, and "none" for a
        // wall without a material. With no walls it stays empty, which is why the first test also
        // checks how many there are.
        std::string shown;
        for (auto& wall : Interior().meshRenderers) {
            const std::string t = wall && wall->material ? wall->material->texture : "none";
            if (shown.empty()) shown = t;
            if (t != shown) return "mixed";
        }
        return shown;
    }
    std::string SurfaceOf(WallTexturesEnum t) { return Interior().AllImages[InteriorManager::Index(t)]; }
    bool CashOfferOpen() {
        return supply::PurchasingShop::IsOpen(core::GameManager::Instance->cashOfferPanel);
    }
    std::string Section(const char* field) {
        return platform::WorldState::SectionOf(harness->engine(), "interior")[field].get<std::string>();
    }
};

TEST_F(InteriorTest, AFreshStoreShowsItsOwnTextureSelectedAndTheOthersPriced) {
    Start(0);
    EXPECT_GE(Interior().meshRenderers.size(), 3u) << "the inside walls take the texture";
    // Checked before the tab is opened, so the walls have their texture without any help from the
    // tab.
    EXPECT_EQ(Walls(), SurfaceOf(WallTexturesEnum::Texture1));
    OpenTab();
    EXPECT_EQ(Key("Texture1"), 2) << "written on its first showing";
    EXPECT_TRUE(Shown("InteriorSelected0"));
    EXPECT_FALSE(Shown("InteriorBuyBtn0"));
    // The controls are numbered from zero, so InteriorBuyBtn1 belongs to Textur2 and
    // InteriorBuyBtn3 to Textur4.
    for (int i = 1; i < 6; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(Shown("InteriorBuyBtn" + n)) << i;
        EXPECT_FALSE(Shown("InteriorOwned" + n)) << i;
        EXPECT_EQ(TextOf("InteriorPrice" + n), "$" + std::to_string(Interior().wallTexturePrices[i])) << i;
    }
}

// Bought, switched back, kept across a restart, offered again, previewed and left.
TEST_F(InteriorTest, ATextureIsBoughtOnceAndThenSwitchedFreely) {
    Start(1000);
    const int price = Interior().Price(WallTexturesEnum::Textur4);
    OpenTab();
    // The buy control in the tab only starts a preview; cash and stored states change at
    // InteriorPurchaseBtn.
    ASSERT_TRUE(Press("InteriorBuyBtn3"));
    EXPECT_TRUE(Interior().Previewing());
    EXPECT_FALSE(Shown("ShopPanel")) << "the laptop shop makes way for the preview";
    EXPECT_EQ(Walls(), SurfaceOf(WallTexturesEnum::Textur4)) << "the walls preview the texture";
    EXPECT_TRUE(Interior().interiorCamera->enabled());
    ASSERT_TRUE(Press("InteriorPurchaseBtn"));
    EXPECT_FALSE(Interior().Previewing());
    // One texture is on the walls at a time: the new one goes to 2 and the one it replaces drops
    // to 1, still owned.
    EXPECT_EQ(Key("Textur4"), 2);
    EXPECT_EQ(Key("Texture1"), 1);
    EXPECT_FLOAT_EQ(StoredCash(), 1000.0f - static_cast<float>(price));
    EXPECT_TRUE(Shown("InteriorSelected3"));
    EXPECT_TRUE(Shown("InteriorSelectBtn0"));

    // Selecting an owned texture goes through the same preview, but ends in apply instead of
    // purchase.
    ASSERT_TRUE(Press("InteriorSelectBtn0"));
    EXPECT_TRUE(Shown("InteriorApplyBtn"));
    EXPECT_FALSE(Shown("InteriorPurchaseBtn")) << "an owned texture is not offered for sale";
    ASSERT_TRUE(Press("InteriorApplyBtn"));
    EXPECT_EQ(Key("Texture1"), 2);
    EXPECT_EQ(Key("Textur4"), 1);
    EXPECT_EQ(Walls(), SurfaceOf(WallTexturesEnum::Texture1));

    RestartAfter(0);
    EXPECT_EQ(Walls(), SurfaceOf(WallTexturesEnum::Texture1))
        << "the walls wear the chosen texture from the start";
    EXPECT_EQ(Section("inUse"), "Texture1");
    OpenTab();
    ASSERT_TRUE(Press("InteriorSelectBtn3"));
    // Called directly because the control is not shown for an owned texture, so PurchaseIt itself
    // has to refuse. The cash stays at 1000 less one price, and the state stays at 1 because
    // nothing was applied either.
    Interior().PurchaseIt();  // pressed where the buy control stood before
    EXPECT_FLOAT_EQ(StoredCash(), 1000.0f - static_cast<float>(price))
        << "an owned texture is never paid twice";
    EXPECT_EQ(Key("Textur4"), 1);
    ASSERT_TRUE(Press("InteriorBuyBtn5"));
    EXPECT_EQ(Section("previewing"), "Texture6");
    // Leaving a preview undoes all of it: the walls, the shop panel and the cameras return, and
    // the texture that was only looked at keeps state 0.
    ASSERT_TRUE(Press("InteriorBackBtn"));
    EXPECT_EQ(Walls(), SurfaceOf(WallTexturesEnum::Texture1)) << "back puts the walls in use back";
    EXPECT_EQ(Key("Texture6"), 0);
    EXPECT_TRUE(Shown("ShopPanel"));
    EXPECT_TRUE(Interior().PlayerCamera->enabled());
    EXPECT_FALSE(Interior().interiorCamera->enabled());
}

TEST_F(InteriorTest, TheTextureOnTheWallsOffersNeitherBuyNorApply) {
    Start(5000);
    OpenTab();
    ASSERT_TRUE(Press("InteriorBuyBtn2"));  // the buy control shows, then goes back
    ASSERT_TRUE(Press("InteriorBackBtn"));
    // Preview is called directly, since the texture in use shows a selected mark in the tab and no
    // buy control. With its state at 2 there is nothing to buy or apply, and only the way back
    // remains.
    Interior().Preview(WallTexturesEnum::Texture1);
    EXPECT_FALSE(Shown("InteriorPurchaseBtn")) << "the last preview's buy control is left showing";
    EXPECT_FALSE(Shown("InteriorApplyBtn"));
    EXPECT_TRUE(Shown("InteriorBackBtn"));
}

// The price is known only from the running store, so the cash is set after Start, one cent below
// it. The refused purchase ends the preview and leaves both the state and the balance as they
// were.
TEST_F(InteriorTest, ShortOfCashTheCashOfferOpensAndTheWallsGoBack) {
    Start(0);
    const float price = static_cast<float>(Interior().Price(WallTexturesEnum::Textur2));
    Prefs().SetFloat("cash", price - 0.01f);
    OpenTab();
    ASSERT_TRUE(Press("InteriorBuyBtn1"));
    ASSERT_TRUE(Press("InteriorPurchaseBtn"));
    EXPECT_TRUE(CashOfferOpen());
    EXPECT_FALSE(Interior().Previewing());
    EXPECT_EQ(Key("Textur2"), 0);
    EXPECT_FLOAT_EQ(StoredCash(), price - 0.01f);
    EXPECT_EQ(Walls(), SurfaceOf(WallTexturesEnum::Texture1));
}

TEST_F(InteriorTest, APurchaseIsInTheDaysBooks) {
    Start(2000);
    Interior().Preview(WallTexturesEnum::Texture6);
    Interior().PurchaseIt();
    // Makes sure the purchase went through: with no money spent, the books would balance without
    // proving anything.
    ASSERT_EQ(Key("Texture6"), 2);
    const day::DaySummary& d = day::DayLog::Instance->EndDay();
    EXPECT_FLOAT_EQ(d.cashEnd, 2000.0f - static_cast<float>(Interior().Price(WallTexturesEnum::Texture6)));
    EXPECT_TRUE(day::DayLog::MoneyConserved(d)) << day::DayLog::Line(d);
}

// The keys are written straight before StartGameScene, without Start, so the scene finds leftovers
// instead of a returning player's save and has to clear them before the walls are dressed.
TEST_F(InteriorTest, AGameStartedAfreshShowsTheStoresOwnWalls) {
    Prefs().SetInt("Textur2", 2);  // an abandoned first run had chosen the stripes
    Prefs().SetInt("Texture1", 1);
    StartGameScene();
    EXPECT_EQ(Walls(), SurfaceOf(WallTexturesEnum::Texture1));
    EXPECT_FALSE(Prefs().HasKey("Textur2")) << "the save was cleared";
}

// States are held between 0 and 2, so 7 reads as 2 and -1 as 0.
TEST_F(InteriorTest, AStoredStateOutsideTheThreeIsRepaired) {
    Start(0);
    for (const auto& [stored, repaired] : {std::pair{7, 2}, std::pair{-1, 0}}) {
        Prefs().SetInt("Texture5", stored);
        EXPECT_EQ(InteriorManager::Stored(WallTexturesEnum::Texture5), repaired) << stored;
    }
    // Texture1 is put down to merely owned, so that Texture5, whose 9 reads as 2, is the one InUse
    // finds on the walls.
    Prefs().SetInt("Texture1", 1);
    Prefs().SetInt("Texture5", 9);
    EXPECT_EQ(InteriorManager::InUse(), WallTexturesEnum::Texture5) << "a 9 reads as on the walls";
}

}  // namespace
}  // namespace daytest

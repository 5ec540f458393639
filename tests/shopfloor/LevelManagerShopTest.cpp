// The laptop shop and the staff hire panels.
#include <gtest/gtest.h>

#include "tests/shopfloor/LevelManagerFixture.h"

using namespace lmtest;

namespace {

// The shop opens outside the tutorial and in its laptop step. In that step it also locks the
// delete button and leaves just one card clickable, the one at index 2.
TEST_F(LevelManagerTest, LaptopShopOpensOnlyInTheTutorialsLaptopStep) {
    // The cards are made from this template when the shop fills its list, so it must be registered
    // before the first OpenShop.
    engine_->RegisterTemplate("ProductCard", [](GameObject& root) {
        auto& card = root.AddComponent<core::ProductDetailUi>();
        card.btn = &root.AddComponent<platform::Button>();
    });
    game_->productUISpawnPointinPanel = &engine_->CreateObject("ProductList");
    auto& deleteButton = engine_->CreateObject("DeleteOnCart").AddComponent<platform::Button>();
    lm_->delBtnOnCart = &deleteButton;
    struct Case {
        const char* what;
        bool tutorial;
        bool laptopStep;
        bool opens;
        bool allClickable;  // else only the tutorial's card
    };
    const std::vector<Case> cases = {
        {"outside the tutorial", false, false, true, true},
        {"tutorial before the laptop step", true, false, false, true},
        {"tutorial laptop step", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The canvas and the button are put back by hand, so a case cannot pass on what the case
        // before it left.
        lm_->shopCAnvas->SetActive(false);
        deleteButton.interactable = true;
        lm_->isTutorail = c.tutorial;
        lm_->isTutorialLaptop = c.laptopStep;
        lm_->OpenShop(false);
        EXPECT_EQ(lm_->shopCAnvas->ActiveSelf(), c.opens);
        if (!c.opens) continue;
        // With more than three cards, index 2 has neighbours on both sides that must be locked.
        ASSERT_GT(game_->productDetailUis.size(), 3u);
        EXPECT_EQ(deleteButton.interactable, c.allClickable);
        for (size_t i = 0; i < game_->productDetailUis.size(); ++i)
            EXPECT_EQ(game_->productDetailUis[i]->btn->interactable, c.allClickable || i == 2)
                << "card " << i;
    }
}

// Each opener is called once locked and once unlocked, and the set of visible panels is compared
// whole, so a second panel opening beside the right one also fails.
TEST_F(LevelManagerTest, HirePanelsNeedTheStaffUnlocked) {
    AimAt("CashierMale");
    Steps(3);
    ASSERT_TRUE(lm_->hireCashiermaleBtn->ActiveSelf());
    struct Case {
        const char* what;
        void (LevelManager::*open)();
        const char* unlockKey;
        Names lockedShows;
        Names unlockedShows;
    };
    const std::vector<Case> cases = {
        {"male cashier",
         &LevelManager::OpenPanelmaleCahier,
         "cashierUnlocked",
         {"unlockCashierPanel"},
         {"hireCashiermalePanel"}},
        {"female cashier",
         &LevelManager::OpenPanelFemaleCahier,
         "cashierUnlocked",
         {"unlockCashierPanel"},
         {"hireCashierFemalePanel"}},
        {"restocker",
         &LevelManager::OpenPanelRestocker,
         "restockerUnlocked",
         {"unlockRestockerPanel"},
         {"hireRestockerPanel"}},
    };
    const std::vector<std::pair<std::string, platform::Ref<GameObject>*>> panels = {
        {"unlockCashierPanel", &lm_->unlockCashierPanel},
        {"unlockRestockerPanel", &lm_->unlockRestockerPanel},
        {"hireCashiermalePanel", &lm_->hireCashiermalePanel},
        {"hireCashierFemalePanel", &lm_->hireCashierFemalePanel},
        {"hireRestockerPanel", &lm_->hireRestockerPanel},
    };
    auto shown = [&] {
        Names out;
        for (auto& [name, panel] : panels)
            if ((*panel)->ActiveSelf()) out.insert(name);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool unlocked : {false, true}) {
            // All panels are closed before each call, so what is visible afterwards comes from
            // that call alone.
            for (auto& [name, panel] : panels) (*panel)->SetActive(false);
            platform::Prefs::Current().SetInt(c.unlockKey, unlocked ? 1 : 0);
            std::invoke(c.open, *lm_);
            EXPECT_EQ(shown(), unlocked ? c.unlockedShows : c.lockedShows);
        }
    }
    // Six calls make two offers. Both name the male cashier, since the aim stayed on him
    // throughout, even while the female cashier's panel was opened.
    EXPECT_EQ(Told(), (std::vector<std::string>{"offer CashierMale", "offer CashierMale"}));
    EXPECT_FALSE(lm_->hireCashiermaleBtn->ActiveSelf());
}

}  // namespace

// The game manager in the game scene: licences, the product list, level-ups and their rewards,
// staff gates and the player's settings, driven through the scene's own interface.
#include <gtest/gtest.h>

#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "platform/AudioSystem.h"
#include "platform/Button.h"
#include "platform/DeviceInfo.h"
#include "platform/FirstPersonController.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/RenderSettings.h"
#include "platform/Toggle.h"
#include "presentation/Vibration.h"
#include "shopfloor/ShelfDetails.h"
#include "tests/StandIns.h"
#include "tests/support/GameWorld.h"

using namespace platform;
using core::CurrencyManager;
using core::GameManager;

namespace {

// Exercises the game manager inside a running game scene. A test seeds the stored preferences,
// starts the scene, presses named buttons or calls the manager directly, steps time forward, and
// then reads back the preferences, labels, logs and visible elements. Seeding generally comes
// before the start, because the scene picks up stored settings such as level, licences and quality
// then. Cash checks are preceded by a settling step so the counter on screen can catch up with the
// stored balance. Two parameterised suites derive from this fixture, so licence order and level
// rewards run through the same helpers.
class GameManagerTest : public testworld::GameWorld {
protected:
    std::string LicenceLabel(int i) { return TextOf("LicenseBtn" + std::to_string(i) + "Label"); }
    // A button that cannot be found counts as not buyable, the same as one that is present but
    // disabled. A test expecting false therefore also checks the licence's label, which shows that
    // the element is there.
    bool LicenceBuyable(int i) {
        GameObject* o = Element("LicenseBtn" + std::to_string(i));
        return o && o->GetComponent<Button>()->IsInteractable();
    }
    // Lets the cash counter land on the stored balance.
    void Settle() { StepFor(1.2); }
};

TEST_F(GameManagerTest, FreshGameOffersNoLicenceAtLevelZeroAndLocksTheLaterGoods) {
    GameManager& gm = StartGameScene();
    ASSERT_TRUE(Press("OpenLicensesBtn"));
    StepFor(0.1);
    EXPECT_EQ(LicenceLabel(0), "OWNED");
    EXPECT_FALSE(LicenceBuyable(0));
    // Level 0 makes one licence obtainable (LicenseNo 1): licence 1 waits for level 2.
    const char* labels[] = {"shop level no 2", "shop level no 3", "shop level no 6", "shop level no 9"};
    // The labels array starts at licence 1, hence i - 1. Labels show a level one higher than the
    // stored one: licence 1 goes on sale at stored level 1 and reads "shop level no 2".
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(LicenceLabel(i), labels[i - 1]) << "licence " << i;
        EXPECT_FALSE(LicenceBuyable(i)) << "licence " << i;
    }
    // The product list: the 33 shop goods, the flavours left out; five unlocked by licence 0.
    ASSERT_EQ(gm.productDetailUis.size(), 33u);
    EXPECT_EQ(gm.unlockedItems, 5);
    for (size_t i = 0; i < gm.productDetailUis.size(); ++i) {
        const auto& card = *gm.productDetailUis[i];
        // Addresses are compared, not contents, so card i must point at the manager's own entry i.
        // The product list therefore keeps the order of itemData, and its first 33 entries are the
        // shop goods.
        EXPECT_EQ(card.myItemData, &gm.itemData[i]);
        EXPECT_EQ(card.LicenceLocked(), i >= 5) << "card " << i;
        // The store has a shelf of every fixture kind, so no card asks for one.
        EXPECT_FALSE(card.RackMissing()) << "card " << i;
    }
}

TEST_F(GameManagerTest, ProductCardsAreLaidOutTopDownAndRebuiltFromTheTop) {
    GameManager& gm = StartGameScene();
    // Only the plush shelves stay in the store.
    for (auto* shelf : harness->engine().FindObjectsOfType<shopfloor::ShelfDetails>(true))
        if (shelf->itemRackType != core::ItemRacktype::Plush) harness->engine().Destroy(&shelf->gameObject());
    StepFor(0.1);
    // Rebuilding twice in a row shows whether old cards are replaced. If a rebuild only appended,
    // the list, itemCount and the children of content would grow past 33.
    gm.UpdateLevelData();
    gm.UpdateLevelData();
    StepFor(0.1);
    ASSERT_EQ(gm.productDetailUis.size(), 33u);
    EXPECT_EQ(gm.itemCount, 33);
    // Cards are 110 units apart: card 0 sits at 0, card 3 at -3 × 110 = -330, and the content is
    // 33 × 110 = 3630 high. An offset carried over from the previous rebuild would push card 0
    // away from 0.
    EXPECT_FLOAT_EQ(gm.productDetailUis[0]->gameObject().localPosition.y, 0);
    EXPECT_FLOAT_EQ(gm.productDetailUis[3]->gameObject().localPosition.y, -330);
    EXPECT_FLOAT_EQ(gm.content->GetComponent<UiRect>()->size.y, 33 * 110);
    // Teddy bears stand on plush shelves; balls need a rack, which the store lacks.
    EXPECT_FALSE(gm.productDetailUis[0]->RackMissing());
    EXPECT_TRUE(gm.productDetailUis[3]->RackMissing());
    EXPECT_EQ(gm.content->ChildCount(), 33u) << "the old cards are gone";
}

TEST_F(GameManagerTest, BuyingALicenceWithExactCashLeavesNothingAndUnlocksItsGoods) {
    // The seed values are cash, energy and stored shop level. Licence 1 costs 20, so this is the
    // boundary where the balance just covers the price and ends at 0.
    SeedReturningPlayer(20, 100, 1);
    // The stored day count ends up in the analytics event name, which is why the purchase is
    // expected to log the suffix Day4.
    Prefs().SetInt("daycount", 4);
    GameManager& gm = StartGameScene();
    Settle();
    ASSERT_TRUE(Press("OpenLicensesBtn"));
    StepFor(0.1);
    ASSERT_EQ(LicenceLabel(1), "BUY");
    EXPECT_EQ(LicenceLabel(2), "shop level no 3") << "only the lowest licence not owned is offered";
    LogCapture log;
    ASSERT_TRUE(Press("LicenseBtn1"));
    Settle();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 0);
    EXPECT_FLOAT_EQ(CurrencyManager::Instance->cashAvailable, 0);
    EXPECT_EQ(TextOf("CashText"), "$0.00");
    EXPECT_EQ(Prefs().GetInt("LicenseCount"), 1);
    EXPECT_EQ(LicenceLabel(1), "OWNED");
    EXPECT_EQ(gm.unlockedItems, 12);
    // Cards 11 and 12 are the two sides of the new boundary: with 12 goods unlocked, indices 0 to
    // 11 are open and index 12 is the first still locked.
    EXPECT_FALSE(gm.productDetailUis[11]->LicenceLocked());
    EXPECT_TRUE(gm.productDetailUis[12]->LicenceLocked());
    EXPECT_TRUE(log.Contains("[analytics] User_Purchased_License1_Day4"));
    EXPECT_FALSE(Shown("NotEnoughCash"));
}

TEST_F(GameManagerTest, ALicenceShortOfCashOpensTheCashOfferAndShowsTheNoticeForTwoSeconds) {
    // One cent below the price of 20. The button still reads BUY and can be pressed, because the
    // label follows level and order; the cash is checked only on the purchase itself.
    SeedReturningPlayer(19.99f, 100, 1);
    StartGameScene();
    Settle();
    ASSERT_TRUE(Press("OpenLicensesBtn"));
    ASSERT_TRUE(Press("LicenseBtn1"));
    StepFor(0.1);
    EXPECT_TRUE(Shown("CashOfferPanel"));
    EXPECT_TRUE(Shown("NotEnoughCash"));
    // The two waits bracket the two-second limit: 0.1 + 1.7 = 1.8 seconds after the press the
    // notice is still up, and at 2.1 seconds it must be gone.
    StepFor(1.7);
    EXPECT_TRUE(Shown("NotEnoughCash"));
    StepFor(0.3);
    EXPECT_FALSE(Shown("NotEnoughCash"));
    EXPECT_EQ(Prefs().GetInt("LicenseCount"), 0);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 19.99f);
    EXPECT_EQ(LicenceLabel(1), "BUY");
}

TEST_F(GameManagerTest, LicenceNumbersWithoutAPriceAreRefused) {
    // Ample cash and a high level rule out the other grounds for refusal, so only the licence
    // number can be what stops the purchase.
    SeedReturningPlayer(10000, 100, 9);
    GameManager& gm = StartGameScene();
    Settle();
    // The panel has buttons 0 to 4. Licence 0 is owned from the start and has no price, while 5
    // and -1 fall just outside the two ends of the range.
    for (int n : {0, 5, -1}) {
        gm.BuyLicense(n);
        EXPECT_EQ(Prefs().GetInt("LicenseCount"), 0) << n;
    }
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 10000);
    EXPECT_TRUE(Shown("CashOfferPanel"));
}

// Licences are bought in order, only once the level makes them obtainable, and a buy never
// takes an owned licence away.
struct LicenceOrderCase {
    int shopLevel;
    int owned;
    int pressed;
    // Equal to owned when the purchase is to be refused. The test also derives the expected
    // payment from this, so a refused case expects no cash to be taken.
    int ownedAfter;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case;
// without it the parameter would be printed as raw bytes. It has to stay in the same namespace as
// the struct.
void PrintTo(const LicenceOrderCase& c, std::ostream* os) {
    *os << "level " << c.shopLevel << ", licence " << c.owned << " owned, licence " << c.pressed << " pressed";
}

class LicenceOrderTest : public GameManagerTest, public ::testing::WithParamInterface<LicenceOrderCase> {};

TEST_P(LicenceOrderTest, OnlyTheNextLicenceAtItsLevelIsSold) {
    const LicenceOrderCase& c = GetParam();
    SeedReturningPlayer(10000, 100, c.shopLevel);
    Prefs().SetInt("LicenseCount", c.owned);
    GameManager& gm = StartGameScene();
    Settle();
    // Calls the manager directly because the button of a licence not on offer is disabled and a
    // press on it would fail. This way the manager's own order and level checks are tested, not
    // just the state of the button.
    gm.BuyLicense(c.pressed);
    Settle();
    EXPECT_EQ(Prefs().GetInt("LicenseCount"), c.ownedAfter);
    // The price is charged only if the owned count changes. Owning licence 1 at level 4 and buying
    // licence 2 costs LicencePrice(2); pressing licence 1 with four owned costs 0.
    const float paid = c.ownedAfter == c.owned ? 0.0f : static_cast<float>(GameManager::LicencePrice(c.pressed));
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 10000 - paid);
    EXPECT_EQ(gm.unlockedItems, GameManager::UnlockedItemsFor(c.ownedAfter));
    ASSERT_TRUE(Press("OpenLicensesBtn"));
    StepFor(0.1);
    for (int i = 0; i <= c.ownedAfter; ++i) EXPECT_EQ(LicenceLabel(i), "OWNED") << "licence " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Licences, LicenceOrderTest,
    ::testing::Values(LicenceOrderCase{0, 0, 1, 0},   // level 0 sells no licence
                      LicenceOrderCase{1, 0, 1, 1},   // level 1 sells licence 1
                      LicenceOrderCase{1, 0, 2, 0},   // not licence 2 before licence 1
                      LicenceOrderCase{4, 1, 3, 1},   // nor out of turn at a high level
                      LicenceOrderCase{4, 1, 2, 2},   // the next one at its level
                      LicenceOrderCase{9, 4, 1, 4},   // an owned licence is never bought again
                      LicenceOrderCase{9, 4, 4, 4},
                      LicenceOrderCase{2, 2, 3, 2}));  // licence 3 waits for level 5

TEST_F(GameManagerTest, LicenceButtonsDoNothingBeforeThePanelIsSetUp) {
    SeedReturningPlayer(10000, 100, 1);
    // Loads the scene by name because the test needs the short time before the licence panel is
    // set up. Half a second in, the five buttons are still disabled; four seconds later licence 1
    // is on sale.
    Open().engine().LoadScene("level0");
    harness->Step();
    StepFor(0.5);
    ASSERT_TRUE(Press("OpenLicensesBtn"));
    for (int i = 0; i < 5; ++i) {
        GameObject* button = Element("LicenseBtn" + std::to_string(i));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->GetComponent<Button>()->IsInteractable()) << "licence " << i;
    }
    // Press returns false for a disabled button, so this attempt never reaches the purchase. Cash
    // and level would both have allowed it.
    EXPECT_FALSE(Press("LicenseBtn1"));
    StepFor(4);
    EXPECT_EQ(Prefs().GetInt("LicenseCount"), 0);
    EXPECT_EQ(LicenceLabel(1), "BUY");
    EXPECT_TRUE(Press("LicenseBtn1"));
    EXPECT_EQ(Prefs().GetInt("LicenseCount"), 1);
}

TEST_F(GameManagerTest, ServingTheLastCustomerOfLevelZeroLevelsUpWithALicenceReward) {
    SeedReturningPlayer(40);
    // Stored progress from earlier play. The level-up must delete this key, not merely overwrite
    // it, so that counting for the next level starts afresh.
    Prefs().SetInt("totalCustomersEntertainedforLevel", 5);
    GameManager& gm = StartGameScene();
    Settle();
    // One customer short of the five that level 0 asks for: the progress text must change, while
    // the level and the level-up flag must not.
    gm.CheckLevelupGradation(4);
    // The hint waits hidden until the counter is taken; its text is kept up to date all along.
    ASSERT_NE(gm.dealWithCustomerText, nullptr);
    EXPECT_EQ(gm.dealWithCustomerText->text, "4 / 5 ");
    EXPECT_FALSE(gm.isLevlUp);
    EXPECT_EQ(Prefs().GetInt("shopLevel"), 0);

    LogCapture log;
    gm.CheckLevelupGradation(5);
    StepFor(0.1);
    EXPECT_TRUE(gm.isLevlUp);
    EXPECT_EQ(Prefs().GetInt("shopLevel"), 1);
    EXPECT_EQ(gm.shopLevelNo, 1);
    EXPECT_FALSE(Prefs().HasKey("totalCustomersEntertainedforLevel"));
    EXPECT_TRUE(log.Contains("[analytics] Level_Complete_1"));
    EXPECT_TRUE(log.Contains("[analytics] Level_Start_2"));
    EXPECT_TRUE(Shown("LevelUpPanel"));
    // The panel shows the stored level plus one, so stored level 1 reads 2. The analytics events
    // count the same way: finishing stored level 0 logs Level_Complete_1 and then Level_Start_2.
    EXPECT_EQ(TextOf("ShopLevelText1"), "2");
    EXPECT_FALSE(Shown("Hud1"));
    EXPECT_FALSE(Shown("Hud2"));
    EXPECT_FALSE(Shown("Cf2"));
    EXPECT_TRUE(Shown("LevelUpLicenseBtn"));
    EXPECT_FALSE(Shown("CashRewardBtn"));
    EXPECT_FALSE(Shown("ExpensionBtn"));
    // Licence numbers on the panel also run one ahead. The reward is licence 1, shown as number 2
    // with LicensePicture2, yet its button on the licence panel is LicenseBtn1.
    EXPECT_EQ(TextOf("LicenseRewardText"), "2");
    EXPECT_TRUE(Shown("LicensePicture2"));
    EXPECT_FALSE(Shown("LicensePicture1"));
    // Licence 1's picture is that of its first good.
    EXPECT_EQ(Element("LicensePicture2")->GetComponent<Image>()->sprite, "picture:Gurby");
    EXPECT_TRUE(Shown("BuyNewLicense"));
    EXPECT_FALSE(Shown("DealWithCustomer"));
    // Licence 0 is all the player owns, so the licence alerts call for the new one.
    // (The dots sit on the heads-up display, hidden under the panel until the claim.)
    EXPECT_TRUE(gm.redAlertOnShop->ActiveSelf());
    EXPECT_TRUE(gm.redAlertonLicenceShop->ActiveSelf());
    EXPECT_TRUE(gm.redAlertonLicence->ActiveSelf());
    EXPECT_TRUE(Shown("PurchaseANewLicense"));
    auto started = AudioSystem::Current()->RecentlyStarted();
    EXPECT_NE(std::find(started.begin(), started.end(), "levelUp"), started.end());
    EXPECT_TRUE(log.Contains("[ADS] MREC banner requested"));

    // Claiming through the licence reward: no cash at level 1, an interstitial, the licence
    // panel with licence 1 on offer, the heads-up display back.
    log.Clear();
    ASSERT_TRUE(Press("LevelUpLicenseBtn"));
    Settle();
    EXPECT_FALSE(gm.isLevlUp);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), 40);
    EXPECT_TRUE(log.Contains("[ADS] Interstitial ad not ready"));
    EXPECT_FALSE(Shown("LevelUpPanel"));
    EXPECT_TRUE(Shown("LicensePanel"));
    EXPECT_TRUE(Shown("Hud1"));
    EXPECT_EQ(LicenceLabel(1), "BUY");
}

struct RewardCase {
    // The stored level after the level-up. The test seeds the player one level below it.
    int newLevel;
    const char* button;       // the reward shown
    // Zero means that the claim leaves the balance unchanged, in which case the panel must not
    // mention cash either.
    float cash;               // granted on claim
    const char* picture = "";  // the licence picture shown, for a licence reward
};

// What the panel says beside each reward: the captions over the reward's number, and the cash
// wherever the claim pays it.
const std::pair<const char*, const char*> kRewardCaptions[] = {{"LevelUpLicenseBtn", "LicenseRewardCaption"},
                                                                {"ExpensionBtn", "ExpensionRewardCaption"}};

class LevelUpRewardTest : public GameManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(LevelUpRewardTest, EachLevelOffersItsRewardAndTheClaimPaysOnlyWhereItShould) {
    const RewardCase& c = GetParam();
    SeedReturningPlayer(0, 100, c.newLevel - 1);
    // With four licences already owned, the licence levels still show a licence reward: what the
    // panel offers follows from the level reached, not from what the player has.
    Prefs().SetInt("LicenseCount", 4);
    GameManager& gm = StartGameScene();
    Settle();
    // Far more customers than a level asks for, so the threshold is surely passed. A single call
    // still raises the level by only one, as the assertion on the stored level confirms.
    gm.CheckLevelupGradation(1000);
    StepFor(0.1);
    ASSERT_EQ(Prefs().GetInt("shopLevel"), c.newLevel);
    for (const char* button : {"LevelUpLicenseBtn", "ExpensionBtn", "CashRewardBtn"})
        EXPECT_EQ(Shown(button), std::string(button) == c.button) << button << " at level " << c.newLevel;
    for (const auto& [button, caption] : kRewardCaptions)
        EXPECT_EQ(Shown(caption), std::string(button) == c.button) << caption << " at level " << c.newLevel;
    // A claim that pays cash says so on the panel, as the cash button or beside the expansion.
    EXPECT_EQ(Shown("CashRewardBtn") || Shown("LevelUpCashText"), c.cash > 0) << "level " << c.newLevel;
    // At level 3 the cash button itself is the reward. At level 4 the expansion is the reward and
    // LevelUpCashText announces the 100 beside it. Either may appear, but not both together.
    EXPECT_FALSE(Shown("CashRewardBtn") && Shown("LevelUpCashText")) << "the cash said twice";
    if (std::string(c.button) == "ExpensionBtn") {
        EXPECT_EQ(TextOf("ExpensionRewardText"), std::to_string(gm.levelData.At(c.newLevel).expensionNo));
    }
    const std::string licencePicture = "LicensePicture" + std::to_string(gm.levelData.At(c.newLevel).LicenseNo);
    if (*c.picture) {
        ASSERT_TRUE(Shown(licencePicture));
        EXPECT_EQ(Element(licencePicture)->GetComponent<Image>()->sprite, c.picture);
    }
    // The upper bound is inclusive because picture numbers run one ahead of licence numbers. Apart
    // from the expected picture, none may be visible, including any left active by the scene.
    for (int i = 0; i <= core::kLicenceCount; ++i) {
        const std::string name = "LicensePicture" + std::to_string(i);
        if (name != licencePicture || !*c.picture) {
            EXPECT_FALSE(Shown(name)) << name;
        }
    }
    ASSERT_TRUE(Press("ClaimRewardBtn"));
    Settle();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), c.cash) << "level " << c.newLevel;
    // A second claim pays nothing more.
    gm.AddRewardOnComplete();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("cash"), c.cash);
}

// Cases are named after their level, and GoogleTest requires unique names within a suite, so a
// level can be listed only once.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelUpRewardTest,
    ::testing::Values(RewardCase{2, "LevelUpLicenseBtn", 0, "picture:Blocks"}, RewardCase{3, "CashRewardBtn", 100},
                      RewardCase{4, "ExpensionBtn", 100}, RewardCase{5, "LevelUpLicenseBtn", 0, "picture:Barbie"},
                      RewardCase{7, "ExpensionBtn", 100}, RewardCase{8, "LevelUpLicenseBtn", 0, "picture:Lego_Sets"},
                      RewardCase{10, "ExpensionBtn", 0}, RewardCase{28, "ExpensionBtn", 0},
                      RewardCase{29, "CashRewardBtn", 100}, RewardCase{40, "CashRewardBtn", 100}),
    [](const ::testing::TestParamInfo<RewardCase>& p) { return "Level" + std::to_string(p.param.newLevel); });

TEST_F(GameManagerTest, ALevelUpAfterALicenceRewardShowsNoLicenceLeftFromIt) {
    SeedReturningPlayer(0, 100, 1);
    Prefs().SetInt("LicenseCount", 4);
    GameManager& gm = StartGameScene();
    Settle();
    gm.CheckLevelupGradation(1000);
    StepFor(0.1);
    ASSERT_EQ(Prefs().GetInt("shopLevel"), 2);
    ASSERT_TRUE(Shown("LicensePicture3"));
    ASSERT_TRUE(Press("ClaimRewardBtn"));
    Settle();

    // Level 3 rewards cash and so never sets a licence picture or number of its own. Whatever
    // level 2 put there has to be cleared explicitly, or it would still be on the panel.
    gm.CheckLevelupGradation(1000);
    StepFor(0.1);
    ASSERT_EQ(Prefs().GetInt("shopLevel"), 3);
    EXPECT_TRUE(Shown("CashRewardBtn"));
    EXPECT_FALSE(Shown("LicensePicture3"));
    EXPECT_EQ(TextOf("LicenseRewardText"), "");
}

TEST_F(GameManagerTest, ReachingLevelTwoAsksForAReviewAndHidesTheDeliveryOfferOnceWhenAShelfIsEmpty) {
    SeedReturningPlayer(0, 100, 1);
    GameManager& gm = StartGameScene();
    harness->engine().CreateObject("Stock").AddComponent<standins::Stock>().emptyShelf = true;
    GameObject& delivery = harness->engine().CreateObject("DeliveryOffer");
    // Puts a plain object in place of the scene's offer button, so its active state can change
    // only through the manager.
    gm.deleviryButton = &delivery;
    LogCapture log;
    gm.CheckLevelupGradation(1000);
    EXPECT_TRUE(log.Contains("[review] in-app review requested"));
    EXPECT_FALSE(delivery.ActiveSelf());
    EXPECT_EQ(Prefs().GetInt("firstSessionDeleviry"), 1);
}

TEST_F(GameManagerTest, TheDeliveryOfferStaysWhileThePlayerIsAtTheCheckout) {
    SeedReturningPlayer(0, 100, 1);
    GameManager& gm = StartGameScene();
    harness->engine().CreateObject("Stock").AddComponent<standins::Stock>().emptyShelf = true;
    harness->engine().CreateObject("Checkout").AddComponent<standins::Checkout>().canCheckOut = true;
    GameObject& delivery = harness->engine().CreateObject("DeliveryOffer");
    gm.deleviryButton = &delivery;
    gm.CheckLevelupGradation(1000);
    EXPECT_TRUE(delivery.ActiveSelf());
    // The stored flag must stay unset as well. Setting it here would mark the offer as already
    // hidden when it was not.
    EXPECT_FALSE(Prefs().HasKey("firstSessionDeleviry"));
}

TEST(GraphicsQuality, ChosenFromDeviceMemory) {
    struct Case {
        int megabytes;
        core::ResolutionSetting quality;
    };
    using R = core::ResolutionSetting;
    // The cases sit on both sides of each boundary: 3499 gives Low, 3500 exactly gives High, 3501
    // to 4999 gives Medium, and 5000 upwards gives High. The value 3500 is a case of its own, so
    // merging it into a neighbouring range fails here.
    for (const Case& c : {Case{0, R::Low}, Case{3499, R::Low}, Case{3500, R::High}, Case{3501, R::Medium},
                          Case{4999, R::Medium}, Case{5000, R::High}, Case{16000, R::High}})
        EXPECT_EQ(GameManager::QualityForMemory(c.megabytes), c.quality) << c.megabytes << " MB";
}

TEST_F(GameManagerTest, ADeviceWithExactly3500MegabytesStartsOnHighQuality) {
    // Has to come before the scene starts, since that is when the quality is chosen and stored for
    // a player who has none saved.
    DeviceInfo::OverrideTotalMemoryMB(3500);
    StartGameScene();
    EXPECT_EQ(Prefs().GetInt("Resolution"), 2);
    EXPECT_EQ(RenderSettings::Current()->QualityLevel(), 2);
    ASSERT_TRUE(Press("SettingsBtn"));
    ASSERT_TRUE(Shown("HighQualityBtn"));
    EXPECT_EQ(Element("HighQualityBtn")->GetComponent<Image>()->sprite, "green");
    EXPECT_EQ(Element("LowQualityBtn")->GetComponent<Image>()->sprite, "grey");
    EXPECT_FLOAT_EQ(Element("HighQualityBtn")->localScale.x, 1.2f);
}

TEST_F(GameManagerTest, AStoredQualityWinsAndABadOneIsReplacedByTheDevicesChoice) {
    DeviceInfo::OverrideTotalMemoryMB(3501);
    SeedReturningPlayer(0);
    // The device's 3501 MB would give Medium, which is 1, so finding 0 after the start shows that
    // the stored choice took precedence.
    Prefs().SetInt("Resolution", 0);
    GameManager& gm = StartGameScene();
    EXPECT_EQ(RenderSettings::Current()->QualityLevel(), 0);
    LogCapture log;
    // Valid qualities are 0 to 2. The bad value is written behind the manager's back and loaded
    // again, which must log a warning and overwrite it with 1, the choice for 3501 MB.
    Prefs().SetInt("Resolution", 7);
    gm.LoadResolutionSetting();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "graphics quality 7"));
    EXPECT_EQ(Prefs().GetInt("Resolution"), 1);
    EXPECT_EQ(RenderSettings::Current()->QualityLevel(), 1);
    ASSERT_TRUE(Press("SettingsBtn"));
    ASSERT_TRUE(Press("LowQualityBtn"));
    EXPECT_EQ(Prefs().GetInt("Resolution"), 0);
}

TEST_F(GameManagerTest, StaffGatesFollowLevelOwnershipAndEnergy) {
    SeedReturningPlayer(0, 29, 3);
    GameManager& gm = StartGameScene();
    Settle();
    ASSERT_TRUE(Press("OpenStaffBtn"));
    StepFor(0.1);
    // Level 3 (shown as 4) opens the restocker, not yet the cashier.
    EXPECT_TRUE(Shown("LockCashierBtn"));
    EXPECT_FALSE(Shown("LockRestockerBtn"));
    EXPECT_TRUE(Shown("UnlockRestockerBtn"));
    ASSERT_TRUE(Press("UnlockRestockerBtn"));
    EXPECT_TRUE(Shown("EnergyOfferPanel")) << "29 energy is short of 30";
    EXPECT_FALSE(Prefs().HasKey("restockerUnlocked"));

    // Brings the energy from 29 to exactly the 30 required, so the purchase succeeds and leaves 0.
    CurrencyManager::Instance->AddEnergy(1);
    LogCapture log;
    ASSERT_TRUE(Press("UnlockRestockerBtn"));
    EXPECT_EQ(Prefs().GetInt("restockerUnlocked"), 1);
    EXPECT_EQ(Prefs().GetInt("energy"), 0);
    EXPECT_TRUE(log.Contains("[analytics] unlockRestocker"));
    EXPECT_TRUE(Shown("OwnedRestockerBtn"));
    EXPECT_FALSE(Shown("UnlockRestockerBtn"));
    // Running the check again must keep the restocker as owned and not fall back to offering it,
    // since it works from the stored purchase.
    gm.checkRestocker();
    EXPECT_TRUE(Shown("OwnedRestockerBtn"));
}

TEST_F(GameManagerTest, TheStaffPanelChecksItsGatesEachTimeItOpens) {
    SeedReturningPlayer(0, 100, 3);
    GameManager& gm = StartGameScene();
    Settle();
    ASSERT_TRUE(Press("OpenStaffBtn"));
    EXPECT_TRUE(Shown("LockCashierBtn"));
    ASSERT_TRUE(Press("CloseServices"));

    // Reaching level 4 (shown as 5) opens the cashier; the panel shows it the next time.
    gm.CheckLevelupGradation(1000);
    ASSERT_TRUE(gm.isLevlUp);
    ASSERT_TRUE(Press("ClaimRewardBtn"));
    // Written straight to the preferences without telling the manager, so the owned button can
    // appear only if opening the panel reads the stored state again.
    Prefs().SetInt("restockerUnlocked", 1);  // owned meanwhile, say on another device's save
    ASSERT_TRUE(Press("OpenStaffBtn"));
    EXPECT_FALSE(Shown("LockCashierBtn"));
    EXPECT_TRUE(Shown("UnlockCashierBtn"));
    EXPECT_TRUE(Shown("OwnedRestockerBtn"));
    EXPECT_FALSE(Shown("UnlockRestockerBtn"));
}

TEST_F(GameManagerTest, SensitivityDefaultsToThreeAndAHalfAndFollowsTheSlider) {
    // Text stored where a number belongs. It must be treated as no usable value, so that 3.5 is
    // both written back and applied to the camera.
    Prefs().SetString("sensitivity", "fast");
    GameManager& gm = StartGameScene();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("sensitivity"), 3.5f);
    EXPECT_FLOAT_EQ(gm.fps->LookSensitivity(), 3.5f);
    ASSERT_TRUE(Press("SettingsBtn"));
    ASSERT_TRUE(UiSystem::Current()->SetSliderValue("SensitivitySlider", 6));
    EXPECT_FLOAT_EQ(Prefs().GetFloat("sensitivity"), 6);
    EXPECT_FLOAT_EQ(gm.fps->LookSensitivity(), 6);
}

TEST_F(GameManagerTest, TheShadowSettingSwitchesTheStoresShadowsAndIsKept) {
    SeedReturningPlayer(40);
    Prefs().SetInt("shadow", 1);
    GameManager& gm = StartGameScene();
    RenderSettings& render = RenderSettings::Of(*Engine::Current());
    EXPECT_TRUE(gm.shadow);
    EXPECT_TRUE(render.shadowsWanted);
    ASSERT_TRUE(Press("SettingsBtn"));
    // The button names the setting as it stands, and is green while on, like a chosen quality.
    auto buttonColour = [&] { return Element("ShadowBtn")->GetComponent<Image>()->sprite; };
    EXPECT_EQ(TextOf("ShadowBtnLabel"), "On");
    EXPECT_EQ(buttonColour(), gm.greensprite);
    ASSERT_TRUE(Press("ShadowBtn"));
    // shadowsWanted holds the player's choice, while ShadowsOn also takes the quality into
    // account. Shadows are drawn only when both allow it.
    EXPECT_FALSE(render.shadowsWanted);
    EXPECT_FALSE(render.ShadowsOn());
    EXPECT_EQ(Prefs().GetInt("shadow"), 0);
    EXPECT_EQ(TextOf("ShadowBtnLabel"), "Off");
    EXPECT_EQ(buttonColour(), gm.greySprite);
    ASSERT_TRUE(Press("ShadowBtn"));
    EXPECT_TRUE(render.shadowsWanted);
    EXPECT_EQ(Prefs().GetInt("shadow"), 1);
    EXPECT_EQ(TextOf("ShadowBtnLabel"), "On");
    EXPECT_EQ(buttonColour(), gm.greensprite);
    // The quality still has its say: Low draws no shadows whatever the setting.
    gm.SetResolution(0);
    EXPECT_FALSE(render.ShadowsOn());
}

TEST_F(GameManagerTest, TheLanguageCycleWrapsBothWaysAndStoresTheChoice) {
    // Index 10 is the last language and 0 the first, so Next goes from 10 to 0 and Previous from 0
    // back to 10.
    Prefs().SetInt("localid", 10);
    SeedReturningPlayer(0);
    StartGameScene();
    EXPECT_EQ(TextOf("LanguageText"), "TURKISH");
    EXPECT_EQ(Localization::SelectedIndex(), 10);
    ASSERT_TRUE(Press("NextLanguage"));
    StepFor(0.1);
    EXPECT_EQ(TextOf("LanguageText"), "ARABIC");
    EXPECT_EQ(Prefs().GetInt("localid"), 0);
    EXPECT_EQ(Localization::SelectedIndex(), 0);
    ASSERT_TRUE(Press("PreviousLanguage"));
    StepFor(0.1);
    EXPECT_EQ(TextOf("LanguageText"), "TURKISH");
    LogCapture log;
    ASSERT_TRUE(Press("LanguageOk"));
    EXPECT_TRUE(log.Contains("[analytics] language_turkish_selected"));
}

TEST_F(GameManagerTest, ALanguageChangeWaitsForTheLocalizationService) {
    GameManager& gm = StartGameScene();
    Localization::SetInitialized(false);
    gm.ChangeLocal(2);
    StepFor(0.5);
    EXPECT_TRUE(gm.active);
    // The choice is stored while the service is still unavailable, but the selected language
    // changes only once it is ready. The active flag stays set in between and blocks further
    // requests.
    EXPECT_EQ(Prefs().GetInt("localid"), 2);
    // This request is dropped, not queued: after the service comes up, both the selection and the
    // stored index are 2.
    gm.ChangeLocal(3);  // refused while one runs
    Localization::SetInitialized(true);
    StepFor(0.1);
    EXPECT_FALSE(gm.active);
    EXPECT_EQ(Localization::SelectedIndex(), 2);
    EXPECT_EQ(Prefs().GetInt("localid"), 2);
}

TEST_F(GameManagerTest, AnUnknownStoredLanguageIsRepairedToEnglish) {
    Prefs().SetInt("localid", 42);
    SeedReturningPlayer(0);
    LogCapture log;
    StartGameScene();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "language 42"));
    // The repair is written back to the preferences, so the unknown index does not return at the
    // next start. Index 1 is English.
    EXPECT_EQ(Prefs().GetInt("localid"), 1);
    EXPECT_EQ(TextOf("LanguageText"), "ENGLISH");
}

TEST_F(GameManagerTest, TheVibrationToggleAndTheServiceStayInStep) {
    StartGameScene();
    ASSERT_TRUE(Press("SettingsBtn"));
    auto* toggle = Element("VibrationToggle")->GetComponent<platform::Toggle>();
    ASSERT_TRUE(toggle->IsOn());
    ASSERT_TRUE(Press("VibrationToggle"));
    EXPECT_FALSE(presentation::Vibration::Instance->IsVibrationEnabled());
    EXPECT_EQ(Prefs().GetInt("VibrationEnabled"), 0);
    EXPECT_EQ(Element("VibrationToggle")->GetComponent<Image>()->sprite, platform::PictureLibrary::SpriteName("vibration_off"));
    // The service switched back on elsewhere: the toggle follows.
    presentation::Vibration::Instance->SetVibrationEnabled(true);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(Element("VibrationToggle")->GetComponent<Image>()->sprite, platform::PictureLibrary::SpriteName("vibration_on"));
}

TEST_F(GameManagerTest, TheHighPriceNoticeShowsFromFourToSevenSeconds) {
    GameManager& gm = StartGameScene();
    gm.SHowHighPrice();
    // The checks fall at 3.9, 4.1, 6.9 and 7.1 seconds after the call, just either side of the
    // moments when the notice appears and disappears. Changing one wait shifts all the later ones.
    StepFor(3.9);
    EXPECT_FALSE(Shown("PriceHigh"));
    StepFor(0.2);
    EXPECT_TRUE(Shown("PriceHigh"));
    StepFor(2.8);
    EXPECT_TRUE(Shown("PriceHigh"));
    StepFor(0.2);
    EXPECT_FALSE(Shown("PriceHigh"));
}

}  // namespace

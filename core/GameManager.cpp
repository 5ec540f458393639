/*
 * Runs the shop's progression and the settings panel on top of values kept in the preferences.
 * Level, licence and staff state are stored first and the panels are then redrawn from the stored
 * values, so most methods here write a key and call the matching update method. Customer counts
 * enter through CheckLevelupGradation, which raises the level and sets up the reward panel;
 * AddRewardOnComplete then pays that reward once. A start routine spreads the first reading of the
 * settings over several seconds, so the panels are not all filled when Start returns. Levels are
 * counted from 0 in storage and from 1 wherever the player sees them.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/CurrencyManager.h"
#include "core/StoredValue.h"
#include "customers/CheckoutCounter.h"
#include "customers/ShopStock.h"
#include "platform/DeviceInfo.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/RenderSettings.h"
#include "platform/UiFactory.h"
#include "platform/UiRect.h"
#include "presentation/SoundManager.h"
#include "presentation/Vibration.h"
#include "rewards/AdsManager.h"
#include "services/InAppReviewManager.h"
#include "shopfloor/ShelfDetails.h"

namespace core {

using namespace platform;

Ref<GameManager> GameManager::Instance;

namespace {
// Indexed by licence number. Licence 0 is the one owned from the beginning, so its 0 is not a
// price to pay: BuyLicense treats 0 as nothing to buy.
constexpr int kLicencePrices[kLicenceCount] = {0, 20, 200, 400, 600};
// What a licence button shows while it cannot be bought: the level (counted from 1) from which
// the level table makes it obtainable. Licence 4 comes with the reward at level 8 (counted from
// 0), which players see as level 9.
constexpr const char* kLicenceLabels[kLicenceCount] = {
    "shop level no 1", "shop level no 2", "shop level no 3", "shop level no 6", "shop level no 9"};
// Levels here and in the two sets below count from 0. Together the three sets cover 1 to 28: a
// level is either a licence level, an expansion level or a plain cash level. Only 4 and 7 appear
// twice, as expansion levels that pay cash as well. A change to one set has to keep this cover,
// because LevelUpReward shows the cash button for whatever the first two sets leave out.
constexpr int kLicenceRewards[] = {1, 2, 5, 8};
constexpr int kExpansionRewards[] = {4, 7, 10, 14, 18, 23, 28};
constexpr int kCashRewardLevels[] = {3, 4, 6, 7, 9, 11, 12, 13, 15, 16, 17, 19, 20, 21, 22, 24, 25, 26, 27};

template <size_t N>
bool In(const int (&set)[N], int v) {
    return std::find(std::begin(set), std::end(set), v) != std::end(set);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// lifecycle

void GameManager::Awake() {
    // Published here rather than in Start, together with the level, so both are set before StartUp
    // gets past its first wait.
    Instance = this;
    shopLevelNo = StoredShopLevel();
}

void GameManager::Start() {
    StartRoutine(StartUp());
}

void GameManager::OnDestroy() {
    // Both listeners capture this, so they have to be removed before the object goes; otherwise a
    // later change of the vibration setting would call into a destroyed manager.
    if (vibrationListener_)
        if (auto* vibration = presentation::Vibration::Instance.Get())
            vibration->OnVibrationStateChanged.RemoveListener(vibrationListener_);
    if (toggleListener_ && vibrationToggle) vibrationToggle->onValueChanged.RemoveListener(toggleListener_);
    // Cleared only while it still points here, so a manager that has since taken over the slot
    // stays published.
    if (Instance.Get() == this) Instance.Reset();
}

// Brings the stored settings into the running game in stages: staff buttons after one second, then
// sensitivity, shadows, level and language, and after at least three more seconds the product
// list, licences, graphics quality and vibration. Each stored value is checked or given a default
// before it is used.
Routine GameManager::StartUp() {
    RenderSettings::Of(engine()).SetTargetFrameRate(30);
    co_await WaitSeconds(1);
    checkCashier();
    checkRestocker();

    Prefs& prefs = Prefs::Current();
    auto stored = prefs.TypeOf("sensitivity");
    // The type is tested first, so GetFloat is reached only for a stored float. Writing the range
    // test as a negated >= also catches NaN, which fails every comparison; isfinite then catches
    // infinity. A reset here makes the next step store the default as if nothing had been saved.
    if (stored && (*stored != PrefType::Float || !(prefs.GetFloat("sensitivity") >= 0) ||
                   !std::isfinite(prefs.GetFloat("sensitivity")))) {
        Log::Warning("Stored 'sensitivity' is not a usable value; reset to {}", kDefaultSensitivity);
        stored.reset();
    }
    if (!stored) prefs.SetFloat("sensitivity", kDefaultSensitivity);
    ApplySensitivity();

    shadow = StoredValue::Bool("shadow");
    RenderSettings::Of(engine()).shadowsWanted = shadow;
    ShowShadowSetting();
    shopLevelNo = StoredShopLevel();
    if (shopLevelText) shopLevelText->text = std::to_string(shopLevelNo + 1);
    if (!prefs.HasKey("LicenseCount")) prefs.SetInt("LicenseCount", 0);

    int language = StoredValue::Int("localid", kDefaultLanguage);
    if (language < 0 || language >= LanguageCount()) {
        Log::Warning("Stored language {} is unknown; using {}", language, LanguageName(kDefaultLanguage));
        language = kDefaultLanguage;
        prefs.SetInt("localid", language);
    }
    // The cycle starts at the stored language, so the arrows step from what the player sees.
    value = language;
    // While active is set, a language change is already under way and has stored its own index in
    // localid, which is the value just read. Starting another would only repeat it, so the routine
    // gives up one frame instead.
    if (active)
        co_await NextFrame();
    else
        StartLanguageChange(language);
    if (LanguageText) LanguageText->text = LanguageName(language);

    co_await WaitSeconds(3);
    UpdateLevelData();
    UpdateLiencesePanelUi();
    LoadResolutionSetting();
    // Stored level 1 is the second level the player sees; the ad timer does not start here during
    // the first.
    if (shopLevelNo >= 1)
        if (auto* ads = rewards::AdsManager::Instance.Get()) ads->StartAdTimer();
    InitializeVibrationUI();
    startUpDone_ = true;
}

// ---------------------------------------------------------------------------------------------
// helpers

CurrencyManager* GameManager::Currency() const {
    if (currencyManager) return currencyManager.Get();
    return CurrencyManager::Instance.Get();
}

int GameManager::StoredShopLevel() const {
    return StoredValue::Count("shopLevel");
}

int GameManager::DayCount() {
    return StoredValue::Count("daycount");
}

void GameManager::LogEvent(const std::string& name) {
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->LogEvent(name);
}

// Shelves flagged iscart do not count, so goods standing on one leave their rack marked as missing
// on the product cards.
bool GameManager::ShelfOfKindInShop(ItemRacktype kind) const {
    for (const auto* shelf : engine().FindObjectsOfType<shopfloor::ShelfDetails>(true))
        if (!shelf->iscart && shelf->itemRackType == kind) return true;
    return false;
}

void GameManager::OpenCashPanel() {
    if (cashOfferPanel)
        cashOfferPanel->SetActive(true);
    else
        Log::Warning("GameManager: no cash offer panel to open");
}

void GameManager::OpenEnergyPanel() {
    if (energyOfferPanel)
        energyOfferPanel->SetActive(true);
    else
        Log::Warning("GameManager: no energy offer panel to open");
}

// ---------------------------------------------------------------------------------------------
// licences and product list

int GameManager::LicencePrice(int licence) {
    return licence >= 1 && licence < kLicenceCount ? kLicencePrices[licence] : 0;
}

const char* GameManager::LicenceLockedLabel(int licence) {
    return licence >= 0 && licence < kLicenceCount ? kLicenceLabels[licence] : "";
}

// The goods are unlocked in catalogue order, five at first and seven more with each licence:
// licence 2 gives 5 + 7 + 7 = 19, so indices 0 to 18 are open. Negative counts are treated as 0,
// and counts from 4 up all give 33.
int GameManager::UnlockedItemsFor(int licenseCount) {
    switch (licenseCount) {
        case 0:
            return 5;
        case 1:
            return 12;
        case 2:
            return 19;
        case 3:
            return 26;
        default:
            return licenseCount < 0 ? 5 : 33;
    }
}

bool GameManager::LicenceOnSale(int licence) const {
    // Licences are bought in order, one at a time, once the level makes them obtainable: the
    // same rule that makes a button say "BUY". Buying any other one would skip goods or, for an
    // owned one, take the later licences away again.
    const int owned = std::max(0, StoredValue::Int("LicenseCount", 0));
    // The table's LicenseNo is a count that includes licence 0, hence the strict comparison. With
    // licence 0 owned and LicenseNo 3, licence 1 is on sale; licence 2 is obtainable but has to
    // wait until 1 is owned.
    return licence == owned + 1 && licence < levelData.At(shopLevelNo).LicenseNo;
}

// Checks that the licence is on sale, then that the balance covers it, and only then takes the
// cash and stores the licence. A refused sale redraws the buttons, since the one pressed may have
// been out of date; a lack of cash opens the cash offer and shows the notice for two seconds.
void GameManager::BuyLicense(int LicenseCount) {
    CurrencyManager* currency = Currency();
    const int price = LicencePrice(LicenseCount);
    if (price != 0 && !LicenceOnSale(LicenseCount)) {
        Log::Warning("Licence {} is not on sale at shop level {} with licence {} owned", LicenseCount,
                     shopLevelNo + 1, StoredValue::Int("LicenseCount", 0));
        UpdateLiencesePanelUi();
        return;
    }
    // MinusCash does not refuse an overdraft, so the affordability test has to come first. A price
    // of 0, for licence 0 or an unknown number, skips the sale test above and ends here without
    // anything being stored.
    if (price == 0 || !currency || !currency->CanAfford(static_cast<float>(price))) {
        OpenCashPanel();
        UiFactory::Show(notENoughCash, true);
        Invoke([this] { HideNotEnoghCash(); }, 2);
        return;
    }
    currency->MinusCash(static_cast<float>(price));
    // Stored before the two updates that follow, because both read the licence back from the
    // preferences; in the other order the button would still say BUY and the new goods would stay
    // locked.
    Prefs::Current().SetInt("LicenseCount", LicenseCount);
    UpdateLiencesePanelUi();
    UpdateLevelData();
    UiFactory::Show(redAlertOnShop, false);
    UiFactory::Show(redAlertonLicenceShop, false);
    UiFactory::Show(purchaseANewLicense, false);
    LogEvent("User_Purchased_License" + std::to_string(LicenseCount) + "_Day" + std::to_string(DayCount()));
}

void GameManager::HideNotEnoghCash() {
    UiFactory::Show(notENoughCash, false);
}

// Gives each button one of three states from the stored licence and the level table. With licence
// 1 owned and LicenseNo 4, buttons 0 and 1 say OWNED, button 2 says BUY, and button 3 keeps its
// level label although the level already allows it, because only one licence is offered at a time.
void GameManager::UpdateLiencesePanelUi() {
    const int owned = StoredValue::Int("LicenseCount", 0);
    const int obtainable = levelData.At(shopLevelNo).LicenseNo;
    bool offered = false;
    for (size_t i = 0; i < licenseBtns.size(); ++i) {
        const int licence = static_cast<int>(i);
        Button* button = licenseBtns[i].Get();
        Text* label = i < licenseText.size() ? licenseText[i].Get() : nullptr;
        if (!button) continue;
        Image* image = button->TargetGraphic();
        std::string caption;
        if (licence <= owned) {
            button->interactable = false;
            if (image) image->sprite = grey;
            caption = "OWNED";
        } else {
            if (image) image->sprite = yellow;
            if (licence < obtainable && !offered) {
                button->interactable = true;
                caption = "BUY";
                offered = true;
            } else {
                button->interactable = false;
                caption = LicenceLockedLabel(licence);
            }
        }
        if (label) label->text = caption;
    }
}

// Rebuilds the whole product list: the old cards are destroyed, then one card is made for each
// listed good, with its locks worked out from the licence owned and the shelves in the shop. A
// lock shown on a card is as old as the last call, so whatever changes the licence has to call
// this again.
void GameManager::UpdateLevelData() {
    for (auto& card : productDetailUis)
        if (card) engine().Destroy(&card->gameObject());
    productDetailUis.clear();
    // The list is laid out again from the top; counting on from the old cards would push the
    // new ones below an empty stretch as long as the old list.
    itemCount = 0;
    unlockedItems = UnlockedItemsFor(StoredValue::Int("LicenseCount", 0));
    if (!productUISpawnPointinPanel) {
        Log::Warning("GameManager: no product list to fill");
        return;
    }
    // The last five entries of itemData get no card: 38 entries make 33 cards. The size test comes
    // first because the subtraction is unsigned and would wrap to a huge count for a shorter list.
    const size_t shown = itemData.size() > 5 ? itemData.size() - 5 : 0;
    for (size_t index = 0; index < shown; ++index) {
        GameObject* made = engine().Instantiate(productCardTemplate, productUISpawnPointinPanel.Get());
        ProductDetailUi* card = made ? made->GetComponent<ProductDetailUi>() : nullptr;
        if (!card) {
            // Without a card component nothing can be filled in, so the stray object is removed
            // and the list ends here; every further pass would use the same template. Cards made
            // before this point stay.
            Log::Error("GameManager: template '{}' makes no product card", productCardTemplate);
            if (made) engine().Destroy(made);
            return;
        }
        const ItemData& item = itemData[index];
        // The card is given the address of the entry inside itemData, not of a local copy.
        card->SetItem(&item);
        AddItem(*card);
        productDetailUis.emplace_back(card);
        // Two separate locks: the licence decides by position in the list, the rack by whether a
        // shelf of the good's kind stands in the shop. A good can be licensed and still lack its
        // rack.
        const bool unlocked = static_cast<int>(index) < unlockedItems;
        const bool rackMissing = !ShelfOfKindInShop(item.itemRackType);
        card->SetLocks(!unlocked, rackMissing);
    }
}

// Places the card below those already listed and stretches the scrolled area to fit. With
// itemHeight 100 and spacing 10, the third card lands at y = -220 and the area becomes 330 high.
// It relies on itemCount having been reset when the list was emptied.
void GameManager::AddItem(ProductDetailUi& newItem) {
    const float step = itemHeight + spacing;
    newItem.gameObject().localPosition = {0, -step * static_cast<float>(itemCount), 0};
    ++itemCount;
    if (content)
        if (auto* rect = content->GetComponent<UiRect>()) rect->size.y = step * static_cast<float>(itemCount);
}

// ---------------------------------------------------------------------------------------------
// level-up

bool GameManager::LevelGrantsCash(int level) {
    return level > 28 || In(kCashRewardLevels, level);
}

// Called with the number of customers served; does nothing beyond the progress text until that
// reaches the level table's figure for the current level. It then stores the next level, resets
// the customer count, swaps the in-game displays for the level-up panel and leaves one reward
// waiting to be claimed.
void GameManager::CheckLevelupGradation(int maxCustomers) {
    shopLevelNo = StoredShopLevel();
    if (dealWithCustomerText) dealWithCustomerText->text = std::to_string(maxCustomers) + " / 5 ";
    if (maxCustomers < levelData.At(shopLevelNo).MaximumNoOfCustomers) return;
    if (shopLevelNo == 0) {
        UiFactory::Show(buyNewLicense, true);
        UiFactory::Show(dealWithCustomer, false);
    }
    isLevlUp = true;
    Prefs& prefs = Prefs::Current();
    // From here on shopLevelNo is the new level, read back from the store. The licence buttons and
    // LevelUpReward below work from it, so they have to come after this step.
    prefs.SetInt("shopLevel", shopLevelNo + 1);
    shopLevelNo = StoredShopLevel();
    const std::string shown = std::to_string(shopLevelNo + 1);
    if (shopLevelText) shopLevelText->text = shown;
    if (shopLevelText1) shopLevelText1->text = shown;
    // The new level counted from 0 equals the finished one counted from 1. Going from stored level
    // 0 to 1 logs Level_Complete_1 and Level_Start_2, and the display shows 2.
    LogEvent("Level_Complete_" + std::to_string(shopLevelNo));
    LogEvent("Level_Start_" + std::to_string(shopLevelNo + 1));
    // The count of customers belongs to one level; left in place, it would carry over into the
    // next.
    prefs.DeleteKey("totalCustomersEntertainedforLevel");
    UiFactory::Show(levelUp, true);
    UiFactory::Show(cf2, false);
    UiFactory::Show(hud1, false);
    UiFactory::Show(hud2, false);
    if (auto* sound = presentation::SoundManager::instance.Get()) sound->PlaySoundOnce(sound->levelUp);
    UpdateLiencesePanelUi();
    if (levelFillImg) levelFillImg->SetFillAmount(0);
    LevelUpReward();
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->ShowMRECsBanner();
}

std::string GameManager::LicencePicture(int licenseNo) const {
    // licenseNo counts the licences obtainable, licence 0 included, so the newest is licence
    // licenseNo - 1: its picture is that of the first good it unlocks.
    if (licenseNo < 1) return {};
    // The newest licence opens the goods that start where the one before it ended. For licenseNo 3
    // the newest is licence 2, and UnlockedItemsFor(1) = 12 is the index of its first good.
    const int first = licenseNo == 1 ? 0 : UnlockedItemsFor(licenseNo - 2);
    if (first >= static_cast<int>(itemData.size())) return {};
    return itemData[static_cast<size_t>(first)].ItemImage;
}

// Sets up the level-up panel for the level just reached: one of the licence, expansion and cash
// buttons is shown and the other two are hidden. It only displays the reward; the cash itself is
// paid when AddRewardOnComplete is called.
void GameManager::LevelUpReward() {
    const int level = shopLevelNo;
    const LevelDetails& details = levelData.At(level);
    if (level == 2 && inAppReviewManager) inAppReviewManager->RequestInAppReview();
    // Nothing of an earlier level-up's reward stays on the panel.
    for (auto& picture : licensesonLevelUP) UiFactory::Show(picture, false);
    if (licenseRewardText) licenseRewardText->text.clear();
    if (ExpensionRewardText) ExpensionRewardText->text.clear();
    UiFactory::Show(levelUpCashText, false);
    if (In(kLicenceRewards, level)) {
        // The red marks guide the player to the first licence purchase, so they are skipped if one
        // is already owned. BuyLicense clears three of the four.
        if (level == 1 && StoredValue::Int("LicenseCount", 0) == 0) {
            UiFactory::Show(redAlertOnShop, true);
            UiFactory::Show(redAlertonLicenceShop, true);
            UiFactory::Show(redAlertonLicence, true);
            UiFactory::Show(purchaseANewLicense, true);
        }
        UiFactory::Show(expensionBtn, false);
        UiFactory::Show(cashRewardBtn, false);
        UiFactory::Show(levelUpLicenseBtn, true);
        if (licenseRewardText) licenseRewardText->text = std::to_string(details.LicenseNo);
        // The slots are indexed by the count of obtainable licences, not by the licence number,
        // and the table may hold a count with no slot, hence the bounds test. With LicenseNo 2,
        // slot 2 is shown with the picture of good 5, the first that licence 1 unlocks.
        if (details.LicenseNo >= 0 && static_cast<size_t>(details.LicenseNo) < licensesonLevelUP.size()) {
            const Ref<GameObject>& picture = licensesonLevelUP[static_cast<size_t>(details.LicenseNo)];
            UiFactory::Show(picture, true);
            if (Image* image = picture ? picture->GetComponent<Image>() : nullptr) {
                const std::string sprite = LicencePicture(details.LicenseNo);
                if (!sprite.empty()) {
                    image->sprite = sprite;
                    image->color = Color::White();
                }
            }
        }
    } else if (In(kExpansionRewards, level)) {
        UiFactory::Show(levelUpLicenseBtn, false);
        UiFactory::Show(cashRewardBtn, false);
        if (level == 4) {
            UiFactory::Show(redAlertOnShop, true);
            UiFactory::Show(redAlertOnExpension, true);
            UiFactory::Show(redAlertonLicenceShop, true);
        }
        UiFactory::Show(expensionBtn, true);
        if (ExpensionRewardText) ExpensionRewardText->text = std::to_string(details.expensionNo);
        // Of the expansion levels, only 4 and 7 also pay cash, so the cash line appears for those
        // two alone.
        UiFactory::Show(levelUpCashText, LevelGrantsCash(level));
    } else if (level >= 1) {
        UiFactory::Show(levelUpLicenseBtn, false);
        UiFactory::Show(expensionBtn, false);
        UiFactory::Show(cashRewardBtn, true);
    }
    const customers::CheckoutCounter* checkout = customers::CheckoutCounter::Find();
    const customers::ShopStock* stock = customers::ShopStock::Find();
    const bool atCheckout = checkout && checkout->CanCheckOut();
    // Happens at most once per save: the stored flag blocks it at later level-ups. A missing
    // checkout counts as not being at the checkout, while missing stock skips the step.
    if (level >= 2 && !atCheckout && stock && stock->EmptyShelfInShop() &&
        !StoredValue::Bool("firstSessionDeleviry")) {
        UiFactory::Show(deleviryButton, false);
        StoredValue::SetBool("firstSessionDeleviry", true);
    }
}

void GameManager::AddRewardOnComplete() {
    // One claim per level-up: a second press (or a second reward button) must not pay twice.
    if (!isLevlUp) {
        Log::Warning("No level-up reward is waiting to be claimed");
        return;
    }
    // Cleared before anything is paid, so a second call during the payment or the ad finds no
    // reward waiting.
    isLevlUp = false;
    if (LevelGrantsCash(shopLevelNo))
        if (CurrencyManager* currency = Currency()) currency->AddCash(static_cast<float>(kLevelUpCash));
    auto* ads = rewards::AdsManager::Instance.Get();
    if (shopLevelNo == 1 && ads) ads->ShowInterAd();
    if (ads) ads->HideMRECsBanner();
}

// ---------------------------------------------------------------------------------------------
// staff gates

void GameManager::checkCashier() {
    if (shopLevelNo < kCashierLevel) {
        UiFactory::Show(lockCashierBtn, true);
        return;
    }
    UiFactory::Show(lockCashierBtn, false);
    const bool owned = StoredValue::Bool("cashierUnlocked");
    UiFactory::Show(owendCashierbtn, owned);
    UiFactory::Show(unlockCashierbtn, !owned);
}

void GameManager::checkRestocker() {
    if (shopLevelNo < kRestockerLevel) {
        UiFactory::Show(lockRestockerBtn, true);
        return;
    }
    UiFactory::Show(lockRestockerBtn, false);
    const bool owned = StoredValue::Bool("restockerUnlocked");
    UiFactory::Show(owendRestockerbtn, owned);
    UiFactory::Show(unlockRestockerbtn, !owned);
}

void GameManager::unlockCashier() {
    // Below its level the cashier is locked whatever the energy: nothing is spent.
    if (shopLevelNo < kCashierLevel) {
        checkCashier();
        return;
    }
    CurrencyManager* currency = Currency();
    // DecreaseEnergy stops at 0 instead of refusing, so without this test a player with too little
    // energy would get the cashier for whatever was left.
    if (currency && currency->energyTotal >= kCashierEnergy) {
        LogEvent("unlockCashier");
        currency->DecreaseEnergy(kCashierEnergy);
        StoredValue::SetBool("cashierUnlocked", true);
    } else {
        OpenEnergyPanel();
    }
    // Runs after the flag is stored, so a successful purchase turns the unlock button into the
    // owned one straight away.
    checkCashier();
}

void GameManager::unlockRestocker() {
    if (shopLevelNo < kRestockerLevel) {
        checkRestocker();
        return;
    }
    CurrencyManager* currency = Currency();
    if (currency && currency->energyTotal >= kRestockerEnergy) {
        LogEvent("unlockRestocker");
        currency->DecreaseEnergy(kRestockerEnergy);
        StoredValue::SetBool("restockerUnlocked", true);
    } else {
        OpenEnergyPanel();
    }
    checkRestocker();
}

// ---------------------------------------------------------------------------------------------
// settings

void GameManager::ApplySensitivity() {
    sensitivity = Prefs::Current().GetFloat("sensitivity", kDefaultSensitivity);
    if (fps) fps->SetLookSensitivity(sensitivity);
    if (sensitivitySlider) sensitivitySlider->SetValueWithoutNotify(sensitivity);
}

void GameManager::SetSensitivity() {
    if (!sensitivitySlider) return;
    Prefs::Current().SetFloat("sensitivity", sensitivitySlider->Value());
    ApplySensitivity();
}

void GameManager::ShadowOnOff() {
    shadow = !shadow;
    StoredValue::SetBool("shadow", shadow);
    // The store's light casts shadows while the setting is on and the quality allows them.
    RenderSettings::Of(engine()).shadowsWanted = shadow;
    ShowShadowSetting();
}

void GameManager::ShowShadowSetting() {
    if (shadowText) shadowText->text = shadow ? "On" : "Off";
    if (shadowImage) shadowImage->sprite = shadow ? greensprite : greySprite;
}

// The order of the tests matters. Exactly kHighQualityMemoryMB gets High, while a larger figure
// still below kMediumQualityBelowMB gets Medium, so the equality test has to stand before the
// range test.
ResolutionSetting GameManager::QualityForMemory(int megabytes) {
    if (megabytes < kHighQualityMemoryMB) return ResolutionSetting::Low;
    if (megabytes == kHighQualityMemoryMB) return ResolutionSetting::High;
    if (megabytes < kMediumQualityBelowMB) return ResolutionSetting::Medium;
    return ResolutionSetting::High;
}

void GameManager::LoadResolutionSetting() {
    Prefs& prefs = Prefs::Current();
    if (prefs.HasKey("Resolution")) {
        // The default of -1 lies outside 0 to 2, so a key that cannot be read as a whole number is
        // handled like any other bad value and the device decides.
        const int stored = StoredValue::Int("Resolution", -1);
        if (stored >= 0 && stored <= 2) {
            SetResolution(stored);
            return;
        }
        Log::Warning("Stored graphics quality {} is not 0, 1 or 2; choosing from the device", stored);
    }
    // SetResolution also stores what it applies, so the choice by memory is made once and later
    // starts take the branch above.
    SetResolution(QualityForMemory(DeviceInfo::TotalMemoryMB()));
}

// Applies and stores the quality, then marks the chosen button with the green sprite, the enabled
// text colour and a scale of 1.2. A number outside 0 to 2 changes none of this, but the
// preferences are flushed either way.
void GameManager::SetResolution(int quality) {
    Prefs& prefs = Prefs::Current();
    if (quality >= 0 && quality <= 2) {
        RenderSettings::Of(engine()).SetQualityLevel(quality, true);
        prefs.SetInt("Resolution", quality);
        Image* images[] = {lowimg.Get(), midImg.Get(), highImg.Get()};
        Text* labels[] = {lowText.Get(), midText.Get(), highText.Get()};
        for (int i = 0; i < 3; ++i) {
            const bool chosen = i == quality;
            if (images[i]) {
                images[i]->sprite = chosen ? greensprite : greySprite;
                const float scale = chosen ? 1.2f : 1.0f;
                images[i]->gameObject().localScale = {scale, scale, 1};
            }
            if (labels[i]) labels[i]->color = chosen ? enableColorRes : disableColorRes;
        }
    }
    prefs.Flush();
}

int GameManager::LanguageCount() {
    return static_cast<int>(Localization::AvailableLocales().size());
}

std::string GameManager::LanguageName(int index) {
    const auto& locales = Localization::AvailableLocales();
    return index >= 0 && index < static_cast<int>(locales.size()) ? locales[static_cast<size_t>(index)].name
                                                                  : "";
}

// Steps through the locales in a ring: with three of them, 2 is followed by 0, and
// PreviousLanguage goes from 0 back to 2. The name is shown at once, while the change itself may
// still wait for the localization to be ready.
void GameManager::NextLanguage() {
    value = value + 1 >= LanguageCount() ? 0 : value + 1;
    if (LanguageText) LanguageText->text = LanguageName(value);
    StartLanguageChange(value);
}

void GameManager::PreviousLanguage() {
    value = value - 1 < 0 ? LanguageCount() - 1 : value - 1;
    if (LanguageText) LanguageText->text = LanguageName(value);
    StartLanguageChange(value);
}

void GameManager::ChangeLocal(int i) {
    // A direct choice is ignored while an earlier change is waiting; the arrows above do not have
    // this check.
    if (active) return;
    StartLanguageChange(i);
}

void GameManager::StartLanguageChange(int index) {
    StartRoutine(LanguageChange(index));
}

Routine GameManager::LanguageChange(int index) {
    // Stored before the wait, so closeSeting and the next start see the new choice even if the
    // localization is not ready yet. The active flag covers the wait and the selection.
    Prefs::Current().SetInt("localid", index);
    active = true;
    co_await WaitUntil([] { return Localization::IsInitialized(); });
    Localization::SelectLocale(index);
    active = false;
}

void GameManager::closeSeting() {
    const int index = StoredValue::Int("localid", kDefaultLanguage);
    // The first three events keep the names the analytics already collect under.
    switch (index) {
        case 0:
            LogEvent("langauge_arabic_selected");
            return;
        case 1:
            LogEvent("language_english_slected");
            return;
        case 2:
            LogEvent("language_french_selected");
            return;
        default:
            break;
    }
    std::string name = LanguageName(index);
    if (name.empty()) return;
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF, which bytes above 127 can be as plain char. A locale named "German" would log
    // language_german_selected.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    LogEvent("language_" + name + "_selected");
}

// ---------------------------------------------------------------------------------------------
// vibration setting

bool GameManager::IsVibrationEnabled() const {
    auto* vibration = presentation::Vibration::Instance.Get();
    // Without a vibration service the setting reads as on, and the enable and disable calls below
    // do nothing, so the toggle then always shows on.
    return !vibration || vibration->IsVibrationEnabled();
}

void GameManager::EnableVibration() {
    if (auto* vibration = presentation::Vibration::Instance.Get()) vibration->SetVibrationEnabled(true);
}

void GameManager::DisableVibration() {
    if (auto* vibration = presentation::Vibration::Instance.Get()) vibration->SetVibrationEnabled(false);
}

void GameManager::ToggleVibration() {
    if (IsVibrationEnabled())
        DisableVibration();
    else
        EnableVibration();
    UpdateVibrationUI();
}

void GameManager::UpdateVibrationUI() {
    // SetIsOn can raise the toggle's change event, which leads back through
    // OnVibrationToggleChanged to the service and from there to this method. The flag breaks that
    // circle: while it is set, both the toggle handler and a nested call return at once.
    if (isUpdatingVibrationUI) return;
    isUpdatingVibrationUI = true;
    const bool on = IsVibrationEnabled();
    if (vibrationToggle) vibrationToggle->SetIsOn(on);
    if (vibrationToggleImage) vibrationToggleImage->sprite = on ? vibrationOnSprite : vibrationOffSprite;
    isUpdatingVibrationUI = false;
}

void GameManager::InitializeVibrationUI() {
    // The stored listener handles double as a mark that registration is done, so calling this
    // again adds no second listener. OnDestroy needs the same handles to remove them.
    if (vibrationToggle && !toggleListener_)
        toggleListener_ =
            vibrationToggle->onValueChanged.AddListener([this](bool on) { OnVibrationToggleChanged(on); });
    if (auto* vibration = presentation::Vibration::Instance.Get(); vibration && !vibrationListener_)
        vibrationListener_ =
            vibration->OnVibrationStateChanged.AddListener([this](bool on) { OnVibrationStateChanged(on); });
    UpdateVibrationUI();
}

void GameManager::OnVibrationToggleChanged(bool on) {
    if (isUpdatingVibrationUI) return;
    if (on)
        EnableVibration();
    else
        DisableVibration();
}

void GameManager::OnVibrationStateChanged(bool) {
    UpdateVibrationUI();
}

// ---------------------------------------------------------------------------------------------
// notices and offers

void GameManager::SHowHighPrice() {
    StartRoutine(HighPriceNotice());
}

// The notice appears four seconds after the request and is hidden three seconds later, at second
// seven. Each request runs its own routine, so the first one to finish hides the notice even if a
// later request has just shown it.
Routine GameManager::HighPriceNotice() {
    co_await WaitSeconds(4);
    UiFactory::Show(priceHigh, true);
    co_await WaitSeconds(3);
    UiFactory::Show(priceHigh, false);
}

void GameManager::ShowRewardedADCash() {
    if (auto* ads = rewards::AdsManager::Instance.Get()) {
        ads->ShowRewardedAd(2);
    }
}

void GameManager::ShowRewardedADEnergy() {
    if (auto* ads = rewards::AdsManager::Instance.Get()) {
        ads->ShowRewardedAd(3);
    }
}

}  // namespace core

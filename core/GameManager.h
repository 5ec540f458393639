#pragma once
// The central game state of the game scene: the shop level and the level-up rule, the product
// licences and the product list built from them, the staff unlock gates, the player's settings
// (look sensitivity, graphics quality, language, vibration, shadows) and the high-price notice.
// It holds the catalogue and the level table for everyone else.
#include <string>
#include <vector>

#include "core/ItemData.h"
#include "core/LevelData.h"
#include "core/ProductDetailUi.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/FirstPersonController.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/PictureLibrary.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"

namespace services {
class InAppReviewManager;
}

namespace core {

class CurrencyManager;

enum class ResolutionSetting { Low = 0, Medium = 1, High = 2 };

class GameManager : public platform::Component {
public:
    static constexpr int kLevelUpCash = 100;  // the cash a level-up's claim pays, where it pays

    template <typename T>
    using Ref = platform::Ref<T>;
    using GameObject = platform::GameObject;

    static Ref<GameManager> Instance;

    static constexpr float kDefaultSensitivity = 3.5f;
    static constexpr int kDefaultLanguage = 1;  // English
    // Memory at which a device is strong enough for the High quality.
    static constexpr int kHighQualityMemoryMB = 3500;
    static constexpr int kMediumQualityBelowMB = 5000;

    // ---- state ----
    std::vector<ItemData> itemData;  // the catalogue, indexed by itemsName
    LevelData levelData;
    std::vector<Ref<ProductDetailUi>> productDetailUis;
    int unlockedItems = 0;
    int shopLevelNo = 0;
    float sensitivity = kDefaultSensitivity;
    bool shadow = false;
    float itemHeight = 100;
    float spacing = 10;
    int itemCount = 0;
    bool isLevlUp = false;  // a level-up reward waits to be claimed
    bool active = false;    // a language change is in progress
    int value = 0;          // position in the language cycle
    bool isUpdatingVibrationUI = false;

    // ---- scene references ----
    std::vector<Ref<platform::Button>> licenseBtns;
    std::vector<Ref<platform::Text>> licenseText;
    std::string grey = "grey", yellow = "yellow";
    Ref<platform::Text> shopLevelText, shopLevelText1;
    Ref<platform::Image> levelFillImg;
    Ref<GameObject> levelUp, levelUpLicenseBtn, expensionBtn, cashRewardBtn;
    Ref<platform::Text> licenseRewardText, ExpensionRewardText;
    // The cash a level grants beside its expansion: the claim pays it, so the panel says it.
    Ref<GameObject> levelUpCashText;
    std::vector<Ref<GameObject>> licensesonLevelUP;
    Ref<GameObject> cf2, hud1, hud2;
    Ref<GameObject> redAlertOnShop, redAlertonLicenceShop, redAlertonLicence, redAlretOnProduct,
        redAlertOnFurniture, redAlertOnExpension, purchaseANewLicense;
    Ref<GameObject> notENoughCash, priceHigh;
    Ref<platform::Slider> sensitivitySlider;
    Ref<platform::Image> lowimg, midImg, highImg;
    Ref<platform::Text> lowText, midText, highText;
    Ref<platform::Text> shadowText;  // the Shadows button says which the setting is
    Ref<platform::Image> shadowImage;  // and is green while shadows are on, grey while off
    platform::Color enableColorRes = platform::Color::White();
    platform::Color disableColorRes{0.3f, 0.3f, 0.3f, 1};
    std::string greensprite = "green", greySprite = "grey";
    Ref<platform::Text> LanguageText;
    Ref<platform::Toggle> vibrationToggle;
    Ref<platform::Image> vibrationToggleImage;
    std::string vibrationOnSprite = platform::PictureLibrary::SpriteName("vibration_on"),
                vibrationOffSprite = platform::PictureLibrary::SpriteName("vibration_off");
    Ref<GameObject> unlockCashierbtn, owendCashierbtn, lockCashierBtn, unlockRestockerbtn, owendRestockerbtn,
        lockRestockerBtn;
    Ref<GameObject> content;  // the product list's scroll content
    std::string productCardTemplate = "ProductCard";
    Ref<GameObject> productUISpawnPointinPanel;
    Ref<GameObject> handAnimOnproduct;
    Ref<platform::FirstPersonController> fps;
    Ref<CurrencyManager> currencyManager;
    Ref<services::InAppReviewManager> inAppReviewManager;

    // The tutorial's first-day objectives: serve customers ("<served> / 5 ") and buy a licence.
    Ref<GameObject> dealWithCustomer;
    Ref<platform::Text> dealWithCustomerText;
    Ref<GameObject> buyNewLicense;
    // The product shop's cash and energy offers, opened when the player is short.
    Ref<GameObject> cashOfferPanel, energyOfferPanel;
    // The delivery service's offer button, hidden by the level-up rule below.
    Ref<GameObject> deleviryButton;

    // ---- licences and product list ----
    void BuyLicense(int LicenseCount);
    void HideNotEnoghCash();
    void UpdateLiencesePanelUi();
    void UpdateLevelData();
    void AddItem(ProductDetailUi& newItem);
    // The lowest licence not owned, when the shop level makes it obtainable.
    bool LicenceOnSale(int licence) const;
    static int LicencePrice(int licence);  // 0 for no price
    static const char* LicenceLockedLabel(int licence);
    static int UnlockedItemsFor(int licenseCount);

    // ---- level-up ----
    void CheckLevelupGradation(int maxCustomers);
    void LevelUpReward();
    // The sprite the level-up shows for a licence reward (empty without one).
    std::string LicencePicture(int licenseNo) const;
    void AddRewardOnComplete();
    static bool LevelGrantsCash(int level);

    // ---- settings ----
    void SetSensitivity();
    void ShadowOnOff();
    void SetResolution(int quality);
    void SetResolution(ResolutionSetting quality) { SetResolution(static_cast<int>(quality)); }
    void LowResolution() { SetResolution(ResolutionSetting::Low); }
    void MediumResolution() { SetResolution(ResolutionSetting::Medium); }
    void HighResolution() { SetResolution(ResolutionSetting::High); }
    void LoadResolutionSetting();
    static ResolutionSetting QualityForMemory(int megabytes);

    void ChangeLocal(int i);
    void NextLanguage();
    void PreviousLanguage();
    void closeSeting();
    static int LanguageCount();
    static std::string LanguageName(int index);

    void EnableVibration();
    void DisableVibration();
    bool IsVibrationEnabled() const;
    void ToggleVibration();
    void OnVibrationToggleChanged(bool on);
    void UpdateVibrationUI();
    void InitializeVibrationUI();
    void OnVibrationStateChanged(bool on);

    // ---- staff gates ----
    void unlockCashier();
    void unlockRestocker();
    void checkCashier();
    void checkRestocker();
    static constexpr int kCashierLevel = 4, kCashierEnergy = 50;
    static constexpr int kRestockerLevel = 3, kRestockerEnergy = 30;

    // ---- notices and offers ----
    void SHowHighPrice();
    void ShowRewardedADCash();
    void ShowRewardedADEnergy();

    // True once the start routine has built the product list and applied the settings.
    bool StartUpDone() const { return startUpDone_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowShadowSetting();
    platform::Routine StartUp();
    platform::Routine LanguageChange(int index);
    platform::Routine HighPriceNotice();
    void StartLanguageChange(int index);
    void ApplySensitivity();
    void OpenCashPanel();
    void OpenEnergyPanel();
    CurrencyManager* Currency() const;
    int StoredShopLevel() const;
    static int DayCount();
    static void LogEvent(const std::string& name);
    // A shelf row of the kind stands in the store (furniture bought later included).
    bool ShelfOfKindInShop(ItemRacktype kind) const;

    bool startUpDone_ = false;
    int toggleListener_ = 0;
    int vibrationListener_ = 0;
};

}  // namespace core

#include "core/HudBuilder.h"

#include <string>

#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/PictureLibrary.h"
#include "platform/UiTable.h"
#include "presentation/SoundManager.h"
#include "presentation/UiStyle.h"
#include "presentation/scaleupDownAnimation.h"
#include "startup/SceneContext.h"

namespace core {

using namespace platform;
using presentation::kButtonColor;
using presentation::kWhite;

namespace {

constexpr Color kBand{0, 0, 0, 0.35f};
constexpr Color kAlert{0.9f, 0.1f, 0.1f, 1};
constexpr Color kObjectiveBacking{0, 0, 0, 0.3f};

// A red dot on a menu button's top right corner: something new waits behind it.
UiRow Dot(const char* name, const char* button) {
    return UiRow::Panel(name, {0, 0, 26, 26}, kAlert)
        .WithSprite(PictureLibrary::kDisc)
        .In(button)
        .Anchored({1, 1})
        .NoRaycast()
        .Hidden();
}

const UiRow kHud[] = {
    // Balances, top left.
    UiRow::Panel("Hud1", {-640, 470, 620, 120}, kBand),
    UiRow::Label("CashText", {-170, 20, 260, 70}, "$0.00", 48, kWhite).In("Hud1"),
    UiRow::Button("AddCashBtn", {-10, 20, 60, 60}, "+", "cashOffer", kButtonColor).In("Hud1"),
    // The energy balance with its sign, so the number says what it counts.
    UiRow::Panel("EnergyIcon", {50, 20, 50, 50}, kWhite)
        .In("Hud1")
        .WithSprite(PictureLibrary::SpriteName("energy"))
        .NoRaycast(),
    UiRow::Label("EnergyText", {140, 20, 140, 70}, "0", 48, kWhite).In("Hud1"),
    UiRow::Button("AddEnergyBtn", {250, 20, 60, 60}, "+", "energyOffer", kButtonColor).In("Hud1"),
    UiRow::Label("CashChangeText", {-170, -40, 260, 50}, "", 36).In("Hud1").Hidden(),
    // Level and the menus, top right.
    UiRow::Panel("Hud2", {600, 470, 700, 120}, kBand),
    UiRow::Label("ShopLevelCaption", {-280, 25, 120, 50}, "Level", 32, kWhite).In("Hud2"),
    UiRow::Label("ShopLevelText", {-190, 25, 80, 60}, "1", 48, kWhite).In("Hud2"),
    UiRow::Panel("LevelFill", {-230, -30, 220, 20}, {0.3f, 0.9f, 0.4f, 1}).In("Hud2").Filled(),
    UiRow::Button("OpenShopBtn", {-20, 0, 150, 90}, "Shop", "ShopPanel", kButtonColor).In("Hud2"),
    UiRow::Button("OpenLicensesBtn", {150, 0, 170, 90}, "Licences", "LicensePanel", kButtonColor).In("Hud2"),
    UiRow::Button("OpenStaffBtn", {300, 0, 110, 90}, "Staff", "ServicesPanel", kButtonColor).In("Hud2"),
    UiRow::Button("SettingsBtn", {0, -100, 170, 70}, "Settings", "SettingsPanel", kButtonColor).In("Hud2"),
    Dot("RedAlertOnShop", "OpenShopBtn"),
    Dot("RedAlertonLicenceShop", "OpenLicensesBtn"),
    Dot("RedAlertOnExpension", "OpenShopBtn"),
    Dot("RedAlretOnProduct", "OpenShopBtn"),
    Dot("RedAlertOnFurniture", "OpenShopBtn"),
    // The first day's objectives, each on a backing of its own so that nothing is left on the
    // screen once they are done.
    UiRow::Panel("ObjectiveBox", {-700, 300, 460, 150}, Color::Clear()).NoRaycast(),
    UiRow::Panel("DealWithCustomer", {0, 30, 440, 60}, kObjectiveBacking).In("ObjectiveBox"),
    UiRow::Label("DealWithCustomerCaption", {-70, 0, 300, 60}, "Serve customers", 34, kWhite)
        .In("DealWithCustomer"),
    UiRow::Label("DealWithCustomerText", {150, 0, 140, 60}, "0 / 5 ", 34, kWhite).In("DealWithCustomer"),
    UiRow::Panel("BuyNewLicense", {0, -30, 440, 60}, kObjectiveBacking).In("ObjectiveBox").Hidden(),
    UiRow::Label("BuyNewLicenseText", {0, 0, 440, 60}, "Buy a new licence", 34, kWhite).In("BuyNewLicense"),
    // The licence hint is the guide's; the other two are passing notices.
    UiRow::Label("PurchaseANewLicense", presentation::kGuideHint.box, "A new licence can be bought!", 38,
                 {1, 0.9f, 0.2f, 1})
        .Backed(presentation::kNoticeBacking)
        .InPlace(presentation::kGuideHint.place)
        .Hidden(),
    UiRow::Label("NotEnoughCash", presentation::kNoticeHint.box, "Not enough cash!", 52, {1, 0.2f, 0.2f, 1})
        .Backed(presentation::kNoticeBacking)
        .InPlace(presentation::kNoticeHint.place)
        .Hidden(),
    UiRow::Label("PriceHigh", presentation::kNoticeHint.box, "Customers find your prices too high!", 40,
                 {1, 0.5f, 0.1f, 1})
        .Backed(presentation::kNoticeBacking)
        .InPlace(presentation::kNoticeHint.place)
        .Hidden(),
};

void Open(const Ref<GameObject>& panel) {
    if (panel) panel->SetActive(true);
}

// The menu buttons open their window by name when pressed, so a window built later still opens.
std::function<void()> Opens(const Ref<GameObject>& panels, std::string window) {
    return presentation::SoundManager::WithClick([panels, window = std::move(window)] {
        if (!panels) return;
        if (GameObject* panel = panels->Find(window)) panel->SetActive(true);
    });
}

}  // namespace

void HudBuilder::Build(startup::SceneContext& scene) {
    GameManager* gm = scene.Need(scene.game, "game manager", "Hud");
    CurrencyManager* currency = scene.Need(scene.currency, "currency manager", "Hud");
    GameObject* hud = scene.Need(scene.canvases.hud, "heads-up canvas", "Hud");
    if (!gm || !currency || !hud) return;
    UiActions actions = {
        {"cashOffer", presentation::Click(*gm, [](GameManager& g) { Open(g.cashOfferPanel); })},
        {"energyOffer", presentation::Click(*gm, [](GameManager& g) { Open(g.energyOfferPanel); })},
    };
    for (const char* window : {"ShopPanel", "LicensePanel", "ServicesPanel", "SettingsPanel"})
        actions[window] = Opens(scene.canvases.panels, window);
    // The staff gates follow the shop level and what is owned, which change while the panel is
    // closed: they are checked again at every opening.
    actions["ServicesPanel"] = [open = actions["ServicesPanel"], ref = Ref<GameManager>(gm)] {
        if (ref) {
            ref->checkCashier();
            ref->checkRestocker();
        }
        open();
    };
    UiPanel built = UiTable::Build(*hud, kHud, actions,
                                   {{"CashText", &currency->cashtext},
                                    {"AddCashBtn", &currency->addCashBtn},
                                    {"EnergyText", &currency->energyText},
                                    {"AddEnergyBtn", &currency->addEnergyBtn},
                                    {"CashChangeText", &currency->animatedText},
                                    {"Hud1", &gm->hud1},
                                    {"ShopLevelText", &gm->shopLevelText},
                                    {"LevelFill", &gm->levelFillImg},
                                    {"RedAlertOnShop", &gm->redAlertOnShop},
                                    {"RedAlertonLicenceShop", &gm->redAlertonLicenceShop},
                                    {"RedAlertOnExpension", &gm->redAlertOnExpension},
                                    {"RedAlretOnProduct", &gm->redAlretOnProduct},
                                    {"RedAlertOnFurniture", &gm->redAlertOnFurniture},
                                    {"Hud2", &gm->hud2},
                                    {"DealWithCustomerText", &gm->dealWithCustomerText},
                                    {"DealWithCustomer", &gm->dealWithCustomer},
                                    {"BuyNewLicense", &gm->buyNewLicense},
                                    {"PurchaseANewLicense", &gm->purchaseANewLicense},
                                    {"NotEnoughCash", &gm->notENoughCash},
                                    {"PriceHigh", &gm->priceHigh}});
    // The shop button bounces now and then to draw the eye to what the shop has.
    if (GameObject* shop = built.Element("OpenShopBtn")) {
        auto& bounce = shop->AddComponent<presentation::scaleupDownAnimation>();
        bounce.scaleUp = {1.2f, 1.2f, 1};
    }
    // The offer buttons start unusable; the currency manager decides when they may be used.
    for (const char* name : {"AddCashBtn", "AddEnergyBtn"})
        if (Button* button = built.Get<Button>(name)) button->interactable = false;
    // The display and the touch controls come on under the loading panel, after the store.
    scene.SwitchOnWhileLoading(*hud);
    if (GameObject* touch = scene.Need(scene.canvases.touch, "touch canvas", "Hud"))
        scene.SwitchOnWhileLoading(*touch);
}

}  // namespace core

#include "startup/GameScenes.h"

#include <memory>
#include <string>
#include <vector>

#include "core/CatalogueAsset.h"
#include "core/CurrencyManager.h"
#include "core/GameContent.h"
#include "core/GameLaoder.h"
#include "core/GameManager.h"
#include "core/ProductDetailUi.h"
#include "day/TimerScript.h"
#include "platform/AudioSource.h"
#include "platform/AudioSystem.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/ContentFolder.h"
#include "platform/Engine.h"
#include "platform/FirstPersonController.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/LookArea.h"
#include "platform/MeshRenderer.h"
#include "platform/PhysicsWorld.h"
#include "platform/Prefs.h"
#include "platform/RenderSettings.h"
#include "platform/ScrollRect.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/UiFactory.h"
#include "platform/UiRect.h"
#include "presentation/GameSounds.h"
#include "presentation/SoundManager.h"
#include "presentation/Vibration.h"
#include "rewards/AdsManager.h"
#include "services/InAppReviewManager.h"
#include "shopfloor/BoxDetailsGUI.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/Interact.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/ShelfDetails.h"
#include "startup/CustomersBuilder.h"
#include "startup/DayBuilder.h"
#include "startup/Loading.h"
#include "startup/PreSplash.h"
#include "startup/SceneLoader.h"
#include "startup/ShelfReport.h"
#include "startup/SplashProgress.h"
#include "startup/StoreBuilder.h"
#include "startup/StoreLayout.h"

namespace startup {

using namespace platform;
using core::GameManager;

namespace {

constexpr const char* kBootScene = "Boot";
constexpr const char* kSplashScene = "Splash";
constexpr const char* kGameScene = "level0";

// What the scenes of one registration share: the content read when the game starts.
struct SceneState {
    std::shared_ptr<const core::GameContent> content;
    std::shared_ptr<const StoreLayout> layout;
};

const Color kPanelColor{0.12f, 0.16f, 0.28f, 0.96f};
const Color kButtonColor{1.0f, 0.82f, 0.3f, 1};
const Color kWhite = Color::White();

// Reads the catalogue, the level table and the store's layout. A bad file stops the game: one message naming
// the file and the entry, then the run ends, before any scene shows a half-built shop.
bool EnsureContent(Engine& engine, SceneState& state) {
    if (state.content) return true;
    std::string error;
    auto content = core::GameContent::Load(&error);
    if (!content) {
        Log::Error("The game cannot start: {}", error);
        engine.RequestQuit();
        return false;
    }
    auto layout =
        StoreLayout::Load(ContentFolder::File(StoreLayout::kFile), &content->catalogue.products, &error);
    if (!layout) {
        Log::Error("The game cannot start: {}", error);
        engine.RequestQuit();
        return false;
    }
    StoreBuilder::RegisterTemplates(engine, content->catalogue.products);
    state.content = std::make_shared<const core::GameContent>(std::move(*content));
    state.layout = std::make_shared<const StoreLayout>(std::move(*layout));
    return true;
}

// The ad manager lives across scenes; whichever scene starts the game makes it.
void EnsureAdsManager(Engine& engine) {
    if (rewards::AdsManager::Instance) return;
    engine.CreateObject("AdsManager").AddComponent<rewards::AdsManager>();
}

// A button action that finds its target alive and plays the interface click first.
template <typename T, typename F>
std::function<void()> On(T& target, F action) {
    Ref<T> ref(&target);
    return presentation::SoundManager::WithClick([ref, action] {
        if (T* t = ref.Get()) action(*t);
    });
}

std::function<void()> SetShown(GameObject& object, bool on) {
    Ref<GameObject> ref(&object);
    return presentation::SoundManager::WithClick([ref, on] {
        if (ref) ref->SetActive(on);
    });
}

Text& TextOf(GameObject& o) {
    return *o.GetComponent<Text>();
}
Text& LabelOf(GameObject& button) {
    return *button.Find(button.name + "Label")->GetComponent<Text>();
}

void Open(const Ref<GameObject>& panel) {
    if (panel) panel->SetActive(true);
}

GameObject& Hidden(GameObject& o) {
    o.SetActive(false);
    return o;
}

// A slider: its track is the element's own image, the fill a child image.
Slider& MakeSlider(GameObject& parent, const std::string& name, Vector2 position, float minValue,
                   float maxValue) {
    GameObject& track = UiFactory::Panel(parent, name, position, {420, 40}, {0.3f, 0.3f, 0.35f, 1});
    GameObject& fill = UiFactory::Panel(track, name + "Fill", {0, 0}, {420, 40}, kButtonColor);
    Image& fillImage = *fill.GetComponent<Image>();
    fillImage.type = ImageType::Filled;
    fillImage.fillMethod = FillMethod::Horizontal;
    fillImage.raycastTarget = false;
    Slider& slider = track.AddComponent<Slider>();
    slider.fillImage = &fillImage;
    slider.SetMaxValue(maxValue);
    slider.SetMinValue(minValue);
    return slider;
}

// ---------------------------------------------------------------------------------------------
// templates

void RegisterTemplates(Engine& engine, const std::shared_ptr<SceneState>& state) {
    engine.RegisterTemplate("AllData", [state](GameObject& root) {
        root.AddComponent<core::CatalogueAsset>().content = state->content;
    });
    // One entry of the product list, hung from the top of the list's content.
    engine.RegisterTemplate("ProductCard", [](GameObject& card) {
        auto& rect = card.AddComponent<UiRect>();
        rect.size = {1000, 100};
        rect.anchor = {0.5f, 1};
        rect.pivot = {0.5f, 1};
        card.AddComponent<Image>().color = {0.95f, 0.95f, 0.9f, 1};
        auto& entry = card.AddComponent<core::ProductDetailUi>();
        entry.nameText = &TextOf(UiFactory::Label(card, "ProductName", "", {-270, 0}, {420, 90}, 36));
        entry.unitPriceTxt = &TextOf(UiFactory::Label(card, "UnitPrice", "", {80, 0}, {200, 90}, 34));
        entry.displayText = &TextOf(UiFactory::Label(card, "RackLabel", "", {260, 0}, {160, 90}, 30));
        entry.btn =
            UiFactory::Button(card, "AddToCartBtn", "Add", {420, 0}, {140, 80}).GetComponent<Button>();
        GameObject& lock = UiFactory::Panel(card, "LockItem", {0, 0}, {1000, 100}, {0.1f, 0.1f, 0.1f, 0.75f});
        UiFactory::Label(lock, "LockItemText", "Licence needed", {0, 0}, {600, 90}, 36, kWhite);
        entry.lockItem = &Hidden(lock);
        GameObject& rack = UiFactory::Panel(card, "LockRack", {0, 0}, {1000, 100}, {0.4f, 0.1f, 0.1f, 0.7f});
        UiFactory::Label(rack, "LockRackText", "No shelf for it in the store", {0, 0}, {700, 90}, 34, kWhite);
        entry.lockItemrackNotAvailable = &Hidden(rack);
    });
}

// ---------------------------------------------------------------------------------------------
// first scene and splash

void BuildBoot(Engine& engine, SceneState& state) {
    if (!EnsureContent(engine, state)) return;
    EnsureAdsManager(engine);
    GameObject& canvas = UiFactory::Canvas(engine, "BootCanvas");
    UiFactory::Panel(canvas, "BootBackground", {0, 0}, {1920, 1080}, {0.05f, 0.05f, 0.08f, 1})
        .GetComponent<UiRect>()
        ->StretchToParent();
    engine.CreateObject("PreSplash").AddComponent<PreSplash>().splashSceneName = kSplashScene;
}

void BuildSplash(Engine& engine) {
    EnsureAdsManager(engine);
    GameObject& canvas = UiFactory::Canvas(engine, "SplashCanvas");
    UiFactory::Panel(canvas, "SplashBackground", {0, 0}, {1920, 1080}, {0.98f, 0.85f, 0.45f, 1})
        .GetComponent<UiRect>()
        ->StretchToParent();
    GameObject& logo =
        Hidden(UiFactory::Label(canvas, "SplashTitle", "TOY STORE", {0, 150}, {1200, 200}, 120));
    GameObject& tagline =
        Hidden(UiFactory::Label(canvas, "SplashTagline", "Run your own toy shop", {0, 0}, {1200, 100}, 56));
    GameObject& bar =
        Hidden(UiFactory::Panel(canvas, "SplashProgress", {0, -250}, {900, 40}, {0.9f, 0.3f, 0.2f, 1}));
    Image& barImage = *bar.GetComponent<Image>();
    barImage.type = ImageType::Filled;
    barImage.fillMethod = FillMethod::Horizontal;
    barImage.SetFillAmount(0);
    bar.AddComponent<SplashProgress>().bar = &barImage;

    auto& loader = engine.CreateObject("SceneLoader").AddComponent<SceneLoader>();
    loader.gameSceneName = kGameScene;
    loader.myslider = &barImage;
    loader.AllObjects = {&logo, &tagline, &bar};
}

// ---------------------------------------------------------------------------------------------
// the game scene

// The store from its layout, in daylight.
StoreBuilder::Built BuildStore(Engine& engine, const StoreLayout& layout, GameManager& gm,
                               GameObject& priceCanvas) {
    RenderSettings& render = RenderSettings::Of(engine);
    render.skyColor = {0.55f, 0.75f, 0.95f, 1};
    render.ambientLight = {0.45f, 0.45f, 0.5f, 1};
    StoreBuilder::Built store = StoreBuilder::Build(engine, layout, gm.itemData, priceCanvas);
    GameObject& sun = engine.CreateObject("Sun", store.root);
    sun.localRotation = Quaternion::Euler(50, -30, 0);
    sun.AddComponent<Light>().intensity = 1.1f;
    return store;
}

constexpr float kEyeHeight = 1.5f;

GameObject& BuildPlayer(Engine& engine, GameManager& gm, const StoreLayout& layout) {
    GameObject& player = engine.CreateObject("Player");
    player.tag = "Player";
    player.localPosition = layout.playerStart;
    player.localRotation = Quaternion::Euler(0, layout.playerYaw, 0);
    GameObject& camera = engine.CreateObject("MainCamera", &player);
    camera.tag = "MainCamera";
    camera.localPosition = {0, kEyeHeight, 0};
    camera.AddComponent<Camera>();
    // The hands hold a box low and to the right, clear of the crosshair's ray.
    GameObject& hand = engine.CreateObject("Hand", &camera);
    GameObject& hold = engine.CreateObject("HoldPoint", &hand);
    hold.localPosition = {0.32f, -0.38f, 0.8f};
    auto& hands = player.AddComponent<shopfloor::GrabItem>();
    hands.hand = &hand;
    hands.locationForItemInhand = &hold;

    auto& controller = player.AddComponent<FirstPersonController>();
    controller.cameraObject = &camera;
    // Walls, fixtures and the store's furniture stop the player: a short ray ahead of each step.
    controller.mover = [](GameObject& body, Vector3 step) {
        auto* physics = PhysicsWorld::Current();
        const float length = step.Magnitude();
        RaycastHit hit;
        if (physics && length > 1e-5f &&
            physics->Raycast(body.Position() + Vector3{0, 0.5f, 0}, step / length, length + 0.3f,
                             StoreBuilder::WalkBlockMask(), hit))
            return;
        body.localPosition += step;
    };
    gm.fps = &controller;
    return player;
}

void BuildHud(GameObject& touch, GameObject& hud, GameManager& gm, core::CurrencyManager& currency,
              GameObject& panels) {
    // Touch controls, on their own canvas under the heads-up display so other controls win the
    // touch, and so a panel can take them away while the display stays.
    GameObject& cf2 = UiFactory::Panel(touch, "Cf2", {0, 0}, {1920, 1080}, Color::Clear());
    cf2.GetComponent<UiRect>()->StretchToParent();
    cf2.GetComponent<Image>()->raycastTarget = false;
    GameObject& look = UiFactory::Panel(cf2, "LookArea", {0, 0}, {1920, 1080}, Color::Clear());
    look.GetComponent<UiRect>()->StretchToParent();
    look.AddComponent<LookArea>();
    GameObject& stick =
        UiFactory::Panel(cf2, "Joystick", {-700, -300}, {300, 300}, {1, 1, 1, 0.25f}, "joystick");
    stick.AddComponent<Joystick>();
    // The ring fills around the crosshair while it rests on something to use.
    Image& ring = *UiFactory::Panel(cf2, "CrosshairRing", {0, 0}, {46, 46}, {0.3f, 1, 0.4f, 0.9f}, "ring")
                       .GetComponent<Image>();
    ring.raycastTarget = false;
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.SetFillAmount(0);
    ring.gameObject().SetActive(false);
    UiFactory::Panel(cf2, "Crosshair", {0, 0}, {16, 16}, kWhite).GetComponent<Image>()->raycastTarget = false;
    gm.cf2 = &cf2;

    // Balances, top left.
    GameObject& hud1 = UiFactory::Panel(hud, "Hud1", {-640, 470}, {620, 120}, {0, 0, 0, 0.35f});
    currency.cashtext =
        &TextOf(UiFactory::Label(hud1, "CashText", "$0.00", {-170, 20}, {260, 70}, 48, kWhite));
    auto& addCash = *UiFactory::Button(hud1, "AddCashBtn", "+", {-10, 20}, {60, 60},
                                       On(gm, [](GameManager& g) { Open(g.cashOfferPanel); }), kButtonColor)
                         .GetComponent<Button>();
    addCash.interactable = false;
    currency.addCashBtn = &addCash;
    currency.energyText =
        &TextOf(UiFactory::Label(hud1, "EnergyText", "0", {130, 20}, {160, 70}, 48, kWhite));
    auto& addEnergy =
        *UiFactory::Button(hud1, "AddEnergyBtn", "+", {250, 20}, {60, 60},
                           On(gm, [](GameManager& g) { Open(g.energyOfferPanel); }), kButtonColor)
             .GetComponent<Button>();
    addEnergy.interactable = false;
    currency.addEnergyBtn = &addEnergy;
    currency.animatedText =
        &TextOf(Hidden(UiFactory::Label(hud1, "CashChangeText", "", {-170, -40}, {260, 50}, 36)));
    gm.hud1 = &hud1;

    // Level and the menus, top right.
    GameObject& hud2 = UiFactory::Panel(hud, "Hud2", {600, 470}, {700, 120}, {0, 0, 0, 0.35f});
    UiFactory::Label(hud2, "ShopLevelCaption", "Level", {-280, 25}, {120, 50}, 32, kWhite);
    gm.shopLevelText =
        &TextOf(UiFactory::Label(hud2, "ShopLevelText", "1", {-190, 25}, {80, 60}, 48, kWhite));
    GameObject& fill = UiFactory::Panel(hud2, "LevelFill", {-230, -30}, {220, 20}, {0.3f, 0.9f, 0.4f, 1});
    Image& fillImage = *fill.GetComponent<Image>();
    fillImage.type = ImageType::Filled;
    fillImage.fillMethod = FillMethod::Horizontal;
    fillImage.SetFillAmount(0);
    gm.levelFillImg = &fillImage;

    auto showOnly = [&panels](const char* name) {
        return [ref = Ref<GameObject>(&panels), name = std::string(name)] {
            presentation::SoundManager::Play(&presentation::SoundManager::uiClick);
            if (!ref) return;
            if (GameObject* panel = ref->Find(name)) panel->SetActive(true);
        };
    };
    GameObject& shopBtn = UiFactory::Button(hud2, "OpenShopBtn", "Shop", {-20, 0}, {150, 90},
                                            showOnly("ShopPanel"), kButtonColor);
    GameObject& licenceBtn = UiFactory::Button(hud2, "OpenLicensesBtn", "Licences", {150, 0}, {170, 90},
                                               showOnly("LicensePanel"), kButtonColor);
    UiFactory::Button(hud2, "OpenStaffBtn", "Staff", {300, 0}, {110, 90}, showOnly("ServicesPanel"),
                      kButtonColor);
    UiFactory::Button(hud2, "SettingsBtn", "Settings", {0, -100}, {170, 70}, showOnly("SettingsPanel"),
                      kButtonColor);
    auto dot = [](GameObject& parent, const std::string& name) -> GameObject& {
        GameObject& d = UiFactory::Panel(parent, name, {0, 0}, {26, 26}, {0.9f, 0.1f, 0.1f, 1}, "dot");
        auto* rect = d.GetComponent<UiRect>();
        rect->anchor = {1, 1};
        d.GetComponent<Image>()->raycastTarget = false;
        return Hidden(d);
    };
    gm.redAlertOnShop = &dot(shopBtn, "RedAlertOnShop");
    gm.redAlertonLicenceShop = &dot(licenceBtn, "RedAlertonLicenceShop");
    gm.redAlertOnExpension = &dot(shopBtn, "RedAlertOnExpension");
    gm.redAlretOnProduct = &dot(shopBtn, "RedAlretOnProduct");
    gm.redAlertOnFurniture = &dot(shopBtn, "RedAlertOnFurniture");
    gm.hud2 = &hud2;

    // The first day's objectives.
    GameObject& objectives = UiFactory::Panel(hud, "ObjectiveBox", {-700, 300}, {460, 150}, {0, 0, 0, 0.3f});
    GameObject& serve = UiFactory::Panel(objectives, "DealWithCustomer", {0, 30}, {440, 60}, Color::Clear());
    UiFactory::Label(serve, "DealWithCustomerCaption", "Serve customers", {-70, 0}, {300, 60}, 34, kWhite);
    gm.dealWithCustomerText =
        &TextOf(UiFactory::Label(serve, "DealWithCustomerText", "0 / 5 ", {150, 0}, {140, 60}, 34, kWhite));
    gm.dealWithCustomer = &serve;
    gm.buyNewLicense = &Hidden(
        UiFactory::Label(objectives, "BuyNewLicense", "Buy a new licence", {0, -30}, {440, 60}, 34, kWhite));

    gm.purchaseANewLicense =
        &Hidden(UiFactory::Label(hud, "PurchaseANewLicense", "A new licence can be bought!", {0, 380},
                                 {800, 60}, 38, {1, 0.9f, 0.2f, 1}));
    gm.notENoughCash = &Hidden(UiFactory::Label(hud, "NotEnoughCash", "Not enough cash!", {0, 300}, {700, 80},
                                                52, {1, 0.2f, 0.2f, 1}));
    gm.priceHigh = &Hidden(UiFactory::Label(hud, "PriceHigh", "Customers find your prices too high!",
                                            {0, 220}, {900, 70}, 40, {1, 0.5f, 0.1f, 1}));
}

GameObject& Window(GameObject& parent, const std::string& name, const std::string& title, Vector2 size) {
    GameObject& panel = UiFactory::Panel(parent, name, {0, 0}, size, kPanelColor);
    UiFactory::Label(panel, name + "Title", title, {0, size.y / 2 - 60}, {size.x - 40, 80}, 52, kWhite);
    return Hidden(panel);
}

void AddCloseButton(GameObject& panel, const std::string& name, Vector2 size) {
    UiFactory::Button(panel, name, "Close", {size.x / 2 - 110, -size.y / 2 + 60}, {180, 80},
                      SetShown(panel, false), kButtonColor);
}

void BuildSettingsPanel(GameObject& panels, GameManager& gm, presentation::SoundManager& sound,
                        GameObject& languagePanel) {
    const Vector2 size{1000, 900};
    GameObject& panel = Window(panels, "SettingsPanel", "Settings", size);
    UiFactory::Label(panel, "SensitivityCaption", "Look sensitivity", {-250, 250}, {380, 60}, 36, kWhite);
    Slider& sensitivity = MakeSlider(panel, "SensitivitySlider", {200, 250}, 0.5f, 10);
    sensitivity.onValueChanged.AddListener([ref = Ref<GameManager>(&gm)](float) {
        if (ref) ref->SetSensitivity();
    });
    gm.sensitivitySlider = &sensitivity;

    UiFactory::Label(panel, "QualityCaption", "Graphics", {-250, 140}, {380, 60}, 36, kWhite);
    const char* names[] = {"LowQualityBtn", "MediumQualityBtn", "HighQualityBtn"};
    const char* captions[] = {"Low", "Medium", "High"};
    Image* images[3] = {};
    Text* labels[3] = {};
    for (int i = 0; i < 3; ++i) {
        GameObject& b =
            UiFactory::Button(panel, names[i], captions[i], {30.0f + 170.0f * static_cast<float>(i), 140},
                              {150, 70}, On(gm, [i](GameManager& g) { g.SetResolution(i); }));
        images[i] = b.GetComponent<Image>();
        labels[i] = &LabelOf(b);
    }
    gm.lowimg = images[0];
    gm.midImg = images[1];
    gm.highImg = images[2];
    gm.lowText = labels[0];
    gm.midText = labels[1];
    gm.highText = labels[2];
    gm.enableColorRes = Color::Black();
    gm.disableColorRes = {0.45f, 0.45f, 0.45f, 1};

    UiFactory::Label(panel, "VibrationCaption", "Vibration", {-250, 30}, {380, 60}, 36, kWhite);
    GameObject& toggleObject =
        UiFactory::Panel(panel, "VibrationToggle", {30, 30}, {90, 70}, kWhite, "vibration_on");
    auto& toggle = toggleObject.AddComponent<platform::Toggle>();
    GameObject& check =
        UiFactory::Panel(toggleObject, "VibrationCheck", {0, 0}, {50, 40}, {0.2f, 0.8f, 0.3f, 1});
    check.GetComponent<Image>()->raycastTarget = false;
    toggle.graphic = check.GetComponent<Image>();
    toggle.allowSwitchOff = true;
    toggle.SetIsOnWithoutNotify(true);
    gm.vibrationToggle = &toggle;
    gm.vibrationToggleImage = toggleObject.GetComponent<Image>();

    UiFactory::Label(panel, "ShadowCaption", "Shadows", {-250, -80}, {380, 60}, 36, kWhite);
    UiFactory::Button(panel, "ShadowBtn", "On / Off", {110, -80}, {220, 70},
                      On(gm, [](GameManager& g) { g.ShadowOnOff(); }));

    UiFactory::Label(panel, "MusicCaption", "Music", {-250, -190}, {380, 60}, 36, kWhite);
    Slider& music = MakeSlider(panel, "MusicSlider", {200, -190}, 0, 1);
    music.onValueChanged.AddListener([ref = Ref<presentation::SoundManager>(&sound)](float) {
        if (ref) ref->MusicValue();
    });
    sound.musicSlider = &music;
    UiFactory::Label(panel, "SoundsCaption", "Sounds", {-250, -280}, {380, 60}, 36, kWhite);
    Slider& sounds = MakeSlider(panel, "SoundsSlider", {200, -280}, 0, 1);
    sounds.onValueChanged.AddListener([ref = Ref<presentation::SoundManager>(&sound)](float) {
        if (ref) ref->SoundsValue();
    });
    sound.soundsSlider = &sounds;

    UiFactory::Button(panel, "LanguageBtn", "Language", {-300, -size.y / 2 + 60}, {240, 80},
                      SetShown(languagePanel, true), kButtonColor);
    AddCloseButton(panel, "CloseSettings", size);
}

void BuildLanguagePanel(GameObject& panel, GameManager& gm) {
    gm.LanguageText =
        &TextOf(UiFactory::Label(panel, "LanguageText", "ENGLISH", {0, 20}, {500, 90}, 56, kWhite));
    UiFactory::Button(panel, "PreviousLanguage", "<", {-340, 20}, {110, 110},
                      On(gm, [](GameManager& g) { g.PreviousLanguage(); }), kButtonColor);
    UiFactory::Button(panel, "NextLanguage", ">", {340, 20}, {110, 110},
                      On(gm, [](GameManager& g) { g.NextLanguage(); }), kButtonColor);
    UiFactory::Button(panel, "LanguageOk", "OK", {0, -180}, {240, 90},
                      On(panel,
                         [ref = Ref<GameManager>(&gm)](GameObject& p) {
                             if (ref) ref->closeSeting();
                             p.SetActive(false);
                         }),
                      kButtonColor);
}

void BuildLicensePanel(GameObject& panels, GameManager& gm) {
    const Vector2 size{1100, 900};
    GameObject& panel = Window(panels, "LicensePanel", "Product licences", size);
    const char* goods[] = {"Teddy bears, beanies, balls ...", "Gurby, ice cream, track sets ...",
                           "Blocks, Rubik's cubes, yo-yos ...", "Barbie, premium cars, bikes ...",
                           "Lego, UNO, Pokemon cards ..."};
    for (int i = 0; i < core::kLicenceCount; ++i) {
        const float y = 220.0f - 120.0f * static_cast<float>(i);
        UiFactory::Label(panel, "LicenceName" + std::to_string(i), "Licence " + std::to_string(i + 1),
                         {-400, y}, {220, 80}, 36, kWhite);
        UiFactory::Label(panel, "LicenceGoods" + std::to_string(i), goods[i], {-60, y}, {460, 80}, 30,
                         kWhite);
        GameObject& b = UiFactory::Button(panel, "LicenseBtn" + std::to_string(i), "", {330, y}, {300, 90},
                                          On(gm, [i](GameManager& g) { g.BuyLicense(i); }), kButtonColor);
        b.GetComponent<Image>()->sprite = gm.yellow;
        gm.licenseBtns.emplace_back(b.GetComponent<Button>());
        gm.licenseText.emplace_back(&LabelOf(b));
        UiFactory::Label(panel, "LicencePrice" + std::to_string(i),
                         i == 0 ? "" : "$" + std::to_string(GameManager::LicencePrice(i)), {520, y},
                         {120, 80}, 30, kWhite);
    }
    GameObject& alert =
        UiFactory::Panel(panel, "RedAlertonLicence", {480, 340}, {30, 30}, {0.9f, 0.1f, 0.1f, 1});
    alert.GetComponent<Image>()->raycastTarget = false;
    gm.redAlertonLicence = &Hidden(alert);
    AddCloseButton(panel, "CloseLicensePanel", size);
}

void BuildLevelUpPanel(GameObject& panels, GameManager& gm) {
    const Vector2 size{1000, 800};
    GameObject& panel = Window(panels, "LevelUpPanel", "Level up!", size);
    UiFactory::Label(panel, "ShopLevelCaption1", "Your shop reached level", {-60, 200}, {600, 70}, 40,
                     kWhite);
    gm.shopLevelText1 =
        &TextOf(UiFactory::Label(panel, "ShopLevelText1", "", {300, 200}, {120, 70}, 56, kWhite));
    for (int i = 0; i <= core::kLicenceCount; ++i) {
        GameObject& picture =
            UiFactory::Panel(panel, "LicensePicture" + std::to_string(i), {0, 60}, {160, 120},
                             {0.9f, 0.75f, 0.3f, 1}, "licence_" + std::to_string(i));
        picture.GetComponent<Image>()->raycastTarget = false;
        gm.licensesonLevelUP.emplace_back(&Hidden(picture));
    }
    gm.licenseRewardText = &TextOf(UiFactory::Label(panel, "LicenseRewardText", "", {0, 60}, {160, 100}, 64));
    gm.ExpensionRewardText =
        &TextOf(UiFactory::Label(panel, "ExpensionRewardText", "", {0, -60}, {400, 70}, 40, kWhite));

    // Every way out of the panel claims the reward once and brings the heads-up display back.
    auto claim = [ref = Ref<GameManager>(&gm), panel = Ref<GameObject>(&panel)](bool openLicences) {
        presentation::SoundManager::Play(&presentation::SoundManager::uiClick);
        if (!ref) return;
        ref->AddRewardOnComplete();
        if (panel) panel->SetActive(false);
        for (const auto& group : {ref->cf2, ref->hud1, ref->hud2})
            if (group) group->SetActive(true);
        if (openLicences && panel && panel->Parent())
            if (GameObject* licences = panel->Parent()->Find("LicensePanel")) licences->SetActive(true);
    };
    gm.levelUpLicenseBtn = &Hidden(UiFactory::Button(
        panel, "LevelUpLicenseBtn", "New licence: buy it now", {0, -160}, {560, 90}, [claim] { claim(true); },
        kButtonColor));
    gm.expensionBtn = &Hidden(UiFactory::Button(
        panel, "ExpensionBtn", "New shop expansion", {0, -160}, {560, 90}, [claim] { claim(false); },
        kButtonColor));
    gm.cashRewardBtn = &Hidden(UiFactory::Button(
        panel, "CashRewardBtn", "+$100", {0, -160}, {560, 90}, [claim] { claim(false); }, kButtonColor));
    UiFactory::Button(
        panel, "ClaimRewardBtn", "Continue", {0, -300}, {300, 90}, [claim] { claim(false); }, kButtonColor);
    gm.levelUp = &panel;
}

void BuildOfferPanels(GameObject& panels, GameManager& gm) {
    const Vector2 size{900, 600};
    GameObject& cash = Window(panels, "CashOfferPanel", "Get more cash", size);
    UiFactory::Button(cash, "WatchAdForCash", "Watch a video", {0, 0}, {400, 100},
                      On(gm, [](GameManager& g) { g.ShowRewardedADCash(); }), kButtonColor);
    AddCloseButton(cash, "CloseCashOffer", size);
    gm.cashOfferPanel = &cash;
    GameObject& energy = Window(panels, "EnergyOfferPanel", "Get more energy", size);
    UiFactory::Button(energy, "WatchAdForEnergy", "Watch a video", {0, 0}, {400, 100},
                      On(gm, [](GameManager& g) { g.ShowRewardedADEnergy(); }), kButtonColor);
    AddCloseButton(energy, "CloseEnergyOffer", size);
    gm.energyOfferPanel = &energy;
}

void BuildShopPanel(Engine& engine, GameObject& panels, GameManager& gm) {
    const Vector2 size{1200, 950};
    GameObject& panel = Window(panels, "ShopPanel", "Products", size);
    GameObject& list = UiFactory::Panel(panel, "ProductList", {0, -20}, {1060, 720}, {0, 0, 0, 0.25f});
    list.GetComponent<UiRect>()->clipChildren = true;
    GameObject& contentObject = engine.CreateObject("ProductListContent", &list);
    auto& rect = contentObject.AddComponent<UiRect>();
    rect.size = {1000, 0};
    rect.anchor = {0.5f, 1};
    rect.pivot = {0.5f, 1};
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.content = &contentObject;
    gm.content = &contentObject;
    gm.productUISpawnPointinPanel = &contentObject;
    gm.handAnimOnproduct =
        &Hidden(UiFactory::Panel(panel, "HandAnimOnproduct", {-560, 300}, {80, 80}, kWhite, "hand"));
    AddCloseButton(panel, "CloseShop", size);
}

void BuildServicesPanel(GameObject& panels, GameManager& gm) {
    const Vector2 size{1000, 700};
    GameObject& panel = Window(panels, "ServicesPanel", "Staff", size);
    struct Row {
        const char* who;
        float y;
        Ref<GameObject>* unlock;
        Ref<GameObject>* owned;
        Ref<GameObject>* locked;
        int level;
        int energy;
        void (GameManager::*action)();
    };
    const Row rows[] = {
        {"Cashier", 120, &gm.unlockCashierbtn, &gm.owendCashierbtn, &gm.lockCashierBtn,
         GameManager::kCashierLevel, GameManager::kCashierEnergy, &GameManager::unlockCashier},
        {"Restocker", -60, &gm.unlockRestockerbtn, &gm.owendRestockerbtn, &gm.lockRestockerBtn,
         GameManager::kRestockerLevel, GameManager::kRestockerEnergy, &GameManager::unlockRestocker},
    };
    for (const Row& row : rows) {
        const std::string who = row.who;
        UiFactory::Label(panel, who + "Caption", who, {-300, row.y}, {300, 80}, 40, kWhite);
        auto action = row.action;
        *row.unlock = &Hidden(UiFactory::Button(
            panel, "Unlock" + who + "Btn", "Unlock: " + std::to_string(row.energy) + " energy", {150, row.y},
            {420, 90}, On(gm, [action](GameManager& g) { (g.*action)(); }), kButtonColor));
        *row.owned = &Hidden(UiFactory::Label(panel, "Owned" + who + "Btn", "Unlocked", {150, row.y},
                                              {420, 90}, 40, {0.4f, 1, 0.4f, 1}));
        *row.locked = &Hidden(UiFactory::Label(panel, "Lock" + who + "Btn",
                                               "From shop level " + std::to_string(row.level + 1),
                                               {150, row.y}, {420, 90}, 36, {0.8f, 0.8f, 0.8f, 1}));
    }
    AddCloseButton(panel, "CloseServices", size);
}

// A warning strip across the view; its text is the panel's child with the given name.
GameObject& WarningPanel(GameObject& hud, const std::string& name, const std::string& textName,
                         Vector2 position, const std::string& text) {
    GameObject& panel = UiFactory::Panel(hud, name, position, {1000, 90}, {0.55f, 0.08f, 0.08f, 0.85f});
    panel.GetComponent<Image>()->raycastTarget = false;
    UiFactory::Label(panel, textName, text, {0, 0}, {980, 80}, 40, kWhite)
        .GetComponent<Text>()
        ->raycastTarget = false;
    return Hidden(panel);
}

// The shop floor's controls and the interaction controller that shows them: the aim's buttons,
// the box buttons, the warnings, the box details, the views of the counter.
shopfloor::LevelManager& BuildInteraction(Engine& engine, GameObject& touch, GameObject& hud,
                                          GameObject& panels, GameManager& gm,
                                          const StoreBuilder::Built& store, GameObject& player) {
    GameObject& managerObject = engine.CreateObject("LevelManager");
    auto& lm = managerObject.AddComponent<shopfloor::LevelManager>();
    using shopfloor::LevelManager;
    auto button = [&](const char* name, const char* label, Vector2 at, void (LevelManager::*action)(),
                      Vector2 size = {250, 100}) -> GameObject& {
        return Hidden(UiFactory::Button(hud, name, label, at, size,
                                        On(lm, [action](LevelManager& m) { (m.*action)(); }), kButtonColor));
    };

    // The pick-up button plays its own grab sound rather than the click.
    auto pickUpAction = std::make_shared<Ref<shopfloor::Interact>>();
    GameObject& pickUp = Hidden(UiFactory::Button(
        hud, "PickUpBtn", "Pick up", {760, -120}, {250, 100},
        [pickUpAction] {
            if (shopfloor::Interact* interact = pickUpAction->Get()) interact->InteractWithObject();
        },
        kButtonColor));
    *pickUpAction = &pickUp.AddComponent<shopfloor::Interact>();
    lm.handGestureToInteract = &pickUp;
    lm.placeBtn = &button("PlaceBtn", "Place", {760, -120}, &LevelManager::Place);
    lm.returnPlacementBtn = &button("ReturnBtn", "Take back", {760, 20}, &LevelManager::ReturnPlacement);
    lm.setPriceBtn = &button("SetPriceBtn", "Set price", {760, 20}, &LevelManager::SetPrice);
    lm.openbtn = &button("OpenBtn", "Open box", {500, -300}, &LevelManager::Open);
    lm.closebtn = &button("CloseBtn", "Close box", {500, -300}, &LevelManager::Close);
    lm.throwBtn = &button("ThrowBtn", "Throw", {760, -300}, &LevelManager::ThrowObject);
    lm.trashBtn = &button("TrashBtn", "Trash", {760, 160}, &LevelManager::TrashObject);
    lm.interactCheckoutbtn =
        &button("CheckoutBtn", "Use counter", {760, -120}, &LevelManager::IntreactWithCheckout);
    lm.returnCheckOutBtn =
        &button("LeaveCheckoutBtn", "Leave counter", {760, -400}, &LevelManager::ReturntWithCheckout);
    lm.interactWithLaptopBtn =
        &Hidden(UiFactory::Button(hud, "LaptopBtn", "Laptop", {760, -120}, {250, 100},
                                  On(lm, [](LevelManager& m) { m.OpenShop(false); }), kButtonColor));

    lm.warningMsgPanel = &WarningPanel(hud, "WarningMsgPanel", "WarningMsg", {0, 160}, "");
    lm.warningMsg = lm.warningMsgPanel->Find("WarningMsg")->GetComponent<Text>();
    lm.warningMsgPanel1 = &WarningPanel(hud, "WarningMsgPanel1", "WarningMsg1", {0, 270}, "");
    lm.warningMsg1 = lm.warningMsgPanel1->Find("WarningMsg1")->GetComponent<Text>();
    lm.warningMsgPanel2 = &WarningPanel(hud, "WarningMsgPanel2", "WarningMsg2", {0, 270},
                                        "The goods in the box were thrown away");

    GameObject& details =
        Hidden(UiFactory::Panel(hud, "BoxDetailsPanel", {0, -380}, {620, 170}, kPanelColor));
    auto& gui = details.AddComponent<shopfloor::BoxDetailsGUI>();
    gui.nameT = &TextOf(UiFactory::Label(details, "BoxItemName", "", {40, 40}, {460, 60}, 38, kWhite));
    gui.ItemCount = &TextOf(UiFactory::Label(details, "BoxItemCount", "", {-60, -40}, {200, 60}, 34, kWhite));
    gui.displayText =
        &TextOf(UiFactory::Label(details, "BoxRackText", "", {170, -40}, {200, 60}, 34, kWhite));
    gui.itemImage =
        UiFactory::Panel(details, "BoxItemImage", {-240, 20}, {100, 100}, kWhite).GetComponent<Image>();
    gui.rackImage =
        UiFactory::Panel(details, "BoxRackImage", {280, -40}, {50, 50}, kWhite).GetComponent<Image>();
    lm.boxDetailsGUI = &details;

    GameObject* camera = player.Find("MainCamera");
    lm.gameManager = &gm;
    lm.playerCamera = camera->GetComponent<Camera>();
    lm.firstPersonController = player.GetComponent<FirstPersonController>();
    lm.cf2Canvas = touch.GetComponent<Canvas>();
    lm.hudCanvas = hud.GetComponent<Canvas>();
    GameObject* cf2 = touch.Find("Cf2");
    lm.crosshair = cf2->Find("Crosshair")->GetComponent<Image>();
    lm.crosshairTransform = cf2->Find("Crosshair");
    lm.greenOuter = cf2->Find("CrosshairRing")->GetComponent<Image>();
    lm.counterOutline = store.counterOutline;
    lm.laptopTableOutline = store.laptopOutline;
    lm.boardOutline = store.boardOutline;
    lm.highlightEffect = store.trashOutline;
    lm.checkoutTableColider = store.counterCollider;
    lm.checkoutCamera = store.checkoutView;
    lm.tashPoint = store.trashPoint;
    lm.shopCAnvas = panels.Find("ShopPanel");
    lm.shopBtn = hud.Find("Hud2")->Find("OpenShopBtn");
    lm.layerMaskForPlayer = StoreBuilder::AimMask();
    lm.raycastDistance = 4;
    lm.cameraLocalHeight = kEyeHeight;
    return lm;
}

GameObject& BuildLoadingPanel(Engine& engine, Loading& loading) {
    GameObject& canvas = UiFactory::Canvas(engine, "LoadingCanvas", 100);
    GameObject& panel =
        UiFactory::Panel(canvas, "LoadingPanel", {0, 0}, {1920, 1080}, {0.05f, 0.05f, 0.08f, 1});
    panel.GetComponent<UiRect>()->StretchToParent();
    UiFactory::Label(panel, "LoadingText", "Loading ...", {0, 80}, {800, 100}, 64, kWhite);
    GameObject& bar = UiFactory::Panel(panel, "LoadingBar", {0, -100}, {900, 36}, {0.9f, 0.3f, 0.2f, 1});
    Image& barImage = *bar.GetComponent<Image>();
    barImage.type = ImageType::Filled;
    barImage.fillMethod = FillMethod::Horizontal;
    barImage.SetFillAmount(0);
    loading.loadingBar = &barImage;
    loading.loadingPanel = &panel;
    return canvas;
}

presentation::SoundManager& BuildSound(Engine& engine) {
    AudioSystem& audio = AudioSystem::Of(engine);
    presentation::GameSounds::AddTo(audio);
    GameObject& root = engine.CreateObject("SoundManager");
    auto& sound = root.AddComponent<presentation::SoundManager>();
    auto output = [&](const char* name) -> AudioSource& {
        return engine.CreateObject(name, &root).AddComponent<AudioSource>();
    };
    AudioSource& ambience = output("Ambience");
    ambience.clip = audio.Clip("ambience");
    ambience.loop = true;
    ambience.playOnAwake = true;
    AudioSource& music = output("Music");
    music.clip = audio.Clip("music");
    music.loop = true;
    music.playOnAwake = true;
    sound.ambiues = &ambience;
    sound.musicSource = &music;
    sound.soundSource = &output("Sounds");
    sound.TakeClipsFrom(audio);
    return sound;
}

void BuildGame(Engine& engine, SceneState& state) {
    if (!EnsureContent(engine, state)) return;
    EnsureAdsManager(engine);

    // Managers, on at creation: they publish themselves before anything else runs.
    engine.CreateObject("GameLoader").AddComponent<core::GameLaoder>();
    auto& currency = engine.CreateObject("CurrencyManager").AddComponent<core::CurrencyManager>();
    GameObject& managerObject = engine.CreateObject("GameManager");
    auto& gm = managerObject.AddComponent<GameManager>();
    // Authored prices; each shelf takes a product's stored price when it loads, which is after
    // the first run's reset has cleared any old one.
    gm.itemData = state.content->catalogue.products;
    gm.levelData = state.content->levels;
    gm.currencyManager = &currency;
    gm.inAppReviewManager = &managerObject.AddComponent<services::InAppReviewManager>();
    presentation::SoundManager& sound = BuildSound(engine);
    engine.CreateObject("Vibration").AddComponent<presentation::Vibration>();
    auto& loading = engine.CreateObject("Loading").AddComponent<Loading>();
    BuildLoadingPanel(engine, loading);

    // Panels above the heads-up display.
    GameObject& panels = UiFactory::Canvas(engine, "Panels", 10);
    GameObject& languagePanel = Window(panels, "LanguagePanel", "Choose your language", {900, 600});
    loading.langauagePanel = &languagePanel;
    BuildLanguagePanel(languagePanel, gm);
    BuildSettingsPanel(panels, gm, sound, languagePanel);
    BuildLicensePanel(panels, gm);
    BuildLevelUpPanel(panels, gm);
    BuildOfferPanels(panels, gm);
    BuildShopPanel(engine, panels, gm);
    BuildServicesPanel(panels, gm);

    // The shop floor: shelves' price panels above the display, the store, the player and the
    // controller that joins them.
    GameObject& priceCanvas = UiFactory::Canvas(engine, "PricePanels", 5);
    const StoreLayout& layout = *state.layout;

    // The heavy objects come on one after another under the loading panel.
    StoreBuilder::Built built = BuildStore(engine, layout, gm, priceCanvas);
    GameObject& store = *built.root;
    GameObject& player = BuildPlayer(engine, gm, layout);
    GameObject& hud = UiFactory::Canvas(engine, "HUD", 1);
    GameObject& touch = UiFactory::Canvas(engine, "TouchControls", 0);
    BuildHud(touch, hud, gm, currency, panels);
    // The controller comes on last: at its start it hands the player the controls.
    shopfloor::LevelManager& interaction = BuildInteraction(engine, touch, hud, panels, gm, built, player);
    GameObject& controller = interaction.gameObject();
    // The working day: the clock, the board, and the customers who come in while it is open.
    day::TimerScript& clock = DayBuilder::Build(engine, hud, built, interaction);
    CustomersBuilder::Build(engine, layout, gm, clock.endDayBtn.Get());
    engine.CreateObject("ShelfReport").AddComponent<ShelfReport>();
    for (GameObject* object : {&store, &player, &hud, &touch, &controller}) {
        object->SetActive(false);
        loading.objectsToOpen.emplace_back(object);
    }
}

}  // namespace

void RegisterGameScenes(Engine& engine) {
    auto state = std::make_shared<SceneState>();
    RegisterTemplates(engine, state);
    engine.RegisterScene(kBootScene, [state](Engine& e) { BuildBoot(e, *state); });
    engine.RegisterScene(kSplashScene, [](Engine& e) { BuildSplash(e); });
    engine.RegisterScene(kGameScene, [state](Engine& e) { BuildGame(e, *state); });
}

const char* FirstSceneName() {
    return kBootScene;
}

std::string DemoBotScript() {
    return R"(# The game bot: a first run, from the first scene through the splash into the shop, then
# a starter box onto the metal rack, its price, and the empty box into the trash.
log The bot starts the game
# First scene and splash (about 7.5 s), then the shop's start-up (4 s).
wait 13
log The language panel is open: the bot looks at the next language and comes back
press NextLanguage
press PreviousLanguage
press LanguageOk
log The bot looks at the licences: licence 1 is not for sale before shop level 2
press OpenLicensesBtn
wait 0.5
press CloseLicensePanel
log The bot opens the product list and the settings
press OpenShopBtn
wait 0.5
press CloseShop
press SettingsBtn
press MediumQualityBtn
press CloseSettings
wait 1
log The bot walks up to the starter boxes on the delivery table and picks up the Aqua Men
move 0 1 0.4
wait 0.3
press PickUpBtn
wait 1
log The bot carries the box to the metal rack
move 1 0 1.2
move 0 1 2.0
wait 0.5
log The bot puts the twelve units on the rack's third row, one by one
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
wait 0.2
press PlaceBtn
log The box is empty: its price panel opens by itself a second later
wait 1.5
log The bot raises the price by 30 cents and confirms it
repeat 30 press PlusButton
press ConfirmButton
wait 0.5
log The bot takes the empty box to the trash can
move 1 0 1.28
look 0 -115
wait 0.3
press TrashBtn
wait 1.5
look 0 115
# Until the tutorial exists, this marks the player as returning, so the next start keeps the save.
set-pref int StartGame 1
wait 0.5
log The bot is done
)";
}

std::string ReturningDemoBotScript() {
    return R"(# The game bot as a returning player: the shelves come back from their files, the used
# starter box stays gone.
log The bot comes back to its shop
# The game has started before on this device: no language panel.
wait 15
log The bot walks to the metal rack it stocked last time
move 1 0 1.2
move 0 1 2.4
wait 0.5
log The bot looks at the goods: it could set their price again
press SetPriceBtn
wait 0.5
press ConfirmButton
wait 0.5
log The bot is done
)";
}

std::string DemoBotScriptFor(const platform::Prefs& prefs) {
    return prefs.GetInt("StartGame") == 1 ? ReturningDemoBotScript() : DemoBotScript();
}

}  // namespace startup

/*
 * Builds the day clock and wires it to what it drives: the time readout, the end-of-day controls,
 * the skies and scenery, and the open and closed signs. The TimerScript is created first, because
 * the helpers fill its fields with the objects they make and the buttons hold a reference to it.
 * Objects that should not show at the start are made in full and then switched off. The open/close
 * button goes to the level manager instead of the clock, though pressing it still acts on the
 * clock.
 */
#include "startup/DayBuilder.h"

#include "day/TimerScript.h"
#include "platform/Image.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderSettings.h"
#include "platform/Text.h"
#include "platform/UiFactory.h"
#include "presentation/SoundManager.h"
#include "shopfloor/GrabItem.h"

namespace startup {

using namespace platform;
using day::TimerScript;

namespace {

const Color kWhite = Color::White();
const Color kButtonColor{1.0f, 0.82f, 0.3f, 1};
const Color kOpenGreen{0.15f, 0.7f, 0.3f, 1};
const Color kClosedRed{0.8f, 0.15f, 0.15f, 1};

// A button action on the clock, when the clock is still there, after the interface click.
std::function<void()> OnClock(TimerScript& clock, void (*action)(TimerScript&)) {
    // A button may outlive the clock, so the action goes through a Ref that is tested at each
    // press. Because action is a plain function pointer, the lambdas passed in cannot capture
    // anything; they reach the clock through their parameter.
    Ref<TimerScript> ref(&clock);
    return [ref, action] {
        if (auto* sound = presentation::SoundManager::instance.Get()) sound->PlaySoundOnce(sound->uiClick);
        if (TimerScript* t = ref.Get()) action(*t);
    };
}

// Hands back the same object so a widget can be built, hidden and stored in one expression.
GameObject& Hidden(GameObject& o) {
    o.SetActive(false);
    return o;
}

// Only for objects known to carry a Text, such as the labels made here, as there is no test for
// null.
Text& TextOf(GameObject& o) {
    return *o.GetComponent<Text>();
}

// One sign on the board's face towards the shop: a coloured plate with its word floating on it.
GameObject& Sign(Engine& engine, GameObject& board, const char* name, const char* word, const Color& color) {
    // The plate and the word are siblings under an unscaled parent, so the plate's flattening
    // scale does not squash the letters.
    GameObject& sign = engine.CreateObject(name, &board);
    sign.localPosition = {0, 0, 0.04f};
    GameObject& plate = engine.CreateObject(std::string(name) + "Plate", &sign);
    plate.localScale = {0.82f, 0.42f, 0.01f};
    plate.AddComponent<MeshRenderer>(PrimitiveType::Cube, Material::Create(name, color));
    GameObject& label = engine.CreateObject(std::string(name) + "Word", &sign);
    // The plate reaches only 0.005 out from the sign's origin, so 0.02 keeps the word in front of
    // it.
    label.localPosition = {0, 0, 0.02f};
    auto& text = label.AddComponent<Text>(word);
    text.color = kWhite;
    text.worldHeight = 0.16f;
    text.raycastTarget = false;
    return sign;
}

void BuildClockDisplay(GameObject& hud, TimerScript& clock) {
    GameObject& panel = UiFactory::Panel(hud, "ClockPanel", {-40, 470}, {480, 110}, {0, 0, 0, 0.45f});
    // The texts here are starting values; the clock gets the three that change, while the Day
    // caption stays fixed.
    clock.timerText = &TextOf(UiFactory::Label(panel, "timerText", "09:00", {-110, 0}, {200, 90}, 64, kWhite));
    clock.AMPMText = &TextOf(UiFactory::Label(panel, "AMPMText", "AM", {20, 0}, {90, 90}, 44, kWhite));
    UiFactory::Label(panel, "DayCaption", "Day", {120, 0}, {90, 90}, 40, kWhite);
    clock.dayCountTxt = &TextOf(UiFactory::Label(panel, "DayCountTxt", "1", {190, 0}, {70, 90}, 56, kWhite));
}

void BuildEndOfDay(GameObject& hud, TimerScript& clock) {
    clock.endDayBtn = &Hidden(UiFactory::Button(hud, "EndDayBtn", "End the day", {0, -250}, {360, 110},
                                                OnClock(clock, [](TimerScript& t) { t.EndDayPressed(); }),
                                                kButtonColor));
    clock.handonDayEnd =
        &Hidden(UiFactory::Label(hud, "HandOnDayEnd", "v  Tap here to end the day  v", {0, -160}, {700, 60}, 36,
                                 {1, 0.9f, 0.2f, 1}));
    clock.cantEndDay = &Hidden(UiFactory::Label(hud, "CantEndDay", "Customers are still in the store", {0, 140},
                                                {900, 70}, 40, {1, 0.6f, 0.2f, 1}));
    clock.objectiveNoMoreCustomers =
        &Hidden(UiFactory::Label(hud, "ObjectiveNoMoreCustomers", "The day is over: no more customers", {0, 140},
                                 {900, 70}, 40, kWhite));
    clock.shopiscloseddMessage =
        &Hidden(UiFactory::Label(hud, "ShopIsClosedMessage", "The store is closed: tap the board at the door to open it",
                                 {0, -140}, {1100, 70}, 38, kWhite));
}

void BuildSkies(Engine& engine, const StoreBuilder::Built& store, TimerScript& clock) {
    // The clock sets the ambient grey (0.8 by day, 0.55 at night); our lights add to it, so the
    // scene takes it at a little over half strength to keep the store from washing out.
    RenderSettings::Of(engine).ambientIntensity = 0.56f;
    clock.daySkyBox = Material::Create("DaySky", {0.55f, 0.75f, 0.95f, 1});
    clock.nightSkyBox = Material::Create("NightSky", {0.05f, 0.07f, 0.18f, 1});
    // Looked up by name under the store root, so renaming the Sun object there would leave the
    // clock without its day scenery.
    clock.dayEnv = store.root->Find("Sun");
    // Night: a pale moon outside and warm lamps over the aisles.
    GameObject& night = engine.CreateObject("NightScenery", store.root);
    GameObject& moon = engine.CreateObject("Moon", &night);
    moon.localRotation = Quaternion::Euler(60, 20, 0);
    auto& moonLight = moon.AddComponent<Light>();
    moonLight.intensity = 0.25f;
    moonLight.color = {0.6f, 0.7f, 1, 1};
    const Vector3 lamps[] = {{-3, 2.8f, 2}, {3, 2.8f, 2}, {0, 2.8f, -4}, {5.6f, 2.8f, -5}};
    for (size_t i = 0; i < std::size(lamps); ++i) {
        GameObject& lamp = engine.CreateObject("Lamp" + std::to_string(i), &night);
        lamp.localPosition = lamps[i];
        auto& light = lamp.AddComponent<Light>();
        light.type = LightType::Point;
        light.intensity = 1.2f;
        light.range = 7;
        light.color = {1, 0.88f, 0.7f, 1};
    }
    // The moon and lamps are children of this object, so one SetActive on it switches all the
    // night lights together. It starts off because the scene begins by day.
    night.SetActive(false);
    clock.nightEnv = &night;
}

}  // namespace

TimerScript& DayBuilder::Build(Engine& engine, GameObject& hud, const StoreBuilder::Built& store,
                               shopfloor::LevelManager& controller) {
    auto& clock = engine.CreateObject("DayClock").AddComponent<TimerScript>();
    BuildClockDisplay(hud, clock);
    BuildEndOfDay(hud, clock);
    BuildSkies(engine, store, clock);
    if (store.boardOutline) {
        GameObject& board = store.boardOutline->gameObject();
        clock.shopBoard = &board;
        // The store starts closed. Both signs sit at the same place on the board, so only one
        // should be on at a time.
        clock.shopOpenTag = &Hidden(Sign(engine, board, "ShopOpenTag", "OPEN", kOpenGreen));
        clock.shopCloseTag = &Sign(engine, board, "ShopCloseTag", "CLOSED", kClosedRed);
    } else {
        Log::Error("The store has no board: it cannot be opened");
    }
    // The aim shows this button while it rests on the board; a player with a box in hand
    // has no hand free for the board.
    controller.shopOpenCloseBtn = &Hidden(UiFactory::Button(
        hud, "shopOpenCloseBtn", "Open / Close", {760, -120}, {250, 100}, OnClock(clock, [](TimerScript& t) {
            // The click sound has already played by this point, since OnClock plays it before the
            // action. With no GrabItem in the scene the check passes and the board still works.
            const shopfloor::GrabItem* hands = shopfloor::GrabItem::instance.Get();
            if (hands && hands->HeldBox()) return;
            t.OpenCloseShop(false);
        }),
        kButtonColor));
    return clock;
}

}  // namespace startup

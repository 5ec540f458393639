/*
 * Creates the object that carries the TimerScript and hands it the scene pieces it works with.
 * Build makes the clock first, because the button's callback and the table's bindings point
 * straight into it, then goes on to the board signs and the skies. Each step leaves out what it
 * cannot place, so a scene without a heads-up canvas still gets its signs and lights. Everything
 * is left as for a closed shop by day.
 */
#include "day/DayClockBuilder.h"

#include <iterator>

#include "day/TimerScript.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderSettings.h"
#include "platform/Text.h"
#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"

namespace day {

using namespace platform;
using presentation::kButtonColor;
using presentation::kWhite;

namespace {

constexpr Color kBand{0, 0, 0, 0.45f};
constexpr Color kHint{1, 0.9f, 0.2f, 1};
constexpr Color kNotice{1, 0.6f, 0.2f, 1};
constexpr Color kOpenGreen{0.15f, 0.7f, 0.3f, 1};
constexpr Color kClosedRed{0.8f, 0.15f, 0.15f, 1};

// Build binds these rows to the clock's fields by name, so a row renamed here must be renamed in
// that list too. DayCaption is fixed text and is not bound. CantEndDay and
// ObjectiveNoMoreCustomers share one box and place.
const UiRow kClock[] = {
    UiRow::Panel("ClockPanel", {-40, 470, 480, 110}, kBand),
    UiRow::Label("timerText", {-110, 0, 200, 90}, "09:00", 64, kWhite).In("ClockPanel"),
    UiRow::Label("AMPMText", {20, 0, 90, 90}, "AM", 44, kWhite).In("ClockPanel"),
    UiRow::Label("DayCaption", {120, 0, 90, 90}, "Day", 40, kWhite).In("ClockPanel"),
    UiRow::Label("DayCountTxt", {190, 0, 70, 90}, "1", 56, kWhite).In("ClockPanel"),
    // The end of the day.
    UiRow::Button("EndDayBtn", {0, -250, 360, 110}, "End the day", "endDay", kButtonColor).Hidden(),
    UiRow::Label("HandOnDayEnd", presentation::kDayEndHint.box, "v  Tap here to end the day  v", 36, kHint)
        .Backed(presentation::kNoticeBacking)
        .InPlace(presentation::kDayEndHint.place)
        .Hidden(),
    UiRow::Label("CantEndDay", presentation::kNoticeHint.box, "Customers are still in the store", 40, kNotice)
        .Backed(presentation::kNoticeBacking)
        .InPlace(presentation::kNoticeHint.place)
        .Hidden(),
    UiRow::Label("ObjectiveNoMoreCustomers", presentation::kNoticeHint.box, "The day is over: no more customers", 40,
                 kWhite)
        .Backed(presentation::kNoticeBacking)
        .InPlace(presentation::kNoticeHint.place)
        .Hidden(),
    UiRow::Label("ShopIsClosedMessage", presentation::kGuideHint.box,
                 "The store is closed: tap the board at the door to open it", 34, kWhite)
        .Backed(presentation::kNoticeBacking)
        .InPlace(presentation::kGuideHint.place)
        .Hidden(),
};

// One sign on the board's face towards the shop: a coloured plate with its word floating on it.
GameObject& Sign(Engine& engine, GameObject& board, const char* name, const char* word, const Color& color) {
    // The plate and the word hang under one parent, which is what the caller gets back, so
    // switching that single object shows or hides the whole sign.
    GameObject& sign = engine.CreateObject(name, &board);
    sign.localPosition = {0, 0, 0.04f};
    GameObject& plate = engine.CreateObject(std::string(name) + "Plate", &sign);
    // The scale goes on the plate and not on the shared parent, or it would flatten the word as
    // well.
    plate.localScale = {0.82f, 0.42f, 0.01f};
    plate.AddComponent<MeshRenderer>(PrimitiveType::Cube, Material::Create(name, color));
    GameObject& label = engine.CreateObject(std::string(name) + "Word", &sign);
    // The word stands 0.02 in front of the plate's centre, more than the plate's whole depth of
    // 0.01, so the plate does not cover it.
    label.localPosition = {0, 0, 0.02f};
    auto& text = label.AddComponent<Text>(word);
    text.color = kWhite;
    text.worldHeight = 0.16f;
    text.printed = true;
    text.raycastTarget = false;
    return sign;
}

void BuildBoardSigns(startup::SceneContext& scene, TimerScript& clock) {
    // Without a board there is nothing to hang the signs on, so the clock's board and sign fields
    // are left unset.
    if (!scene.store.boardOutline) {
        Log::Warning("DayClock: the store has no board; it can be opened only by its key");
        return;
    }
    GameObject& board = scene.store.boardOutline->gameObject();
    clock.shopBoard = &board;
    clock.shopOpenTag = &Sign(scene.engine, board, "ShopOpenTag", "OPEN", kOpenGreen);
    // Only the open sign is switched off, so the board starts out reading CLOSED.
    clock.shopOpenTag->SetActive(false);
    clock.shopCloseTag = &Sign(scene.engine, board, "ShopCloseTag", "CLOSED", kClosedRed);
}

void BuildSkies(startup::SceneContext& scene, TimerScript& clock) {
    // The clock sets the ambient grey (0.8 by day, 0.55 at night); our lights add to it, so the
    // scene takes it at a little over half strength to keep the store from washing out.
    RenderSettings::Of(scene.engine).ambientIntensity = 0.56f;
    // Both sky materials are made before the check for the store, so the clock has them even when
    // there is no store root to hang lights under.
    clock.daySkyBox = Material::Create("DaySky", {0.55f, 0.75f, 0.95f, 1});
    clock.nightSkyBox = Material::Create("NightSky", {0.05f, 0.07f, 0.18f, 1});
    GameObject* store = scene.store.root;
    if (!store) return;
    clock.dayEnv = store->Find("Sun");
    // Night: a pale moon outside and warm lamps over the aisles.
    GameObject& night = scene.engine.CreateObject("NightScenery", store);
    GameObject& moon = scene.engine.CreateObject("Moon", &night);
    moon.localRotation = Quaternion::Euler(60, 20, 0);
    auto& moonLight = moon.AddComponent<Light>();
    moonLight.intensity = 0.25f;
    moonLight.color = {0.6f, 0.7f, 1, 1};
    // All four lamps hang at height 2.8; the loop names them Lamp0 to Lamp3, and a further
    // position added here gets its lamp without other changes.
    const Vector3 lamps[] = {{-3, 2.8f, 2}, {3, 2.8f, 2}, {0, 2.8f, -4}, {5.6f, 2.8f, -5}};
    for (size_t i = 0; i < std::size(lamps); ++i) {
        GameObject& lamp = scene.engine.CreateObject("Lamp" + std::to_string(i), &night);
        lamp.localPosition = lamps[i];
        auto& light = lamp.AddComponent<Light>();
        light.type = LightType::Point;
        light.intensity = 1.2f;
        light.range = 7;
        light.color = {1, 0.88f, 0.7f, 1};
    }
    // The moon and the lamps are children of this one object, so switching it off darkens them
    // together and the scene starts by day.
    night.SetActive(false);
    clock.nightEnv = &night;
}

}  // namespace

void DayClockBuilder::Build(startup::SceneContext& scene) {
    auto& clock = scene.engine.CreateObject("DayClock").AddComponent<TimerScript>();
    if (GameObject* hud = scene.Need(scene.canvases.hud, "heads-up canvas", "DayClock")) {
        // The table writes each named element into the clock's field, so the clock must already
        // exist here and must outlive the button that calls it.
        UiTable::Build(*hud, kClock, {{"endDay", presentation::Click(clock, &TimerScript::EndDayPressed)}},
                       {{"timerText", &clock.timerText},
                        {"AMPMText", &clock.AMPMText},
                        {"DayCountTxt", &clock.dayCountTxt},
                        {"EndDayBtn", &clock.endDayBtn},
                        {"HandOnDayEnd", &clock.handonDayEnd},
                        {"CantEndDay", &clock.cantEndDay},
                        {"ObjectiveNoMoreCustomers", &clock.objectiveNoMoreCustomers},
                        {"ShopIsClosedMessage", &clock.shopiscloseddMessage}});
    }
    BuildBoardSigns(scene, clock);
    BuildSkies(scene, clock);
}

}  // namespace day

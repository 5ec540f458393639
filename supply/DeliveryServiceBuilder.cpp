/*
 * Sets up the delivery service in the game scene from the store layout. Build first needs a way in
 * and a delivery table, and stops with a warning if either is absent. It then creates the manager
 * and a character holding its route and drop point, and links the two to each other. The offer
 * goes on the heads-up canvas last, because its rows write into the manager's fields and its
 * button calls the manager.
 */
#include "supply/DeliveryServiceBuilder.h"

#include "core/GameManager.h"
#include "customers/StaffBuilder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UiTable.h"
#include "presentation/NeedleToAngle.h"
#include "presentation/UIButtonPulse.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"
#include "supply/DeleiveryBoy.h"
#include "supply/DeleviryManager.h"

namespace supply {

using namespace platform;

namespace {

constexpr int kCharacterLook = 7;
constexpr const char* kCharacterTag = "DeliveryBoy";

constexpr Color kGlow{1, 0.9f, 0.3f, 0.45f};

// The offer: a button that pulses over two glows turning behind it.
const UiRow kOfferRows[] = {
    UiRow::Panel("DeliveryOffer", {750, 20, 320, 110}, Color::Clear()).NoRaycast().Hidden(),
    UiRow::Panel("DeliveryGlow", {0, 0, 170, 170}, kGlow).In("DeliveryOffer").NoRaycast(),
    UiRow::Panel("DeliveryGlow2", {0, 0, 170, 170}, kGlow).In("DeliveryOffer").NoRaycast(),
    UiRow::Button("DeliveryOfferBtn", {0, 0, 320, 110}, "Free delivery", "deliveryOffer", presentation::kButtonColor)
        .In("DeliveryOffer"),
    UiRow::Label("DeliveryTimerText", {0, -40, 200, 30}, "01:00", 28).In("DeliveryOfferBtn").NoRaycast(),
    UiRow::Label("DeliveryNotice", {0, 140, 900, 70}, "", 38, {1, 0.6f, 0.2f, 1})
        .Backed(presentation::kNoticeBacking)
        .Hidden(),
};

// The offer's motion: the button pulses, the glows turn, the second an eighth of a turn ahead.
void AddOfferMotion(const UiPanel& built) {
    if (GameObject* button = built.Element("DeliveryOfferBtn")) button->AddComponent<presentation::UIButtonPulse>();
    float start = 0;
    // The first glow found starts at 0 degrees and the next at 45. A glow that was not built is
    // skipped without using up its angle.
    for (const char* glow : {"DeliveryGlow", "DeliveryGlow2"}) {
        GameObject* turning = built.Element(glow);
        if (!turning) continue;
        turning->localRotation = Quaternion::Euler(0, 0, start);
        turning->AddComponent<presentation::NeedleToAngle>();
        start += 45;
    }
}

}  // namespace

void DeliveryServiceBuilder::Build(startup::SceneContext& scene) {
    const startup::StoreBlock* table = scene.layout.FirstOf(startup::StoreBlockKind::Delivery);
    // Both are checked before anything is created, so a store without them gets no half-built
    // service, and deliveryWay can be dereferenced below.
    if (!scene.layout.deliveryWay || !table) {
        Log::Warning("The store has no way in for the delivery character or no delivery table; no delivery service");
        return;
    }
    GameObject* hud = scene.Need(scene.canvases.hud, "heads-up canvas", "DeliveryService");
    core::GameManager* game = scene.Need(scene.game, "game manager", "DeliveryService");
    const startup::StoreDeliveryWay& way = *scene.layout.deliveryWay;

    GameObject& managerObject = scene.engine.CreateObject("DeleviryManager");
    DeleviryManager& manager = managerObject.AddComponent<DeleviryManager>();

    GameObject& body = customers::StaffBuilder::Person(scene.engine, "DeliveryBoy", kCharacterTag, way.entry, 0,
                                                      kCharacterLook);
    GameObject& hands = scene.engine.CreateObject("DeliveryHands", &body);
    hands.localPosition = {0, 1.0f, 0.45f};
    hands.localScale = Vector3::One() * 0.7f;
    DeleiveryBoy& boy = body.AddComponent<DeleiveryBoy>();
    boy.Manager = &manager;
    boy.startPos = way.entry;
    boy.endpos = way.exit;
    // The drop point is above the middle of the table top: a table 1 high centred at y 0.5 gives
    // 0.5 + 0.5 + 0.3 = 1.3.
    boy.deliveryArea = {table->position.x, table->position.y + table->size.y / 2 + 0.3f, table->position.z};
    body.SetActive(false);
    manager.deleviryBoy = &boy;
    manager.deleviryBoxHands = &hands;

    // Without a canvas the manager and character still exist, but no offer is shown and the
    // manager's interface fields stay unbound.
    if (!hud) return;
    // DeliveryNotice is bound twice because one row serves two fields, noSpaceAvailbale and
    // noticeText.
    const UiPanel built = UiTable::Build(
        *hud, kOfferRows, {{"deliveryOffer", presentation::Click(manager, &DeleviryManager::watchVideoDeleviryBoy)}},
                   {{"DeliveryOffer", &manager.delevieryBtn},
                    {"DeliveryTimerText", &manager.timerText},
                    {"DeliveryNotice", &manager.noSpaceAvailbale},
                    {"DeliveryNotice", &manager.noticeText}});
    AddOfferMotion(built);
    // This must follow the table build, which is what fills delevieryBtn.
    if (game) game->deleviryButton = manager.delevieryBtn;
}

}  // namespace supply

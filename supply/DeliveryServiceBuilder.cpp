#include "supply/DeliveryServiceBuilder.h"

#include "core/GameManager.h"
#include "customers/StaffBuilder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"
#include "supply/DeleiveryBoy.h"
#include "supply/DeleviryManager.h"

namespace supply {

using namespace platform;

namespace {

constexpr int kCharacterLook = 7;
constexpr const char* kCharacterTag = "DeliveryBoy";

const UiRow kOfferRows[] = {
    UiRow::Button("DeliveryOfferBtn", {800, 200, 260, 110}, "Free delivery", "deliveryOffer",
                  presentation::kButtonColor)
        .Hidden(),
    UiRow::Label("DeliveryTimerText", {0, -38, 200, 34}, "01:00", 28).In("DeliveryOfferBtn").NoRaycast(),
    UiRow::Label("DeliveryNotice", {0, 140, 900, 70}, "", 38, {1, 0.6f, 0.2f, 1})
        .Backed(presentation::kNoticeBacking)
        .Hidden(),
};

}  // namespace

void DeliveryServiceBuilder::Build(startup::SceneContext& scene) {
    const startup::StoreBlock* table = scene.layout.FirstOf(startup::StoreBlockKind::Delivery);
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
    boy.deliveryArea = {table->position.x, table->position.y + table->size.y / 2 + 0.3f, table->position.z};
    body.SetActive(false);
    manager.deleviryBoy = &boy;
    manager.deleviryBoxHands = &hands;

    if (!hud) return;
    UiTable::Build(*hud, kOfferRows,
                   {{"deliveryOffer", presentation::Click(manager, &DeleviryManager::watchVideoDeleviryBoy)}},
                   {{"DeliveryOfferBtn", &manager.delevieryBtn},
                    {"DeliveryTimerText", &manager.timerText},
                    {"DeliveryNotice", &manager.noSpaceAvailbale},
                    {"DeliveryNotice", &manager.noticeText}});
    if (game) game->deleviryButton = manager.delevieryBtn;
}

}  // namespace supply

/*
 * Puts the staff into the scene and ties them to the window that hires them. Build makes both
 * cashiers and the restocker straight away, hired or not, then adds a StaffHirePanel to the staff
 * window. Each of these steps warns and returns on its own when its layout block or window is
 * missing, so the others still run. Person makes the body the roles share; the caller then adds
 * the Cashier or Restocker component and fills in its places. Separately, StaffSection reports the
 * live staff for the state dump.
 */
#include "customers/StaffBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "customers/Cashier.h"
#include "customers/CheckoutManager.h"
#include "customers/CustomerLooks.h"
#include "customers/Restocker.h"
#include "customers/StaffHirePanel.h"
#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"
#include "platform/UiTable.h"
#include "platform/WorldState.h"
#include "presentation/UiStyle.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/StoreBuilder.h"
#include "startup/SceneContext.h"

namespace customers {

using namespace platform;
using startup::StoreBlockKind;

namespace {

constexpr int kMaleLook = 4, kFemaleLook = 5, kRestockerLook = 8;  // outfits no two customers inside wear alike
constexpr float kHomeBehind = 0.8f;           // the home spots stand behind the serving spot
constexpr float kHomeApart = 0.75f;

WorldState::Json StaffSection(Engine& engine) {
    WorldState::Json cashiers = WorldState::Json::array();
    const CheckoutManager* checkout = CheckoutManager::Instance.Get();
    for (const Cashier* c : engine.FindObjectsOfType<Cashier>(true)) {
        // Only the cashier the checkout has hired, and only while a customer is there, gets a
        // customer's name; the other one reports null.
        const bool serves = checkout && checkout->hiredCashier.Get() == c && checkout->npc;
        cashiers.push_back({{"name", c->gameObject().name},
                            {"hired", c->isHierd},
                            {"state", c->State()},
                            {"customer", serves ? WorldState::Json(checkout->npc->gameObject().name) : WorldState::Json()}});
    }
    WorldState::Json restocker = nullptr;
    if (const Restocker* r = Restocker::Instance.Get()) {
        const auto* box = r->currentBox.Get();
        // A box without a contents component gives a null boxCount, while an emptied one gives 0,
        // so the dump tells the two apart.
        const auto* goods = box ? box->objectCountinBox.Get() : nullptr;
        restocker = {{"hired", r->isHierd},
                     {"state", Restocker::StateName(r->state)},
                     {"box", box ? WorldState::Json(box->gameObject().name) : WorldState::Json()},
                     {"boxCount", goods ? WorldState::Json(goods->itemCount) : WorldState::Json()},
                     {"carrying", box && box->isPickedByRestocker},
                     {"throwing", r->throwing ? WorldState::Json(r->throwing->gameObject().name) : WorldState::Json()}};
    }
    return {{"cashiers", cashiers}, {"restocker", restocker}};
}

// The initializer does the work: it registers the section before the scene is built. Nothing reads
// the constant itself, hence maybe_unused.
[[maybe_unused]] const bool kStaffReported = WorldState::Add("staff", StaffSection);

void BuildCashiers(startup::SceneContext& scene) {
    const startup::StoreBlock* counter = scene.layout.FirstOf(StoreBlockKind::Counter);
    if (!counter) {
        Log::Warning("The store has no counter; no cashier works in it");
        return;
    }
    // The cashier serves where the player stands in the counter view, facing the customers.
    const Vector3 serve{counter->viewPosition.x, 0, counter->viewPosition.z};
    const Vector3 toCustomers{counter->position.x - serve.x, 0, counter->position.z - serve.z};
    // Radians become degrees, with 0 along +z. With the serving spot at (0, 0, 0) and the counter
    // at (0, 0, 1), yaw is 0, back is (0, 0, -0.8) and side1 is (-0.75, 0, 0), so the male
    // cashier's home is (-0.75, 0, -0.8) and the female's (0.75, 0, -0.8).
    const float yaw = std::atan2(toCustomers.x, toCustomers.z) * 57.29578f;
    const Vector3 back = toCustomers.Magnitude() > 0 ? toCustomers.Normalized() * -kHomeBehind : Vector3{};
    const Vector3 side{back.z, 0, -back.x};
    // If the counter lies right on the serving spot there is no direction to normalize: back stays
    // zero and the x axis stands in, which still keeps the homes 1.5 apart.
    const Vector3 side1 = side.Magnitude() > 0 ? side.Normalized() * kHomeApart : Vector3{kHomeApart, 0, 0};
    Cashier* made[2] = {nullptr, nullptr};
    const bool male[2] = {true, false};
    for (int i = 0; i < 2; ++i) {
        const Vector3 home = serve + back + (i == 0 ? side1 : side1 * -1);
        GameObject& body = StaffBuilder::Person(scene.engine, male[i] ? "CashierMale" : "CashierFemale",
                                  shopfloor::LevelManager::kTagCashier, home, yaw, male[i] ? kMaleLook : kFemaleLook);
        Cashier& cashier = body.AddComponent<Cashier>();
        cashier.isMale = male[i];
        cashier.checkOutCounterPosition = serve;
        cashier.checkOutCounterYaw = yaw;
        made[i] = &cashier;
    }
    // Each cashier refers to the other, so the links can be set only once the loop has made both.
    made[0]->otherCashier = &made[1]->gameObject();
    made[1]->otherCashier = &made[0]->gameObject();
}

void BuildRestocker(startup::SceneContext& scene) {
    const startup::StoreBlock* delivery = scene.layout.FirstOf(StoreBlockKind::Delivery);
    const startup::StoreBlock* trash = scene.layout.FirstOf(StoreBlockKind::Trash);
    if (!delivery || !trash) {
        Log::Warning("The store has no delivery area or trash can; no restocker works in it");
        return;
    }
    // Home is beside the delivery table, facing into the store.
    const Vector3 home{delivery->position.x + delivery->size.x / 2 + 0.8f, 0, delivery->position.z + 0.6f};
    GameObject& body = StaffBuilder::Person(scene.engine, "Restocker", shopfloor::LevelManager::kTagRestocker, home, 0, kRestockerLook);
    GameObject& hands = scene.engine.CreateObject("Hands", &body);
    // Hands is a child of the body, so this offset turns with it: chest height and a little in
    // front. Whatever is parented here is drawn at 0.7 of its size.
    hands.localPosition = {0, 1.0f, 0.45f};
    hands.localScale = Vector3::One() * 0.7f;
    Restocker& restocker = body.AddComponent<Restocker>();
    restocker.handsParent = &hands;
    // Both targets are raised by half the block's height, and the delivery one by 0.3 more. For
    // blocks at height 0.5 and 1 tall, that gives 1.0 for the trash and 1.3 for the delivery area.
    restocker.trashTarget = {trash->position.x, trash->position.y + trash->size.y / 2, trash->position.z};
    restocker.deliveryArea = {delivery->position.x, delivery->position.y + delivery->size.y / 2 + 0.3f,
                              delivery->position.z};
}

// Every row starts hidden, and StaffHirePanel::Update shows the right ones. The on-duty labels lie
// across the same space as the buttons of their role, so the two must not be shown together.
// Prices come from the constants that set them; the cast to int makes 100 read "$100" rather than
// "$100.000000".
std::vector<UiRow> HireRows() {
    const Color onDuty{0.4f, 1, 0.4f, 1};
    const std::string cash = "Hire: $" + std::to_string(static_cast<int>(CheckoutManager::kCashierCash));
    const std::string energy = "Hire: " + std::to_string(CheckoutManager::kCashierEnergy) + " energy";
    return {
        UiRow::Button("HireCashierEnergyBtn", {20, 30, 300, 70}, energy, "hireCashierEnergy", presentation::kButtonColor)
            .Hidden(),
        UiRow::Button("HireCashierCashBtn", {340, 30, 260, 70}, cash, "hireCashierCash", presentation::kButtonColor)
            .Hidden(),
        UiRow::Label("CashierOnDuty", {150, 30, 420, 70}, "On duty today", 34, onDuty).Hidden(),
        UiRow::Button("HireRestockerEnergyBtn", {20, -150, 300, 70},
                      "Hire: " + std::to_string(Restocker::kHireEnergy) + " energy", "hireRestockerEnergy",
                      presentation::kButtonColor)
            .Hidden(),
        UiRow::Button("HireRestockerCashBtn", {340, -150, 260, 70},
                      "Hire: $" + std::to_string(static_cast<int>(Restocker::kHireCash)), "hireRestockerCash",
                      presentation::kButtonColor)
            .Hidden(),
        UiRow::Label("RestockerOnDuty", {150, -150, 420, 70}, "On duty today", 34, onDuty).Hidden(),
    };
}

void BuildHireButtons(startup::SceneContext& scene) {
    GameObject* panel = scene.canvases.panels ? scene.canvases.panels->Find("ServicesPanel") : nullptr;
    if (!panel) {
        Log::Warning("No staff window; the staff cannot be hired");
        return;
    }
    // The panel component has to exist first, because the click actions and the row bindings below
    // both refer to it.
    auto& hire = panel->AddComponent<StaffHirePanel>();
    UiActions actions = {
        {"hireCashierEnergy", presentation::Click(hire, [](StaffHirePanel& p) { p.HireCashier(true); })},
        {"hireCashierCash", presentation::Click(hire, [](StaffHirePanel& p) { p.HireCashier(false); })},
        {"hireRestockerEnergy", presentation::Click(hire, [](StaffHirePanel& p) { p.HireRestocker(true); })},
        {"hireRestockerCash", presentation::Click(hire, [](StaffHirePanel& p) { p.HireRestocker(false); })},
    };
    // The names tie three places together: an action key must match the action given in HireRows,
    // and a binding key must match the row's name. A renamed row needs its binding here renamed
    // too.
    UiTable::Build(*panel, HireRows(), actions,
                   {{"HireCashierEnergyBtn", &hire.hireCashierEnergyBtn},
                    {"HireCashierCashBtn", &hire.hireCashierCashBtn},
                    {"CashierOnDuty", &hire.cashierOnDuty},
                    {"HireRestockerEnergyBtn", &hire.hireRestockerEnergyBtn},
                    {"HireRestockerCashBtn", &hire.hireRestockerCashBtn},
                    {"RestockerOnDuty", &hire.restockerOnDuty}});
}

}  // namespace

GameObject& StaffBuilder::Person(Engine& engine, const std::string& name, const char* tag, Vector3 at, float yaw, int look) {
    GameObject& root = engine.CreateObject(name);
    root.tag = tag;
    root.SetPosition(at);
    root.SetRotation(Quaternion::Euler(0, yaw, 0));
    CustomerLooks::BuildBody(root);
    root.AddComponent<CustomerLooks>().Dress(look);
    // The aim finds the person by its body, on a layer the aim sees and the player walks
    // through, as customers are walked through: staff standing about never wall the player off.
    root.layer = shopfloor::StoreBuilder::kShelfLayer;
    // The box is 1.8 tall and centred at 0.9, so it reaches from the floor at the root's feet to
    // head height.
    root.AddComponent<BoxCollider>(Vector3{0, 0.9f, 0}, Vector3{0.5f, 1.8f, 0.4f});
    auto& agent = root.AddComponent<NavMeshAgent>();
    // Everyone made here starts with the hired cashier's speed, the restocker included.
    agent.speed = Cashier::kHiredSpeed;
    agent.radius = 0.3f;
    return root;
}

void StaffBuilder::Build(startup::SceneContext& scene) {
    BuildCashiers(scene);
    BuildRestocker(scene);
    BuildHireButtons(scene);
}

}  // namespace customers

/*
 * Puts the goods of the customer being served on the counter's slots, drawing the models from
 * pools filled at start and taking back any left over when the next customer begins. BeginCheckout
 * sets the customer; GetBoughtItems then clears the last sale and sends each unit to LayOut, where
 * it takes a slot, waits for one, or goes straight onto the bill. itemsInTray counts the units
 * still to scan, so zero after laying out brings the payment at once. The same code reports the
 * counter to WorldState, hides the counter screen once it is not needed and runs the touch handler
 * from Update.
 */
#include "customers/CheckoutManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "customers/Cashier.h"
#include "customers/CustomerQueue.h"
#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/UiFactory.h"
#include "platform/WorldState.h"
#include "rewards/AdsManager.h"
#include "shopfloor/ItemDetail.h"
#include "shopfloor/LevelManager.h"
#include "tutorial/TutorialProgress.h"

namespace customers {

using namespace platform;
using core::itemsName;

namespace {
constexpr int kItemsPooledEach = 5;

// The counter as a script or a test reads it: who is served, the goods on the counter and
// scanned, the bill, the payment offered, and the change given against the change due.
WorldState::Json CounterSection(Engine&) {
    const CheckoutManager* checkout = CheckoutManager::Instance.Get();
    if (!checkout) return nullptr;
    const CounterCustomer* customer = checkout->npc.Get();
    // Stays JSON null until a payment is offered, so a reader can tell "nothing offered yet" from
    // cash or card.
    WorldState::Json payment = nullptr;
    if (checkout->PaymentOfferedNow()) payment = checkout->OfferedMethod() == PaymentMethod::Cash ? "cash" : "card";
    const ChangeDrawer* drawer = checkout->changeDrawer.Get();
    const auto* lm = shopfloor::LevelManager::Instance.Get();
    return {{"customer", customer ? WorldState::Json(customer->gameObject().name) : WorldState::Json(nullptr)},
            {"onCounter", checkout->itemsInTray},
            {"scanned", checkout->ScannedCount()},
            {"bill", PaymentRules::FromCents(checkout->BillCents())},
            {"payment", payment},
            {"paid", checkout->SaleCompleting()},
            {"drawerOpen", drawer && drawer->IsOpen()},
            // The change of the payment being taken; none once the drawer has closed.
            {"given", drawer && drawer->IsOpen() ? PaymentRules::FromCents(drawer->givingChange) : 0.0f},
            {"due", drawer && drawer->IsOpen() ? PaymentRules::FromCents(drawer->cashBack) : 0.0f},
            {"playerAtCounter", lm && lm->inCheckout}};
}

// The section is registered while static objects are initialised; the bool exists only to give
// that call a place to run.
[[maybe_unused]] const bool kCounterReported = WorldState::Add("counter", CounterSection);
}  // namespace

void CheckoutManager::Awake() {
    CheckoutCounter::Awake();
    Instance = this;
}

void CheckoutManager::OnDestroy() {
    CheckoutCounter::OnDestroy();
    // Cleared only if it still points here, so destroying an old counter does not unset a newer
    // one that has taken over Instance.
    if (Instance.Get() == this) Instance = nullptr;
}

void CheckoutManager::Start() {
    GameObject& pool = gameObject().engine().CreateObject("ObjectPool", &gameObject());
    poolParent_ = &pool;
    if (!myItems) return;
    for (const core::ItemData& product : *myItems) {
        // Products that share a template share one pool: the count check stops the second of them
        // from adding another five units. Cart items get none because LayOut never places them.
        if (product.itemPrefab.empty() || product.iscartItem || itemPools_.count(product.itemPrefab)) continue;
        auto& queue = itemPools_[product.itemPrefab];
        for (int i = 0; i < kItemsPooledEach; ++i)
            if (GameObject* unit = gameObject().engine().Instantiate(product.itemPrefab, &pool)) {
                unit->SetActive(false);
                queue.emplace_back(unit);
            }
    }
}

void CheckoutManager::Update() {
    // Runs before the level-up return, so a settled screen still goes away while touches are held
    // off.
    HideScreenAwayFromCounter();
    if (const auto* game = core::GameManager::Instance.Get(); game && game->isLevlUp) return;
    HandleTouchInput();
}

void CheckoutManager::HideScreenAwayFromCounter() {
    // The counter screen lies over the player's view: once the bill is settled and the player
    // has left the counter it goes, until the next scan shows it again.
    if (!firstScrennofCheckoutTable || !firstScrennofCheckoutTable->ActiveSelf() || billCents_ != 0) return;
    const auto* lm = shopfloor::LevelManager::Instance.Get();
    if (lm && !lm->inCheckout) UiFactory::Show(firstScrennofCheckoutTable, false);
}

// Works on its own copy of the text: "Milk_Carton" comes back as "Milk Carton".
std::string CheckoutManager::FormatText(std::string text) {
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

void CheckoutManager::ShowNoGoodsNotice() {
    if (!noItemsAvailable) return;
    noItemsAvailable->SetActive(true);
    // A notice, not a state: it goes after a few seconds, like the game's other notices.
    Invoke([notice = noItemsAvailable] { UiFactory::Show(notice, false); }, kNoticeSeconds);
}

void CheckoutManager::OfferCashier(GameObject& cashier) {
    if (auto* chosen = cashier.GetComponent<Cashier>()) hiredCashier = chosen;
    Log::Info("CheckoutManager: {} is offered for hire", cashier.name);
}

bool CheckoutManager::CheckoutLessonRuns() const {
    if (isTutorial) return true;
    const auto* tutorial = tutorial::TutorialProgress::Instance.Get();
    return tutorial && tutorial->CheckoutRunning();
}

// The result points into the catalogue vector, and waitingGoods_ and the laid-out units keep such
// pointers. The catalogue must therefore not grow or be reordered while a customer is being
// served.
core::ItemData* CheckoutManager::ProductOf(itemsName name) const {
    if (!myItems) return nullptr;
    for (core::ItemData& item : *myItems)
        if (item.itemName == name && !item.isDecorItem && !item.isFurniture) return &item;
    return nullptr;
}

// The order matters: GetBoughtItems reads the customer from npc and does nothing when it is empty,
// and the cashier is started only after the goods are laid out.
void CheckoutManager::BeginCheckout(CounterCustomer& customer) {
    npc = &customer;
    GetBoughtItems();
    StartCashierServing();
}

void CheckoutManager::GetBoughtItems() {
    CounterCustomer* customer = npc.Get();
    if (!customer) return;
    // The lesson names its first customers only; later ones in it send nothing.
    if (!CheckoutLessonRuns())
        rewards::AdsManager::LogEventIfRunning("npc_checks_counter");
    else if (countfortutoril <= kLastNamedCheckCustomer)
        rewards::AdsManager::LogEventIfRunning("npc_" + std::to_string(countfortutoril) + "_checks_counter_tutorial");
    UiFactory::Show(bagEmptyCounter, true);
    UiFactory::Show(bagFullCounter, false);
    // Must come before any LayOut: returning a unit deactivates it and moves it off its slot,
    // which is what makes FreeSlot see that slot as empty.
    for (auto& item : itemsInCounter) ReturnToPool(item.Get());
    itemsInCounter.clear();
    waitingGoods_.clear();
    itemsInTray = 0;
    billCents_ = 0;
    pendingProfitCents_ = 0;
    scannedCount_ = 0;
    offered_ = false;
    totalPrice = 0;
    for (const CounterGoods& goods : customer->GoodsToPay()) {
        core::ItemData* product = ProductOf(goods.product);
        if (!product || goods.unitCount <= 0) continue;
        for (int i = 0; i < goods.unitCount; ++i) LayOut(*product);
    }
    customer->ItemsPlaced();
    // With nothing left to scan, for instance when the customer bought only cotton candy, no scan
    // could bring on the payment, so it is asked for here.
    if (itemsInTray == 0) OfferPaymentWhenScanned();
}

// A slot counts as taken only while it has an active child; inactive children do not block it.
// Slots are tried in list order, and null means all are in use.
GameObject* CheckoutManager::FreeSlot() const {
    for (const auto& slot : checkoutItemsPoitions) {
        if (!slot) continue;
        const bool taken = std::any_of(slot->Children().begin(), slot->Children().end(),
                                       [](const GameObject* c) { return c->ActiveSelf(); });
        if (!taken) return slot.Get();
    }
    return nullptr;
}

// Counts the unit as still to scan first; BillUnlaid takes that back if the unit cannot be placed.
// Two laid-out goods and one cotton candy end with itemsInTray at 2 and scannedCount_ at 1.
void CheckoutManager::LayOut(core::ItemData& product) {
    ++itemsInTray;
    // A cotton candy is held in the hand, never laid on the counter: it goes onto the bill at once.
    if (product.iscartItem) {
        BillUnlaid(product);
        return;
    }
    GameObject* slot = FreeSlot();
    // Every unit the customer carries is billed: one that finds no free slot waits until a
    // scanned item frees one.
    if (!slot) {
        waitingGoods_.push_back(&product);
        return;
    }
    GameObject* unit = TakeFromPool(product.itemPrefab, *slot);
    if (!unit) {
        // The customer still carries the good: it is billed rather than given away.
        Log::Error("CheckoutManager: no template {} for {}; it is billed without being laid out",
                   product.itemPrefab, core::ItemsNameText(product.itemName));
        BillUnlaid(product);
        return;
    }
    auto* detail = unit->GetComponent<shopfloor::ItemDetail>();
    if (!detail) detail = &unit->AddComponent<shopfloor::ItemDetail>();
    detail->ItemData = &product;
    detail->isCheckOut = true;
    unit->tag = kTagProduct;
    auto* collider = unit->GetComponent<BoxCollider>();
    if (!collider) collider = &unit->AddComponent<BoxCollider>(Vector3{0, 0.06f, 0}, Vector3{0.16f, 0.12f, 0.16f});
    // Pooled units are used again and again, so collider, pose, scale and highlight are all set
    // afresh here rather than trusted from the last use.
    collider->SetEnabled(true);
    unit->localRotation = Quaternion::Euler(detail->checkOutRotaion);
    unit->localPosition = {0, detail->checkOutyPosition, 0};
    switch (product.itemName) {
        case itemsName::Teddy_Bears:
            unit->localScale = Vector3::One() * 2.0f;
            break;
        case itemsName::Icecream_Vanilla:
        case itemsName::IceCream_choco:
        case itemsName::KitCat:
        case itemsName::Milk_Carton:
        case itemsName::Orange_Juice:
            unit->localScale = Vector3::One() * 0.2f;
            break;
        default:
            unit->localScale = Vector3::One();
    }
    // The lesson outlines every good it lays out and points at the first.
    const bool lesson = CheckoutLessonRuns();
    if (detail->highlightEffect) detail->highlightEffect->SetEnabled(lesson);
    // Tested before the unit joins the list, so the list is empty for the first unit only and just
    // that one gets the pointing hand.
    UiFactory::Show(detail->handAnim, lesson && itemsInCounter.empty());
    itemsInCounter.emplace_back(unit);
}

void CheckoutManager::BillUnlaid(core::ItemData& product) {
    --itemsInTray;
    ++scannedCount_;
    Bill(product);
}

// Checking for a slot in the loop condition keeps LayOut from putting the unit back at the end of
// the queue. The oldest waiting unit goes first, and the number still to scan is unchanged unless
// LayOut has to bill the unit.
void CheckoutManager::LayOutWaiting() {
    while (!waitingGoods_.empty() && FreeSlot()) {
        core::ItemData* product = waitingGoods_.front();
        waitingGoods_.erase(waitingGoods_.begin());
        --itemsInTray;  // LayOut counts it again
        LayOut(*product);
    }
}

GameObject* CheckoutManager::TakeFromPool(const std::string& model, GameObject& slot) {
    GameObject* unit = nullptr;
    // Indexing creates an empty pool for a model that had none, which lets ReturnToPool file the
    // unit under that model later.
    auto& queue = itemPools_[model];
    // Entries whose object no longer exists are dropped on the way; a new unit is made only when
    // the pool has run out.
    while (!unit && !queue.empty()) {
        unit = queue.back().Get();
        queue.pop_back();
    }
    if (!unit) unit = gameObject().engine().Instantiate(model, &slot);
    if (!unit) return nullptr;
    unit->SetParent(&slot, false);
    unit->SetActive(true);
    return unit;
}

void CheckoutManager::ReturnToPool(GameObject* item) {
    if (!item) return;
    if (auto* detail = item->GetComponent<shopfloor::ItemDetail>()) {
        if (detail->highlightEffect) detail->highlightEffect->SetEnabled(false);
        UiFactory::Show(detail->handAnim, false);
    }
    item->SetActive(false);
    item->SetParent(poolParent_.Get(), false);
    const std::string& name = item->name;
    // The pool is found by the unit's name starting with the model's name. A unit matching no
    // model stays inactive under the pool parent and is not reused.
    for (auto& [model, queue] : itemPools_)
        if (name.rfind(model, 0) == 0) {
            queue.emplace_back(item);
            return;
        }
}

}  // namespace customers

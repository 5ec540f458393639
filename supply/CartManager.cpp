/*
 * Holds the cart from the first box chosen to the boxes standing in the shop. Shop entries and
 * cart lines point at each other, and UpdateTotalPrice is the common step after a change: it drops
 * dead lines, lays out the rest and refreshes prices and buttons. Buyitems turns the lines into
 * stored orders in Order_Manager, charges the cash and empties the cart. SpawnItem later creates
 * the boxes of an order at a free spot in the delivery area, registers and saves them, and reveals
 * them one after another. The cart, its totals and the two discount flags are shared by nearly all
 * of this.
 */
#include "supply/CartManager.h"

#include <algorithm>
#include <cmath>

#include "core/SaveGuard.h"
#include "core/GameManager.h"
#include "core/StoredValue.h"
#include "day/DayLog.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/UiRect.h"
#include "presentation/SoundManager.h"
#include "rewards/AdsManager.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/PlacedItemManager.h"
#include "shopfloor/StoreBuilder.h"
#include "shopfloor/TrackableObject.h"
#include "supply/Order_Manager.h"
#include "supply/PurchasingShop.h"
#include "tutorial/Tutorial.h"

namespace supply {

using namespace platform;
using core::ProductDetailUi;

// Set in Awake and released in OnDestroy. Code that reaches the cart through it has to test it,
// since it is empty before and after the manager's life.
Ref<CartManager> CartManager::Instance;

namespace {

// Accepts an unset reference, because interface parts are missing when the scene has no shop
// window.
void SetShown(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// Makes a name fit for an event name: "Wall Rack" becomes "WallRack". Only the space character is
// removed.
std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

}  // namespace

// --- shared ---

bool CartManager::TutorialRunning() {
    // Without a level manager the tutorial counts as not running, so the cart works normally.
    auto* lm = shopfloor::LevelManager::Instance.Get();
    return lm && lm->isTutorail;
}

// True only during the tutorial's ordering step. Buyitems clears isTutorialLaptop after a
// purchase, which ends this step while TutorialRunning can still be true.
bool CartManager::TutorialLaptopStep() {
    auto* lm = shopfloor::LevelManager::Instance.Get();
    return lm && lm->isTutorail && lm->isTutorialLaptop;
}

void CartManager::PlayClick() {
    presentation::SoundManager::Play(&presentation::SoundManager::uiClick);
}

int CartManager::DayNumber() {
    // A negative stored value is reported as day 0, so event names do not get a minus sign.
    return std::max(0, core::StoredValue::Int("daycount", 0));
}

void CartManager::LogEvent(const std::string& name) {
    rewards::AdsManager::LogEventIfRunning(name);
}

// Returns a pointer into allRacksDetails, good only while that list is left unchanged, or null
// when no piece has the name. The first match wins.
const core::ItemData* CartManager::FindFurniture(const std::string& name) const {
    for (const auto& item : allRacksDetails)
        if (item.myName == name) return &item;
    return nullptr;
}

// The log gets the text in any case; the player sees it only if there is a level manager to show
// it.
void CartManager::Warn(const std::string& text) {
    Log::Warning("CartManager: {}", text);
    if (auto* lm = shopfloor::LevelManager::Instance.Get()) lm->ShowWarning(text);
}

// --- life ---

void CartManager::Awake() {
    Instance = this;
}

void CartManager::OnDestroy() {
    // Released only by its current holder, so an old manager destroyed after a new one has awoken
    // does not wipe out the new one's registration.
    if (Instance.Get() == this) Instance.Reset();
}

void CartManager::Start() {
    StartRoutine(StartUp());
}

// Runs as a routine so that the delivery area can be placed before it is measured. Until the first
// wait is over, cubeCenter and cubeSize keep their initial values.
Routine CartManager::StartUp() {
    co_await WaitSeconds(0.1);
    if (deleveriyPoint) {
        cubeCenter = deleveriyPoint->Position();
        // The world scale is taken as the area's width, height and depth; DrawPoint and
        // ClearDropPoint work from these numbers.
        cubeSize = deleveriyPoint->LossyScale();
        targetPoint = deleveriyPoint->Position();
    } else {
        Log::Warning("CartManager: no delivery area; deliveries appear at the world's centre");
    }
    co_await WaitSeconds(0.5);
    // Checked again after the second wait, since a line may have been added by then. From here on
    // UpdateTotalPrice keeps the two buttons in step with the cart.
    if (cartItemDeatil.empty()) {
        if (buyBtn) buyBtn->interactable = false;
        if (delBtn) delBtn->interactable = false;
    }
}

// --- entries and lines ---

CartItemDeatil* CartManager::LineFor(ProductDetailUi& entry) {
    // Finds the cart line of an entry, or null. The quick way needs both the flag and a line that
    // still exists; otherwise the lines are searched by product.
    if (entry.isAlreadyInCart && entry.obj) return entry.obj.Get();
    // The shop's cards are made anew when the shop's list changes: a new card of a product
    // already in the cart finds the product's line and takes it on.
    for (const auto& line : cartItemDeatil)
        if (line && entry.myItemData && line->myItemData == entry.myItemData) {
            // Products are compared by address, so both must point at the same catalogue element.
            // The link is then renewed in both directions, and the entry is listed in
            // availableInCart only if it is not there yet.
            line->productDetailUi = &entry;
            entry.obj = line.Get();
            entry.isAlreadyInCart = true;
            if (std::none_of(availableInCart.begin(), availableInCart.end(),
                             [&](const Ref<ProductDetailUi>& e) { return e.Get() == &entry; }))
                availableInCart.emplace_back(&entry);
            return line.Get();
        }
    return nullptr;
}

// Changes the amount chosen on the shop entry, not the cart line; AddToCart carries it over.
void CartManager::EntryAdd(ProductDetailUi& entry) {
    PlayClick();
    if (TutorialRunning()) return;
    CartItemDeatil* line = LineFor(entry);
    // The entry jumps to the limit once line and entry together reach 10. With 4 boxes in the
    // line, an entry at 5 gives 9 and steps to 6, while an entry at 6 gives 10 and goes to
    // kMaxBoxes.
    if (line && (line->cartOrderAmount > 9 || line->cartOrderAmount + entry.orderAmount > 9))
        entry.orderAmount = kMaxBoxes;
    else
        entry.orderAmount = std::min(entry.orderAmount + 1, kMaxBoxes);
    entry.RedrawAmount();
}

void CartManager::EntryMinus(ProductDetailUi& entry) {
    PlayClick();
    if (TutorialRunning()) return;
    // The amount never drops below one here. At one, the entry is only taken off availableInCart,
    // and an existing cart line is left to RemoveLine.
    if (entry.orderAmount > 1) {
        --entry.orderAmount;
        entry.RedrawAmount();
        return;
    }
    std::erase_if(availableInCart, [&](const Ref<ProductDetailUi>& e) { return e.Get() == &entry; });
}

// Puts a product in the cart, or refreshes its line if it is already there, so a product does not
// get a second line. Events are logged and a line is created only in the first case.
void CartManager::AddToCart(ProductDetailUi& entry) {
    PlayClick();
    if (!entry.myItemData) return;
    const core::ItemData& item = *entry.myItemData;
    const std::string day = "_day" + std::to_string(DayNumber());
    CartItemDeatil* line = LineFor(entry);
    if (!line) {
        if (TutorialLaptopStep()) {
            LogEvent("addtocart_gijoe_Tutorial");
            if (auto* game = core::GameManager::Instance.Get()) SetShown(game->handAnimOnproduct, false);
            if (auto* guide = tutorial::Tutorial::Find()) guide->CartFilled();
        } else if (item.isFurniture) {
            LogEvent("addtocart_furniture" + WithoutBlanks(item.myName) + day);
        } else {
            LogEvent("addtocart_" + std::string(core::ItemsNameText(item.itemName)) + day);
        }
        availableInCart.emplace_back(&entry);
        GameObject* made = engine().Instantiate(cartItemDeatilPrefab, cartUiSpawnPosition.Get());
        line = made ? made->GetComponent<CartItemDeatil>() : nullptr;
        if (!line) {
            Log::Error("CartManager: template '{}' makes no cart line", cartItemDeatilPrefab);
            // An object made from a template without the line component is destroyed, or it would
            // stay in the list with nothing managing it.
            if (made) engine().Destroy(made);
            return;
        }
        cartItemDeatil.emplace_back(line);
        entry.obj = line;
    }
    // The link must be set before UpdateStatus, which takes the amount and the product from the
    // entry.
    line->productDetailUi = &entry;
    line->UpdateStatus();
    entry.isAlreadyInCart = true;
    // Gives the new line its place in the list and enables the Buy and Clear buttons.
    UpdateTotalPrice();
}

// Unlinks the entry, so that it can be added afresh, and destroys the line. Prices and positions
// are not touched here, so UpdateTotalPrice has to follow.
void CartManager::RemoveLine(CartItemDeatil& line) {
    if (core::ProductDetailUi* entry = line.productDetailUi.Get()) {
        entry->isAlreadyInCart = false;
        entry->obj.Reset();
        std::erase_if(availableInCart, [&](const Ref<ProductDetailUi>& e) { return e.Get() == entry; });
    }
    // The line leaves the list before its object is destroyed, so no later loop meets it.
    // References that have already gone dead are swept out as well.
    std::erase_if(cartItemDeatil, [&](const Ref<CartItemDeatil>& l) { return !l || l.Get() == &line; });
    engine().Destroy(&line.gameObject());
}

// --- totals and discounts ---

void CartManager::SetOffersShown(bool on) {
    SetShown(discountBtn, on);
    SetShown(discountBtn1, on);
}

// The exact price after discount, not rounded; Buyitems rounds it. The two flags are kept
// exclusive by RewardDiscount and EnergyDiscount, so one rate at most is applied.
float CartManager::PriceToPay() const {
    if (isDiscount30) return totalPrice * (1 - kEnergyDiscount);
    if (isDiscount) return totalPrice * (1 - kVideoDiscount);
    return totalPrice;
}

// Uses each line without testing it, so dead references have to be removed first, as
// UpdateTotalPrice does. With a step of 90, three lines sit at 0, -90 and -180 and the list
// becomes 270 high.
void CartManager::ArrangeLines() {
    float y = 0;
    for (const auto& line : cartItemDeatil) {
        line->gameObject().localPosition = {0, y, 0};
        y -= cartLineStep;
    }
    if (auto* list = cartUiSpawnPosition ? cartUiSpawnPosition->GetComponent<platform::UiRect>() : nullptr)
        list->size.y = -y;
}

void CartManager::UpdateTotalPrice() {
    std::erase_if(cartItemDeatil, [](const Ref<CartItemDeatil>& l) { return !l; });
    ArrangeLines();
    const bool empty = cartItemDeatil.empty();
    if (buyBtn) buyBtn->interactable = !empty;
    if (delBtn) delBtn->interactable = !empty;
    // Summed anew from the lines each time, so a missed or repeated call cannot make the total
    // drift.
    totalPrice = 0;
    for (const auto& line : cartItemDeatil) totalPrice += line->totalPrice;
    // An empty cart shows zeros and no offers, but the discount flags are left as they are: a
    // discount already obtained still applies to the lines added next.
    if (empty) {
        SetOffersShown(false);
        for (const auto* text : {&totalPriceText, &discountPriceText, &priceAfterDiscountText})
            if (*text) (*text)->text = "$0.00";
        return;
    }
    // The offers return only while neither discount is active, so taking one hides both.
    SetOffersShown(!isDiscount && !isDiscount30);
    // The discount text shows the amount taken off, not the new price. A total of 50.00 at a rate
    // of 0.2 reads 50.00, 10.00 and 40.00.
    const float rate = isDiscount30 ? kEnergyDiscount : isDiscount ? kVideoDiscount : 0;
    if (discountPriceText) discountPriceText->text = Money::Format(totalPrice * rate);
    if (priceAfterDiscountText) priceAfterDiscountText->text = Money::Format(PriceToPay());
    if (totalPriceText) totalPriceText->text = Money::Format(totalPrice);
}

// Switches the video discount on. WatchVideoDiscount only asks for the advert, so the price does
// not change until this is called.
bool CartManager::RewardDiscount() {
    SetShown(discountpanel, true);
    SetOffersShown(false);
    // One discount at a time: the video's replaces the energy one.
    isDiscount30 = false;
    isDiscount = true;
    UpdateTotalPrice();
    return true;
}

void CartManager::WatchVideoDiscount() {
    auto* ads = rewards::AdsManager::Instance.Get();
    if (!ads) {
        Log::Warning("CartManager: no ad manager for the video discount");
        return;
    }
    // The option passed along tells the ad manager which reward this request is for.
    ads->ShowRewardedAd(kVideoDiscountOption);
}

void CartManager::EnergyDiscount() {
    core::CurrencyManager* currency = currencyManager ? currencyManager.Get() : core::CurrencyManager::Instance.Get();
    // With too little energy nothing is spent and no flag changes; the player is shown the energy
    // panel instead.
    if (!currency || currency->energyTotal < kDiscountEnergy) {
        if (auto* shop = PurchasingShop::Instance.Get()) shop->OpenEnergyPanel();
        return;
    }
    currency->DecreaseEnergy(kDiscountEnergy);
    SetShown(discountpanel, true);
    SetOffersShown(false);
    // Clears the video discount, so that the two are never active together.
    isDiscount = false;
    isDiscount30 = true;
    UpdateTotalPrice();
}

// --- buying ---

Routine CartManager::HideNoticeLater() {
    co_await WaitSeconds(kNoticeSeconds);
    HideNotEnoghCash();
}

void CartManager::HideNotEnoghCash() {
    SetShown(NotEnoughCash, false);
}

// Buys the whole cart or nothing. It returns true only when every line has been stored as an order
// and the cash has been taken; each refusal leaves the lines in the cart.
bool CartManager::Buyitems() {
    PlayClick();
    // Besides refreshing the price this removes dead lines, which the loops below rely on when
    // they use each line untested.
    UpdateTotalPrice();
    if (cartItemDeatil.empty()) {
        SetOffersShown(false);
        return false;
    }
    core::CurrencyManager* currency = currencyManager ? currencyManager.Get() : core::CurrencyManager::Instance.Get();
    Order_Manager* orders = Order_Manager::Instance.Get();
    if (!currency || !orders) {
        Log::Error("CartManager: buying needs the currency manager and the order queue");
        return false;
    }
    // Asked before anything is written or charged, so a refusal here leaves nothing to undo.
    if (core::SaveGuard::Refuses()) return false;
    // Rounded once, so the amount checked against the cash is the very amount charged. For
    // example, 12.99 less 20% is 10.392 and becomes 10.39.
    const float price = static_cast<float>(Money::RoundToCents(PriceToPay()));
    if (!currency->CanAfford(price)) {
        if (auto* shop = PurchasingShop::Instance.Get()) shop->OpenCashPanel();
        SetShown(NotEnoughCash, true);
        StartRoutine(HideNoticeLater());
        UpdateTotalPrice();
        return false;
    }

    // Every line becomes a written order before any cash moves; if one cannot be written the
    // purchase is taken back whole and the player keeps the cash and the cart.
    Prefs& prefs = Prefs::Current();
    // The counters as they were, kept for putting everything back if an order cannot be written.
    const int pendingBefore = orders->pendingOrders;
    const int orderNoBefore = core::StoredValue::Int(Order_Manager::kOrderNoKey, 0);
    const int firstOrderBefore = core::StoredValue::Int(Order_Manager::kFirstOrderKey, 0);
    std::vector<int> made;
    bool written = true;
    for (const auto& line : cartItemDeatil) {
        // The count is held in memory and in the preferences, and both have to change together,
        // here and when it is put back.
        orders->pendingOrders += 1;
        prefs.SetInt(Order_Manager::kPendingOrdersKey, orders->pendingOrders);
        // Each line gets the next number: with the counter at 7, two lines become orders 8 and 9.
        // The counter is stored at once because the next round reads it back.
        const int orderNo = core::StoredValue::Int(Order_Manager::kOrderNoKey, 0) + 1;
        prefs.SetInt(Order_Manager::kOrderNoKey, orderNo);
        if (!orders->CreateMyDataAsset(orderNo, *line)) {
            written = false;
            break;
        }
        // Only orders that were written are listed, so the one that failed is not cancelled below.
        made.push_back(orderNo);
    }
    if (!written) {
        // Cancelling comes first and the counters are restored after it, so the saved values are
        // the last ones written whatever the cancelling did to them.
        for (int orderNo : made) orders->CancelOrder(orderNo);
        orders->pendingOrders = pendingBefore;
        prefs.SetInt(Order_Manager::kPendingOrdersKey, pendingBefore);
        prefs.SetInt(Order_Manager::kOrderNoKey, orderNoBefore);
        prefs.SetInt(Order_Manager::kFirstOrderKey, firstOrderBefore);
        Warn(kWriteFailed);
        UpdateTotalPrice();
        return false;
    }

    // The orders now stand, so the discount is used up. The price was fixed above, and clearing
    // the flags does not change what is charged.
    SetOffersShown(false);
    isDiscount = false;
    isDiscount30 = false;
    SetShown(discountpanel, false);
    SetShown(ShopPAnel, false);
    currency->MinusCash(price);
    const std::string day = "_day" + std::to_string(DayNumber());
    // The events are logged before ClearCArt, which empties the list they are read from.
    for (const auto& line : cartItemDeatil) {
        const core::ItemData* item = line->myItemData;
        if (item && item->isFurniture)
            LogEvent("user_oder_furniture_day" + std::to_string(DayNumber()));
        else if (item)
            LogEvent("user_oder_" + std::string(core::ItemsNameText(item->itemName)) + day);
    }
    prefs.Flush();
    ClearCArt();
    if (TutorialLaptopStep()) {
        // Ends the ordering step, so later purchases do not report to the guide again.
        if (auto* lm = shopfloor::LevelManager::Instance.Get()) lm->isTutorialLaptop = false;
        if (auto* guide = tutorial::Tutorial::Find()) guide->OrderBought();
    }
    orders->CountdownTimer(false);
    if (auto* game = core::GameManager::Instance.Get()) SetShown(game->redAlretOnProduct, false);
    LogEvent(TutorialRunning() ? "user_taps_buy_button_Tutorial" : "user_taps_buy_button" + day);
    UpdateTotalPrice();
    return true;
}

// Serves both the Clear button and Buyitems. Entries are unlinked so that they can be added again,
// and the discount flags are kept; Buyitems resets those itself.
void CartManager::ClearCArt() {
    SetOffersShown(false);
    for (const auto& line : cartItemDeatil) {
        // The Clear button comes here without UpdateTotalPrice having run first, so dead lines are
        // still possible.
        if (!line) continue;
        if (core::ProductDetailUi* entry = line->productDetailUi.Get()) {
            entry->isAlreadyInCart = false;
            entry->obj.Reset();
        }
        engine().Destroy(&line->gameObject());
    }
    cartItemDeatil.clear();
    availableInCart.clear();
    for (const auto* text : {&totalPriceText, &discountPriceText, &priceAfterDiscountText})
        if (*text) (*text)->text = "$0.00";
    // With no lines left, this disables Buy and Clear and brings the list's height back to zero.
    UpdateTotalPrice();
}

// --- deliveries ---

Vector3 CartManager::DrawPoint() const {
    // Each axis is drawn within half the size on either side of the centre: centre 2 and size 1
    // give 1.5 to 2.5. ClearDropPoint then moves the point if a box is in the way.
    auto axis = [](float centre, float size) { return Random::Range(centre - size / 2, centre + size / 2); };
    return ClearDropPoint({axis(cubeCenter.x, cubeSize.x), axis(cubeCenter.y, cubeSize.y), axis(cubeCenter.z, cubeSize.z)});
}

// Tries the drawn point, then the nearest free spot of a grid over the area, and last the top of
// the lowest pile, so a point is returned even when the area is full.
Vector3 CartManager::ClearDropPoint(Vector3 drawn) const {
    const Vector3 box = shopfloor::StoreBuilder::kBoxSize;
    // Boxes lying in the drop area's column, from the table top up.
    std::vector<Vector3> lying;
    for (const auto* other : engine().FindObjectsOfType<shopfloor::InteractableObject>()) {
        const Vector3 at = other->gameObject().Position();
        // The margin of one box takes in boxes that stick out over the edge of the area. There is
        // no upper limit on height, so boxes high on a pile count too.
        if (std::abs(at.x - cubeCenter.x) < cubeSize.x / 2 + box.x && std::abs(at.z - cubeCenter.z) < cubeSize.z / 2 + box.z &&
            at.y > cubeCenter.y - 2 * box.y)
            lying.push_back(at);
    }
    auto takenAt = [&](float x, float z) {
        return std::any_of(lying.begin(), lying.end(), [&](Vector3 at) {
            // Two boxes collide only if they are closer than a box's size on both axes; one
            // exactly a width away leaves the spot free. Height plays no part.
            return std::abs(at.x - x) < box.x && std::abs(at.z - z) < box.z;
        });
    };
    // Spots a box's width apart across the area, nearest the drawn point first.
    std::vector<Vector3> spots;
    // The columns are half a box's width apart or slightly more. An area 2 wide with boxes of 0.5
    // gives 2 / 0.25 + 1 = 9 columns, and with the three rows below 27 spots.
    const int across = std::max(1, static_cast<int>(cubeSize.x / (box.x / 2)) + 1);
    for (int i = 0; i < across; ++i)
        for (float dz : {0.0f, -cubeSize.z / 2, cubeSize.z / 2}) {
            // Runs from the left edge to the right edge. The inner max prevents a division by zero
            // when there is a single column.
            const float x = cubeCenter.x - cubeSize.x / 2 + cubeSize.x * static_cast<float>(i) / static_cast<float>(std::max(1, across - 1));
            spots.push_back({x, drawn.y, cubeCenter.z + dz});
        }
    // Stable, so spots equally far from the drawn point keep the order in which they were listed.
    std::stable_sort(spots.begin(), spots.end(), [&](Vector3 a, Vector3 b) {
        return (a - drawn).Magnitude() < (b - drawn).Magnitude();
    });
    if (!takenAt(drawn.x, drawn.z)) return drawn;
    for (const Vector3& spot : spots)
        if (!takenAt(spot.x, spot.z)) return spot;
    // Every spot is taken: onto the pile whose top is lowest.
    auto top = [&](Vector3 base) {
        // The height of the highest box within half a box's width of the given one, which is the
        // top of its pile.
        float y = base.y;
        for (Vector3 at : lying)
            if (std::abs(at.x - base.x) < box.x / 2 && std::abs(at.z - base.z) < box.z / 2) y = std::max(y, at.y);
        return y;
    };
    const auto lowest = std::min_element(lying.begin(), lying.end(), [&](Vector3 a, Vector3 b) { return top(a) < top(b); });
    // The new box goes one stacking step above that pile but never below the drawn height. A top
    // of 1.2 with a step of 0.3 gives 1.5. With nothing lying there, the drawn point is kept.
    return lowest == lying.end() ? drawn : Vector3{lowest->x, std::max(drawn.y, top(*lowest) + kProductBoxStack), lowest->z};
}

// Creates one box and marks it as delivered. It returns null if the template is unknown, so
// callers have to test the result.
GameObject* CartManager::MakeBox(const core::ItemData& item, Vector3 at) {
    GameObject* box = engine().Instantiate(item.boxPrefab, at, Quaternion::Identity());
    if (!box) {
        Log::Error("CartManager: no box template '{}'", item.boxPrefab);
        return nullptr;
    }
    box->name = item.boxPrefab;
    if (auto* interactable = box->GetComponent<shopfloor::InteractableObject>()) interactable->delivered = true;
    return box;
}

// Creates the boxes of one delivery and returns how many were made. All are created in this call,
// while ShowBoxes only makes them visible over time.
int CartManager::SpawnItem(core::itemsName myname, int count, bool isFurniture, const std::string& itemRacktype,
                           bool frontOrder) {
    std::vector<Ref<GameObject>> boxes;
    const std::string day = std::to_string(DayNumber());
    Prefs& prefs = Prefs::Current();
    auto made = [&](GameObject* box) {
        if (!box) return;
        boxes.emplace_back(box);
        // Each box advances the same stored counter that Buyitems numbers orders from, so order
        // numbers can have gaps and must not be taken as consecutive.
        prefs.SetInt(Order_Manager::kOrderNoKey, core::StoredValue::Int(Order_Manager::kOrderNoKey, 0) + 1);
    };
    if (isFurniture) {
        for (const auto& item : allRacksDetails) {
            if (item.myName != itemRacktype) continue;
            // One point is drawn for the whole delivery and the boxes are stacked on it. With a
            // step of 0.5, three boxes stand 0, 0.5 and 1 above the point.
            const Vector3 point = DrawPoint();
            for (int i = 0; i < count; ++i) {
                made(MakeBox(item, point + Vector3{0, kFurnitureBoxStack * static_cast<float>(i), 0}));
                LogEvent("furnitureitem" + WithoutBlanks(item.myName) + "_delivered_Day" + day);
            }
        }
    } else if (auto* game = core::GameManager::Instance.Get()) {
        // Before the "StartGame" key exists, or while the order queue has pickUpBox set, the boxes
        // go to the fixed spot instead of a drawn one.
        const bool tutorialSpot = !prefs.HasKey("StartGame") || (Order_Manager::Instance && Order_Manager::Instance->pickUpBox);
        for (const auto& item : game->itemData) {
            if (item.itemName != myname) continue;
            Vector3 point = DrawPoint();
            if (tutorialSpot && firstObjectSpawnPosition) point = firstObjectSpawnPosition->Position();
            for (int i = 0; i < count; ++i) {
                made(MakeBox(item, point + Vector3{0, kProductBoxStack * static_cast<float>(i), 0}));
                if (prefs.HasKey("StartGame"))
                    LogEvent(std::string(core::ItemsNameText(item.itemName)) + "_delivered_day" + day);
            }
        }
    } else {
        Log::Error("CartManager: no game manager to find {} in", core::ItemsNameText(myname));
    }
    // Leaves before the order is completed, so a delivery that produced no box does not remove its
    // order from the queue.
    if (boxes.empty()) return 0;
    if (!isFurniture) {
        int units = 0;
        for (const auto& box : boxes)
            if (const auto* goods = box->GetComponentInChildren<shopfloor::ObjectCountinBox>(true)) units += goods->itemCount;
        day::DayLog::UnitsDelivered(units);
    }
    // Every box exists from this frame on, so the order can be completed and the boxes saved at
    // once: a quit while they come out neither loses them nor delivers them twice.
    auto* placed = shopfloor::PlacedItemManager::Instance.Get();
    // Each box is registered while still active, and only then are all but the first hidden.
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (placed)
            if (auto* tracked = boxes[i]->GetComponent<shopfloor::TrackableObject>()) placed->Register(*tracked);
        if (i > 0) boxes[i]->SetActive(false);
    }
    // The tutorial's order: its box is the one the guide leads to next.
    if (!prefs.HasKey("StartGame") && Order_Manager::Instance && Order_Manager::Instance->pickUpBox)
        if (auto* guide = tutorial::Tutorial::Find()) guide->DeliveredBoxArrived(*boxes.front());
    // Completed only on request, so a caller can spawn boxes that do not belong to the order at
    // the front.
    if (frontOrder)
        if (auto* orders = Order_Manager::Instance.Get()) orders->CompleteFrontOrder();
    if (placed) placed->SavePlacedItems();
    // Counted before the list is moved into the routine, which would leave it empty here.
    const int spawned = static_cast<int>(boxes.size());
    StartRoutine(ShowBoxes(std::move(boxes), isFurniture ? kFurnitureBoxInterval : kProductBoxInterval));
    return spawned;
}

// Makes a single box at a given place, outside the order queue: no order counter is touched and no
// order completed.
GameObject* CartManager::DropBox(core::itemsName product, Vector3 at) {
    auto* game = core::Reach(core::GameManager::Instance, "game manager");
    // The product's value is used directly as the position in itemData, whereas SpawnItem searches
    // by itemName. The list must therefore stay in the order of the enumeration. Values past its
    // end give null.
    const auto index = static_cast<size_t>(product);
    if (!game || index >= game->itemData.size()) return nullptr;
    GameObject* box = MakeBox(game->itemData[index], at);
    if (!box) return nullptr;
    if (auto* body = box->GetComponent<platform::Rigidbody>()) {
        // Hands the box over to physics, so it falls from the given point.
        body->isKinematic = false;
        body->useGravity = true;
    }
    if (const auto* goods = box->GetComponentInChildren<shopfloor::ObjectCountinBox>(true))
        day::DayLog::UnitsDelivered(goods->itemCount);
    if (auto* placed = shopfloor::PlacedItemManager::Instance.Get()) {
        // Registered before saving, so that the new box is part of what is saved.
        if (auto* tracked = box->GetComponent<shopfloor::TrackableObject>()) placed->Register(*tracked);
        placed->SavePlacedItems();
    }
    return box;
}

// Takes the list by value because the routine goes on after SpawnItem has returned and needs its
// own copy.
Routine CartManager::ShowBoxes(std::vector<Ref<GameObject>> boxes, float interval) {
    // Starts at the second box, since the first was never hidden. Four boxes mean three waits, and
    // a single box goes straight to the sound.
    for (size_t i = 1; i < boxes.size(); ++i) {
        co_await WaitSeconds(interval);
        // A box may have been destroyed during the wait, so each one is tested again.
        if (boxes[i]) boxes[i]->SetActive(true);
    }
    if (auto* sound = presentation::SoundManager::instance.Get()) sound->PlaySoundOnce(sound->itemDeleviry);
}

void CartManager::TutorialForFurniture() {
    auto* game = core::GameManager::Instance.Get();
    // The hint appears only from shop level 1 on and while the stored hint value is 0. That value
    // is only read here, so the hint can be raised again until other code changes it.
    if (!game || game->shopLevelNo <= 0 || Prefs::Current().GetInt(shopfloor::LevelManager::kFurnitureHintKey) != 0)
        return;
    SetShown(game->redAlertOnShop, true);
    showhand = true;
}

}  // namespace supply

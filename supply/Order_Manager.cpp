/*
 * Keeps the queue of paid delivery orders, one JSON file each, and counts down the front order
 * only. CreateMyDataAsset or LoadAllJsonFiles fills the queue; Countdown calls Tick each second
 * until the time is up or skipped, then Deliver hands the order to the cart, and
 * CompleteFrontOrder removes it and starts the next. orderDetailSo and orderDataJsonS run in
 * parallel, so index i must mean the same order in both. On pause or quit the queue's timeline
 * goes into the preferences, and the next load uses it to count the time away.
 */
#include "supply/Order_Manager.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/GameManager.h"
#include "core/StoredValue.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Guid.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/WallClock.h"
#include "platform/WorldState.h"
#include "rewards/AdsManager.h"
#include "services/NotificationManager.h"
#include "shopfloor/LevelManager.h"
#include "supply/CartManager.h"
#include "supply/PurchasingShop.h"
#include "tutorial/Tutorial.h"

namespace supply {

using namespace platform;

Ref<Order_Manager> Order_Manager::Instance;

namespace {

Prefs& Store() {
    return Prefs::Current();
}

// The local clock's offset from UTC for the order file's time stamp; a clock set by hand (tests,
// headless runs) has no zone.
int LocalOffsetMinutes() {
    // Otherwise tm_gmtoff gives the seconds east of UTC for the current moment, daylight saving
    // included: 3600 becomes 60 minutes.
    if (WallClock::IsFixed()) return 0;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

void ClearTutorialSteps() {
    if (auto* lm = shopfloor::LevelManager::Instance.Get()) {
        lm->isTutorialLaptop = false;
        lm->isTutorial2Customer = false;
    }
    if (auto* guide = tutorial::Tutorial::Insatnce.Get()) guide->DeliverySkipped();
}

}  // namespace

void Order_Manager::Awake() {
    Instance = this;
    soFolderPath = (DataFolder::Path() / kFolder).string();
}

void Order_Manager::OnDestroy() {
    // The shared reference is cleared only if it still points here, so destroying an old manager
    // does not unhook one that has since taken its place.
    if (Instance.Get() == this) Instance.Reset();
}

void Order_Manager::Start() {
    ShowTimerBox(false);
    StartRoutine(StartUp());
}

Routine Order_Manager::StartUp() {
    // The folder is read only after this wait. Until then loaded_ is false, and pausing or
    // quitting leaves the saved timeline untouched.
    co_await WaitRealSeconds(kStartUpRealSeconds);
    if (!Store().HasKey("StartGame"))
        Log::Info("Order_Manager: no first box is delivered for the tutorial; it guides the player to a box in the store");
    pendingOrders = core::StoredValue::Int(kPendingOrdersKey, 0);
    soFolderPath = (DataFolder::Path() / kFolder).string();
    LoadAllJsonFiles();
}

// --- creating orders ---

float Order_Manager::DeliverySeconds(int boxes) {
    // The table is indexed by box count less one: 1 box reads entry 0 and 10 boxes entry 9. Counts
    // outside that range use the nearest end.
    return static_cast<float>(kDeliverySeconds[std::clamp(boxes, kMinBoxes, kMaxBoxes) - 1]);
}

// Fills the record from a cart line. The catalogue item may be null: the order then gets an empty
// rack name and the default product. The interface entry, when there is one, decides whether this
// is furniture, ahead of the item's own flag.
void Order_Manager::SetData(const CartItemDeatil& detail, OrderDetailSo& asset, int orderNo) {
    if (!asset.myOrderDetail) asset.myOrderDetail.emplace();
    OrderDeatils& order = *asset.myOrderDetail;
    const core::ItemData* item = detail.myItemData;
    const core::ProductDetailUi* entry = detail.productDetailUi.Get();
    order.isFurniture = entry ? entry->isFurniture : (item && item->isFurniture);
    order.orderRackName = item ? item->myName : "";
    order.orderNo = orderNo;
    const DateTime now = WallClock::Now();
    order.orderTime = IsoLocalTime(now, LocalOffsetMinutes());
    // The purchase time is only a provisional start. FixCountdownStart settles the real one when
    // the order reaches the front.
    asset.countdownStart = now;
    order.orderName = item ? item->itemName : core::itemsName::Teddy_Bears;
    order.itemsCount = std::clamp(detail.cartOrderAmount, kMinBoxes, kMaxBoxes);
    // This value lasts only until the order's first Tick, which replaces it with SkipPrice of the
    // time left.
    order.requiredEnergy = pendingOrders + 1;
    // The stored flag gives the very first order its own delivery time, whatever its box count.
    // Setting it here sends later orders to the table.
    if (core::StoredValue::Int(kFirstOrderKey, 0) == 0) {
        order.fixedTimeOnLine = kFirstOrderSeconds;
        Store().SetInt(kFirstOrderKey, 1);
    } else {
        order.fixedTimeOnLine = DeliverySeconds(order.itemsCount);
    }
    order.isTimeSet = false;
}

// Writes one order to its own path, refusing a path outside the order folder. It works on a copy,
// so the file always says isTimeSet is false while the queued order keeps its state, and a later
// run works out the countdown start afresh.
bool Order_Manager::SaveGameData(const OrderDetailSo& asset) {
    if (!asset.myOrderDetail || asset.path.empty()) return false;
    if (!DataFolder::Contains(kFolder, asset.path)) {
        Log::Error("Order_Manager: '{}' lies outside the order folder; not written", asset.path);
        return false;
    }
    OrderFile file{*asset.myOrderDetail};
    file.myOrderDetail.isTimeSet = false;
    return WriteJson(asset.path, file);
}

// Creates, saves and queues one order. Only after the file is written are the preference key and
// both lists updated, so on false the queue is unchanged. It starts no countdown; that is left to
// the caller.
bool Order_Manager::CreateMyDataAsset(int uniqueId, const CartItemDeatil& detail) {
    OrderDetailSo asset;
    asset.path = Files::NewFileIn(soFolderPath, kFilePrefix, ".json").string();
    Files::CreateFolder(soFolderPath);
    SetData(detail, asset, uniqueId);
    // One whole write of the filled record: an interrupted purchase leaves no empty order.
    if (!SaveGameData(asset)) {
        Log::Error("Order_Manager: order {} could not be written to {}", uniqueId, asset.path);
        return false;
    }
    Store().SetString(kOrderKeyPrefix + std::to_string(uniqueId), asset.path);
    orderDataJsonS.push_back(asset.path);
    orderDetailSo.push_back(std::move(asset));
    return true;
}

// Withdraws an order by number, deleting its file and its entry in both lists. The early return
// for a running front order also keeps its preference key, which CompleteFrontOrder removes on
// delivery. If no queued order has the number, only the key is deleted.
void Order_Manager::CancelOrder(int orderNo) {
    for (size_t i = 0; i < orderDetailSo.size(); ++i) {
        if (!orderDetailSo[i].myOrderDetail || orderDetailSo[i].myOrderDetail->orderNo != orderNo) continue;
        if (i == 0 && isRunningCorutine) return;  // the front order is already counting down
        Files::DeleteFile(orderDetailSo[i].path);
        orderDetailSo.erase(orderDetailSo.begin() + static_cast<long>(i));
        orderDataJsonS.erase(orderDataJsonS.begin() + static_cast<long>(i));
        break;
    }
    Store().DeleteKey(kOrderKeyPrefix + std::to_string(orderNo));
}

// --- loading and deleting ---

std::optional<OrderDetailSo> Order_Manager::ReadOrderFile(const std::string& path,
                                                         const std::vector<core::ItemData>* products,
                                                         const std::vector<core::ItemData>* furniture,
                                                         std::string* why) {
    // A missing file, broken JSON and a missing or non-object record all end in nullopt with a
    // reason. The reason is written without a null check, so why must point to a string.
    auto text = Files::ReadAllText(path);
    auto document = text ? jsonrecord::ParseObject(*text, path) : std::nullopt;
    const OrderedJson* member = nullptr;
    if (document)
        if (auto found = document->find("myOrderDetail"); found != document->end()) member = &*found;
    if (!member || !member->is_object()) {
        *why = document ? "it holds no order record" : "it is not an order file";
        return std::nullopt;
    }
    OrderDetailSo asset;
    asset.path = path;
    asset.myOrderDetail.emplace();
    jsonrecord::FromValue(*member, *asset.myOrderDetail);
    // The record is checked against the catalogues only when both are given. With either one null
    // it is accepted as read.
    if (products && furniture && !MendLoadedOrder(*asset.myOrderDetail, *products, *furniture, why)) return std::nullopt;
    return asset;
}

// Merges the saved orders into the queue and starts the countdown. Files that cannot be used are
// logged and left on disk, so one bad file does not stop the rest from loading.
void Order_Manager::LoadAllJsonFiles() {
    loaded_ = true;
    // The saved timeline is read before the files because PlaceOnSavedTimeline needs it, and
    // before the early return so that its keys are cleared even when there is no folder.
    ReadPauseKeys();
    if (!Files::IsFolder(soFolderPath)) {
        Log::Info("Order_Manager: no order folder; no orders wait");
        if (orderDetailSo.empty()) EmptyQueue();
        return;
    }
    const core::GameManager* game = core::GameManager::Instance.Get();
    const CartManager* cart = CartManager::Instance.Get();
    std::vector<OrderDetailSo> loaded;
    for (const std::string& name : Files::ListFiles(soFolderPath)) {
        if (name.size() < 5 || name.substr(name.size() - 5) != ".json") continue;
        const std::string path = (std::filesystem::path(soFolderPath) / name).string();
        // Orders bought before this load are already in the queue with their files in the folder.
        // Without this check they would be queued twice.
        if (std::find(orderDataJsonS.begin(), orderDataJsonS.end(), path) != orderDataJsonS.end()) continue;
        // A link in the folder could lead anywhere: only files that really lie inside are read.
        if (!DataFolder::Contains(kFolder, path)) {
            Log::Error("Error loading data from file: {}. Exception: it leads outside the order folder", path);
            continue;
        }
        std::string why;
        std::optional<OrderDetailSo> read =
            ReadOrderFile(path, game ? &game->itemData : nullptr, cart ? &cart->allRacksDetails : nullptr, &why);
        if (!read) {
            Log::Error("Error loading data from file: {}. Exception: {}", path, why);
            continue;
        }
        OrderDetailSo& asset = *read;
        // An unreadable purchase time counts as now, so the order waits its full delivery time
        // rather than being lost.
        asset.countdownStart =
            ParseIsoLocalTime(asset.myOrderDetail->orderTime).value_or(WallClock::Now());
        Log::Info("Loaded data from: {}", path);
        loaded.push_back(std::move(asset));
    }
    // The queue's order is the order of purchase, whatever order the folder lists its files in.
    std::stable_sort(loaded.begin(), loaded.end(), [](const OrderDetailSo& a, const OrderDetailSo& b) {
        return a.OrderNo() < b.OrderNo();
    });
    PlaceOnSavedTimeline(loaded);
    // Orders bought in this run before the folder was read come after the saved ones.
    for (size_t i = 0; i < loaded.size(); ++i) {
        // Inserting both lists at the same index keeps them parallel and puts the saved orders,
        // already sorted, in front.
        orderDataJsonS.insert(orderDataJsonS.begin() + static_cast<long>(i), loaded[i].path);
        orderDetailSo.insert(orderDetailSo.begin() + static_cast<long>(i), std::move(loaded[i]));
    }
    if (orderDetailSo.empty())
        EmptyQueue();
    else
        CountdownTimer(true);
}

// Drops one path from orderDataJsonS and deletes its file. It does not touch orderDetailSo, so the
// caller must remove the matching order itself, as CompleteFrontOrder does. The path leaves the
// list even if the file is already gone.
void Order_Manager::DeleteFile(int index) {
    if (index < 0 || static_cast<size_t>(index) >= orderDataJsonS.size()) {
        Log::Warning("Invalid index: {}", index);
        return;
    }
    const std::string path = orderDataJsonS[static_cast<size_t>(index)];
    orderDataJsonS.erase(orderDataJsonS.begin() + index);
    if (Files::IsFile(path) && DataFolder::Contains(kFolder, path)) {
        if (Files::DeleteFile(path)) Log::Info("File deleted successfully: {}", path);
    } else {
        Log::Warning("File not found: {}", path);
    }
    if (orderDataJsonS.empty()) EmptyQueue();
}

void Order_Manager::EmptyQueue() {
    ShowTimerBox(false);
    pendingOrders = 0;
    Store().SetInt(kPendingOrdersKey, 0);
}

void Order_Manager::ShowTimerBox(bool on) {
    if (deliveryTimerBox) deliveryTimerBox->SetActive(on);
}

// --- countdown ---

int Order_Manager::SkipPrice(float remaining) {
    // The price is 2 plus 2 for each full minute left, up to 24: 59 seconds cost 2, 90 cost 4, and
    // 660 or more cost 24. The negated test also sends NaN to the lowest price, before the
    // conversion to int.
    if (!(remaining >= 60)) return 2;
    return std::min(24, 2 + 2 * static_cast<int>(remaining / 60));
}

std::string Order_Manager::TimeText(float remaining) {
    // Time below zero shows as 00:00, and part seconds are dropped: 125.7 gives 2 minutes and 5
    // seconds, 02:05.
    const float r = std::max(0.0f, remaining);
    const int minutes = static_cast<int>(std::floor(r / 60));
    const int seconds = static_cast<int>(std::floor(std::fmod(r, 60.0f)));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

void Order_Manager::CountdownTimer(bool isFromStart) {
    // Two checks are needed: during the opening delay of Countdown the flag is still false, and
    // only the routine handle shows that one is under way.
    if (isRunningCorutine || countdown_.IsRunning()) return;
    countdown_ = StartRoutine(Countdown(isFromStart));
}

// Settles when the front order's countdown began, once per order, as isTimeSet then keeps
// Countdown from calling it again. A start from the saved timeline may lie well in the past, and
// the order is then due at the first Tick.
void Order_Manager::FixCountdownStart(OrderDetailSo& front, bool isFromStart) {
    OrderDeatils& order = *front.myOrderDetail;
    order.isTimeSet = true;
    const DateTime now = WallClock::Now();
    if (front.notBefore) {
        // Its own place on the saved timeline, even when it is still to come; a skip of the order
        // before brings it forward, as a skip does in any queue.
        front.countdownStart = lastDeliverySkipped_ ? std::min(now, *front.notBefore) : *front.notBefore;
        ++totalInQueonPause;
        return;
    }
    // Without a saved timeline the first loaded order keeps its purchase time.
    if (!(isFromStart && totalInQueonPause == 0 && !pauseBase_)) front.countdownStart = now;
    // A purchase time later than the present clock would lengthen the wait, so the start is never
    // after now.
    front.countdownStart = std::min(front.countdownStart, now);
}

void Order_Manager::PlaceOnSavedTimeline(std::vector<OrderDetailSo>& loaded) const {
    if (!pauseBase_) return;
    // A clock set back since the pause (by hand, or a headless run's fixed start) would hold
    // every order back: the timeline then starts now, each order keeping its place on it.
    const DateTime base = std::min(*pauseBase_, WallClock::Now());
    for (size_t i = 0; i < loaded.size(); ++i) {
        // A timeline saved with its order numbers is read by number; an older one by position.
        size_t slot = pauseOrderNos_.empty() ? i : pauseOrderNos_.size();
        for (size_t j = 0; j < pauseOrderNos_.size(); ++j)
            if (pauseOrderNos_[j] == loaded[i].OrderNo()) slot = j;
        if (slot >= pauseSeconds_.size()) continue;
        // Order k starts when orders 0..k-1 of the saved queue have arrived.
        loaded[i].notBefore = base.AddSeconds(slot == 0 ? 0 : pauseSeconds_[slot - 1]);
    }
}

// Refreshes the time and price shown, and returns true when the front order is due. The queue must
// not be empty.
bool Order_Manager::Tick() {
    OrderDetailSo& front = orderDetailSo.front();
    if (isSkip) {
        remainingTime = 0;
    } else {
        // Time left comes from the wall clock, not from counting ticks, so late ticks or a
        // suspended app lose nothing. A start still to come makes elapsed negative: a 60-second
        // order starting in 30 seconds shows 01:30.
        const auto elapsed = static_cast<float>(WallClock::Now().SecondsSince(front.countdownStart));
        remainingTime = front.myOrderDetail->fixedTimeOnLine - elapsed;
    }
    if (timeText) timeText->text = TimeText(remainingTime);
    front.myOrderDetail->requiredEnergy = SkipPrice(remainingTime);
    if (speedUpText) speedUpText->text = std::to_string(front.myOrderDetail->requiredEnergy);
    return remainingTime <= 0;
}

Routine Order_Manager::Countdown(bool isFromStart) {
    ShowTimerBox(false);
    co_await WaitSeconds(kCountdownDelay);
    // The last order may have been cancelled during the delay, and front() on an empty queue would
    // be undefined.
    if (orderDetailSo.empty()) {
        EmptyQueue();
        co_return;
    }
    // From here CancelOrder refuses to remove the front order, which Tick and Deliver rely on. The
    // loop after it ticks at once, so an overdue order is delivered without another second's wait.
    isRunningCorutine = true;
    if (!orderDetailSo.front().myOrderDetail->isTimeSet) FixCountdownStart(orderDetailSo.front(), isFromStart);
    if (speedUpText) speedUpText->text = std::to_string(orderDetailSo.front().myOrderDetail->requiredEnergy);
    ShowTimerBox(true);
    if (timeText) timeText->gameObject().SetActive(true);
    while (!Tick()) co_await WaitSeconds(1);
    Deliver();
}

void Order_Manager::Deliver() {
    // The skip state is read before isSkip is raised below. FixCountdownStart uses the remembered
    // value to decide whether the next order may start early.
    const bool skipped = isSkip;
    lastDeliverySkipped_ = skipped;
    if (auto* lm = shopfloor::LevelManager::Instance.Get(); lm && lm->isTutorail) {
        pickUpBox = true;
        ClearTutorialSteps();
        if (!skipped) CartManager::LogEvent("user_not_use_speedup_tutorial");
    }
    // While the cart works, the raised flag makes SpeedUpGiveReward turn down a late reward for
    // this order.
    isSkip = true;
    if (timeText) timeText->gameObject().SetActive(false);
    remainingTime = 0;
    CartManager* cart = CartManager::Instance.Get();
    // A copy is needed because completing the order erases the queue entry while SpawnItem is
    // still using these values.
    const OrderDeatils order = *orderDetailSo.front().myOrderDetail;
    if (!cart) {
        if (!std::exchange(warnedNoCart_, true))
            Log::Error("Order_Manager: no cart in the scene to deliver order {} with", order.orderNo);
        // The order stays at the front with its file. Lowering the flag lets a later
        // CountdownTimer call try again once this routine has ended.
        isRunningCorutine = false;
        return;
    }
    // The cart makes the boxes and completes the order in this same frame.
    if (cart->SpawnItem(order.orderName, order.itemsCount, order.isFurniture, order.orderRackName, true) == 0) {
        Log::Error("Order_Manager: order {} made no boxes; it stays in the queue", order.orderNo);
        isRunningCorutine = false;
    }
}

// Removes the delivered front order from the preferences, both lists and the disk, then moves on.
// The key goes first because its name needs the order number held in the entry about to be erased.
void Order_Manager::CompleteFrontOrder() {
    if (orderDetailSo.empty()) return;
    if (orderDetailSo.front().myOrderDetail)
        Store().DeleteKey(kOrderKeyPrefix + std::to_string(orderDetailSo.front().myOrderDetail->orderNo));
    orderDetailSo.erase(orderDetailSo.begin());
    DeleteFile(0);
    isSkip = false;
    if (orderDataJsonS.empty()) EmptyQueue();
    // Both things CountdownTimer checks are cleared before it is called; otherwise it would return
    // at once and the next order would never start.
    isRunningCorutine = false;
    countdown_.Stop();
    Store().Flush();
    // This runs even with an empty queue: Countdown then finds nothing after its delay and ends,
    // or picks up an order bought in the meantime.
    CountdownTimer(totalInQueonPause < pauseCount_);
}

void Order_Manager::SpeedUp() {
    if (orderDetailSo.empty()) return;
    core::CurrencyManager* currency = currencyManager ? currencyManager.Get() : core::CurrencyManager::Instance.Get();
    // The price is the one Tick last stored, so the player pays what the button shows.
    const int price = orderDetailSo.front().myOrderDetail->requiredEnergy;
    if (!currency || currency->energyTotal < price) {
        if (auto* shop = PurchasingShop::Instance.Get()) shop->OpenEnergyPanel();
        return;
    }
    ShowTimerBox(false);
    currency->DecreaseEnergy(price);
    // Nothing is delivered here. The next Tick, within about a second, sees the flag, sets the
    // time to zero and ends the countdown.
    isSkip = true;
    // The tutorial state is read before ClearTutorialSteps changes its flags, so the right event
    // is logged.
    const bool tutorial = CartManager::TutorialRunning();
    ClearTutorialSteps();
    CartManager::LogEvent(tutorial ? "user_uses_speedup_energy_tutorial" : "user_uses_speedup_energy");
}

void Order_Manager::SpeedUpShowRewarded() {
    auto* ads = rewards::AdsManager::Instance.Get();
    if (!ads) {
        Log::Warning("Order_Manager: no ad manager for the video skip");
        return;
    }
    if (orderDetailSo.empty()) return;
    // The order's path goes with the request so that SpeedUpGiveReward can tell which order the
    // video was watched for.
    ads->ShowRewardedAd(kSkipVideoOption, orderDetailSo.front().path);
}

bool Order_Manager::SpeedUpGiveReward(const std::string& orderPath) {
    // A reward counts only while the same order is still in front and not yet skipped. If it
    // arrived during the video, the next order is not skipped in its place, and false tells the
    // caller so.
    if (orderDetailSo.empty() || orderDetailSo.front().path != orderPath || isSkip) return false;
    ShowTimerBox(false);
    isSkip = true;
    const bool tutorial = CartManager::TutorialRunning();
    ClearTutorialSteps();
    if (tutorial) pickUpBox = true;
    CartManager::LogEvent(tutorial ? "user_uses_speedup_Rewarded_AD_tutorial" : "user_uses_speedup_Rewarded_AD");
    return true;
}

// --- pause, resume and quit ---

int Order_Manager::SecondsUntilAllDelivered() const {
    if (orderDetailSo.empty()) return 0;
    const DateTime now = WallClock::Now();
    const OrderDetailSo& front = orderDetailSo.front();
    const DateTime base = front.myOrderDetail->isTimeSet ? front.countdownStart : now;
    int total = 0;
    for (const auto& order : orderDetailSo) total += static_cast<int>(order.myOrderDetail->fixedTimeOnLine);
    // Orders of 60 and 120 seconds with the front one started 45 seconds ago give 180 - 45 = 135.
    // A start still to come adds to the total instead.
    return std::max(0, total - static_cast<int>(now.SecondsSince(base)));
}

void Order_Manager::SavePauseKeys() {
    // Old keys go first, so a shorter queue leaves no entries from a longer one and an empty queue
    // leaves no timeline.
    ClearPauseKeys();
    if (orderDetailSo.empty()) return;
    const DateTime now = WallClock::Now();
    const OrderDetailSo& front = orderDetailSo.front();
    // The timeline starts when the front order's countdown began (or begins: a start still to
    // come on a restored timeline), so its time already run is kept.
    const DateTime base = front.myOrderDetail->isTimeSet ? front.countdownStart : now;
    fixedTimeInt = 0;
    for (size_t i = 0; i < orderDetailSo.size(); ++i) {
        // Each entry holds the total up to and including that order, which is how
        // PlaceOnSavedTimeline reads it.
        fixedTimeInt += static_cast<int>(orderDetailSo[i].myOrderDetail->fixedTimeOnLine);
        Store().SetInt(kQueueSecondsPrefix + std::to_string(i), fixedTimeInt);
        Store().SetInt(kQueueOrderNoPrefix + std::to_string(i), orderDetailSo[i].OrderNo());
    }
    Store().SetString(kLastTimeKey, base.ToString());
    Store().SetInt(kQueuedCountKey, static_cast<int>(orderDetailSo.size()));
    if (auto* notifications = services::NotificationManager::instance.Get())
        notifications->ScheduleAndroidNotification(kReminderTitle, kReminderText, SecondsUntilAllDelivered());
}

void Order_Manager::ReadPauseKeys() {
    const std::string last = Store().GetString(kLastTimeKey);
    pauseBase_ = last.empty() ? std::nullopt : DateTime::Parse(last);
    if (!last.empty() && !pauseBase_) Log::Error("Order_Manager: the saved pause time '{}' cannot be read", last);
    // With no readable base time the count is 0, so the loop reads nothing and orders load without
    // fixed starts.
    pauseCount_ = pauseBase_ ? std::max(0, core::StoredValue::Int(kQueuedCountKey, 0)) : 0;
    pauseSeconds_.clear();
    pauseOrderNos_.clear();
    for (int i = 0; i < pauseCount_; ++i) {
        pauseSeconds_.push_back(std::max(0, core::StoredValue::Int(kQueueSecondsPrefix + std::to_string(i), 0)));
        pauseOrderNos_.push_back(core::StoredValue::Int(kQueueOrderNoPrefix + std::to_string(i), 0));
    }
    // A timeline saved without its order numbers is read by queue position.
    if (std::find(pauseOrderNos_.begin(), pauseOrderNos_.end(), 0) != pauseOrderNos_.end()) pauseOrderNos_.clear();
    totalInQueonPause = 0;
    // Read once: a later countdown in this run never starts from an old pause.
    ClearPauseKeys();
}

void Order_Manager::ClearPauseKeys() {
    Prefs& prefs = Store();
    for (const std::string& key : prefs.Keys())
        if (key.rfind(kQueueSecondsPrefix, 0) == 0) prefs.DeleteKey(key);
    prefs.DeleteKey(kLastTimeKey);
    prefs.DeleteKey(kQueuedCountKey);
}

void Order_Manager::OnApplicationPause(bool paused) {
    auto* notifications = services::NotificationManager::instance.Get();
    // Before the folder is read the saved timeline is the only one: leave it alone.
    if (!loaded_) return;
    if (!paused) {
        if (notifications) notifications->CancelAllNotifications();
        // The countdowns went on in memory: the timeline saved for a restart is out of date.
        ClearPauseKeys();
        return;
    }
    if (notifications) notifications->ScheduleReengagementNotifications();
    SavePauseKeys();
    // The flush comes after the keys are written because a paused app may be ended without a
    // further call.
    Store().Flush();
}

void Order_Manager::OnApplicationQuit() {
    // A quit before the folder was read must not overwrite the saved timeline with a partial one.
    if (!loaded_) return;
    if (auto* notifications = services::NotificationManager::instance.Get())
        notifications->ScheduleReengagementNotifications();
    SavePauseKeys();
    Store().Flush();
}

}  // namespace supply

namespace supply {
namespace {

// The queue in a state dump: every order in delivery order with the seconds it still needs
// (the front order's countdown as it stands, the others their whole delivery time).
platform::WorldState::Json OrdersSection(platform::Engine&) {
    auto orders = platform::WorldState::Json::array();
    const Order_Manager* queue = Order_Manager::Instance.Get();
    if (!queue) return orders;
    const DateTime now = WallClock::Now();
    for (size_t i = 0; i < queue->orderDetailSo.size(); ++i) {
        const OrderDetailSo& order = queue->orderDetailSo[i];
        if (!order.myOrderDetail) continue;
        const OrderDeatils& detail = *order.myOrderDetail;
        float remaining = detail.fixedTimeOnLine;
        // Only a front order whose start is settled has used up time. Before that its
        // countdownStart is provisional, so the whole delivery time is reported.
        if (i == 0 && detail.isTimeSet)
            remaining -= static_cast<float>(now.SecondsSince(order.countdownStart));
        orders.push_back({{"orderNo", detail.orderNo},
                          {"product", detail.isFurniture ? detail.orderRackName
                                                         : std::string(core::ItemsNameText(detail.orderName))},
                          {"boxes", detail.itemsCount},
                          {"remaining", std::max(0, static_cast<int>(std::ceil(remaining)))}});
    }
    return orders;
}

// Initialising this constant registers the section at program start. Its value is not read, hence
// the attribute.
[[maybe_unused]] const bool kOrdersReported = platform::WorldState::Add("orders", OrdersSection);

}  // namespace
}  // namespace supply

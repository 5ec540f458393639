#pragma once
// The delivery queue. Every bought cart line is one order with its own JSON file in
// "Order Data"; only the front order counts down, in wall-clock time, and when it is over its
// boxes appear in the delivery area and the next order starts. The countdown can be skipped for
// energy or a rewarded video. On pause or quit the queue's timeline goes to the settings store
// so that after a restart every order arrives when it would have, and a reminder is scheduled
// for the moment the last one is ready.
#include <optional>
#include <string>
#include <vector>

#include "core/CurrencyManager.h"
#include "core/SavedGame.h"
#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"
#include "supply/CartItemDeatil.h"
#include "supply/OrderDeatils.h"

namespace supply {

class Order_Manager : public platform::Component {
public:
    static platform::Ref<Order_Manager> Instance;

    static constexpr const char* kFolder = core::SavedGame::kOrderFolder;
    static constexpr const char* kFilePrefix = "MyDataAsset_";
    static constexpr const char* kOrderNoKey = "OrderNo";
    static constexpr const char* kPendingOrdersKey = "pendingOrders";
    static constexpr const char* kOrderKeyPrefix = "order";
    static constexpr const char* kFirstOrderKey = "firstOrder";
    static constexpr const char* kQueueSecondsPrefix = "orderDetailSo";
    // Beside each running total: the number of the order it belongs to.
    static constexpr const char* kQueueOrderNoPrefix = "orderDetailSoNo";
    static constexpr const char* kLastTimeKey = "LastTime";
    static constexpr const char* kQueuedCountKey = "orderDataJsonSCount";
    static constexpr const char* kReminderTitle = "Your delivery is ready!";
    static constexpr const char* kReminderText = "Come back to check your delivery.";
    static constexpr float kFirstOrderSeconds = 15;
    static constexpr int kDeliverySeconds[kMaxBoxes] = {59, 79, 99, 119, 149, 179, 219, 273, 351, 420};
    static constexpr int kSkipVideoOption = 1;
    static constexpr double kStartUpRealSeconds = 3.5;
    static constexpr float kCountdownDelay = 0.2f;

    std::string soFolderPath;
    std::vector<OrderDetailSo> orderDetailSo;  // the queue; index 0 is the front order
    // Some order is bought and not yet delivered (false without an order queue in the scene).
    static bool DeliveryOnItsWay() { return Instance && !Instance->orderDetailSo.empty(); }
    std::vector<std::string> orderDataJsonS;   // each queued order's file, index-aligned
    float remainingTime = 0;
    platform::Ref<platform::Text> timeText, speedUpText;
    platform::Ref<platform::GameObject> deliveryTimerBox;
    int pendingOrders = 0;
    platform::Ref<core::CurrencyManager> currencyManager;
    bool pickUpBox = false;
    bool isSkip = false;
    bool isRunningCorutine = false;
    int totalInQueonPause = 0;  // orders started on the saved timeline since the app started
    int fixedTimeInt = 0;

    // One order for the bought line, numbered uniqueId, written to its file in one whole
    // write before it joins the queue. False (nothing queued, no key left) when the write fails.
    bool CreateMyDataAsset(int uniqueId, const CartItemDeatil& detail);
    // Fills the holder's record from the cart line (delivery time, skip price, purchase time).
    void SetData(const CartItemDeatil& detail, OrderDetailSo& asset, int orderNo);
    bool SaveGameData(const OrderDetailSo& asset);
    // Takes back an order of a purchase that could not be completed: file, key and queue entry.
    void CancelOrder(int orderNo);

    // Starts the front order's countdown unless one runs already.
    void CountdownTimer(bool isFromStart);
    void SpeedUp();
    void SpeedUpShowRewarded();
    // Delivers the order the video was shown for now; false when it is no longer the one
    // counting down (it arrived meanwhile).
    bool SpeedUpGiveReward(const std::string& orderPath);
    // The front order's boxes are out: it leaves the queue and the next one starts.
    void CompleteFrontOrder();

    void LoadAllJsonFiles();
    // One order file as the queue reads it, checked against the shop's products and furniture
    // when both are given; nullopt with why when it is not an order the shop can deliver.
    static std::optional<OrderDetailSo> ReadOrderFile(const std::string& path, const std::vector<core::ItemData>* products,
                                                      const std::vector<core::ItemData>* furniture, std::string* why);
    void DeleteFile(int index);

    static float DeliverySeconds(int boxes);
    static int SkipPrice(float remaining);
    static std::string TimeText(float remaining);
    // Seconds until every queued order has arrived (0 with an empty queue).
    int SecondsUntilAllDelivered() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    platform::Routine StartUp();
    platform::Routine Countdown(bool isFromStart);
    void FixCountdownStart(OrderDetailSo& front, bool isFromStart);
    // Gives each order of the saved timeline the moment its countdown starts.
    void PlaceOnSavedTimeline(std::vector<OrderDetailSo>& loaded) const;
    // One tick: remaining time, its text and the skip price. True when the time is up.
    bool Tick();
    void Deliver();
    void EmptyQueue();
    void SavePauseKeys();
    void ReadPauseKeys();
    void ClearPauseKeys();
    void ShowTimerBox(bool on);

    platform::RoutineHandle countdown_;
    std::optional<platform::DateTime> pauseBase_;
    std::vector<int> pauseSeconds_;
    std::vector<int> pauseOrderNos_;  // empty for a timeline saved without them
    bool lastDeliverySkipped_ = false;
    int pauseCount_ = 0;
    bool loaded_ = false;
    bool warnedNoCart_ = false;
};

}  // namespace supply

#pragma once
// The checkout counter. When a customer reaches the counter its goods are laid out on the
// counter's slots; in the counter view the player taps each one to scan it into the bill; when
// the last is scanned the customer offers cash or a card, which opens the change drawer or the
// card terminal; once the payment is accepted the sale is counted and the customer leaves.
// Outside the counter view the same touch handler turns quick taps into uses of the laptop, the
// board, boxes and the trash can.
//
// Its behaviours live in one source file each: CheckoutManager (goods on the counter and the
// pools), CheckoutTouch (the touch handler and scanning), CheckoutPayment (cash, card and the
// sale's completion).
//
// Money is kept in whole cents: the bill and the sale's profit grow with each scan and are
// committed, with the cash, in the one step that accepts the payment.
#include <map>
#include <string>
#include <vector>

#include "core/ItemData.h"
#include "customers/CardTerminal.h"
#include "customers/ChangeDrawer.h"
#include "customers/CheckoutCounter.h"
#include "customers/CounterCustomer.h"
#include "customers/PaymentRules.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/UiFactory.h"

namespace customers {

class Cashier;

class CheckoutManager : public CheckoutCounter {
public:
    template <typename T>
    using Ref = platform::Ref<T>;
    using GameObject = platform::GameObject;

    static inline Ref<CheckoutManager> Instance;

    static constexpr const char* kTagProduct = "Product";
    static constexpr const char* kTagCash = "Cash";
    static constexpr const char* kTagCard = "Card";
    // The movement panel: a touch on it (and on nothing else of the interface) is a world tap.
    static constexpr const char* kMovementPanel = "LookArea";
    static constexpr float kScanLock = 0.2f;
    static constexpr float kBagFlightSeconds = 0.5f;
    static constexpr float kMaxTapDistance = 10;  // without an interface to ask (see TapTravel)
    static constexpr float kMaxTapDuration = 0.5f;
    static constexpr float kTutorialItemPrice = 2.8f;
    static constexpr float kNoticeSeconds = 4;  // how long the nothing-to-sell notice stays
    static constexpr int kCustomersPerInterstitial = 5;  // the one after this many brings an ad
    static constexpr int kAutoCompletionEnergy = 1;
    static constexpr int kTutorialCheckouts = 3;
    // The lesson's analytics name its customers by number up to these.
    static constexpr int kLastNamedCheckCustomer = 1, kLastNamedCheckoutCustomer = 2;

    // --- scene references ---
    Ref<platform::Camera> mainCamera;
    float raycastDistance = 100;
    platform::LayerMask layerMask = platform::LayerMask::DefaultRaycastLayers();
    std::vector<core::ItemData>* myItems = nullptr;  // the catalogue
    std::vector<Ref<GameObject>> checkoutItemsPoitions;
    Ref<platform::Text> nameTxt, priceTxt, totalPriceTxt;
    Ref<platform::Image> scannedPicture;  // the last scanned good's picture
    Ref<GameObject> firstScrennofCheckoutTable, bagEmptyCounter, bagFullCounter, noItemsAvailable;
    Ref<GameObject> offeredCash, offeredCard;  // the banknote and card the customer holds out
    Ref<GameObject> bagPickPoint;
    Ref<ChangeDrawer> changeDrawer;
    Ref<CardTerminal> cardTerminal;
    // What went wrong with a refused payment, in words: a buzz alone does not say.
    Ref<GameObject> paymentRefused;
    Ref<platform::Text> paymentRefusedText;
    static constexpr float kRefusalSeconds = 3;

    // --- state ---
    Ref<CounterCustomer> npc;  // the customer at the counter
    std::vector<Ref<GameObject>> itemsInCounter;  // laid out and not yet scanned
    int itemsInTray = 0;                          // units still to scan, waiting ones included
    float totalPrice = 0;
    bool canCheckOut = false;
    bool isTutorial = false;
    int countfortutoril = 0;
    bool isCollecting = false;
    bool isCashierInCounter = false;
    bool IsPointerOverUI = false;
    int npcCountforAd = 0;
    float totalProfitOneDay = 0, totalProfitAllTime = 0;
    bool isExtra = false;
    double globalTouchCooldown = 1.0, lastGlobalTouchTime = 0;
    double cooldown = 0.5, lastCallTime = 0;

    // --- the hired cashier ---
    static constexpr int kCashierEnergy = 20;
    static constexpr float kCashierCash = 200;
    Ref<Cashier> hiredCashier;  // chosen for hire, then on duty
    // Hires the chosen cashier (the first free one when none was chosen) for energy or cash; too
    // little opens the matching offer. A cashier already on duty makes it do nothing.
    void WatchVideoCahier(bool isenergy);
    // A new working day: the cashier on duty goes home and the player serves again.
    void DismissCashier();
    // The cashier serves the customer at the counter, unless it serves it already.
    void StartCashierServing();
    bool CashierServingCustomer() const { return static_cast<bool>(cashierCustomer_); }

    // --- the counter's face to the rest of the game ---
    bool CashierServing() const override { return isCashierInCounter; }
    bool CanCheckOut() const override { return canCheckOut; }
    void SetCanCheckOut(bool on) override { canCheckOut = on; }
    int TutorialCheckouts() const override { return countfortutoril; }
    void SetPointerOverUI(bool on) override { IsPointerOverUI = on; }
    void ShowNoGoodsNotice() override;
    void OfferCashier(GameObject& cashier) override;

    // --- goods on the counter ---
    // The customer at the counter begins its checkout: it becomes the customer served and its
    // goods are laid out.
    void BeginCheckout(CounterCustomer& customer);
    void GetBoughtItems();
    // Scans one laid-out item; anything else (an item already scanned, a unit elsewhere) is
    // ignored. True when it was scanned.
    bool CollectObject(GameObject& item);
    Cents BillCents() const { return billCents_; }
    Cents PendingProfitCents() const { return pendingProfitCents_; }
    int ScannedCount() const { return scannedCount_; }

    // --- payment ---
    // The customer holds out its banknote or card.
    void PaymentOffered(PaymentMethod method);
    // How a customer pays: cash three times in five; always cash in the checkout lesson until
    // the change lesson is over.
    static PaymentMethod ChoosePayment(float draw, bool cashOnly);
    // Whether the customer now at the counter must pay cash (the change lesson).
    bool CashOnly() const;
    bool PaymentOfferedNow() const { return offered_; }
    PaymentMethod OfferedMethod() const { return offeredMethod_; }
    void CollectCash();
    void CollectCard();
    void OkBtnCashCanvas();
    void OnEnterButtonPressed();
    void AutoGiveCashReturn();
    void AutoCorrectATM();
    // A payment was accepted and the customer has not left yet.
    bool SaleCompleting() const { return saleAccepted_; }

    // --- touches ---
    void HandleTouchInput();
    bool IsPlayerMoving() const;
    void ResetGlobalTouchCooldown() { lastGlobalTouchTime = 0; }
    static std::string FormatText(std::string text);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LayOut(core::ItemData& product);
    void LayOutWaiting();
    // A unit that cannot stand on the counter is billed as if it had been scanned.
    void BillUnlaid(core::ItemData& product);
    GameObject* FreeSlot() const;
    GameObject* TakeFromPool(const std::string& model, GameObject& slot);
    void ReturnToPool(GameObject* item);
    core::ItemData* ProductOf(core::itemsName name) const;
    float PriceToBill(const core::ItemData& product) const;
    // One unit into the bill and the sale's profit, shown on the counter screen.
    void Bill(const core::ItemData& product);
    bool CheckoutLessonRuns() const;
    void OfferPaymentWhenScanned();
    platform::Routine ScanLock();
    platform::Routine FlyToBag(Ref<GameObject> item);

    void TutorialCheckoutStep();
    void HideReturnButtonNow();
    void HandleCheckoutTouch();
    void HandleTap();
    static float TapTravel();
    bool DispatchTap(GameObject& hit);
    bool TouchOnInterface(platform::Vector2 point) const;

    void Refuse(const char* state);
    void ShowRefusal(std::string why);
    // Cash and profit of the sale in one step; the change given beyond what was due counts as
    // the day's other costs.
    void CommitSale(Cents excessChange);
    void ClearBill();
    platform::Routine FinishCash(bool changeGiven);
    platform::Routine WaitForPaymentComplete(bool extra);
    platform::Routine WaitForCollectObjectsByCashier(Ref<CounterCustomer> customer);
    void AfterPaymentSuccess();
    void UpdateEndDayControls();
    void HideScreenAwayFromCounter();
    bool SpendEnergyForAuto();

    Ref<CounterCustomer> cashierCustomer_;  // the customer the cashier is serving
    std::map<std::string, std::vector<Ref<GameObject>>> itemPools_;
    Ref<GameObject> poolParent_;
    std::vector<core::ItemData*> waitingGoods_;  // units with no free slot yet
    Cents billCents_ = 0;
    Cents pendingProfitCents_ = 0;
    int scannedCount_ = 0;
    bool offered_ = false;
    PaymentMethod offeredMethod_ = PaymentMethod::Cash;
    bool saleAccepted_ = false;
    platform::Vector2 touchStartPosition_;
    double touchStartTime_ = 0;
    bool isTouchValid_ = false;
    bool touchIgnored_ = false;
    platform::Vector2 lastTouchPosition_;
    platform::RoutineHandle hideRefusal_;
};

}  // namespace customers

#pragma once
// The laptop shop's cart: the lines in the order they were added, their total, one discount at
// a time (20 % for a video, 30 % for energy), buying, and the delivered boxes appearing in the
// delivery area. Buying writes every line's order before any cash is taken, so a failed write
// charges nothing; a delivery completes its order in the frame its boxes appear.
#include <string>
#include <vector>

#include "core/CurrencyManager.h"
#include "core/ItemData.h"
#include "core/ProductDetailUi.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"
#include "supply/CartItemDeatil.h"
#include "supply/OrderDeatils.h"

namespace supply {

class CartManager : public platform::Component {
public:
    static platform::Ref<CartManager> Instance;

    static constexpr float kVideoDiscount = 0.2f;
    static constexpr float kEnergyDiscount = 0.3f;
    static constexpr int kDiscountEnergy = 10;
    static constexpr int kVideoDiscountOption = 4;
    static constexpr float kNoticeSeconds = 2;
    static constexpr float kProductBoxInterval = 0.25f;
    static constexpr float kFurnitureBoxInterval = 0.01f;
    // Boxes of one delivery stand one above the other, so none appears inside another.
    static constexpr float kProductBoxStack = 0.4f;
    static constexpr float kFurnitureBoxStack = 0.9f;
    static constexpr const char* kWriteFailed = "The order could not be saved: nothing was charged";

    std::vector<platform::Ref<core::ProductDetailUi>> availableInCart;
    std::vector<platform::Ref<CartItemDeatil>> cartItemDeatil;
    std::string cartItemDeatilPrefab = "CartLine";
    platform::Ref<platform::GameObject> cartUiSpawnPosition;
    float cartLineStep = 88;  // a line's height and the gap below it
    float totalPrice = 0;
    platform::Ref<platform::Text> totalPriceText, discountPriceText, priceAfterDiscountText;
    platform::Ref<platform::Button> buyBtn, delBtn;
    platform::Ref<platform::GameObject> discountBtn, discountBtn1;
    platform::Ref<platform::GameObject> discountpanel;
    bool isDiscount = false, isDiscount30 = false;
    platform::Ref<platform::GameObject> NotEnoughCash;
    platform::Ref<platform::GameObject> ShopPAnel;
    platform::Ref<core::CurrencyManager> currencyManager;
    // The area on top of the delivery table: its centre and full size (the object's scale).
    platform::Ref<platform::GameObject> deleveriyPoint;
    platform::Vector3 cubeCenter, cubeSize, targetPoint;
    platform::Ref<platform::GameObject> firstObjectSpawnPosition;
    std::vector<core::ItemData> allRacksDetails;  // the furniture catalogue
    bool showhand = false;

    // --- the shop entries' buttons ---
    void EntryAdd(core::ProductDetailUi& entry);
    void EntryMinus(core::ProductDetailUi& entry);
    // The cart's line of the entry's product, or null: one line per product.
    CartItemDeatil* LineFor(core::ProductDetailUi& entry);
    void AddToCart(core::ProductDetailUi& entry);
    // The line leaves the cart (its entry is no longer in it).
    void RemoveLine(CartItemDeatil& line);

    // --- totals and discounts ---
    // Recounts the totals; the lines stand one below the other in the order they were added.
    void UpdateTotalPrice();
    // What buying costs now: the total less the one discount that applies.
    float PriceToPay() const;
    bool RewardDiscount();
    void WatchVideoDiscount();
    void EnergyDiscount();

    // --- buying ---
    // True when the lines became orders and were paid for.
    bool Buyitems();
    void ClearCArt();
    void HideNotEnoghCash();

    // Creates the boxes of an order (or a reward) in the delivery area, all in this frame; they
    // show one after another. A delivery of the front order completes it at once, and the boxes
    // lying in the store are saved with it. Returns the number of boxes made.
    int SpawnItem(core::itemsName myname, int count, bool isFurniture, const std::string& itemRacktype,
                  bool frontOrder = false);
    // A box of the product made at a point of the store (a reward's), falling onto what lies
    // below it; it joins the boxes lying in the store and the day's delivered goods at once.
    // Null when the product has no box.
    platform::GameObject* DropBox(core::itemsName product, platform::Vector3 at);
    void TutorialForFurniture();

    // Shared with the cart lines and the queue.
    static bool TutorialRunning();
    static bool TutorialLaptopStep();
    static void PlayClick();
    static int DayNumber();
    static void LogEvent(const std::string& name);
    const core::ItemData* FindFurniture(const std::string& name) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ArrangeLines();
    platform::Routine StartUp();
    platform::Routine ShowBoxes(std::vector<platform::Ref<platform::GameObject>> boxes, float interval);
    platform::Routine HideNoticeLater();
    platform::Vector3 DrawPoint() const;
    // The drawn point moved to the nearest spot of the drop area no box lies on, so a delivery
    // never lands on a box and slides off the table; when every spot is taken, squarely onto
    // the lowest pile.
    platform::Vector3 ClearDropPoint(platform::Vector3 drawn) const;
    platform::GameObject* MakeBox(const core::ItemData& item, platform::Vector3 at);
    void SetOffersShown(bool on);
    void Warn(const std::string& text);
};

}  // namespace supply

// The checkout's touch handler: in the counter view every frame a finger is down casts a ray
// that scans goods and takes the offered cash or card; elsewhere a quick tap uses what it hits.
// Scanning itself is here too.
#include <algorithm>
#include <cmath>

#include "customers/CheckoutManager.h"
#include "customers/CottonCandyManager.h"
#include "platform/Button.h"
#include "platform/Collider.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/PhysicsWorld.h"
#include "platform/UiFactory.h"
#include "platform/UiSystem.h"
#include "presentation/SoundManager.h"
#include "rewards/AdsManager.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ItemDetail.h"
#include "shopfloor/LevelManager.h"

namespace customers {

using namespace platform;
using presentation::SoundManager;
using shopfloor::LevelManager;

namespace {

// Without a physics world this reports a miss, so callers treat a scene that is not ready like a
// touch on nothing.
bool Hit(const Camera& camera, Vector2 point, float distance, LayerMask mask, RaycastHit& hit) {
    PhysicsWorld* physics = PhysicsWorld::Current();
    return physics && physics->Raycast(camera.ScreenPointToRay(point), distance, mask, hit);
}

}  // namespace

void CheckoutManager::HandleTouchInput() {
    const Input* input = Input::Current();
    // Both handlers below use Input::Current(), touch 0 and mainCamera without testing them again,
    // so these checks have to stay ahead of either call.
    if (!input || input->TouchCount() == 0 || !mainCamera) return;
    if (canCheckOut)
        HandleCheckoutTouch();
    else
        HandleTap();
}

// There is no tap logic here: each frame with the finger down casts again, so a finger dragged
// across the counter scans one item after another, paced by the lock in CollectObject.
void CheckoutManager::HandleCheckoutTouch() {
    const Touch touch = Input::Current()->GetTouch(0);
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) return;
    RaycastHit hit;
    if (!Hit(*mainCamera, touch.position, raycastDistance, layerMask, hit) || !hit.gameObject) return;
    GameObject& object = *hit.gameObject;
    if (object.tag == kTagProduct) {
        CollectObject(object);
    } else if (object.tag == kTagCash) {
        SoundManager::Play(&SoundManager::cashTray);
        // The finger may still be down next frame and this handler runs again then, so the cash is
        // hidden before it is collected.
        object.SetActive(false);
        CollectCash();
    } else if (object.tag == kTagCard) {
        SoundManager::Play(&SoundManager::cardMachine);
        object.SetActive(false);
        CollectCard();
    }
    // Any hit stamps the time, whatever its tag, while a miss has already returned. HandleTap
    // measures its cooldown from this stamp, so lifting the finger just after the counter view
    // ends does not count as a tap.
    lastGlobalTouchTime = Time::GameTime();
}

bool CheckoutManager::TouchOnInterface(Vector2 point) const {
    const UiSystem* ui = UiSystem::Current();
    return ui && ui->IsPointerOverElement(point, kMovementPanel);
}

bool CheckoutManager::IsPlayerMoving() const {
    const Input* input = Input::Current();
    if (!input) return false;
    // There is no dead zone on the axes: any value other than zero counts as moving. A touch
    // counts only when it shifted by more than 5 in this frame.
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
        if (input->GetAxis(axis) != 0) return true;
    if (input->TouchCount() > 0) {
        const Touch touch = input->GetTouch(0);
        if (touch.phase == TouchPhase::Moved && touch.deltaPosition.Magnitude() > 5) return true;
    }
    return false;
}

float CheckoutManager::TapTravel() {
    // The travel after which the interface takes a press for a drag: the same for the world.
    const UiSystem* ui = UiSystem::Current();
    return ui ? ui->dragThresholdPixels : kMaxTapDistance;
}

void CheckoutManager::HandleTap() {
    const Touch touch = Input::Current()->GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        touchIgnored_ = TouchOnInterface(touch.position);
        touchStartPosition_ = touch.position;
        touchStartTime_ = Time::GameTime();
        isTouchValid_ = !touchIgnored_ && !IsPointerOverUI && !IsPlayerMoving();
        return;
    }
    // A press that has moved is a look and stays one, wherever it ends: the check runs on
    // every frame, the frames the view turns included.
    if ((touch.position - touchStartPosition_).Magnitude() > TapTravel()) isTouchValid_ = false;
    if (touchIgnored_ || IsPointerOverUI || IsPlayerMoving()) return;
    if (touch.phase != TouchPhase::Ended || !isTouchValid_) return;
    isTouchValid_ = false;
    const double now = Time::GameTime();
    if (now - touchStartTime_ > kMaxTapDuration || now < lastGlobalTouchTime + globalTouchCooldown) return;
    RaycastHit hit;
    bool dispatched = true;  // a miss counts as a tap too
    if (Hit(*mainCamera, touch.position, raycastDistance, layerMask, hit) && hit.gameObject) {
        const auto* lm = LevelManager::Instance.Get();
        globalTouchCooldown = lm && lm->isTutorail ? 1.0 : 0.3;
        dispatched = DispatchTap(*hit.gameObject);
    }
    // A tap that did nothing (the laptop with a box in the hands) leaves the next one free.
    if (dispatched) lastGlobalTouchTime = now;
}

bool CheckoutManager::DispatchTap(GameObject& hit) {
    LevelManager* lm = LevelManager::Instance.Get();
    if (!lm) return false;
    const bool handsFree = lm->HandsEmpty();
    const double now = Time::GameTime();
    const std::string& tag = hit.tag;
    if (tag == LevelManager::kTagCheckout) {
        if (!isCashierInCounter && handsFree) lm->IntreactWithCheckout();
    } else if (tag == LevelManager::kTagLaptop || tag == LevelManager::kTagBoard) {
        if (!handsFree) return false;
        if (now - lastCallTime >= cooldown) {
            if (tag == LevelManager::kTagLaptop) {
                lm->OpenShop(false);
            } else if (lm->shopOpenCloseBtn) {
                // The board does what its button does.
                if (auto* button = lm->shopOpenCloseBtn->GetComponent<Button>()) button->Press();
            }
        }
        lastCallTime = now;
    } else if (tag == LevelManager::kTagBox) {
        if (!handsFree) return false;
        auto* box = hit.GetComponent<shopfloor::InteractableObject>();
        if (!box) {
            Log::Info("No InteractableObject component found on box: {}", hit.name);
            return false;
        }
        SoundManager::Play(&SoundManager::grab);
        box->isSelected = true;
        box->Interact();
        lm->ResetInteractions();
        lastCallTime = now;
    } else if (tag == LevelManager::kTagTrash) {
        if (handsFree) return false;
        lm->canTrash = true;
        lm->TrashObject();
    }
    return true;
}

bool CheckoutManager::CollectObject(GameObject& item) {
    HideReturnButtonNow();
    if (!isCashierInCounter)
        if (auto* ads = rewards::AdsManager::Instance.Get()) ads->HoldCountdown("counter", true);
    if (isCollecting) return false;
    // Only goods lying on the counter for this customer scan, and each of them once: a finger
    // held on an item flying to the bag must not bill it again.
    auto laid = std::find_if(itemsInCounter.begin(), itemsInCounter.end(),
                             [&](const Ref<GameObject>& r) { return r.Get() == &item; });
    if (laid == itemsInCounter.end()) return false;
    auto* detail = item.GetComponent<shopfloor::ItemDetail>();
    if (!detail || !detail->ItemData) return false;
    itemsInCounter.erase(laid);
    if (auto* collider = item.GetComponent<Collider>()) collider->SetEnabled(false);
    detail->isCheckOut = false;

    SoundManager::Play(&SoundManager::itemScan);
    UiFactory::Show(firstScrennofCheckoutTable, true);
    isCollecting = true;
    StartRoutine(ScanLock());
    --itemsInTray;
    ++scannedCount_;
    rewards::AdsManager::LogEventIfRunning(
        CheckoutLessonRuns() ? "user_pickitems_npc_" + std::to_string(countfortutoril) : "user_pickitems");

    Bill(*detail->ItemData);
    if (detail->highlightEffect) detail->highlightEffect->SetEnabled(false);
    UiFactory::Show(detail->handAnim, false);
    StartRoutine(FlyToBag(&item));
    LayOutWaiting();
    if (itemsInTray == 0) OfferPaymentWhenScanned();
    if (changeDrawer && changeDrawer->givingText) changeDrawer->givingText->color = Color::White();
    return true;
}

void CheckoutManager::Bill(const core::ItemData& product) {
    const Cents billed = PaymentRules::ToCents(PriceToBill(product));
    billCents_ += billed;
    // The sale's profit grows with what is billed and is counted once the payment is taken.
    // A cotton candy is half of the bottle it was spun from, so it costs half the bottle.
    const double cost = product.iscartItem ? product.cost / CottonCandyManager::kCandiesPerBottle : product.cost;
    pendingProfitCents_ += billed - PaymentRules::ToCents(cost);
    totalPrice = PaymentRules::FromCents(billCents_);
    if (nameTxt) nameTxt->text = FormatText(std::string(core::ItemsNameText(product.itemName)));
    if (scannedPicture) {
        scannedPicture->sprite = product.ItemImage;
        UiFactory::Show(&scannedPicture->gameObject(), true);
    }
    // What this unit was billed at, which in the checkout lesson is not the shelf's price.
    if (priceTxt) priceTxt->text = "$ " + PaymentRules::BillText(billed);
    if (totalPriceTxt) totalPriceTxt->text = "$ " + PaymentRules::BillText(billCents_);
    if (cardTerminal) cardTerminal->givingAmountStringforCard = PaymentRules::BillText(billCents_);
}

// While the checkout lesson runs and ChangeTutorial is still 0, the product's own price is
// ignored: the bill takes kTutorialItemPrice or nothing, and nothing as well when there is no
// level manager.
float CheckoutManager::PriceToBill(const core::ItemData& product) const {
    if (CheckoutLessonRuns() && Prefs::Current().GetInt("ChangeTutorial") == 0) {
        const auto* lm = LevelManager::Instance.Get();
        return lm && lm->isTutorial2Customer ? kTutorialItemPrice : 0.0f;
    }
    return product.price;
}

Routine CheckoutManager::ScanLock() {
    co_await WaitSeconds(kScanLock);
    isCollecting = false;
    HideReturnButtonNow();
}

Routine CheckoutManager::FlyToBag(Ref<GameObject> item) {
    item->SetParent(nullptr);
    const Vector3 from = item->Position();
    const Quaternion turn = item->Rotation();
    // Without a full bag to aim at, the item hops in place and lands where it started.
    const Vector3 to = bagFullCounter ? bagFullCounter->Position() : from;
    // The item can disappear between frames, so the reference is tested before each step; the bags
    // are still swapped afterwards.
    for (float t = 0; t < kBagFlightSeconds && item; t += Time::DeltaTime()) {
        const float f = t / kBagFlightSeconds;
        Vector3 at = Lerp(from, to, f);
        // Adds an arc to the straight path: zero at both ends and half a unit at the middle, where
        // f is 0.5 and the sine is 1.
        at.y += 0.5f * std::sin(3.14159265f * f);
        item->SetPosition(at);
        item->SetRotation(Slerp(turn, Quaternion::Identity(), f));
        co_await NextFrame();
    }
    UiFactory::Show(bagFullCounter, true);
    UiFactory::Show(bagEmptyCounter, false);
    if (item) {
        // The loop ends before f is applied at 1, so the item is put exactly on the target before
        // it goes back to the pool.
        item->SetPosition(to);
        ReturnToPool(item.Get());
    }
}

}  // namespace customers

/*
 * Offers the free delivery in an endless timed cycle and turns an accepted offer into a trip of
 * the character. The button handler checks the connection and makes a trial choice before asking
 * for the video; RewardDeleviryBoy then chooses again, and SelectItem builds the box and hands it
 * over. The cycle and the reward share isHired, which UpdateHired derives from the pause and the
 * character's phase, so it has to be called after either changes. CharacterGone closes the loop
 * when the character has left.
 */
#include "supply/DeleviryManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/GameManager.h"
#include "core/StoredValue.h"
#include "customers/CheckoutCounter.h"
#include "customers/Shop_Items_Manger.h"
#include "day/DayLog.h"
#include "platform/AdNetwork.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/UiFactory.h"
#include "platform/WorldState.h"
#include "rewards/AdsManager.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ObjectCountinBox.h"
#include "shopfloor/PlacedItemManager.h"
#include "shopfloor/ShelfDetails.h"
#include "shopfloor/TrackableObject.h"
#include "supply/DeleiveryBoy.h"

namespace supply {

using namespace platform;
using shopfloor::ShelfDetails;

Ref<DeleviryManager> DeleviryManager::instance;

namespace {

WorldState::Json DeliverySection(Engine&) {
    const DeleviryManager* manager = DeleviryManager::instance.Get();
    return manager ? manager->State() : WorldState::Json();
}

// The constant exists for its initializer, which registers the section during static
// initialization; the manager is looked up at each report, so it may be created later or be gone.
[[maybe_unused]] const bool kDeliveryReported = WorldState::Add("delivery", DeliverySection);

bool Shown(const Ref<GameObject>& object) {
    return object && object->ActiveSelf();
}

}  // namespace

void DeleviryManager::Awake() {
    instance = this;
}

void DeleviryManager::OnDestroy() {
    // Cleared only by the current holder, so destroying an older manager does not wipe out a newer
    // one that has taken its place.
    if (instance.Get() == this) instance = nullptr;
}

void DeleviryManager::Start() {
    // A player who has played before gets the offer from the next start on; the level-up rule
    // (a level of 2 with an empty shelf) switches it on as well, and the cycle reads the flag
    // again at every round, so that takes effect within the session.
    ShowOffer(false);
    if (!core::StoredValue::Bool(kEnabledKey) && core::StoredValue::Int("sessionCount", 0) > 0)
        core::StoredValue::SetBool(kEnabledKey, true);
    StartRoutine(StartdeleviryManage());
}

// ---- the offer ----

bool DeleviryManager::OfferAllowed() const {
    // A missing checkout counter counts as not busy, while a missing game manager forbids the
    // offer.
    const core::GameManager* game = core::GameManager::Instance.Get();
    const customers::CheckoutCounter* checkout = customers::CheckoutCounter::Find();
    return firstSessionDeleviry1 && game && game->shopLevelNo >= kLowestLevel && !(checkout && checkout->CanCheckOut()) &&
           !isHired;
}

void DeleviryManager::ShowOffer(bool shown) {
    UiFactory::Show(delevieryBtn, shown);
}

Routine DeleviryManager::StartdeleviryManage() {
    // One round is the 2 s delay and then 61 one-second ticks, as 60 down to 0 are all shown. The
    // countdown runs even when the offer is not allowed, so the button can appear partway through
    // with less than a minute left.
    for (;;) {
        co_await WaitSeconds(kCycleDelay);
        firstSessionDeleviry1 = core::StoredValue::Bool(kEnabledKey);
        secondsLeft = kOfferSeconds;
        if (auto* shop = customers::Shop_Items_Manger::Instance.Get()) shop->DropMissingShelves();
        UpdateHired();
        ShowOffer(OfferAllowed());
        while (secondsLeft >= 0) {
            // 60 gives "01:00" and 59 gives "00:59".
            if (timerText) timerText->text = fmt::format("{:02}:{:02}", secondsLeft / 60, secondsLeft % 60);
            co_await WaitSeconds(1);
            // Conditions are read again every fifth tick, so a button can stay up to about 5 s
            // after they change. The counter is not reset between rounds: 61 ticks leave it at 1.
            if (++ignore2 >= kTicksPerCheck) {
                ignore2 = 0;
                firstSessionDeleviry1 = core::StoredValue::Bool(kEnabledKey);
                UpdateHired();
                ShowOffer(OfferAllowed());
            }
            --secondsLeft;
        }
        ShowOffer(false);
        if (timerText) timerText->text = "00:00";
    }
}

void DeleviryManager::watchVideoDeleviryBoy() {
    const AdNetwork* network = Engine::CurrentSystem<AdNetwork>();
    if (!network || !network->Reachable()) {
        ShowNotice(kNoInternet);
        return;
    }
    // A trial without a draw, so pressing the button does not use up the game's random stream; the
    // product that comes is chosen after the video.
    const Choice choice = Choose(false);
    if (!choice.product) {
        // Said before any video: a video that could bring nothing would be watched for nothing.
        ShowNotice(choice.emptyShelf ? kNothingFits : kNoSpace);
        return;
    }
    if (auto* ads = core::Reach(rewards::AdsManager::Instance, "ad manager")) ads->ShowRewardedAd(kVideoOffer);
}

void DeleviryManager::ShowNotice(const char* message) {
    Log::Info("Delivery service: {}", message);
    if (noticeText) noticeText->text = message;
    UiFactory::Show(noSpaceAvailbale, true);
    // The previous hide is stopped first; otherwise a notice shown 1 s after another would vanish
    // after 0.5 s instead of 1.5 s.
    noticeHide_.Stop();
    noticeHide_ = StartRoutine(WaitnoSpacehide());
}

Routine DeleviryManager::WaitnoSpacehide() {
    co_await WaitSeconds(kNoticeSeconds);
    UiFactory::Show(noSpaceAvailbale, false);
}

// ---- the choice ----

std::vector<core::ItemData*> DeleviryManager::Fitting(const ShelfDetails& shelf, std::vector<core::ItemData>& catalogue,
                                                     int licensed) {
    std::vector<core::ItemData*> fitting;
    // The clamp keeps the loop inside the catalogue: 12 licensed of 8 entries gives 8, and a
    // negative number gives 0 rather than a huge unsigned value.
    const size_t owned = static_cast<size_t>(std::clamp(licensed, 0, static_cast<int>(catalogue.size())));
    for (size_t i = 0; i < owned; ++i) {
        core::ItemData& product = catalogue[i];
        // A product without a box template is passed over because SelectItem needs one to create
        // the delivery.
        if (product.isFurniture || product.isDecorItem || product.iscartItem || product.boxPrefab.empty()) continue;
        if (shelf.CheckAccepts(product) == shopfloor::ShelfRefusal::None && shelf.Capacity(product) > 0)
            fitting.push_back(&product);
    }
    // These pointers refer into the caller's catalogue and hold only while that vector is not
    // resized.
    return fitting;
}

DeleviryManager::Choice DeleviryManager::Choose(bool draw) const {
    Choice choice;
    auto* shop = core::Reach(customers::Shop_Items_Manger::Instance, "shop stock lists");
    auto* game = core::Reach(core::GameManager::Instance, "game manager");
    if (!shop || !game) return choice;
    shop->DropMissingShelves();
    const int licensed = core::GameManager::UnlockedItemsFor(core::StoredValue::Int("LicenseCount", 0));
    for (const auto& ref : shop->shelfDetails) {
        ShelfDetails* shelf = ref.Get();
        if (!shelf || shelf->iscart || !shelf->IsEmpty()) continue;
        // Set before the fit is tested, so a result without a product still tells "no empty shelf"
        // from "nothing fits", which pick different notices.
        choice.emptyShelf = true;
        const std::vector<core::ItemData*> fitting = Fitting(*shelf, game->itemData, licensed);
        if (fitting.empty()) continue;
        choice.shelf = shelf;
        const int pick = draw ? Random::Range(0, static_cast<int>(fitting.size())) : 0;
        choice.product = fitting[static_cast<size_t>(pick)];
        return choice;
    }
    return choice;
}

// ---- the call ----

bool DeleviryManager::RewardDeleviryBoy() {
    if (CharacterOut()) {
        Log::Warning("Delivery service: the character is still out; one comes at a time");
        return false;
    }
    if (!deleviryBoy) {
        core::ReportMissingPart("delivery character");
        return false;
    }
    // Chosen afresh, since shelves may have been filled or emptied while the video played.
    const Choice choice = Choose(true);
    if (!choice.product) {
        Log::Info("Delivery service: every shelf was filled meanwhile; nobody comes");
        return false;
    }
    ShowOffer(false);
    // SelectItem reads shelfDetail, so it is stored before the call. The pause starts only once
    // the box is made: a failed delivery costs no waiting time.
    shelfDetail = choice.shelf;
    itemRacktype = choice.shelf->itemRackType;
    if (!SelectItem(*choice.product)) return false;
    pausing_ = true;
    StartRoutine(WaitforAgainHore());
    UpdateHired();
    return true;
}

Routine DeleviryManager::WaitforAgainHore() {
    // The 30 s run from the call, not from the character's return. If it is still out when they
    // end, isHired stays true until CharacterGone.
    co_await WaitSeconds(kPauseSeconds);
    pausing_ = false;
    UpdateHired();
}

// Expects deleviryBoy and shelfDetail to be set, as RewardDeleviryBoy ensures. SetOut comes near
// the end, when the box is complete and saved, because it makes the character count as out.
bool DeleviryManager::SelectItem(core::ItemData& product) {
    GameObject* hands = deleviryBoxHands ? deleviryBoxHands.Get() : &deleviryBoy->gameObject();
    GameObject* box = engine().Instantiate(product.boxPrefab, hands->Position(), hands->Rotation());
    auto* interactable = box ? box->GetComponent<shopfloor::InteractableObject>() : nullptr;
    auto* goods = box ? box->GetComponentInChildren<shopfloor::ObjectCountinBox>(true) : nullptr;
    if (!interactable || !goods) {
        Log::Error("Delivery service: no box template '{}'", product.boxPrefab);
        // A template lacking either component is destroyed again, so no unusable box is left in
        // the store.
        if (box) engine().Destroy(box);
        return false;
    }
    box->name = DeleiveryBoy::kBoxName;
    interactable->delivered = true;
    // In the character's hands the box is nobody else's to take.
    interactable->isPickedByRestocker = true;
    interactable->SetCarried(true);
    // Colliders stay off while the box is carried; PutDownRest turns them on again if it ends up
    // on the table.
    for (auto* shape : box->GetComponentsInChildren<Collider>(true)) shape->SetEnabled(false);
    box->SetParent(hands, false);
    box->localPosition = Vector3::Zero();
    box->localRotation = Quaternion::Identity();
    objSpawned = box;
    objectCountinBox = goods;
    // The box is the store's from now on, saved as any box is: a restart while the character is
    // out finds it where the character would have left the rest.
    if (auto* tracked = box->GetComponent<shopfloor::TrackableObject>()) {
        if (tracked->savedName.empty()) tracked->savedName = product.boxPrefab;
        tracked->savedPosition = deleviryBoy->deliveryArea;
        if (auto* placed = shopfloor::PlacedItemManager::Instance.Get()) {
            // Registered before saving, so this save already includes the new box.
            placed->Register(*tracked);
            placed->SavePlacedItems();
        }
    }
    // The whole box counts as delivered now, whether its units later reach the shelf or the table.
    day::DayLog::UnitsDelivered(goods->itemCount);
    deleviryBoy->SetOut(*shelfDetail, *interactable);
    if (auto* ads = rewards::AdsManager::Instance.Get()) UiFactory::Show(ads->LoadingAdPanel, false);
    Log::Info("Delivery service: {} units of {} for shelf {}", goods->itemCount, core::ItemsNameText(product.itemName),
              shelfDetail->myUniqueId);
    return true;
}

bool DeleviryManager::CharacterOut() const {
    return deleviryBoy && deleviryBoy->Out();
}

void DeleviryManager::CharacterGone() {
    objSpawned = nullptr;
    objectCountinBox = nullptr;
    UpdateHired();
}

void DeleviryManager::UpdateHired() {
    isHired = pausing_ || CharacterOut();
}

// Absent parts are reported as JSON null, or "absent" for the character. The box is read through
// the character, so it drops out of the report once it has been put down.
nlohmann::ordered_json DeleviryManager::State() const {
    using Json = nlohmann::ordered_json;
    const DeleiveryBoy* boy = deleviryBoy.Get();
    const shopfloor::InteractableObject* box = boy ? boy->Box() : nullptr;
    const shopfloor::ObjectCountinBox* goods = box ? box->objectCountinBox.Get() : nullptr;
    const core::ItemData* product = goods ? goods->itemDataList : nullptr;
    const ShelfDetails* shelf = boy && boy->Out() ? boy->shelf.Get() : nullptr;
    return {{"offer",
             {{"shown", Shown(delevieryBtn)},
              {"timer", timerText ? Json(timerText->text) : Json()},
              {"paused", isHired},
              {"notice", Shown(noSpaceAvailbale) && noticeText ? Json(noticeText->text) : Json()}}},
            {"character",
             {{"state", boy ? DeleiveryBoy::PhaseName(boy->phase) : "absent"},
              {"shelf", shelf ? Json(shelf->gameObject().name) : Json()}}},
            {"box",
             box ? Json{{"name", box->gameObject().name},
                        {"product", product ? Json(std::string(core::ItemsNameText(product->itemName))) : Json()},
                        {"count", goods ? goods->itemCount : 0}}
                 : Json()}};
}

}  // namespace supply

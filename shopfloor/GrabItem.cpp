/*
 * Runs what the player's hands do with a box: carrying it, opening and closing it, moving units
 * between it and a shelf, and throwing or trashing it. itemInHand names the box from the moment of
 * the grab, while itemIsInHand turns true only once the flight to the hand has ended. Changes of
 * ownership happen at once and the flights are routines that follow, so each flight checks after
 * every wait that its object still belongs where it is heading. Buttons, warnings and the price
 * panel are reached through the level manager, and callers cope with its absence.
 */
#include "shopfloor/GrabItem.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "core/ItemsName.h"
#include "core/StoredValue.h"
#include "customers/ShopStock.h"
#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/UiFactory.h"
#include "presentation/SoundManager.h"
#include "presentation/Vibration.h"
#include "rewards/AdsManager.h"
#include "shopfloor/FurniturePlacement.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/ObjectCountinBox.h"
#include "tutorial/Tutorial.h"

namespace shopfloor {

using platform::GameObject;
using platform::Log;
using platform::Quaternion;
using platform::Ref;
using platform::Vector3;
using Clip = presentation::SoundManager::Clip;

platform::Ref<GrabItem> GrabItem::instance;

namespace {

void Show(const Ref<GameObject>& object, bool on) {
    platform::UiFactory::Show(object, on);
}

void Play(Clip presentation::SoundManager::*clip) {
    presentation::SoundManager::Play(clip);
}

void LogEvent(std::string_view name) {
    rewards::AdsManager::LogEventIfRunning(name);
}

void Vibrate() {
    if (auto* vibration = presentation::Vibration::Instance.Get())
        vibration->Vibrate(GrabItem::kVibrateMilliseconds);
}

bool Tutorial() {
    return tutorial::TutorialProgress::IsRunning();
}

// The scene's tutorial guide, if it has one (a finished tutorial ignores what it is told).
tutorial::Tutorial* Guide() {
    return tutorial::Tutorial::Insatnce.Get();
}

}  // namespace

void GrabItem::Awake() {
    instance = this;
}

void GrabItem::OnDestroy() {
    // Clears the shared reference only if it still names this object, so a newer pair of hands
    // stays published.
    if (instance == this) instance = nullptr;
}

void GrabItem::Start() {
    // The kid hand and its location, where set, take the place of the ordinary ones. After this
    // method neither hand nor locationForItemInhand is null: the hand falls back to this object
    // and the location to the hand.
    if (kidHand) {
        hand = kidHand;
        kidHand->SetActive(true);
    }
    if (kidLocationForItemInhand) locationForItemInhand = kidLocationForItemInhand;
    if (!hand) {
        Log::Error("The hands have no hand object; boxes are carried at the player");
        hand = &gameObject();
    }
    if (!locationForItemInhand) locationForItemInhand = hand;
}

// --- carrying ---

void GrabItem::Grab(InteractableObject& box) {
    // A different box still in hand is hidden, not dropped. Changing itemInHand also ends a flight
    // of the old box, because Carry compares the two on every frame.
    if (itemInHand && itemInHand != &box.gameObject()) itemInHand->SetActive(false);
    itemInHand = &box.gameObject();
    itemIsInHand = false;
    interactableObject1 = &box;
    carry_.Stop();
    carry_ = StartRoutine(Carry(&box.gameObject()));
}

platform::Routine GrabItem::Carry(Ref<GameObject> box) {
    // The end rotation is read once, while the target position is read again on each frame because
    // the hand moves with the player.
    auto* held = box->GetComponent<InteractableObject>();
    const Quaternion endRotation = held ? held->rotationOfItemInHand : Quaternion::Identity();
    box->SetParent(hand.Get(), true);
    // The start pose is taken after the new parent is set, since the local rotation and scale
    // blended below are relative to the hand.
    const Vector3 startPosition = box->Position();
    const Quaternion startRotation = box->localRotation;
    const Vector3 startScale = box->localScale;
    float progress = 0;
    while (progress < 1) {
        // During a wait the box may have been destroyed, thrown or replaced by another; the flight
        // then ends without touching it.
        if (!box || !hand || !locationForItemInhand || itemInHand != box) co_return;
        box->SetPosition(platform::Lerp(startPosition, locationForItemInhand->Position(), progress));
        box->localRotation = platform::Slerp(startRotation, endRotation, progress);
        box->localScale = platform::Lerp(startScale, Vector3::One() * kHeldScale, progress);
        co_await platform::NextFrame();
        // The flight lasts about 1 / kCarrySpeed seconds: a speed of 4 would take a quarter of a
        // second.
        progress += platform::Time::DeltaTime() * kCarrySpeed;
    }
    // The loop ends without drawing the pose at progress 1, so HoldItemInHand sets the exact final
    // one.
    if (box && itemInHand == box) HoldItemInHand();
}

void GrabItem::HoldItemInHand() {
    // Sets the complete held pose by itself, so it does not depend on how far a flight got. The
    // throw button stays hidden during the tutorial.
    GameObject* box = itemInHand.Get();
    if (!box) return;
    auto* held = box->GetComponent<InteractableObject>();
    box->SetParent(hand.Get(), true);
    if (locationForItemInhand) box->SetPosition(locationForItemInhand->Position());
    box->localRotation = held ? held->rotationOfItemInHand : Quaternion::Identity();
    box->localScale = Vector3::One() * kHeldScale;
    itemIsInHand = true;
    if (!Tutorial()) Show(throwBtn, true);
}

InteractableObject* GrabItem::HeldBox() const {
    return itemInHand ? itemInHand->GetComponent<InteractableObject>() : nullptr;
}

ObjectCountinBox* GrabItem::HeldGoods() const {
    // The box's own link to its goods comes first; the search through the children serves boxes
    // where that link is not set.
    if (auto* box = HeldBox(); box && box->objectCountinBox) return box->objectCountinBox.Get();
    return itemInHand ? itemInHand->GetComponentInChildren<ObjectCountinBox>(true) : nullptr;
}

void GrabItem::EmptyHands() {
    // Stops the flight before the references go. This only forgets the box; callers must keep
    // their own pointer to throw or trash it afterwards.
    carry_.Stop();
    itemInHand = nullptr;
    itemIsInHand = false;
    interactableObject1 = nullptr;
}

CarriedBox GrabItem::Carried() const {
    // A snapshot for callers: with empty hands the object is null and the other fields keep their
    // defaults. The units are those last counted, as nothing is recounted here.
    CarriedBox carried;
    carried.object = itemInHand.Get();
    if (!carried.object) return carried;
    if (auto* box = HeldBox()) {
        carried.open = box->isopen;
        carried.furniture = box->isFurniture;
    }
    if (auto* goods = HeldGoods()) {
        carried.product = goods->itemDataList;
        carried.units = goods->itemCount;
    }
    return carried;
}

// --- pick-up cool-down ---

bool GrabItem::PassCooltime(InteractableObject& box) {
    // Refusals are counted on the box itself. The try that reaches the limit ends the cool-down
    // but is still refused, so the next one passes.
    if (!cooltime) return true;
    // A player who keeps trying is not made to wait out every second.
    if (++box.c >= kRefusalsBeforeRelease) {
        box.c = 0;
        ClearCooltime();
    }
    return false;
}

void GrabItem::StartCooltime() {
    cooltime = true;
    // Stops the earlier timer first; otherwise it could end the new cool-down too soon.
    cooltimeReset_.Stop();
    cooltimeReset_ = StartRoutine(CooltimeReset());
}

void GrabItem::ClearCooltime() {
    cooltime = false;
    cooltimeReset_.Stop();
}

platform::Routine GrabItem::CooltimeReset() {
    co_await platform::WaitSeconds(kCooltimeSeconds);
    cooltime = false;
}

// --- the box buttons ---

void GrabItem::OpenHeld() {
    InteractableObject* box = HeldBox();
    if (!box) return;
    Play(&presentation::SoundManager::open);
    // A furniture box is handed to the placement part and is never opened here, so its buttons
    // stay as they are. For goods the open and close buttons swap, except that the tutorial keeps
    // the close button hidden.
    if (box->isFurniture) {
        if (FurniturePlacement* placement = FurniturePlacement::Find()) placement->Unpack(*box);
    } else {
        box->Open();
        Show(openbtn, false);
        if (!Tutorial()) Show(closebtn, true);
    }
    LogEvent("open_box");
}

void GrabItem::CloseHeld() {
    InteractableObject* box = HeldBox();
    if (!box || box->isFurniture) return;
    Play(&presentation::SoundManager::close);
    box->Close();
    Show(openbtn, true);
    Show(closebtn, false);
    LogEvent("close_box");
}

LevelManager* GrabItem::Controller() {
    return core::Reach(LevelManager::Instance, "interaction controller");
}

void GrabItem::Warn(std::string_view text) const {
    // Without a level manager the warning still reaches the log.
    if (LevelManager* controller = Controller())
        controller->ShowWarning(text);
    else
        Log::Info("{}", text);
}

GrabItem::PlaceResult GrabItem::PlaceOne(ShelfDetails* shelf) {
    // The place button repeats while held. PlaceUnit asks to stop that when the box has no goods
    // part, no product, a shut lid or no units left; a missing shelf or a shelf's refusal does not
    // set the flag.
    PlaceResult result = PlaceUnit(shelf);
    if (result.stopHolding)
        if (LevelManager* controller = Controller()) controller->ReleasePlaceButton();
    return result;
}

GrabItem::PlaceResult GrabItem::PlaceUnit(ShelfDetails* shelf) {
    PlaceResult result;
    // Any attempt to place ends the pick-up cool-down, even one that places nothing.
    ClearCooltime();
    if (!itemInHand) return result;
    ObjectCountinBox* goods = HeldGoods();
    if (!goods) {
        result.stopHolding = true;
        return result;
    }
    core::ItemData* product = goods->itemDataList;
    if (!product) {
        Log::Warning("The box in hand holds no product");
        result.stopHolding = true;
        return result;
    }
    if (!shelf) {
        Log::Warning("Nothing to place {} on: no shelf is aimed at", core::ItemsNameText(product->itemName));
        return result;
    }
    // The place button only shows for an open box, but a held button may still repeat after
    // the lid went shut: nothing leaves a closed box.
    if (InteractableObject* box = HeldBox(); box && !box->isopen && !box->isFurniture) {
        Warn(kBoxClosed);
        result.stopHolding = true;
        return result;
    }
    // Counts afresh so that the empty test below reflects the units still in the box.
    goods->Recount();
    if (!goods->HasUnits()) {
        result.stopHolding = true;
        if (tutorial::Tutorial* guide = Guide()) guide->BoxFoundEmpty();
        // An empty box whose product has no stored price opens the price panel for this shelf;
        // cart items are left out.
        if (!platform::Prefs::Current().HasKey(core::PriceKey(product->itemName)) && !product->iscartItem)
            if (LevelManager* controller = Controller()) controller->OpenPricePanel(*shelf);
        if (shelf->iscart && !core::StoredValue::Bool(kCartHintsKey)) {
            // The tutorial guide will be told here to turn to the cotton candy machine and drop
            // the open-box hint.
            core::StoredValue::SetBool(kCartHintsKey, true);
        }
        Warn(kBoxEmpty);
        return result;
    }

    GameObject* unit = goods->FirstUnit();
    // The shelf decides: it takes the unit into a slot or gives a refusal. From here on the slot
    // is expected to be the unit's parent, and the flight below stops if it is not.
    ShelfPlacement placement = shelf->PlaceUnit(*unit, *product);
    result.refusal = placement.refusal;
    // The event name ends in the day count, with a negative value raised to 0: a stored 3 gives
    // "_day3" and -1 gives "_day0".
    if (placement.firstUnit)
        LogEvent(std::string("placeitem_") + std::string(core::ItemsNameText(product->itemName)) + "_day" +
                 std::to_string(std::max(0, core::StoredValue::Int(kDayCountKey, 0))));
    if (!placement.Placed()) {
        Warn(ShelfRefusalMessage(placement.refusal));
        if (tutorial::Tutorial* guide = Guide()) guide->PlacementRefused();
        return result;
    }
    if (placement.firstUnit)
        if (tutorial::Tutorial* guide = Guide()) guide->FirstUnitPlaced();
    result.placed = true;
    // The unit has left the box, so the count is renewed before the rest are arranged and the
    // delayed check for an empty box starts.
    goods->Recount();
    Play(&presentation::SoundManager::placeItem);
    Vibrate();
    goods->ArrangeUnits();
    // Each placed unit starts its own check. When several find the box empty, the first to run
    // writes the key and the later ones take the branch for a key that exists.
    StartRoutine(waitforPlacement(goods, product, shelf));
    StartRoutine(MoveItemtoPosition(unit, placement.slot));
    if (customers::ShopStock* stock = customers::ShopStock::Find()) stock->CheckAvailableItemsInShop();
    return result;
}

platform::Routine GrabItem::MoveItemtoPosition(Ref<GameObject> unit, Ref<GameObject> slot) {
    // The unit already hangs under the slot, so its local position is its offset from the slot and
    // the flight ends at zero.
    const Vector3 start = unit->localPosition;
    const Quaternion startRotation = unit->localRotation;
    float elapsed = 0;
    while (elapsed < kUnitFlightSeconds) {
        // Taken off the shelf again before it landed: the new owner moves it now.
        if (!unit || !slot || unit->Parent() != slot.Get()) co_return;
        // Half way through, t is 0.5: half the offset remains and the sine is 1, so the unit is
        // lifted by the full kUnitFlightArc. At both ends the lift is 0.
        float t = elapsed / kUnitFlightSeconds;
        unit->localPosition = start + (Vector3::Zero() - start) * platform::mathf::Clamp01(t) +
                              Vector3::Up() * (std::sin(std::numbers::pi_v<float> * t) * kUnitFlightArc);
        unit->localRotation = platform::Slerp(startRotation, Quaternion::Identity(), t);
        co_await platform::NextFrame();
        elapsed += platform::Time::DeltaTime();
    }
    // The same test again, because the last wait may have seen the unit removed or destroyed.
    if (!unit || !slot || unit->Parent() != slot.Get()) co_return;
    unit->localPosition = Vector3::Zero();
    unit->localRotation = Quaternion::Identity();
    // The unit joins the rack layer only after landing.
    SetUnitLayer(*unit, kRackLayer);
    TrashIfAimed();
}

void GrabItem::TrashIfAimed() {
    // Runs when a unit's flight ends, so the last unit out of a box held over the can sends the
    // box after it. A held object without a goods part passes the test below as well.
    if (!itemInHand) return;
    // Only an emptied box goes into the can by itself. One that still holds goods waits for
    // the trash button, which warns that they go with it.
    if (ObjectCountinBox* goods = HeldGoods()) {
        goods->Recount();
        if (goods->HasUnits()) return;
    }
    LevelManager* controller = Controller();
    if (!controller || !controller->canTrash) return;
    // The trash button's own path: the flight into the can, its sound, the tutorial's block.
    controller->TrashObject();
}

platform::Routine GrabItem::waitforPlacement(Ref<ObjectCountinBox> goods, core::ItemData* product,
                                             Ref<ShelfDetails> shelf) {
    // The wait gives the remaining units time to follow before the box is judged.
    co_await platform::WaitSeconds(kEmptyBoxCheckDelay);
    // A box trashed or thrown away within the second is judged by what it held then.
    if (goods && goods->HasUnits()) co_return;
    const std::string key =
        std::string(kPricePanelShownPrefix) + std::string(core::ItemsNameText(product->itemName));
    auto& prefs = platform::Prefs::Current();
    // The key marks products whose box has been emptied before, so the panel opens on the first
    // such occasion and afterwards only when the tutorial waits for a second price.
    if (prefs.HasKey(key)) {
        // The tutorial's delivered goods were priced before: its last step asks for the price
        // again, and the set-price control stays hidden while the tutorial runs.
        if (tutorial::Tutorial* guide = Guide(); guide && guide->WaitsForSecondPrice() && shelf)
            if (LevelManager* controller = Controller()) controller->OpenPricePanel(*shelf);
        co_return;
    }
    if (tutorial::Tutorial* guide = Guide()) guide->BoxEmptied();
    if (!product->iscartItem && shelf)
        if (LevelManager* controller = Controller()) controller->OpenPricePanel(*shelf);
    // Only the presence of the key is tested above, so the value 0 has no meaning of its own here.
    prefs.SetFloat(key, 0);
}

bool GrabItem::ReturnOne(ShelfDetails* shelf) {
    // Releases the place button first, so that a held one cannot put the unit straight back on the
    // shelf.
    if (LevelManager* controller = Controller()) controller->ReleasePlaceButton();
    ObjectCountinBox* goods = HeldGoods();
    if (!goods || !goods->itemDataList || !shelf) return false;
    if (InteractableObject* box = HeldBox(); box && !box->isopen) return false;
    goods->Recount();
    // The box must have room and the shelf must hold the same product, which keeps a box to one
    // kind of goods.
    if (goods->IsFull() || !shelf->Holds(goods->itemDataList->itemName)) return false;
    GameObject* unit = shelf->TakeTopUnit();
    if (!unit) return false;
    // The new parent must be set before FlyBack starts, because the flight stops as soon as the
    // unit is not under the goods object.
    unit->SetParent(&goods->gameObject(), true);
    goods->Recount();
    // The collider is switched off while the unit lies in the box.
    if (auto* box = unit->GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
    Vibrate();
    StartRoutine(FlyBack(unit, goods));
    if (customers::ShopStock* stock = customers::ShopStock::Find()) stock->CheckAvailableItemsInShop();
    return true;
}

// The unit flies to the place the box's grid gives it, so it lands where it then stays.
platform::Routine GrabItem::FlyBack(Ref<GameObject> unit, Ref<ObjectCountinBox> goods) {
    SetUnitLayer(*unit, kBoxUnitLayer);
    const Vector3 start = unit->localPosition;
    const Quaternion startRotation = unit->localRotation;
    float progress = 0;
    while (progress < 1) {
        if (!unit || !goods || unit->Parent() != &goods->gameObject()) co_return;
        // Worked out on each frame, since the unit's index among its siblings can change while
        // others come and go. Without a grid the unit heads for the goods object's origin.
        const Vector3 end =
            goods->_GridLayout3D ? goods->_GridLayout3D->SlotPosition(unit->SiblingIndex()) : Vector3::Zero();
        unit->localPosition = platform::Lerp(start, end, progress);
        unit->localRotation = platform::Slerp(startRotation, Quaternion::Identity(), progress);
        co_await platform::NextFrame();
        progress += platform::Time::DeltaTime() * kReturnSpeed;
    }
    if (!unit || !goods || unit->Parent() != &goods->gameObject()) co_return;
    unit->localRotation = Quaternion::Euler(goods->myRotaion);
    unit->localScale = goods->scale;
    TrashIfAimed();
    if (goods) goods->ArrangeUnits();
}

bool GrabItem::ThrowHeld(Vector3 direction) {
    // The box camera goes off even when there is nothing to throw.
    if (boxCamera) boxCamera->SetEnabled(false);
    InteractableObject* box = HeldBox();
    if (!box) return false;
    LogEvent("throw_box");
    Play(&presentation::SoundManager::trow);
    Show(throwBtn, false);
    Show(openbtn, false);
    Show(closebtn, false);
    // The hands are emptied before the box is told to fly, so a carry still running cannot pull it
    // back. The local pointer is needed because HeldBox finds nothing from here on.
    EmptyHands();
    box->ThrowObject(direction);
    return true;
}

bool GrabItem::TrashHeld(Vector3 trashPoint) {
    if (boxCamera) boxCamera->SetEnabled(false);
    InteractableObject* box = HeldBox();
    if (!box) return false;
    Play(&presentation::SoundManager::trash);
    Show(throwBtn, false);
    Show(openbtn, false);
    Show(closebtn, false);
    // The goods have to be looked up before the hands are emptied. Units still inside go with the
    // box; they are logged and the level manager's warning is hidden.
    if (auto* goods = HeldGoods()) {
        goods->Recount();
        if (goods->HasUnits()) {
            Log::Info("Box {} thrown away with {} units of {}", box->gameObject().name, goods->itemCount,
                      goods->itemDataList ? core::ItemsNameText(goods->itemDataList->itemName) : "nothing");
            if (LevelManager* controller = Controller()) controller->HideWarning1();
        }
    }
    // As with a throw, the hands let go first and the box then makes its own way to the can.
    EmptyHands();
    box->Trash(trashPoint);
    return true;
}

void GrabItem::SetUnitLayer(GameObject& unit, const char* layerName) {
    // A negative number means that no layer has this name; the unit then keeps its layer.
    int layer = platform::Layers::NameToLayer(layerName);
    if (layer >= 0) unit.layer = layer;
}

}  // namespace shopfloor

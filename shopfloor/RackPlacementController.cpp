/*
 * Lets the player pick up, move, turn, place, cancel or sell a piece of furniture, whether it
 * stands in the store or has just come out of a box. While nothing is picked, Update keeps
 * selecting the aimed-at piece; holding the move button long enough leads to EnterPlacement, and
 * an unpacked piece skips the hold. The piece then moves itself, while this code judges its spot
 * and waits for PlaceRack, CancelPlacement or SellIt. These three share isPickedObj,
 * isRackMovable, isnew and pieceBox_, and each must restore or destroy the piece before Forget
 * drops it and RestAll puts the store back at rest.
 */
#include "shopfloor/RackPlacementController.h"

#include <algorithm>

#include "core/CurrencyManager.h"
#include "core/StoredValue.h"
#include "customers/ShopStock.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/PhysicsWorld.h"
#include "platform/Time.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/PlacedItemManager.h"
#include "shopfloor/Rack.h"
#include "shopfloor/RackMovement.h"
#include "shopfloor/RackSaveManager.h"
#include "shopfloor/SaveMyShelfs.h"
#include "shopfloor/ShelfDetails.h"
#include "presentation/SoundManager.h"
#include "rewards/AdsManager.h"

namespace shopfloor {

using namespace platform;

Ref<RackPlacementController> RackPlacementController::Instance;

// The last controller to wake becomes Instance, which RackMovement::Touch uses to report contacts.
void RackPlacementController::Awake() {
    FurniturePlacement::Awake();
    Instance = this;
}

void RackPlacementController::OnDestroy() {
    FurniturePlacement::OnDestroy();
    // Cleared only while it still points here, so a controller that has been replaced does not
    // wipe out its successor.
    if (Instance.Get() == this) Instance.Reset();
}

// Accepts an empty reference, so buttons, zones and notices that a scene leaves unset are simply
// passed over.
void RackPlacementController::Show(const Object& object, bool on) {
    if (object) object->SetActive(on);
}

// Changes the object's own layer and leaves its children as they are. An unknown name keeps the
// old layer, since a negative number is no layer.
void RackPlacementController::ChangeLayer(GameObject& obj, const std::string& newLayerName) {
    const int layer = Layers::NameToLayer(newLayerName);
    if (layer < 0) {
        Log::Warning("Layer not found: {}", newLayerName);
        return;
    }
    obj.layer = layer;
}

void RackPlacementController::FurnitureCameraOff() {
    if (rackcamera) rackcamera->SetEnabled(false);
}

namespace {

void SetBoxCamera(bool on) {
    if (auto* lm = LevelManager::Instance.Get(); lm && lm->boxCamera) lm->boxCamera->SetEnabled(on);
}

void ClearCooltime() {
    if (auto* hands = GrabItem::instance.Get()) hands->ClearCooltime();
}

// Without a GrabItem in the scene the hands count as empty, so aiming still selects pieces.
bool HandsEmpty() {
    auto* hands = GrabItem::instance.Get();
    return !hands || hands->HandsEmpty();
}

// The first child stays on in both cases; the others are hidden during placement and come back
// when all is true.
void ShowChildren(GameObject& piece, bool all) {
    for (size_t i = 0; i < piece.ChildCount(); ++i) piece.Child(i)->SetActive(all || i == 0);
}

// Used for event names: "Toy Shelf" placed on day 3 is logged as
// "furnitureitemToyShelf_placed_day3".
std::string WithoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

}  // namespace

// --- selecting ---

void RackPlacementController::RefreshRacks() {
    // Pieces that are switched off are left out, unlike in the searches that pass true.
    // EnterPlacement and RestAll work on this list, so it is rebuilt whenever pieces may have come
    // or gone.
    alRacks.clear();
    for (RackMovement* piece : engine().FindObjectsOfType<RackMovement>()) alRacks.emplace_back(piece);
}

// Remembers what CancelPlacement needs to undo a move. The material has to be read before a
// placement colour is put on the piece, or that colour would be restored as its normal look.
void RackPlacementController::Select(RackMovement& piece) {
    selectedRack = &piece.gameObject();
    rackMovement = &piece;
    rackRenderer = piece.gameObject().GetComponentInChildren<MeshRenderer>();
    defaultPlacementMaterial = rackRenderer ? rackRenderer->material : nullptr;
    originalPosition = piece.gameObject().Position();
    originalRotation = piece.gameObject().Rotation();
}

// Restores nothing on the piece itself: the material, layer and pose must be put back first,
// because the references to them end here.
void RackPlacementController::Forget() {
    selectedRack = nullptr;
    rackMovement = nullptr;
    rackRenderer = nullptr;
    pieceBox_ = nullptr;
}

void RackPlacementController::SelectRackOnSpawn(RackMovement& piece) {
    if (isPickedObj) return;
    if (auto* lm = LevelManager::Instance.Get()) Show(lm->boxDetailsGUI, false);
    // A provisional number, one above the count of pieces including switched-off ones; Unpack
    // replaces it.
    piece.rackUniqueId = static_cast<int>(engine().FindObjectsOfType<RackMovement>(true).size()) + 1;
    Show(moveButton, true);
    Select(piece);
    if (rackRenderer && invalidPlacementMaterial) rackRenderer->material = invalidPlacementMaterial;
    isPickedObj = true;
    isRackMovable = true;
    // A new piece has no pose to hold on to: it goes straight into placement.
    holdTime = requiredHoldTime;
}

void RackPlacementController::Unpack(InteractableObject& box) {
    // One new piece at a time: a second would overwrite pieceBox_, and the first box would stay
    // switched off with nothing left to bring it back.
    if (isRackMovable && isnew) return;
    const core::ItemData* item = box.objectCountinBox ? box.objectCountinBox->itemDataList : nullptr;
    if (!item || item->itemPrefab.empty()) {
        Log::Error("RackPlacementController: furniture box {} names no piece", box.gameObject().name);
        return;
    }
    // The piece starts on the floor below the box. FollowPoint keeps a piece's own height, so this
    // zero lasts through the whole placement.
    const Vector3 at = box.gameObject().Position();
    GameObject* made = engine().Instantiate(item->itemPrefab, Vector3{at.x, 0, at.z}, Quaternion::Identity());
    RackMovement* piece = made ? made->GetComponent<RackMovement>() : nullptr;
    if (!piece) {
        Log::Error("RackPlacementController: template '{}' makes no furniture piece", item->itemPrefab);
        if (made) engine().Destroy(made);
        return;
    }
    made->name = item->itemPrefab;
    SelectRackOnSpawn(*piece);
    // Moving from its first frame: the walking map is never baked around the unpacked piece.
    piece->SetMovable(true);
    // A number no fixture or piece has, so the rows of the new piece start empty.
    const auto* saves = RackSaveManager::Instance.Get();
    // Without a save manager the provisional number is raised well above the usual ones: with 12
    // pieces found it was 13 and becomes 1013.
    piece->rackUniqueId = saves ? saves->NextRackUniqueId() : piece->rackUniqueId + 1000;
    // SellBtn reads the price and picture from rackData once the box is gone, so a template
    // without its own data takes the box's item.
    if (!piece->rackData) piece->rackData = item;
    pieceBox_ = &box;
    // Switched off rather than destroyed: cancelling brings the box back, while placing or selling
    // destroys it.
    box.gameObject().SetActive(false);
    if (auto* lm = LevelManager::Instance.Get()) {
        lm->canTrash = false;
        if (lm->highlightEffect) lm->highlightEffect->SetEnabled(false);
    }
    isnew = true;
    StartRoutine(OpeningRoutine(piece));
}

// Holds the piece by Ref because it may be cancelled or sold during the frame waited for; the
// check afterwards then ends the routine.
Routine RackPlacementController::OpeningRoutine(Ref<RackMovement> piece) {
    // The place button works at once: where the piece may stand shows in its colour.
    if (auto* button = placeButton ? placeButton->GetComponent<Button>() : nullptr) button->interactable = true;
    isRackMovable = true;
    RefreshRacks();
    co_await NextFrame();
    if (!piece) co_return;
    if (!piece->isMovable) piece->SetMovable(true);
}

void RackPlacementController::PickObj() {
    RefreshRacks();
    if (auto* lm = LevelManager::Instance.Get()) lm->ResetInteractions();
    isPickedObj = true;
}

// Letting go early drops the pick, and RestAll zeroes holdTime in the same Update, so short
// presses do not add up. After a full hold, releasing the button changes nothing and the piece
// stays in placement.
void RackPlacementController::PickObjPointerUp() {
    if (holdTime < requiredHoldTime) isPickedObj = false;
}

// --- each frame ---

void RackPlacementController::Update() {
    // Time spent in checkout or the tutorial does not count towards a hold, and the button's last
    // state is kept until Update runs on.
    if (const auto* lm = LevelManager::Instance.Get(); (lm && lm->inCheckout) || isTutorial) return;
    const Button* move = moveButton ? moveButton->GetComponent<Button>() : nullptr;
    const bool held = move && move->IsHeld();
    // PickObj and PickObjPointerUp run on the change of state, not on every frame the button is
    // down.
    if (held && !wasMoveHeld_) PickObj();
    if (!held && wasMoveHeld_) PickObjPointerUp();
    wasMoveHeld_ = held;

    if (isRackMovable && selectedRack) {
        // Touch writes isValid from contacts alone; this adds the floor limits, which no collider
        // has to report.
        if (const RackMovement* piece = rackMovement.Get()) isValid = !piece->isinvalid && OnStoreFloor(*piece);
        ShowValidity();
    }
    // Comes after the button check, so in the frame a hold begins isPickedObj is already set and
    // the selection stays as the last frame left it.
    Aim();
    if (isPickedObj) {
        holdTime += Time::DeltaTime();
        // The ring shows the hold filling up; once the piece is in placement it has done its job.
        if (fillImage) {
            fillImage->gameObject().SetActive(holdTime < requiredHoldTime);
            fillImage->SetFillAmount(std::min(1.0f, holdTime));
        }
        if (holdTime >= requiredHoldTime) EnterPlacement();
    } else {
        RestAll();
    }
}

// Runs every frame of a placement and switches the buttons on again, so hiding them lasts only
// once isRackMovable or selectedRack has been cleared.
void RackPlacementController::ShowValidity() {
    for (const Object* button : {&placeButton, &rotateClockwiseButton, &rotateAnticlockwiseButton}) Show(*button, true);
    if (rackRenderer) {
        auto& wanted = isValid ? validPlacementMaterial : invalidPlacementMaterial;
        if (wanted) rackRenderer->material = wanted;
    }
}

void RackPlacementController::Aim() {
    auto* physics = PhysicsWorld::Current();
    if (!playerCamera || !physics) return;
    const GameObject& eye = playerCamera->gameObject();
    RaycastHit hit;
    RackMovement* piece = nullptr;
    // The ray may hit a child's collider, so the piece is looked for upwards from the object hit.
    if (physics->Raycast(eye.Position(), eye.Forward(), kRayLength, rackLayer, hit) && hit.gameObject)
        piece = hit.gameObject->GetComponentInParent<RackMovement>();
    if (!piece) {
        // A hold in progress keeps its button, so a slip of the aim does not drop the piece.
        if (!isPickedObj) Show(moveButton, false);
        Show(TapandholdmoveFurnitureNoti, false);
        return;
    }
    // A player carrying a box cannot select a standing piece.
    if (!HandsEmpty()) return;
    if (isPickedObj) {
        Show(TapandholdmoveFurnitureNoti, false);
        return;
    }
    Show(TapandholdmoveFurnitureNoti, true);
    Show(moveButton, true);
    // Repeated each frame until a hold begins, so the pose to return to is the one the piece had
    // just before it was picked up.
    Select(*piece);
}

void RackPlacementController::EnterPlacement() {
    RackMovement* piece = rackMovement.Get();
    // The piece can be destroyed while held. Dropping the pick lets the next Update go back to
    // rest.
    if (!piece) {
        isPickedObj = false;
        return;
    }
    // Update calls this every frame once the hold is full; the latch makes the setup below run
    // once per placement, until RestAll releases it.
    if (placementShown_) return;
    placementShown_ = true;
    RefreshRacks();
    // Every listed piece shows its footprint and turns its placement volume on, not just the
    // moving one.
    for (const auto& other : alRacks) {
        if (!other) continue;
        Show(other->bottomPlane, true);
        if (other->boxCollider) {
            other->boxCollider->isTrigger = true;
            other->boxCollider->SetEnabled(true);
        }
        if (other->meshCollider) other->meshCollider->SetEnabled(true);
    }
    isRackMovable = true;
    Show(moveButton, false);
    Show(cancelButton, true);
    Show(sellButton, true);
    // A piece from the store starts following the view here; an unpacked one already does, and
    // calling SetMovable again would forget its contacts.
    if (!piece->isMovable) piece->SetMovable(true);
    isValid = !piece->isinvalid;
    ShowChildren(piece->gameObject(), false);
    ShowZones(*piece);
    ChangeLayer(piece->gameObject(), kPlacingLayer);
    if (rackcamera) rackcamera->SetEnabled(true);
    if (piece->isRoofItem) {
        Vector3 p = gameObject().Position();
        gameObject().SetPosition({p.x, kRoofHeight, p.z});
    }
    if (fillImage) fillImage->gameObject().SetActive(false);
}

// Runs on every frame without a pick and at the end of placing, cancelling and selling, so it must
// stay harmless when repeated. It reaches only the pieces in alRacks.
void RackPlacementController::RestAll() {
    placementShown_ = false;
    for (const auto& other : alRacks) {
        if (!other) continue;
        Show(other->bottomPlane, false);
        if (other->boxCollider) {
            other->boxCollider->isTrigger = false;
            other->boxCollider->SetEnabled(false);
        }
        if (other->meshCollider) other->meshCollider->SetEnabled(true);
    }
    FurnitureCameraOff();
    if (fillImage) fillImage->gameObject().SetActive(false);
    holdTime = 0;
    HideZones();
    Show(outsideshopcolider1, true);
}

void RackPlacementController::ShowZones(const RackMovement& piece) {
    HideZones();
    // Switched off first and then on again if ZonesFor lists it, so among the three kinds of piece
    // it stays off just for a rug. RestAll turns it back on.
    Show(outsideshopcolider1, false);
    for (const Object* zone : ZonesFor(piece)) Show(*zone, true);
}

// The pointers lead to this controller's own members, and the references behind them may be empty,
// so callers test them before use. Obstacles reads the same list, which keeps the search for a
// clear spot in line with the zones shown here.
std::vector<const RackPlacementController::Object*> RackPlacementController::ZonesFor(const RackMovement& piece) const {
    // A rug lies flat: customers walk over it and the board shows above it.
    if (piece.isRug) return {&notPlacementHereDecor1, &notPlacementHereDecor2, &notPlacementHereDecor1Rag};
    if (piece.isDecorItem)
        return {&outsideshopcolider1,    &notPlacementHereStore, &notPlacementHereDecor1, &notPlacementHereDecor2,
                &notPlacementHereDecor, &notPlacementHereDecor3};
    return {&outsideshopcolider1, &notPlacementHereStore, &notPlacementHere, &notPlacementHere1};
}

// Leaves out outsideshopcolider1, which is on at rest and is handled by ShowZones and RestAll.
void RackPlacementController::HideZones() {
    for (const Object* zone : {&notPlacementHere, &notPlacementHere1, &notPlacementHereDecor, &notPlacementHereDecor1,
                               &notPlacementHereDecor1Rag, &notPlacementHereDecor2, &notPlacementHereDecor3,
                               &notPlacementHereStore})
        Show(*zone, false);
}

void RackPlacementController::HideButtons(bool withMove) {
    for (const Object* button : {&placeButton, &rotateClockwiseButton, &rotateAnticlockwiseButton, &cancelButton,
                                 &sellButton})
        Show(*button, false);
    if (withMove) Show(moveButton, false);
}

// Looks at x and z and ignores height. With floor.max.x at 10, a footprint reaching 10.005 passes
// and one reaching 10.02 fails. A piece without a placement volume is judged by its position
// alone.
bool RackPlacementController::OnStoreFloor(const RackMovement& piece) const {
    const platform::Bounds footprint =
        piece.boxCollider ? piece.boxCollider->Bounds() : platform::Bounds(piece.gameObject().Position(), {});
    const Vector3 low = footprint.center - footprint.extents, high = footprint.center + footprint.extents;
    constexpr float kSlack = 0.01f;  // a piece flush with a wall stands on the floor
    return low.x >= floor.min.x - kSlack && high.x <= floor.max.x + kSlack && low.z >= floor.min.z - kSlack &&
           high.z <= floor.max.z + kSlack;
}

// --- the placement buttons ---

void RackPlacementController::StoreChanged(Object sold) {
    // Call this after the piece is at rest and its box destroyed: SavePlacedItems leaves out
    // destroyed boxes, so an unpacked box does not return at the next start.
    if (auto* racks = RackSaveManager::Instance.Get()) racks->SaveAllRacks();
    if (auto* boxes = PlacedItemManager::Instance.Get()) boxes->SavePlacedItems();
    StartRoutine(RecountStock(std::move(sold)));
}

Routine RackPlacementController::RecountStock(Object sold) {
    // A sold piece and its rows are gone only once the frame it was sold in has ended.
    while (sold) co_await NextFrame();
    if (customers::ShopStock* stock = customers::ShopStock::Find()) stock->CheckAvailableItemsInShop();
}

// Returns false with the piece still in placement when the spot is refused, so the player can go
// on moving it.
bool RackPlacementController::PlaceRack() {
    SetBoxCamera(false);
    ClearCooltime();
    presentation::SoundManager::Play(&presentation::SoundManager::uiClick);
    RackMovement* piece = rackMovement.Get();
    if (!piece || !isRackMovable) return false;
    // The floor is tested again because the piece may have been turned or moved since Update last
    // set isValid.
    if (!isValid || !OnStoreFloor(*piece)) {
        Log::Info("RackPlacementController: {} cannot stand here", piece->gameObject().name);
        return false;
    }
    // Bakes a trial walking map, so this costly test comes last and runs on the button press
    // instead of each frame.
    if (!KeepsTheWayOpen(*piece)) return false;
    if (isnew) {
        // The hands let go before the box is destroyed, and only if it is this box they hold.
        if (auto* hands = GrabItem::instance.Get(); hands && hands->HeldBox() == pieceBox_.Get()) hands->EmptyHands();
        if (pieceBox_) engine().Destroy(&pieceBox_->gameObject());
    }
    GameObject& object = piece->gameObject();
    ChangeLayer(object, kRestLayer);
    ShowChildren(object, true);
    isnew = false;
    isPickedObj = false;
    isRackMovable = false;
    if (rackRenderer) rackRenderer->material = defaultPlacementMaterial;
    rewards::AdsManager::LogEventIfRunning("furnitureitem" + WithoutBlanks(object.name) + "_placed_day" +
                             std::to_string(std::max(0, core::StoredValue::Int("daycount", 0))));
    // Records the new position, turns the piece's footprint on again and asks for a new walking
    // map around it.
    piece->SetMovable(false);
    FurnitureCameraOff();
    // The move button is left to Aim, which shows or hides it by what the player looks at next.
    HideButtons(false);
    Forget();
    RestAll();
    StoreChanged();
    return true;
}

void RackPlacementController::RotateRack(float angle) {
    presentation::SoundManager::Play(&presentation::SoundManager::uiClick);
    if (!selectedRack) return;
    // Multiplying from the left turns the piece about the world's vertical axis, whatever its
    // present rotation. The starting rotation is kept for CancelPlacement.
    selectedRack->SetRotation(Quaternion::AngleAxis(angle, Vector3::Up()) * selectedRack->Rotation());
}

// A new piece goes back into its box, and a standing one returns to the pose it was picked up
// from. Nothing is saved here.
void RackPlacementController::CancelPlacement() {
    SetBoxCamera(false);
    ClearCooltime();
    presentation::SoundManager::Play(&presentation::SoundManager::uiClick);
    RackMovement* piece = rackMovement.Get();
    if (isnew) {
        if (pieceBox_) pieceBox_->gameObject().SetActive(true);
        if (piece) engine().Destroy(&piece->gameObject());
        // Keeps the shared steps below from calling SetMovable on a piece that is being destroyed.
        piece = nullptr;
        HideButtons(true);
        if (auto* lm = LevelManager::Instance.Get()) {
            Show(lm->throwBtn, true);
            Show(lm->openbtn, true);
        }
        isnew = false;
    } else if (piece) {
        ChangeLayer(piece->gameObject(), kRestLayer);
        ShowChildren(piece->gameObject(), true);
        piece->gameObject().SetPosition(originalPosition);
        piece->gameObject().SetRotation(originalRotation);
        if (rackRenderer) rackRenderer->material = defaultPlacementMaterial;
    }
    RefreshRacks();
    isPickedObj = false;
    isRackMovable = false;
    // Follows the return to the old pose, so that pose is recorded as the last valid one and the
    // walking map is baked around it.
    if (piece) piece->SetMovable(false);
    HideButtons(true);
    Forget();
    RestAll();
}

// Searches switched-off rows too, because ShowChildren hides parts of the piece during placement.
bool RackPlacementController::HoldsGoods(const RackMovement& piece) const {
    for (const auto* shelf : piece.gameObject().GetComponentsInChildren<ShelfDetails>(true))
        if (!shelf->IsEmpty()) return true;
    return false;
}

// Works out the price and opens the popup; the sale itself waits for SellIt.
void RackPlacementController::SellBtn() {
    presentation::SoundManager::Play(&presentation::SoundManager::uiClick);
    ClearCooltime();
    RackMovement* piece = rackMovement.Get();
    if (!piece) return;
    // Cleared first, so a piece without item data is offered at zero and not at the price of an
    // earlier one.
    sellprice = 0;
    if (isnew) {
        const auto* box = pieceBox_.Get();
        const core::ItemData* item = box && box->objectCountinBox ? box->objectCountinBox->itemDataList : nullptr;
        // Half the cost is paid back: an item that cost 80 brings 40.
        if (item) sellprice = item->cost / 2;
    } else {
        // Selling these would lose what stands on them, or a rack the store is built with.
        const Rack* rack = piece->gameObject().GetComponent<Rack>();
        // When both reasons apply, the warning about the starting rack is shown.
        if ((rack && rack->isAlreadyInScene) || HoldsGoods(*piece)) {
            if (auto* lm = LevelManager::Instance.Get())
                lm->ShowWarning(rack && rack->isAlreadyInScene ? kStartingRack : kHoldsGoods);
            return;
        }
        if (piece->rackData) sellprice = piece->rackData->cost / 2;
    }
    if (sellPrice) sellPrice->text = Money::TwoDecimals(sellprice);
    if (rackImage && piece->rackData) rackImage->sprite = piece->rackData->ItemImage;
    Show(sellPopup, true);
}

bool RackPlacementController::SellIt() {
    SetBoxCamera(false);
    presentation::SoundManager::Play(&presentation::SoundManager::uiClick);
    RackMovement* piece = rackMovement.Get();
    // The open popup is what permits a sale. It is closed below, so a second press pays nothing.
    if (!piece || !sellPopup || !sellPopup->ActiveSelf()) return false;
    if (isnew && pieceBox_) {
        if (auto* hands = GrabItem::instance.Get(); hands && hands->HeldBox() == pieceBox_.Get()) hands->EmptyHands();
        engine().Destroy(&pieceBox_->gameObject());
    }
    if (auto* currency = core::CurrencyManager::Instance.Get()) currency->AddCash(sellprice);
    sellprice = 0;
    isPickedObj = false;
    Show(sellPopup, false);
    // Forget clears the selection before StoreChanged runs, so this reference is kept for
    // RecountStock, which waits until the piece is really gone before counting the stock.
    const Object sold = &piece->gameObject();
    engine().Destroy(sold.Get());
    RefreshRacks();
    HideButtons(true);
    FurnitureCameraOff();
    Forget();
    isRackMovable = false;
    isnew = false;
    RestAll();
    StoreChanged(sold);
    return true;
}

}  // namespace shopfloor

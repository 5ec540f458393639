#pragma once
// Furniture placement. A piece unpacked from its box, or a placed piece picked up by holding
// the move button for 2 seconds, enters placement mode: it follows the view along the floor,
// shows green where it may stand and red where it may not (walls, other furniture, the
// no-placement zones of its kind), turns in steps of 90 degrees, and is placed, cancelled back
// to where it was, or sold for half its cost. Placing or selling saves the store's furniture
// and boxes at once; the walking map of the customers follows every piece put down.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bounds.h"
#include "platform/Camera.h"
#include "shopfloor/FurniturePlacement.h"
#include "shopfloor/PlacedItemData.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Layers.h"
#include "platform/Material.h"
#include "platform/Math.h"
#include "platform/MeshRenderer.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"

namespace shopfloor {

class InteractableObject;
class RackMovement;

class RackPlacementController : public FurniturePlacement {
public:
    template <typename T>
    using Ref = platform::Ref<T>;
    using Object = Ref<platform::GameObject>;

    static Ref<RackPlacementController> Instance;

    static constexpr float kRayLength = 5;
    static constexpr float kRoofHeight = 4.75f;
    static constexpr const char* kPlacingLayer = "rack1";
    static constexpr const char* kRestLayer = "Rack";
    static constexpr const char* kHoldsGoods = "Empty its shelves before selling this piece";
    static constexpr const char* kStartingRack = "The store's own racks cannot be sold";

    Ref<platform::Camera> playerCamera;
    platform::LayerMask rackLayer = platform::LayerMask::Nothing();
    Object moveButton, placeButton, rotateClockwiseButton, rotateAnticlockwiseButton, cancelButton, sellButton;
    std::shared_ptr<platform::Material> validPlacementMaterial, invalidPlacementMaterial, defaultPlacementMaterial;
    Object selectedRack;
    Ref<RackMovement> rackMovement;
    bool isRackMovable = false;
    float holdTime = 0;
    float requiredHoldTime = 2;
    Ref<platform::MeshRenderer> rackRenderer;
    platform::Vector3 originalPosition;
    platform::Quaternion originalRotation;
    bool isPickedObj = false;
    Ref<platform::Image> fillImage;
    Object notPlacementHere, notPlacementHere1;
    Object notPlacementHereDecor, notPlacementHereDecor1, notPlacementHereDecor1Rag, notPlacementHereDecor2,
        notPlacementHereDecor3;
    Object outsideshopcolider1;
    // The store's own places (the board, the counter and its queue, the laptop, the delivery
    // table, the trash can, the door): what stands up there would hide them or block the way.
    Object notPlacementHereStore;
    std::vector<Ref<RackMovement>> alRacks;
    Object TapandholdmoveFurnitureNoti;
    Ref<platform::Camera> rackcamera;
    bool isTutorial = false;
    bool isValid = true;
    // The store's floor: a piece stands only where its whole footprint lies on it (behind a
    // wall it touches nothing, yet it is outside the store).
    StoreBounds floor;
    bool OnStoreFloor(const RackMovement& piece) const;
    // Whether a piece that is not being carried may stand where it is: on the floor, clear of
    // every other piece, outside the places its kind keeps away from. The shapes
    // alone tell it (what the trigger volumes tell while a piece is carried), so it works for a
    // piece put back at load before any physics step.
    bool StandsClear(const RackMovement& piece) const;
    // Moves a piece that does not stand clear to the nearest spot on the floor where it does,
    // turned as it was; false (left where it is) when the store has no such spot.
    bool MoveToClearSpot(RackMovement& piece) const;
    // Where customers come in (on the street before the door) and where they pay; set with the
    // scene. Without a door the way is not checked.
    std::optional<platform::Vector3> doorPoint, counterPoint;
    // Whether, with the piece standing where it is now, customers still walk from the door to
    // the counter and to every shelf they could reach before (a trial walking map is baked).
    bool KeepsTheWayOpen(const RackMovement& piece) const;
    float sellprice = 0;
    Object sellPopup;
    Ref<platform::Text> sellPrice;
    Ref<platform::Image> rackImage;
    bool isnew = false;

    void SelectRackOnSpawn(RackMovement& piece);
    // The open button on a furniture box: the piece inside comes out into placement mode.
    void Unpack(InteractableObject& box) override;
    bool Picked() const override { return isPickedObj; }
    void PickObj();
    void PickObjPointerUp();
    // True when the piece now stands where it was put.
    bool PlaceRack();
    void RotateRack(float angle);
    void CancelPlacement();
    void SellBtn();
    // True when the piece was sold.
    bool SellIt();
    static void ChangeLayer(platform::GameObject& obj, const std::string& newLayerName);
    // The piece the aim rests on becomes the one the move button picks.
    void Select(RackMovement& piece);
    void FurnitureCameraOff() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowValidity();
    void Aim();
    void EnterPlacement();
    void RestAll();
    void RefreshRacks();
    void HideButtons(bool withMove);
    void ShowZones(const RackMovement& piece);
    // The markers of the places the piece's kind keeps away from.
    std::vector<const Object*> ZonesFor(const RackMovement& piece) const;
    // What the piece may not overlap: solid shapes (the other pieces, what customers walk
    // around, its kind's zones), which its own standing spot may not overlap either, and the
    // spots where people stand at the other shelves.
    struct Clearance {
        std::vector<platform::Bounds> solids, spots;
    };
    Clearance Obstacles(const RackMovement& piece) const;
    bool StandsClear(const RackMovement& piece, const Clearance& obstacles) const;
    void HideZones();
    void Forget();
    // Saves the store's furniture and boxes; the stock summary customers choose from is counted
    // again (a new piece's empty rows join it, a sold piece's leave once it is gone).
    void StoreChanged(Object sold = nullptr);
    platform::Routine RecountStock(Object sold);
    bool HoldsGoods(const RackMovement& piece) const;
    platform::Routine OpeningRoutine(Ref<RackMovement> piece);
    static void Show(const Object& object, bool on);

    Ref<InteractableObject> pieceBox_;  // the box a new piece came out of
    bool wasMoveHeld_ = false;
    bool placementShown_ = false;
};

}  // namespace shopfloor

#pragma once
// The player's hands: they take a box, carry it in front of the camera and do with it what the
// box buttons ask (open, close, put one unit on the aimed shelf, take one back, throw, trash).
// The interaction controller's box operations are thin calls into these, and the hands call the
// controller back directly for its timed warnings, the price panel and the trash aim.
#include <string_view>

#include "core/ItemData.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "shopfloor/ShelfDetails.h"

namespace shopfloor {

class InteractableObject;
class LevelManager;
class ObjectCountinBox;

// The box in the player's hands, as the aim sees it.
struct CarriedBox {
    platform::GameObject* object = nullptr;  // null: the hands are empty
    core::ItemData* product = nullptr;
    bool open = false;
    int units = 0;
    bool furniture = false;
};

class GrabItem : public platform::Component {
public:
    static platform::Ref<GrabItem> instance;

    static constexpr float kCarrySpeed = 2;  // carry progress per second
    // A carried box is shown smaller than it stands, so it leaves the view and the box buttons
    // free; it takes its own size back when it leaves the hands.
    static constexpr float kHeldScale = 0.7f;
    static constexpr float kCooltimeSeconds = 1;
    static constexpr int kRefusalsBeforeRelease = 2;
    static constexpr float kEmptyBoxCheckDelay = 1;
    static constexpr float kUnitFlightSeconds = 0.5f;
    static constexpr float kUnitFlightArc = 0.5f;
    static constexpr float kReturnSpeed = 5;  // flight-back progress per second
    static constexpr long kVibrateMilliseconds = 50;
    static constexpr const char* kNoSpace = "No more Space Available in this shelf";
    static constexpr const char* kBoxEmpty = "No more items in the box";
    static constexpr const char* kBoxClosed = "Box is closed open box first";
    // Followed by the product identifier: the price panel opened by itself once that
    // product's first box was emptied.
    static constexpr const char* kPricePanelShownPrefix = "p1";
    static constexpr const char* kCartHintsKey = "iscartTutorial";
    static constexpr const char* kDayCountKey = "daycount";  // the day clock's day number
    static constexpr const char* kRackLayer = "Rack";
    static constexpr const char* kBoxUnitLayer = "InteractableObjects";

    platform::Ref<platform::GameObject> hand;
    platform::Ref<platform::GameObject> locationForItemInhand;
    platform::Ref<platform::GameObject> itemToHold;
    platform::Ref<InteractableObject> interactableObject1;
    platform::Ref<platform::GameObject> kidHand;
    platform::Ref<platform::GameObject> kidLocationForItemInhand;
    platform::Ref<platform::GameObject> stepSisterLocationForItemInhand;
    platform::Ref<platform::GameObject> itemInHand;
    bool itemIsInHand = false;

    // Controls the hands show and hide; the scene sets the controller's own buttons here.
    platform::Ref<platform::GameObject> throwBtn, openbtn, closebtn;
    platform::Ref<platform::Camera> boxCamera;  // draws the carried box over the scene

    // Pick-ups are refused for a moment after each one, so one tap never takes two boxes.
    bool cooltime = false;

    // What a place press did; the controller lets go of a held button when told.
    struct PlaceResult {
        ShelfRefusal refusal = ShelfRefusal::None;
        bool placed = false;
        bool stopHolding = false;
    };

    // --- carrying ---
    void Grab(InteractableObject& box);
    void HoldItemInHand();
    InteractableObject* HeldBox() const;
    ObjectCountinBox* HeldGoods() const;
    bool HandsEmpty() const { return !itemInHand; }
    void EmptyHands();
    // The box in hand as the aim sees it.
    CarriedBox Carried() const;

    // --- pick-up cool-down ---
    // True when a pick-up may go ahead now; a refused attempt counts towards releasing it.
    bool PassCooltime(InteractableObject& box);
    void StartCooltime();
    void ClearCooltime();

    // --- the box buttons ---
    void OpenHeld();
    void CloseHeld();
    PlaceResult PlaceOne(ShelfDetails* shelf);
    // One unit from the shelf back into the box; true when one came.
    bool ReturnOne(ShelfDetails* shelf);
    bool ThrowHeld(platform::Vector3 direction);
    bool TrashHeld(platform::Vector3 trashPoint);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    platform::Routine Carry(platform::Ref<platform::GameObject> box);
    platform::Routine CooltimeReset();
    platform::Routine MoveItemtoPosition(platform::Ref<platform::GameObject> unit,
                                         platform::Ref<platform::GameObject> slot);
    platform::Routine FlyBack(platform::Ref<platform::GameObject> unit,
                              platform::Ref<ObjectCountinBox> goods);
    platform::Routine waitforPlacement(platform::Ref<ObjectCountinBox> goods, core::ItemData* product,
                                       platform::Ref<ShelfDetails> shelf);
    PlaceResult PlaceUnit(ShelfDetails* shelf);
    void TrashIfAimed();
    void Warn(std::string_view text) const;
    // The scene's interaction controller; null (logged once) when it has none.
    static LevelManager* Controller();
    static void SetUnitLayer(platform::GameObject& unit, const char* layerName);

    platform::RoutineHandle carry_;
    platform::RoutineHandle cooltimeReset_;
};

}  // namespace shopfloor

#pragma once
// The first-run guide: hint panels, a list of objectives ticked off one by one, pointing hands
// and arrows in the world, the path line on the floor and short camera pans toward the next
// goal. It runs the intro, the look-around and the move steps by itself; from the first box on,
// the ordinary components of the player's actions (hands, aim, price panel, counter, laptop)
// call its step operations, and each step sets the flags that let the next one happen.
//
// Its behaviours live in one source file each: Tutorial (lifecycle, flags, hints, the world
// section), TutorialIntro (the first three steps), TutorialCamera (the pans), TutorialSteps
// (the sequence from the first box to the laptop), TutorialDelivery (the order, its delivery,
// the second rack and completion).
#include <array>
#include <string>
#include <string_view>

#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/FirstPersonController.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"
#include "tutorial/TutorialProgress.h"

namespace shopfloor {
class InteractableObject;
class LevelManager;
}  // namespace shopfloor

namespace tutorial {

class DirectionArrow;
class PathDrawer;

// Where the guided first day stands; the flags decide what reacts, this names the step for the
// state dump, the tests and the guards that keep a step from running twice.
enum class TutorialStep {
    Off,           // the tutorial was completed before this start
    Language,      // waiting for the language choice
    Intro,         // the first hint panel
    LookAround,
    Move,
    FirstBox,      // the first box is out: pick it up
    Stocking,      // put its goods on the rack
    Pricing,       // the price panel of the first goods
    Trash,         // the empty box into the trash
    Board,         // open the store
    Counter,       // take the counter
    Checkouts,     // serve three customers
    LeaveCounter,  // leave the counter
    Laptop,        // order on the laptop
    Delivery,      // wait for (or skip) the delivery
    SecondBox,     // the delivered box onto the metal rack
    SecondPrice,   // its price
    Complete,
};

std::string_view TutorialStepName(TutorialStep step);

class Tutorial : public TutorialProgress {
public:
    template <typename T>
    using Ref = platform::Ref<T>;
    using GameObject = platform::GameObject;

    // The guide as the rest of the game names it; set at creation.
    inline static Ref<Tutorial> Insatnce;
    // The scene's guide, or null (logged once) when it has none.
    static Tutorial* Find();

    static constexpr int kPanelCount = 12;
    static constexpr int kObjectiveCount = 13;
    static constexpr float kObjectiveTopRow = 45, kObjectiveRowStep = 90;  // canvas units
    static constexpr size_t kObjectiveRows = 2;
    static constexpr float kObjectiveDoneAlpha = 0.6f;
    static constexpr int kTutorialCheckouts = 3;
    static constexpr const char* kDoneKey = "StartGame";
    static constexpr const char* kObjectiveDoneState = "objectivebox 0";
    static constexpr const char* kCheckoutsText = "Complete Checkouts.            ";
    static constexpr float kObjectiveDelay = 1;
    static constexpr float kPanTimeout = 2.5f;
    static constexpr float kPanDoneDegrees = 1.5f;
    static constexpr float kPanSpeed = 5;
    static constexpr float kPanSettleSeconds = 0.5f;
    // A tutorial box that falls below this height has left the floor: it is put back.
    static constexpr float kLostBoxHeight = -2;
    // The checkout lesson sends one more customer when nobody has queued or stood at the
    // counter for this long while its customers are still to be served.
    static constexpr float kNoCustomerSeconds = 30;

    // One objective of the list: its box, text, check mark and completion animation.
    struct Objective {
        Ref<GameObject> box;
        Ref<GameObject> text;
        Ref<GameObject> tick;
        Ref<platform::Animator> anim;
    };

    // --- scene objects; panels and objectives are numbered from 1, as their hints are ---
    std::array<Ref<GameObject>, kPanelCount + 1> tutorialPanels;
    std::array<Objective, kObjectiveCount + 1> objectives;
    Ref<GameObject> handonJoystick, handOnEnergy, handOnOpenBox, handInShopBuyBtn;
    Ref<GameObject> arrowWoodenRack, boardArrow, trashArrow, checkoutTableArrow, priceTagArrow, lapTopArrow;
    // target: the current pan goal; target1 wooden rack, target2 trash bin, target3 board,
    // target4 counter.
    Ref<GameObject> target, target1, target2, target3, target4, CheckoutTable, metalRack, lapTop,
        cottonCandyMachinePath;
    Ref<GameObject> joyStick, lookAround, jumpbtn, objectiveBox, hud2, blackOutline, closeBtnOnShop,
        TrashEmptyBox;
    Ref<platform::Button> furniturbtn;
    Ref<GameObject> shopIsClosed, goToCounter, dealWithCustomer, buyNewLicense, dayEndBtnObj, buyNewFurniture,
        noItemAvailableobj;
    Ref<platform::Text> dealWithCustomerText;

    // --- the intro camera move ---
    Ref<platform::Camera> myCamera;
    float startFOV = 100;
    float targetFOV = 60;
    float duration = 2;
    platform::Vector3 cameraStartPos, cameraTargetPos;

    // --- machinery ---
    Ref<platform::FirstPersonController> mouseLook;
    Ref<PathDrawer> pathDrawer;
    Ref<DirectionArrow> directionArrow;  // points the way to the path's goal
    bool isPaning = false;
    bool isTutorial = false;  // the guided part runs: from the intro to the second box's pick-up

    TutorialStep Step() const { return step_; }
    // The box the current box step is about; null outside them.
    GameObject* TutorialBox() const { return tutorialBox_.Get(); }

    // --- what the aim, hands and price panel ask (TutorialProgress) ---
    bool Running() const override;
    bool CheckoutRunning() const override;
    void ShowHint(TutorialHint hint, bool on) override;
    bool CounterArrowShown() const override;
    void PriceConfirmed() override;

    // --- the first screens, bound to the language panel and the first hint panel ---
    void IsTutorial();
    void HideHud();
    void Turorial1Hide();

    // --- camera pans toward `target`; callers set it first ---
    void CameraPan();
    void CameraPan1();
    void CameraPan2();
    void StopCameraPanning();
    void ForceStopCameraPanning();
    bool IsCameraPanning() const { return isPaning; }
    // Sets the goal and pans (the sequence's "pan to X").
    void PanTo(GameObject* goal);

    // --- the sequence, told by the components of the player's actions ---
    void BoxPickedUp(shopfloor::InteractableObject& box);
    // The first unit went onto an empty shelf.
    void FirstUnitPlaced();
    // A place press found the box in hand empty.
    void BoxFoundEmpty();
    // A place press was refused (the row is full, the box is closed).
    void PlacementRefused();
    // A second after the last unit left the box, the first time for its product.
    void BoxEmptied();
    // The trash button sent the box in hand toward the bin.
    void BoxTrashed();
    // A trashed box's flight into the bin ended.
    void TrashFlightEnded();
    // The board was tapped: the store opens.
    void BoardTapped();
    // The player took the counter; a tutorial customer paid; the player left the counter and
    // the view came back to the player.
    void CounterTaken();
    void CheckoutCompleted() override;
    int TutorialCheckouts() const { return served_; }
    void CounterLeft();
    void ViewBackFromCounter();
    // The laptop's shop opened in its tutorial form.
    void LaptopOpened();
    // The one product the laptop step allows went into the cart; the order was bought.
    void CartFilled();
    void OrderBought();
    // The order's countdown was skipped or ran out: its box is on its way.
    void DeliverySkipped();
    // A delivered box came out while the tutorial waits for its delivery.
    void DeliveredBoxArrived(GameObject& box);
    // The second box is emptied and its goods were priced before: the step asks again.
    bool WaitsForSecondPrice() const { return step_ == TutorialStep::SecondPrice; }

    // --- objectives and panels ---
    void ShowPanel(int number, bool on);
    void ShowObjective(int number, bool on);
    // Words dimmed, check mark shown, the completion animation played.
    void ObjectiveDone(int number);
    // Aims the path line at the goal and shows it.
    void PathTo(GameObject* goal);
    void HidePath();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class TutorialTestAccess;

    // The interaction controller, whose flags the steps set; null (logged once) without one.
    static shopfloor::LevelManager* Controller();
    static void LogEvent(std::string_view name);
    // Starts the ordinary pan; a running one is stopped first unless it is left alone.
    void BeginPan(bool stopRunning);
    void SetCanvases(bool on);
    void SetStep(TutorialStep step);
    void ShowLater(int objective, float seconds);
    static bool DeliveryArrived();
    // The last step: every restriction lifted, "StartGame" stored.
    void Complete();
    // Puts the tutorial's box back where it came out when it fell off the floor.
    void KeepBoxInReach();
    // Sends another customer when the lesson's customers left unserved.
    void KeepCustomersComing();
    GameObject* FirstBoxFallback() const;
    GameObject* RackFor(const shopfloor::InteractableObject& box) const;
    void SecondBoxPickedUp(shopfloor::InteractableObject& box);

    platform::Routine AnimateCameraFOV(float start, float goal, float seconds);
    platform::Routine HideObjective1();
    platform::Routine CheckForTouch();
    platform::Routine CheckForMovement();
    platform::Routine Turorial2Hide();
    platform::Routine Turorial3Hide();
    platform::Routine SmoothLookAt(bool withCanvases);
    platform::Routine AfterCameraPan(bool withCanvases);
    platform::Routine ShowObjectiveLater(int objective, float seconds);
    // The lesson's customers are done: the leave control comes after a second.
    void EndCheckoutLesson();
    platform::Routine ThirdCheckout();
    void SetCheckoutsText();

    TutorialStep step_ = TutorialStep::Off;
    int served_ = 0;            // tutorial customers served at the counter
    float noCustomerFor_ = 0;   // seconds the lesson has had nobody to serve
    bool laptopOpened_ = false;  // the laptop's shop was opened in the laptop step
    bool secondRackStocked_ = false;  // the delivered box's first unit is on its rack
    Ref<GameObject> tutorialBox_;  // the box the current box step is about
    platform::Vector3 tutorialBoxStart_;
    platform::RoutineHandle smoothLook_, afterPan_, smoothLook1_, afterPan1_;
    platform::RoutineHandle touchCheck_, moveCheck_;
};

}  // namespace tutorial

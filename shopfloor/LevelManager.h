#pragma once
// The interaction controller: every physics step a ray from the player's camera finds what lies
// under the crosshair, the object's tag picks the handler, and the handler marks the target
// (crosshair, outline) and shows the buttons that fit it. It also moves the camera into and
// out of the counter and cotton candy views, opens the laptop shop, offers staff for hire and
// shows the shop floor's short warnings. It calls the player's hands and the other parts of the
// game directly; a part the scene does not have is skipped.
//
// Its behaviours live in one source file each: LevelManagerAim (the aim and its dispatch),
// LevelManagerHands (the box in hand, shelves and warnings), LevelManagerViews (the counter and
// cart views), LevelManagerShop (the laptop shop, staff and the tutorial's objectives).
//
// The buttons of one physics step are worked out first and applied at its end, so a target
// that stays under the crosshair keeps its buttons shown (a held place button stays held) and
// its crosshair fill keeps running.
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/FirstPersonController.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Layers.h"
#include "platform/Math.h"
#include "platform/Outline.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ScrollRect.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "shopfloor/GrabItem.h"
#include "tutorial/TutorialProgress.h"

namespace platform {
class PhysicsWorld;
struct RaycastHit;
}  // namespace platform

namespace supply {
class PurchasingShop;
}

namespace shopfloor {

class ShelfDetails;

class LevelManager : public platform::Component {
public:
    template <typename T>
    using Ref = platform::Ref<T>;
    using GameObject = platform::GameObject;
    using TutorialHint = tutorial::TutorialHint;

    static Ref<LevelManager> Instance;

    static constexpr const char* kTagInteractable = "InteractableObject";
    static constexpr const char* kTagPriceTag = "PriceTag";
    static constexpr const char* kTagCashier = "cashier";
    static constexpr const char* kTagRestocker = "Restocker";
    static constexpr const char* kTagCheckout = "Checkout";
    static constexpr const char* kTagTrash = "trash";
    static constexpr const char* kTagLaptop = "Laptop";
    static constexpr const char* kTagShelf = "Shelf";
    static constexpr const char* kTagBoard = "Board";
    static constexpr const char* kTagCottonCandy = "cottoncandy";
    static constexpr const char* kTagBox = "Box";
    static constexpr const char* kTagRewardBox = "rewardbox";

    static constexpr const char* kBoxClosed = "Box is closed open box first";
    static constexpr const char* kWrongRack = "This item could not be placed in this rack";
    static constexpr const char* kFurnitureHintKey = "OpenFurnite";

    static constexpr float kFillSeconds = 0.75f;
    static constexpr float kWarningSeconds = 2;
    static constexpr float kViewMoveSeconds = 1;
    static constexpr float kViewFieldOfView = 52;
    static constexpr float kWalkFieldOfView = 60;
    static constexpr float kReturnButtonDelay = 0.5f;
    static constexpr float kObjectiveDelay = 1;
    static constexpr float kPointerOverUiSeconds = 0.1f;
    static constexpr int kTutorialCheckoutsToLeave = 2;  // more than this lets the player leave

    inline static const platform::Color kIdle{1, 0, 0, 1};
    inline static const platform::Color kTarget{0, 1, 0, 1};
    inline static const platform::Color kFits{0, 1, 0, 1};
    inline static const platform::Color kWrong{1, 0, 0, 1};

    // --- scene values ---
    float raycastDistance = 4;
    // A crosshair that rests a little beside a shelf row (on a post, just over the top board,
    // on the wall beside) still aims at the row: the aim is this wide around its ray, for rows.
    float shelfAimRadius = 0.08f;
    platform::LayerMask layerMaskForPlayer = platform::LayerMask::DefaultRaycastLayers();
    float cooldown = 0.5f;
    float cameraLocalHeight = 1;  // the camera's height on the player after a view

    // --- scene references ---
    Ref<core::GameManager> gameManager;
    Ref<platform::Camera> playerCamera;
    Ref<platform::FirstPersonController> firstPersonController;
    Ref<platform::Camera> boxCamera;
    Ref<platform::Canvas> cf2Canvas, hudCanvas, tutorialCanvas;
    Ref<platform::Image> crosshair, crosshairDot;
    Ref<GameObject> crosshairTransform;
    Ref<platform::Image> greenOuter;
    Ref<GameObject> handGestureToInteract;
    Ref<platform::Outline> laptopTableOutline, counterOutline, boardOutline, cottonCandyOutline;
    Ref<platform::Collider> checkoutTableColider;
    Ref<GameObject> checkoutCamera, cottonCandyCameraPosition;
    Ref<GameObject> tashPoint;
    Ref<GameObject> shopCAnvas;
    Ref<platform::Button> delBtnOnCart;
    Ref<platform::ScrollRect> scrollRect;

    Ref<GameObject> interactDummyBtn, throwBtn, openbtn, closebtn, boxDetailsGUI, placeBtn, setPriceBtn,
        returnPlacementBtn, interactCheckoutbtn, returnCheckOutBtn, returnCottonCandyBtn,
        interactWithLaptopBtn, shopOpenCloseBtn, trashBtn, interactcottoncandybtn, makeCottonCandyBtn,
        makeCottonCandyInfo, rewardBoxIntreactBtn, shopBtn;
    Ref<GameObject> hireCashiermaleBtn, hireCashierFemaleBtn, hireRestockerBtn;
    Ref<GameObject> hireCashiermalePanel, hireCashierFemalePanel, unlockCashierPanel, hireRestockerPanel,
        unlockRestockerPanel;
    Ref<GameObject> warningMsgPanel, warningMsgPanel1, warningMsgPanel2;
    Ref<platform::Text> warningMsg, warningMsg1;

    // --- state ---
    Ref<GameObject> interactableObject;  // the box or object aimed at
    Ref<GameObject> SelectedObject;      // the box whose details are shown
    Ref<GameObject> SelectedShelf;
    Ref<ShelfDetails> SelectedShelfDetails;
    Ref<GameObject> tempCahier, tempRestocker;
    platform::Tween crosshairFillTween, crosshairUnfillTween;
    bool rayTrigWithCheckout = false, rayTrigWithLaptop = false, rayTrigWithBoard = false,
         rayTrigWithBox = false;
    bool canTrash = false;
    bool inCheckout = false;
    bool atCottonCandy = false;  // the camera is at (or moving to) the cotton candy cart
    bool isButtonHeld = false;
    double lastCallTime = 0;  // game time; a float would lose the step length after an hour of play
    bool isActive = false;    // a timed warning is showing
    platform::Vector3 tempPosCam;
    platform::Quaternion tempRotCam;
    Ref<platform::Outline> highlightEffect;     // the trash can's
    Ref<platform::Outline> highlightEffectBox;  // the aimed box's
    bool noTrashDuringTutorial = false;

    // --- tutorial flags ---
    bool isTutorail = false;
    bool isTutorialTrash = false;
    bool isTutorialCrate = false;
    bool isTutorialBoard = false;
    bool isTutorialChecOut = false;
    bool isTutorial2Customer = false;
    bool leavecheckouttutorial = false;
    bool isTutorialLaptop = false;

    // --- aim ---
    void ProcessHitCollider(GameObject& hit);
    void ChangeCrosshair();
    void ResetInteractions();
    void ResetInteractionsTutorial();
    // A control was touched: the checkout ignores touches for the next 0.1 s.
    void PointerOverUI();
    // The place button's press and release.
    void OnPointerDown();
    void OnPointerUp();

    // --- warnings ---
    // A timed warning with the text, unless one is showing (then this one is dropped).
    void ShowWarning(std::string_view text);
    // Shows warningMsgPanel1 with whatever warningMsg1 holds for 2 s, unless a warning shows.
    void HideWarning();
    // The same with warningMsgPanel2 and its fixed text.
    void HideWarning1();

    // --- the box in hand: its buttons ---
    void Open();
    void Close();
    // One unit from the box onto the aimed shelf (the place button; held, it repeats).
    void Place();
    // One unit from the aimed shelf back into the box.
    void ReturnPlacement();
    void ThrowObject();
    // Into the trash can, when the aim is on it.
    void TrashObject();
    // The hands share the controller's box buttons and box camera. Done at start and again
    // whenever new hands appear.
    void LinkHands();
    // Lets go of a held place button (its repeats stop).
    void ReleasePlaceButton() { isButtonHeld = false; }

    // --- shelves ---
    void SetPrice();
    // The shelf's price panel, as when the player aims at the shelf and presses set price.
    void OpenPricePanel(ShelfDetails& shelf);
    // A price was confirmed on the shelf's panel: the player gets the view back.
    void PriceConfirmed(ShelfDetails& shelf);

    // --- views ---
    void IntreactWithCheckout();
    void ReturntWithCheckout();
    void IntreactWithCottonCandy();
    void ReturntWithCottonCandy();
    // True while a camera move into or out of a view runs.
    bool CameraMoving() const { return cameraMove_.IsRunning(); }

    // --- laptop shop ---
    void OpenShop(bool products);
    // The board's button: the day clock opens or closes the store, unless a box fills the hands.
    void TapBoard();
    void OpenShopProducts();
    void OpenShopProducts1();

    // --- staff ---
    void OpenPanelFemaleCahier();
    void OpenPanelmaleCahier();
    void OpenPanelRestocker();

    // --- tutorial objectives, each shown 1 s later ---
    void WaitForTut();
    void WaitForTut2();
    void WaitForTut3();
    void WaitForTut4();
    void WaitForTut5();

    // --- start ---
    void StartLevel();
    void Init();
    // Shelves whose outlines the aim switches off: those found now and those aimed at since.
    void FindShelves();

    // The box in hand (empty when the hands hold nothing or the scene has none).
    CarriedBox Carried() const;
    bool HandsEmpty() const { return Carried().object == nullptr; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The tags the dispatch has a handler for (a price label only sits on its row).
    static bool IsTarget(const std::string& tag);
    // The shelf row nearest around the aim's ray within shelfAimRadius, no further than reach:
    // rays beside the aim's, the nearer ring first.
    bool ShelfBesideAim(const platform::PhysicsWorld& physics, const GameObject& eye, float reach,
                        platform::RaycastHit& hit) const;

    // Per-tag handlers.
    void ProcessInteractableObject(GameObject& hit);
    void ProcessCashier(GameObject& hit);
    void ProcessRestocker(GameObject& hit);
    void ProcessCheckout();
    void ProcessTrash();
    void ProcessLaptop();
    void ProcessShelf(GameObject& hit);
    void ProcessBoard();
    void ProcessCottonCandy();
    void ProcessBox(GameObject& hit);
    void ProcessRewardBox();
    void ProcessDefaultCase();

    // One physics step's target state: begun, filled in by the handlers, applied.
    void BeginTargets();
    void Want(const Ref<GameObject>& button);
    void Light(platform::Outline* outline);
    void ApplyTargets();
    void ResetCrosshair();
    void SwitchOffShelfOutline();
    std::vector<ShelfDetails*> Shelves() const;

    // The player's hands, sharing this controller's buttons; null when the scene has none.
    GrabItem* Hands();
    void ClearHandsCooltime();
    void ShowBoxDetails(GameObject& box);
    static void MarkBoxSelected(GameObject& box, bool selected);
    bool FurniturePicked() const;
    void FurnitureCameraOff();
    static supply::PurchasingShop* ProductShop();
    // A modal panel is shown (see platform::ModalPanel): no aim, no placing, no second panel.
    static bool PanelHoldsPlayer();
    void ShowHint(tutorial::TutorialHint hint, bool on);
    int TutorialCheckouts() const;
    void HintGoToCounter();
    void FollowPlaceButton();
    void HeldPlacement();
    platform::Routine TimedWarning(Ref<GameObject> panel);
    platform::Routine LerpCameraToTransform(platform::Vector3 targetPosition,
                                            platform::Quaternion targetRotation, float time,
                                            bool checoutMove);
    platform::Routine ClearPointerOverUI();
    platform::Routine ShowLater(Ref<GameObject> object, float seconds);
    platform::Routine ObjectiveLater(int objective);
    platform::Routine EnableControlsLater();
    void StartCameraMove(platform::Vector3 position, platform::Quaternion rotation, bool intoView);
    void EnableControls();
    void SetTouchControls(bool on);
    void SetFirstPerson(bool on);
    void SetCardsClickable(bool all);
    void RefreshCards();
    bool Tutorial() const { return isTutorail; }
    double Now() const;
    // Both cashier offers: the chosen one shows, the other hides, once cashiers are unlocked.
    void OpenCashierPanel(const Ref<GameObject>& shown, const Ref<GameObject>& hidden);
    static void SetOutline(const Ref<platform::Outline>& outline, bool on);

    std::vector<GameObject*> wantedButtons_;
    std::vector<platform::Outline*> wantedOutlines_;
    // What the last aim lit, so an outline the aim has left goes out even when the aim went on
    // straight to another object of its kind (one box to the next).
    std::vector<platform::Ref<platform::Outline>> litOutlines_;
    std::vector<Ref<ShelfDetails>> shelves_;
    bool aimed_ = false;  // a handler marked a target this step
    bool wasPlaceHeld_ = false;
    bool warnedNoAim_ = false;
    Ref<GrabItem> linkedHands_;
    platform::RoutineHandle cameraMove_;
    platform::RoutineHandle returnButtonLater_;
    platform::RoutineHandle pointerOverUi_;
};

}  // namespace shopfloor

#include "shopfloor/LevelManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/TweenSystem.h"
#include "presentation/SoundManager.h"
#include "shopfloor/BoxDetailsGUI.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/RackPlacementController.h"
#include "shopfloor/ShelfDetails.h"
#include "shopfloor/ShopfloorLinks.h"

namespace shopfloor {

using platform::GameObject;
using platform::Log;
using platform::Outline;
using platform::Quaternion;
using platform::Vector3;

platform::Ref<LevelManager> LevelManager::Instance;

namespace {

// Fixed steps add up their length in floating point, so "0.5 s later" may land a hair short of
// 0.5; without the allowance a held button would place every 26th step instead of every 25th.
constexpr double kTimeAllowance = 1e-4;

// The tutorial's checkout objective on the first day.
constexpr const char* kServedKey = "totalCustomersEntertained";
constexpr int kTutorialProductCard = 2;

bool Call(const std::function<bool()>& f) {
    return f && f();
}
int Count(const std::function<int()>& f) {
    return f ? f() : 0;
}
void Run(const std::function<void()>& f) {
    if (f) f();
}

// The hands' links point into the hands themselves; hands that are gone answer as empty hands.
template <typename R, typename... A>
void GuardHandLink(std::function<R(A...)>& link, const platform::Ref<GrabItem>& hands) {
    if (!link) return;
    link = [inner = std::move(link), hands](A... args) -> R {
        if (!hands) return R();
        return inner(std::forward<A>(args)...);
    };
}

void PlayCounterSound() {
    if (auto* sound = presentation::SoundManager::instance.Get()) sound->PlaySoundOnce(sound->cashCounter);
}

}  // namespace

// --- lifecycle ---

void LevelManager::Awake() {
    Instance = this;
    if (crosshair) crosshair->color = kTarget;
    if (crosshairTransform) crosshairTransform->localScale = Vector3::One();
    ShopfloorLinks::Current().priceConfirmed = [self = Ref<LevelManager>(this)](ShelfDetails& shelf) {
        if (self) self->PriceConfirmed(shelf);
    };
}

void LevelManager::Start() {
    FindShelves();
    LinkHands();
    StartLevel();
}

void LevelManager::OnDisable() {
    // Switching off stops the warning's routine; its panel must not stay up and block the next.
    if (!isActive) return;
    Show(warningMsgPanel1, false);
    Show(warningMsgPanel2, false);
    isActive = false;
}

void LevelManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void LevelManager::StartLevel() {
    Show(throwBtn, false);
    Show(openbtn, false);
    Show(closebtn, false);
    Init();
    // Other start-up code (the loading panel, the tutorial) may switch the controls off during
    // the first second; the player must not be left without them.
    StartRoutine(EnableControlsLater());
}

void LevelManager::Init() {
    EnableControls();
}

platform::Routine LevelManager::EnableControlsLater() {
    co_await platform::WaitSeconds(1);
    // A player who went to the counter or the cart within that second keeps the view's controls.
    if (inCheckout || atCottonCandy) {
        if (hudCanvas) {
            hudCanvas->SetEnabled(true);
            hudCanvas->raycasterEnabled = true;
        }
        co_return;
    }
    EnableControls();
}

void LevelManager::EnableControls() {
    for (const auto& canvas : {cf2Canvas, hudCanvas}) {
        if (!canvas) continue;
        canvas->SetEnabled(true);
        canvas->raycasterEnabled = true;
    }
    if (firstPersonController) {
        firstPersonController->SetEnabled(true);
        firstPersonController->gameObject().SetActive(true);
    }
}

void LevelManager::FindShelves() {
    shelves_.clear();
    for (ShelfDetails* shelf : engine().FindObjectsOfType<ShelfDetails>(true)) shelves_.emplace_back(shelf);
}

// --- each physics step ---

double LevelManager::Now() const {
    const platform::TimeState& time = engine().time;
    return time.inFixedStep ? time.fixedTime : time.gameTime;
}

void LevelManager::FixedUpdate() {
    Hands();
    FollowPlaceButton();
    HeldPlacement();

    if (inCheckout) {
        if (greenOuter) greenOuter->gameObject().SetActive(false);
        SetOutline(counterOutline, false);
    }

    const bool furniturePicked = Call(links.furniturePicked);
    bool hitSomething = false;
    platform::PhysicsWorld* physics = platform::PhysicsWorld::Current();
    if ((!physics || !playerCamera) && !warnedNoAim_) {
        warnedNoAim_ = true;
        Log::Error("LevelManager: no {}; the aim rests", physics ? "player camera" : "physics world");
    }
    if (physics && playerCamera) {
        const GameObject& eye = playerCamera->gameObject();
        platform::RaycastHit hit;
        hitSomething =
            physics->Raycast(eye.Position(), eye.Forward(), raycastDistance, layerMaskForPlayer, hit);
        if (!hitSomething)
            ResetInteractions();
        else if (!furniturePicked && hit.gameObject)
            ProcessHitCollider(*hit.gameObject);
    }

    if (furniturePicked) {
        Show(openbtn, false);
        Show(closebtn, false);
        Show(throwBtn, false);
    }
    if (!hitSomething && SelectedShelf) {
        SwitchOffShelfOutline();
        isButtonHeld = false;
        ResetInteractionsTutorial();
        ResetInteractions();
    }
}

void LevelManager::FollowPlaceButton() {
    platform::Button* button = placeBtn ? placeBtn->GetComponent<platform::Button>() : nullptr;
    const bool held = button && button->IsHeld();
    if (held != wasPlaceHeld_) held ? OnPointerDown() : OnPointerUp();
    wasPlaceHeld_ = held;
}

void LevelManager::OnPointerDown() {
    isButtonHeld = true;
    // The tap itself places a unit; the repeats start a full interval after the finger came down.
    lastCallTime = Now();
}

void LevelManager::OnPointerUp() {
    isButtonHeld = false;
}

void LevelManager::PointerOverUI() {
    if (!links.setPointerOverUI) return;
    links.setPointerOverUI(true);
    // Each touch restarts the 0.1 s, so the flag never drops while the finger keeps tapping.
    pointerOverUi_.Stop();
    pointerOverUi_ = StartRoutine(ClearPointerOverUI());
}

platform::Routine LevelManager::ClearPointerOverUI() {
    co_await platform::WaitSeconds(kPointerOverUiSeconds);
    if (links.setPointerOverUI) links.setPointerOverUI(false);
}

void LevelManager::HeldPlacement() {
    if (!isButtonHeld) return;
    const double now = Now();
    if (now - lastCallTime + kTimeAllowance < cooldown) return;
    if (!Carried().object) return;
    lastCallTime = now;
    if (ShelfDetails* shelf = SelectedShelfDetails.Get(); shelf && links.placeUnit) links.placeUnit(*shelf);
}

// --- dispatch ---

void LevelManager::ProcessHitCollider(GameObject& hit) {
    BeginTargets();
    const std::string& tag = hit.tag;
    if (tag == kTagInteractable)
        ProcessInteractableObject(hit);
    else if (tag == kTagPriceTag) {
        // The label sits on its shelf; aiming at it is aiming at nothing.
    } else if (tag == kTagCashier)
        ProcessCashier(hit);
    else if (tag == kTagRestocker)
        ProcessRestocker(hit);
    else if (tag == kTagCheckout)
        ProcessCheckout();
    else if (tag == kTagTrash)
        ProcessTrash();
    else if (tag == kTagLaptop)
        ProcessLaptop();
    else if (tag == kTagShelf)
        ProcessShelf(hit);
    else if (tag == kTagBoard)
        ProcessBoard();
    else if (tag == kTagCottonCandy)
        ProcessCottonCandy();
    else if (tag == kTagBox)
        ProcessBox(hit);
    else if (tag == kTagRewardBox)
        ProcessRewardBox();
    else
        ProcessDefaultCase();
    ApplyTargets();
}

void LevelManager::ProcessInteractableObject(GameObject& hit) {
    if (!links.isBox || !links.isBox(hit)) return;
    interactableObject = &hit;
    ChangeCrosshair();
    Want(handGestureToInteract);
}

void LevelManager::ProcessCashier(GameObject& hit) {
    bool isMale = false;
    if (Tutorial() || !HandsEmpty() || !links.hireableCashier || !links.hireableCashier(hit, isMale)) return;
    tempCahier = &hit;
    Want(isMale ? hireCashiermaleBtn : hireCashierFemaleBtn);
    ChangeCrosshair();
}

void LevelManager::ProcessRestocker(GameObject& hit) {
    if (Tutorial() || !HandsEmpty() || !links.hireableRestocker || !links.hireableRestocker(hit)) return;
    tempRestocker = &hit;
    Want(hireRestockerBtn);
    ChangeCrosshair();
}

void LevelManager::ProcessCheckout() {
    if (Call(links.cashierServing)) return;
    if (Tutorial() && !isTutorialChecOut) return;
    rayTrigWithCheckout = true;
    if (inCheckout) return;  // outline and counter button stay off
    if (Tutorial() && Count(links.tutorialCheckouts) <= kTutorialCheckoutsToLeave && links.showTutorialHint)
        links.showTutorialHint(TutorialHint::Checkout, true);
    ChangeCrosshair();
    Light(counterOutline.Get());
    if (HandsEmpty()) Want(interactCheckoutbtn);
}

void LevelManager::ProcessTrash() {
    ChangeCrosshair();
    if (!HandsEmpty()) {
        Want(trashBtn);
        if (!Tutorial()) Show(throwBtn, true);
    }
    canTrash = true;
    Light(highlightEffect.Get());
    if (isTutorialTrash && links.showTutorialHint) links.showTutorialHint(TutorialHint::Trash, true);
}

void LevelManager::ProcessLaptop() {
    if (Tutorial() && !isTutorialLaptop) return;
    if (Tutorial() && links.showTutorialHint) links.showTutorialHint(TutorialHint::Laptop, true);
    Light(laptopTableOutline.Get());
    rayTrigWithLaptop = true;
    ChangeCrosshair();
    Want(interactWithLaptopBtn);
}

void LevelManager::ProcessShelf(GameObject& hit) {
    ShelfDetails* shelf = hit.GetComponent<ShelfDetails>();
    if (!shelf) {
        if (SelectedShelf.Get() != &hit)
            Log::Warning("Aim: '{}' is tagged Shelf but is no shelf row", hit.name);
        SelectedShelf = &hit;
        SelectedShelfDetails = nullptr;
        return;
    }
    if (SelectedShelfDetails.Get() != shelf &&
        std::none_of(shelves_.begin(), shelves_.end(), [shelf](const auto& s) { return s.Get() == shelf; }))
        shelves_.emplace_back(shelf);
    SelectedShelf = &hit;
    SelectedShelfDetails = shelf;

    const CarriedBox box = Carried();
    if (!box.object) {
        if (shelf->iscart) {
            if (!atCottonCandy && !Tutorial()) {
                Want(interactcottoncandybtn);
                ChangeCrosshair();
                Light(cottonCandyOutline.Get());
                return;
            }
        } else if (shelf->IsEmpty()) {
            return;
        }
    }
    ChangeCrosshair();
    Outline* outline = shelf->HitBox.Get();

    if (box.object) {
        Light(outline);
        if (box.product && box.product->itemRackType == shelf->itemRackType) {
            if (box.open) {
                Want(placeBtn);
                if (isTutorialCrate && links.showTutorialHint)
                    links.showTutorialHint(TutorialHint::Placement, box.units > 0);
            } else {
                if (warningMsg) warningMsg->text = kBoxClosed;
                Want(warningMsgPanel);
                isButtonHeld = false;
            }
            if (outline) outline->color = kFits;
            if (box.open && !shelf->IsEmpty() && !Tutorial()) Want(returnPlacementBtn);
        } else {
            if (warningMsg) warningMsg->text = kWrongRack;
            Want(warningMsgPanel);
            if (outline) outline->color = kWrong;
        }
        return;
    }

    if (outline) outline->color = kFits;
    Light(outline);
    if (!shelf->IsEmpty() && !Tutorial() && !shelf->iscart) Want(setPriceBtn);
}

void LevelManager::ProcessBoard() {
    if (Tutorial() && !isTutorialBoard) return;
    rayTrigWithBoard = true;
    ChangeCrosshair();
    Want(shopOpenCloseBtn);
    Light(boardOutline.Get());
    if (Tutorial() && links.showTutorialHint) links.showTutorialHint(TutorialHint::Board, true);
}

void LevelManager::ProcessCottonCandy() {
    if (atCottonCandy || !HandsEmpty() || Tutorial()) return;
    Want(interactcottoncandybtn);
    ChangeCrosshair();
    Light(cottonCandyOutline.Get());
}

void LevelManager::ProcessBox(GameObject& hit) {
    if (!HandsEmpty() || !links.isBox || !links.isBox(hit)) return;
    rayTrigWithBox = true;
    if (isTutorialCrate && links.showTutorialHint) links.showTutorialHint(TutorialHint::Box, true);
    highlightEffectBox = hit.GetComponent<Outline>();
    Light(highlightEffectBox.Get());
    ChangeCrosshair();
    Want(handGestureToInteract);
    SelectedObject = &hit;
    Want(boxDetailsGUI);
    if (links.showBoxDetails) links.showBoxDetails(hit);
    if (links.markBoxSelected) links.markBoxSelected(hit, true);
}

void LevelManager::ProcessRewardBox() {
    ChangeCrosshair();
    Want(rewardBoxIntreactBtn);
}

void LevelManager::ProcessDefaultCase() {
    // Nothing is wanted: the step's end hides the details panel and every outline.
}

// --- target state of one step ---

void LevelManager::BeginTargets() {
    wantedButtons_.clear();
    wantedOutlines_.clear();
    aimed_ = false;
    rayTrigWithCheckout = rayTrigWithLaptop = rayTrigWithBoard = rayTrigWithBox = false;
    canTrash = false;
    interactableObject = nullptr;
    if (GameObject* box = SelectedObject.Get(); box && links.markBoxSelected)
        links.markBoxSelected(*box, false);
    if (isTutorialCrate && links.showTutorialHint) links.showTutorialHint(TutorialHint::Box, false);
}

void LevelManager::Want(const Ref<GameObject>& button) {
    if (GameObject* o = button.Get()) wantedButtons_.push_back(o);
}

void LevelManager::Light(Outline* outline) {
    if (outline) wantedOutlines_.push_back(outline);
}

void LevelManager::ApplyTargets() {
    auto wanted = [this](GameObject* o) {
        return std::find(wantedButtons_.begin(), wantedButtons_.end(), o) != wantedButtons_.end();
    };
    const Ref<GameObject>* targets[] = {
        &interactcottoncandybtn,
        &rewardBoxIntreactBtn,
        &hireCashiermaleBtn,
        &hireCashierFemaleBtn,
        &hireRestockerBtn,
        &warningMsgPanel,
        &trashBtn,
        &interactCheckoutbtn,
        &shopOpenCloseBtn,
        &interactWithLaptopBtn,
        &returnPlacementBtn,
        &setPriceBtn,
        &placeBtn,
        &boxDetailsGUI,
        &handGestureToInteract,
    };
    for (const Ref<GameObject>* target : targets)
        if (GameObject* o = target->Get()) o->SetActive(wanted(o));
    if (greenOuter) {
        GameObject& ring = greenOuter->gameObject();
        if (!wanted(&ring)) ring.SetActive(false);
    }
    if (GameObject* close = closebtn.Get(); close && HandsEmpty()) close->SetActive(false);

    auto apply = [this](Outline* o) {
        if (o)
            o->SetEnabled(std::find(wantedOutlines_.begin(), wantedOutlines_.end(), o) !=
                          wantedOutlines_.end());
    };
    for (Outline* o : {boardOutline.Get(), counterOutline.Get(), laptopTableOutline.Get(),
                       cottonCandyOutline.Get(), highlightEffect.Get(), highlightEffectBox.Get()})
        apply(o);
    if (ShelfDetails* selected = SelectedShelfDetails.Get()) apply(selected->HitBox.Get());
    if (links.shopShelves) {
        for (ShelfDetails* shelf : links.shopShelves())
            if (shelf) apply(shelf->HitBox.Get());
    } else {
        for (const auto& shelf : shelves_)
            if (ShelfDetails* s = shelf.Get()) apply(s->HitBox.Get());
    }
    if (!aimed_) ResetCrosshair();
}

void LevelManager::ResetInteractions() {
    BeginTargets();
    ApplyTargets();
}

void LevelManager::ResetInteractionsTutorial() {
    if (Tutorial() && links.hideTutorialPanels) links.hideTutorialPanels(4, 9);
}

void LevelManager::SwitchOffShelfOutline() {
    if (ShelfDetails* shelf = SelectedShelfDetails.Get())
        if (Outline* o = shelf->HitBox.Get()) o->SetEnabled(false);
}

std::vector<ShelfDetails*> LevelManager::Shelves() const {
    if (links.shopShelves) return links.shopShelves();
    std::vector<ShelfDetails*> out;
    for (const auto& shelf : shelves_)
        if (ShelfDetails* s = shelf.Get()) out.push_back(s);
    return out;
}

// --- crosshair ---

void LevelManager::ChangeCrosshair() {
    aimed_ = true;
    platform::Image* ring = greenOuter.Get();
    if (ring) wantedButtons_.push_back(&ring->gameObject());
    if (!crosshair || crosshair->color == kTarget) return;
    if (ring) {
        ring->gameObject().SetActive(true);
        if (ring->FillAmount() < 1 && !crosshairFillTween.IsActive()) {
            crosshairUnfillTween.Kill();
            if (auto* tweens = platform::TweenSystem::Find(engine()))
                crosshairFillTween = tweens->To(
                    *ring, [ring] { return ring->FillAmount(); }, [ring](float v) { ring->SetFillAmount(v); },
                    1.0f, kFillSeconds);
        }
    }
    crosshair->color = kTarget;
}

void LevelManager::ResetCrosshair() {
    if (!crosshair || crosshair->color == kIdle) return;
    crosshair->color = kIdle;
    if (crosshairTransform) crosshairTransform->localScale = Vector3::One();
    interactableObject = nullptr;
    Show(handGestureToInteract, false);
    platform::Image* ring = greenOuter.Get();
    if (ring && ring->FillAmount() > 0 && !crosshairUnfillTween.IsActive()) {
        crosshairFillTween.Kill();
        if (auto* tweens = platform::TweenSystem::Find(engine()))
            crosshairUnfillTween = tweens->To(
                *ring, [ring] { return ring->FillAmount(); }, [ring](float v) { ring->SetFillAmount(v); },
                0.0f, kFillSeconds);
    }
}

// --- warnings ---

void LevelManager::ShowWarning(std::string_view text) {
    // A dropped warning must not rewrite the one on screen.
    if (isActive) return;
    if (warningMsg1) warningMsg1->text = std::string(text);
    HideWarning();
}

void LevelManager::HideWarning() {
    if (isActive) return;
    if (!warningMsgPanel1) {
        Log::Warning("LevelManager: no warning panel for '{}'", warningMsg1 ? warningMsg1->text : "");
        return;
    }
    isActive = true;
    StartRoutine(TimedWarning(warningMsgPanel1));
}

void LevelManager::HideWarning1() {
    if (isActive) return;
    if (!warningMsgPanel2) {
        Log::Warning("LevelManager: no panel for the trashed goods warning");
        return;
    }
    isActive = true;
    StartRoutine(TimedWarning(warningMsgPanel2));
}

platform::Routine LevelManager::TimedWarning(Ref<GameObject> panel) {
    Show(panel, true);
    co_await platform::WaitSeconds(kWarningSeconds);
    Show(panel, false);
    isActive = false;
}

// --- the box in hand ---

void LevelManager::LinkHands() {
    GrabItem* hands = GrabItem::instance.Get();
    if (!hands) {
        // Hands switched on later (the loading panel brings objects on one by one) are linked
        // at the first physics step that finds them.
        Log::Info("LevelManager: no hands in the scene yet; boxes cannot be carried until they come");
        return;
    }
    linkedHands_ = hands;
    BoxDetailsGUI* details = boxDetailsGUI ? boxDetailsGUI->GetComponent<BoxDetailsGUI>() : nullptr;
    if (boxDetailsGUI && !details) Log::Warning("LevelManager: the box details panel shows no box's details");
    hands->Link(links, details);
    GuardHandLink(links.carriedBox, linkedHands_);
    GuardHandLink(links.placeUnit, linkedHands_);
    GuardHandLink(links.clearCooltime, linkedHands_);

    // The hands and the controller share the box buttons; hands set up on their own keep theirs.
    if (throwBtn) hands->throwBtn = throwBtn;
    if (openbtn) hands->openbtn = openbtn;
    if (closebtn) hands->closebtn = closebtn;
    if (boxCamera) hands->boxCamera = boxCamera;

    // The hands may outlive the controller when a scene goes: every call checks it is still here.
    Ref<LevelManager> self = this;
    GrabItem::ControllerLinks& controller = hands->controller;
    controller.showWarning = [self](std::string_view text) {
        if (self) self->ShowWarning(text);
    };
    controller.showGoodsLostWarning = [self] {
        if (self) self->HideWarning1();
    };
    controller.openPricePanel = [self](ShelfDetails& shelf) {
        if (!self) return;
        self->SelectedShelf = &shelf.gameObject();
        self->SelectedShelfDetails = &shelf;
        self->SetPrice();
    };
    controller.takeTrashAim = [self] { return self && std::exchange(self->canTrash, false); };
    controller.releasePlaceButton = [self] {
        if (self) self->isButtonHeld = false;
    };
    // Read when called: the shop's stock and furniture placement link themselves when they start.
    controller.rebuildStockSummary = [self] {
        if (self) Run(self->links.rebuildStockSummary);
    };
    controller.furnitureCameraOff = [self] {
        if (self) Run(self->links.furnitureCameraOff);
    };
    // A furniture box opens into furniture placement.
    controller.unpackFurniture = [](InteractableObject& box) {
        if (auto* placement = RackPlacementController::Instance.Get())
            placement->Unpack(box);
        else
            Log::Warning("LevelManager: no furniture placement in the scene to unpack {} into", box.gameObject().name);
    };
}

GrabItem* LevelManager::Hands() {
    GrabItem* hands = GrabItem::instance.Get();
    if (hands && linkedHands_.Get() != hands) LinkHands();
    return hands;
}

void LevelManager::Open() {
    if (GrabItem* hands = Hands()) hands->OpenHeld();
}

void LevelManager::Close() {
    if (GrabItem* hands = Hands()) hands->CloseHeld();
}

void LevelManager::Place() {
    GrabItem* hands = Hands();
    if (!hands) {
        Log::Warning("LevelManager: nothing to place from: no hands in the scene");
        return;
    }
    hands->PlaceOne(SelectedShelfDetails.Get());
}

void LevelManager::ReturnPlacement() {
    isButtonHeld = false;
    if (GrabItem* hands = Hands()) hands->ReturnOne(SelectedShelfDetails.Get());
}

void LevelManager::ThrowObject() {
    PointerOverUI();
    if (boxCamera) boxCamera->SetEnabled(false);
    if (noTrashDuringTutorial || Call(links.furniturePicked)) {
        Log::Info("LevelManager: the box cannot be thrown {}",
                  noTrashDuringTutorial ? "during this tutorial step" : "while furniture is placed");
        return;
    }
    GrabItem* hands = Hands();
    if (!hands || hands->HandsEmpty()) return;
    if (!playerCamera) {
        Log::Error("LevelManager: no player camera to throw the box along");
        return;
    }
    if (hands->ThrowHeld(playerCamera->gameObject().Forward())) HintGoToCounter();
}

void LevelManager::TrashObject() {
    if (boxCamera) boxCamera->SetEnabled(false);
    if (noTrashDuringTutorial) {
        Log::Info("LevelManager: the box cannot be trashed during this tutorial step");
        return;
    }
    // Counted as the player's intent, whether or not the aim is on the can.
    if (!Tutorial()) ShopfloorLinks::LogEvent("trash_throw");
    GrabItem* hands = Hands();
    if (!canTrash || !hands || hands->HandsEmpty()) return;
    if (!tashPoint) {
        Log::Error("LevelManager: no trash point to throw the box into");
        return;
    }
    if (!hands->TrashHeld(tashPoint->Position())) return;
    SetOutline(highlightEffect, false);
    canTrash = false;
    if (links.hideTutorialObjectives) links.hideTutorialObjectives(1, 6);
    HintGoToCounter();
}

void LevelManager::HintGoToCounter() {
    const core::GameManager* game = gameManager.Get();
    if (!Tutorial() && game && game->shopLevelNo == 0 && links.showTutorialHint)
        links.showTutorialHint(TutorialHint::GoToCounter, true);
}

// --- shelves ---

void LevelManager::SetPrice() {
    ShelfDetails* shelf = SelectedShelfDetails.Get();
    if (!shelf) {
        Log::Warning("LevelManager: set price without a shelf under the crosshair");
        return;
    }
    ShopfloorLinks::LogEvent(Tutorial() ? "setprice_panel_Opend_tutorial" : "setprice_panel_Opend");
    shelf->ShowPricePanel();
    Show(setPriceBtn, false);
    SetTouchControls(false);
}

void LevelManager::PriceConfirmed(ShelfDetails& /*shelf*/) {
    Show(setPriceBtn, false);
    if (playerCamera) playerCamera->gameObject().SetActive(true);
    SetTouchControls(true);
    SelectedShelf = nullptr;
    SelectedShelfDetails = nullptr;
}

// --- counter and cart views ---

void LevelManager::SetTouchControls(bool on) {
    if (cf2Canvas) cf2Canvas->SetEnabled(on);
}

void LevelManager::SetFirstPerson(bool on) {
    if (firstPersonController) firstPersonController->SetEnabled(on);
}

void LevelManager::StartCameraMove(Vector3 position, Quaternion rotation, bool intoView) {
    // A new move replaces one still running, so two moves never fight over the camera.
    cameraMove_.Stop();
    returnButtonLater_.Stop();
    cameraMove_ = StartRoutine(LerpCameraToTransform(position, rotation, kViewMoveSeconds, intoView));
}

void LevelManager::IntreactWithCheckout() {
    if (inCheckout || atCottonCandy) return;
    if (!HandsEmpty()) {
        Log::Info("LevelManager: the counter is refused while a box is in hand");
        return;
    }
    if (Tutorial() && !Call(links.counterArrowShown)) return;
    if (!playerCamera || !checkoutCamera) {
        Log::Error("LevelManager: the counter view needs the player's camera and the counter's camera pose");
        return;
    }
    Show(interactDummyBtn, false);
    Run(links.clearCooltime);
    if (boxCamera) boxCamera->SetEnabled(false);
    Run(links.furnitureCameraOff);
    if (links.interstitialTimer) links.interstitialTimer(false);
    if (Tutorial()) {
        Run(links.beginCheckoutTutorial);
        isTutorial2Customer = true;
        WaitForTut4();
        ShopfloorLinks::LogEvent("use_counter_tutorial");
    } else {
        ShopfloorLinks::LogEvent("use_counter");
    }
    Show(closebtn, false);
    Show(openbtn, false);
    Show(shopBtn, false);
    if (links.showDeliveryButton) links.showDeliveryButton(false);
    GameObject& eye = playerCamera->gameObject();
    tempPosCam = eye.Position();
    tempRotCam = eye.Rotation();
    inCheckout = true;
    if (links.setCanCheckOut) links.setCanCheckOut(true);
    Show(interactCheckoutbtn, false);
    SetTouchControls(false);
    SetFirstPerson(false);
    playerCamera->SetFieldOfView(kViewFieldOfView);
    StartCameraMove(checkoutCamera->Position(), checkoutCamera->Rotation(), true);
    if (!Tutorial() && links.hideTutorialPanels) links.hideTutorialPanels(11, 12);

    const std::vector<ShelfDetails*> shelves = Shelves();
    const bool goods = std::any_of(shelves.begin(), shelves.end(),
                                   [](const ShelfDetails* s) { return s && !s->iscart && !s->IsEmpty(); });
    if (!Call(links.storeOpen) && Count(links.customersInside) == 0 && goods)
        Run(links.showStoreClosedMessage);
    else if (!goods)
        Run(links.showNoGoodsNotice);
    if (checkoutTableColider) checkoutTableColider->SetEnabled(false);
    PlayCounterSound();
    if (links.showTutorialHint) links.showTutorialHint(TutorialHint::GoToCounter, false);
    core::GameManager* game = gameManager.Get();
    if (!Tutorial() && game && game->shopLevelNo == 0) {
        Show(game->dealWithCustomer, true);
        if (game->dealWithCustomerText)
            game->dealWithCustomerText->text =
                std::to_string(platform::Prefs::Current().GetInt(kServedKey)) + " / 5 ";
    }
}

void LevelManager::ReturntWithCheckout() {
    if (!inCheckout) return;
    if (Tutorial() && !leavecheckouttutorial) {
        Log::Info("LevelManager: the counter cannot be left before the tutorial's checkouts are done");
        return;
    }
    Show(interactDummyBtn, true);
    Run(links.clearCooltime);
    Run(links.furnitureCameraOff);
    if (!Tutorial()) {
        ShopfloorLinks::LogEvent("leave_counter");
        if (links.hideTutorialPanels) links.hideTutorialPanels(11, 12);
        if (links.interstitialTimer) links.interstitialTimer(true);
    } else {
        isTutorialChecOut = false;
        isTutorialLaptop = true;
        ShopfloorLinks::LogEvent("leave_counter_tutorial");
        Run(links.counterStepDone);
        WaitForTut5();
    }
    StartCameraMove(tempPosCam, tempRotCam, false);
    if (playerCamera) playerCamera->SetFieldOfView(kWalkFieldOfView);
    if (!Tutorial()) Show(shopBtn, true);
}

void LevelManager::IntreactWithCottonCandy() {
    if (atCottonCandy || inCheckout) return;
    if (!Call(links.cottonCandyUnlocked)) {
        Run(links.showCottonCandyUnlock);
        return;
    }
    if (Count(links.countCartBottles) <= 0) {
        Run(links.showNoBottles);
        return;
    }
    if (!playerCamera || !cottonCandyCameraPosition) {
        Log::Error("LevelManager: the cart view needs the player's camera and the cart's camera pose");
        return;
    }
    const int freeSpace = Count(links.addFreeCandyPlaces);
    SetOutline(cottonCandyOutline, false);
    Run(links.clearCooltime);
    if (boxCamera) boxCamera->SetEnabled(false);
    Run(links.furnitureCameraOff);
    if (links.interstitialTimer) links.interstitialTimer(false);
    Show(makeCottonCandyBtn, true);
    if (freeSpace > 0) Show(makeCottonCandyInfo, true);
    ShopfloorLinks::LogEvent("use_cottoncandy_Cart");
    Show(closebtn, false);
    Show(openbtn, false);
    Show(shopBtn, false);
    if (links.showDeliveryButton) links.showDeliveryButton(false);
    GameObject& eye = playerCamera->gameObject();
    tempPosCam = eye.Position();
    tempRotCam = eye.Rotation();
    atCottonCandy = true;
    Show(interactCheckoutbtn, false);
    Show(interactcottoncandybtn, false);
    SetTouchControls(false);
    SetFirstPerson(false);
    playerCamera->SetFieldOfView(kViewFieldOfView);
    StartCameraMove(cottonCandyCameraPosition->Position(), cottonCandyCameraPosition->Rotation(), true);
    PlayCounterSound();
}

void LevelManager::ReturntWithCottonCandy() {
    if (!atCottonCandy) return;
    Run(links.clearCooltime);
    Run(links.furnitureCameraOff);
    ShopfloorLinks::LogEvent("leave_CottonCandy_Cart");
    if (links.hideTutorialPanels) links.hideTutorialPanels(11, 12);
    if (links.interstitialTimer) links.interstitialTimer(true);
    StartCameraMove(tempPosCam, tempRotCam, false);
    if (playerCamera) playerCamera->SetFieldOfView(kWalkFieldOfView);
    atCottonCandy = false;
    // The way back is taken: its button would otherwise stay on screen while walking.
    Show(returnCottonCandyBtn, false);
    if (!Tutorial()) Show(shopBtn, true);
}

platform::Routine LevelManager::LerpCameraToTransform(Vector3 targetPosition, Quaternion targetRotation,
                                                      float time, bool checoutMove) {
    Show(returnCheckOutBtn, false);
    SetTouchControls(false);
    Ref<platform::Camera> camera = playerCamera;
    if (!camera) co_return;
    const Vector3 startPosition = camera->gameObject().Position();
    const Quaternion startRotation = camera->gameObject().Rotation();
    float elapsed = 0;
    while (elapsed < time) {
        if (!camera) co_return;
        const float t = std::clamp(elapsed / time, 0.0f, 1.0f);
        camera->gameObject().SetPosition(startPosition + (targetPosition - startPosition) * t);
        camera->gameObject().SetRotation(platform::Slerp(startRotation, targetRotation, t));
        elapsed += platform::Time::DeltaTime();
        co_await platform::NextFrame();
    }
    if (!camera) co_return;
    camera->gameObject().SetPosition(targetPosition);
    camera->gameObject().SetRotation(targetRotation);

    const int checkouts = Count(links.tutorialCheckouts);
    if (Tutorial() && isTutorialChecOut && checkouts > kTutorialCheckoutsToLeave && leavecheckouttutorial)
        Run(links.panToLaptop);
    if (checoutMove) {
        if (atCottonCandy) {
            SetTouchControls(false);
            Show(returnCottonCandyBtn, true);
        } else {
            Show(returnCottonCandyBtn, false);
            if (!Tutorial() || checkouts > kTutorialCheckoutsToLeave)
                returnButtonLater_ = StartRoutine(ShowLater(returnCheckOutBtn, kReturnButtonDelay));
            else
                Show(returnCheckOutBtn, false);
        }
    } else {
        inCheckout = false;
        if (links.setCanCheckOut) links.setCanCheckOut(false);
        Show(interactCheckoutbtn, false);
        Show(checkoutCamera, false);
        Show(returnCheckOutBtn, false);
        SetFirstPerson(true);
        if (checkoutTableColider) checkoutTableColider->SetEnabled(true);
    }
    if (!inCheckout && !atCottonCandy) {
        SetTouchControls(true);
        camera->gameObject().localPosition.y = cameraLocalHeight;
    }
}

platform::Routine LevelManager::ShowLater(Ref<GameObject> object, float seconds) {
    co_await platform::WaitSeconds(seconds);
    // The player may have left the counter in the meantime.
    if (inCheckout) Show(object, true);
}

// --- laptop shop ---

void LevelManager::RefreshCards() {
    if (core::GameManager* game = gameManager.Get()) game->UpdateLevelData();
}

void LevelManager::SetCardsClickable(bool all) {
    core::GameManager* game = gameManager.Get();
    if (!game) return;
    for (size_t i = 0; i < game->productDetailUis.size(); ++i)
        if (core::ProductDetailUi* card = game->productDetailUis[i].Get(); card && card->btn)
            card->btn->interactable = all || i == kTutorialProductCard;
}

void LevelManager::OpenShop(bool /*products*/) {
    Run(links.rebuildStockSummary);
    if (Tutorial() && !isTutorialLaptop) return;
    if (core::GameManager* game = gameManager.Get()) game->checkRestocker();
    RefreshCards();
    if (Tutorial()) {
        if (links.setOtherTabsClickable) links.setOtherTabsClickable(false);
        if (delBtnOnCart) delBtnOnCart->interactable = false;
        Run(links.openProductsTab);
        if (links.hideTutorialPanels) links.hideTutorialPanels(10, 12);
        if (links.hideTutorialObjectives) links.hideTutorialObjectives(8, 12);
        Run(links.laptopStepShopOpened);
        if (core::GameManager* game = gameManager.Get()) Show(game->handAnimOnproduct, true);
        SetCardsClickable(false);
    } else {
        if (delBtnOnCart) delBtnOnCart->interactable = true;
        SetCardsClickable(true);
    }
    if (!shopCAnvas) {
        Log::Error("LevelManager: no shop canvas to open");
        return;
    }
    Show(shopCAnvas, true);
    Run(links.openProductsTab);
}

void LevelManager::OpenShopProducts() {
    if (scrollRect) scrollRect->SetEnabled(!Tutorial());
    if (Tutorial() && !isTutorialLaptop) return;
    RefreshCards();
    if (!shopCAnvas) {
        Log::Error("LevelManager: no shop canvas to open");
        return;
    }
    Show(shopCAnvas, true);
    if (delBtnOnCart) delBtnOnCart->interactable = !Tutorial();
    SetCardsClickable(!Tutorial());
    if (platform::Random::Range(0, 2) == 0)
        Run(links.openCashOffers);
    else
        Run(links.openEnergyOffers);
    platform::Prefs& prefs = platform::Prefs::Current();
    if (prefs.GetInt(kFurnitureHintKey) == 0 && Call(links.cartAsksFurnitureHint)) {
        if (core::GameManager* game = gameManager.Get()) Show(game->redAlertOnFurniture, true);
        prefs.SetInt(kFurnitureHintKey, 1);
    }
}

void LevelManager::OpenShopProducts1() {
    RefreshCards();
    if (!shopCAnvas) {
        Log::Error("LevelManager: no shop canvas to open");
        return;
    }
    Show(shopCAnvas, true);
    if (delBtnOnCart) delBtnOnCart->interactable = true;
    SetCardsClickable(true);
    Run(links.openProductsTab);
}

// --- staff ---

void LevelManager::OpenPanelFemaleCahier() {
    OpenCashierPanel(hireCashierFemalePanel, hireCashiermalePanel);
}

void LevelManager::OpenPanelmaleCahier() {
    OpenCashierPanel(hireCashiermalePanel, hireCashierFemalePanel);
}

void LevelManager::OpenCashierPanel(const Ref<GameObject>& shown, const Ref<GameObject>& hidden) {
    if (platform::Prefs::Current().GetInt("cashierUnlocked") == 0) {
        Show(unlockCashierPanel, true);
        return;
    }
    Show(hireCashiermaleBtn, false);
    Show(hireCashierFemaleBtn, false);
    if (GameObject* cashier = tempCahier.Get(); cashier && links.offerCashier) links.offerCashier(*cashier);
    Show(hidden, false);
    Show(shown, true);
}

void LevelManager::OpenPanelRestocker() {
    if (platform::Prefs::Current().GetInt("restockerUnlocked") == 0) {
        Show(unlockRestockerPanel, true);
        return;
    }
    Show(hireRestockerBtn, false);
    Show(hireCashiermaleBtn, false);
    Show(hireCashierFemaleBtn, false);
    Show(hireCashiermalePanel, false);
    Show(hireCashierFemalePanel, false);
    Show(hireRestockerPanel, true);
}

// --- tutorial objectives ---

platform::Routine LevelManager::ObjectiveLater(int objective) {
    co_await platform::WaitSeconds(kObjectiveDelay);
    if (links.showObjective) links.showObjective(objective);
}

void LevelManager::WaitForTut() {
    StartRoutine(ObjectiveLater(6));
}
void LevelManager::WaitForTut2() {
    StartRoutine(ObjectiveLater(8));
}
void LevelManager::WaitForTut3() {
    StartRoutine(ObjectiveLater(9));
}
void LevelManager::WaitForTut4() {
    StartRoutine(ObjectiveLater(10));
}
void LevelManager::WaitForTut5() {
    StartRoutine(ObjectiveLater(12));
}

// --- helpers ---

void LevelManager::Show(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.Get()) o->SetActive(on);
}

void LevelManager::SetOutline(const Ref<Outline>& outline, bool on) {
    if (Outline* o = outline.Get()) o->SetEnabled(on);
}

}  // namespace shopfloor

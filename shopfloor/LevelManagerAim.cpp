/*
 * Each physics step casts a ray from the camera and turns what it meets into buttons, outlines and
 * a crosshair state. BeginTargets empties the wish lists, one handler chosen by tag fills them
 * through Want, Light and ChangeCrosshair, and ApplyTargets then switches the scene objects to
 * match. A handler that returns early therefore leaves its target unmarked. The selected shelf
 * outlives the step, and the repeats of a held place button, which run before the ray, use the
 * shelf chosen by an earlier step.
 */
#include "shopfloor/LevelManager.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <string>

#include "customers/CheckoutCounter.h"
#include "customers/HireableStaff.h"
#include "day/StoreClock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PhysicsWorld.h"
#include "platform/Time.h"
#include "platform/TweenSystem.h"
#include "platform/UiFactory.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ShelfDetails.h"
#include "tutorial/Tutorial.h"

namespace shopfloor {

using platform::GameObject;
using platform::Log;
using platform::Outline;
using platform::Quaternion;
using platform::UiFactory;
using platform::Vector3;

namespace {

// Fixed steps add up their length in floating point, so "0.5 s later" may land a hair short of
// 0.5; without the allowance a held button would place every 26th step instead of every 25th.
constexpr double kTimeAllowance = 1e-4;

}  // namespace

// --- each physics step ---

double LevelManager::Now() const {
    // The press and the repeats of the place button both take their time from here, so their
    // difference is measured on one clock as long as both run inside the fixed step.
    const platform::TimeState& time = engine().time;
    return time.inFixedStep ? time.fixedTime : time.gameTime;
}

void LevelManager::FixedUpdate() {
    Hands();
    // This runs before the panel check so that wasPlaceHeld_ stays current while a panel is open.
    // A finger that stays down until the panel closes is then no new press, and the repeats
    // cleared below do not start again by themselves.
    FollowPlaceButton();
    // An open modal panel (the price panel) holds the player: nothing is aimed at or placed
    // until it closes, so no target's button shows and none can open a second panel over it.
    if (PanelHoldsPlayer()) {
        isButtonHeld = false;
        ResetInteractions();
        return;
    }
    HeldPlacement();

    if (inCheckout) {
        if (greenOuter) greenOuter->gameObject().SetActive(false);
        SetOutline(counterOutline, false);
    }

    // While furniture is picked the ray is still cast, but a hit is not dispatched: the targets
    // stay as the last step left them, apart from the three box buttons hidden further down. A
    // miss still clears them.
    const bool furniturePicked = FurniturePicked();
    bool hitSomething = false;
    platform::PhysicsWorld* physics = platform::PhysicsWorld::Current();
    // The flag keeps this to one log line instead of one for every physics step.
    if ((!physics || !playerCamera) && !warnedNoAim_) {
        warnedNoAim_ = true;
        Log::Error("LevelManager: no {}; the aim rests", physics ? "player camera" : "physics world");
    }
    if (physics && playerCamera) {
        const GameObject& eye = playerCamera->gameObject();
        platform::RaycastHit hit;
        hitSomething =
            physics->Raycast(eye.Position(), eye.Forward(), raycastDistance, layerMaskForPlayer, hit);
        // A row just beside the crosshair wins over the wall or the post the ray met; a real
        // target under the crosshair always wins over a row.
        platform::RaycastHit beside;
        // A price label is not a target, so a row beside it can take the aim. The side rays reach
        // only as far as the first hit: with a wall at 2.5, a row at 3 is not found, while after a
        // miss they get the full raycastDistance.
        if (!furniturePicked && (!hitSomething || !hit.gameObject || !IsTarget(hit.gameObject->tag)) &&
            ShelfBesideAim(*physics, eye, hitSomething ? hit.distance : raycastDistance, beside)) {
            hit = beside;
            hitSomething = true;
        }
        if (!hitSomething)
            ResetInteractions();
        else if (!furniturePicked && hit.gameObject)
            ProcessHitCollider(*hit.gameObject);
    }

    if (furniturePicked) {
        UiFactory::Show(openbtn, false);
        UiFactory::Show(closebtn, false);
        UiFactory::Show(throwBtn, false);
    }
    // Looking away from a row into empty space also ends a held placement, so units do not keep
    // going onto a shelf that is no longer aimed at. SelectedShelf is not cleared here, so the
    // block runs again on further misses.
    if (!hitSomething && SelectedShelf) {
        SwitchOffShelfOutline();
        isButtonHeld = false;
        ResetInteractionsTutorial();
        ResetInteractions();
    }
}

// Compares the button with its state in the previous step, so OnPointerDown and OnPointerUp run
// once per change and not once per step. A missing button counts as released, which ends a hold if
// the button disappears.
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
    customers::CheckoutCounter* checkout = customers::CheckoutCounter::Find();
    if (!checkout) return;
    checkout->SetPointerOverUI(true);
    // Each touch restarts the 0.1 s, so the flag never drops while the finger keeps tapping.
    pointerOverUi_.Stop();
    pointerOverUi_ = StartRoutine(ClearPointerOverUI());
}

platform::Routine LevelManager::ClearPointerOverUI() {
    co_await platform::WaitSeconds(kPointerOverUiSeconds);
    // The counter is looked up again because it may have gone during the wait.
    if (customers::CheckoutCounter* checkout = customers::CheckoutCounter::Find())
        checkout->SetPointerOverUI(false);
}

void LevelManager::HeldPlacement() {
    if (!isButtonHeld) return;
    const double now = Now();
    // With a cooldown of 0.5 and steps of 0.02, the first repeat comes 25 steps after the press.
    if (now - lastCallTime + kTimeAllowance < cooldown) return;
    GrabItem* hands = Hands();
    if (!hands || hands->HandsEmpty()) return;
    // The interval is used up even when no shelf is selected, whereas empty hands return before
    // this line and leave the time alone.
    lastCallTime = now;
    if (ShelfDetails* shelf = SelectedShelfDetails.Get()) hands->PlaceOne(shelf);
}

// --- dispatch ---

bool LevelManager::IsTarget(const std::string& tag) {
    // Keep this list in step with the branches of ProcessHitCollider. A tag that has a handler but
    // is absent here would lose the aim to any shelf row close beside it.
    static const char* const kTargets[] = {kTagInteractable, kTagCashier, kTagRestocker, kTagCheckout,
                                           kTagTrash,        kTagLaptop,  kTagShelf,     kTagBoard,
                                           kTagCottonCandy,  kTagBox,     kTagRewardBox};
    return std::any_of(std::begin(kTargets), std::end(kTargets), [&](const char* t) { return tag == t; });
}

// Casts up to sixteen rays parallel to the aim, eight on each of two rings around it. With a
// radius of 0.08 the rings lie 0.04 and 0.08 from the centre, and the outer one is tried only when
// the inner one met no row. The result is written to hit only when a row is found; a radius of
// zero or less turns the search off.
bool LevelManager::ShelfBesideAim(const platform::PhysicsWorld& physics, const GameObject& eye, float reach,
                                  platform::RaycastHit& hit) const {
    if (shelfAimRadius <= 0) return false;
    const Vector3 forward = eye.Forward(), up = eye.Up(), right = eye.Right();
    // The square root of one half puts the diagonal points on the same circle as the four straight
    // ones.
    constexpr float kDiagonal = 0.70710678f;
    const std::pair<float, float> around[] = {{0, 1},  {0, -1}, {1, 0},  {-1, 0},
                                              {kDiagonal, kDiagonal},   {-kDiagonal, kDiagonal},
                                              {kDiagonal, -kDiagonal},  {-kDiagonal, -kDiagonal}};
    // Each side ray stops where the aim's own ray did, so nothing behind a wall is picked.
    for (const float ring : {0.5f, 1.0f}) {
        bool found = false;
        for (const auto& [x, y] : around) {
            const Vector3 from = eye.Position() + (right * x + up * y) * (shelfAimRadius * ring);
            platform::RaycastHit side;
            // Within a ring the row with the shortest distance wins, and on a tie the earlier
            // direction keeps it.
            if (physics.Raycast(from, forward, reach, layerMaskForPlayer, side) && side.gameObject &&
                side.gameObject->tag == kTagShelf && (!found || side.distance < hit.distance)) {
                hit = side;
                found = true;
            }
        }
        if (found) return true;
    }
    return false;
}

void LevelManager::ProcessHitCollider(GameObject& hit) {
    // BeginTargets must come before the handler and ApplyTargets after it, whichever branch is
    // taken. Without the first, the wishes of the previous step would stay; without the second,
    // nothing on the screen would change.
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
    if (!hit.GetComponent<InteractableObject>()) return;
    interactableObject = &hit;
    ChangeCrosshair();
    Want(handGestureToInteract);
}

void LevelManager::ProcessCashier(GameObject& hit) {
    const auto* cashier = hit.GetComponent<customers::HireableStaff>();
    if (Tutorial() || !HandsEmpty() || !cashier || cashier->Hired()) return;
    // Remembers who is being offered for the hiring panel. It is set only once every condition
    // holds, and it is not cleared when the aim moves on.
    tempCahier = &hit;
    Want(cashier->Male() ? hireCashiermaleBtn : hireCashierFemaleBtn);
    ChangeCrosshair();
}

void LevelManager::ProcessRestocker(GameObject& hit) {
    const auto* restocker = hit.GetComponent<customers::HireableStaff>();
    if (Tutorial() || !HandsEmpty() || !restocker || restocker->Hired()) return;
    tempRestocker = &hit;
    Want(hireRestockerBtn);
    ChangeCrosshair();
}

void LevelManager::ProcessCheckout() {
    if (const auto* checkout = customers::CheckoutCounter::Find(); checkout && checkout->CashierServing())
        return;
    if (Tutorial() && !isTutorialChecOut) return;
    // The flag is set even in the counter view, before the return that keeps the outline and the
    // crosshair from being marked there.
    rayTrigWithCheckout = true;
    if (inCheckout) return;  // outline and counter button stay off
    if (Tutorial() && TutorialCheckouts() <= kTutorialCheckoutsToLeave)
        ShowHint(TutorialHint::Checkout, true);
    ChangeCrosshair();
    Light(counterOutline.Get());
    // With a box in hand the counter still lights up, but its button is withheld.
    if (HandsEmpty()) Want(interactCheckoutbtn);
}

void LevelManager::ProcessTrash() {
    ChangeCrosshair();
    if (!HandsEmpty()) {
        Want(trashBtn);
        // The throw button is not among the buttons ApplyTargets manages, so it is shown directly
        // and stays shown after the aim leaves the trash can.
        if (!Tutorial()) UiFactory::Show(throwBtn, true);
    }
    canTrash = true;
    Light(highlightEffect.Get());
    if (isTutorialTrash) ShowHint(TutorialHint::Trash, true);
}

void LevelManager::ProcessLaptop() {
    if (Tutorial() && !isTutorialLaptop) return;
    if (Tutorial()) ShowHint(TutorialHint::Laptop, true);
    Light(laptopTableOutline.Get());
    rayTrigWithLaptop = true;
    ChangeCrosshair();
    Want(interactWithLaptopBtn);
}

void LevelManager::ProcessShelf(GameObject& hit) {
    ShelfDetails* shelf = hit.GetComponent<ShelfDetails>();
    if (!shelf) {
        // Comparing with the last selection logs the warning when the aim arrives, not on every
        // step it rests there.
        if (SelectedShelf.Get() != &hit)
            Log::Warning("Aim: '{}' is tagged Shelf but is no shelf row", hit.name);
        SelectedShelf = &hit;
        // Clearing the details keeps a held place button from filling the row selected before.
        SelectedShelfDetails = nullptr;
        return;
    }
    // A row that was not in the list is added, so that ApplyTargets can switch its outline off
    // later. The first comparison skips the search while the aim rests on the same row.
    if (SelectedShelfDetails.Get() != shelf &&
        std::none_of(shelves_.begin(), shelves_.end(), [shelf](const auto& s) { return s.Get() == shelf; }))
        shelves_.emplace_back(shelf);
    SelectedShelf = &hit;
    SelectedShelfDetails = shelf;

    const CarriedBox box = Carried();
    if (!box.object) {
        // With empty hands the cart's row offers the cart view. In that view or during the
        // tutorial it falls through and is only highlighted, while any other empty row is not
        // marked at all.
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
        // A box without a known product counts as the wrong rack. A matching but closed box gets
        // the warning text instead of the place button, and any running repeats are stopped.
        if (box.product && box.product->itemRackType == shelf->itemRackType) {
            if (box.open) {
                Want(placeBtn);
                // The hint is switched off as soon as the box has no units left, although the
                // place button stays.
                if (isTutorialCrate) ShowHint(TutorialHint::Placement, box.units > 0);
            } else {
                if (warningMsg) warningMsg->text = kBoxClosed;
                Want(warningMsgPanel);
                isButtonHeld = false;
            }
            // Light has only noted the outline; it is enabled in ApplyTargets, so the colour is
            // already right when it appears.
            if (outline) outline->color = kFits;
            // Taking a unit back needs an open box and something on the shelf to take.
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

void LevelManager::TapBoard() {
    if (!HandsEmpty()) return;
    if (day::StoreClock* clock = day::StoreClock::Find()) clock->OpenCloseShop(false);
}

void LevelManager::ProcessBoard() {
    if (Tutorial() && !isTutorialBoard) return;
    rayTrigWithBoard = true;
    ChangeCrosshair();
    // The board is worked with empty hands (a tap with a box in them would do nothing): the
    // button is offered only then.
    if (HandsEmpty()) Want(shopOpenCloseBtn);
    Light(boardOutline.Get());
    if (Tutorial()) ShowHint(TutorialHint::Board, true);
}

void LevelManager::ProcessCottonCandy() {
    if (atCottonCandy || !HandsEmpty() || Tutorial()) return;
    Want(interactcottoncandybtn);
    ChangeCrosshair();
    Light(cottonCandyOutline.Get());
}

void LevelManager::ProcessBox(GameObject& hit) {
    if (!HandsEmpty() || !hit.GetComponent<InteractableObject>()) return;
    rayTrigWithBox = true;
    if (isTutorialCrate) ShowHint(TutorialHint::Box, true);
    highlightEffectBox = hit.GetComponent<Outline>();
    Light(highlightEffectBox.Get());
    ChangeCrosshair();
    Want(handGestureToInteract);
    // The selection is kept after this step so that the next BeginTargets can take the mark off
    // this box, even if the aim has moved straight to another one.
    SelectedObject = &hit;
    Want(boxDetailsGUI);
    ShowBoxDetails(hit);
    MarkBoxSelected(hit, true);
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
    // The last box is unmarked at the start of every step, and ProcessBox marks it again if it is
    // still under the crosshair.
    if (GameObject* box = SelectedObject.Get()) MarkBoxSelected(*box, false);
    if (isTutorialCrate) ShowHint(TutorialHint::Box, false);
}

void LevelManager::Want(const Ref<GameObject>& button) {
    // Empty references are skipped, and a duplicate does no harm because the list is only
    // searched.
    if (GameObject* o = button.Get()) wantedButtons_.push_back(o);
}

void LevelManager::Light(Outline* outline) {
    if (outline) wantedOutlines_.push_back(outline);
}

void LevelManager::ApplyTargets() {
    auto wanted = [this](GameObject* o) {
        return std::find(wantedButtons_.begin(), wantedButtons_.end(), o) != wantedButtons_.end();
    };
    // Only buttons in this table are shown and hidden by the wish list. A new button passed to
    // Want must be added here too, or the wish has no effect.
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
    // The ring is only ever switched off here; ChangeCrosshair switches it on, together with the
    // start of its fill.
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
    // The outlines of the previous step are handled before the list is replaced below. One outline
    // may be visited several times, but each visit asks the same wish list and gives the same
    // answer.
    for (const auto& lit : litOutlines_) apply(lit.Get());
    for (Outline* o : {boardOutline.Get(), counterOutline.Get(), laptopTableOutline.Get(),
                       cottonCandyOutline.Get(), highlightEffect.Get(), highlightEffectBox.Get()})
        apply(o);
    litOutlines_.assign(wantedOutlines_.begin(), wantedOutlines_.end());
    if (ShelfDetails* selected = SelectedShelfDetails.Get()) apply(selected->HitBox.Get());
    // The shop's stock lists will name the shop's shelves here once they are kept.
    for (const auto& shelf : shelves_)
        if (ShelfDetails* s = shelf.Get()) apply(s->HitBox.Get());
    // A handler that did not call ChangeCrosshair, such as the one for an empty shelf, ends with
    // the idle crosshair.
    if (!aimed_) ResetCrosshair();
}

void LevelManager::ResetInteractions() {
    // With no handler in between, both wish lists are empty, so every managed button and outline
    // goes off.
    BeginTargets();
    ApplyTargets();
}

void LevelManager::ResetInteractionsTutorial() {
    if (!isTutorail) return;
    // Both ends are included, so this hides the six panels from 4 to 9.
    if (tutorial::Tutorial* guide = tutorial::Tutorial::Insatnce.Get())
        for (int panel = 4; panel <= 9; ++panel) guide->ShowPanel(panel, false);
}

void LevelManager::SwitchOffShelfOutline() {
    if (ShelfDetails* shelf = SelectedShelfDetails.Get())
        if (Outline* o = shelf->HitBox.Get()) o->SetEnabled(false);
}

std::vector<ShelfDetails*> LevelManager::Shelves() const {
    std::vector<ShelfDetails*> out;
    for (const auto& shelf : shelves_)
        if (ShelfDetails* s = shelf.Get()) out.push_back(s);
    return out;
}

// --- crosshair ---

void LevelManager::ChangeCrosshair() {
    // The mark and the ring's wish are set before the early return because they are needed on
    // every step. If they came after it, the second step on the same target would hide the ring
    // and reset the crosshair.
    aimed_ = true;
    platform::Image* ring = greenOuter.Get();
    if (ring) wantedButtons_.push_back(&ring->gameObject());
    // The colour doubles as the state: once it is kTarget, the fill has been dealt with and is not
    // started again.
    if (!crosshair || crosshair->color == kTarget) return;
    if (ring) {
        ring->gameObject().SetActive(true);
        if (ring->FillAmount() < 1 && !crosshairFillTween.IsActive()) {
            // The opposite tween is stopped first, or both would write the fill amount at the same
            // time.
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
    // An idle colour means the reset is already done. Awake sets the crosshair to kTarget, so the
    // first step without a target does run through here and brings everything to idle.
    if (!crosshair || crosshair->color == kIdle) return;
    crosshair->color = kIdle;
    if (crosshairTransform) crosshairTransform->localScale = Vector3::One();
    interactableObject = nullptr;
    UiFactory::Show(handGestureToInteract, false);
    platform::Image* ring = greenOuter.Get();
    if (ring && ring->FillAmount() > 0 && !crosshairUnfillTween.IsActive()) {
        crosshairFillTween.Kill();
        if (auto* tweens = platform::TweenSystem::Find(engine()))
            crosshairUnfillTween = tweens->To(
                *ring, [ring] { return ring->FillAmount(); }, [ring](float v) { ring->SetFillAmount(v); },
                0.0f, kFillSeconds);
    }
}

}  // namespace shopfloor

/*
 * Moves the camera between walking and two fixed views, the checkout counter and the cotton candy
 * cart, and switches controls, buttons and ad countdowns to match. Entering a view stores the
 * walking pose in tempPosCam and tempRotCam, sets that view's flag and starts
 * LerpCameraToTransform; leaving runs the same routine back to the stored pose. Both views share
 * that one pose and one running move, so each entry refuses while either flag is set. The routine
 * finishes the switch on arrival, reading the flags to choose what to show.
 */
#include "shopfloor/LevelManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "customers/CheckoutCounter.h"
#include "customers/CottonCandyStation.h"
#include "customers/CustomerQueue.h"
#include "day/StoreClock.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/UiFactory.h"
#include "presentation/SoundManager.h"
#include "rewards/AdsManager.h"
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

// The tutorial's checkout objective on the first day.
constexpr const char* kServedKey = "totalCustomersEntertained";

}  // namespace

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
    // A return button still waiting in ShowLater belongs to the old move. Left running, it could
    // appear while the camera flies back, since inCheckout stays true until that flight lands.
    returnButtonLater_.Stop();
    cameraMove_ = StartRoutine(LerpCameraToTransform(position, rotation, kViewMoveSeconds, intoView));
}

// Every refusal comes before the first change, so a refused call leaves the player walking with
// the screen as it was.
void LevelManager::IntreactWithCheckout() {
    if (inCheckout || atCottonCandy) return;
    if (!HandsEmpty()) {
        Log::Info("LevelManager: the counter is refused while a box is in hand");
        return;
    }
    // During the tutorial the counter opens only once the guide shows its arrow there; with no
    // guide found it stays shut.
    if (Tutorial()) {
        const tutorial::TutorialProgress* guide = tutorial::TutorialProgress::Find();
        if (!guide || !guide->CounterArrowShown()) return;
    }
    if (!playerCamera || !checkoutCamera) {
        Log::Error("LevelManager: the counter view needs the player's camera and the counter's camera pose");
        return;
    }
    UiFactory::Show(interactDummyBtn, false);
    ClearHandsCooltime();
    if (boxCamera) boxCamera->SetEnabled(false);
    FurnitureCameraOff();
    // No interstitial interrupts the player at the counter.
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->HoldCountdown("counter", true);
    if (Tutorial()) {
        // The counter's part of the tutorial begins. The checkout will be asked here to outline
        // its goods and the customers to send the tutorial's three.
        isTutorial2Customer = true;
        if (tutorial::Tutorial* guide = tutorial::Tutorial::Find()) guide->CounterTaken();
        WaitForTut4();
        rewards::AdsManager::LogEventIfRunning("use_counter_tutorial");
    } else {
        rewards::AdsManager::LogEventIfRunning("use_counter");
    }
    UiFactory::Show(closebtn, false);
    UiFactory::Show(openbtn, false);
    UiFactory::Show(shopBtn, false);
    // The product shop will be asked here to hide its delivery button.
    GameObject& eye = playerCamera->gameObject();
    // The pose is read before the move starts, because the move changes this same camera and
    // ReturntWithCheckout flies back to what is stored here.
    tempPosCam = eye.Position();
    tempRotCam = eye.Rotation();
    inCheckout = true;
    if (customers::CheckoutCounter* checkout = customers::CheckoutCounter::Find())
        checkout->SetCanCheckOut(true);
    UiFactory::Show(interactCheckoutbtn, false);
    SetTouchControls(false);
    SetFirstPerson(false);
    playerCamera->SetFieldOfView(kViewFieldOfView);
    StartCameraMove(checkoutCamera->Position(), checkoutCamera->Rotation(), true);
    // Outside the tutorial, the tutorial's panels 11 and 12 will be hidden here.

    const std::vector<ShelfDetails*> shelves = Shelves();
    const bool goods = std::any_of(shelves.begin(), shelves.end(),
                                   [](const ShelfDetails* s) { return s && !s->iscart && !s->IsEmpty(); });
    day::StoreClock* clock = day::StoreClock::Find();
    const customers::CustomerQueue* queue = customers::CustomerQueue::Find();
    const bool storeOpen = clock && clock->StoreOpen();
    const int inside = queue ? queue->CustomersInside() : 0;
    // With goods out, a closed store with nobody inside gives the closed message, while one with 2
    // customers still inside gives none. Without goods the other notice shows, whether the store
    // is open or closed. A missing clock counts as closed and a missing queue as 0 customers.
    if (!storeOpen && inside == 0 && goods) {
        if (clock) clock->ShowStoreClosedMessage();
    } else if (!goods) {
        if (customers::CheckoutCounter* checkout = customers::CheckoutCounter::Find())
            checkout->ShowNoGoodsNotice();
    }
    if (checkoutTableColider) checkoutTableColider->SetEnabled(false);
    presentation::SoundManager::Play(&presentation::SoundManager::cashCounter);
    ShowHint(TutorialHint::GoToCounter, false);
    core::GameManager* game = gameManager.Get();
    // Shown after the tutorial and on shop level 0 only; a stored count of 3 reads "3 / 5 ".
    if (!Tutorial() && game && game->shopLevelNo == 0) {
        UiFactory::Show(game->dealWithCustomer, true);
        if (game->dealWithCustomerText)
            game->dealWithCustomerText->text =
                std::to_string(platform::Prefs::Current().GetInt(kServedKey)) + " / 5 ";
    }
}

// Starts the way back but leaves inCheckout set. LerpCameraToTransform clears it on arrival, so
// neither view can be entered while the camera is still flying back from the counter.
void LevelManager::ReturntWithCheckout() {
    if (!inCheckout) return;
    if (Tutorial() && !leavecheckouttutorial) {
        Log::Info("LevelManager: the counter cannot be left before the tutorial's checkouts are done");
        return;
    }
    UiFactory::Show(interactDummyBtn, true);
    ClearHandsCooltime();
    FurnitureCameraOff();
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->ReleaseCountdown("counter", true);
    if (!Tutorial()) {
        rewards::AdsManager::LogEventIfRunning("leave_counter");
        // The tutorial's panels 11 and 12 will be hidden here.
    } else {
        isTutorialChecOut = false;
        isTutorialLaptop = true;
        rewards::AdsManager::LogEventIfRunning("leave_counter_tutorial");
        if (tutorial::Tutorial* guide = tutorial::Tutorial::Find()) guide->CounterLeft();
        WaitForTut5();
    }
    StartCameraMove(tempPosCam, tempRotCam, false);
    if (playerCamera) playerCamera->SetFieldOfView(kWalkFieldOfView);
    if (!Tutorial()) UiFactory::Show(shopBtn, true);
}

// Checks run from lock to stock to cameras: a locked station shows its unlock panel, an unlocked
// one without bottles its notice, and neither case touches the view.
void LevelManager::IntreactWithCottonCandy() {
    if (atCottonCandy || inCheckout) return;
    customers::CottonCandyStation* station = customers::CottonCandyStation::Find();
    if (!station) return;
    if (!station->Unlocked()) {
        station->ShowUnlockPanel();
        return;
    }
    if (station->CartBottles() <= 0) {
        station->ShowNoBottles();
        return;
    }
    if (!playerCamera || !cottonCandyCameraPosition) {
        Log::Error("LevelManager: the cart view needs the player's camera and the cart's camera pose");
        return;
    }
    // The station will add its free candy places to the cart's counter here; when some are free,
    // makeCottonCandyInfo shows.
    SetOutline(cottonCandyOutline, false);
    ClearHandsCooltime();
    if (boxCamera) boxCamera->SetEnabled(false);
    FurnitureCameraOff();
    // The hold goes by name: ReturntWithCottonCandy must release the same "cottonCandy", just as
    // the counter pairs its own "counter".
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->HoldCountdown("cottonCandy", true);
    UiFactory::Show(makeCottonCandyBtn, true);
    rewards::AdsManager::LogEventIfRunning("use_cottoncandy_Cart");
    UiFactory::Show(closebtn, false);
    UiFactory::Show(openbtn, false);
    UiFactory::Show(shopBtn, false);
    // The product shop will be asked here to hide its delivery button.
    GameObject& eye = playerCamera->gameObject();
    tempPosCam = eye.Position();
    tempRotCam = eye.Rotation();
    atCottonCandy = true;
    UiFactory::Show(interactCheckoutbtn, false);
    UiFactory::Show(interactcottoncandybtn, false);
    SetTouchControls(false);
    SetFirstPerson(false);
    playerCamera->SetFieldOfView(kViewFieldOfView);
    StartCameraMove(cottonCandyCameraPosition->Position(), cottonCandyCameraPosition->Rotation(), true);
    presentation::SoundManager::Play(&presentation::SoundManager::cashCounter);
}

void LevelManager::ReturntWithCottonCandy() {
    if (!atCottonCandy) return;
    ClearHandsCooltime();
    rewards::AdsManager::LogEventIfRunning("leave_CottonCandy_Cart");
    FurnitureCameraOff();
    // The tutorial will be asked here to hide its panels 11 and 12.
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->ReleaseCountdown("cottonCandy", true);
    StartCameraMove(tempPosCam, tempRotCam, false);
    if (playerCamera) playerCamera->SetFieldOfView(kWalkFieldOfView);
    // Cleared at once, unlike inCheckout, which the routine clears itself. The routine does not
    // reset this flag, so leaving it set would keep the touch controls off after landing.
    atCottonCandy = false;
    // The way back is taken: its button would otherwise stay on screen while walking.
    UiFactory::Show(returnCottonCandyBtn, false);
    if (!Tutorial()) UiFactory::Show(shopBtn, true);
}

// Glides playerCamera in a straight line to the target, one step a frame, then finishes the change
// of view. checoutMove is true on the way into either view and false on the way back from either.
platform::Routine LevelManager::LerpCameraToTransform(Vector3 targetPosition, Quaternion targetRotation,
                                                      float time, bool checoutMove) {
    UiFactory::Show(returnCheckOutBtn, false);
    SetTouchControls(false);
    Ref<platform::Camera> camera = playerCamera;
    if (!camera) co_return;
    const Vector3 startPosition = camera->gameObject().Position();
    const Quaternion startRotation = camera->gameObject().Rotation();
    float elapsed = 0;
    while (elapsed < time) {
        if (!camera) co_return;
        // An even share of the time: 0.5 s into a 2 s move gives t = 0.25. A time of 0 or less
        // skips the loop, so nothing is divided by 0.
        const float t = std::clamp(elapsed / time, 0.0f, 1.0f);
        camera->gameObject().SetPosition(startPosition + (targetPosition - startPosition) * t);
        camera->gameObject().SetRotation(platform::Slerp(startRotation, targetRotation, t));
        elapsed += platform::Time::DeltaTime();
        co_await platform::NextFrame();
    }
    if (!camera) co_return;
    // The loop ends without a step at t = 1, so the exact target is set here; otherwise the camera
    // would stop slightly short.
    camera->gameObject().SetPosition(targetPosition);
    camera->gameObject().SetRotation(targetRotation);

    const int checkouts = TutorialCheckouts();
    if (checoutMove) {
        if (atCottonCandy) {
            SetTouchControls(false);
            UiFactory::Show(returnCottonCandyBtn, true);
        } else {
            UiFactory::Show(returnCottonCandyBtn, false);
            // In the tutorial the way out stays hidden until the checkouts exceed
            // kTutorialCheckoutsToLeave; reaching that number is not enough. Otherwise it appears
            // after a delay.
            if (!Tutorial() || checkouts > kTutorialCheckoutsToLeave)
                returnButtonLater_ = StartRoutine(ShowLater(returnCheckOutBtn, kReturnButtonDelay));
            else
                UiFactory::Show(returnCheckOutBtn, false);
        }
    } else {
        // Walking resumes only here, after the flight. A return from the cart passes through too,
        // with inCheckout already false.
        inCheckout = false;
        if (customers::CheckoutCounter* checkout = customers::CheckoutCounter::Find())
            checkout->SetCanCheckOut(false);
        UiFactory::Show(interactCheckoutbtn, false);
        UiFactory::Show(checkoutCamera, false);
        UiFactory::Show(returnCheckOutBtn, false);
        SetFirstPerson(true);
        if (checkoutTableColider) checkoutTableColider->SetEnabled(true);
        // The view is back at the player: after the tutorial's checkouts it turns to the laptop.
        if (Tutorial())
            if (tutorial::Tutorial* guide = tutorial::Tutorial::Find()) guide->ViewBackFromCounter();
    }
    // After a move into a view one flag is set and the controls stay off. With both clear the
    // player walks again, and the eye's height is set to cameraLocalHeight whatever height the
    // stored pose had.
    if (!inCheckout && !atCottonCandy) {
        SetTouchControls(true);
        camera->gameObject().localPosition.y = cameraLocalHeight;
    }
}

platform::Routine LevelManager::ShowLater(Ref<GameObject> object, float seconds) {
    co_await platform::WaitSeconds(seconds);
    // The player may have left the counter in the meantime.
    if (inCheckout) UiFactory::Show(object, true);
}

}  // namespace shopfloor

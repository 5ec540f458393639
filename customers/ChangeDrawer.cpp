/*
 * Counts the change being given and moves the matching pieces between pool and tray. Open works
 * out the change due; CashGiving adds a piece, CashReturn and ResetGiving take pieces back, and
 * Judge compares the amount with what is due. The amount, the list of values and the list of
 * spawned pieces describe the same tray and have to change together. In an ordinary payment the
 * buttons are locked while a piece flies, whereas in the lesson GuideNextPiece chooses the one
 * usable button after each press. Open does not empty the tray, so anything left on it still
 * counts.
 */
#include "customers/ChangeDrawer.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/Time.h"
#include "platform/Rigidbody.h"
#include "presentation/SoundManager.h"

namespace customers {

using namespace platform;
using presentation::SoundManager;

// A row's place is its button index, which GiveDenomination and PulseButton rely on. The index
// constants below also point into this order, so moving a row means changing them too.
const std::array<ChangeDrawer::Denomination, 10> ChangeDrawer::kDenominations{{
    {100, "changePaper1", false},
    {500, "changePaper2", false},
    {1000, "changePaper3", false},
    {2000, "changePaper4", false},
    {5000, "changePaper5", false},
    {1, "changeCoin1", true},
    {5, "changeCoin2", true},
    {10, "changeCoin3", true},
    {25, "changeCoin4", true},
    {50, "changeCoin5", true},
}};

namespace {
constexpr int kCoinFifty = 9, kCoinTen = 7, kNoteOne = 0;

// The piece the lesson hands over next: the largest that still fits the change left, so any
// change is taught in as few presses as it can be made of.
int LessonPiece(Cents left) {
    // Change of 1275 cents is taught as 1000, 100, 100, 50 and 25, one piece per call. The result
    // stays -1 only when less than one cent is left, a case GuideNextPiece handles before it
    // calls.
    int best = -1;
    for (size_t i = 0; i < ChangeDrawer::kDenominations.size(); ++i) {
        const Cents cents = ChangeDrawer::kDenominations[i].cents;
        if (cents <= left && (best < 0 || cents > ChangeDrawer::kDenominations[static_cast<size_t>(best)].cents))
            best = static_cast<int>(i);
    }
    return best;
}
const Color kMatched{0, 1, 0, 1};

int IndexOf(Cents cents) {
    for (size_t i = 0; i < ChangeDrawer::kDenominations.size(); ++i)
        if (ChangeDrawer::kDenominations[i].cents == cents) return static_cast<int>(i);
    return -1;
}
}  // namespace

void ChangeDrawer::Start() {
    // The pieces of change are pooled under the drawer: a sale takes a handful and gives them
    // back when the customer picks them up.
    GameObject& pool = gameObject().engine().CreateObject("ObjectPool", &gameObject());
    // TakePiece searches this parent for hidden pieces. Three of each of the ten kinds make 30 at
    // the start.
    poolParent_ = &pool;
    for (const Denomination& d : kDenominations)
        for (int i = 0; i < kPiecesPooledEach; ++i)
            if (GameObject* piece = gameObject().engine().Instantiate(d.model, &pool)) piece->SetActive(false);
}

void ChangeDrawer::Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

bool ChangeDrawer::IsOpen() const {
    return checkoutCashScreen && checkoutCashScreen->ActiveSelf();
}

void ChangeDrawer::Open(Cents cash, Cents bill, bool guided, bool cashierServes) {
    cashAmount = cash;
    // Notes of 2000 for a bill of 1250 leave 750 due. When nothing is due there is no piece to
    // teach, so even a guided payment gets the whole drawer.
    cashBack = cash - bill;
    guidedLesson = guided && cashBack > 0;
    if (receivedText) receivedText->text = Money::Format(PaymentRules::FromCents(cashAmount));
    if (changeText) changeText->text = Money::Format(PaymentRules::FromCents(cashBack));
    if (totalPriceTxt1) totalPriceTxt1->text = Money::Format(PaymentRules::FromCents(bill));
    // Has to follow the setting of cashBack, because the colour of the amount depends on it.
    ShowGiving();
    Show(checkoutCashScreen, true);
    if (!cashierServes) Show(CashCanvas, true);
    // Only the lesson narrows the drawer to the piece it teaches next; every other payment,
    // a first-run player's included, may use the whole drawer.
    if (guidedLesson)
        GuideNextPiece();
    else
        SetButtonsUsable(true);
}

void ChangeDrawer::GuideNextPiece() {
    // All the hands are hidden first, so the one from the previous step does not stay beside the
    // new one.
    for (auto* hand : {&handOnCash1, &handOnCoin5, &handOnCoin1, &handOnCashOKBtn}) Show(*hand, false);
    const Cents left = cashBack - givingChange;
    if (left <= 0) {
        Show(handOnCashOKBtn, true);
        SetOnlyUsable(kConfirmButton);
        return;
    }
    const int piece = LessonPiece(left);
    SetOnlyUsable(piece);
    // The pieces with a pointing hand of their own show it; the others pulse.
    if (piece == kNoteOne)
        Show(handOnCash1, true);
    else if (piece == kCoinFifty)
        Show(handOnCoin5, true);
    else if (piece == kCoinTen)
        Show(handOnCoin1, true);
    else
        PulseButton(piece);
}

// Hides the screens but keeps the amounts and the pieces. Routines still waiting check IsOpen, so
// they do not unlock the buttons after this.
void ChangeDrawer::Close() {
    Show(CashCanvas, false);
    Show(checkoutCashScreen, false);
    Show(handOnCashOKBtn, false);
}

void ChangeDrawer::SetButtonsUsable(bool on) {
    for (auto& button : allCashReturnButtons)
        if (button) button->interactable = on;
}

void ChangeDrawer::SetOnlyUsable(int index) {
    for (int i = 0; i < kButtonCount; ++i)
        if (auto* button = allCashReturnButtons[static_cast<size_t>(i)].Get()) button->interactable = i == index;
}

bool ChangeDrawer::ButtonUsable(int index) const {
    const auto* button = allCashReturnButtons[static_cast<size_t>(index)].Get();
    return button && button->interactable;
}

void ChangeDrawer::PulseButton(int index) {
    if (auto* button = allCashReturnButtons[static_cast<size_t>(index)].Get()) StartRoutine(Pulse(button));
}

Routine ChangeDrawer::Pulse(Ref<Button> button) {
    for (float t = 0; t < kPulseSeconds * 2 && button; t += Time::DeltaTime()) {
        // Rises from 0 to 1 in the first half and falls back in the second. With a scaleAmount of
        // 1.2, the button is at 1.1 after 0.05 seconds, 1.2 at 0.1 and 1.1 again at 0.15.
        const float half = t < kPulseSeconds ? t / kPulseSeconds : 2 - t / kPulseSeconds;
        const float scale = 1 + (scaleAmount - 1) * half;
        button->gameObject().localScale = {scale, scale, 1};
        co_await NextFrame();
    }
    // The last frame seldom falls exactly on the end of the pulse, so the plain size is set
    // outright.
    if (button) button->gameObject().localScale = Vector3::One();
}

void ChangeDrawer::ShowGiving() {
    if (givingText) givingText->text = Money::Format(PaymentRules::FromCents(givingChange));
    Match();
}

void ChangeDrawer::Match() {
    if (!givingText) return;
    // When no change is due, an empty tray already shows as matched.
    givingText->color = givingChange == cashBack ? kMatched : Color::White();
}

void ChangeDrawer::GiveDenomination(int index) {
    if (index < 0 || index >= static_cast<int>(kDenominations.size())) return;
    CashGiving(kDenominations[static_cast<size_t>(index)].cents);
}

void ChangeDrawer::CashGiving(Cents amount) {
    const int index = IndexOf(amount);
    // An amount that is not one of the ten denominations leaves the tray and the sum untouched.
    if (index < 0) {
        Log::Warning("ChangeDrawer: no piece of {} cents in the drawer", amount);
        return;
    }
    const Denomination& d = kDenominations[static_cast<size_t>(index)];
    // The value is counted before a model is sought, so the payment goes on even if no piece can
    // be made.
    givingChangelist.push_back(amount);
    givingChange += amount;
    SoundManager::Play(d.coin ? &SoundManager::coinPlace : &SoundManager::currencyPlace);
    PulseButton(index);

    if (!guidedLesson) {
        // One piece at a time: the drawer waits until this one has landed.
        SetButtonsUsable(false);
    }

    if (GameObject* piece = TakePiece(d.model)) {
        changeSpawnedList.emplace_back(piece);
        StartRoutine(FlyToTray(piece));
    } else if (!guidedLesson) {
        // With no piece in flight nothing would unlock the buttons later, so it is done here.
        SetButtonsUsable(true);
    }
    ShowGiving();
    if (guidedLesson)
        GuideNextPiece();
    else if (givingChange != cashBack)
        Show(handOnCashOKBtn, false);
}

GameObject* ChangeDrawer::TakePiece(const char* model) {
    const std::string prefix = std::string(model) + "(Clone)";
    GameObject* piece = nullptr;
    // A hidden child with the clone's name is free to use. If three pieces of a kind are already
    // out, a fourth is created, and ReturnPiece adds it to the pool afterwards.
    if (poolParent_)
        for (GameObject* child : poolParent_->Children())
            if (!child->ActiveSelf() && child->name == prefix) {
                piece = child;
                break;
            }
    if (!piece) piece = gameObject().engine().Instantiate(model, poolParent_.Get());
    if (!piece) return nullptr;
    // Done after the search has ended, so the list of children is not changed while it is being
    // walked.
    piece->SetParent(nullptr);
    if (spawnFrom) piece->SetPosition(spawnFrom->Position());
    if (changeSpawnPosition) piece->SetRotation(changeSpawnPosition->Rotation());
    if (auto* body = piece->GetComponent<Rigidbody>()) {
        // Physics is held off during the flight, so that FlyToTray alone moves the piece; it is
        // switched on again at the tray.
        body->useGravity = false;
        body->isKinematic = true;
    }
    piece->SetActive(true);
    return piece;
}

Routine ChangeDrawer::FlyToTray(Ref<GameObject> piece) {
    const Vector3 from = piece->Position();
    const Vector3 to = changeSpawnPosition ? changeSpawnPosition->Position() : from;
    // The piece is tested again after each frame because it may be gone by then.
    for (float t = 0; t < kFlightSeconds && piece; t += Time::DeltaTime()) {
        piece->SetPosition(Lerp(from, to, t / kFlightSeconds));
        co_await NextFrame();
    }
    if (piece) {
        piece->SetPosition(to);
        // On the tray it falls and settles like a real coin or note.
        if (auto* body = piece->GetComponent<Rigidbody>()) {
            body->isKinematic = false;
            body->useGravity = true;
            body->WakeUp();
        }
    }
    // A piece that lands after the screen has closed leaves the buttons locked.
    if (!guidedLesson && IsOpen()) SetButtonsUsable(true);
}

void ChangeDrawer::ReturnPiece(GameObject* piece) {
    if (!piece) return;
    // Hidden and back under the pool is the state TakePiece looks for.
    piece->SetActive(false);
    piece->SetParent(poolParent_.Get());
}

void ChangeDrawer::CashReturn() {
    // Pieces still lying there while the amount is already zero are put away first, without being
    // subtracted.
    if (givingChange == 0 && !changeSpawnedList.empty()) {
        for (auto& piece : changeSpawnedList) ReturnPiece(piece.Get());
        changeSpawnedList.clear();
    }
    SoundManager::Play(&SoundManager::uiClick);
    PulseButton(kUndoButton);
    if (givingChangelist.empty()) {
        ShowGiving();
        return;
    }
    if (!guidedLesson) {
        SetButtonsUsable(false);
        StartRoutine(UsableAgainLater());
    }
    // Undoing a 50 from 750 leaves 700. GiveExactChange sets the amount apart from the list, so
    // the result is held at zero or above.
    givingChange = std::max<Cents>(0, givingChange - givingChangelist.back());
    givingChangelist.pop_back();
    if (!changeSpawnedList.empty()) {
        ReturnPiece(changeSpawnedList.back().Get());
        changeSpawnedList.pop_back();
    }
    // An empty tray counts as nothing given, whatever the subtraction left.
    if (changeSpawnedList.empty()) givingChange = 0;
    ShowGiving();
}

Routine ChangeDrawer::UsableAgainLater() {
    // Undo has no flight to wait for, so the buttons stay locked for the same length of time
    // instead.
    co_await WaitSeconds(kFlightSeconds);
    if (IsOpen()) SetButtonsUsable(true);
}

void ChangeDrawer::ResetGiving() {
    SoundManager::Play(&SoundManager::uiClick);
    PulseButton(kClearButton);
    givingChange = 0;
    givingChangelist.clear();
    // ReturnPiece ignores null, so a piece that no longer exists does no harm here.
    for (auto& piece : changeSpawnedList) ReturnPiece(piece.Get());
    changeSpawnedList.clear();
    ShowGiving();
}

ChangeVerdict ChangeDrawer::Judge() {
    Show(handOnCashOKBtn, false);
    // Neither the amount nor the tray is changed by the verdict, so the player can correct a
    // refused change with undo or clear.
    const ChangeVerdict verdict = PaymentRules::JudgeChange(givingChange, cashBack);
    if (verdict == ChangeVerdict::TooMuch && chnageAmountIsHigh) {
        chnageAmountIsHigh->SetActive(true);
        StartRoutine(HideLater(chnageAmountIsHigh, kWarningSeconds));
    }
    return verdict;
}

Routine ChangeDrawer::HideLater(Ref<GameObject> object, float seconds) {
    co_await WaitSeconds(seconds);
    if (object) object->SetActive(false);
}

void ChangeDrawer::GiveExactChange() {
    // The pieces only illustrate the change; the amount given is set exactly afterwards.
    for (Cents piece : PaymentRules::AutoChangePieces(cashBack)) CashGiving(piece);
    // CashGiving added each piece to whatever the tray already held; this replaces that sum, so
    // Judge compares equal amounts.
    givingChange = cashBack;
    ShowGiving();
}

}  // namespace customers

#pragma once
// The change drawer under the counter: five banknotes and five coins, undo, clear and confirm.
// The player builds the change due piece by piece; each piece is a model that flies from the
// view to the tray and drops onto it. The drawer judges the change in whole cents; what an
// accepted or refused change does to the customer and the money is the checkout's.
#include <array>
#include <string>
#include <vector>

#include "customers/PaymentRules.h"
#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"

namespace customers {

class ChangeDrawer : public platform::Component {
public:
    template <typename T>
    using Ref = platform::Ref<T>;

    struct Denomination {
        Cents cents;
        const char* model;  // the change template
        bool coin;
    };
    // Buttons 0 to 9, by index; 10 confirm, 11 clear, 12 undo.
    static const std::array<Denomination, 10> kDenominations;
    static constexpr int kConfirmButton = 10, kClearButton = 11, kUndoButton = 12;
    static constexpr int kButtonCount = 13;
    static constexpr float kFlightSeconds = 0.1f;
    static constexpr float kPulseSeconds = 0.1f;
    static constexpr float kWarningSeconds = 2;
    static constexpr int kPiecesPooledEach = 3;

    std::array<Ref<platform::Button>, kButtonCount> allCashReturnButtons;
    Ref<platform::Text> receivedText, changeText, givingText, totalPriceTxt1;
    Ref<platform::GameObject> CashCanvas, checkoutCashScreen, chnageAmountIsHigh;
    Ref<platform::GameObject> handOnCash1, handOnCoin5, handOnCoin1, handOnCashOKBtn;
    Ref<platform::GameObject> changeSpawnPosition;  // the tray
    Ref<platform::GameObject> spawnFrom;            // the counter view, where pieces start
    float scaleAmount = 1.2f;

    // --- state of the payment being taken ---
    Cents cashAmount = 0;  // the banknotes handed over
    Cents cashBack = 0;    // the change due
    Cents givingChange = 0;
    std::vector<Cents> givingChangelist;
    std::vector<Ref<platform::GameObject>> changeSpawnedList;
    bool guidedLesson = false;  // the checkout lesson walks the player through this change

    // Opens the cash screen (and the drawer unless a cashier works the counter) for a bill
    // paid with the given notes.
    void Open(Cents cash, Cents bill, bool guided, bool cashierServes);
    void Close();
    bool IsOpen() const;
    // The lesson leaves only the next piece of the change usable (or Confirm, once it is all
    // given) and points at it.
    void GuideNextPiece();

    void CashGiving(Cents amount);
    // The denomination button at this index (0 to 9).
    void GiveDenomination(int index);
    void CashReturn();   // undo the last piece
    void ResetGiving();  // clear the tray
    // The verdict on what lies on the tray; a refused change shows its warning.
    ChangeVerdict Judge();
    Cents Excess() const { return givingChange > cashBack ? givingChange - cashBack : 0; }
    // Sets the amount given to the change due at once, laying the automatic change's pieces.
    void GiveExactChange();

    void SetButtonsUsable(bool on);
    void SetOnlyUsable(int index);
    bool ButtonUsable(int index) const;

    void Start() override;

private:
    void ShowGiving();
    void Match();
    void ReturnPiece(platform::GameObject* piece);
    platform::GameObject* TakePiece(const char* model);
    platform::Routine FlyToTray(Ref<platform::GameObject> piece);
    platform::Routine Pulse(Ref<platform::Button> button);
    platform::Routine UsableAgainLater();
    platform::Routine HideLater(Ref<platform::GameObject> object, float seconds);
    void PulseButton(int index);
    static void Show(const Ref<platform::GameObject>& object, bool on);

    Ref<platform::GameObject> poolParent_;
};

}  // namespace customers

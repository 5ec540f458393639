/*
 * Builds the checkout of the game scene: goods slots and props on the counter, the screens for
 * cash and card payment, and the day-end report. The manager, drawer and terminal components share
 * one root object, and the helpers create the interface and store pointers to its parts in the
 * components' fields. Presses travel the other way, through callbacks made by On that call a
 * method of the component. Every panel starts hidden, so showing one is left to the code that
 * holds its pointer.
 */
#include "startup/CheckoutScene.h"

#include <array>
#include <string>

#include "core/GameManager.h"
#include "customers/ChangeTemplates.h"
#include "customers/CheckoutManager.h"
#include "day/DayEndReport.h"
#include "day/DayLog.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Text.h"
#include "platform/UiFactory.h"
#include "presentation/SoundManager.h"

namespace startup {

using namespace platform;
using customers::CardTerminal;
using customers::ChangeDrawer;
using customers::CheckoutManager;

namespace {

const Color kPanel{0.1f, 0.12f, 0.2f, 0.92f};
const Color kKey{0.92f, 0.92f, 0.95f, 1};
// Marks the keys that complete a step, Confirm and OK, and the report's buttons; the other keys
// use kKey.
const Color kGo{0.3f, 0.8f, 0.4f, 1};
const Color kWhite = Color::White();
constexpr int kSlotColumns = 4, kSlotRows = 4;

// Returns the Text component rather than its object, since the callers store it to change the
// wording later. The result is dereferenced unchecked, so the factory's label must carry a Text.
Text& Label(GameObject& parent, const std::string& name, const std::string& text, Vector2 at, Vector2 size,
            int font = 34) {
    return *UiFactory::Label(parent, name, text, at, size, font, kWhite).GetComponent<Text>();
}

// Hands back the same object, so a creation call can be wrapped in it and the result still stored
// or given children.
GameObject& Hidden(GameObject& o) {
    o.SetActive(false);
    return o;
}

// Makes a button callback for a component. The target is held through a Ref and looked up at each
// press, so a press does nothing once the Ref yields null. The action is copied into the callback
// and must not capture locals of the builder by reference.
template <typename T, typename F>
std::function<void()> On(T& target, F action) {
    Ref<T> ref(&target);
    return [ref, action] {
        if (T* t = ref.Get()) action(*t);
    };
}

// A solid piece on the counter, with a collider the touch ray finds by its tag.
GameObject& Prop(Engine& engine, GameObject& parent, const std::string& name, const char* tag, Vector3 at,
                 Vector3 size, Color color) {
    GameObject& prop = engine.CreateObject(name, &parent);
    prop.localPosition = at;
    prop.tag = tag;
    prop.AddComponent<BoxCollider>(Vector3{}, size);
    // The size is applied as scale on a child, so the prop itself keeps its own scale. Scaling the
    // prop would stretch the collider, which already has the full size, a second time.
    GameObject& look = engine.CreateObject(name + "Mesh", &prop);
    look.localScale = size;
    look.AddComponent<MeshRenderer>(PrimitiveType::Cube, Material::Create(name, color));
    return prop;
}

// The total starts at "$ 0.00" while name and price start empty, as nothing has been scanned yet.
void BuildCounterScreen(GameObject& hud, CheckoutManager& checkout) {
    GameObject& screen = Hidden(UiFactory::Panel(hud, "CheckoutScreen", {-560, 300}, {560, 220}, kPanel));
    checkout.nameTxt = &Label(screen, "ScannedName", "", {0, 60}, {520, 60});
    checkout.priceTxt = &Label(screen, "ScannedPrice", "", {0, 0}, {520, 60});
    checkout.totalPriceTxt = &Label(screen, "CheckoutTotal", "$ 0.00", {0, -65}, {520, 70}, 44);
    checkout.firstScrennofCheckoutTable = &screen;
}

// Fills two separate panels: the cash screen with the four amounts, and the drawer with the
// buttons. Both components are needed because Confirm and Auto call the manager, while the money,
// Clear and Undo buttons call the drawer.
void BuildDrawer(GameObject& hud, CheckoutManager& checkout, ChangeDrawer& drawer) {
    GameObject& cash = Hidden(UiFactory::Panel(hud, "CashScreen", {560, 300}, {560, 260}, kPanel));
    drawer.receivedText = &Label(cash, "CashReceived", "", {0, 85}, {520, 55});
    drawer.totalPriceTxt1 = &Label(cash, "CashBill", "", {0, 30}, {520, 55});
    drawer.changeText = &Label(cash, "CashChangeDue", "", {0, -25}, {520, 55});
    drawer.givingText = &Label(cash, "CashGiven", "$0.00", {0, -85}, {520, 60}, 42);
    drawer.checkoutCashScreen = &cash;

    GameObject& panel = Hidden(UiFactory::Panel(hud, "CashDrawer", {0, -330}, {1500, 300}, kPanel));
    // Names and labels run in parallel, notes first and then coins. The position in them is also
    // the number given to GiveDenomination, so reordering one list alone would make a button hand
    // out a different value from its label.
    static const std::array<const char*, 10> kNames{"Cash1", "Cash5", "Cash10", "Cash20", "Cash50",
                                                    "Coin1", "Coin5", "Coin10", "Coin25", "Coin50"};
    static const std::array<const char*, 10> kLabels{"$1", "$5", "$10", "$20", "$50",
                                                     "1c", "5c", "10c", "25c", "50c"};
    for (int i = 0; i < 10; ++i) {
        // Two rows of five, notes above coins. For i = 7 the column is 2, so x = -600 + 300 = -300
        // and y = -60, which is the 10c coin.
        const Vector2 at{-600.0f + static_cast<float>(i % 5) * 150, i < 5 ? 70.0f : -60.0f};
        auto& button = *UiFactory::Button(panel, kNames[i], kLabels[i], at, {130, 110},
                                          On(drawer, [i](ChangeDrawer& d) { d.GiveDenomination(i); }), kKey)
                            .GetComponent<Button>();
        // The same index is used here as in the callback, so entry i is the button for
        // denomination i.
        drawer.allCashReturnButtons[static_cast<size_t>(i)] = &button;
    }
    // The larger buttons at the right, which also get the click wrapper from SoundManager. The
    // lambda captures by reference and is called only while this method runs.
    auto control = [&](const char* name, const char* label, Vector2 at, std::function<void()> action, Color c) {
        return UiFactory::Button(panel, name, label, at, {200, 110}, presentation::SoundManager::WithClick(action), c)
            .GetComponent<Button>();
    };
    // The control buttons share the array with the money buttons. Their index constants must stay
    // outside 0 to 9, or they would replace an entry stored by the loop.
    drawer.allCashReturnButtons[ChangeDrawer::kConfirmButton] = control(
        "CashConfirm", "Confirm", {420, 70}, On(checkout, [](CheckoutManager& c) { c.OkBtnCashCanvas(); }), kGo);
    drawer.allCashReturnButtons[ChangeDrawer::kClearButton] =
        control("CashClear", "Clear", {420, -60}, On(drawer, [](ChangeDrawer& d) { d.ResetGiving(); }), kKey);
    drawer.allCashReturnButtons[ChangeDrawer::kUndoButton] =
        control("CashUndo", "Undo", {630, -60}, On(drawer, [](ChangeDrawer& d) { d.CashReturn(); }), kKey);
    // Not stored in the array, so code that goes through allCashReturnButtons doesn't reach this
    // button.
    control("CashAuto", "Auto (1 energy)", {630, 70},
            On(checkout, [](CheckoutManager& c) { c.AutoGiveCashReturn(); }), kKey);
    drawer.CashCanvas = &panel;

    // A child of the display rather than of the drawer panel, so its visibility doesn't depend on
    // the drawer being shown.
    GameObject& warning = Hidden(UiFactory::Panel(hud, "ChangeTooHigh", {0, 120}, {900, 90}, {0.7f, 0.15f, 0.1f, 0.95f}));
    Label(warning, "ChangeTooHighText", "That is far too much change", {0, 0}, {860, 80});
    drawer.chnageAmountIsHigh = &warning;
}

// The bill screen takes the same place as the cash screen, so the two are meant to be shown one at
// a time. The keypad is a second panel below it.
void BuildTerminal(GameObject& hud, CheckoutManager& checkout, CardTerminal& terminal) {
    GameObject& screen = Hidden(UiFactory::Panel(hud, "CardScreen", {560, 300}, {560, 160}, kPanel));
    terminal.totalPriceTxt2 = &Label(screen, "CardBill", "", {0, 30}, {520, 60}, 42);
    terminal.cardPaymentScreen = &screen;
    GameObject& machine = Hidden(UiFactory::Panel(hud, "CardTerminal", {560, -200}, {520, 560}, kPanel));
    terminal.amountDisplayforCardMachine = &Label(machine, "TerminalDisplay", "0", {0, 220}, {460, 80}, 48);
    // Indexed by key number: 0 to 9 are the digits, followed by point, OK and back. The order must
    // agree with the key constants of CardTerminal, and kKeyCount must not exceed the 13 names.
    static const std::array<const char*, 13> kNames{"Key0", "Key1", "Key2", "Key3", "Key4", "Key5", "Key6",
                                                    "Key7", "Key8", "Key9", "KeyPoint", "KeyOk", "KeyBack"};
    for (int i = 0; i < CardTerminal::kKeyCount; ++i) {
        // Digits 1 to 9 fill a grid from the bottom up, with 0 beneath it between point and OK.
        // Key 5 has column 4 % 3 = 1 and row 4 / 3 = 1, giving (0, -10). An index that matches no
        // other case is taken as back and goes beside the display.
        const Vector2 at = i == 0 ? Vector2{0, -200}
                           : i <= 9 ? Vector2{-150.0f + static_cast<float>((i - 1) % 3) * 150,
                                              -110.0f + static_cast<float>((i - 1) / 3) * 100}
                           : i == CardTerminal::kPointKey ? Vector2{-150, -200}
                           : i == CardTerminal::kOkKey   ? Vector2{150, -200}
                                                         : Vector2{200, 220};
        const std::string label = i <= 9 ? std::to_string(i)
                                  : i == CardTerminal::kPointKey ? "."
                                  : i == CardTerminal::kOkKey   ? "OK"
                                                                : "<";
        std::function<void()> action;
        if (i <= 9 || i == CardTerminal::kPointKey) {
            // Works because the digit characters are consecutive: i = 7 gives '7', matching the
            // label from to_string.
            const char key = i <= 9 ? static_cast<char>('0' + i) : '.';
            action = On(terminal, [key](CardTerminal& t) { t.OnDigitButtonPressed(key); });
        } else if (i == CardTerminal::kOkKey) {
            // OK goes to the manager instead of the terminal, unlike the keys that only edit the
            // typed amount.
            action = On(checkout, [](CheckoutManager& c) { c.OnEnterButtonPressed(); });
        } else {
            action = On(terminal, [](CardTerminal& t) { t.OnBackButtonPressed(); });
        }
        GameObject& key = UiFactory::Button(machine, kNames[static_cast<size_t>(i)], label, at,
                                            i == CardTerminal::kBackKey ? Vector2{70, 70} : Vector2{130, 85}, action,
                                            i == CardTerminal::kOkKey ? kGo : kKey);
        // A thin strip just under the key: the key reaches 42.5 below its centre, and the strip
        // covers 44 to 56. As a child it moves with its key, and atmDigits keeps it under the
        // key's own index.
        GameObject& hint = Hidden(UiFactory::Panel(key, std::string(kNames[static_cast<size_t>(i)]) + "Hint",
                                                   {0, -50}, {110, 12}, {1, 0.85f, 0.2f, 1}));
        terminal.atmDigits[static_cast<size_t>(i)] = &hint;
    }
    // Made outside the loop, so it has neither a hint nor an entry in atmDigits.
    UiFactory::Button(machine, "KeyClear", "C", {-200, 220}, {70, 70},
                      On(terminal, [](CardTerminal& t) { t.OnClearButtonPressed(); }), kKey);
    UiFactory::Button(machine, "CardAuto", "Auto (1 energy)", {0, 130}, {300, 60},
                      On(checkout, [](CheckoutManager& c) { c.AutoCorrectATM(); }), kKey);
    terminal.cardPaymentMachine = &machine;
}

// The report component sits on the hidden panel itself, so it is inactive along with it while its
// fields are being filled. The finished component is handed back through out.
void BuildReport(GameObject& panels, day::DayEndReport*& out) {
    GameObject& panel = Hidden(UiFactory::Panel(panels, "DayEndPanel", {0, 0}, {1100, 860}, kPanel));
    auto& report = panel.AddComponent<day::DayEndReport>();
    Label(panel, "DayEndTitle", "Day over", {-120, 370}, {400, 80}, 56);
    report.day_CountText = &Label(panel, "DayEndDay", "", {140, 370}, {160, 80}, 56);
    report.day_CountText1 = &Label(panel, "DayEndDay1", "", {440, 370}, {120, 60}, 30);
    const char* captions[] = {"Customers served", "Cash", "Income", "Supplies", "Other costs", "Profit"};
    // Pointers to the report's own fields, so the loop below assigns straight into the component.
    // Captions, fields and names must keep the same order, or a figure would appear under the
    // wrong caption.
    Ref<Text>* fields[] = {&report.totalCustomersEntertainedText, &report.cashAvailableText, &report.oneDayIncomeText,
                           &report.supplyCostText, &report.othercostText, &report.totalProfitText};
    const char* names[] = {"DayEndServed", "DayEndCash", "DayEndIncome", "DayEndSupply", "DayEndOther", "DayEndProfit"};
    for (int i = 0; i < 6; ++i) {
        // Rows step down by 85: row 2, the income, lies at 260 - 170 = 90, and the last row at
        // -165, above the buttons at -300.
        const float y = 260.0f - static_cast<float>(i) * 85;
        Label(panel, std::string(names[i]) + "Caption", captions[i], {-220, y}, {440, 70});
        *fields[i] = &Label(panel, names[i], "", {260, y}, {360, 70}, 40);
    }
    auto button = [&](const char* name, const char* label, Vector2 at, std::function<void()> action) -> GameObject& {
        return UiFactory::Button(panel, name, label, at, {320, 100}, presentation::SoundManager::WithClick(action),
                                 kGo);
    };
    // The report keeps the button's object here, not its Button component, which is why the helper
    // returns a GameObject.
    report.doubleRewardBtn =
        &button("DayEndVideoBtn", "+$20 (video)", {-350, -300}, On(report, [](day::DayEndReport& r) {
                    r.doubleprofitWatchVideo();
                }));
    button("DayEndExchangeBtn", "5 energy: +$100", {0, -300},
           On(report, [](day::DayEndReport& r) { r.GiveCashwithEnergy(); }));
    auto next = [](day::DayEndReport& r) { r.Continue(); };
    // Two continue buttons with the same place, label and action; only the first is visible at the
    // start, so showing both would stack them.
    report.Btn1 = &button("DayEndContinueBtn", "Next day", {350, -300}, On(report, next));
    report.Btn2 = &Hidden(button("DayEndContinueBtn2", "Next day", {350, -300}, On(report, next)));
    GameObject& notice = Hidden(UiFactory::Panel(panel, "NotEnoughEnergy", {0, -390}, {700, 60}, {0.7f, 0.15f, 0.1f, 1}));
    Label(notice, "NotEnoughEnergyText", "Not enough energy", {0, 0}, {680, 56});
    report.notEnoughEnergy = &notice;
    out = &report;
}

}  // namespace

// Hangs the checkout under storeRoot, the sale screens under hud and the report under panels. If
// parts has no counter, the slots and props are attached to the root object instead, with the same
// local offsets.
void CheckoutScene::Build(Engine& engine, GameObject& storeRoot, GameObject& hud, GameObject& panels,
                          core::GameManager& gm, const CheckoutSceneParts& parts) {
    customers::ChangeTemplates::Register(engine);
    GameObject& root = engine.CreateObject("CheckoutManager", &storeRoot);
    auto& checkout = root.AddComponent<CheckoutManager>();
    root.AddComponent<day::DayLog>();
    // Points to the game manager's own list, not a copy, so the list must outlive the checkout.
    checkout.myItems = &gm.itemData;
    checkout.mainCamera = parts.camera;

    // The counter faces the player's view from the north; the customer stands at its south side.
    GameObject& counter = parts.counter ? *parts.counter : root;
    // Sixteen slots, filled row by row so that a slot's number equals its place in the list. Row
    // 1, column 2 is CounterSlot6, at x = -0.45 + 0.6 = 0.15 and z = 0.3 - 0.18 = 0.12.
    for (int row = 0; row < kSlotRows; ++row)
        for (int column = 0; column < kSlotColumns; ++column) {
            GameObject& slot = engine.CreateObject("CounterSlot" + std::to_string(row * kSlotColumns + column), &counter);
            slot.localPosition = {-0.45f + static_cast<float>(column) * 0.3f, 0.5f,
                                  0.3f - static_cast<float>(row) * 0.18f};
            checkout.checkoutItemsPoitions.emplace_back(&slot);
        }
    // Cash and card lie at the same spot, both hidden, and differ by the tag that tells a touch
    // which was picked.
    checkout.offeredCash = &Hidden(Prop(engine, counter, "CustomerCash", CheckoutManager::kTagCash, {0.9f, 0.53f, -0.3f},
                                        {0.16f, 0.02f, 0.08f}, {0.45f, 0.7f, 0.4f, 1}));
    checkout.offeredCard = &Hidden(Prop(engine, counter, "CustomerCard", CheckoutManager::kTagCard, {0.9f, 0.53f, -0.3f},
                                        {0.09f, 0.02f, 0.06f}, {0.2f, 0.35f, 0.8f, 1}));
    // The two bags swap in place. Their centres differ because their heights do: 0.6 - 0.1 and
    // 0.65 - 0.15 both put the bottom at 0.5, level with the slots.
    checkout.bagEmptyCounter = &Hidden(Prop(engine, counter, "BagEmpty", "Untagged", {1.25f, 0.6f, 0.2f},
                                            {0.25f, 0.2f, 0.15f}, {0.9f, 0.85f, 0.7f, 1}));
    checkout.bagFullCounter = &Hidden(Prop(engine, counter, "BagFull", "Untagged", {1.25f, 0.65f, 0.2f},
                                           {0.25f, 0.3f, 0.15f}, {0.85f, 0.6f, 0.35f, 1}));
    GameObject& bagPoint = engine.CreateObject("BagPickPoint", &counter);
    // Lies one unit below the slots' level and beyond their last row, off the counter's top.
    bagPoint.localPosition = {1.2f, -0.5f, -1.0f};
    checkout.bagPickPoint = &bagPoint;
    GameObject& noGoods = Hidden(UiFactory::Panel(hud, "NoItemsAvailable", {0, 200}, {900, 80}, kPanel));
    Label(noGoods, "NoItemsAvailableText", "Nothing left to sell: order goods on the laptop", {0, 0}, {880, 70});
    checkout.noItemsAvailable = &noGoods;
    BuildCounterScreen(hud, checkout);

    // Drawer and terminal join the manager on the same root, and each is linked into it once its
    // screens are built.
    auto& drawer = root.AddComponent<ChangeDrawer>();
    GameObject& tray = engine.CreateObject("ChangeTray", &counter);
    tray.localPosition = {-1.2f, 0.6f, 0.25f};
    drawer.changeSpawnPosition = &tray;
    drawer.spawnFrom = parts.checkoutView;
    BuildDrawer(hud, checkout, drawer);
    checkout.changeDrawer = &drawer;

    auto& terminal = root.AddComponent<CardTerminal>();
    BuildTerminal(hud, checkout, terminal);
    checkout.cardTerminal = &terminal;

    day::DayEndReport* report = nullptr;
    BuildReport(panels, report);
}

}  // namespace startup

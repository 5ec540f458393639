/*
 * Builds the checkout's objects and screens and ties them to the components that run them. Build
 * makes one object carrying CheckoutManager, ChangeDrawer and CardTerminal, links the three, lays
 * out the counter, and then hands the panel table to UiTable with two lookup tables. Rows, actions
 * and bindings meet by name alone: a key names its action, and a binding names its row and points
 * at a component field. A renamed row or action therefore has to be renamed in each table. The
 * components must exist before the tables, which hold references and pointers into them.
 */
#include "customers/CheckoutBuilder.h"

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "customers/ChangeTemplates.h"
#include "customers/CheckoutManager.h"
#include "day/DayLog.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/UiTable.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"

namespace customers {

using namespace platform;
using presentation::Click;
using presentation::kPanelColor;
using presentation::kWhite;

namespace {

constexpr Color kKey{0.92f, 0.92f, 0.95f, 1};
// Marks the two keys that submit a payment: Confirm on the drawer and OK on the terminal.
constexpr Color kGo{0.3f, 0.8f, 0.4f, 1};
constexpr Color kWarn{0.7f, 0.15f, 0.1f, 0.95f};
constexpr Color kHint{1, 0.85f, 0.2f, 1};
// Four by four gives the sixteen slots. The offsets in LayOutCounter are chosen for these counts,
// so a change here needs new offsets there.
constexpr int kSlotColumns = 4, kSlotRows = 4;
// Passed to the scene's lookups and put in front of the warning below, so a log line tells which
// builder missed something.
constexpr const char* kWho = "CheckoutBuilder";

// A centred line for the panels 560 wide; its width of 520 leaves 40 units of margin in all. Only
// y, the height and the font vary between the callers.
UiRow Text(const char* name, const char* parent, float y, float height = 55, int font = 34, const char* text = "") {
    return UiRow::Label(name, {0, y, 520, height}, text, font, kWhite).In(parent);
}
// One line of the cash screen: what the amount is at the left, the amount at the right.
UiRow CashCaption(const char* name, float y, const char* caption) {
    // Caption and amount are each 260 wide with their positions 280 apart, so 20 units stay free
    // between them and a long amount does not run into its caption.
    return UiRow::Label(name, {-140, y, 260, 55}, caption, 30, kWhite).In("CashScreen");
}
// Has to be given the same y as its caption to stand on one line with it. The "$0.00" is what
// shows until the bound field is given another text.
UiRow CashAmount(const char* name, float y, int font = 34) {
    return UiRow::Label(name, {140, y, 260, 55}, "$0.00", font, kWhite).In("CashScreen");
}
// The action is a name, not a function: it must match an entry made in Actions. The "$20" key
// carries "give3", for example, which ends in GiveDenomination(3). The default size suits the
// drawer; the terminal's keys pass their own, lower height.
UiRow Key(const char* name, const char* parent, const char* label, float x, float y, const char* action,
          Color color = kKey, float width = 130, float height = 100) {
    return UiRow::Button(name, {x, y, width, height}, label, action, color).In(parent);
}
// The parent here is a key, so the strip moves with that key and the row for the key has to exist
// under the name given. It takes no raycast, so a press on the strip still reaches the key beneath
// it. It starts hidden until its bound field is used to show it.
UiRow KeyHint(const char* name, const char* key) {
    return UiRow::Panel(name, {0, -50, 110, 12}, kHint).In(key).NoRaycast().Hidden();
}

// The counter screen, the cash screen and drawer, the card terminal.
const UiRow kPanels[] = {
    // The counter view keeps its middle for the customer and the counter: the bill stands at the
    // top right, the cash and card screens at the left, under the tutorial's objectives.
    UiRow::Panel("CheckoutScreen", {640, 170, 560, 200}, kPanelColor).Hidden(),
    // The scanned good's picture at the left, its name and price beside it.
    UiRow::Panel("ScannedPicture", {-200, 25, 110, 110}, kWhite).In("CheckoutScreen").NoRaycast().Hidden(),
    UiRow::Label("ScannedName", {60, 55, 400, 50}, "", 34, kWhite).In("CheckoutScreen"),
    UiRow::Label("ScannedPrice", {60, 0, 400, 50}, "", 34, kWhite).In("CheckoutScreen"),
    Text("CheckoutTotal", "CheckoutScreen", -62, 64, 44, "$ 0.00"),

    UiRow::Panel("CashScreen", {-680, -90, 560, 260}, kPanelColor).Hidden(),
    CashCaption("CashReceivedCaption", 85, "Received"), CashAmount("CashReceived", 85),
    CashCaption("CashBillCaption", 30, "Bill"), CashAmount("CashBill", 30),
    CashCaption("CashChangeDueCaption", -25, "Change due"), CashAmount("CashChangeDue", -25),
    CashCaption("CashGivenCaption", -85, "Given"), CashAmount("CashGiven", -85, 42),

    UiRow::Panel("CashDrawer", {0, -380, 1500, 260}, kPanelColor).Hidden(),
    Key("Cash1", "CashDrawer", "$1", -600, 70, "give0"),
    Key("Cash5", "CashDrawer", "$5", -450, 70, "give1"),
    Key("Cash10", "CashDrawer", "$10", -300, 70, "give2"),
    Key("Cash20", "CashDrawer", "$20", -150, 70, "give3"),
    Key("Cash50", "CashDrawer", "$50", 0, 70, "give4"),
    Key("Coin1", "CashDrawer", "1c", -600, -60, "give5"),
    Key("Coin5", "CashDrawer", "5c", -450, -60, "give6"),
    Key("Coin10", "CashDrawer", "10c", -300, -60, "give7"),
    Key("Coin25", "CashDrawer", "25c", -150, -60, "give8"),
    Key("Coin50", "CashDrawer", "50c", 0, -60, "give9"),
    Key("CashConfirm", "CashDrawer", "Confirm", 420, 70, "confirm", kGo, 200),
    Key("CashClear", "CashDrawer", "Clear", 420, -60, "clear", kKey, 200),
    Key("CashUndo", "CashDrawer", "Undo", 630, -60, "undo", kKey, 200),
    Key("CashAuto", "CashDrawer", "Auto (1 energy)", 630, 70, "autoCash", kKey, 200),
    // Above the drawer and the terminal alike, where the player's eyes are while paying: what
    // the counter in front of the player says.
    UiRow::Panel("ChangeTooHigh", presentation::kTargetHint.box, kWarn).InPlace(presentation::kTargetHint.place).Hidden(),
    UiRow::Label("ChangeTooHighText", {0, 0, 740, 80}, "That is far too much change", 38, kWhite).In("ChangeTooHigh"),
    UiRow::Panel("PaymentRefused", presentation::kTargetHint.box, kWarn)
        .NoRaycast()
        .InPlace(presentation::kTargetHint.place)
        .Hidden(),
    UiRow::Label("PaymentRefusedText", {0, 0, 740, 80}, "", 34, kWhite).In("PaymentRefused"),

    UiRow::Panel("CardScreen", {-680, -40, 560, 160}, kPanelColor).Hidden(),
    Text("CardBill", "CardScreen", 30, 60, 42),
    UiRow::Panel("CardTerminal", {560, -200, 520, 560}, kPanelColor).Hidden(),
    UiRow::Label("TerminalDisplay", {0, 220, 300, 80}, "0", 48, kWhite).In("CardTerminal"),
    Key("Key1", "CardTerminal", "1", -150, -110, "key1", kKey, 130, 85),
    Key("Key2", "CardTerminal", "2", 0, -110, "key2", kKey, 130, 85),
    Key("Key3", "CardTerminal", "3", 150, -110, "key3", kKey, 130, 85),
    Key("Key4", "CardTerminal", "4", -150, -10, "key4", kKey, 130, 85),
    Key("Key5", "CardTerminal", "5", 0, -10, "key5", kKey, 130, 85),
    Key("Key6", "CardTerminal", "6", 150, -10, "key6", kKey, 130, 85),
    Key("Key7", "CardTerminal", "7", -150, 90, "key7", kKey, 130, 85),
    Key("Key8", "CardTerminal", "8", 0, 90, "key8", kKey, 130, 85),
    Key("Key9", "CardTerminal", "9", 150, 90, "key9", kKey, 130, 85),
    Key("KeyPoint", "CardTerminal", ".", -150, -200, "keyPoint", kKey, 130, 85),
    Key("Key0", "CardTerminal", "0", 0, -200, "key0", kKey, 130, 85),
    Key("KeyOk", "CardTerminal", "OK", 150, -200, "enter", kGo, 130, 85),
    Key("KeyBack", "CardTerminal", "<", 200, 220, "back", kKey, 70, 70),
    Key("KeyClear", "CardTerminal", "C", -200, 220, "clearTyped", kKey, 70, 70),
    Key("CardAuto", "CardTerminal", "Auto (1 energy)", 0, 160, "autoCard", kKey, 300, 50),
    KeyHint("Key0Hint", "Key0"), KeyHint("Key1Hint", "Key1"), KeyHint("Key2Hint", "Key2"),
    KeyHint("Key3Hint", "Key3"), KeyHint("Key4Hint", "Key4"), KeyHint("Key5Hint", "Key5"),
    KeyHint("Key6Hint", "Key6"), KeyHint("Key7Hint", "Key7"), KeyHint("Key8Hint", "Key8"),
    KeyHint("Key9Hint", "Key9"), KeyHint("KeyPointHint", "KeyPoint"), KeyHint("KeyOkHint", "KeyOk"),
    KeyHint("KeyBackHint", "KeyBack"),
    // The change lesson's pointers: the piece to give next, then the confirm button.
    KeyHint("HandOnCash1", "Cash1"), KeyHint("HandOnCoin5", "Coin50"), KeyHint("HandOnCoin1", "Coin10"),
    KeyHint("HandOnCashOKBtn", "CashConfirm"),

    UiRow::Panel("NoItemsAvailable", presentation::kNoticeHint.box, kPanelColor)
        .InPlace(presentation::kNoticeHint.place)
        .Hidden(),
    UiRow::Label("NoItemsAvailableText", {0, 0, 880, 70}, "Nothing left to sell: order goods on the laptop", 34,
                 kWhite)
        .In("NoItemsAvailable"),
};

// The handlers keep references to the three components, so these must live as long as the panels.
// Confirm and OK go to the checkout, while keys that merely edit the amount go straight to the
// drawer or the terminal.
UiActions Actions(CheckoutManager& checkout, ChangeDrawer& drawer, CardTerminal& terminal) {
    UiActions actions{
        {"confirm", UiHandler(checkout, &CheckoutManager::OkBtnCashCanvas)},
        {"clear", UiHandler(drawer, &ChangeDrawer::ResetGiving)},
        {"undo", UiHandler(drawer, &ChangeDrawer::CashReturn)},
        {"autoCash", Click(checkout, &CheckoutManager::AutoGiveCashReturn)},
        {"enter", UiHandler(checkout, &CheckoutManager::OnEnterButtonPressed)},
        {"back", UiHandler(terminal, &CardTerminal::OnBackButtonPressed)},
        {"clearTyped", UiHandler(terminal, &CardTerminal::OnClearButtonPressed)},
        {"autoCard", Click(checkout, &CheckoutManager::AutoCorrectATM)},
        {"keyPoint", UiHandler(terminal, [](CardTerminal& t) { t.OnDigitButtonPressed('.'); })},
    };
    // Ten denominations and ten digits share one loop. The give numbers follow the order of the
    // drawer's keys in kPanels, notes 0 to 4 and then coins 5 to 9, and the drawer must count its
    // denominations in that same order: "give4" is the $50 note, "give5" the 1c coin.
    for (int i = 0; i < 10; ++i) {
        // The index is captured by value because the handler runs long after the loop is over; a
        // reference to i would dangle.
        actions["give" + std::to_string(i)] = UiHandler(drawer, [i](ChangeDrawer& d) { d.GiveDenomination(i); });
        // Digits are consecutive characters in C++, so 7 gives '7'. The terminal gets the
        // character rather than the number, which lets the point key use the same method.
        const char key = static_cast<char>('0' + i);
        actions["key" + std::to_string(i)] = UiHandler(terminal, [key](CardTerminal& t) { t.OnDigitButtonPressed(key); });
    }
    return actions;
}

// Pairs a row's name with the address of the field that is to refer to it. The addresses lie
// inside the components, so no component may move or be destroyed while the list is in use.
std::vector<UiBinding> Bindings(CheckoutManager& checkout, ChangeDrawer& drawer, CardTerminal& terminal) {
    std::vector<UiBinding> b{
        {"CheckoutScreen", &checkout.firstScrennofCheckoutTable},
        {"ScannedPicture", &checkout.scannedPicture},
        {"ScannedName", &checkout.nameTxt},
        {"ScannedPrice", &checkout.priceTxt},
        {"CheckoutTotal", &checkout.totalPriceTxt},
        {"NoItemsAvailable", &checkout.noItemsAvailable},
        {"PaymentRefused", &checkout.paymentRefused},
        {"PaymentRefusedText", &checkout.paymentRefusedText},
        {"CashScreen", &drawer.checkoutCashScreen},
        {"CashReceived", &drawer.receivedText},
        {"CashBill", &drawer.totalPriceTxt1},
        {"CashChangeDue", &drawer.changeText},
        {"CashGiven", &drawer.givingText},
        {"CashDrawer", &drawer.CashCanvas},
        {"ChangeTooHigh", &drawer.chnageAmountIsHigh},
        {"HandOnCash1", &drawer.handOnCash1},
        {"HandOnCoin5", &drawer.handOnCoin5},
        {"HandOnCoin1", &drawer.handOnCoin1},
        {"HandOnCashOKBtn", &drawer.handOnCashOKBtn},
        {"CardScreen", &terminal.cardPaymentScreen},
        {"CardBill", &terminal.totalPriceTxt2},
        {"CardTerminal", &terminal.cardPaymentMachine},
        {"TerminalDisplay", &terminal.amountDisplayforCardMachine},
    };
    // The position in this list is the button's index in allCashReturnButtons: the ten money keys
    // come first, in the order of their give numbers, then Confirm, Clear and Undo. CashAuto is
    // not among them. The array is sized by kButtonCount, so a name too many fails to compile, but
    // one too few leaves a null name at the end.
    static const char* const kDrawerButtons[ChangeDrawer::kButtonCount] = {
        "Cash1", "Cash5", "Cash10", "Cash20", "Cash50", "Coin1", "Coin5",
        "Coin10", "Coin25", "Coin50", "CashConfirm", "CashClear", "CashUndo"};
    for (int i = 0; i < ChangeDrawer::kButtonCount; ++i)
        b.emplace_back(kDrawerButtons[i], &drawer.allCashReturnButtons[static_cast<size_t>(i)]);
    // Digits come first so that a digit is its own index: atmDigits[7] is the hint on key 7. The
    // point follows at 10, OK at 11 and back at 12. Whoever indexes atmDigits relies on this
    // order.
    static const char* const kHints[CardTerminal::kKeyCount] = {
        "Key0Hint", "Key1Hint", "Key2Hint", "Key3Hint", "Key4Hint", "Key5Hint", "Key6Hint",
        "Key7Hint", "Key8Hint", "Key9Hint", "KeyPointHint", "KeyOkHint", "KeyBackHint"};
    for (int i = 0; i < CardTerminal::kKeyCount; ++i)
        b.emplace_back(kHints[i], &terminal.atmDigits[static_cast<size_t>(i)]);
    return b;
}

// A solid piece on the counter; a tagged one has a collider the touch ray finds.
GameObject& Prop(Engine& engine, GameObject& parent, const std::string& name, const char* tag, Vector3 at,
                 Vector3 size, Color color) {
    // The prop itself stays unscaled and a child carries the look. Scaling the prop would also
    // scale its collider, whose size is already given in full.
    GameObject& prop = engine.CreateObject(name, &parent);
    prop.localPosition = at;
    prop.tag = tag;
    // Compared as a std::string because two const char pointers would compare addresses, not text.
    // The bags are untagged and get no collider, so the touch ray passes them by.
    if (std::string(tag) != "Untagged") prop.AddComponent<BoxCollider>(Vector3{}, size);
    GameObject& look = engine.CreateObject(name + "Mesh", &prop);
    look.localScale = size;
    look.AddComponent<MeshRenderer>(PrimitiveType::Cube, Material::Create(name, color));
    // Each prop starts switched off, the banknote, the card and both bags alike, and stays so
    // until the checkout shows it.
    prop.SetActive(false);
    return prop;
}

// The counter's top: sixteen slots (the largest basket), the customer's banknote or card at its
// south edge in front of the customer, the bags at its east end, the change tray at its west end.
void LayOutCounter(Engine& engine, GameObject& counter, CheckoutManager& checkout, ChangeDrawer& drawer) {
    // Filled row by row, so the order in checkoutItemsPoitions matches the number in the slot's
    // name: row 1, column 2 is CounterSlot6 at index 6.
    for (int row = 0; row < kSlotRows; ++row)
        for (int column = 0; column < kSlotColumns; ++column) {
            GameObject& slot = engine.CreateObject("CounterSlot" + std::to_string(row * kSlotColumns + column), &counter);
            // Columns run from x -0.45 to 0.45 in steps of 0.3, centred on the counter; rows run
            // from z 0.3 to -0.24 in steps of 0.18. Slot 6 thus lies at x 0.15, z 0.12.
            slot.localPosition = {-0.45f + static_cast<float>(column) * 0.3f, 0.5f, 0.3f - static_cast<float>(row) * 0.18f};
            checkout.checkoutItemsPoitions.emplace_back(&slot);
        }
    // The banknote and the card share one position, beyond the last row of slots at z -0.24, so
    // that neither covers a good. Their tags are what tells them apart when touched.
    checkout.offeredCash = &Prop(engine, counter, "CustomerCash", CheckoutManager::kTagCash, {0.3f, 0.53f, -0.35f},
                                 {0.16f, 0.02f, 0.08f}, {0.45f, 0.7f, 0.4f, 1});
    checkout.offeredCard = &Prop(engine, counter, "CustomerCard", CheckoutManager::kTagCard, {0.3f, 0.53f, -0.35f},
                                 {0.09f, 0.02f, 0.06f}, {0.2f, 0.35f, 0.8f, 1});
    // The two bags differ in height, 0.2 and 0.3, and so in their centre, 0.6 and 0.65. Both
    // bottoms come to 0.5, the height of the slots, so changing one size means moving that bag
    // too.
    checkout.bagEmptyCounter = &Prop(engine, counter, "BagEmpty", "Untagged", {1.25f, 0.6f, 0.2f}, {0.25f, 0.2f, 0.15f},
                                     {0.9f, 0.85f, 0.7f, 1});
    checkout.bagFullCounter = &Prop(engine, counter, "BagFull", "Untagged", {1.25f, 0.65f, 0.2f}, {0.25f, 0.3f, 0.15f},
                                    {0.85f, 0.6f, 0.35f, 1});
    GameObject& bagPoint = engine.CreateObject("BagPickPoint", &counter);
    // One unit below the slots' height and well out on the customer's side of the counter, not on
    // its top.
    bagPoint.localPosition = {1.2f, -0.5f, -1.0f};
    checkout.bagPickPoint = &bagPoint;
    GameObject& tray = engine.CreateObject("ChangeTray", &counter);
    // Raised 0.1 above the slots' height, which leaves a piece of change spawned here some room to
    // fall.
    tray.localPosition = {-1.1f, 0.6f, 0.0f};
    drawer.changeSpawnPosition = &tray;
}

}  // namespace

// The order matters: templates, then components, then the counter, then the panels. A missing game
// manager, camera, counter or canvas skips just its own step, and the rest is still built.
void CheckoutBuilder::Build(startup::SceneContext& scene) {
    Engine& engine = scene.engine;
    ChangeTemplates::Register(engine);
    GameObject* storeRoot = scene.Need(Ref<GameObject>(scene.store.root), "store", kWho);
    // Under the store, so it comes on with it once the save is ready.
    GameObject& root = engine.CreateObject("CheckoutManager", storeRoot);
    // All the parts sit on one object and so come on and go off together. The references taken
    // here are used for the rest of the build.
    auto& checkout = root.AddComponent<CheckoutManager>();
    root.AddComponent<day::DayLog>();
    auto& drawer = root.AddComponent<ChangeDrawer>();
    auto& terminal = root.AddComponent<CardTerminal>();
    checkout.changeDrawer = &drawer;
    checkout.cardTerminal = &terminal;
    // The checkout gets the address of the game manager's item data, so both work on the same
    // data.
    if (core::GameManager* game = scene.Need(scene.game, "game manager", kWho)) checkout.myItems = &game->itemData;
    if (GameObject* eye = scene.Find(scene.player, "MainCamera", kWho)) checkout.mainCamera = eye->GetComponent<Camera>();
    drawer.spawnFrom = scene.store.checkoutView;
    // Without a counter there are no slots, offered payment, bags or change tray, and those fields
    // stay unset; the panels below are built all the same.
    if (scene.store.counterCollider) LayOutCounter(engine, scene.store.counterCollider->gameObject(), checkout, drawer);
    else
        platform::Log::Warning("{}: the store has no counter; the checkout has nowhere to lay goods", kWho);
    if (GameObject* hud = scene.Need(scene.canvases.hud, "heads-up canvas", kWho)) {
        // Taken after the components are added, since it stores addresses of their fields.
        const std::vector<UiBinding> bindings = Bindings(checkout, drawer, terminal);
        UiTable::Build(*hud, kPanels, Actions(checkout, drawer, terminal), bindings);
    }
}

}  // namespace customers

/*
 * Creates the guide's screen and world objects in code and connects them to a Tutorial component.
 * The scene overload of Build looks up the fixtures by name, gathers them in a SceneRefs and
 * passes them to the other overload, which does the construction. That one adds the guide to an
 * inactive root, fills its references and activates the root last, because the guide uses them as
 * soon as it wakes. Hint panels, objective boxes, hands and arrows start hidden, and the guide
 * shows them as its steps need them. A missing player, fixture or language panel costs only the
 * parts that depend on it.
 */
#include "tutorial/TutorialBuilder.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/AnimatorController.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/FirstPersonController.h"
#include "platform/Image.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/PictureLibrary.h"
#include "platform/Text.h"
#include "platform/UiFactory.h"
#include "platform/UiRect.h"
#include "core/GameManager.h"
#include "presentation/UiStyle.h"
#include "shopfloor/LevelManager.h"
#include "startup/SceneContext.h"
#include "tutorial/DirectionArrow.h"
#include "tutorial/PathDrawer.h"
#include "tutorial/Tutorial.h"

namespace tutorial {

using namespace platform;

namespace {

const Color kHintColor{0.1f, 0.35f, 0.55f, 0.92f};
const Color kObjectiveColor{0, 0, 0, 0.45f};
// BuildPath writes the same yellow as its own literal, with alpha 0.9, so a change of colour has
// to be made in both places for arrows and path line to match.
const Color kArrowColor{1, 0.85f, 0.1f, 1};
const Color kButtonColor{1.0f, 0.82f, 0.3f, 1};

// Index 0 is unused: hints and objectives are numbered from 1, as the steps name them.
const std::array<std::string, Tutorial::kPanelCount + 1> kPanelTexts = {
    "",
    "Welcome to your toy store! Let's run the first day together.",
    "Drag on the screen to look around.",
    "Use the stick at the bottom left to walk.",
    "Aim at the box and press Pick up.",
    "Aim at the rack and press Place until the box is empty.",
    "Aim at the trash can and press Trash.",
    "Well done!",
    "Aim at the board by the door and tap it to open the store.",
    "Aim at the counter and press Use counter.",
    "Tap each good to scan it, then take the payment.",
    "All customers are served: press Leave counter.",
    "Aim at the laptop and press Laptop to order goods.",
};

// Sized by kObjectiveCount: one text too many fails to compile, but one too few compiles and
// leaves the last objective blank. The "0/3" is a literal that has to agree with
// kTutorialCheckouts.
const std::array<std::string, Tutorial::kObjectiveCount + 1> kObjectiveTexts = {
    "",
    "Welcome",
    "Look around",
    "Walk",
    "Pick up the box",
    "Stock the rack and set the price",
    "Trash the empty box",
    "Throw the box away",
    "Open the store",
    "Go to the counter",
    std::string(Tutorial::kCheckoutsText) + "0/3",
    "Leave the counter",
    "Order goods on the laptop",
    "Stock the delivered box and price it",
};

// Hands the same object back so that creating, hiding and storing it fit in one expression, as in
// &Hidden(panel).
GameObject& Hidden(GameObject& o) {
    o.SetActive(false);
    return o;
}

// A bright block floating over a fixture: the world arrow the steps show and hide.
GameObject* WorldArrow(Engine& engine, const std::string& name, GameObject* over, float height) {
    // The null result leaves the guide's reference to this arrow empty, and the rest of the build
    // goes on.
    if (!over) {
        Log::Warning("Tutorial: no object for the arrow {}; it is left out", name);
        return nullptr;
    }
    GameObject& arrow = engine.CreateObject(name);
    // The arrow has no parent, so its local position is its world position. It is taken once, at
    // build time: an arrow does not follow a fixture that is moved later.
    arrow.localPosition = over->Position() + Vector3{0, height, 0};
    arrow.localScale = {0.25f, 0.5f, 0.25f};
    arrow.AddComponent<MeshRenderer>(PrimitiveType::Cube, Material::Create(name, kArrowColor));
    return &Hidden(arrow);
}

void BuildPanels(GameObject& canvas, Tutorial& guide) {
    for (int n = 1; n <= Tutorial::kPanelCount; ++n) {
        const std::string name = "TutorialPanel" + std::to_string(n);
        // The guide's place, in two lines where needed.
        GameObject& panel = UiFactory::Panel(canvas, name, {}, {}, kHintColor);
        // Panel 1 is left out because it gets its own size and place after the loop.
        if (n > 1) presentation::UiStyle::PlaceHint(panel, presentation::kGuideHint);
        // Only the first panel takes touches, since it carries a button. The others must let them
        // through, or they would block the very look, walk and aim gestures they explain; their
        // labels are switched off for the same reason.
        panel.GetComponent<Image>()->raycastTarget = n == 1;
        UiFactory::Label(panel, name + "Text", kPanelTexts[static_cast<size_t>(n)], {0, 0}, {790, 118}, 36,
                         Color::White())
            .GetComponent<Text>()
            ->raycastTarget = false;
        guide.tutorialPanels[static_cast<size_t>(n)] = &Hidden(panel);
    }
    // The first hint is read and confirmed; the others go when their step is done.
    GameObject& first = *guide.tutorialPanels[1];
    // Counting positions as centres, the 260-high panel spans -130 to 130, the words -20 to 100
    // and the button -120 to -40, which leaves a gap of 20 between words and button. Change these
    // numbers together.
    first.GetComponent<UiRect>()->size = {1300, 260};
    first.localPosition = {0, 0, 0};
    // The name must stay equal to what the loop composes for n = 1, otherwise the words keep the
    // size and place of an ordinary hint.
    if (GameObject* words = first.Find("TutorialPanel1Text")) {
        words->GetComponent<UiRect>()->size = {1260, 120};
        words->localPosition = {0, 40, 0};
    }
    // The button sits on the canvas, not under the guide's root, so it may outlive the guide; the
    // captured Ref is tested before use instead of trusting a plain reference.
    UiFactory::Button(first, "Tutorial1Ok", "OK", {0, -80}, {220, 80}, [ref = Ref<Tutorial>(&guide)] {
        if (ref) ref->Turorial1Hide();
    }, kButtonColor);
}

void BuildObjectives(GameObject& canvas, Tutorial& guide) {
    // The height of 180 is two rows of 90, matching kObjectiveRows and kObjectiveRowStep. Boxes 80
    // high centred at 45 and -45 reach 85 and -85 and stay inside.
    GameObject& list = UiFactory::Panel(canvas, "TutorialObjectives", {-700, 170}, {460, 180}, Color::Clear());
    list.GetComponent<Image>()->raycastTarget = false;
    guide.objectiveBox = &list;
    // One controller serves all the boxes, while each box has its own Animator and plays
    // separately. The state uses the constant that ObjectiveDone plays, so the two names cannot
    // drift apart.
    auto done = std::make_shared<AnimatorController>();
    done->AddState(Tutorial::kObjectiveDoneState, 0.5f);
    for (int n = 1; n <= Tutorial::kObjectiveCount; ++n) {
        const std::string suffix = std::to_string(n);
        // Its row is given when it shows (ShowObjective), so the list keeps the steps' order.
        const float y = Tutorial::kObjectiveTopRow;
        // All boxes start on the top row, one over another, which does no harm while they are
        // hidden.
        GameObject& box = UiFactory::Panel(list, "Objectiv" + suffix, {0, y}, {460, 80}, kObjectiveColor);
        box.GetComponent<Image>()->raycastTarget = false;
        GameObject& text = UiFactory::Label(box, "ObjectivText" + suffix,
                                            kObjectiveTexts[static_cast<size_t>(n)], {20, 0}, {400, 76}, 30,
                                            Color::White());
        text.GetComponent<Text>()->raycastTarget = false;
        GameObject& tick = UiFactory::Panel(box, "ObjectivTick" + suffix, {-200, 0}, {40, 40}, Color::White(),
                                            PictureLibrary::SpriteName("tick"));
        tick.GetComponent<Image>()->raycastTarget = false;
        auto& anim = box.AddComponent<Animator>();
        anim.SetController(done);
        Tutorial::Objective& objective = guide.objectives[static_cast<size_t>(n)];
        objective.box = &Hidden(box);
        // The text is not hidden itself; it appears with its box. The tick is hidden separately
        // because it must stay away until ObjectiveDone shows it.
        objective.text = &text;
        objective.tick = &Hidden(tick);
        objective.anim = &anim;
    }
}

GameObject& Hand(GameObject& canvas, const std::string& name, Vector2 at) {
    GameObject& hand = UiFactory::Panel(canvas, name, at, {90, 90}, Color::White(), PictureLibrary::SpriteName("hand"));
    // The hand is drawn near a control the player should press, so it must not catch the touch
    // itself.
    hand.GetComponent<Image>()->raycastTarget = false;
    return Hidden(hand);
}

// A later hint: in the guide's place, where the steps' banner stood.
GameObject& Hint(GameObject& canvas, const std::string& name, const std::string& text) {
    // The label is created with empty position and size because PlaceHint supplies both. The chain
    // has to end in the label itself, as its Text component is fetched right after.
    GameObject& label = presentation::UiStyle::PlaceHint(
        UiFactory::Backed(UiFactory::Label(canvas, name, text, {}, {}, 38, {1, 0.9f, 0.2f, 1}),
                          presentation::kNoticeBacking),
        presentation::kGuideHint);
    label.GetComponent<Text>()->raycastTarget = false;
    return Hidden(label);
}

void BuildPath(Engine& engine, GameObject& player, Tutorial& guide) {
    // A child of the player, so the start of the path moves along without any code; the line
    // object stands on its own in the scene.
    GameObject& walker = engine.CreateObject("PathWalker", &player);
    GameObject& line = engine.CreateObject("TutorialPath");
    auto& renderer = line.AddComponent<LineRenderer>();
    renderer.SetWidth(0.15f);
    renderer.SetColor({1, 0.85f, 0.1f, 0.9f});
    auto& drawer = line.AddComponent<PathDrawer>();
    drawer.agent = &walker;
    drawer.lineRenderer = &renderer;
    guide.pathDrawer = &drawer;
}

}  // namespace

const std::string& TutorialBuilder::PanelText(int number) {
    // Out-of-range numbers are clamped, not refused: 0 and below give the blank entry, while 20
    // gives the text of panel 12. The reference points into a constant table and stays valid while
    // the program runs.
    return kPanelTexts[static_cast<size_t>(std::clamp(number, 0, Tutorial::kPanelCount))];
}

const std::string& TutorialBuilder::ObjectiveText(int number) {
    // Clamped in the same way, with 13 as the last entry. For objective 10 this is the starting
    // text with "0/3", not the current count.
    return kObjectiveTexts[static_cast<size_t>(std::clamp(number, 0, Tutorial::kObjectiveCount))];
}

Tutorial& TutorialBuilder::Build(Engine& engine, const SceneRefs& refs) {
    GameObject& canvas = UiFactory::Canvas(engine, "TutorialCanvas", 2);
    // Built before the guide wakes, so its path line is in place when it switches it off.
    GameObject& root = Hidden(engine.CreateObject("Tutorial"));
    auto& guide = root.AddComponent<Tutorial>();
    BuildPanels(canvas, guide);
    BuildObjectives(canvas, guide);
    guide.blackOutline = &Hidden(UiFactory::Panel(canvas, "BlackOutline", {0, 0}, {1920, 1080}, {0, 0, 0, 0.35f}));
    guide.blackOutline->GetComponent<Image>()->raycastTarget = false;
    // Replaces the fixed 1920 by 1080 size, so the shade also covers a canvas of another shape.
    guide.blackOutline->GetComponent<UiRect>()->StretchToParent();

    // Hands have fixed canvas positions and are not attached to the controls, so moving a control
    // on the screen means adjusting its hand here as well.
    guide.handonJoystick = &Hand(canvas, "HandOnJoystick", {-620, -220});
    guide.handOnEnergy = &Hand(canvas, "HandOnEnergy", {-630, 245});
    guide.handOnOpenBox = &Hand(canvas, "HandOnOpenBox", {560, -220});
    guide.handInShopBuyBtn = &Hand(canvas, "HandInShopBuyBtn", {400, -380});
    // These hints share the place of panels 2 to 12, so two of them showing together would
    // overlap.
    guide.goToCounter = &Hint(canvas, "GoToCounter", "Go to the counter and serve your customers");
    guide.shopIsClosed = &Hint(canvas, "ShopIsClosed", "The store is closed: tap the board to open it");
    guide.dayEndBtnObj = &Hint(canvas, "DayEndHint", "The day is over: end it for the report");
    guide.buyNewFurniture = &Hint(canvas, "BuyNewFurniture", "New furniture can be bought in the shop");
    guide.noItemAvailableobj = &Hint(canvas, "NoItemAvailable", "No goods on the shelves: order on the laptop");
    // These two are borrowed from the caller, not created here, and stay empty if the caller has
    // none.
    guide.dealWithCustomer = refs.dealWithCustomer;
    guide.buyNewLicense = refs.buyNewLicense;
    GameObject& arrowUi = Hidden(UiFactory::Panel(canvas, "DirectionArrowUI", {0, -300}, {80, 80}, Color::White(),
                                                    PictureLibrary::SpriteName("arrow")));
    arrowUi.GetComponent<Image>()->raycastTarget = false;

    guide.joyStick = refs.joystick;
    guide.lookAround = refs.lookArea;
    guide.hud2 = refs.hud2;
    guide.closeBtnOnShop = refs.shopClose;
    guide.TrashEmptyBox = refs.trashEmptyBox;
    guide.target1 = refs.woodenRack;
    guide.metalRack = refs.metalRack;
    guide.target2 = refs.trash;
    guide.target3 = refs.board;
    // The counter fills two references, target4 and CheckoutTable, and both must name the same
    // object.
    guide.target4 = refs.counter;
    guide.CheckoutTable = refs.counter;
    guide.lapTop = refs.laptop;
    // The last argument is the lift above the fixture's own position, chosen per fixture: 2.5 for
    // the racks, 1.0 for the laptop.
    guide.arrowWoodenRack = WorldArrow(engine, "ArrowWoodenRack", refs.woodenRack, 2.5f);
    guide.boardArrow = WorldArrow(engine, "BoardArrow", refs.board, 1.2f);
    guide.trashArrow = WorldArrow(engine, "TrashArrow", refs.trash, 1.4f);
    guide.checkoutTableArrow = WorldArrow(engine, "CheckoutTableArrow", refs.counter, 1.6f);
    guide.priceTagArrow = WorldArrow(engine, "PriceTagArrow", refs.metalRack, 2.5f);
    guide.lapTopArrow = WorldArrow(engine, "LapTopArrow", refs.laptop, 1.0f);

    if (refs.player) {
        guide.mouseLook = refs.player->GetComponent<FirstPersonController>();
        // Without this child the camera references stay unset, but the path line and the direction
        // arrow are still built.
        if (GameObject* eye = refs.player->Find("MainCamera")) {
            guide.myCamera = eye->GetComponent<Camera>();
            // The eye's present place is where the intro move ends; it starts 1 higher and 1.5
            // back. An eye at (0, 1.6, 0) would start from (0, 2.6, -1.5). Both are local to the
            // player and read once, so the eye must already be in its normal position.
            guide.cameraTargetPos = eye->localPosition;
            guide.cameraStartPos = eye->localPosition + Vector3{0, 1.0f, -1.5f};
        }
        BuildPath(engine, *refs.player, guide);
        // Put on the guide's root, so it becomes active together with the guide. Its target is
        // left empty here because Tutorial::Update supplies it each frame.
        auto& arrow = root.AddComponent<DirectionArrow>();
        arrow.player = refs.player;
        arrow.arrowUI = &arrowUi;
        guide.directionArrow = &arrow;
    } else {
        Log::Warning("Tutorial: no player; no camera moves, pans or path line");
    }
    // SetCanvases reaches the tutorial canvas through this reference; without it, the hints would
    // not be switched along with the other canvases.
    if (refs.controller) refs.controller->tutorialCanvas = canvas.GetComponent<Canvas>();

    // The language choice of a first run starts the intro; a later visit to the panel does not.
    if (refs.languageOk) {
        if (auto* ok = refs.languageOk->GetComponent<Button>())
            ok->onClick.AddListener([ref = Ref<Tutorial>(&guide)] {
                // After a completed tutorial the step is Off, so the button does nothing here. The
                // Ref is tested first because the button belongs to another panel and may outlive
                // the guide.
                if (!ref || ref->Step() != TutorialStep::Language) return;
                ref->IsTutorial();
                ref->HideHud();
            });
    } else {
        Log::Warning("Tutorial: no language panel; the intro never starts");
    }
    // Has to come after the wiring above: on waking, the guide switches off the path drawer it was
    // given, and its Start hides the objects it refers to.
    root.SetActive(true);
    return guide;
}

void TutorialBuilder::Build(startup::SceneContext& scene) {
    constexpr const char* kWho = "Tutorial";
    SceneRefs refs;
    refs.player = scene.player.Get();
    // These paths and the store names below are a contract with the code that builds those
    // objects: renaming one there without changing it here makes the lookup fail.
    refs.joystick = scene.Find(scene.canvases.touch, "Cf2/Joystick", kWho);
    refs.lookArea = scene.Find(scene.canvases.touch, "Cf2/LookArea", kWho);
    refs.languageOk = scene.Find(scene.canvases.panels, "LanguagePanel/LanguageOk", kWho);
    refs.shopClose = scene.Find(scene.canvases.panels, "ShopPanel/CloseShop", kWho);
    refs.trashEmptyBox = scene.Find(scene.canvases.hud, "TrashEmptyBox", kWho);
    // Without a game manager these three references keep their defaults and the guide is still
    // built.
    if (core::GameManager* gm = scene.Need(scene.game, "game manager", kWho)) {
        refs.hud2 = gm->hud2.Get();
        refs.dealWithCustomer = gm->dealWithCustomer.Get();
        refs.buyNewLicense = gm->buyNewLicense.Get();
    }
    // Fixtures are searched by plain name, and one that is not found is reported later by
    // WorldArrow, since each of the six has an arrow.
    if (GameObject* store = scene.store.root) {
        refs.woodenRack = store->Find("WoodenRack");
        refs.metalRack = store->Find("MetalRack");
        refs.trash = store->Find("TrashCan");
        refs.board = store->Find("OpenClosedBoard");
        refs.counter = store->Find("Counter");
        refs.laptop = store->Find("LaptopTable");
    }
    // May be null; the other overload tests it before handing over the canvas.
    refs.controller = scene.Need(scene.interaction, "interaction controller", kWho);
    Build(scene.engine, refs);
}

}  // namespace tutorial

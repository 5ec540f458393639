/*
 * Runs the shop floor's controller in a small simulated store with physics, input and tweens, and
 * checks what the player sees and can do. The first fixture stands targets in a row and answers
 * the controller's questions about hands, staff and tutorial from its own fields, through the
 * links. The second replaces the faked hands with real ones and adds boxes that can be carried,
 * unpacked, thrown and trashed. A test aims the camera, steps the engine so that the ray and the
 * interface catch up, calls the controller's handlers and then compares panels, counts and times.
 */
#include "shopfloor/LevelManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ShopfloorFixture.h"
#include "platform/BoxCollider.h"
#include "platform/Input.h"
#include "platform/Layers.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"
#include "platform/TweenSystem.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/GridLayout3D.h"
#include "shopfloor/Interact.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/ObjectCountinBox.h"
#include "shopfloor/TouchonUICheck.h"

using namespace shelftest;
using platform::Color;
using platform::Quaternion;
using platform::Vector3;
using shopfloor::CarriedBox;
using shopfloor::GrabItem;
using shopfloor::InteractableObject;
using shopfloor::LevelManager;
using shopfloor::ShelfDetails;

namespace {

// Shelves and targets sit on this layer, and it is the whole of the aim's mask in the first
// fixture; the box fixture adds the layer of the real boxes.
constexpr int kAimLayer = 8;
constexpr int kHiddenLayer = 9;  // not on the aim's mask
// An engine frame and a physics step are both this long, so 25 steps make half a second and times
// measured in a test are multiples of 0.02 s.
constexpr float kStep = 0.02f;

// Targets stand in a row along x, 2 m ahead of the camera; the camera aims at one by moving
// sideways.
class LevelManagerTest : public ShopfloorTest {
public:
    // The order matters: systems first, then the objects, then the controller with its fields and
    // links, and only then the first frame. The controller so takes its first step fully wired,
    // and the shelves get their goods after it.
    void SetUp() override {
        ShopfloorTest::SetUp();
        engine_->time.fixedDeltaTime = kStep;
        engine_->AddSystem<platform::PhysicsWorld>();
        engine_->AddSystem<platform::Input>();
        engine_->AddSystem<platform::TweenSystem>();

        GameObject& player = engine_->CreateObject("Player");
        GameObject& eye = engine_->CreateObject("Camera", &player);
        // The eye starts far left of the row and 0.05 above its centre line, so nothing is aimed
        // at until a test calls AimAt.
        eye.localPosition = {kNowhere, 0.05f, 0};
        camera_ = &eye.AddComponent<platform::Camera>();
        fps_ = &player.AddComponent<platform::FirstPersonController>();
        fps_->cameraObject = &eye;
        // A view's pose is a plain object. The controller moves the camera to its position, so a
        // test can compare the two directly.
        checkoutPose_ = &engine_->CreateObject("CheckoutCamera");
        checkoutPose_->localPosition = {3, 1.5f, -2};
        checkoutPose_->localRotation = Quaternion::Euler(30, 90, 0);
        cartPose_ = &engine_->CreateObject("CottonCandyCamera");
        cartPose_->localPosition = {-3, 1.2f, 4};
        cartPose_->localRotation = Quaternion::Euler(20, -90, 0);

        // Two canvases are needed: views and price panels switch the touch canvas off, while
        // buttons on the other one, such as the way back from a view, must still show.
        GameObject& touch = platform::UiFactory::Canvas(*engine_, "Cf2");
        GameObject& hud = platform::UiFactory::Canvas(*engine_, "Hud");
        GameObject& lmObject = engine_->CreateObject("LevelManager");
        lm_ = &lmObject.AddComponent<LevelManager>();
        lm_->gameManager = game_;
        lm_->playerCamera = camera_;
        lm_->firstPersonController = fps_;
        lm_->cf2Canvas = touch.GetComponent<platform::Canvas>();
        lm_->hudCanvas = hud.GetComponent<platform::Canvas>();
        lm_->layerMaskForPlayer = platform::LayerMask::Of(kAimLayer);
        lm_->checkoutCamera = checkoutPose_;
        lm_->cottonCandyCameraPosition = cartPose_;
        lm_->crosshair = &Element(hud, "Crosshair").AddComponent<platform::Image>();
        auto& ring = Element(hud, "GreenOuter").AddComponent<platform::Image>();
        ring.type = platform::ImageType::Filled;
        ring.SetFillAmount(0);
        lm_->greenOuter = &ring;
        for (auto& [name, field] : Buttons()) *field = &Hidden(Element(hud, name));
        lm_->placeBtn->AddComponent<platform::Button>();
        // The texts sit on the panel objects themselves, which exist only after the loop above has
        // created them.
        lm_->warningMsg = &lm_->warningMsgPanel->AddComponent<platform::Text>();
        lm_->warningMsg1 = &lm_->warningMsgPanel1->AddComponent<platform::Text>();
        lm_->shopCAnvas = &Hidden(Element(hud, "ShopCanvas"));
        lm_->unlockCashierPanel = &Hidden(Element(hud, "unlockCashierPanel"));
        lm_->unlockRestockerPanel = &Hidden(Element(hud, "unlockRestockerPanel"));
        lm_->hireCashiermalePanel = &Hidden(Element(hud, "hireCashiermalePanel"));
        lm_->hireCashierFemalePanel = &Hidden(Element(hud, "hireCashierFemalePanel"));
        lm_->hireRestockerPanel = &Hidden(Element(hud, "hireRestockerPanel"));

        // The links read the fixture's fields at the moment they are called. A test can therefore
        // change the hands or a condition by plain assignment, and the controller gets the new
        // answer the next time it asks.
        auto& links = lm_->links;
        links.carriedBox = [this] { return hands_; };
        links.isBox = [this](GameObject& o) { return boxes_.count(&o) > 0; };
        // Gives two answers at once: male tells which cashier the object is, and the result tells
        // whether a cashier can still be hired.
        links.hireableCashier = [this](GameObject& o, bool& male) {
            male = o.name == "CashierMale";
            return !cashierHired_;
        };
        links.hireableRestocker = [](GameObject&) { return true; };
        links.cashierServing = [this] { return cashierServing_; };
        links.setCanCheckOut = [this](bool on) { canCheckOut_ = on; };
        links.tutorialCheckouts = [this] { return tutorialCheckouts_; };
        links.counterArrowShown = [this] { return counterArrow_; };
        links.cottonCandyUnlocked = [this] { return cartUnlocked_; };
        links.showCottonCandyUnlock = [this] { calls_.push_back("cart unlock panel"); };
        links.countCartBottles = [this] { return cartBottles_; };
        links.showNoBottles = [this] { calls_.push_back("no bottles"); };
        links.offerCashier = [this](GameObject& o) { calls_.push_back("offer " + o.name); };
        // Switching a hint off is not recorded, so hints_ holds whatever was shown since the last
        // clear, even if it has gone again.
        links.showTutorialHint = [this](shopfloor::TutorialHint hint, bool on) {
            if (on) hints_.insert(static_cast<int>(hint));
        };
        // The time is noted before the shelf is asked, and the shelf's answer is dropped, so
        // placedAt_ counts tries and not units that found a slot. hands_ stays as it is, so a
        // faked box does not run empty.
        links.placeUnit = [this](ShelfDetails& shelf) {
            placedAt_.push_back(engine_->time.fixedTime);
            shelf.PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears));
        };

        // Shelves and targets stand 2 apart and a target is 1 wide. That leaves a gap of 1 between
        // targets, so a ray at the x of one cannot touch the next.
        plushStocked_ = &Row(ItemRacktype::Plush, 1, 0);
        plushEmpty_ = &Row(ItemRacktype::Plush, 2, 2);
        rackStocked_ = &Row(ItemRacktype::Rack, 3, 4);
        Target("Laptop", LevelManager::kTagLaptop, 6);
        Target("Board", LevelManager::kTagBoard, 8);
        Target("Counter", LevelManager::kTagCheckout, 10);
        Target("Trash", LevelManager::kTagTrash, 12);
        Target("CashierMale", LevelManager::kTagCashier, 14);
        Target("CashierFemale", LevelManager::kTagCashier, 16);
        Target("Restocker", LevelManager::kTagRestocker, 18);
        Target("Cart", LevelManager::kTagCottonCandy, 20);
        Target("RewardBox", LevelManager::kTagRewardBox, 22);
        // The isBox link answers from boxes_, so the tag alone would not make this target a box
        // for a caller that asks through the link.
        boxes_.insert(&Target("Box", LevelManager::kTagBox, 24));
        Target("Label", LevelManager::kTagPriceTag, 26);
        Target("Wall", "Untagged", 28);
        // A wall off the aim's layers stands in front of the laptop's twin: the ray passes it.
        Target("Glass", "Untagged", 30, kHiddenLayer).localPosition.z = 1;
        Target("Laptop2", LevelManager::kTagLaptop, 30);
        // The controller has a single outline for the laptop. Aiming at Laptop2 therefore lights
        // the outline of Laptop, and the table of cases below expects just that.
        lm_->laptopTableOutline = targets_.at("Laptop")->GetComponent<platform::Outline>();
        lm_->boardOutline = targets_.at("Board")->GetComponent<platform::Outline>();
        lm_->counterOutline = targets_.at("Counter")->GetComponent<platform::Outline>();
        lm_->highlightEffect = targets_.at("Trash")->GetComponent<platform::Outline>();
        lm_->cottonCandyOutline = targets_.at("Cart")->GetComponent<platform::Outline>();

        Frame();
        // One unit each makes these the stocked shelves. Counts in the tests start from 1 on them
        // and from 0 on plushEmpty_.
        ASSERT_TRUE(
            plushStocked_->PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears)).Placed());
        ASSERT_TRUE(rackStocked_->PlaceUnit(Unit(itemsName::Balls), Item(itemsName::Balls)).Placed());
        // Past the start's second look at the controls, which would otherwise land mid-test.
        Seconds(1.1);
    }

    static constexpr float kNowhere = -50;

    // Pairs a name with the address of the field and not with its value. SetUp can so use the list
    // to fill the fields while they are still empty, and a button added here is created, hidden
    // and checked without further code.
    std::vector<std::pair<std::string, platform::Ref<GameObject>*>> Buttons() {
        LevelManager& l = *lm_;
        return {{"interactDummyBtn", &l.interactDummyBtn},
                {"throwBtn", &l.throwBtn},
                {"openbtn", &l.openbtn},
                {"closebtn", &l.closebtn},
                {"boxDetailsGUI", &l.boxDetailsGUI},
                {"placeBtn", &l.placeBtn},
                {"setPriceBtn", &l.setPriceBtn},
                {"returnPlacementBtn", &l.returnPlacementBtn},
                {"interactCheckoutbtn", &l.interactCheckoutbtn},
                {"returnCheckOutBtn", &l.returnCheckOutBtn},
                {"returnCottonCandyBtn", &l.returnCottonCandyBtn},
                {"interactWithLaptopBtn", &l.interactWithLaptopBtn},
                {"shopOpenCloseBtn", &l.shopOpenCloseBtn},
                {"trashBtn", &l.trashBtn},
                {"interactcottoncandybtn", &l.interactcottoncandybtn},
                {"makeCottonCandyBtn", &l.makeCottonCandyBtn},
                {"rewardBoxIntreactBtn", &l.rewardBoxIntreactBtn},
                {"shopBtn", &l.shopBtn},
                {"hireCashiermaleBtn", &l.hireCashiermaleBtn},
                {"hireCashierFemaleBtn", &l.hireCashierFemaleBtn},
                {"hireRestockerBtn", &l.hireRestockerBtn},
                {"warningMsgPanel", &l.warningMsgPanel},
                {"warningMsgPanel1", &l.warningMsgPanel1},
                {"warningMsgPanel2", &l.warningMsgPanel2},
                {"handGestureToInteract", &l.handGestureToInteract}};
    }
    // The buttons and panels on screen, by name (the views' and start's buttons left out).
    std::set<std::string> Shown() {
        std::set<std::string> out;
        // A field that is not set counts as hidden. It has to be tested first, because the next
        // test already goes through the pointer.
        for (auto& [name, field] : Buttons())
            if (field->Get() && (*field)->ActiveSelf() && name != "interactDummyBtn" && name != "shopBtn")
                out.insert(name);
        return out;
    }

    GameObject& Element(GameObject& canvas, const std::string& name) {
        return platform::UiFactory::Panel(canvas, name, {0, 0}, {10, 10}, Color::White());
    }
    // Returns its argument, so an object can be created, hidden and assigned in one expression.
    static GameObject& Hidden(GameObject& o) {
        o.SetActive(false);
        return o;
    }
    // The collider is half a unit deep around z = 2, so the ray meets its face at 1.75. The
    // outline starts off, so one found lit later was lit by the controller.
    GameObject& Target(const std::string& name, const std::string& tag, float x, int layer = kAimLayer) {
        GameObject& o = engine_->CreateObject(name);
        o.tag = tag;
        o.layer = layer;
        o.localPosition = {x, 0, 2};
        o.AddComponent<platform::BoxCollider>(Vector3{0, 0, 0}, Vector3{1, 1, 0.5f});
        o.AddComponent<platform::Outline>().SetEnabled(false);
        targets_[name] = &o;
        return o;
    }
    // Brings the shelf to the same depth as the targets and onto the aim's layer, without which
    // the ray would pass through it.
    ShelfDetails& Row(ItemRacktype kind, int rack, float x) {
        ShelfDetails& shelf = Shelf(kind, rack);
        shelf.gameObject().layer = kAimLayer;
        shelf.gameObject().localPosition = {x, 0, 2};
        return shelf;
    }
    // The rotation is reset along with the position, because a view may have left the camera
    // turned and the ray must run straight along z. The controller notices the new aim only when
    // the engine steps, so calls of Steps follow.
    void AimAt(float x) {
        camera_->gameObject().localPosition = {x, 0.05f, 0};
        camera_->gameObject().localRotation = Quaternion::Identity();
    }
    // An unknown name throws here, where operator[] would add an empty entry and fail later on a
    // null object.
    void AimAt(const std::string& target) { AimAt(targets_.at(target)->localPosition.x); }
    void AimAt(const ShelfDetails& shelf) { AimAt(shelf.gameObject().localPosition.x); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(kStep);
    }
    // Rounds to whole steps: 1.1 s becomes 55.5 and is cut to 55 steps, and 0.06 s becomes 3.
    void Seconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }
    // Fakes a box in hand, with the row's Box target as its object. Nothing counts its units down;
    // they stay as given until a test assigns hands_ again.
    CarriedBox Box(itemsName product, bool open, int units = 4) {
        return {targets_.at("Box"), &Item(product), open, units, false};
    }
    bool Lit(const ShelfDetails& shelf) const { return shelf.HitBox->enabled(); }

    // The pointers below do not own anything: the objects and components were created through the
    // engine.
    LevelManager* lm_ = nullptr;
    platform::Camera* camera_ = nullptr;
    platform::FirstPersonController* fps_ = nullptr;
    GameObject* checkoutPose_ = nullptr;
    GameObject* cartPose_ = nullptr;
    ShelfDetails* plushStocked_ = nullptr;
    ShelfDetails* plushEmpty_ = nullptr;
    ShelfDetails* rackStocked_ = nullptr;
    std::map<std::string, GameObject*> targets_;
    std::set<GameObject*> boxes_;
    // The default value means empty hands. Tests assign it directly, even in the middle of a hold.
    CarriedBox hands_;
    // canCheckOut_ is the flag the controller writes, through setCanCheckOut; the others are
    // answers it is given.
    bool cashierHired_ = false, cashierServing_ = false, canCheckOut_ = false, counterArrow_ = false;
    // This and the three bottles let the cart be entered by default; a test takes one of them away
    // to see the refusal.
    bool cartUnlocked_ = true;
    int cartBottles_ = 3;
    int tutorialCheckouts_ = 0;
    // Keeps the calls in order, so comparing the whole list also catches a call too many.
    std::vector<std::string> calls_;
    std::set<int> hints_;
    std::vector<double> placedAt_;
};

using Names = std::set<std::string>;

// Each row sets hands, tutorial and aim, and the sets of buttons and outlines are compared whole.
// The rows run on one controller without a restart, so a button or outline left over from the row
// before fails the test just as a missing one does.
TEST_F(LevelManagerTest, EachTargetShowsItsButtonsOutlineAndCrosshair) {
    enum Hands { Empty, OpenTeddy, ClosedTeddy };
    struct Case {
        const char* what;
        const char* target;  // a target's name, a shelf's name or "" for nothing
        Hands hands;
        bool tutorial;
        Names shown;
        Names lit;
        bool green;
        const char* warning = "";
        Color outline = LevelManager::kFits;  // of a lit shelf
    };
    // Neighbouring rows often differ in one condition. The counter gives its button only to empty
    // hands and the trash only to a box, though both light up either way; laptop, board, counter
    // and cart stay dark in the tutorial as long as their step is not open.
    const std::vector<Case> cases = {
        {"nothing under the crosshair", "", Empty, false, {}, {}, false},
        {"laptop", "Laptop", Empty, false, {"interactWithLaptopBtn"}, {"Laptop"}, true},
        {"laptop behind glass off the aim's layers",
         "Laptop2",
         Empty,
         false,
         {"interactWithLaptopBtn"},
         {"Laptop"},
         true},
        {"laptop in the tutorial before its step", "Laptop", Empty, true, {}, {}, false},
        {"board", "Board", Empty, false, {"shopOpenCloseBtn"}, {"Board"}, true},
        {"board in the tutorial before its step", "Board", Empty, true, {}, {}, false},
        {"counter with empty hands", "Counter", Empty, false, {"interactCheckoutbtn"}, {"Counter"}, true},
        {"counter with a box", "Counter", OpenTeddy, false, {}, {"Counter"}, true},
        {"counter in the tutorial before its step", "Counter", Empty, true, {}, {}, false},
        {"trash with a box", "Trash", OpenTeddy, false, {"trashBtn", "throwBtn"}, {"Trash"}, true},
        {"trash with a box in the tutorial", "Trash", OpenTeddy, true, {"trashBtn"}, {"Trash"}, true},
        {"trash with empty hands", "Trash", Empty, false, {}, {"Trash"}, true},
        {"male cashier", "CashierMale", Empty, false, {"hireCashiermaleBtn"}, {}, true},
        {"female cashier", "CashierFemale", Empty, false, {"hireCashierFemaleBtn"}, {}, true},
        {"cashier with a box", "CashierFemale", OpenTeddy, false, {}, {}, false},
        {"cashier in the tutorial", "CashierMale", Empty, true, {}, {}, false},
        {"restocker", "Restocker", Empty, false, {"hireRestockerBtn"}, {}, true},
        {"cotton candy cart", "Cart", Empty, false, {"interactcottoncandybtn"}, {"Cart"}, true},
        {"cotton candy cart in the tutorial", "Cart", Empty, true, {}, {}, false},
        {"reward box", "RewardBox", Empty, false, {"rewardBoxIntreactBtn"}, {}, true},
        {"box", "Box", Empty, false, {"boxDetailsGUI", "handGestureToInteract"}, {"Box"}, true},
        {"box with a box in hand", "Box", OpenTeddy, false, {}, {}, false},
        {"price label", "Label", Empty, false, {}, {}, false},
        {"untagged wall", "Wall", Empty, false, {}, {}, false},
        {"stocked shelf", "Shelf1_1", Empty, false, {"setPriceBtn"}, {"Shelf1_1"}, true},
        {"stocked shelf in the tutorial", "Shelf1_1", Empty, true, {}, {"Shelf1_1"}, true},
        {"empty shelf with empty hands", "Shelf2_1", Empty, false, {}, {}, false},
        {"empty matching shelf, open box", "Shelf2_1", OpenTeddy, false, {"placeBtn"}, {"Shelf2_1"}, true},
        {"stocked matching shelf, open box",
         "Shelf1_1",
         OpenTeddy,
         false,
         {"placeBtn", "returnPlacementBtn"},
         {"Shelf1_1"},
         true},
        {"stocked matching shelf, open box, tutorial",
         "Shelf1_1",
         OpenTeddy,
         true,
         {"placeBtn"},
         {"Shelf1_1"},
         true},
        {"matching shelf, closed box",
         "Shelf2_1",
         ClosedTeddy,
         false,
         {"warningMsgPanel"},
         {"Shelf2_1"},
         true,
         "Box is closed open box first"},
        {"other fixture kind",
         "Shelf3_1",
         OpenTeddy,
         false,
         {"warningMsgPanel"},
         {"Shelf3_1"},
         true,
         "This item could not be placed in this rack",
         LevelManager::kWrong},
    };
    // A copy, so the shelves can be found by name here without becoming part of the fixture's own
    // targets.
    std::map<std::string, GameObject*> all = targets_;
    for (ShelfDetails* s : {plushStocked_, plushEmpty_, rackStocked_})
        all[s->gameObject().name] = &s->gameObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row of the trash with a box expects this button and the tutorial row after it must
        // not have it. Clearing it by hand keeps the result of one row out of the next.
        lm_->throwBtn->SetActive(false);
        hands_ = c.hands == Empty ? CarriedBox{} : Box(itemsName::Teddy_Bears, c.hands == OpenTeddy);
        lm_->isTutorail = c.tutorial;
        // The first character tells an empty name from a real one. An empty name has no entry in
        // the map, so it must not reach at, which would throw.
        AimAt(*c.target ? all.at(c.target)->localPosition.x : kNowhere);
        Steps(3);

        EXPECT_EQ(Shown(), c.shown);
        Names lit;
        // The whole row is searched and not just the aimed object, so an outline left lit behind
        // the aim is found as well. Objects without an outline are passed over.
        for (auto& [name, object] : all)
            if (auto* o = object->GetComponent<platform::Outline>(); o && o->enabled()) lit.insert(name);
        EXPECT_EQ(lit, c.lit);
        EXPECT_EQ(lm_->crosshair->color, c.green ? LevelManager::kTarget : LevelManager::kIdle);
        EXPECT_EQ(lm_->greenOuter->gameObject().ActiveSelf(), c.green);
        // The text is checked only where a warning is expected, since a hidden panel may still
        // hold the message of an earlier row.
        if (*c.warning) {
            EXPECT_EQ(lm_->warningMsg->text, c.warning);
        }
        // The colour is compared for shelves alone: kFits unless the row asks for kWrong, as it
        // does for teddies held in front of the rack.
        if (c.lit.size() == 1 && all.at(*c.lit.begin())->GetComponent<ShelfDetails>()) {
            EXPECT_EQ(all.at(*c.lit.begin())->GetComponent<platform::Outline>()->color, c.outline);
        }
    }
}

// The crosshair changes colour at once while the ring takes time. The bounds are wide on purpose:
// after 0.3 s the fill must have begun but not ended, and after 0.9 s it must be complete.
TEST_F(LevelManagerTest, CrosshairRingFillsOnATargetAndEmptiesAway) {
    platform::Image& ring = *lm_->greenOuter;
    AimAt(kNowhere);
    Steps(2);
    EXPECT_EQ(lm_->crosshair->color, LevelManager::kIdle);
    EXPECT_EQ(ring.FillAmount(), 0);

    AimAt("Laptop");
    Seconds(0.3);
    // Staying on the same target must not restart the fill each physics step.
    EXPECT_GT(ring.FillAmount(), 0.2f);
    EXPECT_LT(ring.FillAmount(), 1);
    Seconds(0.6);
    EXPECT_EQ(ring.FillAmount(), 1);
    EXPECT_EQ(lm_->crosshair->color, LevelManager::kTarget);

    // From one target to the next the crosshair stays green and the ring full.
    AimAt("Board");
    Steps(3);
    EXPECT_EQ(ring.FillAmount(), 1);
    EXPECT_EQ(lm_->crosshair->color, LevelManager::kTarget);

    AimAt(kNowhere);
    // The ring goes on emptying after it has been hidden. At 0.3 s its object is off while the
    // amount is still between 0 and 0.8, and by 0.9 s it has reached 0.
    Seconds(0.3);
    EXPECT_EQ(lm_->crosshair->color, LevelManager::kIdle);
    EXPECT_FALSE(ring.gameObject().ActiveSelf());
    EXPECT_GT(ring.FillAmount(), 0);
    EXPECT_LT(ring.FillAmount(), 0.8f);
    Seconds(0.6);
    EXPECT_EQ(ring.FillAmount(), 0);
}

// The button is held here without the tap that would place a unit by itself, so the first unit
// comes after half a second. In 1.6 s this gives placements at 0.5, 1.0 and 1.5 s.
TEST_F(LevelManagerTest, HeldPlaceButtonPlacesEveryHalfSecondUntilReleased) {
    hands_ = Box(itemsName::Teddy_Bears, true);
    AimAt(*plushEmpty_);
    Steps(3);
    ASSERT_TRUE(lm_->placeBtn->ActiveSelf());
    auto& button = *lm_->placeBtn->GetComponent<platform::Button>();

    button.SetHeld(true);
    Steps(1);
    // Read after the step in which the controller first sees the hold; the half seconds count from
    // that step and not from SetHeld.
    const double pressed = engine_->time.fixedTime;
    Seconds(1.6);
    button.SetHeld(false);
    // This second would have room for two more placements, so the count of three shows that the
    // release ended them.
    Seconds(1);

    ASSERT_EQ(placedAt_.size(), 3u);
    EXPECT_NEAR(placedAt_[0] - pressed, 0.5, 1e-6);
    EXPECT_NEAR(placedAt_[1] - placedAt_[0], 0.5, 1e-6);
    EXPECT_NEAR(placedAt_[2] - placedAt_[1], 0.5, 1e-6);
    EXPECT_EQ(plushEmpty_->shelfData.ItemCount, 3);
    EXPECT_FALSE(lm_->isButtonHeld);
}

// Each case ends the hold for another reason while the pointer stays down. The number of
// placements must be the same before and after the change, whatever the reason.
TEST_F(LevelManagerTest, HeldPlacementStopsWhenTheAimLeavesOrTheBoxIsClosed) {
    struct Case {
        const char* what;
        std::function<void(LevelManagerTest&)> during;
    };
    const std::vector<Case> cases = {
        {"aim leaves the shelf", [](LevelManagerTest& t) { t.AimAt(kNowhere); }},
        {"the box closes", [](LevelManagerTest& t) { t.hands_.open = false; }},
        {"the hands are emptied", [](LevelManagerTest& t) { t.hands_ = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        placedAt_.clear();
        hands_ = Box(itemsName::Teddy_Bears, true);
        AimAt(*plushEmpty_);
        Steps(3);
        lm_->OnPointerDown();
        // 0.6 s contains one repeat, at 0.5 s. The 1.5 s after the change would have room for
        // three more.
        Seconds(0.6);
        EXPECT_EQ(placedAt_.size(), 1u);
        c.during(*this);
        Seconds(1.5);
        EXPECT_EQ(placedAt_.size(), 1u);
        // The press ends only here, after the check, so it was not the release that stopped the
        // repeat; without it the next case would begin with the pointer still down.
        lm_->OnPointerUp();
        // Empties the shelf, so each case starts with the same free slots. TakeTopUnit gives null
        // once nothing is left, and that ends the loop.
        while (plushEmpty_->TakeTopUnit()) {
        }
    }
}

// A timed warning that comes while another is up is dropped and not queued: once "first" has gone,
// the panel stays off and "second" does not follow. The shelf's own warning uses a third panel
// that has no clock and follows the aim.
TEST_F(LevelManagerTest, TimedWarningsShowForTwoSecondsAndDropOverlaps) {
    lm_->ShowWarning("first");
    Steps(1);
    EXPECT_TRUE(lm_->warningMsgPanel1->ActiveSelf());
    Seconds(1);
    lm_->ShowWarning("second");
    lm_->HideWarning1();
    Steps(1);
    EXPECT_EQ(lm_->warningMsg1->text, "first");
    EXPECT_FALSE(lm_->warningMsgPanel2->ActiveSelf());
    Seconds(1.1);
    EXPECT_FALSE(lm_->warningMsgPanel1->ActiveSelf());
    EXPECT_FALSE(lm_->isActive);

    // With nothing else showing the call brings up the second panel, which must then go by itself
    // within 2.1 s.
    lm_->HideWarning1();
    Steps(1);
    EXPECT_TRUE(lm_->warningMsgPanel2->ActiveSelf());
    Seconds(2.1);
    EXPECT_FALSE(lm_->warningMsgPanel2->ActiveSelf());

    // The aimed warning goes as soon as the aim leaves the shelf.
    hands_ = Box(itemsName::Teddy_Bears, false);
    AimAt(*plushEmpty_);
    Steps(3);
    EXPECT_TRUE(lm_->warningMsgPanel->ActiveSelf());
    AimAt(kNowhere);
    Steps(2);
    EXPECT_FALSE(lm_->warningMsgPanel->ActiveSelf());
}

// Entering takes the controls, the shop button and the camera away, and leaving must return each
// of them. Both views go through one body, so they are held to the same timing: camera in place by
// 1.1 s, way back on screen by 1.6 s.
TEST_F(LevelManagerTest, ViewsMoveTheCameraAndGiveEverythingBack) {
    struct View {
        const char* what;
        void (LevelManager::*enter)();
        void (LevelManager::*leave)();
        // A pointer to the fixture's member and not to the object, because it is resolved against
        // the running test when the case is used.
        GameObject* LevelManagerTest::*pose;
        platform::Ref<GameObject> LevelManager::*returnButton;
        bool LevelManager::*flag;
    };
    const std::vector<View> views = {
        {"counter", &LevelManager::IntreactWithCheckout, &LevelManager::ReturntWithCheckout,
         &LevelManagerTest::checkoutPose_, &LevelManager::returnCheckOutBtn, &LevelManager::inCheckout},
        {"cotton candy cart", &LevelManager::IntreactWithCottonCandy, &LevelManager::ReturntWithCottonCandy,
         &LevelManagerTest::cartPose_, &LevelManager::returnCottonCandyBtn, &LevelManager::atCottonCandy},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.what);
        AimAt(1.5f);
        GameObject& eye = camera_->gameObject();
        // The turned start gives the way back something to restore. From a straight view, a camera
        // that merely lost its rotation would pass.
        eye.localRotation = Quaternion::Euler(10, 20, 0);
        const Vector3 startPosition = eye.Position();
        const Quaternion startRotation = eye.Rotation();
        // The button is switched on first, so that its going and its coming back can both be seen.
        lm_->shopBtn->SetActive(true);
        GameObject& pose = *(this->*v.pose);
        GameObject& back = *(lm_->*v.returnButton);

        // Through std::invoke: GCC's undefined-behaviour checker misreads "(lm_->*f)()" as an
        // access through a null test object.
        std::invoke(v.enter, *lm_);
        EXPECT_TRUE(lm_->*v.flag);
        EXPECT_FALSE(lm_->cf2Canvas->enabled());
        EXPECT_FALSE(fps_->enabled());
        EXPECT_FALSE(lm_->shopBtn->ActiveSelf());
        EXPECT_EQ(camera_->FieldOfView(), 52);
        Seconds(0.5);
        // Halfway the camera is at neither end, which shows that it glides and does not jump. At
        // 1.1 s it must match the pose exactly, with no rest of the movement left over.
        EXPECT_NE(eye.Position(), startPosition);
        EXPECT_NE(eye.Position(), pose.Position());
        Seconds(0.6);
        EXPECT_EQ(eye.Position(), pose.Position());
        EXPECT_FALSE(lm_->cf2Canvas->enabled());
        Seconds(0.5);
        EXPECT_TRUE(back.ActiveSelf());
        // The counter alone lets customers be served, so the flag is checked for that view only;
        // after leaving it must be off for both.
        if (v.flag == &LevelManager::inCheckout) {
            EXPECT_TRUE(canCheckOut_);
        }

        std::invoke(v.leave, *lm_);
        EXPECT_EQ(camera_->FieldOfView(), 60);
        Seconds(1.2);
        EXPECT_FALSE(lm_->*v.flag);
        EXPECT_FALSE(canCheckOut_);
        EXPECT_FALSE(back.ActiveSelf());
        EXPECT_TRUE(lm_->cf2Canvas->enabled());
        EXPECT_TRUE(fps_->enabled());
        EXPECT_TRUE(lm_->shopBtn->ActiveSelf());
        EXPECT_NEAR(eye.Position().x, startPosition.x, 1e-4);
        EXPECT_NEAR(eye.Position().z, startPosition.z, 1e-4);
        // The height is compared with cameraLocalHeight and not with the start, since leaving puts
        // the eye at that fixed height.
        EXPECT_EQ(eye.localPosition.y, lm_->cameraLocalHeight);
        const Quaternion r = eye.Rotation();
        // The dot product of two unit quaternions is 1 or -1 when they describe the same rotation,
        // as q and -q turn alike. Hence the absolute value, with a small tolerance for rounding.
        EXPECT_NEAR(std::abs(r.x * startRotation.x + r.y * startRotation.y + r.z * startRotation.z +
                             r.w * startRotation.w),
                    1, 1e-5);
    }
}

// Each case breaks one condition and leaves the others good, so a refusal can be traced to it. A
// refused view must leave camera, flags and touch canvas exactly as they were.
TEST_F(LevelManagerTest, ViewsAreRefusedWhenTheirConditionsFail) {
    struct Case {
        const char* what;
        std::function<void(LevelManagerTest&)> arrange;
        void (LevelManager::*enter)();
        const char* call;  // what the refusal shows, if anything
    };
    const std::vector<Case> cases = {
        {"counter with a box in hand",
         [](LevelManagerTest& t) { t.hands_ = t.Box(itemsName::Teddy_Bears, true); },
         &LevelManager::IntreactWithCheckout, ""},
        {"counter in the tutorial without its arrow", [](LevelManagerTest& t) { t.lm_->isTutorail = true; },
         &LevelManager::IntreactWithCheckout, ""},
        {"counter without its camera pose", [](LevelManagerTest& t) { t.lm_->checkoutCamera = nullptr; },
         &LevelManager::IntreactWithCheckout, ""},
        {"locked cart", [](LevelManagerTest& t) { t.cartUnlocked_ = false; },
         &LevelManager::IntreactWithCottonCandy, "cart unlock panel"},
        {"cart without bottles", [](LevelManagerTest& t) { t.cartBottles_ = 0; },
         &LevelManager::IntreactWithCottonCandy, "no bottles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything a case may have broken is repaired before the next one breaks its own
        // condition; skipping one of these lines would let an old refusal hide a new fault.
        calls_.clear();
        hands_ = {};
        lm_->isTutorail = false;
        lm_->checkoutCamera = checkoutPose_;
        cartUnlocked_ = true;
        cartBottles_ = 3;
        c.arrange(*this);
        const Vector3 before = camera_->gameObject().Position();
        std::invoke(c.enter, *lm_);
        // A view that was entered has its camera in place after 1.1 s, so this wait would also
        // reveal a movement that starts late.
        Seconds(1.2);
        EXPECT_FALSE(lm_->inCheckout);
        EXPECT_FALSE(lm_->atCottonCandy);
        EXPECT_EQ(camera_->gameObject().Position(), before);
        EXPECT_TRUE(lm_->cf2Canvas->enabled());
        // An empty call means a silent refusal: the expected list is then empty, so a message
        // shown without need fails too.
        EXPECT_EQ(calls_, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }
}

// In the tutorial the counter is a step with a way in and a way out. Entering needs the open step
// and the arrow; leaving needs the checkouts done, and then passes the tutorial on to the laptop.
TEST_F(LevelManagerTest, TutorialCounterIsLeftOnlyAfterItsCheckouts) {
    lm_->isTutorail = true;
    lm_->isTutorialChecOut = true;
    counterArrow_ = true;
    lm_->IntreactWithCheckout();
    EXPECT_TRUE(lm_->isTutorial2Customer);
    // Outside the tutorial the way back is on screen 1.6 s after entering, so two seconds show
    // that it is held back and not just late.
    Seconds(2);
    // Two tutorial checkouts are not enough: no way back yet.
    EXPECT_FALSE(lm_->returnCheckOutBtn->ActiveSelf());
    // The handler is called although its button is hidden, so the refusal is shown to lie in the
    // handler as well.
    lm_->ReturntWithCheckout();
    Seconds(1.2);
    EXPECT_TRUE(lm_->inCheckout);

    tutorialCheckouts_ = 3;
    lm_->leavecheckouttutorial = true;
    lm_->ReturntWithCheckout();
    Seconds(1.2);
    EXPECT_FALSE(lm_->inCheckout);
    // Leaving closes the counter's step and opens the laptop's in one go, so the tutorial has
    // exactly one way on from here.
    EXPECT_FALSE(lm_->isTutorialChecOut);
    EXPECT_TRUE(lm_->isTutorialLaptop);
    // The tutorial keeps the shop button hidden.
    EXPECT_FALSE(lm_->shopBtn->ActiveSelf());
}

// Three combinations cover the rule: no tutorial opens everything, a tutorial before its laptop
// step opens nothing, and the laptop step opens the shop with one card to click.
TEST_F(LevelManagerTest, LaptopShopOpensOnlyInTheTutorialsLaptopStep) {
    engine_->RegisterTemplate("ProductCard", [](GameObject& root) {
        auto& card = root.AddComponent<core::ProductDetailUi>();
        card.btn = &root.AddComponent<platform::Button>();
    });
    game_->productUISpawnPointinPanel = &engine_->CreateObject("ProductList");
    auto& deleteButton = engine_->CreateObject("DeleteOnCart").AddComponent<platform::Button>();
    lm_->delBtnOnCart = &deleteButton;
    struct Case {
        const char* what;
        bool tutorial;
        bool laptopStep;
        bool opens;
        bool allClickable;  // else only the tutorial's card
    };
    const std::vector<Case> cases = {
        {"outside the tutorial", false, false, true, true},
        {"tutorial before the laptop step", true, false, false, true},
        {"tutorial laptop step", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The canvas is closed again and the button made clickable, since the first case opens the
        // shop and the last one locks the button.
        lm_->shopCAnvas->SetActive(false);
        deleteButton.interactable = true;
        lm_->isTutorail = c.tutorial;
        lm_->isTutorialLaptop = c.laptopStep;
        lm_->OpenShop(false);
        EXPECT_EQ(lm_->shopCAnvas->ActiveSelf(), c.opens);
        // With the shop shut there are no card states to compare, so the case ends here.
        if (!c.opens) continue;
        ASSERT_GT(game_->productDetailUis.size(), 3u);
        EXPECT_EQ(deleteButton.interactable, c.allClickable);
        // Index 2 is the tutorial's card. Outside the tutorial all cards must be clickable, so
        // locks from an earlier opening would show as well.
        for (size_t i = 0; i < game_->productDetailUis.size(); ++i)
            EXPECT_EQ(game_->productDetailUis[i]->btn->interactable, c.allClickable || i == 2)
                << "card " << i;
    }
}

// A number stored under the unlock key decides between two panels: 0 leads to the unlock panel, 1
// to the hire panel. Both cashiers share one key and one unlock panel, while the restocker has its
// own.
TEST_F(LevelManagerTest, HirePanelsNeedTheStaffUnlocked) {
    AimAt("CashierMale");
    Steps(3);
    ASSERT_TRUE(lm_->hireCashiermaleBtn->ActiveSelf());
    struct Case {
        const char* what;
        void (LevelManager::*open)();
        const char* unlockKey;
        Names lockedShows;
        Names unlockedShows;
    };
    const std::vector<Case> cases = {
        {"male cashier",
         &LevelManager::OpenPanelmaleCahier,
         "cashierUnlocked",
         {"unlockCashierPanel"},
         {"hireCashiermalePanel"}},
        {"female cashier",
         &LevelManager::OpenPanelFemaleCahier,
         "cashierUnlocked",
         {"unlockCashierPanel"},
         {"hireCashierFemalePanel"}},
        {"restocker",
         &LevelManager::OpenPanelRestocker,
         "restockerUnlocked",
         {"unlockRestockerPanel"},
         {"hireRestockerPanel"}},
    };
    // The addresses of the fields serve two uses: the lambda below reads which panels are open,
    // and the loop closes them all before each call.
    const std::vector<std::pair<std::string, platform::Ref<GameObject>*>> panels = {
        {"unlockCashierPanel", &lm_->unlockCashierPanel},
        {"unlockRestockerPanel", &lm_->unlockRestockerPanel},
        {"hireCashiermalePanel", &lm_->hireCashiermalePanel},
        {"hireCashierFemalePanel", &lm_->hireCashierFemalePanel},
        {"hireRestockerPanel", &lm_->hireRestockerPanel},
    };
    auto shown = [&] {
        Names out;
        for (auto& [name, panel] : panels)
            if ((*panel)->ActiveSelf()) out.insert(name);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Locked comes first, so the same opener is seen to change its answer when nothing but the
        // stored number changes.
        for (bool unlocked : {false, true}) {
            for (auto& [name, panel] : panels) (*panel)->SetActive(false);
            platform::Prefs::Current().SetInt(c.unlockKey, unlocked ? 1 : 0);
            std::invoke(c.open, *lm_);
            EXPECT_EQ(shown(), unlocked ? c.unlockedShows : c.lockedShows);
        }
    }
    // The offers name the aimed object. The aim does not move during the test, so both are for the
    // male cashier, although one of the openers belongs to the female one.
    EXPECT_EQ(calls_, (std::vector<std::string>{"offer CashierMale", "offer CashierMale"}));
    EXPECT_FALSE(lm_->hireCashiermaleBtn->ActiveSelf());
}

// The selected shelf is the thread through this test: the aim sets it, SetPrice opens its panel,
// and the confirmation clears it again and returns the touch canvas.
TEST_F(LevelManagerTest, SetPriceOpensTheAimedShelfsPanelAndConfirmGivesTheViewBack) {
    AimAt(*plushStocked_);
    Steps(3);
    ASSERT_TRUE(lm_->setPriceBtn->ActiveSelf());
    lm_->SetPrice();
    EXPECT_TRUE(plushStocked_->setPriceElement->gameObject().ActiveSelf());
    EXPECT_FALSE(lm_->setPriceBtn->ActiveSelf());
    EXPECT_FALSE(lm_->cf2Canvas->enabled());
    // The priced shelf is no target while its panel is open.
    Steps(3);
    EXPECT_FALSE(lm_->setPriceBtn->ActiveSelf());

    // The confirmation is sent straight through the published link, without the panel taking part,
    // so what follows is the controller's own reaction to it.
    shopfloor::ShopfloorLinks::Current().priceConfirmed(*plushStocked_);
    EXPECT_TRUE(lm_->cf2Canvas->enabled());
    EXPECT_EQ(lm_->SelectedShelfDetails.Get(), nullptr);
}

// The counterpart to the dark tutorial rows above: with exactly one step flag set, its target
// works again and shows its one hint. The crate flag serves two stages, the box for empty hands
// and the shelf once a box is held.
TEST_F(LevelManagerTest, TutorialStepFlagsOpenTheirTargetsAndShowTheirHints) {
    using shopfloor::TutorialHint;
    struct Case {
        const char* target;
        // A pointer to the flag, so the loop can set it before the aim and clear it afterwards;
        // two open steps at once would blur which one lit the target.
        bool LevelManager::*step;
        bool boxInHand;
        Names shown;
        TutorialHint hint;
    };
    const std::vector<Case> cases = {
        {"Laptop", &LevelManager::isTutorialLaptop, false, {"interactWithLaptopBtn"}, TutorialHint::Laptop},
        {"Board", &LevelManager::isTutorialBoard, false, {"shopOpenCloseBtn"}, TutorialHint::Board},
        {"Counter", &LevelManager::isTutorialChecOut, false, {"interactCheckoutbtn"}, TutorialHint::Checkout},
        {"Trash", &LevelManager::isTutorialTrash, true, {"trashBtn"}, TutorialHint::Trash},
        {"Box",
         &LevelManager::isTutorialCrate,
         false,
         {"boxDetailsGUI", "handGestureToInteract"},
         TutorialHint::Box},
        {"Shelf2_1", &LevelManager::isTutorialCrate, true, {"placeBtn"}, TutorialHint::Placement},
    };
    // AimAt looks names up in targets_, so the shelf has to be entered there to be aimed at like
    // the others.
    targets_["Shelf2_1"] = &plushEmpty_->gameObject();
    lm_->isTutorail = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        hints_.clear();
        lm_->throwBtn->SetActive(false);
        hands_ = c.boxInHand ? Box(itemsName::Teddy_Bears, true) : CarriedBox{};
        lm_->*c.step = true;
        AimAt(c.target);
        Steps(3);
        EXPECT_EQ(Shown(), c.shown);
        // The set must hold this hint and no other. It is cleared at the start of each case,
        // before the steps that fill it.
        EXPECT_EQ(hints_, std::set<int>{static_cast<int>(c.hint)});
        lm_->*c.step = false;
    }
}

// A touch sends true at once and false 0.1 s later. The second tap comes 0.06 s after the first,
// so at 0.12 s the first delay would have run out, yet no false may arrive until 0.1 s after the
// second tap.
TEST_F(LevelManagerTest, TouchesOnTheInterfaceKeepTheCheckoutOff) {
    std::vector<bool> seen;
    lm_->links.setPointerOverUI = [&seen](bool on) { seen.push_back(on); };
    lm_->PointerOverUI();
    Seconds(0.06);
    lm_->PointerOverUI();  // a second tap restarts the 0.1 s
    Seconds(0.06);
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    Seconds(0.06);
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));

    seen.clear();
    // The panel is hidden before it gets the component, so the switch to active below is the first
    // one the component can react to.
    GameObject& panel = Hidden(engine_->CreateObject("Panel"));
    panel.AddComponent<shopfloor::TouchonUICheck>();
    panel.SetActive(true);
    Steps(1);
    panel.SetActive(false);
    // No step lies between hiding the panel and this check: the false is sent from the switch
    // itself, not after a delay as with a tap.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// While furniture is moved the controller freezes the last target and does not clear it, so the
// board's button stays and the laptop's does not come. The aim had moved already, so once the move
// ends the new target counts without another AimAt.
TEST_F(LevelManagerTest, AimRestsWhileFurnitureIsMoved) {
    AimAt("Board");
    Steps(3);
    ASSERT_EQ(Shown(), Names{"shopOpenCloseBtn"});
    bool picked = true;
    // The link holds a reference, so changing the local variable changes the answer without
    // setting the link again.
    lm_->links.furniturePicked = [&picked] { return picked; };
    // The three box buttons are switched on by force; only so does their absence below show that
    // the controller hides them during a move.
    for (auto* b : {&lm_->openbtn, &lm_->closebtn, &lm_->throwBtn}) (*b)->SetActive(true);
    AimAt("Laptop");
    Steps(3);
    // Nothing changes for the new target, and the box buttons stay away during the move.
    EXPECT_EQ(Shown(), Names{"shopOpenCloseBtn"});
    EXPECT_FALSE(lm_->rayTrigWithLaptop);
    picked = false;
    Steps(3);
    EXPECT_EQ(Shown(), Names{"interactWithLaptopBtn"});
}

// The start looks at the controls a second time a little later, and that look falls into the 1.2 s
// here. The player is at the counter by then, so it must not switch the controls back on.
TEST_F(LevelManagerTest, StartsSecondLookAtTheControlsLeavesAViewAlone) {
    lm_->StartLevel();
    lm_->IntreactWithCheckout();
    Seconds(1.2);
    EXPECT_TRUE(lm_->inCheckout);
    EXPECT_FALSE(lm_->cf2Canvas->enabled());
    EXPECT_FALSE(fps_->enabled());
}

// On entering the counter the controller checks why nobody might come. Closed counts as a reason
// only when nobody is inside, and empty shelves are reported even when the store is open.
TEST_F(LevelManagerTest, CounterViewTellsWhyNoCustomerComes) {
    bool open = false;
    int inside = 0;
    // The links refer to local variables of the test, so each case changes the answers by
    // assignment.
    lm_->links.storeOpen = [&open] { return open; };
    lm_->links.customersInside = [&inside] { return inside; };
    lm_->links.showStoreClosedMessage = [this] { calls_.push_back("store closed"); };
    lm_->links.showNoGoodsNotice = [this] { calls_.push_back("no goods"); };
    game_->dealWithCustomer = &Hidden(engine_->CreateObject("DealWithCustomer"));
    game_->dealWithCustomerText = &game_->dealWithCustomer->AddComponent<platform::Text>();
    // The stored number is the first half of the text expected below, "3 / 5 ".
    platform::Prefs::Current().SetInt("totalCustomersEntertained", 3);
    struct Case {
        const char* what;
        bool open;
        int inside;
        bool goods;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"closed and empty, with goods", false, 0, true, {"store closed"}},
        {"open, with goods", true, 0, true, {}},
        {"closed with a customer still inside", false, 1, true, {}},
        {"open without goods", true, 0, false, {"no goods"}},
    };
    // The order of the cases matters: the one without goods empties the shelves for good, so it
    // has to be the last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls_.clear();
        open = c.open;
        inside = c.inside;
        if (!c.goods)
            for (ShelfDetails* s : {plushStocked_, rackStocked_})
                while (GameObject* unit = s->TakeTopUnit()) engine_->Destroy(unit);
        lm_->IntreactWithCheckout();
        EXPECT_EQ(calls_, c.calls);
        // A first day's objective: customers served out of five.
        EXPECT_TRUE(game_->dealWithCustomer->ActiveSelf());
        EXPECT_EQ(game_->dealWithCustomerText->text, "3 / 5 ");
        // By 1.6 s the camera has arrived and the way back is open. Leaving then takes its own 1.2
        // s, and the assertion stops the test if the next case would start while still in the
        // view.
        Seconds(1.6);
        lm_->ReturntWithCheckout();
        Seconds(1.2);
        ASSERT_FALSE(lm_->inCheckout);
    }
}

// The same store with real boxes and the player's hands: boxes lie on a floor at x = 40, the
// hands hold a box in front of the camera, and every action goes through the controller's own
// buttons with the aim choosing the target.
class LevelManagerBoxTest : public LevelManagerTest {
public:
    // Name under which SetUp registers the box and NewBox asks for it.
    static constexpr const char* kBoxTemplate = "TestBox";
    static constexpr float kBoxX = 40;
    static constexpr int kRackLayer = 10;
    static constexpr int kBoxUnitLayer = 14;

    // The base comes first, because everything here hangs on its player, camera and controller.
    void SetUp() override {
        LevelManagerTest::SetUp();
        // The hands' code knows its layers by name, so the numbers used in the checks have to be
        // given those names before a unit is moved.
        ASSERT_TRUE(platform::Layers::SetName(kRackLayer, GrabItem::kRackLayer));
        ASSERT_TRUE(platform::Layers::SetName(kBoxUnitLayer, GrabItem::kBoxUnitLayer));
        // A device past the clean-up of old boxes, so teddy boxes stay.
        platform::Prefs::Current().SetInt(InteractableObject::kLegacyKey, 1);
        currency_->energyTotal = 1000;
        // Widens the aim's mask by the layer of the real boxes; with the base mask the ray would
        // pass them and no box could be picked up.
        lm_->layerMaskForPlayer =
            platform::LayerMask::Of(kAimLayer) | platform::LayerMask::Of(InteractableObject::kLayer);
        // Builds a box as two objects: the outer one has the body and the collider, and the child
        // called Goods holds the units and the grid that gives each its slot. The parts are linked
        // here, so a box made from the template is complete.
        engine_->RegisterTemplate(kBoxTemplate, [](GameObject& root) {
            auto& shape = root.AddComponent<platform::BoxCollider>(Vector3{}, Vector3{0.5f, 0.4f, 0.5f});
            root.AddComponent<platform::Rigidbody>();
            auto& box = root.AddComponent<InteractableObject>();
            box.collider = &shape;
            box.highlightEffect = &root.AddComponent<platform::Outline>();
            GameObject& inside = root.engine().CreateObject("Goods", &root);
            auto& goods = inside.AddComponent<shopfloor::ObjectCountinBox>();
            auto& grid = inside.AddComponent<shopfloor::GridLayout3D>();
            grid.spacing = {0.1f, 0.1f, 0.1f};
            goods._GridLayout3D = &grid;
            goods.myRotaion = {0, 90, 0};
            box.objectCountinBox = &goods;
        });
        GameObject& floor = engine_->CreateObject("Floor");
        // The slab is 0.2 thick around y = -0.25, so its top is at -0.15. A box 0.4 high that lies
        // on it has its centre at 0.05, the height at which boxes are created and at which a
        // thrown one must come to rest.
        floor.localPosition = {0, -0.25f, 0};
        floor.AddComponent<platform::BoxCollider>(Vector3{}, Vector3{400, 0.2f, 400});

        GameObject& eye = camera_->gameObject();
        // The hand hangs on the eye and the holding place on the hand, so a carried box follows
        // each AimAt.
        GameObject& hand = engine_->CreateObject("Hand", &eye);
        GameObject& hold = engine_->CreateObject("Hold", &hand);
        hold.localPosition = {0, 0.3f, 0.6f};
        hands_ = &fps_->gameObject().AddComponent<GrabItem>();
        hands_->hand = &hand;
        hands_->locationForItemInhand = &hold;
        boxCamera_ = &engine_->CreateObject("BoxCamera").AddComponent<platform::Camera>();
        lm_->boxCamera = boxCamera_;
        lm_->tashPoint = &engine_->CreateObject("TrashPoint");
        // The point lies at the x of the Trash target and a little behind it; a trashed box
        // travels there.
        lm_->tashPoint->localPosition = {12, 0.5f, 3};
        pickUp_ = &engine_->CreateObject("PickUpBtn").AddComponent<shopfloor::Interact>();
        // The controller links hands that appear after its start at its next physics step.
        Steps(1);
        // The shared button shows that the controller has found the hands. Without that link each
        // test below would fail for a reason that has nothing to do with it.
        ASSERT_EQ(hands_->throwBtn, lm_->throwBtn);
    }
    // The layer names are static and would outlast the engine, so they are reset for the tests
    // that follow.
    void TearDown() override {
        LevelManagerTest::TearDown();
        platform::Layers::ResetNames();
    }

    // Sets product, count and capacity before the first step, so the box is stocked from them
    // during the two steps that follow. Each box appears at the same spot, so an earlier one has
    // to be gone by then.
    InteractableObject& NewBox(itemsName product, int units, int capacity) {
        GameObject* object =
            engine_->Instantiate(kBoxTemplate, Vector3{kBoxX, 0.05f, 2}, Quaternion::Identity());
        auto* box = object->GetComponent<InteractableObject>();
        box->objectCountinBox->itemDataList = &Item(product);
        box->objectCountinBox->itemCount = units;
        box->objectCountinBox->maxCount = capacity;
        Steps(2);
        return *box;
    }
    // The player aims at the box, presses the pick-up button and waits until it is in hand.
    void PickUp(InteractableObject& box) {
        AimAt(box.gameObject().Position().x);
        Steps(3);
        // The box's details on screen prove that the ray hit it, which the pick-up depends on. A
        // failed assertion in a helper ends just the helper, so the calling test goes on.
        ASSERT_TRUE(lm_->boxDetailsGUI->ActiveSelf());
        ASSERT_TRUE(pickUp_->InteractWithObject());
        // The box moves into the hand over time, so it counts as held only after this wait.
        Seconds(0.6);
        ASSERT_TRUE(hands_->itemIsInHand);
        // Asks the controller as well as the hands, so both are known to mean the same box.
        ASSERT_EQ(lm_->Carried().object, &box.gameObject());
    }
    // AimAt alone just moves the camera; the steps let the controller take the shelf as its
    // target.
    void Aim(const ShelfDetails& shelf) {
        AimAt(shelf);
        Steps(3);
    }
    shopfloor::ObjectCountinBox& Goods(InteractableObject& box) { return *box.objectCountinBox; }
    bool PanelOpen(const ShelfDetails& shelf) const {
        return shelf.setPriceElement->gameObject().ActiveSelf();
    }

    // Hides the base fixture's member of the same name, which has another type. In these tests
    // hands_ is the real component, while the links installed by the base still read the faked
    // one.
    GrabItem* hands_ = nullptr;
    platform::Camera* boxCamera_ = nullptr;
    shopfloor::Interact* pickUp_ = nullptr;
};

// Follows one box through the whole round: pick up, close, refuse, open, place, refuse. The two
// refusals have different reasons, a closed box at a fitting shelf and an open one at a rack of
// the wrong kind.
TEST_F(LevelManagerBoxTest, BoxIsPickedUpOpenedAndUnpackedOntoTheMatchingShelfOnly) {
    InteractableObject& box = NewBox(itemsName::Teddy_Bears, 3, 3);
    PickUp(box);
    EXPECT_TRUE(box.isopen) << "a closed box opens in the hands";
    EXPECT_TRUE(boxCamera_->enabled());
    // The box came open into the hands, so it has to be closed to reach the first refusal.
    lm_->Close();
    EXPECT_FALSE(box.isopen);
    EXPECT_TRUE(lm_->openbtn->ActiveSelf());

    Aim(*plushEmpty_);
    EXPECT_EQ(lm_->warningMsg->text, LevelManager::kBoxClosed);
    EXPECT_FALSE(lm_->placeBtn->ActiveSelf());
    lm_->Open();
    Steps(2);
    EXPECT_TRUE(box.isopen);
    EXPECT_FALSE(lm_->openbtn->ActiveSelf());
    EXPECT_TRUE(lm_->closebtn->ActiveSelf());
    ASSERT_TRUE(lm_->placeBtn->ActiveSelf());

    // Remembers which unit is first, so the checks can follow that very unit and not just the
    // numbers.
    GameObject* unit = Goods(box).FirstUnit();
    lm_->Place();
    EXPECT_EQ(plushEmpty_->shelfData.ItemCount, 1);
    EXPECT_EQ(Goods(box).itemCount, 2);
    // Checked before any step: the shelf owns the unit at once, in its lowest slot, while the
    // flight there is still to come.
    ASSERT_EQ(unit->Parent(), plushEmpty_->selectedGrid->Child(0));
    Seconds(0.6);
    EXPECT_EQ(unit->localPosition, Vector3::Zero()) << "the unit has landed in its slot";
    EXPECT_EQ(unit->layer, kRackLayer);

    Aim(*rackStocked_);
    EXPECT_EQ(lm_->warningMsg->text, LevelManager::kWrongRack);
    EXPECT_EQ(rackStocked_->HitBox->color, LevelManager::kWrong);
    // Pressing in spite of the aimed warning gives the same text on the timed panel. The unchanged
    // counts below show that no unit left the box.
    lm_->Place();
    EXPECT_TRUE(lm_->warningMsgPanel1->ActiveSelf());
    EXPECT_EQ(lm_->warningMsg1->text, LevelManager::kWrongRack);
    EXPECT_EQ(Goods(box).itemCount, 2);
    EXPECT_EQ(rackStocked_->shelfData.ItemCount, 1);
}

// Unlike the faked hands, this box really runs out. Tap and hold together place three units, at
// once and after 0.5 and 1.0 s, and the next repeat at 1.5 s finds nothing and ends the hold by
// itself.
TEST_F(LevelManagerBoxTest, HeldPlaceButtonUnpacksEveryHalfSecondUntilTheBoxIsEmpty) {
    // Teddies were priced before, so no price panel comes up to end the hold.
    platform::Prefs::Current().SetFloat("p1Teddy_Bears", 0);
    InteractableObject& box = NewBox(itemsName::Teddy_Bears, kPlushSlots, kPlushSlots);
    PickUp(box);
    Aim(*plushEmpty_);
    auto& button = *lm_->placeBtn->GetComponent<platform::Button>();

    // The finger comes down: the tap places one unit, the hold repeats it.
    button.SetHeld(true);
    lm_->Place();
    Steps(1);
    const double pressed = engine_->time.fixedTime;
    std::vector<double> placedAt;
    int count = plushEmpty_->shelfData.ItemCount;
    // The tap must have placed its unit by now, or the loop below would count it among the
    // repeats.
    ASSERT_EQ(count, 1);
    // Two repeats empty the box; the third finds it empty.
    for (int i = 0; i < static_cast<int>(1.6 / kStep); ++i) {
        Steps(1);
        // Only steps that change the count are noted, so the repeat that meets the empty box
        // leaves no time behind, just its message.
        if (plushEmpty_->shelfData.ItemCount != count) placedAt.push_back(engine_->time.fixedTime);
        count = plushEmpty_->shelfData.ItemCount;
    }
    ASSERT_EQ(placedAt.size(), 2u);
    EXPECT_NEAR(placedAt[0] - pressed, 0.5, 1e-6);
    EXPECT_NEAR(placedAt[1] - placedAt[0], 0.5, 1e-6);
    EXPECT_EQ(Goods(box).itemCount, 0);
    EXPECT_EQ(lm_->warningMsg1->text, GrabItem::kBoxEmpty);
    // The empty box let go of the held button, though the finger is still on it.
    ASSERT_TRUE(button.IsHeld());
    EXPECT_FALSE(lm_->isButtonHeld);
    button.SetHeld(false);
}

// The panel is due when the last unit of a product's first box is placed, not at its first unit.
// The teddy boxes of 2 and 1 fill the three slots exactly, so the second box is not refused for
// want of room.
TEST_F(LevelManagerBoxTest, PricePanelOpensOncePerProductAfterItsFirstBoxIsEmptied) {
    // The beanies get a shelf of their own, clear of the row, which ends at x = 30, and of the
    // boxes at 40. It needs a step before it is used.
    ShelfDetails& beanieShelf = Row(ItemRacktype::Plush, 7, 36);
    Steps(1);
    struct Case {
        const char* what;
        itemsName product;
        int units;
        ShelfDetails* shelf;
        bool opens;
    };
    // The teddy shelf has room for three units in all.
    const std::vector<Case> cases = {
        {"first teddy box", itemsName::Teddy_Bears, 2, plushEmpty_, true},
        {"second teddy box", itemsName::Teddy_Bears, 1, plushEmpty_, false},
        {"first beanie box", itemsName::Beanie_Babies, 2, &beanieShelf, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InteractableObject& box = NewBox(c.product, c.units, c.units);
        PickUp(box);
        Aim(*c.shelf);
        for (int i = 1; i < c.units; ++i) {
            lm_->Place();
            Seconds(1.2);
            // The same wait as after the last unit, so a panel that opens too early has just as
            // much time to show itself.
            EXPECT_FALSE(PanelOpen(*c.shelf)) << "the box still holds a unit";
        }
        lm_->Place();
        ASSERT_EQ(Goods(box).itemCount, 0);
        Seconds(1.2);
        EXPECT_EQ(PanelOpen(*c.shelf), c.opens);
        // Panel and touch canvas exclude each other, so the canvas must be on exactly when no
        // panel opened.
        EXPECT_EQ(lm_->cf2Canvas->enabled(), !c.opens);
        if (c.opens) {
            c.shelf->setPriceElement->ReturnSetPrice();
            ASSERT_FALSE(PanelOpen(*c.shelf));
        }
        // The key must exist after each case, including the second teddy box, which found it
        // already there and opened nothing.
        EXPECT_TRUE(platform::Prefs::Current().HasKey("p1" + std::string(core::ItemsNameText(c.product))));
        AimAt("Trash");
        Steps(3);
        lm_->TrashObject();
        Seconds(1.2);
        ASSERT_TRUE(lm_->HandsEmpty());
    }
}

// SetUp left one unit on this shelf and the loop adds two, which fills it. The box takes two of
// the three, and its limit, not the shelf, stops the third call.
TEST_F(LevelManagerBoxTest, UnitsComeBackFromTheShelfUntilTheBoxIsFull) {
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(
            plushStocked_->PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears)).Placed());
    InteractableObject& box = NewBox(itemsName::Teddy_Bears, 0, 2);
    PickUp(box);
    Aim(*plushStocked_);
    ASSERT_TRUE(lm_->returnPlacementBtn->ActiveSelf());
    // With the shelf full, the last slot is taken and its first child is the unit on top.
    GameObject* top = plushStocked_->selectedGrid->Child(kPlushSlots - 1)->Child(0);
    for (int i = 0; i < 3; ++i) lm_->ReturnPlacement();
    EXPECT_EQ(top->Parent(), &Goods(box).gameObject()) << "the highest unit comes first";
    EXPECT_EQ(Goods(box).itemCount, 2) << "no more than the box takes";
    EXPECT_EQ(plushStocked_->shelfData.ItemCount, 1);
    Seconds(0.5);
    for (GameObject* unit : Goods(box).gameObject().Children()) {
        EXPECT_EQ(unit->layer, kBoxUnitLayer);
        // Units settle where the grid puts their place among the children, so the order in the box
        // and the positions agree after the flight.
        EXPECT_EQ(unit->localPosition, Goods(box)._GridLayout3D->SlotPosition(unit->SiblingIndex()));
    }
}

// The aim points straight along z from a spot ten units beyond the last target, so nothing of the
// row stands in the way of the flight.
TEST_F(LevelManagerBoxTest, ThrownBoxFliesAlongTheAimAndComesToRestOnTheFloor) {
    InteractableObject& box = NewBox(itemsName::Teddy_Bears, 2, 2);
    PickUp(box);
    AimAt(kBoxX);
    Steps(3);
    const Vector3 start = box.gameObject().Position();
    lm_->ThrowObject();
    EXPECT_TRUE(lm_->HandsEmpty());
    // Hands, camera and button are free at once; the box itself still needs the seconds below to
    // land.
    EXPECT_FALSE(boxCamera_->enabled());
    EXPECT_FALSE(lm_->throwBtn->ActiveSelf());
    Seconds(4);
    const Vector3 rest = box.gameObject().Position();
    EXPECT_GT(rest.z, start.z + 2);
    // The tolerances differ: the box may tumble half a unit sideways, but it must lie at floor
    // height within 0.05.
    EXPECT_NEAR(rest.x, start.x, 0.5f);
    EXPECT_NEAR(rest.y, 0.05f, 0.05f) << "lying on the floor";
    EXPECT_EQ(Goods(box).itemCount, 2);
    // On the first level the player is sent on to the counter.
    EXPECT_EQ(hints_.count(static_cast<int>(shopfloor::TutorialHint::GoToCounter)), 1u);
}

// Trashing works in two stages. The hands, the outline and canTrash are cleared in the call
// itself, while the box and its goods live on until the way to the can is over.
TEST_F(LevelManagerBoxTest, TrashedBoxWithGoodsWarnsAndLosesThem) {
    InteractableObject& box = NewBox(itemsName::Teddy_Bears, 2, 2);
    platform::Ref<GameObject> object = &box.gameObject();
    // The units are children of the box, and these Refs tell afterwards whether they went with it
    // or were left behind.
    std::vector<platform::Ref<GameObject>> units(Goods(box).gameObject().Children().begin(),
                                                 Goods(box).gameObject().Children().end());
    ASSERT_EQ(units.size(), 2u);
    PickUp(box);
    AimAt("Trash");
    Steps(3);
    ASSERT_TRUE(lm_->trashBtn->ActiveSelf());
    lm_->TrashObject();
    EXPECT_TRUE(lm_->HandsEmpty());
    EXPECT_TRUE(lm_->warningMsgPanel2->ActiveSelf());
    EXPECT_FALSE(lm_->highlightEffect->enabled());
    EXPECT_FALSE(lm_->canTrash);
    Seconds(1.2);
    EXPECT_FALSE(object) << "the box went into the can";
    for (auto& unit : units) EXPECT_FALSE(unit) << "with its goods";
    // The warning outlives the box: it is due to end two seconds after the call, and this brings
    // the total to 2.2 s.
    Seconds(1);
    EXPECT_FALSE(lm_->warningMsgPanel2->ActiveSelf());
}

// Both actions go through the same checks after different obstacles. The box and its goods must
// stay, and the box camera must be off even though nothing was thrown.
TEST_F(LevelManagerBoxTest, ThrowAndTrashRefusedKeepTheBoxInHand) {
    struct Case {
        const char* what;
        void (LevelManager::*op)();
        const char* aim;
        bool tutorialBlock;
        bool furnitureMoved;
    };
    const std::vector<Case> cases = {
        {"throw while the tutorial blocks it", &LevelManager::ThrowObject, "Wall", true, false},
        {"throw while furniture is moved", &LevelManager::ThrowObject, "Wall", false, true},
        {"trash with the aim off the can", &LevelManager::TrashObject, "Board", false, false},
        {"trash while the tutorial blocks it", &LevelManager::TrashObject, "Trash", true, false},
    };
    InteractableObject& box = NewBox(itemsName::Teddy_Bears, 2, 2);
    PickUp(box);
    bool moving = false;
    lm_->links.furniturePicked = [&moving] { return moving; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The refused action of the case before has switched the camera off, so it is switched on
        // again to give the check below a meaning.
        boxCamera_->SetEnabled(true);
        AimAt(c.aim);
        Steps(3);
        lm_->noTrashDuringTutorial = c.tutorialBlock;
        moving = c.furnitureMoved;
        std::invoke(c.op, *lm_);
        // Trashing destroys a box within this time, so a refusal that only delayed the action
        // would be found out.
        Seconds(1.2);
        EXPECT_EQ(lm_->Carried().object, &box.gameObject());
        EXPECT_EQ(Goods(box).itemCount, 2);
        EXPECT_FALSE(boxCamera_->enabled()) << "the box camera goes off either way";
        // Lifted before the next case aims, because the aim rests while furniture is moved and
        // would keep its old target.
        moving = false;
        lm_->noTrashDuringTutorial = false;
    }
}

// The hands may vanish while a box is held and the place button is on screen. The controller must
// then report empty hands and withdraw the button, and the handlers must cope with a press that
// still arrives.
TEST_F(LevelManagerBoxTest, HandsThatAreGoneLeaveTheControllerWithEmptyHands) {
    InteractableObject& box = NewBox(itemsName::Teddy_Bears, 2, 2);
    PickUp(box);
    Aim(*plushEmpty_);
    ASSERT_TRUE(lm_->placeBtn->ActiveSelf());
    engine_->Destroy(hands_);
    Steps(3);
    EXPECT_TRUE(lm_->HandsEmpty());
    EXPECT_FALSE(lm_->placeBtn->ActiveSelf());
    lm_->OnPointerDown();
    lm_->Place();
    lm_->ReturnPlacement();
    // A hold places its first unit after 0.5 s, so 0.6 s shows that OnPointerDown did not start
    // one.
    Seconds(0.6);
    EXPECT_EQ(plushEmpty_->shelfData.ItemCount, 0);
}

}  // namespace

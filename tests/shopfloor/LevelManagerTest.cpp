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
#include "platform/PhysicsWorld.h"
#include "platform/TweenSystem.h"
#include "shopfloor/TouchonUICheck.h"

using namespace shelftest;
using platform::Color;
using platform::Quaternion;
using platform::Vector3;
using shopfloor::CarriedBox;
using shopfloor::LevelManager;
using shopfloor::ShelfDetails;

namespace {

constexpr int kAimLayer = 8;
constexpr int kHiddenLayer = 9;  // not on the aim's mask
constexpr float kStep = 0.02f;

// Targets stand in a row along x, 2 m ahead of the camera; the camera aims at one by moving
// sideways.
class LevelManagerTest : public ShopfloorTest {
public:
    void SetUp() override {
        ShopfloorTest::SetUp();
        engine_->time.fixedDeltaTime = kStep;
        engine_->AddSystem<platform::PhysicsWorld>();
        engine_->AddSystem<platform::Input>();
        engine_->AddSystem<platform::TweenSystem>();

        GameObject& player = engine_->CreateObject("Player");
        GameObject& eye = engine_->CreateObject("Camera", &player);
        eye.localPosition = {kNowhere, 0.05f, 0};
        camera_ = &eye.AddComponent<platform::Camera>();
        fps_ = &player.AddComponent<platform::FirstPersonController>();
        fps_->cameraObject = &eye;
        checkoutPose_ = &engine_->CreateObject("CheckoutCamera");
        checkoutPose_->localPosition = {3, 1.5f, -2};
        checkoutPose_->localRotation = Quaternion::Euler(30, 90, 0);
        cartPose_ = &engine_->CreateObject("CottonCandyCamera");
        cartPose_->localPosition = {-3, 1.2f, 4};
        cartPose_->localRotation = Quaternion::Euler(20, -90, 0);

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
        lm_->warningMsg = &lm_->warningMsgPanel->AddComponent<platform::Text>();
        lm_->warningMsg1 = &lm_->warningMsgPanel1->AddComponent<platform::Text>();
        lm_->shopCAnvas = &Hidden(Element(hud, "ShopCanvas"));
        lm_->unlockCashierPanel = &Hidden(Element(hud, "unlockCashierPanel"));
        lm_->unlockRestockerPanel = &Hidden(Element(hud, "unlockRestockerPanel"));
        lm_->hireCashiermalePanel = &Hidden(Element(hud, "hireCashiermalePanel"));
        lm_->hireCashierFemalePanel = &Hidden(Element(hud, "hireCashierFemalePanel"));
        lm_->hireRestockerPanel = &Hidden(Element(hud, "hireRestockerPanel"));

        auto& links = lm_->links;
        links.carriedBox = [this] { return hands_; };
        links.isBox = [this](GameObject& o) { return boxes_.count(&o) > 0; };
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
        links.showTutorialHint = [this](shopfloor::TutorialHint hint, bool on) {
            if (on) hints_.insert(static_cast<int>(hint));
        };
        links.placeUnit = [this](ShelfDetails& shelf) {
            placedAt_.push_back(engine_->time.fixedTime);
            shelf.PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears));
        };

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
        boxes_.insert(&Target("Box", LevelManager::kTagBox, 24));
        Target("Label", LevelManager::kTagPriceTag, 26);
        Target("Wall", "Untagged", 28);
        // A wall off the aim's layers stands in front of the laptop's twin: the ray passes it.
        Target("Glass", "Untagged", 30, kHiddenLayer).localPosition.z = 1;
        Target("Laptop2", LevelManager::kTagLaptop, 30);
        lm_->laptopTableOutline = targets_.at("Laptop")->GetComponent<platform::Outline>();
        lm_->boardOutline = targets_.at("Board")->GetComponent<platform::Outline>();
        lm_->counterOutline = targets_.at("Counter")->GetComponent<platform::Outline>();
        lm_->highlightEffect = targets_.at("Trash")->GetComponent<platform::Outline>();
        lm_->cottonCandyOutline = targets_.at("Cart")->GetComponent<platform::Outline>();

        Frame();
        ASSERT_TRUE(
            plushStocked_->PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears)).Placed());
        ASSERT_TRUE(rackStocked_->PlaceUnit(Unit(itemsName::Balls), Item(itemsName::Balls)).Placed());
        // Past the start's second look at the controls, which would otherwise land mid-test.
        Seconds(1.1);
    }

    static constexpr float kNowhere = -50;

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
        for (auto& [name, field] : Buttons())
            if (field->Get() && (*field)->ActiveSelf() && name != "interactDummyBtn" && name != "shopBtn")
                out.insert(name);
        return out;
    }

    GameObject& Element(GameObject& canvas, const std::string& name) {
        return platform::UiFactory::Panel(canvas, name, {0, 0}, {10, 10}, Color::White());
    }
    static GameObject& Hidden(GameObject& o) {
        o.SetActive(false);
        return o;
    }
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
    ShelfDetails& Row(ItemRacktype kind, int rack, float x) {
        ShelfDetails& shelf = Shelf(kind, rack);
        shelf.gameObject().layer = kAimLayer;
        shelf.gameObject().localPosition = {x, 0, 2};
        return shelf;
    }
    void AimAt(float x) {
        camera_->gameObject().localPosition = {x, 0.05f, 0};
        camera_->gameObject().localRotation = Quaternion::Identity();
    }
    void AimAt(const std::string& target) { AimAt(targets_.at(target)->localPosition.x); }
    void AimAt(const ShelfDetails& shelf) { AimAt(shelf.gameObject().localPosition.x); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(kStep);
    }
    void Seconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }
    CarriedBox Box(itemsName product, bool open, int units = 4) {
        return {targets_.at("Box"), &Item(product), open, units, false};
    }
    bool Lit(const ShelfDetails& shelf) const { return shelf.HitBox->enabled(); }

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
    CarriedBox hands_;
    bool cashierHired_ = false, cashierServing_ = false, canCheckOut_ = false, counterArrow_ = false;
    bool cartUnlocked_ = true;
    int cartBottles_ = 3;
    int tutorialCheckouts_ = 0;
    std::vector<std::string> calls_;
    std::set<int> hints_;
    std::vector<double> placedAt_;
};

using Names = std::set<std::string>;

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
    std::map<std::string, GameObject*> all = targets_;
    for (ShelfDetails* s : {plushStocked_, plushEmpty_, rackStocked_})
        all[s->gameObject().name] = &s->gameObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lm_->throwBtn->SetActive(false);
        hands_ = c.hands == Empty ? CarriedBox{} : Box(itemsName::Teddy_Bears, c.hands == OpenTeddy);
        lm_->isTutorail = c.tutorial;
        AimAt(*c.target ? all.at(c.target)->localPosition.x : kNowhere);
        Steps(3);

        EXPECT_EQ(Shown(), c.shown);
        Names lit;
        for (auto& [name, object] : all)
            if (auto* o = object->GetComponent<platform::Outline>(); o && o->enabled()) lit.insert(name);
        EXPECT_EQ(lit, c.lit);
        EXPECT_EQ(lm_->crosshair->color, c.green ? LevelManager::kTarget : LevelManager::kIdle);
        EXPECT_EQ(lm_->greenOuter->gameObject().ActiveSelf(), c.green);
        if (*c.warning) {
            EXPECT_EQ(lm_->warningMsg->text, c.warning);
        }
        if (c.lit.size() == 1 && all.at(*c.lit.begin())->GetComponent<ShelfDetails>()) {
            EXPECT_EQ(all.at(*c.lit.begin())->GetComponent<platform::Outline>()->color, c.outline);
        }
    }
}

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
    Seconds(0.3);
    EXPECT_EQ(lm_->crosshair->color, LevelManager::kIdle);
    EXPECT_FALSE(ring.gameObject().ActiveSelf());
    EXPECT_GT(ring.FillAmount(), 0);
    EXPECT_LT(ring.FillAmount(), 0.8f);
    Seconds(0.6);
    EXPECT_EQ(ring.FillAmount(), 0);
}

TEST_F(LevelManagerTest, HeldPlaceButtonPlacesEveryHalfSecondUntilReleased) {
    hands_ = Box(itemsName::Teddy_Bears, true);
    AimAt(*plushEmpty_);
    Steps(3);
    ASSERT_TRUE(lm_->placeBtn->ActiveSelf());
    auto& button = *lm_->placeBtn->GetComponent<platform::Button>();

    button.SetHeld(true);
    Steps(1);
    const double pressed = engine_->time.fixedTime;
    Seconds(1.6);
    button.SetHeld(false);
    Seconds(1);

    ASSERT_EQ(placedAt_.size(), 3u);
    EXPECT_NEAR(placedAt_[0] - pressed, 0.5, 1e-6);
    EXPECT_NEAR(placedAt_[1] - placedAt_[0], 0.5, 1e-6);
    EXPECT_NEAR(placedAt_[2] - placedAt_[1], 0.5, 1e-6);
    EXPECT_EQ(plushEmpty_->shelfData.ItemCount, 3);
    EXPECT_FALSE(lm_->isButtonHeld);
}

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
        Seconds(0.6);
        EXPECT_EQ(placedAt_.size(), 1u);
        c.during(*this);
        Seconds(1.5);
        EXPECT_EQ(placedAt_.size(), 1u);
        lm_->OnPointerUp();
        while (plushEmpty_->TakeTopUnit()) {
        }
    }
}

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

TEST_F(LevelManagerTest, ViewsMoveTheCameraAndGiveEverythingBack) {
    struct View {
        const char* what;
        void (LevelManager::*enter)();
        void (LevelManager::*leave)();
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
        eye.localRotation = Quaternion::Euler(10, 20, 0);
        const Vector3 startPosition = eye.Position();
        const Quaternion startRotation = eye.Rotation();
        lm_->shopBtn->SetActive(true);
        GameObject& pose = *(this->*v.pose);
        GameObject& back = *(lm_->*v.returnButton);

        (lm_->*v.enter)();
        EXPECT_TRUE(lm_->*v.flag);
        EXPECT_FALSE(lm_->cf2Canvas->enabled());
        EXPECT_FALSE(fps_->enabled());
        EXPECT_FALSE(lm_->shopBtn->ActiveSelf());
        EXPECT_EQ(camera_->FieldOfView(), 52);
        Seconds(0.5);
        EXPECT_NE(eye.Position(), startPosition);
        EXPECT_NE(eye.Position(), pose.Position());
        Seconds(0.6);
        EXPECT_EQ(eye.Position(), pose.Position());
        EXPECT_FALSE(lm_->cf2Canvas->enabled());
        Seconds(0.5);
        EXPECT_TRUE(back.ActiveSelf());
        if (v.flag == &LevelManager::inCheckout) {
            EXPECT_TRUE(canCheckOut_);
        }

        (lm_->*v.leave)();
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
        EXPECT_EQ(eye.localPosition.y, lm_->cameraLocalHeight);
        const Quaternion r = eye.Rotation();
        EXPECT_NEAR(std::abs(r.x * startRotation.x + r.y * startRotation.y + r.z * startRotation.z +
                             r.w * startRotation.w),
                    1, 1e-5);
    }
}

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
        calls_.clear();
        hands_ = {};
        lm_->isTutorail = false;
        lm_->checkoutCamera = checkoutPose_;
        cartUnlocked_ = true;
        cartBottles_ = 3;
        c.arrange(*this);
        const Vector3 before = camera_->gameObject().Position();
        (lm_->*c.enter)();
        Seconds(1.2);
        EXPECT_FALSE(lm_->inCheckout);
        EXPECT_FALSE(lm_->atCottonCandy);
        EXPECT_EQ(camera_->gameObject().Position(), before);
        EXPECT_TRUE(lm_->cf2Canvas->enabled());
        EXPECT_EQ(calls_, *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }
}

TEST_F(LevelManagerTest, TutorialCounterIsLeftOnlyAfterItsCheckouts) {
    lm_->isTutorail = true;
    lm_->isTutorialChecOut = true;
    counterArrow_ = true;
    lm_->IntreactWithCheckout();
    EXPECT_TRUE(lm_->isTutorial2Customer);
    Seconds(2);
    // Two tutorial checkouts are not enough: no way back yet.
    EXPECT_FALSE(lm_->returnCheckOutBtn->ActiveSelf());
    lm_->ReturntWithCheckout();
    Seconds(1.2);
    EXPECT_TRUE(lm_->inCheckout);

    tutorialCheckouts_ = 3;
    lm_->leavecheckouttutorial = true;
    lm_->ReturntWithCheckout();
    Seconds(1.2);
    EXPECT_FALSE(lm_->inCheckout);
    EXPECT_FALSE(lm_->isTutorialChecOut);
    EXPECT_TRUE(lm_->isTutorialLaptop);
    // The tutorial keeps the shop button hidden.
    EXPECT_FALSE(lm_->shopBtn->ActiveSelf());
}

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
        lm_->shopCAnvas->SetActive(false);
        deleteButton.interactable = true;
        lm_->isTutorail = c.tutorial;
        lm_->isTutorialLaptop = c.laptopStep;
        lm_->OpenShop(false);
        EXPECT_EQ(lm_->shopCAnvas->ActiveSelf(), c.opens);
        if (!c.opens) continue;
        ASSERT_GT(game_->productDetailUis.size(), 3u);
        EXPECT_EQ(deleteButton.interactable, c.allClickable);
        for (size_t i = 0; i < game_->productDetailUis.size(); ++i)
            EXPECT_EQ(game_->productDetailUis[i]->btn->interactable, c.allClickable || i == 2)
                << "card " << i;
    }
}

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
        for (bool unlocked : {false, true}) {
            for (auto& [name, panel] : panels) (*panel)->SetActive(false);
            platform::Prefs::Current().SetInt(c.unlockKey, unlocked ? 1 : 0);
            (lm_->*c.open)();
            EXPECT_EQ(shown(), unlocked ? c.unlockedShows : c.lockedShows);
        }
    }
    EXPECT_EQ(calls_, (std::vector<std::string>{"offer CashierMale", "offer CashierMale"}));
    EXPECT_FALSE(lm_->hireCashiermaleBtn->ActiveSelf());
}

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

    shopfloor::ShopfloorLinks::Current().priceConfirmed(*plushStocked_);
    EXPECT_TRUE(lm_->cf2Canvas->enabled());
    EXPECT_EQ(lm_->SelectedShelfDetails.Get(), nullptr);
}

TEST_F(LevelManagerTest, TutorialStepFlagsOpenTheirTargetsAndShowTheirHints) {
    using shopfloor::TutorialHint;
    struct Case {
        const char* target;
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
        EXPECT_EQ(hints_, std::set<int>{static_cast<int>(c.hint)});
        lm_->*c.step = false;
    }
}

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
    GameObject& panel = Hidden(engine_->CreateObject("Panel"));
    panel.AddComponent<shopfloor::TouchonUICheck>();
    panel.SetActive(true);
    Steps(1);
    panel.SetActive(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(LevelManagerTest, AimRestsWhileFurnitureIsMoved) {
    AimAt("Board");
    Steps(3);
    ASSERT_EQ(Shown(), Names{"shopOpenCloseBtn"});
    bool picked = true;
    lm_->links.furniturePicked = [&picked] { return picked; };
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

TEST_F(LevelManagerTest, StartsSecondLookAtTheControlsLeavesAViewAlone) {
    lm_->StartLevel();
    lm_->IntreactWithCheckout();
    Seconds(1.2);
    EXPECT_TRUE(lm_->inCheckout);
    EXPECT_FALSE(lm_->cf2Canvas->enabled());
    EXPECT_FALSE(fps_->enabled());
}

TEST_F(LevelManagerTest, CounterViewTellsWhyNoCustomerComes) {
    bool open = false;
    int inside = 0;
    lm_->links.storeOpen = [&open] { return open; };
    lm_->links.customersInside = [&inside] { return inside; };
    lm_->links.showStoreClosedMessage = [this] { calls_.push_back("store closed"); };
    lm_->links.showNoGoodsNotice = [this] { calls_.push_back("no goods"); };
    game_->dealWithCustomer = &Hidden(engine_->CreateObject("DealWithCustomer"));
    game_->dealWithCustomerText = &game_->dealWithCustomer->AddComponent<platform::Text>();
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
        Seconds(1.6);
        lm_->ReturntWithCheckout();
        Seconds(1.2);
        ASSERT_FALSE(lm_->inCheckout);
    }
}

}  // namespace

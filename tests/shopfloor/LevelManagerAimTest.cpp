// The aim: what each target shows, the crosshair, the held place button, the tutorial's hints.
#include <gtest/gtest.h>

#include "tests/shopfloor/LevelManagerFixture.h"

using namespace lmtest;

namespace {

// Goes through a table of targets in one store without rebuilding it. The cases follow one another
// on the same controller, so each also checks that the buttons, outline and crosshair of the case
// before it have been cleared.
TEST_F(LevelManagerTest, EachTargetShowsItsButtonsOutlineAndCrosshair) {
    enum Hands { Empty, OpenTeddy, ClosedTeddy };
    // shown and lit are complete sets: a button or outline missing from them must be off. An empty
    // warning means the text is not checked, and outline matters just when the one lit object is a
    // shelf.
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
    // Shelf1_1 is the stocked plush shelf, Shelf2_1 the empty one and Shelf3_1 the stocked rack,
    // which does not take teddies. Laptop2 expects "Laptop" to be lit because the controller finds
    // a laptop by its tag but lights the one outline it was given, that of the first laptop.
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
        {"board with a box", "Board", OpenTeddy, false, {}, {"Board"}, true},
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
    // The fixture's Row() does not enter shelves in targets_, so they are added to a copy here.
    // Both the aim and the search for lit outlines then cover targets and shelves alike.
    std::map<std::string, GameObject*> all = targets_;
    for (ShelfDetails* s : {plushStocked_, plushEmpty_, rackStocked_})
        all[s->gameObject().name] = &s->gameObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Aiming at the trash with a box brings throwBtn up. It is put away here so that one left
        // over from an earlier case is not counted in this one.
        lm_->throwBtn->SetActive(false);
        if (c.hands == Empty)
            EmptyHands();
        else
            HoldTeddies(c.hands == OpenTeddy);
        lm_->isTutorail = c.tutorial;
        // A case without a target aims at kNowhere, x = -50, while the row of targets runs from 0
        // to 30.
        AimAt(*c.target ? all.at(c.target)->localPosition.x : kNowhere);
        // The aim is worked out in physics steps. Each frame here is one step of 0.02 s, so the
        // controller gets three of them to settle on the new target.
        Steps(3);

        EXPECT_EQ(Shown(), c.shown);
        Names lit;
        // Looks at all the outlines and not just the one aimed at, so a light left on at the
        // previous target fails the case.
        for (auto& [name, object] : all)
            if (auto* o = object->GetComponent<platform::Outline>(); o && o->enabled()) lit.insert(name);
        EXPECT_EQ(lit, c.lit);
        // Green does not depend on a button being shown: the trash with empty hands and the board
        // with a box in hand offer none, yet both count as targets.
        EXPECT_EQ(lm_->crosshair->color, c.green ? LevelManager::kTarget : LevelManager::kIdle);
        EXPECT_EQ(lm_->greenOuter->gameObject().ActiveSelf(), c.green);
        if (*c.warning) {
            EXPECT_EQ(lm_->warningMsg->text, c.warning);
        }
        // The colour is compared for shelves alone, where it carries meaning: kFits by default,
        // kWrong when the box's goods belong on another kind of fixture. A closed box in front of
        // a matching shelf gives a warning but keeps kFits.
        if (c.lit.size() == 1 && all.at(*c.lit.begin())->GetComponent<ShelfDetails>()) {
            EXPECT_EQ(all.at(*c.lit.begin())->GetComponent<platform::Outline>()->color, c.outline);
        }
    }
}

// Follows the ring through filling, a change of target and emptying. The bounds are loose on
// purpose where the ring is part way, and exact at 0 and 1.
TEST_F(LevelManagerTest, CrosshairRingFillsOnATargetAndEmptiesAway) {
    platform::Image& ring = *lm_->greenOuter;
    AimAt(kNowhere);
    Steps(2);
    EXPECT_EQ(lm_->crosshair->color, LevelManager::kIdle);
    EXPECT_EQ(ring.FillAmount(), 0);

    AimAt("Laptop");
    // After 0.3 s the ring must be between 0.2 and 1, and after 0.9 s in all it must be full. A
    // fill restarted at each step would stay near zero.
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

    // The crosshair colour and the ring's visibility have changed by 0.3 s, while the fill is
    // still on its way down. It goes on emptying although the ring's object is inactive, and
    // reaches 0 within 0.9 s.
    AimAt(kNowhere);
    Seconds(0.3);
    EXPECT_EQ(lm_->crosshair->color, LevelManager::kIdle);
    EXPECT_FALSE(ring.gameObject().ActiveSelf());
    EXPECT_GT(ring.FillAmount(), 0);
    EXPECT_LT(ring.FillAmount(), 0.8f);
    Seconds(0.6);
    EXPECT_EQ(ring.FillAmount(), 0);
}

// Holds the real place button, so the path from the button to the controller is covered as well.
// The box has four teddies and three are placed, so the placing ends because of the release and
// not for want of goods.
TEST_F(LevelManagerTest, HeldPlaceButtonPlacesEveryHalfSecondUntilReleased) {
    HoldTeddies(true);
    AimAt(*plushEmpty_);
    Steps(3);
    ASSERT_TRUE(lm_->placeBtn->ActiveSelf());
    auto& button = *lm_->placeBtn->GetComponent<platform::Button>();

    button.SetHeld(true);
    Steps(1);
    // Read after one step, when the controller has seen the press. Counted from here, placements
    // fall at 0.5, 1.0 and 1.5 s; the next would come at 2.0 s, outside the 1.6 s of holding.
    const double pressed = engine_->time.fixedTime;
    std::vector<double> placedAt = PlacementsDuring(1.6);
    button.SetHeld(false);
    // PlacementsDuring() is over by now, so a unit placed after the release would show up in
    // ItemCount below, which must still be 3.
    Seconds(1);

    ASSERT_EQ(placedAt.size(), 3u);
    EXPECT_NEAR(placedAt[0] - pressed, 0.5, 1e-6);
    EXPECT_NEAR(placedAt[1] - placedAt[0], 0.5, 1e-6);
    EXPECT_NEAR(placedAt[2] - placedAt[1], 0.5, 1e-6);
    EXPECT_EQ(plushEmpty_->shelfData.ItemCount, 3);
    EXPECT_FALSE(lm_->isButtonHeld);
}

// The button stays held throughout; what ends the placing is the change made by during. Each case
// first proves that placing had begun, as otherwise the silence afterwards would mean nothing.
TEST_F(LevelManagerTest, HeldPlacementStopsWhenTheAimLeavesOrTheBoxIsClosed) {
    struct Case {
        const char* what;
        std::function<void(LevelManagerTest&)> during;
    };
    const std::vector<Case> cases = {
        {"aim leaves the shelf", [](LevelManagerTest& t) { t.AimAt(kNowhere); }},
        {"the box closes", [](LevelManagerTest& t) { t.hands_->CloseHeld(); }},
        {"the hands are emptied", [](LevelManagerTest& t) { t.EmptyHands(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HoldTeddies(true);
        AimAt(*plushEmpty_);
        Steps(3);
        lm_->OnPointerDown();
        // 0.6 s has room for the placement at 0.5 s and not for the one at 1.0 s.
        EXPECT_EQ(PlacementsDuring(0.6).size(), 1u);
        c.during(*this);
        // At the same pace three more units would arrive in this time, at 1.0, 1.5 and 2.0 s after
        // the press.
        EXPECT_EQ(PlacementsDuring(1.5).size(), 0u);
        // Released after the count, so the release cannot be what stopped the placing. The units
        // are then taken off the shelf, giving the next case an empty one to place on.
        lm_->OnPointerUp();
        while (GameObject* unit = plushEmpty_->TakeTopUnit()) engine_->Destroy(unit);
    }
}

// With the tutorial on, the laptop, board and counter stay shut until their step's flag is set, as
// the table of targets above shows. Here each flag is set in turn, and its target must offer its
// button and exactly one kind of hint.
TEST_F(LevelManagerTest, TutorialStepFlagsOpenTheirTargetsAndShowTheirHints) {
    using TutorialHint = LevelManager::TutorialHint;
    struct Case {
        const char* target;
        // A pointer to the controller's flag, so one loop can switch a different step on and off
        // for each case.
        bool LevelManager::*step;
        bool boxInHand;
        Names shown;
        TutorialHint hint;
    };
    // isTutorialCrate serves two cases: with empty hands it opens the box on the floor, with a box
    // in hand it opens the shelf, and the hint changes from Box to Placement.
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
    // AimAt() by name looks in targets_, where shelves are not entered by the fixture.
    targets_["Shelf2_1"] = &plushEmpty_->gameObject();
    lm_->isTutorail = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        tutorial_->hintsShown.clear();
        lm_->throwBtn->SetActive(false);
        if (c.boxInHand)
            HoldTeddies(true);
        else
            EmptyHands();
        // Set after the hands are ready. HoldTeddies() runs frames while the camera still points
        // at the previous target, and with the flag already on those frames could add a hint that
        // does not belong to this case.
        lm_->*c.step = true;
        AimAt(c.target);
        Steps(3);
        EXPECT_EQ(Shown(), c.shown);
        // Hints() returns a set, so the same hint given again on each of the three steps counts
        // once.
        EXPECT_EQ(Hints(), std::set<int>{static_cast<int>(c.hint)});
        // Cleared so that a single step is open at a time; a flag left on could let a later case
        // pass for the wrong reason.
        lm_->*c.step = false;
    }
}

// Each entry of seen is one value reported to the checkout: true when a touch on the interface
// begins, false when it is over.
TEST_F(LevelManagerTest, TouchesOnTheInterfaceKeepTheCheckoutOff) {
    std::vector<bool>& seen = checkout_->pointerOverUI;
    lm_->PointerOverUI();
    Seconds(0.06);
    lm_->PointerOverUI();  // a second tap restarts the 0.1 s
    // 0.12 s after the first tap but 0.06 s after the second: without the restart a false would
    // already have come at 0.1 s. The next 0.06 s pass the new end at 0.16 s.
    Seconds(0.06);
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    Seconds(0.06);
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));

    seen.clear();
    // Hidden before the component is added, so that the later SetActive(true) is the moment it
    // reports. Switching the panel off must report false at once, as no step runs before the
    // check.
    GameObject& panel = Hidden(engine_->CreateObject("Panel"));
    panel.AddComponent<shopfloor::TouchonUICheck>();
    panel.SetActive(true);
    Steps(1);
    panel.SetActive(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// While furniture is being moved the aim is frozen: the board's button stays although the camera
// has turned to the laptop. When the move ends the aim catches up without a new movement of the
// camera.
TEST_F(LevelManagerTest, AimRestsWhileFurnitureIsMoved) {
    AimAt("Board");
    Steps(3);
    ASSERT_EQ(Shown(), Names{"shopOpenCloseBtn"});
    bool& picked = furniture_->picked;
    picked = true;
    // Switched on by hand so that there is something to put away; the check below fails if the
    // controller leaves one of them up.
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

}  // namespace

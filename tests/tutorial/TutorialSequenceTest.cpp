// The guided first day in the real game scene, played through the interface as a player would:
// at each step the one control that reacts and the objective shown.
#include <gtest/gtest.h>

#include <string>

#include "tests/tutorial/TutorialFixture.h"
#include "platform/LineRenderer.h"
#include "tutorial/PathDrawer.h"

namespace tutorialtest {

// Plays the tutorial from the language panel to the board and checks that the step, the flags and
// the widgets change together. The first two tests walk through the steps in order; the next three
// take the play to the first box and then break into it with a restart, a fall or a destroyed box;
// the last starts with the tutorial already finished. StartFirstRun has to come before the other
// play helpers, since they act on the scene it starts. The box's name is read from the current
// world state, so it must be asked for again once the box has been replaced.
TEST_F(TutorialSequenceTest, TheFirstStepsFollowTheLanguageChoiceAndLookingComesBeforeMoving) {
    StartFirstRun();
    EXPECT_FALSE(Shown("TutorialPanel1")) << "nothing of the tutorial before the language is chosen";

    ASSERT_TRUE(Press("LanguageOk"));
    EXPECT_EQ(Step(), TutorialStep::Intro);
    EXPECT_TRUE(Shown("TutorialPanel1"));
    EXPECT_TRUE(Guide().isTutorial);
    EXPECT_FALSE(Shown("Joystick"));
    StepFor(2.2);
    // The zoom has 2.2 seconds to arrive, and must then stand on its target value.
    EXPECT_FLOAT_EQ(Guide().myCamera->FieldOfView(), Guide().targetFOV);
    EXPECT_TRUE(Shown("Objectiv1"));

    ASSERT_TRUE(Press("Tutorial1Ok"));
    EXPECT_EQ(Step(), TutorialStep::LookAround);
    EXPECT_TRUE(Controller().isTutorail);
    EXPECT_TRUE(Shown("TutorialPanel2"));
    EXPECT_TRUE(Shown("LookArea"));
    EXPECT_FALSE(Shown("Joystick")) << "the stick comes with the move step";

    // Walking (the keys still move the player) does not count before the look step is done.
    ASSERT_EQ(Play("move 0 1 1\nwait 3\n"), 0);
    // The 3 seconds after the walk would also reveal a step that moves on with a delay.
    EXPECT_EQ(Step(), TutorialStep::LookAround);

    ASSERT_EQ(Play("look 40 0\n"), 0);
    ASSERT_TRUE(WaitForStep(TutorialStep::Move, 3));
    EXPECT_TRUE(Shown("TutorialPanel3"));
    EXPECT_TRUE(Shown("HandOnJoystick"));
    EXPECT_TRUE(Shown("Joystick"));
    EXPECT_TRUE(Shown("Objectiv3"));
    EXPECT_FALSE(Shown("TutorialPanel2"));

    // The same kind of move that was ignored above now ends the step.
    ASSERT_EQ(Play("move 0 1 0.3\n"), 0);
    ASSERT_TRUE(WaitForStep(TutorialStep::FirstBox, 4));
    EXPECT_TRUE(Controller().isTutorialCrate);
    // An ASSERT, because the next lines go through the pointer and would crash on null.
    ASSERT_TRUE(Guide().pathDrawer);
    EXPECT_TRUE(Guide().pathDrawer->enabled());
    EXPECT_EQ(Guide().pathDrawer->target.Get(), Guide().target.Get()) << "the line leads to the first box";
}

TEST_F(TutorialSequenceTest, FromTheFirstBoxToTheBoardOnlyTheStepsControlReacts) {
    StartFirstRun();
    PlayToFirstBox();
    const std::string box = BoxName();

    // The board, counter and laptop belong to later steps: aiming at them offers nothing.
    ASSERT_EQ(Play("walk-to LaptopTable\naim LaptopTable\nwait 0.3\n"), 0);
    // Looked at before the pickup, while the step is still FirstBox.
    EXPECT_FALSE(Shown("LaptopBtn"));
    ASSERT_EQ(Play("walk-to Counter\naim Counter\nwait 0.3\n"), 0);
    EXPECT_FALSE(Shown("CheckoutBtn"));

    ASSERT_EQ(Play("walk-to " + box + "\naim " + box + "\nwait 0.3\n"), 0);
    EXPECT_TRUE(Shown("PickUpBtn"));
    EXPECT_TRUE(Shown("TutorialPanel4"));
    EXPECT_TRUE(Shown("Objectiv4"));

    ASSERT_EQ(Play("press PickUpBtn\nwait 0.1\n"), 0);
    // Read 0.1 seconds after the press, so the step changes with the pickup; the objective follows
    // within the next 3.5 seconds.
    EXPECT_EQ(Step(), TutorialStep::Stocking);
    EXPECT_TRUE(Controller().noTrashDuringTutorial);
    StepFor(3.5);
    EXPECT_TRUE(Shown("Objectiv5"));
    EXPECT_FALSE(Shown("ThrowBtn")) << "no throwing during the tutorial";

    // Trashing the full box while carrying it does nothing.
    ASSERT_EQ(Play("walk-to TrashCan\naim TrashCan\nwait 0.3\npress TrashBtn\nwait 1.5\n"), 0);
    // The press on TrashBtn itself went through, as Play returned 0. What counts is that it had no
    // effect: the box is still held and the step is the same.
    EXPECT_EQ(Play("expect world boxes.name=" + box + ".held true\n"), 0);
    EXPECT_EQ(Step(), TutorialStep::Stocking);

    ASSERT_EQ(Play("walk-to MetalRackRow3\naim MetalRackRow3\nwait 0.5\npress PlaceBtn\nwait 0.2\n"), 0);
    // Either is enough to keep the view still: the look area hidden or its canvas switched off.
    EXPECT_FALSE(Shown("LookArea") && Controller().cf2Canvas->enabled())
        << "the view stays on the row while the box is unpacked";
    // One unit is placed already, so 11 more presses make the 12 that empty the box.
    ASSERT_EQ(Play("repeat 11\npress PlaceBtn\nwait 0.2\nend\nwait 1.3\n"), 0);
    EXPECT_EQ(Step(), TutorialStep::Pricing);
    EXPECT_FALSE(Controller().isTutorialCrate);
    EXPECT_TRUE(Shown("ConfirmButton")) << "the price panel opens by itself";

    ASSERT_EQ(Play("press ConfirmButton\nwait 0.1\n"), 0);
    EXPECT_EQ(Step(), TutorialStep::Trash);
    EXPECT_TRUE(Controller().isTutorialTrash);
    // Raised at the pickup and lowered by the price's confirmation. From here the same TrashBtn
    // that did nothing before takes the box and moves the step on.
    EXPECT_FALSE(Controller().noTrashDuringTutorial);
    EXPECT_EQ(Guide().target.Get(), Controller().tashPoint.Get()) << "the view turns to the trash can";
    StepFor(3.5);
    EXPECT_TRUE(Shown("Objectiv6"));
    EXPECT_TRUE(Guide().trashArrow->ActiveSelf());

    ASSERT_EQ(Play("walk-to TrashCan\naim TrashCan\nwait 0.3\n"), 0);
    EXPECT_TRUE(Shown("TutorialPanel6"));
    ASSERT_EQ(Play("press TrashBtn\nwait 1.5\n"), 0);
    EXPECT_EQ(Step(), TutorialStep::Board);
    EXPECT_TRUE(Controller().isTutorialBoard);
    EXPECT_FALSE(Controller().isTutorialTrash);
    EXPECT_TRUE(Guide().boardArrow->ActiveSelf());
    EXPECT_FALSE(Guide().trashArrow->ActiveSelf());
    EXPECT_FALSE(Guide().pathDrawer->enabled());
    StepFor(3.5);
    EXPECT_TRUE(Shown("Objectiv8"));
}

TEST_F(TutorialSequenceTest, ARestartBeforeTheEndBeginsTheTutorialAgainOnAFreshSave) {
    StartFirstRun();
    PlayToFirstBox();
    const std::string box = BoxName();
    // Stops after 3 of the 12 units, so the shelf and the box in hand both hold something for the
    // restart to undo.
    ASSERT_EQ(Play("walk-to " + box + "\naim " + box + "\nwait 0.3\npress PickUpBtn\nwait 3.5\n"
                   "walk-to MetalRackRow3\naim MetalRackRow3\nwait 0.5\nrepeat 3\npress PlaceBtn\nwait 0.2\nend\n"),
              0);
    ASSERT_EQ(Step(), TutorialStep::Stocking);
    // Without this the count of 0 after the restart could not be told from units that were never
    // placed.
    EXPECT_EQ(Play("expect world shelves.key=2243.count 3\n"), 0);

    Close();  // the app is closed mid-way
    StartFirstRun();
    EXPECT_EQ(Step(), TutorialStep::Language);
    EXPECT_FALSE(Prefs().HasKey(Tutorial::kDoneKey));
    // Cash, shelf and box are read before any further play, so they show what the start itself set
    // up.
    EXPECT_EQ(Play("expect world cash 40.00\nexpect world shelves.key=2243.count 0\n"
                   "expect world boxes.name=" + box + ".held false\n"),
              0)
        << "the stocked units and the taken box are back as on a first start";
    PlayToFirstBox();
    EXPECT_TRUE(Controller().isTutorialCrate);
}

TEST_F(TutorialSequenceTest, AFirstBoxThatFallsOffTheFloorIsPutBack) {
    StartFirstRun();
    PlayToFirstBox();
    // While the step is FirstBox, the guide's target is the box to fetch.
    platform::GameObject* box = Guide().target.Get();
    ASSERT_NE(box, nullptr);
    const platform::Vector3 start = box->Position();
    // x and z stay as they were, so the height alone marks the box as lost.
    box->SetPosition({start.x, -10, start.z});
    StepFor(0.2);
    EXPECT_GT(box->Position().y, Tutorial::kLostBoxHeight);
}

TEST_F(TutorialSequenceTest, AFirstBoxThatGoesAwayIsReplacedByAnotherOneInTheStore) {
    StartFirstRun();
    PlayToFirstBox();
    platform::GameObject* box = Guide().target.Get();
    ASSERT_NE(box, nullptr);
    // Copied now, because box must not be used after the Destroy below.
    const std::string gone = box->name;
    harness->engine().Destroy(box);
    StepFor(0.2);
    const std::string next = BoxName();
    EXPECT_FALSE(next.empty());
    EXPECT_NE(next, gone);
    // A new name alone is not enough: the other box must also be one that can be picked up and
    // that moves the step on.
    ASSERT_EQ(Play("walk-to " + next + "\naim " + next + "\nwait 0.3\npress PickUpBtn\nwait 0.1\n"), 0);
    EXPECT_EQ(Step(), TutorialStep::Stocking);
}

TEST_F(TutorialSequenceTest, AFinishedTutorialNeverRunsAgain) {
    // Seeded before the scene starts, so the start already finds a finished tutorial.
    SeedReturningPlayer(120);
    StartGameScene();
    StepFor(1);
    EXPECT_EQ(Step(), TutorialStep::Off);
    EXPECT_FALSE(Controller().isTutorail);
    EXPECT_FALSE(Shown("TutorialPanel1"));
    EXPECT_FALSE(Shown("TutorialObjectives"));
}

}  // namespace tutorialtest

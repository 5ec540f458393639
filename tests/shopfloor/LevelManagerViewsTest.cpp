// The counter and cotton candy views: the camera moves there and back, and when they are refused.
#include <gtest/gtest.h>

#include "tests/shopfloor/LevelManagerFixture.h"

using namespace lmtest;

namespace {

// Runs one script over both views: enter, sample the camera on its way, arrive, wait for the
// return button, leave, then compare with the state noted before entering. The waits follow the
// timing of the move: the camera is still travelling after 0.5 s, stands on the pose after 1.1 s,
// and the return button is there after 1.6 s.
TEST_F(LevelManagerTest, ViewsMoveTheCameraAndGiveEverythingBack) {
    // Pointers to members let one loop body drive either view. pose is a member of the fixture and
    // is read through this; the other pointers are applied to lm_.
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

        std::invoke(v.enter, *lm_);
        EXPECT_TRUE(lm_->*v.flag);
        EXPECT_FALSE(lm_->cf2Canvas->enabled());
        EXPECT_FALSE(fps_->enabled());
        EXPECT_FALSE(lm_->shopBtn->ActiveSelf());
        EXPECT_EQ(camera_->FieldOfView(), 52);
        Seconds(0.5);
        // Halfway the camera must be at neither end, which rules out both a jump to the pose and a
        // move that has not begun.
        EXPECT_NE(eye.Position(), startPosition);
        EXPECT_NE(eye.Position(), pose.Position());
        Seconds(0.6);
        EXPECT_EQ(eye.Position(), pose.Position());
        EXPECT_FALSE(lm_->cf2Canvas->enabled());
        Seconds(0.5);
        EXPECT_TRUE(back.ActiveSelf());
        if (v.flag == &LevelManager::inCheckout) {
            EXPECT_TRUE(checkout_->canCheckOut);
        }

        std::invoke(v.leave, *lm_);
        // The field of view returns with the call itself, before any time passes; the rest is
        // checked after the camera has had 1.2 s to travel.
        EXPECT_EQ(camera_->FieldOfView(), 60);
        Seconds(1.2);
        EXPECT_FALSE(lm_->*v.flag);
        EXPECT_FALSE(checkout_->canCheckOut);
        EXPECT_FALSE(back.ActiveSelf());
        EXPECT_TRUE(lm_->cf2Canvas->enabled());
        EXPECT_TRUE(fps_->enabled());
        EXPECT_TRUE(lm_->shopBtn->ActiveSelf());
        // x and z may differ by a rounding error, but the local height must equal
        // cameraLocalHeight exactly, so the return has to end by setting it.
        EXPECT_NEAR(eye.Position().x, startPosition.x, 1e-4);
        EXPECT_NEAR(eye.Position().z, startPosition.z, 1e-4);
        EXPECT_EQ(eye.localPosition.y, lm_->cameraLocalHeight);
        const Quaternion r = eye.Rotation();
        // A quaternion and its negative describe the same rotation, so the components cannot be
        // compared one by one. The absolute dot product of two unit quaternions is 1 exactly when
        // the rotations agree.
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
        {"counter with a box in hand", [](LevelManagerTest& t) { t.HoldTeddies(true); },
         &LevelManager::IntreactWithCheckout, ""},
        {"counter in the tutorial without its arrow", [](LevelManagerTest& t) { t.lm_->isTutorail = true; },
         &LevelManager::IntreactWithCheckout, ""},
        {"counter without its camera pose", [](LevelManagerTest& t) { t.lm_->checkoutCamera = nullptr; },
         &LevelManager::IntreactWithCheckout, ""},
        {"locked cart", [](LevelManagerTest& t) { t.cottonCandy_->unlocked = false; },
         &LevelManager::IntreactWithCottonCandy, "cart unlock panel"},
        {"cart without bottles", [](LevelManagerTest& t) { t.cottonCandy_->bottles = 0; },
         &LevelManager::IntreactWithCottonCandy, "no bottles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one fixture, so each first undoes what an earlier one arranged. Otherwise
        // the null camera pose or the locked cart would carry over and refuse a later row for the
        // wrong reason. A new row that changes other state needs its reset here.
        ClearTold();
        EmptyHands();
        lm_->isTutorail = false;
        lm_->checkoutCamera = checkoutPose_;
        cottonCandy_->unlocked = true;
        cottonCandy_->bottles = 3;
        c.arrange(*this);
        const Vector3 before = camera_->gameObject().Position();
        std::invoke(c.enter, *lm_);
        Seconds(1.2);
        EXPECT_FALSE(lm_->inCheckout);
        EXPECT_FALSE(lm_->atCottonCandy);
        EXPECT_EQ(camera_->gameObject().Position(), before);
        EXPECT_TRUE(lm_->cf2Canvas->enabled());
        EXPECT_EQ(Told(), *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    }
}

TEST_F(LevelManagerTest, TutorialCounterIsLeftOnlyAfterItsCheckouts) {
    lm_->isTutorail = true;
    lm_->isTutorialChecOut = true;
    tutorial_->counterArrow = true;
    lm_->IntreactWithCheckout();
    EXPECT_TRUE(lm_->isTutorial2Customer);
    Seconds(2);
    // Two tutorial checkouts are not enough: no way back yet.
    EXPECT_FALSE(lm_->returnCheckOutBtn->ActiveSelf());
    // Calling the leave method directly, without the button, must not get round the condition
    // either: the view is still open 1.2 s later.
    lm_->ReturntWithCheckout();
    Seconds(1.2);
    EXPECT_TRUE(lm_->inCheckout);

    // Both conditions are met together here, so this part shows that leaving works with the two of
    // them, not which one was holding it back.
    checkout_->tutorialCheckouts = 3;
    lm_->leavecheckouttutorial = true;
    lm_->ReturntWithCheckout();
    Seconds(1.2);
    EXPECT_FALSE(lm_->inCheckout);
    EXPECT_FALSE(lm_->isTutorialChecOut);
    EXPECT_TRUE(lm_->isTutorialLaptop);
    // The tutorial keeps the shop button hidden.
    EXPECT_FALSE(lm_->shopBtn->ActiveSelf());
}

// The view is entered straight after the level starts, and the wait of 1.2 s runs past the look at
// the controls one second in. That look must not switch the canvas and the player controller back
// on while the view is open.
TEST_F(LevelManagerTest, StartsSecondLookAtTheControlsLeavesAViewAlone) {
    lm_->StartLevel();
    lm_->IntreactWithCheckout();
    Seconds(1.2);
    EXPECT_TRUE(lm_->inCheckout);
    EXPECT_FALSE(lm_->cf2Canvas->enabled());
    EXPECT_FALSE(fps_->enabled());
}

TEST_F(LevelManagerTest, CounterViewTellsWhyNoCustomerComes) {
    // References, so that each row below writes straight into the clock and queue objects the
    // level manager is tested against.
    bool& open = clock_->open;
    int& inside = queue_->inside;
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
        ClearTold();
        open = c.open;
        inside = c.inside;
        // The shelves are emptied for good and nothing restocks them, so the row without goods has
        // to stay last. TakeTopUnit returns null on an empty shelf, which ends the inner loop.
        if (!c.goods)
            for (ShelfDetails* s : {plushStocked_, rackStocked_})
                while (GameObject* unit = s->TakeTopUnit()) engine_->Destroy(unit);
        lm_->IntreactWithCheckout();
        EXPECT_EQ(Told(), c.calls);
        // A first day's objective: customers served out of five.
        EXPECT_TRUE(game_->dealWithCustomer->ActiveSelf());
        EXPECT_EQ(game_->dealWithCustomerText->text, "3 / 5 ");
        Seconds(1.6);
        lm_->ReturntWithCheckout();
        Seconds(1.2);
        // Fatal, because a view still open would make the next row's entry meaningless.
        ASSERT_FALSE(lm_->inCheckout);
    }
}

}  // namespace

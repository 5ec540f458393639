// The box in hand, the shelves' price panel and the timed warnings, through the real hands.
#include <gtest/gtest.h>

#include "tests/shopfloor/LevelManagerFixture.h"

using namespace lmtest;

namespace {

// The calls made while "first" is up neither replace its text nor restart its clock. The steps add
// up to 1 + 50 + 1 + 55 = 107, or 2.14 s, just past the two seconds; a clock restarted by "second"
// would still have the panel up.
TEST_F(LevelManagerTest, TimedWarningsShowForTwoSecondsAndDropOverlaps) {
    lm_->ShowWarning("first");
    Steps(1);
    EXPECT_TRUE(lm_->warningMsgPanel1->ActiveSelf());
    Seconds(1);
    // HideWarning1 shows a warning too, on warningMsgPanel2, whatever its name says. A warning
    // that is already up blocks this call and the next.
    lm_->ShowWarning("second");
    lm_->HideWarning1();
    Steps(1);
    EXPECT_EQ(lm_->warningMsg1->text, "first");
    EXPECT_FALSE(lm_->warningMsgPanel2->ActiveSelf());
    Seconds(1.1);
    EXPECT_FALSE(lm_->warningMsgPanel1->ActiveSelf());
    EXPECT_FALSE(lm_->isActive);

    // The same call works now that isActive is false again, so the overlap alone made it fail
    // before.
    lm_->HideWarning1();
    Steps(1);
    EXPECT_TRUE(lm_->warningMsgPanel2->ActiveSelf());
    Seconds(2.1);
    EXPECT_FALSE(lm_->warningMsgPanel2->ActiveSelf());

    // The aimed warning goes as soon as the aim leaves the shelf.
    HoldTeddies(false);
    AimAt(*plushEmpty_);
    Steps(3);
    EXPECT_TRUE(lm_->warningMsgPanel->ActiveSelf());
    // Two steps are 0.04 s, far below the two seconds of a timed warning, so only the lost aim can
    // have hidden this panel.
    AimAt(kNowhere);
    Steps(2);
    EXPECT_FALSE(lm_->warningMsgPanel->ActiveSelf());
}

TEST_F(LevelManagerTest, SetPriceOpensTheAimedShelfsPanelAndConfirmGivesTheViewBack) {
    AimAt(*plushStocked_);
    Steps(3);
    ASSERT_TRUE(lm_->setPriceBtn->ActiveSelf());
    // SetPrice works on the shelf that the aim has selected, so the steps above must come first.
    // The button and the touch canvas go off within the call itself, without a further step.
    lm_->SetPrice();
    EXPECT_TRUE(plushStocked_->setPriceElement->gameObject().ActiveSelf());
    EXPECT_FALSE(lm_->setPriceBtn->ActiveSelf());
    EXPECT_FALSE(lm_->cf2Canvas->enabled());
    // The priced shelf is no target while its panel is open.
    Steps(3);
    EXPECT_FALSE(lm_->setPriceBtn->ActiveSelf());

    // The shelf's panel confirms the price through the controller's published instance.
    currency_->energyTotal = 1000;
    plushStocked_->setPriceElement->ReturnSetPrice();
    EXPECT_TRUE(lm_->cf2Canvas->enabled());
    EXPECT_EQ(lm_->SelectedShelfDetails.Get(), nullptr);
}

TEST_F(LevelManagerTest, AnOpenPricePanelStopsTheAimTheWalkAndASecondPanel) {
    AimAt(*plushStocked_);
    Steps(3);
    lm_->SetPrice();
    ASSERT_TRUE(plushStocked_->setPriceElement->gameObject().ActiveSelf());

    // Turned to another stocked shelf: no target, no button, nothing placed or priced there.
    AimAt(*rackStocked_);
    Steps(3);
    EXPECT_TRUE(Shown().empty()) << "the aim rests while the panel is open";
    EXPECT_NE(lm_->SelectedShelfDetails.Get(), rackStocked_);
    lm_->SelectedShelfDetails = rackStocked_;  // as a press of a button still on screen would
    // The resting aim did not select this shelf, so the selection was forced. What refuses here is
    // SetPrice itself, because another panel is already open.
    lm_->SetPrice();
    EXPECT_FALSE(rackStocked_->setPriceElement->gameObject().ActiveSelf()) << "no panel over the open one";

    // The keys walk and the mouse turns nothing.
    platform::Input& input = *platform::Input::Current();
    // Position and yaw are taken after the panel has opened and compared exactly, so even one step
    // of walking or turning would show.
    const Vector3 before = fps_->gameObject().Position();
    const float yaw = fps_->Yaw();
    // The key stays down until after the confirm. The movement checked at the end thus comes from
    // the same press that did nothing while the panel was open.
    input.KeyDown("w");
    // A turn needs a change between two mouse positions. This one sets the start; the next, a step
    // later, is a move of 400 by 200 that live controls would turn into yaw.
    input.SetMousePosition({100, 100});
    Steps(1);
    input.SetMousePosition({500, 300});
    Seconds(0.5);
    EXPECT_EQ(fps_->gameObject().Position(), before);
    EXPECT_EQ(fps_->Yaw(), yaw);

    // Confirmed, the player walks and aims again.
    currency_->energyTotal = 1000;
    plushStocked_->setPriceElement->ReturnSetPrice();
    Seconds(0.5);
    input.KeyUp("w");
    EXPECT_NE(fps_->gameObject().Position(), before);
}

// The counts carry the proof: of three units one is placed, which leaves 2 in the box and 1 on the
// shelf, and the refused try at the rack leaves the box at 2 and the rack at its 1.
TEST_F(LevelManagerBoxTest, BoxIsPickedUpOpenedAndUnpackedOntoTheMatchingShelfOnly) {
    InteractableObject& box = NewBox(itemsName::Teddy_Bears, 3, 3);
    PickUp(box);
    EXPECT_TRUE(box.isopen) << "a closed box opens in the hands";
    EXPECT_TRUE(boxCamera_->enabled());
    lm_->Close();
    EXPECT_FALSE(box.isopen);
    EXPECT_TRUE(lm_->openbtn->ActiveSelf());

    // The shelf fits the goods, so the closed box is the only reason to refuse. Opening it without
    // moving the aim is enough to bring the place button.
    Aim(*plushEmpty_);
    EXPECT_EQ(lm_->warningMsg->text, LevelManager::kBoxClosed);
    EXPECT_FALSE(lm_->placeBtn->ActiveSelf());
    lm_->Open();
    Steps(2);
    EXPECT_TRUE(box.isopen);
    EXPECT_FALSE(lm_->openbtn->ActiveSelf());
    EXPECT_TRUE(lm_->closebtn->ActiveSelf());
    ASSERT_TRUE(lm_->placeBtn->ActiveSelf());

    // The pointer is taken before Place, because afterwards this unit is no longer in the box to
    // be found.
    GameObject* unit = Goods(box).FirstUnit();
    lm_->Place();
    EXPECT_EQ(plushEmpty_->shelfData.ItemCount, 1);
    EXPECT_EQ(Goods(box).itemCount, 2);
    // The unit gets its new parent at once but still has to travel, so its position and layer are
    // read only after 0.6 s.
    ASSERT_EQ(unit->Parent(), plushEmpty_->selectedGrid->Child(0));
    Seconds(0.6);
    EXPECT_EQ(unit->localPosition, Vector3::Zero()) << "the unit has landed in its slot";
    EXPECT_EQ(unit->layer, kRackLayer);

    Aim(*rackStocked_);
    EXPECT_EQ(lm_->warningMsg->text, LevelManager::kWrongRack);
    EXPECT_EQ(rackStocked_->HitBox->color, LevelManager::kWrong);
    // A press on the wrong fixture repeats the aimed message as a timed one on warningMsgPanel1,
    // and moves nothing.
    lm_->Place();
    EXPECT_TRUE(lm_->warningMsgPanel1->ActiveSelf());
    EXPECT_EQ(lm_->warningMsg1->text, LevelManager::kWrongRack);
    EXPECT_EQ(Goods(box).itemCount, 2);
    EXPECT_EQ(rackStocked_->shelfData.ItemCount, 1);
}

// The box holds three units, as many as the shelf has slots. The tap places one, the repeats at
// 0.5 and 1.0 s place the others, and the repeat at 1.5 s meets an empty box and raises the
// message.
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
    // Read after the step in which the hold is first seen, since the half seconds count from
    // there; read before it, the first gap would be one step longer.
    const double pressed = engine_->time.fixedTime;
    std::vector<double> placedAt;
    int count = plushEmpty_->shelfData.ItemCount;
    ASSERT_EQ(count, 1);
    // Two repeats empty the box; the third finds it empty.
    for (int i = 0; i < static_cast<int>(1.6 / kStep); ++i) {
        Steps(1);
        // A changed count marks the step of a placement, so each time is exact to one physics
        // step.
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

// A stored key, "p1" plus the product's name, decides whether the panel opens. The first teddy box
// leaves p1Teddy_Bears behind, so the second box stays quiet, while the beanies have a key of
// their own.
TEST_F(LevelManagerBoxTest, PricePanelOpensOncePerProductAfterItsFirstBoxIsEmptied) {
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
        // Places all units but the last: one for a box of two, none for a box of one.
        for (int i = 1; i < c.units; ++i) {
            lm_->Place();
            Seconds(1.2);
            EXPECT_FALSE(PanelOpen(*c.shelf)) << "the box still holds a unit";
        }
        lm_->Place();
        ASSERT_EQ(Goods(box).itemCount, 0);
        Seconds(1.2);
        EXPECT_EQ(PanelOpen(*c.shelf), c.opens);
        EXPECT_EQ(lm_->cf2Canvas->enabled(), !c.opens);
        if (c.opens) {
            // An open panel stops the aim, so it has to be confirmed before the trash can become
            // the target below.
            c.shelf->setPriceElement->ReturnSetPrice();
            ASSERT_FALSE(PanelOpen(*c.shelf));
        }
        EXPECT_TRUE(platform::Prefs::Current().HasKey("p1" + std::string(core::ItemsNameText(c.product))));
        AimAt("Trash");
        Steps(3);
        // The emptied box is still in hand and would stand in the way of the next round's pick-up.
        lm_->TrashObject();
        Seconds(1.2);
        ASSERT_TRUE(lm_->HandsEmpty());
    }
}

// The shelf holds three units and the box takes two, so three calls move two, the third is refused
// and one unit stays on the shelf.
TEST_F(LevelManagerBoxTest, UnitsComeBackFromTheShelfUntilTheBoxIsFull) {
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(
            plushStocked_->PlaceUnit(Unit(itemsName::Teddy_Bears), Item(itemsName::Teddy_Bears)).Placed());
    InteractableObject& box = NewBox(itemsName::Teddy_Bears, 0, 2);
    PickUp(box);
    Aim(*plushStocked_);
    ASSERT_TRUE(lm_->returnPlacementBtn->ActiveSelf());
    // Slots fill from index 0, so the last slot holds the unit placed last. The pointer is taken
    // now because the unit leaves the slot below.
    GameObject* top = plushStocked_->selectedGrid->Child(kPlushSlots - 1)->Child(0);
    for (int i = 0; i < 3; ++i) lm_->ReturnPlacement();
    EXPECT_EQ(top->Parent(), &Goods(box).gameObject()) << "the highest unit comes first";
    EXPECT_EQ(Goods(box).itemCount, 2) << "no more than the box takes";
    EXPECT_EQ(plushStocked_->shelfData.ItemCount, 1);
    Seconds(0.5);
    for (GameObject* unit : Goods(box).gameObject().Children()) {
        EXPECT_EQ(unit->layer, kBoxUnitLayer);
        EXPECT_EQ(unit->localPosition, Goods(box)._GridLayout3D->SlotPosition(unit->SiblingIndex()));
    }
}

TEST_F(LevelManagerBoxTest, ThrownBoxFliesAlongTheAimAndComesToRestOnTheFloor) {
    InteractableObject& box = NewBox(itemsName::Teddy_Bears, 2, 2);
    PickUp(box);
    AimAt(kBoxX);
    Steps(3);
    const Vector3 start = box.gameObject().Position();
    lm_->ThrowObject();
    EXPECT_TRUE(lm_->HandsEmpty());
    EXPECT_FALSE(boxCamera_->enabled());
    EXPECT_FALSE(lm_->throwBtn->ActiveSelf());
    Seconds(4);
    const Vector3 rest = box.gameObject().Position();
    // A box that was merely dropped would also end up on the floor; the distance along z is what
    // shows a throw.
    EXPECT_GT(rest.z, start.z + 2);
    EXPECT_NEAR(rest.x, start.x, 0.5f);
    EXPECT_NEAR(rest.y, 0.05f, 0.05f) << "lying on the floor";
    EXPECT_EQ(Goods(box).itemCount, 2);
    // On the first level the player is sent on to the counter.
    EXPECT_EQ(Hints().count(static_cast<int>(LevelManager::TutorialHint::GoToCounter)), 1u);
}

TEST_F(LevelManagerBoxTest, TrashedBoxWithGoodsWarnsAndLosesThem) {
    InteractableObject& box = NewBox(itemsName::Teddy_Bears, 2, 2);
    // A Ref turns false once its object is destroyed, which a raw pointer could not tell.
    platform::Ref<GameObject> object = &box.gameObject();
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
    // Together with the 1.2 s above this makes 2.2 s, past the two seconds of the warning.
    Seconds(1);
    EXPECT_FALSE(lm_->warningMsgPanel2->ActiveSelf());
}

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
    bool& moving = furniture_->picked;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each refused action switches this camera off, so it goes on again for every case;
        // otherwise the check below would pass from the second case on without proving anything.
        boxCamera_->SetEnabled(true);
        AimAt(c.aim);
        Steps(3);
        // The blocks are set after the aim has settled, so the target is chosen as usual and only
        // the action itself meets them.
        lm_->noTrashDuringTutorial = c.tutorialBlock;
        moving = c.furnitureMoved;
        std::invoke(c.op, *lm_);
        Seconds(1.2);
        EXPECT_EQ(lm_->Carried().object, &box.gameObject());
        EXPECT_EQ(Goods(box).itemCount, 2);
        EXPECT_FALSE(boxCamera_->enabled()) << "the box camera goes off either way";
        moving = false;
        lm_->noTrashDuringTutorial = false;
    }
}

TEST_F(LevelManagerBoxTest, HandsThatAreGoneLeaveTheControllerWithEmptyHands) {
    InteractableObject& box = NewBox(itemsName::Teddy_Bears, 2, 2);
    PickUp(box);
    Aim(*plushEmpty_);
    ASSERT_TRUE(lm_->placeBtn->ActiveSelf());
    // Only the hands component is destroyed. The calls below are made directly, as late presses
    // would be, and must do nothing.
    engine_->Destroy(hands_);
    Steps(3);
    EXPECT_TRUE(lm_->HandsEmpty());
    EXPECT_FALSE(lm_->placeBtn->ActiveSelf());
    lm_->OnPointerDown();
    lm_->Place();
    lm_->ReturnPlacement();
    // Longer than the half second between repeats, so a hold started by OnPointerDown would have
    // placed a unit by now.
    Seconds(0.6);
    EXPECT_EQ(plushEmpty_->shelfData.ItemCount, 0);
}

}  // namespace

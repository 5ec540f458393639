// Boxes in the player's hands: units onto shelves and back, the first emptied
// box opening the price panel, throwing and trashing, and the clean-ups that
// remove boxes at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Layers.h"
#include "platform/Outline.h"
#include "platform/PhysicsWorld.h"
#include "platform/Rigidbody.h"
#include "platform/Text.h"
#include "platform/TweenSystem.h"
#include "shopfloor/BoxDetailsGUI.h"
#include "shopfloor/CheckIsDestoy.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/GridLayout3D.h"
#include "shopfloor/Interact.h"
#include "shopfloor/InteractableObject.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/ObjectCountinBox.h"
#include "tests/shopfloor/ShopfloorFixture.h"

namespace {

using namespace shelftest;
using platform::Prefs;
using platform::Ref;
using platform::Vector3;
using shopfloor::GrabItem;
using shopfloor::InteractableObject;
using shopfloor::ObjectCountinBox;
using shopfloor::ShelfDetails;
using shopfloor::ShelfRefusal;

constexpr const char* kBoxTemplate = "TestBox";
// SetUp binds these two numbers to the layer names GrabItem declares. The tests then compare a
// unit's layer with them: the first after a flight onto a shelf, the second after a flight back
// into the box.
constexpr int kRackLayer = 9;
constexpr int kBoxUnitLayer = 14;

// Adds the player's hands and the interaction controller to the base fixture. A typical test makes
// a shelf and a box, runs a Frame so that the box gets its units, picks the box up and then calls
// GrabItem directly. Input and camera are needed only where a test builds them itself.
class BoxTest : public ShopfloorTest {
protected:
    // The base set-up comes first because Scene() needs the engine and the canvas. The layers are
    // named before the hands exist. A failed assertion here makes gtest skip the test body.
    void SetUp() override {
        ShopfloorTest::SetUp();
        ASSERT_TRUE(platform::Layers::SetName(kRackLayer, GrabItem::kRackLayer));
        ASSERT_TRUE(platform::Layers::SetName(kBoxUnitLayer, GrabItem::kBoxUnitLayer));
        Scene();
    }
    // Layer names are set through static calls and so are shared by the whole process. Without the
    // reset they would carry over into the next test.
    void TearDown() override {
        ShopfloorTest::TearDown();
        platform::Layers::ResetNames();
    }

    // What every run of the store has besides the harness's systems: a floor, the player's
    // hands.
    void Scene() {
        // The root carries collider, body, outline and box component, while a child object holds
        // the units together with their counter and grid. Product, count and capacity are left
        // open here: Box() fills them in for each instance, and a box that never gets a product
        // removes itself.
        engine_->RegisterTemplate(kBoxTemplate, [](GameObject& root) {
            auto& shape = root.AddComponent<platform::BoxCollider>(Vector3{}, Vector3{0.5f, 0.4f, 0.5f});
            root.AddComponent<platform::Rigidbody>();
            auto& outline = root.AddComponent<platform::Outline>();
            auto& box = root.AddComponent<InteractableObject>();
            box.collider = &shape;
            box.highlighteffect = &outline;
            GameObject& inside = root.engine().CreateObject("Goods", &root);
            auto& goods = inside.AddComponent<ObjectCountinBox>();
            auto& grid = inside.AddComponent<shopfloor::GridLayout3D>();
            grid.spacing = {0.1f, 0.1f, 0.1f};
            goods._GridLayout3D = &grid;
            goods.myRotaion = {0, 90, 0};
            goods.scale = {0.5f, 0.5f, 0.5f};
            box.objectCountinBox = &goods;
        });
        GameObject& floor = engine_->CreateObject("Floor");
        floor.AddComponent<platform::BoxCollider>(Vector3{}, Vector3{400, 0.2f, 400});

        GameObject& player = engine_->CreateObject("Player");
        player.localPosition = {0, 1.5f, 0};
        GameObject& hand = engine_->CreateObject("Hand", &player);
        GameObject& hold = engine_->CreateObject("Hold", &hand);
        // Hold hangs under the hand and the hand under the player, so a held box moves with the
        // player, 0.6 in front of the hand.
        hold.localPosition = {0, 0, 0.6f};
        hands_ = &player.AddComponent<GrabItem>();
        hands_->hand = &hand;
        hands_->locationForItemInhand = &hold;
        hands_->throwBtn = &engine_->CreateObject("ThrowBtn");
        hands_->openbtn = &engine_->CreateObject("OpenBtn");
        hands_->closebtn = &engine_->CreateObject("CloseBtn");
        // The interaction controller the hands call back: its warning panels and price panel.
        controller_ = &engine_->CreateObject("Controller").AddComponent<shopfloor::LevelManager>();
        controller_->warningMsgPanel1 = &engine_->CreateObject("Warning", canvas_);
        // Both warning panels start hidden, so a panel found active later means that a warning was
        // raised.
        controller_->warningMsgPanel1->SetActive(false);
        controller_->warningMsg1 = &controller_->warningMsgPanel1->AddComponent<platform::Text>();
        controller_->warningMsgPanel2 = &engine_->CreateObject("GoodsLost", canvas_);
        controller_->warningMsgPanel2->SetActive(false);
        // A device that has run the version which sorted out old boxes; the clean-up test clears it.
        Prefs::Current().SetInt(InteractableObject::kLegacyKey, 1);
    }

    // The goods are described after Instantiate but before the next Frame, in which the counter
    // makes the units. Callers therefore run a Frame before they touch the units. Count and
    // capacity are passed on unchecked, which lets a test ask for a negative count. The returned
    // reference is dead once the box is destroyed, so tests that outlive their box keep a Ref.
    InteractableObject& Box(itemsName product, int units, int capacity, Vector3 at = {0, 0.3f, 2}) {
        GameObject* object = engine_->Instantiate(kBoxTemplate, at, platform::Quaternion::Identity());
        auto* box = object->GetComponent<InteractableObject>();
        box->objectCountinBox->itemDataList = &Item(product);
        box->objectCountinBox->itemCount = units;
        box->objectCountinBox->maxCount = capacity;
        return *box;
    }
    // The player aims at the box and presses the pick-up button; the box reaches
    // the hands.
    void PickUp(InteractableObject& box) {
        // A pick-up shortly after another one is refused, so the wait is cleared first; otherwise
        // the second PickUp of a test could fail for a reason it is not about.
        hands_->ClearCooltime();
        box.isSelected = true;
        // A failed assertion leaves only this helper, not the test that called it, so later
        // failures in the same test may just follow from this one.
        ASSERT_TRUE(box.Interact());
        RunFor(0.6);
        ASSERT_TRUE(hands_->itemIsInHand);
    }
    ObjectCountinBox& Goods(InteractableObject& box) { return *box.objectCountinBox; }

    // The timed warning the controller shows ("" for none). Taking it clears the panels, as
    // switching the controller off does, so the next warning shows.
    std::string TakeWarning() {
        // The text is read before the controller is switched off, because switching it off hides
        // the panel.
        std::string shown = controller_->warningMsgPanel1->ActiveSelf() ? controller_->warningMsg1->text : "";
        controller_->gameObject().SetActive(false);
        controller_->gameObject().SetActive(true);
        return shown;
    }
    // This only looks and clears nothing. A test that checks it for several boxes has to call
    // TakeWarning() in between.
    bool GoodsLostWarningShown() const { return controller_->warningMsgPanel2->ActiveSelf(); }
    // The price panel the controller opened for the shelf (and the shelf it holds as selected).
    bool PricePanelOpen(const ShelfDetails& shelf) const {
        // Both parts must hold: the shelf's own price element is showing, and the controller has
        // this very shelf selected. That is how a test with two shelves tells which one the panel
        // was opened for.
        return shelf.setPriceElement->gameObject().ActiveSelf() &&
               controller_->SelectedShelfDetails.Get() == &shelf;
    }
    // Resets by hand exactly the two things PricePanelOpen() looks at, so that a later check sees
    // a new opening and not the old one.
    void ClosePricePanel(ShelfDetails& shelf) {
        shelf.setPriceElement->gameObject().SetActive(false);
        controller_->SelectedShelfDetails = nullptr;
    }

    // Neither pointer owns anything; the components belong to the engine's objects. Scene() sets
    // both anew, which is why it has to run again after a Restart().
    GrabItem* hands_ = nullptr;
    shopfloor::LevelManager* controller_ = nullptr;
};

// Checks both directions of the counter: at start the number makes the units, so 3 gives three
// children, and from then on the children make the number, so destroying one brings it to 2.
TEST_F(BoxTest, GoodsCounterMakesItsUnitsAndFollowsItsChildren) {
    InteractableObject& box = Box(itemsName::Teddy_Bears, 3, 4);
    Frame();
    ObjectCountinBox& goods = Goods(box);
    ASSERT_EQ(goods.gameObject().ChildCount(), 3u);
    for (GameObject* unit : goods.gameObject().Children()) {
        auto* detail = unit->GetComponent<shopfloor::ItemDetail>();
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->ItemData, &Item(itemsName::Teddy_Bears));
        EXPECT_EQ(unit->localScale, goods.scale);
    }
    EXPECT_EQ(box.gameObject().tag, InteractableObject::kTag);
    EXPECT_EQ(box.gameObject().layer, InteractableObject::kLayer);
    EXPECT_FALSE(box.highlighteffect->enabled());

    engine_->Destroy(goods.gameObject().Child(0));
    Frame();  // the unit goes at the end of this frame, the count follows in the next
    Frame();
    EXPECT_EQ(goods.itemCount, 2);
    // With the first child gone, the former second unit is now child 0 and has to move from slot 1
    // to slot 0.
    RunFor(0.2);  // the grid closes the gap
    EXPECT_EQ(goods.gameObject().Child(0)->localPosition, goods._GridLayout3D->SlotPosition(0));
}

// Bad data must end in an empty box and a log line, not in a crash. A count of -2 becomes 0 with a
// warning, and a count of 2 whose unit template is unknown becomes 0 with an error.
TEST_F(BoxTest, GoodsCounterSurvivesBadTemplateData) {
    struct Case {
        const char* name;
        int units;
        const char* unitTemplate;
        int expectedUnits;
        platform::LogLevel level;
        const char* logged;
    };
    const Case cases[] = {
        {"negative count", -2, kUnitTemplate, 0, platform::LogLevel::Warning, "holds none"},
        {"unknown unit template", 2, "NoSuchUnit", 0, platform::LogLevel::Error, "no unit template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps a message logged by one case from satisfying the next.
        platform::LogCapture log;
        // The template name is changed on the product before the box exists, because the units are
        // made in the first frame after it.
        Item(itemsName::Lego_Sets).itemPrefab = c.unitTemplate;
        InteractableObject& box = Box(itemsName::Lego_Sets, c.units, 3);
        Frame();
        Frame();
        EXPECT_EQ(Goods(box).itemCount, c.expectedUnits);
        EXPECT_TRUE(log.Contains(c.level, c.logged));
        engine_->Destroy(&box.gameObject());
    }
}

TEST_F(BoxTest, LidButtonsOpenAndCloseTheBoxInHand) {
    InteractableObject& box = Box(itemsName::Teddy_Bears, 1, 1);
    // The test template has no icon, so one is attached here before the box starts. It shows only
    // while the lid is shut.
    box.productIcon = &engine_->CreateObject("Icon", &box.gameObject());
    Frame();
    PickUp(box);
    ASSERT_TRUE(box.isopen);
    EXPECT_FALSE(box.productIcon->ActiveSelf());
    hands_->CloseHeld();
    EXPECT_FALSE(box.isopen);
    // The visible button is the one for the opposite state: a closed box offers opening, an open
    // one offers closing.
    EXPECT_TRUE(hands_->openbtn->ActiveSelf());
    EXPECT_FALSE(hands_->closebtn->ActiveSelf());
    // After closing, the icon is checked only once the lid has had time to move. Opening, further
    // down, is expected to hide it at once.
    RunFor(0.6);
    EXPECT_TRUE(box.productIcon->ActiveSelf());
    ShelfDetails& shelf = Shelf();
    Frame();
    // A shut box refuses before anything moves: the unit stays inside, and stopHolding tells a
    // held place button to stop trying.
    GrabItem::PlaceResult shut = hands_->PlaceOne(&shelf);
    EXPECT_FALSE(shut.placed);
    EXPECT_TRUE(shut.stopHolding);
    EXPECT_EQ(TakeWarning(), GrabItem::kBoxClosed);
    EXPECT_EQ(Goods(box).itemCount, 1);
    hands_->OpenHeld();
    EXPECT_TRUE(box.isopen);
    EXPECT_FALSE(box.productIcon->ActiveSelf());
    EXPECT_FALSE(hands_->openbtn->ActiveSelf());
    EXPECT_TRUE(hands_->closebtn->ActiveSelf());
}

TEST_F(BoxTest, AUnitLandingWhileAimingAtTheTrashThrowsOnlyAnEmptiedBoxAway) {
    struct Case {
        int units;
        bool thrownAway;
    };
    // One unit is placed in each case, which leaves 1, 11 and 0 units. Only the box left with 0
    // may fly into the can.
    const Case cases[] = {{2, false}, {12, false}, {1, true}};
    GameObject& can = engine_->CreateObject("TrashPoint");
    can.localPosition = {3, 0, 3};
    controller_->tashPoint = &can;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.units << " units in the box");
        // The second argument gives each case a rack number of its own: 12, 22 and 11.
        ShelfDetails& shelf = Shelf(ItemRacktype::Plush, 10 + c.units);
        InteractableObject& box = Box(itemsName::Teddy_Bears, c.units, 12);
        Frame();
        PickUp(box);
        // The Ref turns empty when the object is destroyed, so it can still be asked afterwards,
        // while the plain reference to the box could not.
        Ref<GameObject> object = &box.gameObject();
        ASSERT_TRUE(hands_->PlaceOne(&shelf).placed);
        // Set only after PlaceOne, so what is tested is the decision taken when the unit lands and
        // not the one taken when it leaves the box.
        controller_->canTrash = true;  // the player turns to the can while the unit flies
        RunFor(0.6);
        EXPECT_EQ(shelf.shelfData.ItemCount, 1);
        EXPECT_FALSE(GoodsLostWarningShown());
        if (c.thrownAway) {
            EXPECT_TRUE(hands_->HandsEmpty());
            ASSERT_TRUE(object) << "it flies into the can first";
            RunFor(1.1);
            EXPECT_FALSE(object);
        } else {
            ASSERT_TRUE(object) << "a box with goods is never thrown away by itself";
            EXPECT_EQ(hands_->itemInHand.Get(), object.Get());
            EXPECT_EQ(Goods(box).itemCount, c.units - 1);
            // Waits as long as the emptied box needs to vanish, so that a throw which merely came
            // late would be noticed too.
            RunFor(1.1);
            EXPECT_TRUE(object);
            hands_->EmptyHands();
            engine_->Destroy(object.Get());
            // The next case must again pick up and place its unit without the can being aimed at.
            controller_->canTrash = false;
            Frame();
        }
    }
}

TEST_F(BoxTest, PickUpButtonTakesTheBoxTheControllerAimsAt) {
    GameObject& eye = engine_->CreateObject("Eye");
    // Eye and box share x 0 and y 0.3, so the box at z 2 lies 3 units ahead of the eye along z.
    eye.localPosition = {0, 0.3f, -1};
    auto& camera = eye.AddComponent<platform::Camera>();
    shopfloor::LevelManager& controller = *controller_;
    controller.playerCamera = &camera;
    // With only the box layer in the mask, the aim cannot catch on the floor or on another object.
    controller.layerMaskForPlayer = platform::LayerMask::Of(InteractableObject::kLayer);
    auto& button = engine_->CreateObject("PickUpBtn").AddComponent<shopfloor::Interact>();
    InteractableObject& box = Box(itemsName::Teddy_Bears, 1, 1, {0, 0.3f, 2});
    // In the first frame the button hides itself and the box takes on its layer. The aim is
    // checked after the second.
    Frame();
    EXPECT_FALSE(button.gameObject().ActiveSelf()) << "hidden until a box is aimed at";
    Frame();
    ASSERT_EQ(shopfloor::Interact::AimedBox(), &box.gameObject());
    ASSERT_TRUE(box.isSelected);
    // The button is given no box here. It has to take the one the controller aims at, which
    // AimedBox() has just reported.
    EXPECT_TRUE(button.InteractWithObject());
    RunFor(0.6);
    EXPECT_EQ(hands_->itemInHand, &box.gameObject());
    EXPECT_TRUE(controller.Carried().open);
}

TEST_F(BoxTest, BoxWithoutProductRemovesItself) {
    platform::LogCapture log;
    // Instantiated without Box(), so the product stays unset.
    GameObject* object = engine_->Instantiate(kBoxTemplate);
    // The plain pointer would dangle once the box has removed itself; the Ref can be tested for
    // that.
    Ref<GameObject> box = object;
    Frame();
    Frame();
    EXPECT_FALSE(box);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "holds no product"));
}

TEST_F(BoxTest, GridFillsRowsThenDepthThenLayers) {
    auto& grid = engine_->CreateObject("Grid").AddComponent<shopfloor::GridLayout3D>();
    grid.startPosition = {1, 2, 3};
    // The steps differ by a factor of ten per axis, so an expected position can be read off:
    // beyond the start (1, 2, 3), ones in x count columns, tens in y count layers and hundreds in
    // z count depth.
    grid.spacing = {1, 10, 100};
    struct Case {
        int rows, columns, index;
        Vector3 expected;
    };
    // The values follow column = index % columns, depth = index / columns % rows, layer = index /
    // (rows * columns). For 2 rows, 3 columns and index 7 that is column 1, depth 0, layer 1,
    // which gives (2, 12, 3).
    const Case cases[] = {
        {2, 2, 0, {1, 2, 3}},   {2, 2, 1, {2, 2, 3}},  {2, 2, 2, {1, 2, 103}},
        {2, 2, 3, {2, 2, 103}}, {2, 2, 4, {1, 12, 3}}, {2, 3, 4, {2, 2, 103}},
        {2, 3, 7, {2, 12, 3}},  {0, 0, 2, {1, 22, 3}},  // counts below one are one: units stack
    };
    for (const Case& c : cases) {
        grid.rows = c.rows;
        grid.columns = c.columns;
        EXPECT_EQ(grid.SlotPosition(c.index), c.expected) << c.rows << "x" << c.columns << " #" << c.index;
    }
}

TEST_F(BoxTest, ClosedBoxOpensInTheHandsAndOneUnitFliesOntoTheShelf) {
    ShelfDetails& shelf = Shelf();
    InteractableObject& box = Box(itemsName::Teddy_Bears, 2, 2);
    Frame();
    PickUp(box);
    EXPECT_TRUE(box.isopen);
    EXPECT_EQ(hands_->itemInHand, &box.gameObject());
    EXPECT_TRUE(hands_->closebtn->ActiveSelf());
    EXPECT_FALSE(hands_->openbtn->ActiveSelf());
    // While held, the body is kinematic, so gravity and collisions do not pull the box out of the
    // hands.
    EXPECT_TRUE(box.gameObject().GetComponent<platform::Rigidbody>()->isKinematic);

    // Remembered before placing, because afterwards this unit is no longer among the children of
    // the box.
    GameObject* unit = Goods(box).FirstUnit();
    GrabItem::PlaceResult result = hands_->PlaceOne(&shelf);
    ASSERT_TRUE(result.placed);
    EXPECT_FALSE(result.stopHolding);
    // Both counts and the unit's parent change at once, within PlaceOne. Only the position takes
    // time: the unit is already a child of its slot and flies towards the slot's origin.
    EXPECT_EQ(shelf.shelfData.ItemCount, 1);
    EXPECT_EQ(Goods(box).itemCount, 1);
    GameObject* slot = shelf.selectedGrid->Child(0);
    ASSERT_EQ(unit->Parent(), slot);
    const Vector3 start = unit->localPosition;
    ASSERT_GT(start.Magnitude(),
              0.1f);  // it leaves from the box, not from the slot

    RunFor(0.25);  // halfway it rides above the straight line to the slot
    // Half of start.y is the height of the straight line at the midpoint. With a start.y of 1.0
    // the unit would have to be above 0.7 here.
    EXPECT_GT(unit->localPosition.y, start.y * 0.5f + 0.2f);
    RunFor(0.4);
    EXPECT_EQ(unit->localPosition, Vector3::Zero());
    EXPECT_EQ(unit->localRotation, platform::Quaternion::Identity());
    EXPECT_EQ(unit->layer, kRackLayer);
    EXPECT_EQ(TakeWarning(), "");
}

TEST_F(BoxTest, RefusedUnitsStayInTheBoxWithTheirMessage) {
    struct Case {
        const char* name;
        itemsName boxProduct;
        itemsName alreadyOnShelf;  // Lego_Sets: nothing put there first
        int preload;
        ShelfRefusal refusal;
    };
    // The first case is refused on an empty shelf, so the rack type alone decides. The second
    // needs one unit of another product on the shelf, and the third needs every slot taken.
    const Case cases[] = {
        {"wrong rack", itemsName::Lego_Sets, itemsName::Lego_Sets, 0, ShelfRefusal::WrongRack},
        {"other product", itemsName::Teddy_Bears, itemsName::Beanie_Babies, 1, ShelfRefusal::DifferentItem},
        {"full shelf", itemsName::Teddy_Bears, itemsName::Teddy_Bears, kPlushSlots, ShelfRefusal::NoSpace},
    };
    int rack = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a shelf of its own, so what one case put on it cannot cause the refusal
        // of the next.
        ShelfDetails& shelf = Shelf(ItemRacktype::Plush, rack++);
        Frame();
        // The units go straight onto the shelf without passing through the hands or a box.
        for (int i = 0; i < c.preload; ++i)
            ASSERT_TRUE(shelf.PlaceUnit(Unit(c.alreadyOnShelf), Item(c.alreadyOnShelf)).Placed());
        InteractableObject& box = Box(c.boxProduct, 2, 2);
        Frame();
        PickUp(box);
        // Drops whatever warning may still be showing, so that the one read below comes from this
        // PlaceOne.
        TakeWarning();
        GrabItem::PlaceResult result = hands_->PlaceOne(&shelf);
        EXPECT_FALSE(result.placed);
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_EQ(TakeWarning(), shopfloor::ShelfRefusalMessage(c.refusal));
        EXPECT_EQ(Goods(box).itemCount, 2);
        EXPECT_EQ(shelf.shelfData.ItemCount, c.preload);
        // The hands must be empty before the next case can pick up its box.
        hands_->TrashHeld({5, 0, 5});
        RunFor(1.1);
    }
    // Two classes hold this text, and this check keeps the two from drifting apart.
    EXPECT_EQ(std::string(GrabItem::kNoSpace), shopfloor::ShelfRefusalMessage(ShelfRefusal::NoSpace));
}

TEST_F(BoxTest, EmptyBoxAsksToHoldPlacingAndSaysSo) {
    ShelfDetails& shelf = Shelf();
    InteractableObject& box = Box(itemsName::Teddy_Bears, 1, 1);
    Frame();
    PickUp(box);
    ASSERT_TRUE(hands_->PlaceOne(&shelf).placed);
    // Stands in for a player who keeps the button pressed. No time passes after the first unit,
    // because the count of the box has dropped to 0 already while that unit is still flying.
    controller_->isButtonHeld = true;
    GrabItem::PlaceResult result = hands_->PlaceOne(&shelf);
    EXPECT_FALSE(result.placed);
    EXPECT_TRUE(result.stopHolding);
    EXPECT_FALSE(controller_->isButtonHeld) << "a held place button lets go";
    EXPECT_EQ(TakeWarning(), GrabItem::kBoxEmpty);
}

// The panel is tied to the product and not to the box: the first emptied box of a product stores a
// key made of "p1" and the product's name, and later boxes of that product find it there.
TEST_F(BoxTest, PricePanelOpensOnceProductWhenItsFirstBoxIsEmptied) {
    ShelfDetails& teddyShelf = Shelf(ItemRacktype::Plush, 1);
    ShelfDetails& beanieShelf = Shelf(ItemRacktype::Plush, 2);
    InteractableObject& first = Box(itemsName::Teddy_Bears, 2, 2);
    Frame();
    PickUp(first);
    ASSERT_TRUE(hands_->PlaceOne(&teddyShelf).placed);
    // Long enough for the unit to land and for the panel to follow if it were going to.
    RunFor(1.2);
    EXPECT_FALSE(PricePanelOpen(teddyShelf)) << "the box still holds a unit";
    ASSERT_TRUE(hands_->PlaceOne(&teddyShelf).placed);
    RunFor(1.2);
    ASSERT_TRUE(PricePanelOpen(teddyShelf));
    // Left open, the panel would make the check on the second box fail even though that box did
    // not open it.
    ClosePricePanel(teddyShelf);
    EXPECT_TRUE(Prefs::Current().HasKey("p1Teddy_Bears"));
    hands_->TrashHeld({5, 0, 5});
    RunFor(1.1);

    InteractableObject& second = Box(itemsName::Teddy_Bears, 1, 1);
    Frame();
    PickUp(second);
    ASSERT_TRUE(hands_->PlaceOne(&teddyShelf).placed);
    RunFor(1.2);
    EXPECT_FALSE(PricePanelOpen(teddyShelf)) << "later boxes of the product leave the price alone";
    hands_->TrashHeld({5, 0, 5});
    RunFor(1.1);

    // Another product has no key yet, so its first emptied box opens the panel again, this time
    // for the shelf its unit went to.
    InteractableObject& other = Box(itemsName::Beanie_Babies, 1, 1);
    Frame();
    PickUp(other);
    ASSERT_TRUE(hands_->PlaceOne(&beanieShelf).placed);
    RunFor(1.2);
    EXPECT_TRUE(PricePanelOpen(beanieShelf));
    EXPECT_FALSE(PricePanelOpen(teddyShelf));
}

TEST_F(BoxTest, CartBottlesNeverOpenThePricePanel) {
    core::ItemData& bottle = Item(itemsName::Lego_Sets);
    // This changes the product's own data, so it has to happen before the shelf and the box that
    // use it are made.
    bottle.iscartItem = true;
    shopfloor::ShelfRowSettings settings;
    settings.name = "Cart";
    settings.cart = true;
    settings.rackType = bottle.itemRackType;
    settings.layouts.push_back(shopfloor::ShelfRowBuilder::DefaultLayout(bottle.gridype));
    ShelfDetails& cart = shopfloor::ShelfRowBuilder::Build(*store_, settings);
    InteractableObject& box = Box(itemsName::Lego_Sets, 1, 1);
    Frame();
    PickUp(box);
    ASSERT_TRUE(hands_->PlaceOne(&cart).placed);
    // The only unit is gone, so the second call finds the box empty and asks to stop. The hint
    // value is read after both calls.
    EXPECT_TRUE(hands_->PlaceOne(&cart).stopHolding);
    EXPECT_EQ(Prefs::Current().GetInt(GrabItem::kCartHintsKey), 1);
    RunFor(1.2);
    EXPECT_EQ(controller_->SelectedShelfDetails.Get(), nullptr) << "no price panel for the cart";
    // The product's first-box key is stored for the cart as well; only the panel stays shut.
    EXPECT_TRUE(Prefs::Current().HasKey("p1Lego_Sets"));
    EXPECT_TRUE(hands_->PlaceOne(&cart).stopHolding);
}

TEST_F(BoxTest, UnitsComeBackUntilTheBoxIsFull) {
    ShelfDetails& shelf = Shelf();
    InteractableObject& full = Box(itemsName::Teddy_Bears, kPlushSlots, kPlushSlots);
    Frame();
    PickUp(full);
    // The units are placed without a frame between them, so each call must already count those
    // still in flight. Afterwards every slot of the shelf is taken.
    for (int i = 0; i < kPlushSlots; ++i) ASSERT_TRUE(hands_->PlaceOne(&shelf).placed);
    RunFor(0.6);
    hands_->TrashHeld({5, 0, 5});
    RunFor(1.1);

    // Zero units with a product is a valid box: it stays and can take units back, here up to its
    // capacity of 2.
    InteractableObject& box = Box(itemsName::Teddy_Bears, 0, 2);
    Frame();
    PickUp(box);
    // Slots fill from 0 upwards, so in a full shelf the last one holds the unit that must come
    // back first.
    GameObject* top = shelf.selectedGrid->Child(kPlushSlots - 1)->Child(0);
    EXPECT_TRUE(hands_->ReturnOne(&shelf));
    EXPECT_EQ(top->Parent(), &Goods(box).gameObject()) << "the highest unit comes first";
    EXPECT_TRUE(hands_->ReturnOne(&shelf));
    EXPECT_FALSE(hands_->ReturnOne(&shelf)) << "the box is full";
    EXPECT_EQ(Goods(box).itemCount, 2);
    EXPECT_EQ(shelf.shelfData.ItemCount, kPlushSlots - 2);
    RunFor(0.5);
    for (GameObject* unit : Goods(box).gameObject().Children()) {
        EXPECT_EQ(unit->localScale, Goods(box).scale);
        EXPECT_EQ(unit->layer, kBoxUnitLayer);
        // A unit's place in the box follows from its position among the children: the first sits
        // in slot 0, the second in slot 1.
        EXPECT_EQ(unit->localPosition, Goods(box)._GridLayout3D->SlotPosition(unit->SiblingIndex()));
    }

    // A box of another product takes nothing from the shelf.
    hands_->TrashHeld({5, 0, 5});
    RunFor(1.1);
    // This box is empty and has room for three units, so only its product, Beanie_Babies, can be
    // the reason for the refusal.
    InteractableObject& lego = Box(itemsName::Beanie_Babies, 0, 3);
    Frame();
    PickUp(lego);
    EXPECT_FALSE(hands_->ReturnOne(&shelf));
    EXPECT_EQ(shelf.shelfData.ItemCount, kPlushSlots - 2);
}

TEST_F(BoxTest, TakingTheLastUnitBackLeavesTheEmptyLabel) {
    ShelfDetails& shelf = Shelf();
    InteractableObject& box = Box(itemsName::Teddy_Bears, 1, 1);
    Frame();
    PickUp(box);
    ASSERT_TRUE(hands_->PlaceOne(&shelf).placed);
    // Called with no time in between, while the unit is still on its way to the shelf. The shelf
    // counts as empty at once, so its label changes at once too.
    EXPECT_TRUE(hands_->ReturnOne(&shelf));
    EXPECT_EQ(shelf.priceText->text, ShelfDetails::kEmptyLabel);
    RunFor(0.6);  // the flight onto the shelf gave way to the flight back
    EXPECT_EQ(Goods(box).gameObject().Child(0)->localPosition, Goods(box)._GridLayout3D->SlotPosition(0));
}

TEST_F(BoxTest, TrashedBoxFliesIntoTheCanWithWhatItHolds) {
    struct Case {
        int units;
        int warnings;
    };
    for (const Case c : {Case{2, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.units);
        // The case with goods leaves its warning panel open. Unless it is cleared, the empty box
        // would seem to have raised the warning as well.
        TakeWarning();
        InteractableObject& box = Box(itemsName::Teddy_Bears, c.units, 2);
        Frame();
        PickUp(box);
        Ref<GameObject> object = &box.gameObject();
        // The units are remembered before the box goes, since its list of children goes with it.
        // For the empty box this stays empty and the last loop has nothing to check.
        std::vector<Ref<GameObject>> units(Goods(box).gameObject().Children().begin(),
                                           Goods(box).gameObject().Children().end());
        const Vector3 can{3, 0.5f, -2};
        ASSERT_TRUE(hands_->TrashHeld(can));
        EXPECT_EQ(GoodsLostWarningShown(), c.warnings == 1);
        EXPECT_TRUE(hands_->HandsEmpty());
        EXPECT_FALSE(hands_->throwBtn->ActiveSelf());
        RunFor(0.5);
        ASSERT_TRUE(object);
        // About halfway through the flight the box must still exist but have shrunk noticeably.
        EXPECT_LT(object->localScale.x, 0.75f);
        RunFor(0.7);
        EXPECT_FALSE(object);
        for (auto& unit : units) EXPECT_FALSE(unit) << "the goods went with the box";
    }
    // The last case has emptied the hands, so there is nothing to trash and the call reports it.
    EXPECT_FALSE(hands_->TrashHeld({0, 0, 0})) << "nothing in hand";
}

TEST_F(BoxTest, ThrownBoxFliesForwardAndComesToRestOnTheFloor) {
    InteractableObject& box = Box(itemsName::Teddy_Bears, 2, 2);
    Frame();
    PickUp(box);
    const Vector3 start = box.gameObject().Position();
    ASSERT_TRUE(hands_->ThrowHeld({0, 0, 1}));
    EXPECT_TRUE(hands_->HandsEmpty());
    EXPECT_EQ(box.gameObject().Parent(), nullptr);
    // In flight the collider has to be on and solid again; as a trigger it would let the box fall
    // through the floor.
    EXPECT_TRUE(box.collider->enabled());
    EXPECT_FALSE(box.collider->isTrigger);
    auto* body = box.gameObject().GetComponent<platform::Rigidbody>();
    EXPECT_FALSE(body->isKinematic);
    float fastest = 0;
    for (int i = 0; i < 30; ++i) {
        Frame();
        // Keeps the highest forward speed of the 30 frames, because the speed in any single frame
        // could miss the peak.
        fastest = std::max(fastest, body->velocity.z);
    }
    // The peak has to lie between 90 and 105 percent of throwSpeed: for a speed of 10, between 9
    // and 10.5.
    EXPECT_GT(fastest, box.throwSpeed * 0.9f);
    EXPECT_LT(fastest, box.throwSpeed * 1.05f) << "the push holds the speed, it does not pile up";
    RunFor(4);
    const Vector3 rest = box.gameObject().Position();
    EXPECT_GT(rest.z, start.z + 2);
    EXPECT_LT(rest.y, start.y);
    EXPECT_GT(rest.y, 0.05f) << "on the floor, not through it";
    EXPECT_EQ(box.gameObject().tag, InteractableObject::kTag);
}

TEST_F(BoxTest, PickUpsWithinTheCooltimeAreRefusedUntilTheSecondTry) {
    InteractableObject& first = Box(itemsName::Teddy_Bears, 1, 1, {0, 0.3f, 2});
    InteractableObject& second = Box(itemsName::Teddy_Bears, 1, 1, {1, 0.3f, 2});
    Frame();
    first.isSelected = true;
    ASSERT_TRUE(first.Interact());
    // Thrown at once, before the box has reached the hands, so that the hands are free and only
    // the cooltime can refuse the next pick-up.
    hands_->ThrowHeld({0, 0, 1});
    second.isSelected = true;
    // No frame runs between these calls, so it is the number of tries that lifts the refusal, not
    // the time: two are refused and the third goes through.
    EXPECT_FALSE(second.Interact());
    EXPECT_FALSE(second.Interact());
    EXPECT_TRUE(second.Interact());

    InteractableObject& third = Box(itemsName::Teddy_Bears, 1, 1, {2, 0.3f, 2});
    Frame();
    hands_->ThrowHeld({0, 0, 1});
    // With the cooltime cleared and the hands empty, each refusal below has a single cause: first
    // the missing aim, then the restocker's flag.
    hands_->ClearCooltime();
    EXPECT_FALSE(third.Interact()) << "not aimed at";
    third.isSelected = true;
    third.isPickedByRestocker = true;
    EXPECT_FALSE(third.Interact()) << "the restocker carries it";
}

// Old products are removed only where the key is missing. A device with the key keeps them, and a
// product that is not among the old ones stays even without it.
TEST_F(BoxTest, LegacyCleanUpRemovesOldProductsOnDevicesWithoutTheKey) {
    struct Case {
        itemsName product;
        bool keyStored;
        bool removed;
    };
    const Case cases[] = {
        {itemsName::Teddy_Bears, false, true},      {itemsName::Beanie_Babies, false, true},
        {itemsName::Icecream_Vanilla, false, true}, {itemsName::Teddy_Bears, true, false},
        {itemsName::Lego_Sets, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(core::ItemsNameText(c.product)) + (c.keyStored ? " with key" : ""));
        // Scene() has stored the key and earlier cases may have changed it, so each case sets or
        // deletes it explicitly before its box is made.
        if (c.keyStored)
            Prefs::Current().SetInt(InteractableObject::kLegacyKey, 1);
        else
            Prefs::Current().DeleteKey(InteractableObject::kLegacyKey);
        Ref<GameObject> box = &Box(c.product, 1, 1).gameObject();
        RunFor(1.5);
        ASSERT_TRUE(box) << "not before two seconds";
        // Together with the 1.5 seconds above this makes 2.2, just past the two-second mark.
        RunFor(0.7);
        EXPECT_EQ(!box, c.removed);
        // Boxes that were kept are taken away by hand, so the next case starts without them.
        if (box) engine_->Destroy(box.Get());
        Frame();
    }
}

TEST_F(BoxTest, UsedUpStarterBoxesStayGoneAfterARestart) {
    // A starter box as the store's layout places it: its removal key is set with the scene.
    auto starter = [this](const std::string& key) {
        // Each key gets a template of its own, because the builder captures the key. The check
        // keeps a second call with the same key from registering it twice in one engine.
        const std::string name = "Starter" + key;
        if (!engine_->HasTemplate(name))
            engine_->RegisterTemplate(name, [this, key](GameObject& root) {
                GameObject* box = engine_->Instantiate(kBoxTemplate, &root);
                // Set while the template is being built, so the component has its key before its
                // first frame.
                box->AddComponent<shopfloor::CheckIsDestoy>().value = key;
                auto* goods = box->GetComponent<InteractableObject>()->objectCountinBox.Get();
                goods->itemDataList = &Item(itemsName::Teddy_Bears);
                goods->itemCount = goods->maxCount = 1;
            });
        GameObject* root = engine_->Instantiate(name);
        // The box is the root's child and the root stays when the box goes, so the Ref has to
        // watch the child.
        return Ref<GameObject>(root->Child(0));
    };
    Ref<GameObject> used = starter("starterBox1");
    Ref<GameObject> kept = starter("starterBox2");
    Frame();
    PickUp(*used->GetComponent<InteractableObject>());
    // Throwing the box away counts as using it up, even with its unit still inside, and that
    // stores the removal key.
    hands_->TrashHeld({5, 0, 5});
    RunFor(1.2);
    ASSERT_FALSE(used);
    EXPECT_EQ(Prefs::Current().GetInt("destroy1starterBox1"), 1);
    EXPECT_FALSE(Prefs::Current().HasKey("destroy1starterBox2"));

    Restart();  // quitting destroys the kept box without using it up
    // Template, hands and controller have to be made again for the restarted engine, and starter()
    // needs the box template.
    Scene();
    EXPECT_FALSE(Prefs::Current().HasKey("destroy1starterBox2"));
    EXPECT_TRUE(Prefs::Current().HasKey(InteractableObject::kLegacyKey));
    Ref<GameObject> usedAgain = starter("starterBox1");
    Ref<GameObject> keptAgain = starter("starterBox2");
    Frame();
    // The same layout is placed as before the restart. The stored key removes the first box within
    // one frame, and the second, which has none, stays.
    EXPECT_FALSE(usedAgain);
    EXPECT_TRUE(keptAgain);
}

TEST_F(BoxTest, DetailsPanelDescribesTheAimedBox) {
    auto& panel = engine_->CreateObject("Details").AddComponent<shopfloor::BoxDetailsGUI>();
    auto text = [this](const char* name) {
        return &engine_->CreateObject(name).AddComponent<platform::Text>();
    };
    panel.nameT = text("Name");
    panel.ItemCount = text("Count");
    panel.displayText = text("Rack");
    panel.itemImage = &engine_->CreateObject("Icon").AddComponent<platform::Image>();
    panel.rackImage = &engine_->CreateObject("RackIcon").AddComponent<platform::Image>();
    InteractableObject& box = Box(itemsName::Teddy_Bears, 3, 3);
    // The controller is given the panel's object, not its component.
    controller_->boxDetailsGUI = &panel.gameObject();
    Frame();
    // The aim finds the box: the controller fills the panel and marks the box for pick-up.
    controller_->ProcessHitCollider(box.gameObject());
    EXPECT_TRUE(box.isSelected);
    EXPECT_EQ(panel.nameT->text, "Teddy Bears");
    EXPECT_EQ(panel.ItemCount->text, "3");
    EXPECT_EQ(panel.displayText->text, core::ShortLabel(ItemRacktype::Plush));
    EXPECT_EQ(panel.itemImage->sprite, "teddy_icon");
    EXPECT_TRUE(panel.rackImage->gameObject().ActiveSelf());

    // For a decor item the panel hides rack picture and rack label. The flag is changed on the
    // product's data, so aiming again is enough to show it.
    Item(itemsName::Teddy_Bears).isDecorItem = true;
    controller_->ProcessHitCollider(box.gameObject());
    EXPECT_FALSE(panel.rackImage->gameObject().ActiveSelf());
    EXPECT_FALSE(panel.displayText->gameObject().ActiveSelf());
    // The aim leaves the box: it is no longer picked up by the button.
    GameObject& wall = engine_->CreateObject("Wall");
    // Anything that is not the box ends the selection, and without it the pick-up button would do
    // nothing.
    controller_->ProcessHitCollider(wall);
    EXPECT_FALSE(box.isSelected);

    EXPECT_EQ(controller_->Carried().object, nullptr);
    // PickUp() selects the box itself, so the selection lost above does not get in the way.
    PickUp(box);
    shopfloor::CarriedBox carried = controller_->Carried();
    EXPECT_EQ(carried.object, &box.gameObject());
    EXPECT_EQ(carried.product, &Item(itemsName::Teddy_Bears));
    EXPECT_EQ(carried.units, 3);
    EXPECT_TRUE(carried.open);
}

}  // namespace

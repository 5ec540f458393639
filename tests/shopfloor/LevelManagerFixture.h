#pragma once
// A small store for the interaction controller's tests: the game's controller with its own
// controls, built by the game's builders; targets stand in a row along x, 2 m ahead of the
// camera, with shelf rows, real boxes and the player's hands, and stand-ins for the parts the
// controller asks that the game does not have yet.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/HudBuilder.h"
#include "core/ProductListBuilder.h"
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
#include "shopfloor/InteractionButtonsBuilder.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/ObjectCountinBox.h"
#include "shopfloor/TouchControlsBuilder.h"
#include "shopfloor/TouchonUICheck.h"
#include "tests/StandIns.h"
#include "tests/shopfloor/ShopfloorFixture.h"

namespace lmtest {

using namespace shelftest;
using platform::Color;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;
using shopfloor::CarriedBox;
using shopfloor::GrabItem;
using shopfloor::InteractableObject;
using shopfloor::LevelManager;
using shopfloor::ShelfDetails;

inline constexpr int kAimLayer = 8;
inline constexpr int kHiddenLayer = 9;  // not on the aim's mask
inline constexpr float kStep = 0.02f;

// Targets stand in a row along x, 2 m ahead of the camera; the camera aims at one by moving
// sideways.
class LevelManagerTest : public ShopfloorTest {
public:
    std::vector<startup::SceneBuilder> Builders() override {
        std::vector<startup::SceneBuilder> builders = ShopfloorTest::Builders();
        builders.insert(builders.end(),
                        {{"product list", core::ProductListBuilder::Build},
                         {"touch controls", shopfloor::TouchControlsBuilder::Build},
                         {"heads-up display", core::HudBuilder::Build},
                         {"interaction controller", shopfloor::InteractionButtonsBuilder::Build},
                         {"controls of parts to come", BuildControlsOfPartsToCome}});
        return builders;
    }
    // The controller's buttons and panels that belong to parts the game does not have yet
    // (the cotton candy cart, hiring staff, the reward box, the shop's sign): plain hidden
    // elements on the display, so the controller has something to show.
    static void BuildControlsOfPartsToCome(startup::SceneContext& scene) {
        LevelManager* lm = scene.interaction.Get();
        GameObject* hud = scene.canvases.hud.Get();
        if (!lm || !hud) return;
        auto controls = ControlsOf(*lm);
        for (auto& panel : PanelsOf(*lm)) controls.push_back(panel);
        for (auto& [name, field] : controls)
            if (!*field) {
                GameObject& o = platform::UiFactory::Panel(*hud, name, {0, 0}, {10, 10}, Color::White());
                o.SetActive(false);
                *field = &o;
            }
    }

    void SetUp() override {
        ShopfloorTest::SetUp();
        engine_->time.fixedDeltaTime = kStep;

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

        // The controller and its controls are the game's own, built with the scene; the test
        // points its eye and aim at the test's targets.
        lm_ = LevelManager::Instance.Get();
        ASSERT_NE(lm_, nullptr);
        lm_->playerCamera = camera_;
        lm_->firstPersonController = fps_;
        lm_->checkoutCamera = checkoutPose_;
        lm_->cottonCandyCameraPosition = cartPose_;
        lm_->layerMaskForPlayer =
            platform::LayerMask::Of(kAimLayer) | platform::LayerMask::Of(InteractableObject::kLayer);

        // The parts the controller asks that the game does not have yet.
        GameObject& parts = engine_->CreateObject("StandIns");
        checkout_ = &parts.AddComponent<standins::Checkout>();
        cottonCandy_ = &parts.AddComponent<standins::CottonCandy>();
        clock_ = &parts.AddComponent<standins::Clock>();
        queue_ = &parts.AddComponent<standins::Queue>();
        tutorial_ = &parts.AddComponent<standins::Tutorial>();
        furniture_ = &parts.AddComponent<standins::Furniture>();

        // Real boxes: they rest on a floor below the aim's height.
        // A device past the clean-up of old boxes, so teddy boxes stay.
        platform::Prefs::Current().SetInt(InteractableObject::kLegacyKey, 1);
        engine_->RegisterTemplate(kBoxTemplate, [](GameObject& root) {
            auto& shape = root.AddComponent<platform::BoxCollider>(Vector3{}, Vector3{0.5f, 0.4f, 0.5f});
            root.AddComponent<platform::Rigidbody>();
            auto& box = root.AddComponent<InteractableObject>();
            box.collider = &shape;
            box.highlighteffect = &root.AddComponent<platform::Outline>();
            GameObject& inside = root.engine().CreateObject("Goods", &root);
            auto& goods = inside.AddComponent<shopfloor::ObjectCountinBox>();
            auto& grid = inside.AddComponent<shopfloor::GridLayout3D>();
            grid.spacing = {0.1f, 0.1f, 0.1f};
            goods._GridLayout3D = &grid;
            goods.myRotaion = {0, 90, 0};
            box.objectCountinBox = &goods;
        });
        GameObject& floor = engine_->CreateObject("Floor");
        floor.localPosition = {0, -0.25f, 0};
        floor.AddComponent<platform::BoxCollider>(Vector3{}, Vector3{400, 0.2f, 400});

        plushStocked_ = &Row(ItemRacktype::Plush, 1, 0);
        plushEmpty_ = &Row(ItemRacktype::Plush, 2, 2);
        rackStocked_ = &Row(ItemRacktype::Rack, 3, 4);
        Target("Laptop", LevelManager::kTagLaptop, 6);
        Target("Board", LevelManager::kTagBoard, 8);
        Target("Counter", LevelManager::kTagCheckout, 10);
        Target("Trash", LevelManager::kTagTrash, 12);
        Target("CashierMale", LevelManager::kTagCashier, 14).AddComponent<standins::Staff>().male = true;
        Target("CashierFemale", LevelManager::kTagCashier, 16).AddComponent<standins::Staff>();
        Target("Restocker", LevelManager::kTagRestocker, 18).AddComponent<standins::Staff>();
        Target("Cart", LevelManager::kTagCottonCandy, 20);
        Target("RewardBox", LevelManager::kTagRewardBox, 22);
        targets_["Box"] = &NewBox(itemsName::Teddy_Bears, 2, 2, 24).gameObject();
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
        // The player's hands come after the controller's start, as the loading panel brings
        // them: the controller shares its box buttons with them at its next physics step.
        GameObject& hand = engine_->CreateObject("Hand", &eye);
        GameObject& hold = engine_->CreateObject("Hold", &hand);
        hold.localPosition = {0, 0.3f, 0.6f};
        hands_ = &fps_->gameObject().AddComponent<GrabItem>();
        hands_->hand = &hand;
        hands_->locationForItemInhand = &hold;
        // Past the start's second look at the controls, which would otherwise land mid-test.
        Seconds(1.1);
        ASSERT_EQ(hands_->throwBtn, lm_->throwBtn);
    }

    static constexpr const char* kBoxTemplate = "TestBox";

    static constexpr float kNowhere = -50;
    static constexpr float kBoxX = 40;       // where the boxes of the box tests lie
    static constexpr float kHeldBoxX = -80;  // where a box to be held appears, off every aim

    std::vector<std::pair<std::string, platform::Ref<GameObject>*>> Buttons() { return ControlsOf(*lm_); }
    static std::vector<std::pair<std::string, platform::Ref<GameObject>*>> ControlsOf(LevelManager& l) {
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
    static std::vector<std::pair<std::string, platform::Ref<GameObject>*>> PanelsOf(LevelManager& l) {
        return {{"unlockCashierPanel", &l.unlockCashierPanel},
                {"unlockRestockerPanel", &l.unlockRestockerPanel},
                {"hireCashiermalePanel", &l.hireCashiermalePanel},
                {"hireCashierFemalePanel", &l.hireCashierFemalePanel},
                {"hireRestockerPanel", &l.hireRestockerPanel}};
    }
    // The buttons and panels on screen, by name (the views' and start's buttons left out).
    std::set<std::string> Shown() {
        std::set<std::string> out;
        for (auto& [name, field] : Buttons())
            if (field->Get() && (*field)->ActiveSelf() && name != "interactDummyBtn" && name != "shopBtn")
                out.insert(name);
        return out;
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
    InteractableObject& NewBox(itemsName product, int units, int capacity, float x = kBoxX) {
        GameObject* object = engine_->Instantiate(kBoxTemplate, Vector3{x, 0.05f, 2}, Quaternion::Identity());
        auto* box = object->GetComponent<InteractableObject>();
        box->objectCountinBox->itemDataList = &Item(product);
        box->objectCountinBox->itemCount = units;
        box->objectCountinBox->maxCount = capacity;
        Steps(2);
        return *box;
    }
    // A box of four teddies in the player's hands, open or shut, taken the way the pick-up
    // button takes it; the box buttons it brings up are put away, as the aim is under test.
    void HoldTeddies(bool open) {
        EmptyHands();
        InteractableObject& box = NewBox(itemsName::Teddy_Bears, 4, 4, kHeldBoxX);
        box.isSelected = true;
        hands_->ClearCooltime();
        ASSERT_TRUE(box.Interact());
        Seconds(0.6);
        ASSERT_TRUE(hands_->itemIsInHand);
        if (!open) hands_->CloseHeld();
        for (auto* b : {&lm_->openbtn, &lm_->closebtn, &lm_->throwBtn}) (*b)->SetActive(false);
    }
    // The times at which units reached the teddy shelf over the next seconds.
    std::vector<double> PlacementsDuring(double seconds) {
        std::vector<double> at;
        int count = plushEmpty_->shelfData.ItemCount;
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) {
            Steps(1);
            if (plushEmpty_->shelfData.ItemCount != count) at.push_back(engine_->time.fixedTime);
            count = plushEmpty_->shelfData.ItemCount;
        }
        return at;
    }
    void EmptyHands() {
        if (GameObject* held = hands_->itemInHand.Get()) engine_->Destroy(held);
        hands_->EmptyHands();
    }
    // What the stand-ins were told, in the order checkout, cotton candy station, day clock.
    std::vector<std::string> Told() const {
        std::vector<std::string> out = checkout_->told;
        out.insert(out.end(), cottonCandy_->told.begin(), cottonCandy_->told.end());
        out.insert(out.end(), clock_->told.begin(), clock_->told.end());
        return out;
    }
    void ClearTold() {
        checkout_->told.clear();
        cottonCandy_->told.clear();
        clock_->told.clear();
    }
    std::set<int> Hints() const {
        std::set<int> out;
        for (auto hint : tutorial_->hintsShown) out.insert(static_cast<int>(hint));
        return out;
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
    GrabItem* hands_ = nullptr;
    standins::Checkout* checkout_ = nullptr;
    standins::CottonCandy* cottonCandy_ = nullptr;
    standins::Clock* clock_ = nullptr;
    standins::Queue* queue_ = nullptr;
    standins::Tutorial* tutorial_ = nullptr;
    standins::Furniture* furniture_ = nullptr;
};

using Names = std::set<std::string>;

// The same store with real boxes and the player's hands: boxes lie on a floor at x = 40, the
// hands hold a box in front of the camera, and every action goes through the controller's own
// buttons with the aim choosing the target.
class LevelManagerBoxTest : public LevelManagerTest {
public:
    static constexpr int kRackLayer = 10;
    static constexpr int kBoxUnitLayer = 14;

    void SetUp() override {
        LevelManagerTest::SetUp();
        ASSERT_TRUE(platform::Layers::SetName(kRackLayer, GrabItem::kRackLayer));
        ASSERT_TRUE(platform::Layers::SetName(kBoxUnitLayer, GrabItem::kBoxUnitLayer));
        currency_->energyTotal = 1000;
        boxCamera_ = &engine_->CreateObject("BoxCamera").AddComponent<platform::Camera>();
        lm_->boxCamera = boxCamera_;
        lm_->tashPoint = &engine_->CreateObject("TrashPoint");
        lm_->tashPoint->localPosition = {12, 0.5f, 3};
        pickUp_ = &engine_->CreateObject("PickUpBtn").AddComponent<shopfloor::Interact>();
        lm_->LinkHands();  // the hands take the box camera too
    }
    void TearDown() override {
        LevelManagerTest::TearDown();
        platform::Layers::ResetNames();
    }

    // The player aims at the box, presses the pick-up button and waits until it is in hand.
    void PickUp(InteractableObject& box) {
        AimAt(box.gameObject().Position().x);
        Steps(3);
        ASSERT_TRUE(lm_->boxDetailsGUI->ActiveSelf());
        ASSERT_TRUE(pickUp_->InteractWithObject());
        Seconds(0.6);
        ASSERT_TRUE(hands_->itemIsInHand);
        ASSERT_EQ(lm_->Carried().object, &box.gameObject());
    }
    void Aim(const ShelfDetails& shelf) {
        AimAt(shelf);
        Steps(3);
    }
    shopfloor::ObjectCountinBox& Goods(InteractableObject& box) { return *box.objectCountinBox; }
    bool PanelOpen(const ShelfDetails& shelf) const {
        return shelf.setPriceElement->gameObject().ActiveSelf();
    }

    platform::Camera* boxCamera_ = nullptr;
    shopfloor::Interact* pickUp_ = nullptr;
};

}  // namespace lmtest

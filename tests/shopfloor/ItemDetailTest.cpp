/*
 * Checks how a unit of stock dresses itself once it exists, and what a freshly built shelf row is
 * fitted with. Meshes and materials are registered with the engine by name, and the product data
 * refers to them by those same names. A look test therefore fills in the product data, creates the
 * units, lets time run and compares each renderer with the registered mesh. The row test mostly
 * inspects the row as built and runs one frame only before reading its id.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ShopfloorFixture.h"
#include "platform/BoxCollider.h"
#include "platform/Random.h"
#include "platform/RenderAssets.h"
#include "shopfloor/priceTag.h"
#include "tests/StandIns.h"

using namespace shelftest;
using shopfloor::ItemDetail;

namespace {

class ItemDetailTest : public ShopfloorTest {
protected:
    void SetUp() override {
        ShopfloorTest::SetUp();
        // The looks the content registers by name.
        auto& assets = engine_->AddSystem<platform::RenderAssets>();
        // Each mesh is kept in the map as well as registered, so a test can compare the very
        // object a renderer holds, not just its name.
        for (const char* name : {"red", "blue", "green", "yellow", "never", "ball_box", "figure"}) {
            meshes_[name] = platform::Mesh::Create(name, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
            assets.AddMesh(name, meshes_[name]);
        }
        for (const char* name : {"cardboard", "plastic"})
            assets.AddMaterial(name, platform::Material::Create(name));
    }
    // Fills a unit's fields before any frame has run on it. The renderer starts as a cube, which
    // lets a test tell "look not changed" from "look taken".
    ItemDetail& Look(itemsName product, bool ball, bool onCounter) {
        GameObject& unit = Unit(product);
        auto& detail = *unit.GetComponent<ItemDetail>();
        detail.meshRenderer = &unit.AddComponent<platform::MeshRenderer>(platform::PrimitiveType::Cube);
        detail.isBall = ball;
        detail.isCheckOut = onCounter;
        return detail;
    }
    std::map<std::string, std::shared_ptr<const platform::Mesh>> meshes_;
};

TEST_F(ItemDetailTest, UnitsTakeTheirLookASecondAfterTheyAppear) {
    core::ItemData& balls = Item(itemsName::Balls);
    balls.allBalls = {"red", "blue", "green", "yellow", "never"};
    balls.myMesh = "ball_box";
    balls.myMat = "cardboard";
    Item(itemsName::Aqua_Men).myMesh = "figure";
    Item(itemsName::Aqua_Men).myMat = "plastic";
    // A fixed seed makes the random ball looks the same on every run.
    platform::Random::Seed(7);

    std::vector<ItemDetail*> shelfBalls;
    for (int i = 0; i < 40; ++i) shelfBalls.push_back(&Look(itemsName::Balls, true, false));
    ItemDetail& counterBall = Look(itemsName::Balls, true, true);
    ItemDetail& figure = Look(itemsName::Aqua_Men, false, false);
    ItemDetail& plain = Look(itemsName::UNO, false, false);
    // The two waits bracket the one-second delay: at 0.9 s the name is still empty, at 1.1 s it
    // must be filled.
    RunFor(0.9);
    EXPECT_EQ(figure.mesh, "");
    RunFor(0.2);

    std::set<std::string> seen;
    for (ItemDetail* ball : shelfBalls) {
        seen.insert(ball->mesh);
        EXPECT_EQ(ball->meshRenderer->GetMesh(), meshes_[ball->mesh]);
    }
    // Comparing whole sets checks two things over 40 draws: each of the first four looks turns up,
    // and the last entry of the list is not drawn.
    EXPECT_EQ(seen, (std::set<std::string>{"red", "blue", "green", "yellow"}));
    EXPECT_EQ(counterBall.mesh, "ball_box") << "on the counter a ball is an ordinary unit";
    EXPECT_EQ(figure.mesh, "figure");
    EXPECT_EQ(figure.meshRenderer->GetMesh(), meshes_["figure"]);
    ASSERT_TRUE(figure.meshRenderer->material);
    EXPECT_EQ(figure.meshRenderer->material->name, "plastic");
    EXPECT_EQ(plain.mesh, "") << "a product without a mesh keeps its template's";
    EXPECT_EQ(plain.meshRenderer->GetMesh(), platform::Mesh::Primitive(platform::PrimitiveType::Cube));
}

TEST_F(ItemDetailTest, ATeddyOnTheCounterLosesItsTutorialHintsOutsideTheCheckoutTutorial) {
    auto& guide = engine_->CreateObject("Tutorial").AddComponent<standins::Tutorial>();
    for (bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial ? "in the checkout tutorial" : "outside it");
        guide.checkoutRunning = tutorial;
        GameObject& unit = Unit(itemsName::Teddy_Bears);
        // The unit is inactive while its fields are filled, so switching it on meets a complete
        // set and not a half-filled one.
        unit.SetActive(false);
        auto& detail = *unit.GetComponent<ItemDetail>();
        detail.isTedy = true;
        detail.isCheckOut = true;
        detail.highlightEffect = &unit.AddComponent<platform::Outline>();
        detail.handAnim = &engine_->CreateObject("Hand", &unit);
        unit.SetActive(true);
        Frame();
        // The references must still hold in the tutorial and read as empty outside it, so both
        // flags are expected to equal the loop's value.
        EXPECT_EQ(static_cast<bool>(detail.highlightEffect), tutorial);
        EXPECT_EQ(static_cast<bool>(detail.handAnim), tutorial);
    }
}

TEST_F(ItemDetailTest, ABuiltRowCarriesWhatTheAimAndThePanelNeed) {
    shopfloor::ShelfDetails& shelf = Shelf(ItemRacktype::Fridge, 4, 2);
    GameObject& row = shelf.gameObject();
    EXPECT_EQ(row.tag, "Shelf");
    EXPECT_NE(row.GetComponent<platform::BoxCollider>(), nullptr);
    ASSERT_TRUE(shelf.HitBox);
    EXPECT_FALSE(shelf.HitBox->enabled());
    // The grids are indexed by the numeric value of their type, so the size has to be right before
    // the lookups below.
    ASSERT_EQ(shelf.Grids.size(), static_cast<size_t>(core::kGridTypeCount));
    EXPECT_EQ(shelf.Grids[static_cast<size_t>(GridType::Grid1_4x3)]->ChildCount(),
              static_cast<size_t>(kPlushSlots));
    EXPECT_EQ(shelf.Grids[static_cast<size_t>(GridType::Grid4)]->ChildCount(), 0u);
    // The label stays null unless the price text hangs directly under the row, and the assertion
    // then stops the test before it is used.
    GameObject* label =
        shelf.priceText->gameObject().Parent() == &row ? &shelf.priceText->gameObject() : nullptr;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->tag, "PriceTag");
    EXPECT_EQ(label->GetComponent<shopfloor::priceTag>()->shelfDetails.Get(), &shelf);
    ASSERT_TRUE(shelf.setPriceElement);
    EXPECT_FALSE(shelf.setPriceElement->gameObject().ActiveSelf());
    EXPECT_EQ(shelf.setPriceElement->ShelfDetails.Get(), &shelf);
    Frame();
    EXPECT_EQ(shelf.myUniqueId, "4042");
    EXPECT_EQ(shopfloor::ShelfRowBuilder::DefaultLayout(GridType::Grid20).slots.size(), 20u);
    EXPECT_EQ(shopfloor::ShelfRowBuilder::DefaultLayout(GridType::Grid2_3x4).slots.size(), 12u);
    EXPECT_EQ(shopfloor::ShelfRowBuilder::DefaultLayout(GridType::Grid9_8).slots.size(), 8u);
}

}  // namespace

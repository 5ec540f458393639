// Hints over the scene have one place on the screen for each kind, and never pile up: the
// places lie clear of each other, every hint of a kind stands on its kind's place, and of the
// hints of one place shown at once only the last is drawn, the one before drawn when it goes.
// Checked on the game scene's interface as the game builds it and as a player meets it: with
// a box of the wrong kind aimed at the rack while the store is closed and a notice passes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/HintPlace.h"
#include "platform/UiSystem.h"
#include "startup/GameScenes.h"
#include "tests/support/GameWorld.h"

namespace {

using platform::GameObject;
using platform::ScreenRect;

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    const ScreenRect both = ScreenRect::Intersect(a, b);
    return both.Width() > 1 && both.Height() > 1;
}

class HintPlacesTest : public testworld::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        engine().LoadScene(startup::FirstSceneName());
        Step();
    }
    // Shown or hidden.
    GameObject* HintNamed(const std::string& name) {
        const platform::HintPlace* hint = PlaceOf(name);
        return hint ? &hint->gameObject() : nullptr;
    }
    const platform::HintPlace* PlaceOf(const std::string& name) {
        for (const platform::HintPlace* hint : engine().FindObjectsOfType<platform::HintPlace>(true))
            if (hint->gameObject().name == name) return hint;
        return nullptr;
    }
    ScreenRect RectOf(const GameObject& o) {
        const auto frame = platform::UiSystem::Current()->FrameOf(o);
        EXPECT_TRUE(frame) << o.name;
        return frame ? frame->rect : ScreenRect{};
    }
    // The hints a player sees now, by name, with where they are drawn.
    std::map<std::string, ScreenRect> DrawnHints() {
        std::map<std::string, ScreenRect> drawn;
        for (const platform::UiElementInfo& e : platform::UiSystem::Current()->VisibleElements())
            if (e.object && e.object->GetComponent<platform::HintPlace>()) drawn[e.name] = e.rect;
        return drawn;
    }
};

// Each hint of the game and the place of its kind.
struct Placed {
    const char* hint;
    const char* place;
};
const Placed kPlaced[] = {
    {"WarningMsgPanel", "target"},          {"TapandholdmoveFurnitureNoti", "target"},
    {"ChangeTooHigh", "target"},            {"PaymentRefused", "target"},
    {"MakeCottonCandyInfo", "target"},      {"WarningMsgPanel1", "notice"},
    {"WarningMsgPanel2", "notice"},         {"NotEnoughCash", "notice"},
    {"PriceHigh", "notice"},                {"NoItemsAvailable", "notice"},
    {"CantEndDay", "notice"},               {"ObjectiveNoMoreCustomers", "notice"},
    {"NoBottlesNotice", "notice"},          {"SaveFailedNotice", "notice"},
    {"TutorialPanel2", "guide"},
    {"TutorialPanel12", "guide"},           {"GoToCounter", "guide"},
    {"ShopIsClosed", "guide"},              {"DayEndHint", "guide"},
    {"BuyNewFurniture", "guide"},           {"NoItemAvailable", "guide"},
    {"PurchaseANewLicense", "guide"},       {"ShopIsClosedMessage", "guide"},
    {"HandOnDayEnd", "dayEnd"},
};

TEST_F(HintPlacesTest, EachKindHasOnePlaceAndThePlacesLieApart) {
    StepFor(14);
    ASSERT_EQ(engine().ActiveScene(), "level0");
    std::map<std::string, std::pair<std::string, ScreenRect>> places;  // place: first hint, its rect
    for (const Placed& p : kPlaced) {
        const platform::HintPlace* hint = PlaceOf(p.hint);
        ASSERT_NE(hint, nullptr) << p.hint << " takes no place";
        EXPECT_EQ(hint->place, p.place) << p.hint;
        const ScreenRect rect = RectOf(hint->gameObject());
        auto [it, first] = places.try_emplace(hint->place, p.hint, rect);
        if (!first) {
            EXPECT_TRUE(it->second.second == rect) << p.hint << " stands apart from " << it->second.first
                                                   << ", the first hint of its place";
        }
    }
    for (auto a = places.begin(); a != places.end(); ++a)
        for (auto b = std::next(a); b != places.end(); ++b)
            EXPECT_FALSE(Overlap(a->second.second, b->second.second))
                << "the places of " << a->second.first << " and " << b->second.first << " overlap";
    // No hint over the scene is left without a place.
    for (const platform::HintPlace* hint : engine().FindObjectsOfType<platform::HintPlace>(true))
        EXPECT_TRUE(places.count(hint->place)) << hint->gameObject().name << " has a place no other hint knows";
}

// Over the rack with a box of the wrong kind, the store closed, a notice passing: the rack's
// warning, the guide's hint and the notice each read whole, and the first closed-store hint
// waits behind the second, drawn again once the second goes.
TEST_F(HintPlacesTest, HintsShownAtOnceNeverPileUp) {
    ASSERT_EQ(PlayScript("set-pref int StartGame 1\nset-pref string ShopName Toyland\nwait 13\n"
                         "walk-to StarterBoxOrangeJuice\naim StarterBoxOrangeJuice\nwait 0.3\npress PickUpBtn\n"
                         "wait 1\nwalk-to MetalRackRow3\naim MetalRackRow3\nwait 0.5\n"),
              0);
    ASSERT_TRUE(Shown("WarningMsgPanel")) << "the rack says the box's goods do not go on it";
    // Both closed-store hints, the day clock's first, as the clock and the customers show them.
    GameObject* closedSign = HintNamed("ShopIsClosedMessage");
    GameObject* closedGuide = HintNamed("ShopIsClosed");
    ASSERT_TRUE(closedSign && closedGuide);
    closedGuide->SetActive(false);
    closedSign->SetActive(true);
    Step();
    closedGuide->SetActive(true);
    GameObject* notice = HintNamed("NotEnoughCash");
    ASSERT_NE(notice, nullptr);
    notice->SetActive(true);
    Step();

    const std::map<std::string, ScreenRect> drawn = DrawnHints();
    EXPECT_TRUE(drawn.count("WarningMsgPanel"));
    EXPECT_TRUE(drawn.count("ShopIsClosed")) << "the last shown of the guide's place is drawn";
    EXPECT_FALSE(drawn.count("ShopIsClosedMessage")) << "the first waits behind it";
    EXPECT_TRUE(drawn.count("NotEnoughCash"));
    for (auto a = drawn.begin(); a != drawn.end(); ++a)
        for (auto b = std::next(a); b != drawn.end(); ++b)
            EXPECT_FALSE(Overlap(a->second, b->second)) << a->first << " lies over " << b->first;
    EXPECT_TRUE(Shown("ShopIsClosedMessage")) << "a waiting hint stays shown for the code that showed it";

    closedGuide->SetActive(false);
    Step();
    EXPECT_TRUE(DrawnHints().count("ShopIsClosedMessage")) << "the waiting hint takes the place once it is free";
}

}  // namespace

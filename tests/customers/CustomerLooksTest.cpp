// Customers' looks: the rolls stay inside what the content has and follow its rules (no hair
// only on the men's model, the first body variant's beard, kids two in five but never with the
// newer women's model), the same seed dresses the same customers, a bad looks file is refused
// naming its entry, a pooled customer never brings two kids, and a restored one keeps its look.
#include <gtest/gtest.h>

#include <map>

#include "customers/CheckoutCustomersFile.h"
#include "customers/CustomerLooks.h"
#include "customers/SaveCheckoutCustomerData.h"
#include "platform/ContentFolder.h"
#include "platform/Files.h"
#include "tests/customers/ShoppersFixture.h"

namespace daytest {
namespace {

using customers::CustomerLook;
using customers::CustomerLooks;
using customers::CustomerLooksContent;

const CustomerLooksContent& Content() {
    return CustomerLooksContent::Current();
}

TEST(CustomerLookRolls, EveryRollLiesInsideTheContentAndFollowsItsRules) {
    const CustomerLooksContent& content = Content();
    // The fixed seed makes the 4000 rolls the same on each run, so the share checked at the end
    // cannot pass one time and fail the next.
    platform::RandomStream random(7, 1);
    constexpr int kRolls = 4000;
    int kids = 0, bald = 0, newerWithKid = 0;
    std::map<int, int> avatars;
    for (int i = 0; i < kRolls; ++i) {
        const CustomerLook look = CustomerLook::Roll(content, random);
        struct Range {
            const char* what;
            int value;
            size_t count;
        };
        // Each count is an exclusive upper bound. Hair has one value more for the men's model:
        // with 5 hairs a man may roll 0 to 5, where 5 means no hair, while a woman may roll 0 to
        // 4.
        const Range ranges[] = {
            {"avatar", look.randomobj, content.avatars.size()},
            {"material", look.randomMat, content.materials.size()},
            {"texture", look.randomIndex, content.textures.size()},
            {"hair", look.randomHair, content.hairs.size() + (look.Male() ? 1 : 0)},
            {"shoes", look.randomShoes, content.shoes.size()},
            {"beard", look.randomBaerd, CustomerLook::kExtraRolls},
            {"headphones", look.randomheadPhones, CustomerLook::kExtraRolls},
            {"sunglasses", look.randomsunGlass, CustomerLook::kExtraRolls},
        };
        // The sign is checked before the cast, because a negative int turned into size_t becomes a
        // huge number and the message would hide the real value. ASSERT ends the test at the first
        // bad roll instead of repeating the failure thousands of times.
        for (const Range& r : ranges) {
            ASSERT_GE(r.value, 0) << r.what;
            ASSERT_LT(static_cast<size_t>(r.value), r.count) << r.what;
        }
        ++avatars[look.randomobj];
        if (!look.Male()) {
            EXPECT_TRUE(look.ShowsHair(content)) << "a woman always shows one hair";
            EXPECT_FALSE(look.ShowsBeard());
        }
        // Women are already expected to show hair above, so while that holds this counts men who
        // rolled the extra value.
        if (!look.ShowsHair(content)) ++bald;
        if (look.Male() && look.randomIndex == 0) {
            EXPECT_TRUE(look.ShowsBeard()) << "the first variant's beard";
        }
        // A negative kid means none was drawn, so the build and texture indexes are checked just
        // for customers that bring one.
        if (look.kid >= 0) {
            ++kids;
            ASSERT_LT(static_cast<size_t>(look.kid), content.kidBuilds.size());
            ASSERT_LT(static_cast<size_t>(look.kidTexture), content.kidTextures.size());
            if (look.Newer(content)) ++newerWithKid;
        }
    }
    EXPECT_EQ(avatars.size(), content.avatars.size()) << "every avatar comes up";
    EXPECT_GT(bald, 0) << "the men's model's extra roll shows no hair";
    EXPECT_EQ(newerWithKid, 0);
    // Two in five of those who may bring one: the newer model's share never does.
    size_t newer = 0;
    // The expected share assumes that avatars are drawn evenly. With 10 avatars of which 2 are
    // newer, mayBring is 1 - 2/10 = 0.8 and the share should be near 0.4 * 0.8 = 0.32, so 0.29 to
    // 0.35 passes. The margin is about four standard deviations at 4000 rolls; fewer rolls would
    // need a wider one.
    for (const auto& a : content.avatars) newer += a.newer ? 1 : 0;
    const double mayBring = 1.0 - static_cast<double>(newer) / static_cast<double>(content.avatars.size());
    EXPECT_NEAR(kids / static_cast<double>(kRolls), 0.4 * mayBring, 0.03);
}

TEST(CustomerLookRolls, TheSameSeedDressesTheSameCustomers) {
    // Streams a and b start equal and are each drawn from once per pass, so they stay in step. An
    // extra draw from one of them would shift all its later looks and break the comparison.
    platform::RandomStream a(42, 3), b(42, 3), other(43, 3);
    int differ = 0;
    for (int i = 0; i < 50; ++i) {
        const CustomerLook x = CustomerLook::Roll(Content(), a), y = CustomerLook::Roll(Content(), b);
        const CustomerLook z = CustomerLook::Roll(Content(), other);
        EXPECT_EQ(CustomerLooks::SkinName(x, Content()), CustomerLooks::SkinName(y, Content()));
        EXPECT_EQ(x.kid, y.kid);
        EXPECT_EQ(x.randomHair, y.randomHair);
        differ += CustomerLooks::SkinName(x, Content()) != CustomerLooks::SkinName(z, Content());
    }
    // Two seeds can still roll the same skin name now and then, so the test asks for more than
    // half of the 50 pairs to differ, not all.
    EXPECT_GT(differ, 25) << "another seed, other customers";
}

TEST(CustomerLookRolls, ASavedLookIsBroughtInsideTheContentAndBringsNoKid) {
    const CustomerLooksContent& content = Content();
    const int hairs = static_cast<int>(content.hairs.size());
    struct Case {
        const char* what;
        CustomerLook saved;
        int avatar, material, hair, sunglasses;
    };
    // Each saved look carries kid 0, a valid index, so the -1 expected below shows that clamping
    // drops the kid and not that there was none.
    auto look = [](int avatar, int material, int hair, int sunglasses) {
        CustomerLook l;
        l.randomobj = avatar;
        l.randomMat = material;
        l.randomHair = hair;
        l.randomsunGlass = sunglasses;
        l.kid = 0;
        return l;
    };
    const int lastAvatar = static_cast<int>(content.avatars.size()) - 1;
    const int lastMaterial = static_cast<int>(content.materials.size()) - 1;
    // Indexes past the end go to the last entry and negative ones to 0. The limit for hair depends
    // on the avatar: with 5 hairs, a saved 5 stays 5 on avatar 1, the men's model, but becomes 4
    // on avatar 0.
    const Case cases[] = {
        {"in range", look(1, 2, 0, 0), 1, 2, 0, 0},
        {"avatar too high", look(99, 0, 0, 0), lastAvatar, 0, 0, 0},
        {"negative material", look(0, -4, 0, 0), 0, 0, 0, 0},
        {"material too high", look(0, 500, 0, 0), 0, lastMaterial, 0, 0},
        {"no hair on the men's model", look(1, 0, hairs, 0), 1, 0, hairs, 0},
        {"no hair is not a woman's look", look(0, 0, hairs, 0), 0, 0, hairs - 1, 0},
        {"sunglasses roll too high", look(0, 0, 0, 9), 0, 0, 0, CustomerLook::kExtraRolls - 1},
    };
    for (const Case& c : cases) {
        const CustomerLook got = CustomerLook::Clamped(c.saved, content);
        EXPECT_EQ(got.randomobj, c.avatar) << c.what;
        EXPECT_EQ(got.randomMat, c.material) << c.what;
        EXPECT_EQ(got.randomHair, c.hair) << c.what;
        EXPECT_EQ(got.randomsunGlass, c.sunglasses) << c.what;
        EXPECT_EQ(got.kid, -1) << c.what << ": a restored customer brings no kid";
    }
}

TEST(CustomerLooksFile, ABadFileIsRefusedNamingItsEntry) {
    const std::string good =
        platform::Files::ReadAllText(platform::ContentFolder::File(CustomerLooksContent::kFile)).value();
    // The unchanged text has to parse first; otherwise the refusals below could come from
    // something other than the edit under test.
    ASSERT_TRUE(CustomerLooksContent::Parse(good, "looks", nullptr)) << "the game's own file";
    // Changes the first occurrence in a copy of the good text. If the searched words are gone from
    // the content file, the failure names them and the text comes back unchanged. EXPECT is used
    // because ASSERT cannot return from a lambda that yields a value.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        const char* what;
        std::string text;
        const char* names;
    };
    // Each edit leaves the JSON well formed, so the refusal comes from the content rules and not
    // from the syntax. The colour case puts a new skin array in front and hands the old numbers to
    // a key "x". The expected names count entries from 0, so avatars[1] is the second avatar.
    const Case cases[] = {
        {"the men's model marked newer",
         replaced("\"model\": \"Man\"", "\"model\": \"Man\", \"newer\": true"), "avatars[1]"},
        {"a bubble out of order", replaced("\"name\": \"Angry\"", "\"name\": \"Love\""), "bubbles[6]"},
        {"an unknown shape", replaced("\"shape\": \"heart\"", "\"shape\": \"star\""), "bubbles[7]"},
        {"a colour above 1", replaced("\"skin\": [", "\"skin\": [2, 0, 0], \"x\": ["), "textures[0]"},
        {"a giant", replaced("\"height\": 1.04", "\"height\": 3"), "avatars[1]"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CustomerLooksContent::Parse(c.text, "looks", &error)) << c.what;
        EXPECT_NE(error.find(c.names), std::string::npos) << c.what << ": " << error;
    }
}

class CustomerLooksTest : public ShoppersTest {
protected:
    int KidsInScene() { return static_cast<int>(engine().FindGameObjectsWithTag("Kid").size()); }
    // Uses the men's model because it can bring a kid; the newer women's model cannot.
    static CustomerLook WithKid(int kid) {
        CustomerLook look;
        look.randomobj = customers::CustomerLooksContent::kMaleAvatar;
        look.kid = kid;
        return look;
    }
};

TEST_F(CustomerLooksTest, APooledCustomerNeverBringsTwoKidsAndItsKidGoesBackWithIt) {
    StartDay();
    // Kids of the customers already out are sent home first, since one leaving with its customer
    // during the steps would shift the counts.
    for (const auto& npc : Queue().npcsList)
        if (npc) npc->gameObject().GetComponent<CustomerLooks>()->SendKidHome();
    NPC_Controller* npc = Queue().GetPooledNPC({0, 0, -9}, platform::Quaternion::Identity());
    ASSERT_NE(npc, nullptr);
    CustomerLooks& looks = *npc->gameObject().GetComponent<CustomerLooks>();
    // The customer may come out of the pool with a kid of its own, which Dress replaces. Leaving
    // it out makes the later checks the same either way: with 3 kids in the scene, one of them its
    // own, before is 2 and 3 are expected after dressing.
    const int before = KidsInScene() - (looks.Kid() ? 1 : 0);
    looks.Dress(WithKid(0));
    Step();
    ASSERT_NE(looks.Kid(), nullptr) << "the kid joins it once it is out";
    EXPECT_EQ(KidsInScene(), before + 1);
    // Dressed again for another visit: the first kid is gone before the next comes.
    looks.Dress(WithKid(1));
    // Two frames, where the first dressing took one: the old kid has to leave the scene as well as
    // the new one join it.
    Step();
    Step();
    EXPECT_EQ(KidsInScene(), before + 1);
    // Back to the pool: its kid goes with it, and it comes back without one unless drawn.
    Queue().ReturnNPCToPool(npc);
    Step();
    EXPECT_EQ(looks.Kid(), nullptr);
    EXPECT_EQ(KidsInScene(), before);
}

TEST_F(CustomerLooksTest, AKidFollowsItsCustomerWithinAFewMetres) {
    StartDay();
    NPC_Controller* npc = Queue().SpawnAt(0);
    ASSERT_NE(npc, nullptr);
    CustomerLooks& looks = *npc->gameObject().GetComponent<CustomerLooks>();
    looks.Dress(WithKid(0));
    StepFor(0.5);
    ASSERT_NE(looks.Kid(), nullptr);
    float farthest = 0;
    // Samples up to 80 times 0.1 s, 8 seconds of walking, and stops early once the customer is
    // inactive. The kid is looked up again after each step because it may have gone during it.
    for (int i = 0; i < 80 && npc->gameObject().ActiveInHierarchy(); ++i) {
        StepFor(0.1);
        if (!looks.Kid()) break;
        // Height is ignored: an offset of 3 along x and 4 along z counts as 5, whatever y is.
        const platform::Vector3 d = looks.Kid()->Position() - npc->gameObject().Position();
        farthest = std::max(farthest, std::sqrt(d.x * d.x + d.z * d.z));
    }
    // The extra 1.5 leaves room for the kid to lag before it catches up. The lower bound also
    // fails the test if the loop ended without a sample, as farthest would still be 0.
    EXPECT_LT(farthest, CustomerLooks::kKidFollowDistance + 1.5f);
    EXPECT_GT(farthest, 0.3f) << "it walks behind, not inside its customer";
}

TEST_F(CustomerLooksTest, ARestoredCustomerKeepsEveryPartOfItsLook) {
    StartDay(2);
    Stock(1);
    NPC_Controller& npc = Carrying(0, {{StockedRows().at(0), 1}});
    // The values have to lie inside the content, because a saved look is clamped to it and would
    // come back changed. The kid is set so that its absence after the restart means something.
    CustomerLook look;
    look.randomobj = customers::CustomerLooksContent::kMaleAvatar;
    look.randomMat = 3;
    look.randomIndex = 2;
    look.randomHair = static_cast<int>(Content().hairs.size());  // no hair
    look.randomShoes = 1;
    look.randomBaerd = 0;
    look.randomheadPhones = 0;
    look.randomsunGlass = 0;
    look.kid = 1;
    npc.gameObject().GetComponent<CustomerLooks>()->Dress(look);
    // The customer joins the queue before the restart, so its look has to come back from what is
    // kept between runs and not from memory.
    npc.GoToCheckout();
    Step();
    Restart();
    StartGameScene();
    NPC_Controller* back = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            // isSaveed tells the restored customer from new ones that walk in after the restart.
            for (const auto& ref : Queue().npcsinShop)
                if (ref && ref->isSaveed) back = ref.Get();
            return back != nullptr;
        },
        5));
    const CustomerLooks& looks = *back->gameObject().GetComponent<CustomerLooks>();
    const CustomerLook& got = looks.Look();
    EXPECT_EQ(got.randomobj, look.randomobj);
    EXPECT_EQ(got.randomMat, look.randomMat);
    EXPECT_EQ(got.randomIndex, look.randomIndex);
    EXPECT_EQ(got.randomHair, look.randomHair);
    EXPECT_EQ(got.randomShoes, look.randomShoes);
    EXPECT_EQ(got.randomBaerd, look.randomBaerd);
    EXPECT_EQ(got.randomheadPhones, look.randomheadPhones);
    EXPECT_EQ(got.randomsunGlass, look.randomsunGlass);
    // Half a second is what the following test gives a kid to appear, so a null here means that
    // none is coming, not that it is late.
    StepFor(0.5);
    EXPECT_EQ(looks.Kid(), nullptr) << "a restored customer brings no kid";
    ASSERT_NE(back->angryEmoji.Get(), nullptr) << "its emotes are there at once";
    back->ShowEmote(customers::CustomerEmote::Angry);
    EXPECT_TRUE(back->angryEmoji->ActiveSelf());
}

}  // namespace
}  // namespace daytest

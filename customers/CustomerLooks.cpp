/*
 * Builds people out of simple shapes, dresses them from a look, and moves their limbs and the kid
 * that follows a customer. BuildBody makes the parts; Awake, Paint and Show find them again by
 * path, so a part's name or parent can only change together with those paths. Update waits until
 * Dress has stored a clamped look, then makes the kid from it and walks it along its customer's
 * trail. The kid carries this same component with isKid_ set, which stops it from bringing a kid
 * of its own, and LateUpdate swings the limbs of both.
 */
#include "customers/CustomerLooks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "customers/CustomerTemplate.h"
#include "customers/LookAtPlayer.h"
#include "customers/NPC_Controller.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Time.h"

namespace customers {

using platform::Color;
using platform::GameObject;
using platform::MeshRenderer;
using platform::PrimitiveType;
using platform::Quaternion;
using platform::Vector3;

namespace {

constexpr float kHipHeight = 0.9f;
constexpr float kShoulderHeight = 1.42f;
constexpr float kSwingDegrees = 32;
// In radians, as the phase goes into std::sin: one full swing cycle takes 2 pi / 4.2, about 1.5 m
// of walking.
constexpr float kStridePerMetre = 4.2f;  // swing phase per metre walked
constexpr float kFullSwingSpeed = 1.2f;
constexpr float kBubblesAbove = 2.3f;   // over the head of a body of height 1
constexpr float kKidStopsShort = 0.9f;  // it stops this far behind its customer
constexpr float kTrailStep = 0.25f;     // the customer's way is remembered in steps this long
constexpr float kCatchUp = 1.5f;        // left behind, it hurries
constexpr float kKidBeside = 0.45f;     // a hand's reach from its customer, never inside it

const Color kBag{0.72f, 0.55f, 0.34f, 1};
const Color kFoldedBag{0.93f, 0.92f, 0.88f, 1};
const Color kCloud{0.97f, 0.97f, 0.97f, 1};

// The material handed out belongs to every part of this colour, so changing it would recolour them
// all; Paint swaps the pointer instead. The static map keeps the materials alive and grows with
// the number of distinct colours, not of customers.
std::shared_ptr<platform::Material> Shared(const Color& color) {
    // One material per colour: every customer in the same clothes shares it.
    static std::map<std::tuple<float, float, float>, std::shared_ptr<platform::Material>> cache;
    auto& m = cache[{color.r, color.g, color.b}];
    if (!m) m = platform::Material::Create("Customer", color);
    return m;
}

GameObject& Part(GameObject& parent, const char* name, PrimitiveType shape, Vector3 at, Vector3 size,
                 const Color& color = Color::White()) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    o.localPosition = at;
    o.localScale = size;
    o.AddComponent<MeshRenderer>(shape, Shared(color));
    return o;
}

GameObject& Pivot(GameObject& parent, const char* name, Vector3 at) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    o.localPosition = at;
    return o;
}

// The cube's middle sits half a length below the joint, so its top end stays at the pivot and
// turning the pivot swings the limb from the hip or shoulder.
void AddLimb(GameObject& body, const char* pivotName, const char* limbName, Vector3 joint, float length,
             float thickness) {
    GameObject& pivot = Pivot(body, pivotName, joint);
    Part(pivot, limbName, PrimitiveType::Cube, {0, -length / 2, 0}, {thickness, length, thickness * 1.15f});
}

// The person's shape: what customers, staff and kids share.
GameObject& BuildFigure(GameObject& root) {
    // The whole figure hangs from Body and not from the root, so Dress can scale the person
    // without stretching the bubbles or the price sign.
    GameObject& body = Pivot(root, "Body", {});
    AddLimb(body, "LeftLegPivot", "LeftLeg", {-0.11f, kHipHeight, 0}, 0.86f, 0.15f);
    AddLimb(body, "RightLegPivot", "RightLeg", {0.11f, kHipHeight, 0}, 0.86f, 0.15f);
    // The shoe's centre is at 0.9 - 0.86 = 0.04 and it is 0.08 high, so the sole rests on the
    // ground. It hangs from the leg's pivot to swing with the leg.
    Part(*body.Find("LeftLegPivot"), "LeftShoe", PrimitiveType::Cube, {0, -0.86f, 0.05f},
         {0.16f, 0.08f, 0.28f});
    Part(*body.Find("RightLegPivot"), "RightShoe", PrimitiveType::Cube, {0, -0.86f, 0.05f},
         {0.16f, 0.08f, 0.28f});
    Part(body, "Hips", PrimitiveType::Cube, {0, kHipHeight + 0.02f, 0}, {0.38f, 0.16f, 0.22f});
    Part(body, "Skirt", PrimitiveType::Cylinder, {0, kHipHeight - 0.1f, 0}, {0.46f, 0.16f, 0.34f});
    Part(body, "Torso", PrimitiveType::Cube, {0, 1.2f, 0}, {0.42f, 0.56f, 0.24f});
    Part(body, "Neck", PrimitiveType::Cube, {0, 1.52f, 0}, {0.1f, 0.1f, 0.1f});
    Part(body, "Head", PrimitiveType::Sphere, {0, 1.68f, 0}, {0.25f, 0.28f, 0.25f});
    Part(body, "Hair", PrimitiveType::Sphere, {0, 1.74f, -0.025f}, {0.27f, 0.2f, 0.26f});
    Part(body, "LongHair", PrimitiveType::Cube, {0, 1.6f, -0.1f}, {0.26f, 0.34f, 0.08f}).SetActive(false);
    Part(body, "Nose", PrimitiveType::Cube, {0, 1.66f, 0.125f}, {0.04f, 0.05f, 0.04f});
    Part(body, "Beard", PrimitiveType::Cube, {0, 1.59f, 0.09f}, {0.19f, 0.1f, 0.08f}).SetActive(false);
    Part(body, "Sunglasses", PrimitiveType::Cube, {0, 1.71f, 0.12f}, {0.22f, 0.05f, 0.03f}).SetActive(false);
    GameObject& phones = Pivot(body, "Headphones", {0, 0, 0});
    Part(phones, "Band", PrimitiveType::Cube, {0, 1.84f, 0}, {0.3f, 0.035f, 0.05f});
    Part(phones, "LeftCup", PrimitiveType::Cube, {-0.135f, 1.69f, 0}, {0.05f, 0.1f, 0.1f});
    Part(phones, "RightCup", PrimitiveType::Cube, {0.135f, 1.69f, 0}, {0.05f, 0.1f, 0.1f});
    phones.SetActive(false);
    AddLimb(body, "LeftArmPivot", "LeftArm", {-0.27f, kShoulderHeight, 0}, 0.6f, 0.11f);
    AddLimb(body, "RightArmPivot", "RightArm", {0.27f, kShoulderHeight, 0}, 0.6f, 0.11f);
    Part(*body.Find("LeftArmPivot"), "LeftHand", PrimitiveType::Sphere, {0, -0.64f, 0}, {0.1f, 0.1f, 0.1f});
    GameObject& rightArm = *body.Find("RightArmPivot");
    Part(rightArm, "RightHandSkin", PrimitiveType::Sphere, {0, -0.64f, 0}, {0.1f, 0.1f, 0.1f});
    Pivot(rightArm, "RightHand", {0, -0.68f, 0.06f});
    return body;
}

// The picture in a bubble, drawn on the side that faces the player.
void Picture(GameObject& bubble, const LookBubble& look) {
    GameObject& pic = Pivot(bubble, "Picture", {0, 0, 0.04f});
    const Color& c = look.color;
    auto tilted = [&](const char* name, Vector3 at, Vector3 size, float degrees) {
        Part(pic, name, PrimitiveType::Cube, at, size, c).localRotation = Quaternion::Euler(0, 0, degrees);
    };
    switch (look.shape) {
        case BubbleShape::Dot:
            Part(pic, "Dot", PrimitiveType::Sphere, {}, {0.13f, 0.13f, 0.02f}, c);
            break;
        case BubbleShape::Bar:
            Part(pic, "Bar", PrimitiveType::Cube, {0, 0.025f, 0}, {0.045f, 0.12f, 0.02f}, c);
            Part(pic, "Point", PrimitiveType::Cube, {0, -0.07f, 0}, {0.045f, 0.04f, 0.02f}, c);
            break;
        case BubbleShape::Ring:
            Part(pic, "Ring", PrimitiveType::Cylinder, {}, {0.15f, 0.01f, 0.15f}, c).localRotation =
                Quaternion::Euler(90, 0, 0);
            break;
        case BubbleShape::Cross:
            tilted("Stroke1", {}, {0.17f, 0.045f, 0.02f}, 45);
            tilted("Stroke2", {}, {0.17f, 0.045f, 0.02f}, -45);
            break;
        case BubbleShape::Heart:
            Part(pic, "LeftLobe", PrimitiveType::Sphere, {-0.035f, 0.025f, 0}, {0.085f, 0.085f, 0.02f}, c);
            Part(pic, "RightLobe", PrimitiveType::Sphere, {0.035f, 0.025f, 0}, {0.085f, 0.085f, 0.02f}, c);
            // A square on its corner makes the tip: half its diagonal is 0.06, so it reaches down
            // to -0.075, below both lobes.
            tilted("Point", {0, -0.015f, 0}, {0.085f, 0.085f, 0.02f}, 45);
            break;
        case BubbleShape::Note:
            Part(pic, "Note", PrimitiveType::Cube, {}, {0.2f, 0.11f, 0.02f}, c);
            Part(pic, "Coin", PrimitiveType::Sphere, {0, 0, 0.012f}, {0.05f, 0.05f, 0.01f}, kCloud);
            break;
    }
}

// The bubbles are all built at one spot and start hidden. LookAtPlayer sits on their common
// parent, so one component turns them all.
void BuildBubbles(GameObject& root, const CustomerLooksContent& content) {
    GameObject& bubbles = Pivot(root, CustomerLooks::kBubblesName, {0, kBubblesAbove, 0});
    bubbles.AddComponent<LookAtPlayer>();
    for (const LookBubble& look : content.bubbles) {
        GameObject& bubble = Pivot(bubbles, look.name.c_str(), {});
        Part(bubble, "Cloud", PrimitiveType::Sphere, {}, {0.36f, 0.3f, 0.05f}, kCloud);
        Part(bubble, "Puff", PrimitiveType::Sphere, {-0.1f, -0.2f, 0}, {0.08f, 0.08f, 0.04f}, kCloud);
        Picture(bubble, look);
        bubble.SetActive(false);
    }
}

}  // namespace

// Joins the avatar's model name and the clothes index, so clothes 3 end the name in 3. An avatar
// index outside the list, negatives included, falls back to the name Customer.
std::string CustomerLooks::SkinName(const CustomerLook& look, const CustomerLooksContent& content) {
    const auto avatar = static_cast<size_t>(look.randomobj);
    const std::string model = avatar < content.avatars.size() ? content.avatars[avatar].model : "Customer";
    return model + std::to_string(look.randomMat);
}

void CustomerLooks::BuildBody(GameObject& root) {
    GameObject& body = BuildFigure(root);
    GameObject& leftArm = *body.Find("LeftArmPivot");
    GameObject& hand = *body.Find("RightArmPivot/RightHand");
    // Bags hang from the left hand: folded while it shops, full of goods once it has some.
    GameObject& folded = Part(leftArm, "BagSocketEmpty", PrimitiveType::Cube, {0, -0.72f, 0.02f},
                              {0.04f, 0.16f, 0.2f}, kFoldedBag);
    folded.SetActive(false);
    // A pivot without a shape, so bag and goods switch together. The bag's top is 0.15 above it
    // and the goods reach 0.22 and 0.26, so they stick out of the bag.
    GameObject& full = Pivot(leftArm, "BagSocketFull", {0, -0.86f, 0.03f});
    Part(full, "Bag", PrimitiveType::Cube, {}, {0.14f, 0.3f, 0.34f}, kBag);
    Part(full, "GoodsRed", PrimitiveType::Cube, {0, 0.17f, -0.07f}, {0.08f, 0.1f, 0.09f},
         {0.9f, 0.2f, 0.2f, 1});
    Part(full, "GoodsBlue", PrimitiveType::Cube, {0.01f, 0.19f, 0.06f}, {0.07f, 0.14f, 0.08f},
         {0.2f, 0.4f, 0.9f, 1});
    full.SetActive(false);

    Part(hand, "Customer Payment", PrimitiveType::Cube, {}, {0.02f, 0.07f, 0.15f}, {0.35f, 0.7f, 0.35f, 1})
        .SetActive(false);
    Part(hand, "Credit Card", PrimitiveType::Cube, {}, {0.01f, 0.055f, 0.085f}, {0.15f, 0.3f, 0.75f, 1})
        .SetActive(false);
    Part(hand, "extracash", PrimitiveType::Cube, {0, 0, 0.03f}, {0.02f, 0.07f, 0.15f}, {0.5f, 0.8f, 0.45f, 1})
        .SetActive(false);
    // Hung on the root and not on Body, so its height of 2.15 is the same for every avatar.
    GameObject& sign = Pivot(root, "PriceHighText", {0, 2.15f, 0});
    Part(sign, "Bar", PrimitiveType::Cube, {0, 0.1f, 0}, {0.06f, 0.22f, 0.06f}, {0.95f, 0.15f, 0.1f, 1});
    Part(sign, "Dot", PrimitiveType::Cube, {0, -0.08f, 0}, {0.06f, 0.06f, 0.06f}, {0.95f, 0.15f, 0.1f, 1});
    sign.SetActive(false);
    BuildBubbles(root, CustomerLooksContent::Current());
}

// The limbs are looked up here by path, so the figure has to be built before this runs; BringKid
// keeps that order. A kid is given neither an NPC_Controller nor an agent, and the later code
// tests for both.
void CustomerLooks::Awake() {
    npc_ = gameObject().GetComponent<NPC_Controller>();
    agent_ = gameObject().GetComponent<platform::NavMeshAgent>();
    const char* pivots[] = {"Body/LeftLegPivot", "Body/RightLegPivot", "Body/LeftArmPivot",
                            "Body/RightArmPivot"};
    // Each arm has the sign of the opposite leg, so left leg and right arm swing together.
    // LateUpdate takes index 3 for the right arm, so the order of the pivots matters.
    const float signs[] = {1, -1, -1, 1};
    for (size_t i = 0; i < limbs_.size(); ++i) limbs_[i] = {gameObject().Find(pivots[i]), signs[i]};
}

// Puts another shared material on the part and leaves the old one untouched for others who wear
// it. A path that finds nothing, or a part without a renderer, is skipped.
void CustomerLooks::Paint(const char* part, const Color& color) {
    GameObject* o = gameObject().Find(part);
    if (auto* renderer = o ? o->GetComponent<MeshRenderer>() : nullptr) renderer->material = Shared(color);
}

void CustomerLooks::Show(const char* part, bool shown) {
    if (GameObject* o = gameObject().Find(part)) o->SetActive(shown);
}

void CustomerLooks::Dress(const CustomerLook& wanted) {
    const CustomerLooksContent& content = CustomerLooksContent::Current();
    // Whatever the look asks, only what the content has is put on.
    look_ = CustomerLook::Clamped(wanted, content);
    // Clamped has dropped the kid, so a wanted one is put back here if its build exists.
    if (!isKid_ && wanted.kid >= 0 && static_cast<size_t>(wanted.kid) < content.kidBuilds.size()) {
        look_.kid = wanted.kid;
        look_.kidTexture =
            std::clamp(wanted.kidTexture, 0, std::max(0, static_cast<int>(content.kidTextures.size()) - 1));
    }
    const LookAvatar& avatar = content.avatars[static_cast<size_t>(look_.randomobj)];
    const bool male = look_.Male();
    const Color skin = content.textures[static_cast<size_t>(look_.randomIndex)];
    const LookClothes& clothes = content.materials[static_cast<size_t>(look_.randomMat)];
    for (const char* p : {"Body/Head", "Body/Neck", "Body/Nose", "Body/LeftArmPivot/LeftHand",
                          "Body/RightArmPivot/RightHandSkin"})
        Paint(p, skin);
    for (const char* p : {"Body/Torso", "Body/LeftArmPivot/LeftArm", "Body/RightArmPivot/RightArm"})
        Paint(p, clothes.shirt);
    for (const char* p :
         {"Body/Hips", "Body/Skirt", "Body/LeftLegPivot/LeftLeg", "Body/RightLegPivot/RightLeg"})
        Paint(p, clothes.trousers);
    const Color& shoes = content.shoes[static_cast<size_t>(look_.randomShoes)];
    Paint("Body/LeftLegPivot/LeftShoe", shoes);
    Paint("Body/RightLegPivot/RightShoe", shoes);
    const bool hair = look_.ShowsHair(content);
    // The men's no-hair value equals the hair count, so it is held to the last entry: with 4
    // hairs, value 4 reads the colour of entry 3, and Show then hides the hair.
    const LookHair& style = content.hairs[static_cast<size_t>(
        std::min<int>(look_.randomHair, static_cast<int>(content.hairs.size()) - 1))];
    Paint("Body/Hair", style.color);
    Paint("Body/LongHair", style.color);
    Show("Body/Hair", hair);
    Show("Body/LongHair", hair && !male && style.isLong);
    Paint("Body/Beard", content.beard);
    Show("Body/Beard", look_.ShowsBeard());
    Paint("Body/Sunglasses", content.sunglasses);
    Show("Body/Sunglasses", look_.ShowsSunglasses());
    for (const char* p : {"Body/Headphones/Band", "Body/Headphones/LeftCup", "Body/Headphones/RightCup"})
        Paint(p, content.headphones);
    Show("Body/Headphones", look_.ShowsHeadphones());
    Show("Body/Skirt", !male);
    // Longer hair for the women's models, a broader torso for the men's; each avatar its build.
    if (GameObject* h = gameObject().Find("Body/Hair"))
        h->localScale = male ? Vector3{0.27f, 0.2f, 0.26f} : Vector3{0.3f, 0.34f, 0.3f};
    if (GameObject* torso = gameObject().Find("Body/Torso"))
        torso->localScale = male ? Vector3{0.44f, 0.56f, 0.25f} : Vector3{0.38f, 0.54f, 0.22f};
    if (GameObject* body = gameObject().Find("Body"))
        body->localScale = {avatar.build, avatar.height, avatar.build};
    // The bubbles are not part of Body, so its scale does not lift them: a height of 1.1 puts them
    // at 2.53.
    if (GameObject* bubbles = gameObject().Find(kBubblesName))
        bubbles->localPosition = {0, kBubblesAbove * avatar.height, 0};
    dressed_ = true;
    if (NPC_Controller* npc = npc_.Get()) {
        npc->mySkinName = SkinName(look_, content);
        npc->isMale = male;
        npc->isnew = look_.Newer(content);
        if (npc->agent)
            npc->agent->speed = npc->isnew ? CustomerLooksContent::kNewerSpeed : CustomerTemplate::kWalkSpeed;
    }
    SendKidHome();  // a kid of an earlier visit never stays on
}

// The kid is not a child of its customer, so it would stay behind when the customer is switched
// off or destroyed; both events call this. Emptying the reference makes a second call do nothing
// and lets Update see that a kid is missing.
void CustomerLooks::SendKidHome() {
    if (GameObject* kid = kid_.Get()) engine().Destroy(kid);
    kid_.Reset();
}

// The stored look keeps its kid number, so a customer switched on again without a new Dress brings
// a kid again.
void CustomerLooks::OnDisable() {
    SendKidHome();
}

void CustomerLooks::OnDestroy() {
    SendKidHome();
}

void CustomerLooks::Update() {
    if (isKid_ || !dressed_) return;
    if (!kid_ && look_.kid >= 0) BringKid();
    FollowWithKid();
}

void CustomerLooks::BringKid() {
    const CustomerLooksContent& content = CustomerLooksContent::Current();
    const KidBuild& build = content.kidBuilds[static_cast<size_t>(look_.kid)];
    // Made at the customer's side and facing its way, but not as its child: it walks.
    GameObject& kid = engine().CreateObject(gameObject().name + build.model);
    kid.tag = "Kid";
    kid.SetPosition(gameObject().Position() + gameObject().Right() * kKidBeside);
    kid.SetRotation(gameObject().Rotation());
    BuildFigure(kid);
    auto& looks = kid.AddComponent<CustomerLooks>();
    looks.isKid_ = true;
    // The kid takes skin, hair and shoes from its customer. Build 1 gets avatar 0 and build 0 the
    // men's model. Setting the extras to 2 turns beard, headphones and sunglasses off, as only 0
    // shows them.
    CustomerLook kidLook = look_;
    kidLook.randomobj = look_.kid == 1 ? 0 : CustomerLooksContent::kMaleAvatar;
    kidLook.randomBaerd = kidLook.randomheadPhones = kidLook.randomsunGlass = CustomerLook::kExtraRolls - 1;
    kidLook.kid = -1;
    looks.Dress(kidLook);
    // Comes after Dress, which has just painted torso and arms in the customer's clothes; the body
    // scale below waits for the same reason, as Dress sets the avatar's.
    looks.Paint("Body/Torso", content.kidTextures[static_cast<size_t>(look_.kidTexture)]);
    for (const char* arm : {"Body/LeftArmPivot/LeftArm", "Body/RightArmPivot/RightArm"})
        looks.Paint(arm, content.kidTextures[static_cast<size_t>(look_.kidTexture)]);
    if (GameObject* b = kid.Find("Body"))
        b->localScale = {build.height * 1.15f, build.height, build.height * 1.15f};
    kid_ = &kid;
    // Points left from an earlier kid's walk would lead this one back to where that one had been.
    trail_.clear();
}

void CustomerLooks::FollowWithKid() {
    GameObject* kid = kid_.Get();
    if (!kid) return;
    // The kid walks where its customer walked (so it keeps to the floor the customer could walk)
    // and is no agent of its own: it never stands in a customer's way or holds up the queue.
    const Vector3 here = gameObject().Position();
    if (trail_.empty() || (here - trail_.back()).Magnitude() > kTrailStep) trail_.push_back(here);
    const float dt = platform::Time::DeltaTime();
    const float pace = agent_ ? agent_->speed : CustomerTemplate::kWalkSpeed;
    Vector3 at = kid->Position();
    const bool far = (here - at).Magnitude() > kKidFollowDistance;
    // How far the kid may go this frame: at pace 1 and 0.1 s that is 0.1, or 0.15 when it has
    // fallen behind.
    float step = pace * (far ? kCatchUp : 1.0f) * dt;
    // Uses up the step point by point. With 0.1 to go and the next point 0.04 away, the kid takes
    // that point, drops it and spends the other 0.06 towards the one after. Close to its customer
    // the loop ends and the remaining points wait for later frames.
    while (!trail_.empty() && step > 0 && (here - at).Magnitude() > kKidStopsShort) {
        const Vector3 to = trail_.front() - at;
        const float d = to.Magnitude();
        // This also catches a distance of 0, so the division below never has a zero divisor.
        if (d <= step) {
            at = trail_.front();
            step -= d;
            trail_.pop_front();
            continue;
        }
        at = at + to * (step / d);
        // Yaw is measured from z towards x: walking along +x gives atan2(1, 0), which is 90
        // degrees.
        kid->SetRotation(Quaternion::Euler(0, std::atan2(to.x, to.z) * platform::kRad2Deg, 0));
        step = 0;
    }
    kid->SetPosition(at);
}

void CustomerLooks::LateUpdate() {
    const NPC_Controller* npc = npc_.Get();
    const float dt = platform::Time::DeltaTime();
    // A kid has no agent: its pace is how far it went.
    const Vector3 here = gameObject().Position();
    const Vector3 v = agent_ ? agent_->Velocity() : (dt > 0 ? (here - lastPosition_) * (1 / dt) : Vector3{});
    lastPosition_ = here;
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    // The phase grows with the distance walked and not with time, so the length of a stride stays
    // the same at any speed.
    phase_ += speed * kStridePerMetre * dt;
    // Fades the swing with speed: 0.6 gives at most 16 degrees, and standing gives 0, which
    // straightens the limbs wherever the phase stopped.
    const float amount = std::min(1.0f, speed / kFullSwingSpeed);
    const float swing = std::sin(phase_) * kSwingDegrees * amount;
    // The right arm reaches out while a pick plays, and back down after.
    const bool picking = npc && npc->isPicking;
    // At three per second the arm goes all the way in a third of a second, and the clamp holds it
    // there.
    reach_ = std::clamp(reach_ + (picking ? 3.0f : -3.0f) * dt, 0.0f, 1.0f);
    for (size_t i = 0; i < limbs_.size(); ++i) {
        GameObject* pivot = limbs_[i].pivot.Get();
        if (!pivot) continue;
        float angle = swing * limbs_[i].sign;
        // Blends from the walking swing to a fixed -80 degrees: half way, a swing of 20 becomes 10
        // - 40 = -30.
        if (i == 3) angle = angle * (1 - reach_) - 80.0f * reach_;
        pivot->localRotation = Quaternion::Euler(angle, 0, 0);
    }
}

}  // namespace customers

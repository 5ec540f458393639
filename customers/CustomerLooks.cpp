/*
 * Assembles a customer from cubes, spheres and a cylinder, colours it from a table of outfits and
 * swings its limbs as it walks. BuildBody creates the named parts, Awake looks up the ones that
 * move, Dress paints and reshapes them, and LateUpdate turns the limb pivots each frame from the
 * agent's velocity. The part names and paths tie these steps together. The body has to exist
 * before Awake runs, or the limbs and skirt are not found.
 */
#include "customers/CustomerLooks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "customers/CustomerAnimator.h"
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
constexpr float kStridePerMetre = 4.2f;  // swing phase per metre walked
constexpr float kFullSwingSpeed = 1.2f;

const Color kBag{0.72f, 0.55f, 0.34f, 1};
const Color kFoldedBag{0.93f, 0.92f, 0.88f, 1};

std::shared_ptr<platform::Material> Shared(const Color& color) {
    // One material per colour: every customer in the same outfit shares it.
    static std::map<std::tuple<float, float, float>, std::shared_ptr<platform::Material>> cache;
    // The key leaves out alpha, so colours that differ only in alpha share whichever material was
    // made first.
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

// The limb hangs from an empty pivot placed at the joint, its centre half a length below. Turning
// the pivot therefore swings it from the hip or shoulder and not about its own middle.
void AddLimb(GameObject& body, const char* pivotName, const char* limbName, Vector3 joint, float length,
          float thickness) {
    GameObject& pivot = Pivot(body, pivotName, joint);
    Part(pivot, limbName, PrimitiveType::Cube, {0, -length / 2, 0}, {thickness, length, thickness * 1.15f});
}

}  // namespace

const std::array<CustomerOutfit, CustomerLooks::kLookCount>& CustomerLooks::Outfits() {
    // A look's number is its row here. Each row must name its model exactly "Man" or "Woman",
    // since Dress compares the text, and a change in the number of rows has to go with kLookCount,
    // or the rows left over would have a null model.
    static const std::array<CustomerOutfit, kLookCount> outfits = {{
        {"Man", {0.96f, 0.8f, 0.68f, 1}, {0.25f, 0.16f, 0.1f, 1}, {0.2f, 0.45f, 0.85f, 1}, {0.2f, 0.22f, 0.3f, 1}, {0.1f, 0.1f, 0.1f, 1}},
        {"Woman", {0.87f, 0.67f, 0.52f, 1}, {0.1f, 0.07f, 0.05f, 1}, {0.9f, 0.3f, 0.45f, 1}, {0.25f, 0.25f, 0.55f, 1}, {0.55f, 0.1f, 0.15f, 1}},
        {"Man", {0.55f, 0.38f, 0.27f, 1}, {0.05f, 0.05f, 0.05f, 1}, {0.95f, 0.75f, 0.15f, 1}, {0.35f, 0.3f, 0.25f, 1}, {0.3f, 0.2f, 0.12f, 1}},
        {"Woman", {0.98f, 0.86f, 0.76f, 1}, {0.85f, 0.65f, 0.25f, 1}, {0.3f, 0.7f, 0.45f, 1}, {0.9f, 0.9f, 0.85f, 1}, {0.2f, 0.2f, 0.2f, 1}},
        {"Man", {0.8f, 0.6f, 0.45f, 1}, {0.45f, 0.3f, 0.15f, 1}, {0.85f, 0.2f, 0.2f, 1}, {0.15f, 0.15f, 0.18f, 1}, {0.9f, 0.9f, 0.9f, 1}},
        {"Woman", {0.45f, 0.3f, 0.22f, 1}, {0.08f, 0.06f, 0.05f, 1}, {0.6f, 0.35f, 0.8f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.6f, 0.45f, 0.2f, 1}},
        {"Man", {0.92f, 0.75f, 0.62f, 1}, {0.6f, 0.6f, 0.6f, 1}, {0.35f, 0.35f, 0.35f, 1}, {0.3f, 0.4f, 0.6f, 1}, {0.35f, 0.2f, 0.1f, 1}},
        {"Woman", {0.9f, 0.72f, 0.6f, 1}, {0.6f, 0.2f, 0.08f, 1}, {1.0f, 0.55f, 0.15f, 1}, {0.15f, 0.35f, 0.3f, 1}, {0.1f, 0.1f, 0.1f, 1}},
        {"Man", {0.68f, 0.5f, 0.36f, 1}, {0.12f, 0.1f, 0.08f, 1}, {0.15f, 0.65f, 0.7f, 1}, {0.6f, 0.5f, 0.35f, 1}, {0.95f, 0.95f, 0.95f, 1}},
        {"Woman", {0.99f, 0.88f, 0.8f, 1}, {0.3f, 0.18f, 0.1f, 1}, {0.98f, 0.95f, 0.9f, 1}, {0.75f, 0.2f, 0.35f, 1}, {0.8f, 0.7f, 0.6f, 1}},
    }};
    return outfits;
}

std::string CustomerLooks::SkinName(int look) {
    // Wraps any number into the table, negatives too, because the C++ remainder keeps the sign: -3
    // gives -3, then 7 after adding 10, so the name is "Woman7"; 13 gives "Woman3".
    const int i = ((look % kLookCount) + kLookCount) % kLookCount;
    return std::string(Outfits()[static_cast<size_t>(i)].model) + std::to_string(i);
}

// Parts are found again by these names and paths in Awake and Dress. A renamed part raises no
// error there: it just stays unpainted or unmoved.
void CustomerLooks::BuildBody(GameObject& root) {
    GameObject& body = Pivot(root, "Body", {});
    AddLimb(body, "LeftLegPivot", "LeftLeg", {-0.11f, kHipHeight, 0}, 0.86f, 0.15f);
    AddLimb(body, "RightLegPivot", "RightLeg", {0.11f, kHipHeight, 0}, 0.86f, 0.15f);
    // The shoes are children of the leg pivots so that they swing along. The hip at 0.9 less 0.86
    // puts a shoe's centre at 0.04, and with a height of 0.08 its sole rests at 0.
    Part(*body.Find("LeftLegPivot"), "LeftShoe", PrimitiveType::Cube, {0, -0.86f, 0.05f}, {0.16f, 0.08f, 0.28f});
    Part(*body.Find("RightLegPivot"), "RightShoe", PrimitiveType::Cube, {0, -0.86f, 0.05f}, {0.16f, 0.08f, 0.28f});
    Part(body, "Hips", PrimitiveType::Cube, {0, kHipHeight + 0.02f, 0}, {0.38f, 0.16f, 0.22f});
    Part(body, "Skirt", PrimitiveType::Cylinder, {0, kHipHeight - 0.1f, 0}, {0.46f, 0.16f, 0.34f});
    Part(body, "Torso", PrimitiveType::Cube, {0, 1.2f, 0}, {0.42f, 0.56f, 0.24f});
    Part(body, "Neck", PrimitiveType::Cube, {0, 1.52f, 0}, {0.1f, 0.1f, 0.1f});
    Part(body, "Head", PrimitiveType::Sphere, {0, 1.68f, 0}, {0.25f, 0.28f, 0.25f});
    Part(body, "Hair", PrimitiveType::Sphere, {0, 1.74f, -0.025f}, {0.27f, 0.2f, 0.26f});
    Part(body, "Nose", PrimitiveType::Cube, {0, 1.66f, 0.125f}, {0.04f, 0.05f, 0.04f});
    AddLimb(body, "LeftArmPivot", "LeftArm", {-0.27f, kShoulderHeight, 0}, 0.6f, 0.11f);
    AddLimb(body, "RightArmPivot", "RightArm", {0.27f, kShoulderHeight, 0}, 0.6f, 0.11f);
    GameObject& leftArm = *body.Find("LeftArmPivot");
    GameObject& rightArm = *body.Find("RightArmPivot");
    Part(leftArm, "LeftHand", PrimitiveType::Sphere, {0, -0.64f, 0}, {0.1f, 0.1f, 0.1f});
    Part(rightArm, "RightHandSkin", PrimitiveType::Sphere, {0, -0.64f, 0}, {0.1f, 0.1f, 0.1f});
    // An empty holder without a mesh; the props added to it below follow the arm as it swings or
    // reaches.
    Pivot(rightArm, "RightHand", {0, -0.68f, 0.06f});

    // Bags hang from the left hand: folded while it shops, full of goods once it has some.
    GameObject& folded = Part(leftArm, "BagSocketEmpty", PrimitiveType::Cube, {0, -0.72f, 0.02f},
                              {0.04f, 0.16f, 0.2f}, kFoldedBag);
    folded.SetActive(false);
    GameObject& full = Pivot(leftArm, "BagSocketFull", {0, -0.86f, 0.03f});
    Part(full, "Bag", PrimitiveType::Cube, {}, {0.14f, 0.3f, 0.34f}, kBag);
    Part(full, "GoodsRed", PrimitiveType::Cube, {0, 0.17f, -0.07f}, {0.08f, 0.1f, 0.09f}, {0.9f, 0.2f, 0.2f, 1});
    Part(full, "GoodsBlue", PrimitiveType::Cube, {0.01f, 0.19f, 0.06f}, {0.07f, 0.14f, 0.08f}, {0.2f, 0.4f, 0.9f, 1});
    full.SetActive(false);

    GameObject& hand = *rightArm.Find("RightHand");
    Part(hand, "Customer Payment", PrimitiveType::Cube, {}, {0.02f, 0.07f, 0.15f}, {0.35f, 0.7f, 0.35f, 1})
        .SetActive(false);
    Part(hand, "Credit Card", PrimitiveType::Cube, {}, {0.01f, 0.055f, 0.085f}, {0.15f, 0.3f, 0.75f, 1})
        .SetActive(false);
    Part(hand, "extracash", PrimitiveType::Cube, {0, 0, 0.03f}, {0.02f, 0.07f, 0.15f}, {0.5f, 0.8f, 0.45f, 1})
        .SetActive(false);
    // Attached to the root above the head, not to a limb, so the walk does not swing it.
    GameObject& sign = Pivot(root, "PriceHighText", {0, 2.15f, 0});
    Part(sign, "Bar", PrimitiveType::Cube, {0, 0.1f, 0}, {0.06f, 0.22f, 0.06f}, {0.95f, 0.15f, 0.1f, 1});
    Part(sign, "Dot", PrimitiveType::Cube, {0, -0.08f, 0}, {0.06f, 0.06f, 0.06f}, {0.95f, 0.15f, 0.1f, 1});
    sign.SetActive(false);
}

void CustomerLooks::Awake() {
    npc_ = gameObject().GetComponent<NPC_Controller>();
    const char* pivots[] = {"Body/LeftLegPivot", "Body/RightLegPivot", "Body/LeftArmPivot", "Body/RightArmPivot"};
    // Opposite limbs move together as in a real walk: left leg with right arm, right leg with left
    // arm. The order must match limbs_, since LateUpdate treats index 3 as the reaching arm.
    const float signs[] = {1, -1, -1, 1};
    for (size_t i = 0; i < limbs_.size(); ++i) limbs_[i] = {gameObject().Find(pivots[i]), signs[i]};
    skirt_ = gameObject().Find("Body/Skirt");
}

void CustomerLooks::Paint(const char* part, const Color& color) {
    GameObject* o = gameObject().Find(part);
    // Swaps which material this renderer points to and never edits the material itself, because
    // other customers share it. A missing part is passed over.
    if (auto* renderer = o ? o->GetComponent<MeshRenderer>() : nullptr) renderer->material = Shared(color);
}

// Can be called again to change outfit: sizes and the skirt are set for both models, so nothing of
// the previous look remains. It should follow Awake, which finds skirt_ and npc_; while those are
// empty, the skirt and the customer's identity are left alone.
void CustomerLooks::Dress(int look) {
    look_ = ((look % kLookCount) + kLookCount) % kLookCount;
    const CustomerOutfit& o = Outfits()[static_cast<size_t>(look_)];
    const bool male = std::string_view(o.model) == "Man";
    for (const char* p : {"Body/Head", "Body/Neck", "Body/Nose", "Body/LeftArmPivot/LeftHand",
                          "Body/RightArmPivot/RightHandSkin"})
        Paint(p, o.skin);
    Paint("Body/Hair", o.hair);
    for (const char* p : {"Body/Torso", "Body/LeftArmPivot/LeftArm", "Body/RightArmPivot/RightArm"}) Paint(p, o.shirt);
    for (const char* p : {"Body/Hips", "Body/Skirt", "Body/LeftLegPivot/LeftLeg", "Body/RightLegPivot/RightLeg"})
        Paint(p, o.trousers);
    Paint("Body/LeftLegPivot/LeftShoe", o.shoes);
    Paint("Body/RightLegPivot/RightShoe", o.shoes);
    if (skirt_) skirt_->SetActive(!male);
    // Longer hair for the women's model, a broader torso for the men's.
    if (GameObject* hair = gameObject().Find("Body/Hair"))
        hair->localScale = male ? Vector3{0.27f, 0.2f, 0.26f} : Vector3{0.3f, 0.34f, 0.3f};
    if (GameObject* torso = gameObject().Find("Body/Torso"))
        torso->localScale = male ? Vector3{0.44f, 0.56f, 0.25f} : Vector3{0.38f, 0.54f, 0.22f};
    if (npc_) {
        npc_->mySkinName = SkinName(look_);
        npc_->isMale = male;
    }
}

void CustomerLooks::LateUpdate() {
    NPC_Controller* npc = npc_.Get();
    const float dt = platform::Time::DeltaTime();
    const Vector3 v = npc && npc->agent ? npc->agent->Velocity() : Vector3{};
    // Height changes are left out, so moving straight up or down does not swing the limbs.
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    // The phase advances with distance, not time, which keeps the stride in step with the ground.
    // At 1.5 m/s it grows by 6.3 radians a second, about one full swing cycle.
    phase_ += speed * kStridePerMetre * dt;
    // Slow walking gives a smaller swing: 0.6 m/s is half of the full speed, so the limbs reach 16
    // degrees instead of 32. Standing still gives zero, and they hang straight wherever the phase
    // stopped.
    const float amount = std::min(1.0f, speed / kFullSwingSpeed);
    const float swing = std::sin(phase_) * kSwingDegrees * amount;
    // The right arm reaches out while a pick plays, and back down after.
    const bool picking = npc && npc->isPicking;
    // Moves by 3 a second, so the arm takes about a third of a second to go fully out or back.
    reach_ = std::clamp(reach_ + (picking ? 3.0f : -3.0f) * dt, 0.0f, 1.0f);
    for (size_t i = 0; i < limbs_.size(); ++i) {
        GameObject* pivot = limbs_[i].pivot.Get();
        if (!pivot) continue;
        float angle = swing * limbs_[i].sign;
        // Blends the right arm from its walking swing to a fixed -80 degrees. With a swing of 20
        // and reach_ at 0.5 the angle is 10 - 40, that is -30; at full reach the walk no longer
        // shows in it.
        if (i == 3) angle = angle * (1 - reach_) - 80.0f * reach_;
        pivot->localRotation = Quaternion::Euler(angle, 0, 0);
    }
}

}  // namespace customers

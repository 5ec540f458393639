#pragma once
// How a customer looks: a person made of simple shapes (body, head with hair, arms and legs that
// swing as it walks) built once with the template, and dressed at each visit from a look drawn
// from the looks content: the avatar's build, clothes, skin, hair, shoes and the extras (beard,
// headphones, sunglasses), perhaps a kid who follows it. The body also carries the hand props a
// visit needs and the thought bubbles and emotes, so a customer can react from its first frame.
// The look's identity (the model's name and the clothes' number) keeps lookalikes apart inside
// the shop.
#include <array>
#include <deque>
#include <string>

#include "customers/CustomerLook.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/NavMeshAgent.h"
#include "platform/Ref.h"

namespace customers {

class NPC_Controller;

class CustomerLooks : public platform::Component {
public:
    static constexpr float kKidFollowDistance = 2;
    static constexpr const char* kBubblesName = "Bubbles";

    // "Man3": the model's name and the clothes' number.
    static std::string SkinName(const CustomerLook& look, const CustomerLooksContent& content);

    // Builds the body under the object; the props and bubbles are found by name afterwards.
    static void BuildBody(platform::GameObject& root);
    // Puts the look on: build, colours, extras and the customer's identity and pace. A kid it
    // brings joins it once the customer is out in the world.
    void Dress(const CustomerLook& look);
    // A staff member's fixed look.
    void Dress(int number) { Dress(CustomerLook::Numbered(number, CustomerLooksContent::Current())); }
    const CustomerLook& Look() const { return look_; }
    platform::GameObject* Kid() const { return kid_.Get(); }
    // The kid goes home with its customer (the visit is over, the customer is pooled or gone).
    void SendKidHome();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Limb {
        platform::Ref<platform::GameObject> pivot;
        float sign = 1;
    };
    void Paint(const char* part, const platform::Color& color);
    void Show(const char* part, bool shown);
    void BringKid();
    void FollowWithKid();

    platform::Ref<NPC_Controller> npc_;
    platform::Ref<platform::NavMeshAgent> agent_;
    std::array<Limb, 4> limbs_;  // left leg, right leg, left arm, right arm
    platform::Ref<platform::GameObject> kid_;
    std::deque<platform::Vector3> trail_;  // where the customer walked, for its kid
    platform::Vector3 lastPosition_;
    float phase_ = 0;
    float reach_ = 0;  // 0 hanging, 1 the right arm out to a shelf
    CustomerLook look_;
    bool dressed_ = false;
    bool isKid_ = false;
};

}  // namespace customers

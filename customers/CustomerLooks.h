#pragma once
// How a customer looks until the full looks arrive: a person made of simple shapes (body, head
// with hair, arms and legs that swing as it walks) in one of a small set of outfits, with the
// hand props its visit needs (bags, banknote, card, change, the too-expensive sign). Each look
// has its own identity, so the rule that keeps lookalikes apart inside the shop lets several
// different customers in.
#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace customers {

class NPC_Controller;

struct CustomerOutfit {
    const char* model;  // "Man" or "Woman"
    platform::Color skin, hair, shirt, trousers, shoes;
};

class CustomerLooks : public platform::Component {
public:
    static constexpr int kLookCount = 10;
    static const std::array<CustomerOutfit, kLookCount>& Outfits();
    // "Man0" ... "Woman9": the model's name and the outfit's number.
    static std::string SkinName(int look);

    // Builds the body under the object; the props are found by name afterwards.
    static void BuildBody(platform::GameObject& root);
    // Puts the outfit on: colours, the model's shape and the customer's identity.
    void Dress(int look);
    int Look() const { return look_; }

    void Awake() override;
    void LateUpdate() override;

private:
    struct Limb {
        platform::Ref<platform::GameObject> pivot;
        float sign = 1;
    };
    void Paint(const char* part, const platform::Color& color);

    platform::Ref<NPC_Controller> npc_;
    std::array<Limb, 4> limbs_;  // left leg, right leg, left arm, right arm
    platform::Ref<platform::GameObject> skirt_;
    float phase_ = 0;
    float reach_ = 0;  // 0 hanging, 1 the right arm out to a shelf
    int look_ = -1;
};

}  // namespace customers

#pragma once
// The customers' animation controller: the states, parameters and clip events every customer
// shares. Clip lengths and event times are the game's own: a pick takes 1.6 s, the hand reaches
// the goods at 0.55 s, they go into the bag at 1.1 s and the pick ends at 1.5 s.
#include <array>
#include <memory>

#include "platform/AnimatorController.h"
#include "shopfloor/ShelfPosition.h"

namespace customers {

class CustomerAnimator {
public:
    static constexpr const char* kIdle = "Idle";
    static constexpr const char* kWalk = "Walk";
    static constexpr const char* kSpeed = "Speed";
    static constexpr const char* kHandMoney = "HandMoney";
    static constexpr const char* kPick = "pick";
    static constexpr const char* kCandyPick = "picking up candy";
    static constexpr const char* kHandMoneyState = "Hand money";
    static constexpr std::array<const char*, 4> kPickStates = {
        "Picking up objects (Top Shelve)", "Picking up objects (2nd Shelve)", "Picking up objects (3rd Shelve)",
        "Picking up objects (bottom shelve)"};
    static constexpr std::array<const char*, 6> kWaits = {"wait1", "wait2", "wait3", "wait4", "wait5", "wait6"};
    // What the checkout plays on the customer at the counter: refusals and thanks.
    static constexpr std::array<const char*, 6> kCounterStates = {
        "Counter less change return", "Expensive", "Counter Receiving cash with hand", "reaction_normal_receiving_0",
        "NPC_girl_goodbye", "Counter Extra change return"};
    static constexpr float kCounterStateLength = 1.5f;

    static constexpr float kPickLength = 1.6f;
    static constexpr float kHoldItemAt = 0.55f;
    static constexpr float kIntoBagAt = 1.1f;
    static constexpr float kPickEndAt = 1.5f;
    static constexpr float kWaitLength = 3;
    static constexpr float kHandMoneyLength = 1.5f;
    static constexpr float kPickChangeAt = 1.0f;
    static constexpr float kWalkAbove = 0.1f;

    // The one controller, built on first use.
    static std::shared_ptr<const platform::AnimatorController> Controller();
    // The reach for a row's height: ShelfLevel1 plays the first picking state, and so on.
    static const char* PickState(shopfloor::ShelfPosition position);
};

}  // namespace customers

/*
 * Builds the animation graph that customers share and chooses the reaching state for a shelf row.
 * Controller() assembles the graph on its first call and returns the same constant object
 * afterwards. Idle is the hub: walking, picks, waits, counter reactions and the money gesture all
 * lead back to it. Clip events carry the names of the handlers to call at set times.
 */
#include "customers/CustomerAnimator.h"

#include <string>

namespace customers {

using platform::AnimatorConditionMode;
using platform::AnimatorController;

std::shared_ptr<const AnimatorController> CustomerAnimator::Controller() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("Customer");
        c->AddState(kIdle, 2.0f, true).AddState(kWalk, 1.0f, true);
        c->AddFloat(kSpeed).AddBool(kHandMoney).AddBool(kPick);
        for (const char* wait : kWaits) c->AddBool(wait);
        c->AddTransition(kIdle, kWalk, {{kSpeed, AnimatorConditionMode::Greater, kWalkAbove}});
        c->AddTransition(kWalk, kIdle, {{kSpeed, AnimatorConditionMode::Less, kWalkAbove}});

        auto addPick = [&](const char* state) {
            c->AddState(state, kPickLength)
                .AddEvent(state, kHoldItemAt, "HoldItem")
                .AddEvent(state, kIntoBagAt, "DestoyObjInHand")
                .AddEvent(state, kPickEndAt, "OnAnimationEnd");
            // No condition, only an exit time of 1.0, so the pick plays to its end before idle
            // returns.
            c->AddTransition(state, kIdle, {}, 1.0f);
        };
        for (const char* state : kPickStates) addPick(state);
        addPick(kCandyPick);
        // Only the candy pick is entered through a parameter; the shelf picks have no transition
        // leading in and must be played by the name PickState returns.
        c->AddAnyStateTransition(kCandyPick, {{kPick, AnimatorConditionMode::If}});

        for (size_t i = 0; i < kWaits.size(); ++i) {
            const std::string state = std::string("Wait ") + std::to_string(i + 1);
            c->AddState(state, kWaitLength).AddEvent(state, kWaitLength, "FalseWait");
            // A wait starts only when the customer is also nearly still, below 0.1.
            c->AddAnyStateTransition(state, {{kWaits[i], AnimatorConditionMode::If},
                                             {kSpeed, AnimatorConditionMode::Less, kWalkAbove}});
            c->AddTransition(state, kIdle, {{kWaits[i], AnimatorConditionMode::IfNot}});
        }

        for (const char* state : kCounterStates) {
            c->AddState(state, kCounterStateLength);
            c->AddTransition(state, kIdle, {}, 1.0f);
        }

        c->AddState(kHandMoneyState, kHandMoneyLength).AddEvent(kHandMoneyState, kPickChangeAt, "PickChange");
        c->AddAnyStateTransition(kHandMoneyState, {{kHandMoney, AnimatorConditionMode::If}});
        c->AddTransition(kHandMoneyState, kIdle, {{kHandMoney, AnimatorConditionMode::IfNot}});
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

const char* CustomerAnimator::PickState(shopfloor::ShelfPosition position) {
    const auto index = static_cast<size_t>(position);
    // A position outside the table falls back to the last state, the bottom shelf.
    return index < kPickStates.size() ? kPickStates[index] : kPickStates.back();
}

}  // namespace customers

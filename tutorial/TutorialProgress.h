#pragma once
// What the shop floor asks of the tutorial: whether it (or its checkout part) runs, which hint
// panels to show, and what the player just did that moves it on. The tutorial's component
// derives from this and publishes itself when it wakes; without one there is no tutorial.
#include "core/PublishedPart.h"

namespace tutorial {

// Panels of the tutorial's steps that the aim shows and hides.
enum class TutorialHint { Checkout, Trash, Laptop, Board, Box, Placement, GoToCounter };

class TutorialProgress : public core::PublishedPart<TutorialProgress> {
public:
    static constexpr const char* kPartName = "tutorial";

    virtual bool Running() const = 0;
    // The scene's tutorial runs; false without one.
    static bool IsRunning() {
        const TutorialProgress* tutorial = Find();
        return tutorial && tutorial->Running();
    }
    // The checkout part runs (its teddy keeps its highlight on the counter).
    virtual bool CheckoutRunning() const = 0;
    virtual void ShowHint(TutorialHint hint, bool on) = 0;
    virtual bool CounterArrowShown() const = 0;
    // A price was confirmed while the tutorial runs.
    virtual void PriceConfirmed() = 0;
    // A payment at the counter was accepted (the checkout lesson counts its customers).
    virtual void CheckoutCompleted() = 0;
};

}  // namespace tutorial

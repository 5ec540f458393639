#include "runner/PlayerBot.h"

// The bot in the first-run tutorial: it does what the guide's current step asks, by its hints
// and the box it names, and leaves the rest (the counter, the shelves) to what it does on any day.
#include "platform/UiSystem.h"

namespace runner {

bool PlayerBot::TutorialRuns() const {
    const Json tutorial = Section("tutorial");
    if (!tutorial.is_object()) return false;
    const std::string step = Text(tutorial, "step");
    return !step.empty() && step != "Off" && step != "Complete";
}

bool PlayerBot::TutorialStep() {
    const Json tutorial = Section("tutorial");
    const std::string step = Text(tutorial, "step");
    // While the camera pans the view is the guide's.
    if (Flag(Field(tutorial, "flags"), "isPaning")) return false;
    const Json boxes = Section("boxes");
    const Json* held = HeldBox(boxes);
    if (step == "Language") return CanPress("LanguageOk") && Press("LanguageOk", 0.5);
    if (step == "Intro") return CanPress("Tutorial1Ok") && Press("Tutorial1Ok", 0.5);
    if (step == "LookAround") return Play("look 40 0\nwait 1\n");
    if (step == "Move") return Play("move 0 1 0.3\nwait 1\n");
    if (step == "FirstBox" || step == "SecondBox" || step == "Stocking" || step == "SecondPrice" || step == "Trash") {
        if (held) return Number(*held, "count", 0) > 0 ? ShelveHeldBox(*held) : TrashHeldBox();
        // The guide names the box it leads to; the others wait until it is done.
        if (Field(tutorial, "box").is_string() && InScene(Field(tutorial, "box"))) return PickUp(Field(tutorial, "box"));
        return false;
    }
    if (step == "Board") return OpenStore();
    if (step == "Counter") return TakeCounter();
    if (step == "Checkouts") return ServeStep();
    if (step == "LeaveCounter") return CanPress("LeaveCheckoutBtn") && Press("LeaveCheckoutBtn", 1.5);
    if (step == "Laptop") {
        if (!Shown("BuyBtn")) {
            GoTo("LaptopTable");
            return CanPress("LaptopBtn") && Press("LaptopBtn", 0.5);
        }
        // Only the product the lesson orders can be added: the bot adds the one that reacts.
        if (const auto* ui = platform::UiSystem::Current())
            for (const platform::UiElementInfo& e : ui->VisibleElements())
                if (e.name.rfind("AddToCart_", 0) == 0 && ui->CanPress(e.name)) {
                    Press(e.name, 0.3);
                    break;
                }
        return Press("BuyBtn", 0.5);
    }
    if (step == "Delivery") return CanPress("SpeedUpBtn") && Press("SpeedUpBtn", 2);
    return false;
}

}  // namespace runner

/*
 * Drives the first-run guide's shared machinery: its life from waking to destruction, the current
 * step, the numbered panels and objectives, the path line, and the "tutorial" section of the
 * world-state dump. Start hides the hints and then picks Off or Language from the saved key; after
 * that the step moves only through SetStep. PathTo and HidePath switch the path drawer, and Update
 * copies the drawer's goal to the direction arrow each frame, so both point at the same place.
 * Flags live partly here and partly on the level manager, which is why Running asks that manager
 * and CheckoutRunning combines its answer with the step.
 */
#include "tutorial/Tutorial.h"

#include <vector>

#include "core/PublishedPart.h"
#include "customers/CheckoutManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UiFactory.h"
#include "platform/WorldState.h"
#include "rewards/AdsManager.h"
#include "shopfloor/LevelManager.h"
#include "shopfloor/RackPlacementController.h"
#include "supply/Order_Manager.h"
#include "tutorial/DirectionArrow.h"
#include "tutorial/PathDrawer.h"

namespace tutorial {

using platform::GameObject;
using platform::Log;
using platform::UiFactory;

namespace {

// Indexed by the enum's numeric value, so the order must match TutorialStep exactly: Trash is 8
// and finds "Trash" in slot 8. A step inserted in the enum needs its name at the same position
// here.
constexpr const char* kStepNames[] = {
    "Off",      "Language", "Intro",     "LookAround",   "Move",   "FirstBox",
    "Stocking", "Pricing",  "Trash",     "Board",        "Counter", "Checkouts",
    "LeaveCounter", "Laptop", "Delivery", "SecondBox", "SecondPrice", "Complete",
};

// The dump's "tutorial" section: where the guide stands and every flag the steps turn.
platform::WorldState::Json TutorialSection(platform::Engine& /*engine*/) {
    const Tutorial* guide = Tutorial::Insatnce.Get();
    // Without a guide the whole section is a JSON null rather than an object of false flags.
    if (!guide) return nullptr;
    platform::WorldState::Json flags = platform::WorldState::Json::object();
    flags["isTutorial"] = guide->isTutorial;
    flags["isPaning"] = guide->isPaning;
    // Each manager's flags are added only if that manager exists, so a key absent from the dump
    // means no manager, while false means the flag is off.
    if (const shopfloor::LevelManager* lm = shopfloor::LevelManager::Instance.Get()) {
        flags["isTutorail"] = lm->isTutorail;
        flags["isTutorialCrate"] = lm->isTutorialCrate;
        flags["noTrashDuringTutorial"] = lm->noTrashDuringTutorial;
        flags["isTutorialTrash"] = lm->isTutorialTrash;
        flags["isTutorialBoard"] = lm->isTutorialBoard;
        flags["isTutorialChecOut"] = lm->isTutorialChecOut;
        flags["isTutorial2Customer"] = lm->isTutorial2Customer;
        flags["leavecheckouttutorial"] = lm->leavecheckouttutorial;
        flags["isTutorialLaptop"] = lm->isTutorialLaptop;
    }
    if (const auto* checkout = customers::CheckoutManager::Instance.Get()) flags["checkoutIsTutorial"] = checkout->isTutorial;
    if (const auto* orders = supply::Order_Manager::Instance.Get()) flags["pickUpBox"] = orders->pickUpBox;
    if (const auto* racks = shopfloor::RackPlacementController::Instance.Get()) flags["racksIsTutorial"] = racks->isTutorial;
    flags["served"] = guide->TutorialCheckouts();
    platform::WorldState::Json box = nullptr;
    if (const GameObject* crate = guide->TutorialBox()) box = crate->name;
    return {{"step", std::string(TutorialStepName(guide->Step()))}, {"box", box}, {"flags", flags}};
}

// Initialising this constant is what registers the section; its value is not read, hence
// maybe_unused.
[[maybe_unused]] const bool kTutorialReported = platform::WorldState::Add("tutorial", TutorialSection);

}  // namespace

std::string_view TutorialStepName(TutorialStep step) {
    // A negative value turns into a huge unsigned index, so this single upper-bound test also
    // sends it to "?".
    const auto index = static_cast<size_t>(step);
    return index < std::size(kStepNames) ? kStepNames[index] : "?";
}

Tutorial* Tutorial::Find() {
    return core::Reach(Insatnce, kPartName);
}

shopfloor::LevelManager* Tutorial::Controller() {
    return core::Reach(shopfloor::LevelManager::Instance, "interaction controller");
}

void Tutorial::LogEvent(std::string_view name) {
    rewards::AdsManager::LogEventIfRunning(name);
}

// --- lifecycle ---

void Tutorial::Awake() {
    TutorialProgress::Awake();
    Insatnce = this;
    // Switched off until PathTo enables it. The drawer is empty when the scene was built without a
    // player.
    if (pathDrawer) pathDrawer->SetEnabled(false);
}

void Tutorial::OnDestroy() {
    TutorialProgress::OnDestroy();
    // Clears the shared reference only while it still names this guide, so destroying an old guide
    // cannot unregister a newer one.
    if (Insatnce.Get() == this) Insatnce = nullptr;
}

void Tutorial::Start() {
    for (int n = 1; n <= kPanelCount; ++n) ShowPanel(n, false);
    for (int n = 1; n <= kObjectiveCount; ++n) ShowObjective(n, false);
    for (const auto* hint : {&handonJoystick, &handOnEnergy, &handOnOpenBox, &handInShopBuyBtn, &arrowWoodenRack,
                             &boardArrow, &trashArrow, &checkoutTableArrow, &priceTagArrow, &lapTopArrow,
                             &blackOutline})
        UiFactory::Show(*hint, false);
    HidePath();
    UiFactory::Show(objectiveBox, false);
    // The serve-customers hint belongs to the counter outside the tutorial; it waits hidden.
    UiFactory::Show(dealWithCustomer, false);
    // Only a finished tutorial is remembered: every other start begins it again on a fresh save.
    if (platform::Prefs::Current().HasKey(kDoneKey)) {
        // step_ already begins as Off, so this call returns early and logs no transition.
        SetStep(TutorialStep::Off);
        return;
    }
    SetStep(TutorialStep::Language);
}

void Tutorial::Update() {
    KeepBoxInReach();
    KeepCustomersComing();
    // The arrow has no goal of its own. HidePath leaves the drawer's last target in place, so the
    // enabled test is needed here; without it the arrow would go on pointing at a finished goal.
    if (DirectionArrow* arrow = directionArrow.Get()) {
        PathDrawer* drawer = pathDrawer.Get();
        arrow->target = drawer && drawer->enabled() ? drawer->target : nullptr;
    }
}

// Does not check that steps come in order: any step may follow any other, so callers must guard
// their own transitions. Repeating the current step does nothing.
void Tutorial::SetStep(TutorialStep step) {
    if (step == step_) return;
    Log::Info("Tutorial: {} -> {}", TutorialStepName(step_), TutorialStepName(step));
    step_ = step;
}

// --- what the other components ask ---

bool Tutorial::Running() const {
    // Reads the level manager's flag, not this guide's isTutorial or step_, and is false when
    // there is no level manager.
    const shopfloor::LevelManager* lm = shopfloor::LevelManager::Instance.Get();
    return lm && lm->isTutorail;
}

bool Tutorial::CheckoutRunning() const {
    // Relies on the declaration order of TutorialStep: everything from Checkouts (11) through
    // SecondPrice (16) counts, so the laptop and delivery steps are included.
    return Running() && step_ >= TutorialStep::Checkouts && step_ < TutorialStep::Complete;
}

bool Tutorial::CounterArrowShown() const {
    return checkoutTableArrow && checkoutTableArrow->ActiveSelf();
}

void Tutorial::ShowHint(TutorialHint hint, bool on) {
    switch (hint) {
        case TutorialHint::Box:
            ShowPanel(4, on);
            // Only showing is paired with the objective: taking the panel away leaves objective 4
            // in the list.
            if (on) ShowObjective(4, true);
            break;
        case TutorialHint::Placement:
            ShowPanel(5, on);
            break;
        case TutorialHint::Trash:
            ShowPanel(6, on);
            break;
        case TutorialHint::Board:
            ShowPanel(8, on);
            break;
        case TutorialHint::Checkout:
            ShowPanel(9, on);
            break;
        case TutorialHint::Laptop:
            // The aim keeps finding the laptop behind its open shop; the hint is done by then.
            ShowPanel(12, on && !laptopOpened_);
            break;
        case TutorialHint::GoToCounter:
            UiFactory::Show(goToCounter, on);
            break;
    }
}

// --- panels, objectives, path ---

void Tutorial::ShowPanel(int number, bool on) {
    if (number < 1 || number > kPanelCount) return;
    UiFactory::Show(tutorialPanels[static_cast<size_t>(number)], on);
}

void Tutorial::ShowObjective(int number, bool on) {
    if (number < 1 || number > kObjectiveCount) return;
    UiFactory::Show(objectives[static_cast<size_t>(number)].box, on);
    // Hiding stops here, so the remaining boxes keep their rows until the next objective is shown.
    if (!on) return;
    // The list reads in the order of the steps: the objectives showing take the rows from the
    // top, the earlier step above the later one; an older one beyond the rows gives its place.
    std::vector<GameObject*> shown;
    // Collected by number, not by the time they were shown. If 4 and 5 are showing and 6 is added,
    // the list is 4, 5, 6; with two rows, 4 is hidden, 5 goes to y = 45 and 6 to y = -45. Slot 0
    // has no box and drops out.
    for (Objective& objective : objectives)
        if (GameObject* box = objective.box.Get(); box && box->ActiveSelf()) shown.push_back(box);
    while (shown.size() > kObjectiveRows) {
        shown.front()->SetActive(false);
        shown.erase(shown.begin());
    }
    float y = kObjectiveTopRow;
    for (GameObject* box : shown) {
        box->localPosition.y = y;
        y -= kObjectiveRowStep;
    }
}

// Leaves the box showing. It gives up its row when ShowObjective needs the place for later
// objectives, or when it is hidden by number.
void Tutorial::ObjectiveDone(int number) {
    if (number < 1 || number > kObjectiveCount) return;
    Objective& objective = objectives[static_cast<size_t>(number)];
    // A finished objective keeps its words beside the check mark, dimmed, so the player sees
    // what was done.
    if (auto* words = objective.text ? objective.text->GetComponent<platform::Text>() : nullptr)
        words->color.a = kObjectiveDoneAlpha;
    UiFactory::Show(objective.tick, true);
    if (platform::Animator* anim = objective.anim.Get(); anim && anim->HasController())
        anim->Play(kObjectiveDoneState);
}

void Tutorial::ShowLater(int objective, float seconds) {
    // Returns at once, and the routine's handle is not kept, so a delayed objective cannot be
    // cancelled individually through this class.
    StartRoutine(ShowObjectiveLater(objective, seconds));
}

platform::Routine Tutorial::ShowObjectiveLater(int objective, float seconds) {
    co_await platform::WaitSeconds(seconds);
    ShowObjective(objective, true);
}

void Tutorial::PathTo(GameObject* goal) {
    PathDrawer* drawer = pathDrawer.Get();
    if (!drawer) return;
    // The goal is set before the drawer is enabled, so its first update already works with the new
    // goal and not the previous one.
    drawer->target = goal;
    drawer->SetEnabled(true);
    drawer->ShowLine(true);
}

void Tutorial::HidePath() {
    PathDrawer* drawer = pathDrawer.Get();
    if (!drawer) return;
    drawer->ShowLine(false);
    drawer->SetEnabled(false);
}

void Tutorial::SetCanvases(bool on) {
    shopfloor::LevelManager* lm = shopfloor::LevelManager::Instance.Get();
    if (!lm) return;
    // Disables the Canvas components rather than their objects, so the panels and boxes beneath
    // keep their own active flags and come back as they were.
    for (const auto& canvas : {lm->cf2Canvas, lm->hudCanvas, lm->tutorialCanvas})
        if (canvas) canvas->SetEnabled(on);
}

}  // namespace tutorial

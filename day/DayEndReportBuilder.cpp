/*
 * Builds the hidden report panel from a table, puts the DayEndReport on its root and connects the
 * two. The buttons need callbacks before the report exists, so they share a holder that is filled
 * once the component has been added. The labels are bound last, and all of it must be done before
 * the panel is first shown, since showing it makes the report write to them.
 */
#include "day/DayEndReportBuilder.h"

#include <memory>

#include "day/DayEndReport.h"
#include "platform/UiTable.h"
#include "presentation/UIButtonPulse.h"
#include "presentation/SoundManager.h"
#include "presentation/UiStyle.h"
#include "startup/SceneContext.h"

namespace day {

using namespace platform;
using presentation::kPanelColor;
using presentation::kWhite;

namespace {

constexpr Color kGo{0.3f, 0.8f, 0.4f, 1};
constexpr Color kWarn{0.7f, 0.15f, 0.1f, 1};

// A caption and its figure are given the same y so that they read as one line; lines are 75 apart
// and 70 high, which leaves a gap of 5.
UiRow Caption(const char* name, const char* text, float y) {
    return UiRow::Label(name, {-220, y, 440, 70}, text, 36, kWhite).In("DayEndPanel");
}
UiRow Figure(const char* name, float y) {
    return UiRow::Label(name, {260, y, 360, 70}, "", 40, kWhite).In("DayEndPanel");
}
// Buttons are 320 wide and placed 350 apart, so neighbours keep 30 between them.
UiRow Control(const char* name, const char* text, float x, const char* action) {
    return UiRow::Button(name, {x, -300, 320, 100}, text, action, kGo).In("DayEndPanel");
}

// The two Next day buttons share a place and an action. The second starts hidden, and the report
// swaps them once the video reward is taken. A row's name is its key in Bind, so the two must be
// changed together.
const UiRow kReport[] = {
    UiRow::Panel("DayEndPanel", {0, 0, 1100, 860}, kPanelColor).Hidden(),
    // "Day 3" as the title; the day's second label is the panel's corner mark, not shown.
    UiRow::Label("DayEndTitle", {-40, 370, 160, 80}, "Day", 56, kWhite).In("DayEndPanel"),
    UiRow::Label("DayEndDay", {90, 370, 160, 80}, "", 56, kWhite).In("DayEndPanel"),
    UiRow::Label("DayEndDay1", {440, 370, 120, 60}, "", 30, kWhite).In("DayEndPanel").Hidden(),
    Caption("DayEndServedCaption", "Customers served", 280),
    Figure("DayEndServed", 280),
    Caption("DayEndCashCaption", "Cash", 205),
    Figure("DayEndCash", 205),
    Caption("DayEndIncomeCaption", "Income", 130),
    Figure("DayEndIncome", 130),
    Caption("DayEndSupplyCaption", "Supplies", 55),
    Figure("DayEndSupply", 55),
    Caption("DayEndOtherCaption", "Other costs", -20),
    Figure("DayEndOther", -20),
    Caption("DayEndCashChangeCaption", "Cash change", -95),
    Figure("DayEndCashChange", -95),
    Caption("DayEndProfitCaption", "Profit on goods sold", -170),
    Figure("DayEndProfit", -170),
    Control("DayEndVideoBtn", "+$20 (video)", -350, "video"),
    Control("DayEndExchangeBtn", "5 energy: +$100", 0, "exchange"),
    Control("DayEndContinueBtn", "Next day", 350, "continue"),
    Control("DayEndContinueBtn2", "Next day", 350, "continue").Hidden(),
    UiRow::Panel("NotEnoughEnergy", {0, -390, 700, 60}, kWarn).In("DayEndPanel").Hidden(),
    UiRow::Label("NotEnoughEnergyText", {0, 0, 680, 56}, "Not enough energy", 34, kWhite).In("NotEnoughEnergy"),
};

}  // namespace

void DayEndReportBuilder::Build(startup::SceneContext& scene) {
    GameObject* panels = scene.Need(scene.canvases.panels, "panel canvas", "DayEndReportBuilder");
    if (!panels) return;
    // The report sits on the panel the table makes, so its buttons find it once it is there.
    auto report = std::make_shared<Ref<DayEndReport>>();
    // Turns a report method into a button callback. The holder is captured by value, so it lives
    // on in the callbacks after Build returns, and a press that finds no report in it does
    // nothing.
    auto on = [report](void (DayEndReport::*method)()) {
        return presentation::SoundManager::WithClick([report, method] {
            if (DayEndReport* r = report->Get()) (r->*method)();
        });
    };
    UiPanel built = UiTable::Build(*panels, kReport,
                                   {{"video", on(&DayEndReport::doubleprofitWatchVideo)},
                                    {"exchange", on(&DayEndReport::GiveCashwithEnergy)},
                                    {"continue", on(&DayEndReport::Continue)}});
    GameObject* panel = built.Root();
    // Without a root there is nowhere to put the report; the holder stays empty and the buttons
    // stay idle.
    if (!panel) return;
    // The report sits on the root because Continue switches off its own object, and that has to
    // close the whole panel.
    DayEndReport& r = panel->AddComponent<DayEndReport>();
    *report = &r;
    // The video's button shakes for attention while the report shows.
    if (GameObject* video = built.Element("DayEndVideoBtn")) {
        // The pulse is on the same object that is bound below as doubleRewardBtn, so it disappears
        // with the button when the reward is taken.
        auto& shake = video->AddComponent<presentation::UIButtonPulse>();
        shake.isShake = true;
        shake.shakeIntensity = 60;
    }
    // Both day labels receive the same number. The report passes over a label left unbound, so a
    // figure missing from this list would stay blank without any error.
    built.Bind({{"DayEndDay", &r.day_CountText},
                {"DayEndDay1", &r.day_CountText1},
                {"DayEndServed", &r.totalCustomersEntertainedText},
                {"DayEndCash", &r.cashAvailableText},
                {"DayEndIncome", &r.oneDayIncomeText},
                {"DayEndSupply", &r.supplyCostText},
                {"DayEndOther", &r.othercostText},
                {"DayEndProfit", &r.totalProfitText},
                {"DayEndCashChange", &r.cashChangeText},
                {"DayEndVideoBtn", &r.doubleRewardBtn},
                {"DayEndContinueBtn", &r.Btn1},
                {"DayEndContinueBtn2", &r.Btn2},
                {"NotEnoughEnergy", &r.notEnoughEnergy}});
}

}  // namespace day

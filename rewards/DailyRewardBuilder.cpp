/*
 * Builds the daily reward calendar and the spin wheel, each with its window, and the two HUD
 * buttons that open them. Both components sit on one object and get their rewards from the scene
 * first, because the windows' texts are then made from those copies. Each window is described as a
 * list of rows, which UiTable turns into elements while tying action names to methods and element
 * names to the components' members. The names in the rows and in the bindings must therefore stay
 * the same. A window or HUD that the scene does not provide is skipped, and the rest is still
 * built.
 */
#include "rewards/DailyRewardBuilder.h"

#include <string>
#include <vector>

#include "platform/PictureLibrary.h"
#include "platform/UiTable.h"
#include "presentation/SoundManager.h"
#include "presentation/UiStyle.h"
#include "rewards/DailyRewardCalendar.h"
#include "rewards/DailyRewardManage.h"
#include "rewards/DailySpinWheel.h"
#include "startup/SceneContext.h"

namespace rewards {

using namespace platform;
using presentation::kButtonColor;
using presentation::kWhite;

namespace {

constexpr Vector2 kCalendarSize{1500, 700};
constexpr Vector2 kWheelSize{1000, 900};
// Also the colour of the bar that fills while the player waits for the next reward.
constexpr Color kClaimed{0.2f, 0.75f, 0.3f, 0.85f};
// Also the track under that bar.
constexpr Color kLocked{0, 0, 0, 0.55f};
constexpr Color kWheelColor{0.95f, 0.75f, 0.2f, 1};
constexpr Color kPointerColor{0.85f, 0.1f, 0.1f, 1};

// Under the balances and the cash video's button, above the counter's screens; they go with the
// balances when the HUD steps aside.
const UiRow kHudButtons[] = {
    UiRow::Button("DailyRewardBtn", {-215, -335, 180, 52}, "Daily reward", "openCalendar", kButtonColor),
    UiRow::Button("SpinWheelBtn", {-215, -395, 180, 52}, "Spin wheel", "openWheel", kButtonColor),
};

// What a day gives, in a few words on its button.
std::string Summary(const Reward& reward) {
    std::string words;
    // Puts a line break before every part but the first: 50 cash and 10 energy give "$50" and "10
    // energy" on two lines. A reward with nothing in it gives an empty text.
    auto add = [&](const std::string& part) { words += (words.empty() ? "" : "\n") + part; };
    if (reward.cash > 0) add("$" + std::to_string(reward.cash));
    if (reward.energy > 0) add(std::to_string(reward.energy) + " energy");
    if (reward.cashier) add("Cashier");
    if (!reward.furniture.empty()) add(reward.furniture);
    if (!reward.goods.empty())
        add(std::to_string(reward.goods.size()) + (reward.goods.size() == 1 ? " box" : " boxes"));
    return words;
}

// Seven day buttons in a row, each with its claimed and locked marks over it.
std::vector<UiRow> CalendarRows(const std::vector<Reward>& days) {
    std::vector<UiRow> rows;
    for (int i = 0; i < DailyRewardCalendar::kDays; ++i) {
        const std::string n = std::to_string(i + 1);
        // The centres run from -600 to 600 in steps of 200. Buttons 180 wide leave gaps of 20, and
        // the row spans 1380 of the window's 1500.
        const float x = -600 + 200 * static_cast<float>(i);
        // A reward list shorter than the calendar leaves the remaining days without a description;
        // indexing it unchecked would read past its end.
        const std::string gives =
            static_cast<size_t>(i) < days.size() ? Summary(days[static_cast<size_t>(i)]) : "";
        // The button's own text is empty because the two labels inside it carry the words. Every
        // day shares the "claimDay" action.
        rows.push_back(UiRow::Button("DayReward" + n, {x, 60, 180, 220}, "", "claimDay", kButtonColor));
        rows.push_back(
            UiRow::Label("DayTitle" + n, {0, 70, 170, 60}, "Day " + n, 40).In("DayReward" + n).NoRaycast());
        rows.push_back(
            UiRow::Label("DayGives" + n, {0, -30, 170, 120}, gives, 30).In("DayReward" + n).NoRaycast());
        // The marks are the button's size and let presses through to it, so a mark by itself does
        // not stop a press. Both start hidden.
        rows.push_back(UiRow::Panel("DayClaimed" + n, {0, 0, 180, 220}, kClaimed)
                           .In("DayReward" + n)
                           .NoRaycast()
                           .Hidden());
        rows.push_back(UiRow::Label("DayClaimedText" + n, {0, 0, 170, 60}, "Claimed", 34, kWhite)
                           .In("DayClaimed" + n)
                           .NoRaycast());
        rows.push_back(UiRow::Panel("DayLocked" + n, {0, 0, 180, 220}, kLocked)
                           .In("DayReward" + n)
                           .NoRaycast()
                           .Hidden());
    }
    rows.push_back(UiRow::Label("DailyRewardTimer", {0, -120, 900, 60}, "", 40, kWhite));
    rows.push_back(UiRow::Panel("DailyRewardWait", {0, -165, 900, 16}, kLocked).NoRaycast());
    // Lies inside the track at the same size, so a full bar covers it exactly.
    rows.push_back(UiRow::Panel("DailyRewardFill", {0, 0, 900, 16}, kClaimed)
                       .In("DailyRewardWait")
                       .Filled()
                       .NoRaycast());
    rows.push_back(UiRow::Label("DailyRewardClaimText", {0, -200, 1200, 60}, "", 40, kWhite));
    rows.push_back(presentation::UiStyle::CloseButton("CloseDailyReward", kCalendarSize));
    return rows;
}

// The wheel is a disc with its centre at y 100 and a radius of 230, so its top is at 330.
std::vector<UiRow> WheelRows() {
    std::vector<UiRow> rows;
    rows.push_back(
        UiRow::Panel("SpinWheel", {0, 100, 460, 460}, kWheelColor).WithSprite(PictureLibrary::kDisc));
    // Reaches from 320 to 380, overlapping the wheel's rim by 10. It is a row beside the wheel and
    // not inside it, so it stays still while the wheel turns.
    rows.push_back(UiRow::Panel("SpinPointer", {0, 350, 40, 60}, kPointerColor).NoRaycast());
    rows.push_back(UiRow::Label("SpinTimer", {0, -180, 600, 60}, "", 40, kWhite));
    rows.push_back(UiRow::Label("SpinResultText", {0, -240, 800, 60}, "", 40, kWhite));
    rows.push_back(UiRow::Button("SpinBtn", {-300, -340, 240, 80}, "Spin!", "spin", kButtonColor));
    rows.push_back(
        UiRow::Button("DoubleSpinBtn", {0, -340, 240, 80}, "Double (video)", "double", kButtonColor));
    // Takes the same place as the double button, so the two are not meant to show together; this
    // one starts hidden.
    rows.push_back(
        UiRow::Button("SkipSpinBtn", {0, -340, 240, 80}, "Skip wait (video)", "skip", kButtonColor).Hidden());
    rows.push_back(presentation::UiStyle::CloseButton("CloseSpinWheel", kWheelSize));
    return rows;
}

// The segments' prizes around the wheel, turning with it.
void LabelSegments(GameObject& wheel, const std::vector<Reward>& prizes) {
    std::vector<UiRow> rows;
    // The step comes from kSegments but the loops follow the prize list, so the list needs exactly
    // kSegments prizes to go round the wheel evenly.
    const float step = 360.0f / static_cast<float>(DailySpinWheel::kSegments);
    for (size_t i = 0; i < prizes.size(); ++i) {
        // Segment i is under the pointer once the wheel has turned (i + 1) steps clockwise.
        const float degrees = 90 + step * static_cast<float>(i + 1);
        // Angles grow anticlockwise from the right, with 90 at the top. If there were 8 segments,
        // the step would be 45 and segment 0 would sit at 135 degrees, about (-113, 113); one step
        // clockwise brings it to the top.
        const float radians = degrees * 3.14159265f / 180;
        rows.push_back(UiRow::Label("SpinSegment" + std::to_string(i + 1),
                                    {160 * std::cos(radians), 160 * std::sin(radians), 160, 50},
                                    prizes[i].label, 30, Color::Black())
                           .NoRaycast());
    }
    // Spokes between the segments: the turn shows on the wheel's own picture.
    for (size_t i = 0; i < prizes.size(); ++i)
        rows.push_back(
            UiRow::Panel("SpinSpoke" + std::to_string(i + 1), {0, 0, 6, 440}, kPointerColor).NoRaycast());
    const UiPanel built = UiTable::Build(wheel, rows);
    // The half step puts the spokes between the labels: with a step of 45 they lean 22.5, 67.5 and
    // so on from upright, while labels stand at 45, 90 and on. Each spoke is 440 long and centred,
    // so it crosses the whole disc.
    for (size_t i = 0; i < prizes.size(); ++i)
        if (GameObject* spoke = built.Element("SpinSpoke" + std::to_string(i + 1)))
            spoke->localRotation = Quaternion::Euler(0, 0, step * static_cast<float>(i) + step / 2);
}

}  // namespace

// The components are made even when their windows are not, so calendar and wheel exist in any
// case.
void DailyRewardBuilder::Build(startup::SceneContext& scene) {
    GameObject& object = scene.engine.CreateObject("DailyRewards");
    auto& calendar = object.AddComponent<DailyRewardCalendar>();
    // Must come before CalendarRows, which reads the days from the component.
    calendar.rewards = scene.rewards.calendar;
    auto& wheel = object.AddComponent<DailySpinWheel>();
    wheel.rewards = scene.rewards.wheel;

    GameObject* calendarWindow = scene.Window("DailyRewardPanel", "Daily rewards", kCalendarSize);
    if (calendarWindow) {
        auto& panel = calendarWindow->AddComponent<DailyRewardManage>();
        panel.panell = calendarWindow;
        const std::vector<UiRow> rows = CalendarRows(calendar.rewards);
        UiPanel built =
            UiTable::Build(*calendarWindow, rows,
                           {presentation::UiStyle::CloseAction(*calendarWindow),
                            {"claimDay", presentation::Click(panel, &DailyRewardManage::AvailDailyReward)}},
                           {{"DailyRewardTimer", &panel.timer},
                            {"DailyRewardClaimText", &panel.claimText},
                            {"DailyRewardFill", &panel.myImage}});
        // Element names count from 1, as in CalendarRows. Each round gives the same three members
        // one day's button and marks, in day order.
        for (int i = 1; i <= DailyRewardCalendar::kDays; ++i) {
            const std::string n = std::to_string(i);
            built.Bind({{"DayReward" + n, &panel.dayButtons},
                        {"DayClaimed" + n, &panel.claimed},
                        {"DayLocked" + n, &panel.locked}});
        }
    }
    GameObject* wheelWindow = scene.Window("SpinWheelPanel", "Spin the wheel", kWheelSize);
    if (wheelWindow) {
        const std::vector<UiRow> rows = WheelRows();
        // Each of the three buttons is bound twice, as a button and as a box, so both members
        // refer to the same element.
        UiPanel built =
            UiTable::Build(*wheelWindow, rows,
                           {presentation::UiStyle::CloseAction(*wheelWindow),
                            {"spin", presentation::Click(wheel, &DailySpinWheel::StartSpin)},
                            {"double", presentation::Click(wheel, &DailySpinWheel::WatchAdForDoubleReward)},
                            {"skip", presentation::Click(wheel, &DailySpinWheel::WatchAdToSkipTimer)}},
                           {{"SpinWheel", &wheel.spinWheel},
                            {"SpinBtn", &wheel.spinButton},
                            {"DoubleSpinBtn", &wheel.doubleRewardButton},
                            {"SkipSpinBtn", &wheel.skipTimerButton},
                            {"SpinBtn", &wheel.availablespinBox},
                            {"DoubleSpinBtn", &wheel.doubleRewardBox},
                            {"SkipSpinBtn", &wheel.againSpinBox},
                            {"SpinTimer", &wheel.timerText},
                            {"SpinResultText", &wheel.rewardText}});
        // The wheel's picture is known only after the build above has bound it, so the labels and
        // spokes are added as a second step.
        if (wheel.spinWheel) LabelSegments(*wheel.spinWheel, wheel.rewards);
    }
    GameObject* hud = scene.Find(scene.canvases.hud, "Hud1", "DailyRewards");
    if (!hud) return;
    // The window is checked at each press and not here, so a button whose window was not made
    // opens nothing.
    auto opens = [](GameObject* window) {
        return presentation::SoundManager::WithClick([ref = Ref<GameObject>(window)] {
            if (ref) ref->SetActive(true);
        });
    };
    UiTable::Build(*hud, kHudButtons,
                   {{"openCalendar", opens(calendarWindow)}, {"openWheel", opens(wheelWindow)}});
}

}  // namespace rewards

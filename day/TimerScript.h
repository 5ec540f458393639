#pragma once
// The day clock: whether the store is open, the in-game clock from 9:00 AM to 9:00 PM (one
// minute per half second of game time once the store first opens), the day number, the end of
// the day and the start of the next, and the store's look by the hour (sky, ambient light, day
// and night scenery). Others read isShopOpen, dayOut and day_Count; the end of the day is the
// clock's state (dayTimeOut, dayOut), never its text, which follows the device's locale.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "day/StoreClock.h"
#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Text.h"

namespace day {

class TimerScript : public StoreClock {
public:
    template <typename T>
    using Ref = platform::Ref<T>;
    using GameObject = platform::GameObject;
    using DateTime = platform::DateTime;

    static Ref<TimerScript> instance;

    static constexpr const char* kShopOpenKey = "ShopOpen";
    static constexpr const char* kDayCountKey = "daycount";
    static constexpr const char* kDayTimeOutKey = "dayTimeOut";
    static constexpr const char* kSavedTimeKey = "savedTime";
    static constexpr const char* kGameStartedKey = "gameStarted";
    // The day's report figures, deleted when a new day starts.
    static constexpr const char* kDayReportKeys[] = {"totalCustomersEntertained", "oneDayIncome", "supplyCost",
                                                     "othercost", "totalProfitOneDay"};

    static constexpr int kOpeningHour = 9;
    static constexpr int kClosingHour = 21;
    static constexpr int kNightHour = 18;  // the night look from 6 PM on
    static constexpr float kMinuteSeconds = 0.5f;
    // A minute due within this much of a frame's time counts as come: float frame times add up
    // a hair short of the half second.
    static constexpr double kTickSlack = 1e-4;
    static constexpr float kCoolSeconds = 1;
    static constexpr float kCreationDelay = 1;
    static constexpr float kSkyLightDelay = 1;
    static constexpr float kSkyRestSeconds = 5;
    static constexpr float kDayAmbient = 0.8f;
    static constexpr float kNightAmbient = 0.55f;
    // Platform date-time ticks: 100 ns each, counted from 01/01/0001.
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    // ---- state ----
    DateTime currentTime, startTime, endTime;
    float totalMinutesInDay = (kClosingHour - kOpeningHour) * 60.0f;
    float currentMinutes = 0;
    int currentTimeOfDay = 0;                   // minutes since midnight of currentTime
    int adjustedEndTime = kNightHour * 60;      // minutes since midnight
    bool isTimerRunning = false;
    bool isShopOpen = false;
    int day_Count = 0;
    bool dayTimeOut = false;
    bool dayOut = false;
    bool cooltime = false;
    bool isCoroutineRunning = false;
    bool isruning = false;

    // ---- scene references ----
    Ref<platform::Text> timerText, AMPMText, dayCountTxt;
    Ref<GameObject> shopOpenTag, shopCloseTag, shopBoard;
    Ref<GameObject> endDayBtn, handonDayEnd, cantEndDay, objectiveNoMoreCustomers, shopiscloseddMessage;
    std::shared_ptr<platform::Material> daySkyBox, nightSkyBox;
    Ref<GameObject> dayEnv, nightEnv;
    Ref<GameObject> cashiers, cashiers1, restocker;
    Ref<GameObject> hireCashierPanelBoy, hireCashierPanelGirl;

    // ---- the board and the clock ----
    // The board's tap (false) and the clock at 9 PM (true). The tap waits out the 1 s lock of
    // a toggle or a box pick-up; closing at the day's end never waits, or the store would stay
    // open all night when the player had just picked up a box.
    void OpenCloseShop(bool isDayend) override;
    void StartTimer();
    void UpdateTimeDisplay();
    void CalculateTimeProgression();
    // True when the day has ended with this step.
    bool CheckAndHandleDayEnd();
    void HandleSuccessfulDayEnd();
    void HandleUnfinishedCustomers();
    void HandleDayEndState();
    void ProcessShopState();
    void UpdateShopTags(bool isOpen);

    // ---- the end of the day and the next ----
    // The store has emptied after the day's end: the end-day control shows, whoever left last
    // and however (paid, gave up, walked out).
    void StoreEmptiedAfterDayEnd();
    // The end-day control: the day-end report opens (straight to the next day without one).
    void EndDayPressed();
    // The next day; only once per day that has run out, so continuing twice adds one day.
    void DayEnd() override;
    void StartDay();
    void LogDayEnd() override;
    // After a sale: the end-day control once the day is over and nobody is inside, the notice
    // that customers are still in the store while someone is.
    void UpdateEndDayControls(bool storeEmpty) override;
    void openHirecashierPanel();

    static void SaveBoolean(std::string_view key, bool value);
    static bool LoadBoolean(std::string_view key);

    // The clock as the HUD shows it: 12-hour "hh:mm" and the designator.
    static std::string ClockText(const DateTime& time);
    static std::string Designator(const DateTime& time);
    // Ticks as decimal text and back; nullopt for text that is not a tick count.
    static std::string TicksText(const DateTime& time);
    static std::optional<DateTime> FromTicksText(std::string_view text);
    // Minutes past 9:00 AM, clamped to the working day.
    static float MinutesIntoDay(const DateTime& time);
    // The ambient grey at a day fraction (0 at 9 AM, 1 at 9 PM).
    static float AmbientValue(float dayFraction);
    // Whether the day's first sky pass has ended (the clock's first minute waits for it).
    bool SkyPassDone() const { return skyPassDone_; }

    // ---- what the rest of the game asks of the clock ----
    bool StoreOpen() const override { return isShopOpen; }
    void ShowStoreClosedMessage() override;
    bool DayOut() const override { return dayOut; }
    std::string TimerText() const override;
    std::string AmPmText() const override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    platform::Routine AtCreation();
    platform::Routine TimeRuner();
    platform::Routine SkyboxLightChange();
    platform::Routine coolDown();
    void SaveClock();
    void ShowDayNumber();
    void SetScenery(bool night);
    void SetAmbient(float value);
    void ShowEndDayControls();
    bool InTutorial() const;
    bool HandsCooling() const;
    int CustomersInside() const;
    DateTime Today(int hour) const;

    platform::RoutineHandle runner_, sky_, cool_;
    bool skyPassDone_ = false;
    bool reportAsked_ = false;
    bool skyWaited_ = false;  // the clock has ticked once in this run, after the sky caught up  // the end-day control opened the report; the next day clears it
};

}  // namespace day

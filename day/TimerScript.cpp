/*
 * Runs the working day as routines over one clock, currentTime. AtCreation restores the stored
 * state and calls StartTimer, which sets the clock and starts TimeRuner to add the minutes, while
 * SkyboxLightChange makes light and scenery follow. When the day's minutes are used up the store
 * closes, and the end-day control waits until no customer is inside; it leads through the report
 * to DayEnd and StartDay. The open and day-over flags exist both as members and in Prefs, and many
 * decisions read the stored one, so the order in which the two are written matters.
 */
#include "day/TimerScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/SaveGuard.h"
#include "core/GameManager.h"
#include "customers/CheckoutCounter.h"
#include "customers/CheckoutManager.h"
#include "customers/NPCS_Queue_Manager.h"
#include "customers/Restocker.h"
#include "customers/Shop_Items_Manger.h"
#include "day/AbsentPart.h"
#include "day/DayEndReport.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/RenderSettings.h"
#include "platform/Time.h"
#include "platform/UiFactory.h"
#include "platform/WallClock.h"
#include "presentation/SoundManager.h"
#include "rewards/AdsManager.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/LevelManager.h"
#include "supply/Order_Manager.h"
#include "tutorial/Tutorial.h"

namespace day {

using platform::DateTime;
using platform::UiFactory;
using platform::Log;
using platform::Prefs;

platform::Ref<TimerScript> TimerScript::instance;

namespace {

presentation::SoundManager* Sound() {
    return presentation::SoundManager::instance.Get();
}

// Takes a pointer to member, so the clip is read only once a sound manager is known to exist.
void Play(const presentation::SoundManager::Clip presentation::SoundManager::*clip) {
    if (auto* sound = Sound()) sound->PlaySoundOnce(sound->*clip);
}

void AmbienceOff() {
    if (auto* sound = Sound(); sound && sound->ambiues) sound->ambiues->Stop();
}

void LogEvent(const std::string& name) {
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->LogEvent(name);
}

// Without a game manager the level counts as 0, which skips what is tied to a higher level.
int ShopLevel() {
    const core::GameManager* game = core::GameManager::Instance.Get();
    return game ? game->shopLevelNo : 0;
}

void ShowBoardArrow(bool on) {
    if (tutorial::Tutorial* guide = tutorial::Tutorial::Find()) UiFactory::Show(guide->boardArrow, on);
}

}  // namespace

// ---- formats ----

std::string TimerScript::ClockText(const DateTime& time) {
    // Hours 0 and 12 both read as 12, and 21:05 becomes "09:05"; Designator supplies the half of
    // the day.
    const int hour12 = time.Hour() % 12 == 0 ? 12 : time.Hour() % 12;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", hour12, time.Minute());
    return text;
}

std::string TimerScript::Designator(const DateTime& time) {
    return time.Hour() < 12 ? "AM" : "PM";
}

std::string TimerScript::TicksText(const DateTime& time) {
    return std::to_string(time.Serial() * kTicksPerSecond);
}

// The whole text has to be one non-negative number: an empty string, "12x" or a value too large
// for 64 bits gives no time, and StartTimer then stays at the opening hour.
std::optional<DateTime> TimerScript::FromTicksText(std::string_view text) {
    int64_t ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (error != std::errc() || end != text.data() + text.size() || ticks < 0) return std::nullopt;
    return DateTime::FromSerial(ticks / kTicksPerSecond);
}

float TimerScript::MinutesIntoDay(const DateTime& time) {
    // Only hour and minute count, so a time saved on an earlier date still fits. With opening at
    // 9:00, 13:30 gives 810 - 540 = 270; times before opening clamp to 0 and those after closing
    // to the full day.
    const float minutes = static_cast<float>(time.Hour() * 60 + time.Minute() - kOpeningHour * 60);
    return std::clamp(minutes, 0.0f, (kClosingHour - kOpeningHour) * 60.0f);
}

float TimerScript::AmbientValue(float d) {
    if (d < 0.75f) return kDayAmbient;
    // For d from 0.75 to 1 the extra light fades from 0.1 to 0. At 0.75, t is 1 and pingpong 1; at
    // 0.875, t is 1.5 and pingpong 0.5; at 1, t wraps to 0 and pingpong is 0, leaving
    // kNightAmbient alone.
    const float t = std::fmod(4 * d, 2.0f);
    const float pingpong = 1 - std::fabs(t - 1);
    return kNightAmbient + 0.1f * pingpong;
}

// ---- settings ----

void TimerScript::SaveBoolean(std::string_view key, bool value) {
    Prefs::Current().SetInt(key, value ? 1 : 0);
    Prefs::Current().Flush();
}

bool TimerScript::LoadBoolean(std::string_view key) {
    // A missing key reads as false, which is why deleting a flag also clears it.
    return Prefs::Current().GetInt(key, 0) == 1;
}

// ---- life ----

void TimerScript::Awake() {
    StoreClock::Awake();
    instance = this;
}

void TimerScript::OnDestroy() {
    // Another clock may have taken over instance since; only this object's own entry is cleared.
    if (instance.Get() == this) instance = nullptr;
    StoreClock::OnDestroy();
}

void TimerScript::ShowStoreClosedMessage() {
    UiFactory::Show(shopiscloseddMessage, true);
}

std::string TimerScript::TimerText() const {
    // The label comes before the time, because the evening's text is written by hand and
    // currentTime may not match it.
    return timerText ? timerText->text : ClockText(currentTime);
}

std::string TimerScript::AmPmText() const {
    return AMPMText ? AMPMText->text : Designator(currentTime);
}

void TimerScript::Start() {
    StartRoutine(AtCreation());
}

platform::Routine TimerScript::AtCreation() {
    co_await platform::WaitSeconds(kCreationDelay);
    Prefs& prefs = Prefs::Current();
    if (!prefs.HasKey(kGameStartedKey)) prefs.SetInt(kGameStartedKey, 1);
    // The flags are loaded before StartTimer, which leaves the clock alone when dayTimeOut is set.
    isShopOpen = LoadBoolean(kShopOpenKey);
    day_Count = prefs.GetInt(kDayCountKey);
    dayTimeOut = LoadBoolean(kDayTimeOutKey);
    ShowDayNumber();
    UpdateShopTags(isShopOpen);
    StartTimer();
    if (!dayTimeOut) {
        SetScenery(false);
        SetAmbient(kDayAmbient);
        co_return;
    }
    // The app was closed after the day had run out: the evening comes back as it was left, with
    // the customers who were waiting to pay back in the queue and the day's end held for them.
    co_await platform::WaitSeconds(1);
    AmbienceOff();
    if (auto* game = core::GameManager::Instance.Get(); game && game->deleviryButton)
        game->deleviryButton->SetActive(false);
    if (CustomersInside() > 0)
        HandleUnfinishedCustomers();
    else
        ShowEndDayControls();
    SetScenery(true);
    dayOut = true;
    platform::RenderSettings::Get().skybox = nightSkyBox;
    // StartTimer did not set or show the time for a day that had run out, so the evening's text is
    // written here.
    if (timerText) timerText->text = "09:00";
    if (AMPMText) AMPMText->text = "PM";
    SetAmbient(kNightAmbient);
}

void TimerScript::OnApplicationPause(bool paused) {
    if (paused) SaveClock();
}

void TimerScript::OnApplicationQuit() {
    SaveClock();
}

void TimerScript::SaveClock() {
    // With the store closed nothing is written, and a time saved earlier stays as it was.
    if (!isShopOpen) return;
    Prefs::Current().SetString(kSavedTimeKey, TicksText(currentTime));
    Prefs::Current().Flush();
}

// ---- the clock ----

DateTime TimerScript::Today(int hour) const {
    return platform::WallClock::Now().Date().AddHours(hour);
}

void TimerScript::StartTimer() {
    startTime = Today(kOpeningHour);
    endTime = Today(kClosingHour);
    // A day that has run out keeps its 9:00 PM until the next day starts.
    if (!dayTimeOut) {
        currentTime = startTime;
        // The saved time resumes a day that was broken off. StartDay deletes the key, so a new day
        // begins at the opening hour.
        if (Prefs::Current().HasKey(kSavedTimeKey)) {
            const std::string saved = Prefs::Current().GetString(kSavedTimeKey);
            if (auto time = FromTicksText(saved))
                currentTime = *time;
            else
                Log::Warning("Day clock: the saved time '{}' is not a tick count; the day starts at 9:00", saved);
        }
        // Brings currentMinutes in line with the time just set, before the sky routine and the
        // day-end test read it.
        CalculateTimeProgression();
        UpdateTimeDisplay();
    }
    if (LoadBoolean(kShopOpenKey) && !isTimerRunning) {
        isTimerRunning = true;
        // The light follows the clock from its first minute: a fresh sky pass, whose end the
        // runner waits for, so 09:01 shows one pass (6 s) after the store opens.
        sky_.Stop();
        // Cleared before the new pass starts; a flag left from an earlier pass would let the
        // runner go on without waiting.
        skyPassDone_ = false;
        sky_ = StartRoutine(SkyboxLightChange());
        if (auto* queue = customers::NPCS_Queue_Manager::Instance.Get())
            queue->SpawnNpcs();
        else
            AbsentPart::Note("customer spawner", "spawning when the store opens");
    }
    // Also started while the store is closed: TimeRuner then gets the sky routine going and leaves
    // after its first pass. If the store opens during that wait, the same runner goes on and
    // starts ticking.
    if (!runner_.IsRunning()) runner_ = StartRoutine(TimeRuner());
}

platform::Routine TimerScript::TimeRuner() {
    if (isCoroutineRunning || LoadBoolean(kDayTimeOutKey)) co_return;
    // Only the run's first start of the clock waits for the sky and light to catch up; a store
    // opened again later goes on from its minute.
    const bool waitForSky = !skyWaited_;
    if (!isruning) {
        isruning = true;
        if (!sky_.IsRunning()) {
            skyPassDone_ = false;
            sky_ = StartRoutine(SkyboxLightChange());
        }
    }
    if (waitForSky) co_await platform::WaitUntil([this] { return skyPassDone_ || !sky_.IsRunning(); });
    // Only one runner ticks, however often the clock was started while this one waited.
    if (!isTimerRunning || isCoroutineRunning) co_return;
    isCoroutineRunning = true;
    skyWaited_ = true;
    Log::Info("Day clock runs from {} {}", ClockText(currentTime), Designator(currentTime));
    // Minutes fall due on game time itself, not on whole frames, so the day takes the same six
    // minutes whatever the frame time.
    double due = platform::Time::GameTime() + (waitForSky ? 0.0 : kMinuteSeconds);
    bool ended = false;
    while (isTimerRunning && !ended) {
        // Also wakes when the clock is stopped, so the runner can leave instead of waiting for a
        // minute that no longer counts.
        co_await platform::WaitUntil([&] { return !isTimerRunning || platform::Time::GameTime() >= due - kTickSlack; });
        // A long frame can cover several minutes, and each is worked off in turn. At half a second
        // per minute with one due at 10.0, a frame at 11.1 handles those due at 10.0, 10.5 and
        // 11.0.
        while (isTimerRunning && platform::Time::GameTime() >= due - kTickSlack) {
            // 9:00 PM holds while the tutorial keeps the day open; the day then ends as any other.
            if (currentMinutes < totalMinutesInDay) currentTime = currentTime.AddMinutes(1);
            UpdateTimeDisplay();
            // Has to precede CheckAndHandleDayEnd, which decides from currentMinutes.
            CalculateTimeProgression();
            due += kMinuteSeconds;
            if ((ended = CheckAndHandleDayEnd())) break;
        }
    }
    // Released on the way out, or no later runner would get past its first check.
    isCoroutineRunning = false;
}

void TimerScript::UpdateTimeDisplay() {
    if (timerText) timerText->text = ClockText(currentTime);
    if (AMPMText) AMPMText->text = Designator(currentTime);
}

void TimerScript::CalculateTimeProgression() {
    // The first value counts from midnight and the second from opening: with opening at 9:00,
    // 21:00 gives 1260 and 720.
    currentTimeOfDay = currentTime.Hour() * 60 + currentTime.Minute();
    currentMinutes = MinutesIntoDay(currentTime);
}

bool TimerScript::InTutorial() const {
    const shopfloor::LevelManager* lm = shopfloor::LevelManager::Instance.Get();
    return lm && lm->isTutorail;
}

int TimerScript::CustomersInside() const {
    const auto* queue = customers::NPCS_Queue_Manager::Instance.Get();
    // Without a queue the store counts as empty, so the day's end is not held up.
    return queue ? queue->CustomersInside() : 0;
}

bool TimerScript::CheckAndHandleDayEnd() {
    // The first test keeps a day without length from being divided by; the second holds until the
    // last minute has been reached.
    if (!(totalMinutesInDay > 0.1f) || currentMinutes / totalMinutesInDay < 1) return false;
    if (timerText) timerText->text = "09:00";
    if (AMPMText) AMPMText->text = "PM";
    // The tutorial's day never ends: the clock steps on and its text stays at 9:00 PM.
    if (InTutorial()) return false;
    dayOut = true;
    AmbienceOff();
    isTimerRunning = false;
    // Set before OpenCloseShop, whose path runs through StartTimer: with the flag still false,
    // StartTimer would set the clock back to the opening hour or the saved time.
    dayTimeOut = true;
    // Called before the day-over key is stored. OpenCloseShop looks for that key, and while it is
    // absent the closing goes through ProcessShopState, which flips the open store to closed; with
    // the key there it would turn to HandleDayEndState.
    OpenCloseShop(true);
    SaveBoolean(kDayTimeOutKey, true);
    Play(&presentation::SoundManager::dayEnd);
    const int inside = CustomersInside();
    Log::Info("Day clock: 9:00 PM, the store closes with {} customer(s) inside", inside);
    if (inside > 0)
        HandleUnfinishedCustomers();
    else
        HandleSuccessfulDayEnd();
    return true;
}

// Reached at closing time when nobody is inside, or later through StoreEmptiedAfterDayEnd. The
// closed state is written again here, so either way ends with the same flags, tags and night
// scenery.
void TimerScript::HandleSuccessfulDayEnd() {
    ShowEndDayControls();
    UpdateShopTags(false);
    isShopOpen = false;
    SaveBoolean(kShopOpenKey, false);
    platform::RenderSettings::Get().skybox = nightSkyBox;
    SetScenery(true);
    UiFactory::Show(objectiveNoMoreCustomers, true);
    if (auto* game = core::GameManager::Instance.Get()) UiFactory::Show(game->purchaseANewLicense, false);
}

void TimerScript::ShowEndDayControls() {
    // day_Count is one less than the day shown, so the hint appears on days 1 and 2.
    if (day_Count <= 1) UiFactory::Show(handonDayEnd, true);
    UiFactory::Show(cantEndDay, false);
    UiFactory::Show(endDayBtn, true);
}

void TimerScript::HandleUnfinishedCustomers() {
    UiFactory::Show(cantEndDay, true);
    UiFactory::Show(objectiveNoMoreCustomers, false);
    if (auto* game = core::GameManager::Instance.Get()) UiFactory::Show(game->purchaseANewLicense, false);
}

void TimerScript::StoreEmptiedAfterDayEnd() {
    // Once the report is open the control stays away, whoever leaves the street meanwhile.
    if (!dayTimeOut || InTutorial() || CustomersInside() > 0 || reportAsked_) return;
    // A visible button means the day's end has already been offered, so repeated calls change
    // nothing.
    if (endDayBtn && endDayBtn->ActiveSelf()) return;
    Log::Info("Day clock: the last customer has left; the day can be ended");
    HandleSuccessfulDayEnd();
}

// ---- the board ----

bool TimerScript::HandsCooling() const {
    const shopfloor::GrabItem* hands = shopfloor::GrabItem::instance.Get();
    return hands && hands->cooltime;
}

void TimerScript::OpenCloseShop(bool isDayend) {
    // The board's tap waits out the lock; the day's end closes the store whatever the lock says,
    // or a box picked up just before 9 PM would keep the store open all night.
    if (!isDayend && (cooltime || HandsCooling())) return;
    // ProcessShopState toggles, so ending the day with the store already closed would open it.
    if (isDayend && !LoadBoolean(kShopOpenKey)) return;
    const bool tutorial = InTutorial();
    // At closing time currentMinutes / totalMinutesInDay is 1, so outside the tutorial only the
    // missing day-over key still lets the closing through. Later taps find the key and end in
    // HandleDayEndState.
    const bool dayGoesOn = currentMinutes / totalMinutesInDay < 1 || tutorial ||
                           !Prefs::Current().HasKey(kDayTimeOutKey);
    if (!dayGoesOn) {
        HandleDayEndState();
        return;
    }
    ShowBoardArrow(false);
    const shopfloor::LevelManager* lm = shopfloor::LevelManager::Instance.Get();
    const bool boardStep = lm && lm->isTutorialBoard;
    // A day that has run out cannot be reopened until DayEnd removes the key, and in the tutorial
    // the board answers only during its own step.
    if (LoadBoolean(kDayTimeOutKey) || (tutorial && !boardStep)) return;
    ProcessShopState();
}

void TimerScript::HandleDayEndState() {
    if (timerText) timerText->text = "09:00";
    isTimerRunning = false;
    isShopOpen = false;
    SaveBoolean(kShopOpenKey, false);
    UpdateShopTags(false);
    Play(&presentation::SoundManager::shopOpen);
}

void TimerScript::ProcessShopState() {
    // A store that opened while nothing can be saved would take money it cannot keep.
    if (!LoadBoolean(kShopOpenKey) && core::SaveGuard::Refuses()) return;
    cooltime = true;
    // An older cooldown still running would lift the new lock too early.
    cool_.Stop();
    cool_ = StartRoutine(coolDown());
    if (InTutorial())
        if (tutorial::Tutorial* guide = tutorial::Tutorial::Find()) guide->BoardTapped();
    // The stored flag is what gets flipped; isShopOpen follows it below.
    const bool open = !LoadBoolean(kShopOpenKey);
    if (!InTutorial()) LogEvent(open ? "open_shop" : "close_shop");
    Log::Info("The store is {} at {} {}", open ? "open" : "closed", ClockText(currentTime), Designator(currentTime));
    isShopOpen = open;
    // Stored first: starting the clock reads the new state to decide whether it runs.
    SaveBoolean(kShopOpenKey, open);
    // A running clock is left alone, so closing and reopening during the day neither stops nor
    // resets the time.
    if (!isTimerRunning) StartTimer();
    UpdateShopTags(open);
    if (open) UiFactory::Show(shopiscloseddMessage, false);
    Play(&presentation::SoundManager::shopOpen);
}

platform::Routine TimerScript::coolDown() {
    co_await platform::WaitSeconds(kCoolSeconds);
    cooltime = false;
}

void TimerScript::UpdateShopTags(bool isOpen) {
    UiFactory::Show(shopOpenTag, isOpen);
    UiFactory::Show(shopCloseTag, !isOpen);
}

// ---- the next day ----

void TimerScript::EndDayPressed() {
    // Before the day has run out the press does nothing; the stored flag decides.
    if (!LoadBoolean(kDayTimeOutKey)) return;
    reportAsked_ = true;
    UiFactory::Show(endDayBtn, false);
    UiFactory::Show(handonDayEnd, false);
    // The report's panel waits hidden, so it has not published itself yet: it is looked up.
    DayEndReport* report = DayEndReport::instance.Get();
    if (!report) report = engine().FindObjectOfType<DayEndReport>(true);
    if (report) {
        // The work stops here while the report is up; DayEnd and LogDayEnd follow when the player
        // continues from it.
        report->gameObject().SetActive(true);
        return;
    }
    AbsentPart::Note("day-end report", "the report before the next day");
    // Same order as after the report: DayEnd raises day_Count through StartDay, and LogDayEnd logs
    // the raised number.
    DayEnd();
    LogDayEnd();
}

void TimerScript::UpdateEndDayControls(bool storeEmpty) {
    if (!dayTimeOut || InTutorial()) {
        UiFactory::Show(cantEndDay, false);
        return;
    }
    // The store may fill and empty again after closing, so each call chooses anew between offering
    // the day's end and showing the notice.
    if (storeEmpty)
        StoreEmptiedAfterDayEnd();
    else
        HandleUnfinishedCustomers();
}

void TimerScript::DayEnd() {
    // A day is ended once: the second press of a continue control finds no day run out.
    if (!LoadBoolean(kDayTimeOutKey)) {
        Log::Info("Day clock: no day has run out; nothing to end");
        return;
    }
    SetAmbient(kDayAmbient);
    SetScenery(false);
    platform::RenderSettings::Get().skybox = daySkyBox;
    if (timerText) timerText->text = "09:00";
    if (AMPMText) AMPMText->text = "AM";
    // Deleted rather than set to 0, because OpenCloseShop asks whether the key exists at all.
    Prefs::Current().DeleteKey(kDayTimeOutKey);
    dayTimeOut = false;
    reportAsked_ = false;
    StartDay();
    // StartDay has already raised the count, so with a count that began at 0 this is the morning
    // of day 2 only.
    if (day_Count <= 1) ShowBoardArrow(true);
    const auto* shop = customers::Shop_Items_Manger::Instance.Get();
    if (CustomersInside() == 0 && shop && shop->AnyGoods()) UiFactory::Show(shopiscloseddMessage, true);
}

void TimerScript::StartDay() {
    if (auto* worker = customers::Restocker::Instance.Get()) worker->FireRestocker();
    if (ShopLevel() > 0) {
        UiFactory::Show(cashiers, true);
        UiFactory::Show(cashiers1, true);
    }
    dayOut = false;
    // The day's hire is over: the cashier goes home and the player serves again.
    if (auto* checkout = customers::CheckoutManager::Instance.Get()) checkout->DismissCashier();
    UiFactory::Show(cantEndDay, false);
    UiFactory::Show(objectiveNoMoreCustomers, false);
    UiFactory::Show(endDayBtn, false);
    UiFactory::Show(handonDayEnd, false);
    if (tutorial::Tutorial* guide = tutorial::Tutorial::Insatnce.Get()) UiFactory::Show(guide->dayEndBtnObj, false);
    Prefs& prefs = Prefs::Current();
    // The stored count is raised and read back, so day_Count and Prefs agree before the number is
    // shown and logged.
    prefs.SetInt(kDayCountKey, prefs.GetInt(kDayCountKey) + 1);
    day_Count = prefs.GetInt(kDayCountKey);
    ShowDayNumber();
    LogEvent("user_start_day" + std::to_string(day_Count));
    // A time left over from yesterday would otherwise be taken up by StartTimer at the first
    // opening.
    prefs.DeleteKey(kSavedTimeKey);
    for (const char* key : kDayReportKeys) prefs.DeleteKey(key);
    prefs.Flush();
    // Sets the time without starting it: isTimerRunning has been false since closing, and the
    // first opening of the store starts the clock.
    currentTime = Today(kOpeningHour);
    CalculateTimeProgression();
    Log::Info("Day {} begins; the store is closed", day_Count + 1);
    // A morning with bare shelves and nothing ordered: the player is told to order.
    const auto* shop = customers::Shop_Items_Manger::Instance.Get();
    // Asked only when the shelves are bare, and a delivery under way keeps the notice back.
    if (shop && !shop->AnyGoods() && !supply::Order_Manager::DeliveryOnItsWay())
        if (auto* checkout = customers::CheckoutCounter::Find()) checkout->ShowNoGoodsNotice();
}

void TimerScript::LogDayEnd() {
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->ShowInterAd();
    LogEvent("user_end_day" + std::to_string(day_Count));
    if (ShopLevel() == 1)
        if (tutorial::Tutorial* guide = tutorial::Tutorial::Find()) UiFactory::Show(guide->buyNewFurniture, true);
}

void TimerScript::openHirecashierPanel() {
    AbsentPart::Note("checkout", "the hired cashier's panel");
}

// ---- the look of the day ----

void TimerScript::ShowDayNumber() {
    if (dayCountTxt) dayCountTxt->text = std::to_string(day_Count + 1);
}

void TimerScript::SetScenery(bool night) {
    // The two sets are switched together, so day and night scenery are not shown at once.
    UiFactory::Show(dayEnv, !night);
    UiFactory::Show(nightEnv, night);
}

void TimerScript::SetAmbient(float value) {
    platform::RenderSettings::Get().ambientLight = {value, value, value, 1};
}

// Repeats until it is stopped from outside. While the clock runs, light and sky follow its time;
// while it stands, only the half of the day decides. The first completed pass releases TimeRuner,
// which waits for skyPassDone_.
platform::Routine TimerScript::SkyboxLightChange() {
    platform::RenderSettings& render = platform::RenderSettings::Get();
    for (;;) {
        if (isTimerRunning) {
            if (ShopLevel() > 0) AbsentPart::Note("checkout", "the cashiers waiting to be hired");
            // The share of a 720-minute day: with opening at 9:00, 18:00 is 540 / 720 = 0.75, the
            // point where AmbientValue leaves the plain daylight value. A day without length
            // counts as half over.
            const float d = totalMinutesInDay > 0.1f ? std::clamp(currentMinutes / 720.0f, 0.0f, 1.0f) : 0.5f;
            SetAmbient(AmbientValue(d));
            co_await platform::WaitSeconds(kSkyLightDelay);
            // Read after the wait, so sky and scenery follow the clock as it stands now, not as it
            // was when the light was set.
            const bool night = currentTime.Hour() >= kNightHour;
            render.skybox = night ? nightSkyBox : daySkyBox;
            SetScenery(night);
        } else {
            const bool pm = currentTime.Hour() >= 12;
            SetScenery(pm);
            render.skybox = pm ? nightSkyBox : daySkyBox;
            SetAmbient(pm ? kNightAmbient : kDayAmbient);
        }
        co_await platform::WaitSeconds(kSkyRestSeconds);
        // Set after the rest, so the runner's first wait covers the whole pass, pause included.
        skyPassDone_ = true;
    }
}

}  // namespace day

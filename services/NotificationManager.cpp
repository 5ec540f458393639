/*
 * Holds the notification schedule in memory and mirrors it to a file. Awake loads what is still to
 * come, Update shows entries as they fall due, and the scheduling and cancelling calls change the
 * list and save it. A shown entry stays in the list, marked delivered, until it is cancelled or
 * replaced, because its desktop number is needed to take it down. Apart from that, a start-up
 * routine holds back app-open ads for a few seconds through a flag shared with the ads manager.
 */
#include "services/NotificationManager.h"

#include <algorithm>

#include "platform/DataFolder.h"
#include "platform/DesktopNotifications.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/WallClock.h"
#include "platform/WorldState.h"
#include "rewards/AdsManager.h"

namespace services {

using platform::DateTime;
using platform::Log;
using platform::OrderedJson;
using platform::WallClock;

platform::Ref<NotificationManager> NotificationManager::instance;

namespace {

const char* const kSeriesTitles[] = {"We miss you! 🛒", "Your store needs you! 🏬", "New customers are waiting! 👥",
                                     "Special rewards are waiting 🎁"};
const char* const kSeriesTexts[] = {"Come back and manage your supermarket today!",
                                    "Don’t let your shelves go empty – restock now!",
                                    "Your staff needs guidance, tap to help them out!",
                                    "Log in now to claim your special bonus!"};

ScheduledNotification Make(int id, std::string title, std::string text, DateTime when) {
    ScheduledNotification n;
    n.id = id;
    n.title = std::move(title);
    n.text = std::move(text);
    n.fireTime = when;
    return n;
}

std::filesystem::path SchedulePath() {
    return platform::DataFolder::Path() / NotificationManager::kFile;
}

OrderedJson ToJson(const ScheduledNotification& n) {
    OrderedJson entry = {{"id", n.id},
                         {"title", n.title},
                         {"text", n.text},
                         {"when", n.fireTime.ToString()},
                         {"delivered", n.delivered}};
    // Written only once the desktop has given a number. FromJson does not read it back, and Load
    // drops delivered entries anyway.
    if (n.shownId) entry["shownId"] = *n.shownId;
    return entry;
}

std::optional<ScheduledNotification> FromJson(const OrderedJson& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto id = entry.find("id");
    const auto title = entry.find("title");
    const auto text = entry.find("text");
    const auto when = entry.find("when");
    // Presence and type are settled before any get call, because the JSON library throws on a
    // mismatched type.
    if (id == entry.end() || !id->is_number_integer() || title == entry.end() || !title->is_string() ||
        text == entry.end() || !text->is_string() || when == entry.end() || !when->is_string())
        return std::nullopt;
    const auto fireTime = DateTime::Parse(when->get<std::string>());
    const int64_t number = id->get<int64_t>();
    // The range is checked on the 64-bit value, before the cast to int could change it: 1000000
    // passes, while -1 and 1000001 are refused.
    if (!fireTime || number < 0 || number > 1'000'000) return std::nullopt;
    ScheduledNotification n = Make(static_cast<int>(number), title->get<std::string>(), text->get<std::string>(), *fireTime);
    const auto delivered = entry.find("delivered");
    // A missing or non-boolean flag counts as not delivered and does not cost the entry.
    n.delivered = delivered != entry.end() && delivered->is_boolean() && delivered->get<bool>();
    return n;
}

// The schedule in a state dump: what a phone would have waiting, and what was shown already.
const bool kNotificationsReported = platform::WorldState::Add("notifications", [](platform::Engine&) {
    OrderedJson list = OrderedJson::array();
    if (const NotificationManager* manager = NotificationManager::instance.Get())
        for (const ScheduledNotification& n : manager->Scheduled())
            list.push_back({{"id", n.id}, {"title", n.title}, {"when", n.fireTime.ToString()},
                            {"delivered", n.delivered}});
    return list;
});

}  // namespace

std::string NotificationManager::ToFileText(const std::vector<ScheduledNotification>& schedule) {
    OrderedJson list = OrderedJson::array();
    for (const ScheduledNotification& n : schedule) list.push_back(ToJson(n));
    return platform::jsonrecord::Dump(OrderedJson{{"notifications", list}}, 2);
}

// The first entry with an identifier wins and later ones count as skipped: identifiers 1000, 1000,
// 1001 give two entries and one skipped. A document whose list is missing or not an array counts
// as one skipped, whereas text that yields no document gives an empty schedule and a count of 0.
std::vector<ScheduledNotification> NotificationManager::FromFileText(std::string_view text, int* skipped) {
    std::vector<ScheduledNotification> schedule;
    int bad = 0;
    const auto document = platform::jsonrecord::ParseObject(text, kFile);
    const auto list = document ? document->find("notifications") : OrderedJson::const_iterator{};
    if (document && list != document->end() && list->is_array()) {
        for (const OrderedJson& entry : *list) {
            auto n = FromJson(entry);
            // One identifier holds one notification, as on the phone's service.
            if (!n || std::any_of(schedule.begin(), schedule.end(), [&](const auto& s) { return s.id == n->id; }))
                ++bad;
            else
                schedule.push_back(std::move(*n));
        }
    } else if (document) {
        ++bad;
    }
    if (skipped) *skipped = bad;
    return schedule;
}

void NotificationManager::Awake() {
    instance = this;
    Load();
}

void NotificationManager::Start() {
    Log::Info("Notification channel {} (\"Default Channel\", \"Generic Notifications\", importance 4) registered",
              kChannelId);
    StartRoutine(StartUp());
}

void NotificationManager::OnDestroy() {
    // StartUp may not have reached its own release when the component goes, and the ads flag would
    // then stay off.
    ReleaseAppOpenGuard();
    if (instance.Get() == this) instance.Reset();
}

platform::Routine NotificationManager::StartUp() {
    co_await platform::WaitSeconds(10);
    // Returning from the permission dialog must not show an app-open ad.
    if (auto* ads = rewards::AdsManager::Instance.Get()) {
        // The flag belongs to the ads manager, so holdsAppOpenGuard_ records that it was this
        // component that cleared it.
        ads->canShowAppOpen = false;
        holdsAppOpenGuard_ = true;
    }
    // A desktop lets every program post notifications: there is no dialog to ask through.
    Log::Info("Permission {} is granted on this device", NOTIFICATION_PERMISSION);
    co_await platform::WaitSeconds(5);
    // The player is back from the dialog: app-open ads may show again.
    ReleaseAppOpenGuard();
}

void NotificationManager::ReleaseAppOpenGuard() {
    // Called from the routine, on resume and on destruction; whichever comes first gives the flag
    // back and the others do nothing. Without this test a resume could switch app-open ads on
    // while nothing is held here.
    if (!holdsAppOpenGuard_) return;
    holdsAppOpenGuard_ = false;
    if (auto* ads = rewards::AdsManager::Instance.Get()) ads->canShowAppOpen = true;
}

void NotificationManager::OnApplicationPause(bool paused) {
    // A resume during the five-second hold ends it early. One before the hold has begun changes
    // nothing, and StartUp still takes it later.
    if (!paused) ReleaseAppOpenGuard();
}

void NotificationManager::Update() {
    DeliverDue();
}

// Runs every frame, so the empty test comes before the clock is read. The file is written once per
// pass, however many entries fell due, and not at all when none did.
void NotificationManager::DeliverDue() {
    if (scheduled_.empty()) return;
    const DateTime now = WallClock::Now();
    bool changed = false;
    for (ScheduledNotification& n : scheduled_) {
        // An entry due exactly now is shown; Load uses the same boundary when it drops missed
        // ones.
        if (n.delivered || n.fireTime > now) continue;
        n.delivered = true;
        n.shownId = platform::DesktopNotifications::Show({n.title, n.text, kIcon});
        Log::Info("Notification {} shown: \"{}\"", n.id, n.title);
        changed = true;
    }
    if (changed) Save();
}

// The pointer leads into the schedule vector, so it must not be kept across a call that schedules
// or cancels.
const ScheduledNotification* NotificationManager::Find(int id) const {
    for (const auto& n : scheduled_)
        if (n.id == id) return &n;
    return nullptr;
}

// Changes the list only; callers save afterwards, which lets a whole series go out with one write.
// The log line has to come before the moves, which empty the strings.
void NotificationManager::Send(ScheduledNotification notification) {
    Log::Info("Notification {} scheduled for {}: \"{}\" - \"{}\"", notification.id,
              notification.fireTime.ToString(), notification.title, notification.text);
    // One scheduled under the identifier already is updated in place, as the phone's service does.
    for (ScheduledNotification& n : scheduled_)
        if (n.id == notification.id) {
            // The whole entry is replaced, its delivered flag included, so an identifier that was
            // already shown becomes pending again.
            n = std::move(notification);
            return;
        }
    scheduled_.push_back(std::move(notification));
}

void NotificationManager::ScheduleAndroidNotification(const std::string& title, const std::string& message,
                                                      int delayInSeconds) {
    // A negative delay counts as 0, which makes the reminder due at the next Update.
    Send(Make(kDeliveryId, title, message, WallClock::Now().AddSeconds(std::max(0, delayInSeconds))));
    Save();
}

void NotificationManager::ScheduleReengagementNotifications() {
    // Clears the single reminder too, which shares identifier 1000 with the first of the series.
    CancelAllNotifications();
    const DateTime now = WallClock::Now();
    // The index picks title, text and delay together: k = 1 gives identifier 1001, the second
    // title and text, and 48 hours from now. All three count from the same now, so they stay
    // exactly a day apart.
    for (int k = 0; k < 3; ++k) Send(Make(kDeliveryId + k, kSeriesTitles[k], kSeriesTexts[k], now.AddHours(kSeriesHours[k])));
    Save();
}

void NotificationManager::CancelAllNotifications() {
    // With nothing scheduled the file is left alone.
    if (scheduled_.empty()) return;
    // The desktop numbers live only in these entries, so the closing must come before the list is
    // cleared.
    for (const ScheduledNotification& n : scheduled_)
        if (n.shownId) platform::DesktopNotifications::Close(*n.shownId);
    Log::Info("Notifications cancelled: {}", scheduled_.size());
    scheduled_.clear();
    Save();
}

void NotificationManager::Load() {
    scheduled_.clear();
    const std::filesystem::path path = SchedulePath();
    if (!platform::Files::Exists(path)) return;
    const auto text = platform::Files::ReadAllText(path);
    int skipped = 0;
    std::vector<ScheduledNotification> saved = FromFileText(text.value_or(""), &skipped);
    if (skipped > 0) Log::Error("{}: {} entries cannot be used and are dropped", kFile, skipped);
    const DateTime now = WallClock::Now();
    // With the clock at noon, an entry for 11:59 or 12:00 goes and one for 12:01 stays. Dropping
    // them here keeps the first Update from showing a burst of stale reminders.
    const auto missed = std::erase_if(saved, [&](const ScheduledNotification& n) { return n.delivered || n.fireTime <= now; });
    if (missed > 0)
        Log::Info("{} notifications came due or were shown while the game was closed; a desktop shows none after the game exits",
                  missed);
    scheduled_ = std::move(saved);
    // Rewritten only when something was dropped, so that the same entries are not reported again
    // at the next start.
    if (missed > 0 || skipped > 0) Save();
}

void NotificationManager::Save() const {
    platform::Files::WriteAllText(SchedulePath(), ToFileText(scheduled_));
}

}  // namespace services

/*
 * Keeps a list of pending notifications in which each identifier occurs at most once. Both
 * scheduling calls go through Send, which replaces an entry with the same identifier, and the
 * re-engagement series clears the list first. Nothing here removes an entry when its time comes.
 */
#include "services/NotificationManager.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/WallClock.h"

namespace services {

using platform::Log;

platform::Ref<NotificationManager> NotificationManager::instance;

namespace {

const char* const kSeriesTitles[] = {"We miss you! 🛒", "Your store needs you! 🏬", "New customers are waiting! 👥",
                                     "Special rewards are waiting 🎁"};
const char* const kSeriesTexts[] = {"Come back and manage your supermarket today!",
                                    "Don’t let your shelves go empty – restock now!",
                                    "Your staff needs guidance, tap to help them out!",
                                    "Log in now to claim your special bonus!"};

}  // namespace

void NotificationManager::Awake() {
    instance = this;
}

void NotificationManager::OnDestroy() {
    // Only the published instance withdraws itself, so a late destroy cannot clear a newer one.
    if (instance.Get() == this) instance.Reset();
}

const ScheduledNotification* NotificationManager::Find(int id) const {
    // The pointer returned goes into the vector, so the next Send or cancel may invalidate it.
    for (const auto& n : scheduled_)
        if (n.id == id) return &n;
    return nullptr;
}

void NotificationManager::Send(ScheduledNotification notification) {
    std::erase_if(scheduled_, [&](const ScheduledNotification& n) { return n.id == notification.id; });
    // Logged before the move below, which may leave the strings empty.
    Log::Info("Notification {} scheduled for {}: \"{}\" - \"{}\"", notification.id,
              notification.fireTime.ToString(), notification.title, notification.text);
    scheduled_.push_back(std::move(notification));
}

void NotificationManager::ScheduleAndroidNotification(const std::string& title, const std::string& message,
                                                      int delayInSeconds) {
    // A negative delay counts as zero, so -5 fires now.
    Send({kDeliveryId, title, message, platform::WallClock::Now().AddSeconds(std::max(0, delayInSeconds))});
}

void NotificationManager::ScheduleReengagementNotifications() {
    CancelAllNotifications();
    // One shared time keeps the gaps exact: k = 1 gives identifier 1001, 48 hours from now.
    const platform::DateTime now = platform::WallClock::Now();
    for (int k = 0; k < 3; ++k)
        Send({kDeliveryId + k, kSeriesTitles[k], kSeriesTexts[k], now.AddHours(kSeriesHours[k])});
}

void NotificationManager::CancelAllNotifications() {
    if (!scheduled_.empty()) Log::Info("Notifications cancelled: {}", scheduled_.size());
    scheduled_.clear();
}

}  // namespace services

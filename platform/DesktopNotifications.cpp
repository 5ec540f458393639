/*
 * Sends notifications through one process-wide back end, either the session bus or a fallback that
 * writes to the log. Show and Close fetch it through Backend and turn its failures into warnings,
 * so callers need not handle error text.
 */
#include "platform/DesktopNotifications.h"

#include <mutex>

#include "platform/DbusNotificationBackend.h"
#include "platform/Log.h"

namespace platform {

namespace {

// Without a notification server the run still shows what a player would have seen.
class LoggingNotifications : public NotificationBackend {
public:
    std::optional<uint32_t> Show(const DesktopNotification& n, std::string*) override {
        Log::Info("[notification] \"{}\" - \"{}\"", n.title, n.text);
        // Ids start at 1 and count per instance, so a new fallback starts over.
        return ++shown_;
    }
    bool Close(uint32_t, std::string*) override { return true; }

private:
    uint32_t shown_ = 0;
};

std::mutex gMutex;
std::shared_ptr<NotificationBackend> gBackend;

// Returns its own shared_ptr, so the lock is not held during a call that may block, and the back
// end outlives that call even if SetBackend replaces it meanwhile.
std::shared_ptr<NotificationBackend> Backend() {
    std::lock_guard lock(gMutex);
    if (!gBackend) gBackend = std::make_shared<LoggingNotifications>();
    return gBackend;
}

}  // namespace

// Null is allowed: the next Backend call then creates a logging one.
void DesktopNotifications::SetBackend(std::shared_ptr<NotificationBackend> backend) {
    std::lock_guard lock(gMutex);
    gBackend = std::move(backend);
}

std::optional<uint32_t> DesktopNotifications::Show(const DesktopNotification& notification) {
    std::string error;
    if (auto shown = Backend()->Show(notification, &error)) return shown;
    Log::Warning("The desktop did not show a notification ({}): \"{}\" - \"{}\"", error, notification.title,
                 notification.text);
    return std::nullopt;
}

void DesktopNotifications::Close(uint32_t shownId) {
    std::string error;
    if (!Backend()->Close(shownId, &error)) Log::Warning("A shown notification was not taken down: {}", error);
}

std::shared_ptr<NotificationBackend> DesktopNotifications::SessionBus(std::string* error) {
    return DbusNotificationBackend::Connect(error);
}

void DesktopNotifications::UseSessionBusIfPresent() {
    std::string error;
    if (auto bus = SessionBus(&error)) {
        SetBackend(std::move(bus));
        Log::Info("Notifications go to the desktop's notification server");
    } else {
        // Drops any back end set earlier, so the log fallback takes over.
        SetBackend(nullptr);
        Log::Info("No session bus ({}): notifications are written to the log", error);
    }
}

}  // namespace platform

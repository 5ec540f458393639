#pragma once
// Shows a notification on the desktop, the counterpart of a phone's notification service for a
// notification whose time has come. Where a session bus runs, the desktop's notification server
// ("org.freedesktop.Notifications") shows it; without one (headless runs, a bare console) each
// notification is one log line. A desktop shows nothing once the game has exited: what is due
// later is shown only while the game still runs, minimised included.
//
// Tests install a back end of their own, or the session-bus one on a private bus.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

struct DesktopNotification {
    std::string title;
    std::string text;
    std::string icon;
};

class NotificationBackend {
public:
    virtual ~NotificationBackend() = default;
    // The server's number for the shown notification, or nullopt with *error set.
    virtual std::optional<uint32_t> Show(const DesktopNotification& notification, std::string* error) = 0;
    // Takes a shown notification off the screen (one already gone is fine).
    virtual bool Close(uint32_t shownId, std::string* error) = 0;
};

class DesktopNotifications {
public:
    static constexpr const char* kAppName = "Toystore";

    // Shows it through the current back end; a failure is logged and the notification becomes
    // a log line instead, so it is never lost without a trace. Nullopt when nothing was shown.
    static std::optional<uint32_t> Show(const DesktopNotification& notification);
    static void Close(uint32_t shownId);

    // The back end every later call uses; null goes back to the log lines.
    static void SetBackend(std::shared_ptr<NotificationBackend> backend);
    // The desktop's notification server on the session bus, or null (with *error) when no
    // session bus answers.
    static std::shared_ptr<NotificationBackend> SessionBus(std::string* error);
    // Uses the session bus where one runs, else the log lines; says which in the log once.
    static void UseSessionBusIfPresent();
};

}  // namespace platform

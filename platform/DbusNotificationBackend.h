#pragma once
// The desktop's notification server reached over the session bus (the freedesktop.org
// notification interface, through GIO's GDBus). The connection is the back end's own, so it
// never shares state with another user of the session bus in the process.
#include <memory>
#include <string>

#include "platform/DesktopNotifications.h"

namespace platform {

class DbusNotificationBackend : public NotificationBackend {
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    // A call the server has not answered in this time is given up, so a hung server costs the
    // frame at most this long.
    static constexpr int kCallTimeoutMs = 500;

    // Null with *error when no session bus answers.
    static std::shared_ptr<DbusNotificationBackend> Connect(std::string* error);
    ~DbusNotificationBackend() override;

    std::optional<uint32_t> Show(const DesktopNotification& notification, std::string* error) override;
    bool Close(uint32_t shownId, std::string* error) override;

private:
    struct Connection;
    explicit DbusNotificationBackend(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

}  // namespace platform

#pragma once
// Stand-ins for the desktop's notification server: one that records what it is asked to show,
// and a private message bus with a server on it that records the calls as they arrive over
// D-Bus. The private bus needs dbus-daemon; Start() says false where it is missing.
#include <gio/gio.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/DesktopNotifications.h"

namespace servicestest {

class RecordingNotifications : public platform::NotificationBackend {
public:
    std::optional<uint32_t> Show(const platform::DesktopNotification& n, std::string*) override {
        shown.push_back(n);
        return static_cast<uint32_t>(shown.size());
    }
    bool Close(uint32_t id, std::string*) override {
        closed.push_back(id);
        return true;
    }
    std::vector<platform::DesktopNotification> shown;
    std::vector<uint32_t> closed;
};

// One Notify call as the server received it.
struct NotifyCall {
    std::string appName;
    uint32_t replacesId = 0;
    std::string icon, summary, body;
    int expireTimeout = 0;
};

class StandInNotificationServer {
public:
    // False (nothing started) when dbus-daemon is not installed.
    bool Start();
    ~StandInNotificationServer();

    std::vector<NotifyCall> Calls() const;
    std::vector<uint32_t> Closed() const;

private:
    void Serve();
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self);

    GTestDBus* bus_ = nullptr;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    bool started_ = false;
    std::vector<NotifyCall> calls_;
    std::vector<uint32_t> closed_;
};

}  // namespace servicestest

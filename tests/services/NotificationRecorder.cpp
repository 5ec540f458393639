/*
 * Runs a small notification server for tests on a private D-Bus daemon, served from a thread of
 * its own. Start() brings up the daemon, launches Serve() on the thread and blocks until that has
 * either claimed the service name or failed. From then on the thread's main loop hands incoming
 * calls to OnCall(), which stores them under mutex_; Calls() and Closed() give the test thread
 * copies under the same lock. The destructor stops the loop, joins the thread and takes the daemon
 * down last.
 */
#include "tests/services/NotificationRecorder.h"

namespace servicestest {

namespace {

// GDBus checks incoming calls against this description before OnCall() runs: an undeclared method
// or wrong argument types are answered with an error. The g_variant_get() formats in OnCall() must
// therefore change together with it.
const char kInterface[] = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>)";

}  // namespace

bool StandInNotificationServer::Start() {
    // Looked up beforehand because g_test_dbus_up() returns nothing by which a missing daemon
    // could be told.
    gchar* daemon = g_find_program_in_path("dbus-daemon");
    if (!daemon) return false;
    g_free(daemon);
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    // Sets the session bus address of this process to the private bus.
    g_test_dbus_up(bus_);
    thread_ = std::thread([this] { Serve(); });
    std::unique_lock lock(mutex_);
    // The predicate covers a server that was ready before this wait began. started_ is also set on
    // failure, so a null loop_ is what tells the caller that the setup did not succeed.
    ready_.wait(lock, [this] { return started_; });
    return loop_ != nullptr;
}

void StandInNotificationServer::Serve() {
    context_ = g_main_context_new();
    // Must come before the registration below: GDBus delivers method calls to the context that was
    // the thread's default when the object was registered.
    g_main_context_push_thread_default(context_);
    const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                         G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    // A connection of its own, not the shared one from g_bus_get(), keeps the server a separate
    // peer from a client in the same process.
    GDBusConnection* connection =
        g_dbus_connection_new_for_address_sync(g_test_dbus_get_bus_address(bus_), flags, nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
    bool ok = connection && node &&
              g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications", node->interfaces[0],
                                                &vtable, this, nullptr, nullptr) > 0;
    // The name is requested after the object is registered, so a client that finds the name also
    // finds the object behind it.
    if (ok) {
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000,
            nullptr, nullptr);
        ok = reply != nullptr;
        if (reply) g_variant_unref(reply);
    }
    if (ok) loop_ = g_main_loop_new(context_, FALSE);
    {
        std::lock_guard lock(mutex_);
        started_ = true;
    }
    ready_.notify_all();
    if (loop_) g_main_loop_run(loop_);
    if (node) g_dbus_node_info_unref(node);
    if (connection) {
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
    g_main_context_pop_thread_default(context_);
}

void StandInNotificationServer::OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                       const gchar* method, GVariant* parameters,
                                       GDBusMethodInvocation* invocation, gpointer self) {
    auto* server = static_cast<StandInNotificationServer*>(self);
    std::lock_guard lock(server->mutex_);
    if (g_strcmp0(method, "Notify") == 0) {
        const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
        guint32 replaces = 0;
        gint32 timeout = 0;
        // "&s" borrows the strings from parameters, and push_back copies them into the NotifyCall.
        // The two nullptrs skip the actions and the hints.
        g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, nullptr, nullptr,
                      &timeout);
        server->calls_.push_back({app, replaces, icon, summary, body, timeout});
        // The id is the number of calls so far: the first Notify is answered with 1, the second
        // with 2, even when replaces is not zero.
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(u)", static_cast<guint32>(server->calls_.size())));
    } else {
        // CloseNotification is the one other method declared in kInterface, so its single "u" can
        // be read without comparing the name.
        guint32 id = 0;
        g_variant_get(parameters, "(u)", &id);
        server->closed_.push_back(id);
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

std::vector<NotifyCall> StandInNotificationServer::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<uint32_t> StandInNotificationServer::Closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

StandInNotificationServer::~StandInNotificationServer() {
    if (loop_) {
        g_main_loop_quit(loop_);
        g_main_context_wakeup(context_);
    }
    // Joined before anything is released, since Serve() still uses the loop, the context and the
    // bus while it winds down. After a failed setup loop_ is null but the thread still has to be
    // joined.
    if (thread_.joinable()) thread_.join();
    if (loop_) g_main_loop_unref(loop_);
    if (context_) g_main_context_unref(context_);
    if (bus_) {
        g_test_dbus_down(bus_);
        g_object_unref(bus_);
    }
}

}  // namespace servicestest

/*
 * Shows and closes desktop notifications through blocking D-Bus calls on a private connection.
 * Connect opens that connection and hands it to the back end, which keeps it until destroyed. Show
 * returns the server's id for a notification, and Close takes that id back. Failures reach the
 * caller as text made from the GError.
 */
#include "platform/DbusNotificationBackend.h"

#include <gio/gio.h>

namespace platform {

namespace {

// A GVariantType is just a view of its signature string, so the cast allocates nothing and the
// string must outlive its use.
const GVariantType* Type(const char* signature) {
    return reinterpret_cast<const GVariantType*>(signature);
}

// Takes ownership of error, so the text is copied before the free; null gives "unknown error".
std::string TakeMessage(GError* error) {
    std::string message = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

}  // namespace

// Owns one reference to bus. Closing before the unref suits a private connection only; one from
// g_bus_get_sync is shared by the whole process.
struct DbusNotificationBackend::Connection {
    GDBusConnection* bus = nullptr;
    ~Connection() {
        if (bus) {
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
    }
};

DbusNotificationBackend::DbusNotificationBackend(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

// Defined here because unique_ptr needs the complete Connection to delete it.
DbusNotificationBackend::~DbusNotificationBackend() = default;

std::shared_ptr<DbusNotificationBackend> DbusNotificationBackend::Connect(std::string* error) {
    GError* failure = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    if (!address) {
        if (error) *error = TakeMessage(failure);
        return nullptr;
    }
    // The message bus flag makes GDBus send the Hello call that a bus expects first.
    const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                         G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(address, flags, nullptr, nullptr, &failure);
    g_free(address);
    if (!bus) {
        if (error) *error = TakeMessage(failure);
        return nullptr;
    }
    // The game goes on when the bus goes away; it must not be taken down with it.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    auto connection = std::make_unique<Connection>();
    connection->bus = bus;
    // make_shared cannot reach the private constructor.
    return std::shared_ptr<DbusNotificationBackend>(new DbusNotificationBackend(std::move(connection)));
}

std::optional<uint32_t> DbusNotificationBackend::Show(const DesktopNotification& n, std::string* error) {
    GVariantBuilder actions;
    g_variant_builder_init(&actions, Type("as"));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, Type("a{sv}"));
    // The game's channel is of high importance: shown as urgent as a normal desktop message
    // gets without sticking on screen the way a critical one does.
    g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(1));
    // g_variant_new consumes both builders and the call below consumes its floating result, so
    // nothing is freed here. 0u replaces no earlier notification; -1 leaves the expiry time to the
    // server.
    GVariant* arguments = g_variant_new("(susssasa{sv}i)", DesktopNotifications::kAppName, 0u, n.icon.c_str(),
                                        n.title.c_str(), n.text.c_str(), &actions, &hints, -1);
    GError* failure = nullptr;
    // A reply of any type but (u) also comes back as an error, so the g_variant_get below can rely
    // on it.
    GVariant* reply =
        g_dbus_connection_call_sync(connection_->bus, kService, kPath, kService, "Notify", arguments, Type("(u)"),
                                    G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &failure);
    if (!reply) {
        if (error) *error = TakeMessage(failure);
        return std::nullopt;
    }
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    return id;
}

bool DbusNotificationBackend::Close(uint32_t shownId, std::string* error) {
    GError* failure = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(connection_->bus, kService, kPath, kService, "CloseNotification",
                                                  g_variant_new("(u)", shownId), nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                  kCallTimeoutMs, nullptr, &failure);
    if (!reply) {
        if (error) *error = TakeMessage(failure);
        return false;
    }
    // Even an empty reply is a reference the caller must drop.
    g_variant_unref(reply);
    return true;
}

}  // namespace platform

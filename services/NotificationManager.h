#pragma once
// Local notifications: the single delivery reminder and the come-back series, scheduled by the
// delivery queue when the app goes to the background or quits and cancelled when the player
// returns. The schedule lives in "notifications.json" in the data folder, rewritten at every
// change, so a quit never loses it. While the game runs (minimised included) a notification
// whose time has come is shown once on the desktop (platform/DesktopNotifications.h); a desktop
// cannot show one after the game has exited, so those that came due while the game was closed
// are dropped at the next start.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SavedGame.h"
#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace services {

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    platform::DateTime fireTime;
    bool delivered = false;
    // The desktop's number for it once shown, so a return to the game can take it down.
    std::optional<uint32_t> shownId;
};

class NotificationManager : public platform::Component {
public:
    static platform::Ref<NotificationManager> instance;

    static constexpr const char* kFile = core::SavedGame::kNotificationsFile;
    static constexpr const char* NOTIFICATION_PERMISSION = "android.permission.POST_NOTIFICATIONS";
    static constexpr const char* kChannelId = "example_channel_id";
    static constexpr const char* kIcon = "icon_0";
    static constexpr int kDeliveryId = 1000;
    static constexpr int kSeriesHours[] = {24, 48, 72};

    // The single reminder, identifier 1000, replacing whatever holds that identifier.
    void ScheduleAndroidNotification(const std::string& title, const std::string& message, int delayInSeconds);
    // Cancels everything, then the come-back series 1000, 1001, 1002 at 24, 48 and 72 hours.
    void ScheduleReengagementNotifications();
    // Takes shown notifications down and forgets the scheduled ones.
    void CancelAllNotifications();

    const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }
    const ScheduledNotification* Find(int id) const;

    // The schedule as saved, and read back from a file's text (entries that cannot be used are
    // skipped with *skipped counting them). Public for the fuzz target and the tests.
    static std::string ToFileText(const std::vector<ScheduledNotification>& schedule);
    static std::vector<ScheduledNotification> FromFileText(std::string_view text, int* skipped = nullptr);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    platform::Routine StartUp();
    void Send(ScheduledNotification notification);
    void DeliverDue();
    void Load();
    void Save() const;
    void ReleaseAppOpenGuard();

    std::vector<ScheduledNotification> scheduled_;
    bool holdsAppOpenGuard_ = false;
};

}  // namespace services

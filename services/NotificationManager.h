#pragma once
// Local notifications. The desktop has no notification service, so this stand-in keeps what a
// phone would have scheduled (identifier, title, text, fire time) and logs it; the delivery
// queue decides when to schedule and cancel, as it would on a device.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Ref.h"

namespace services {

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    platform::DateTime fireTime;
};

class NotificationManager : public platform::Component {
public:
    static platform::Ref<NotificationManager> instance;

    static constexpr int kDeliveryId = 1000;
    static constexpr int kSeriesHours[] = {24, 48, 72};

    // The single reminder, identifier 1000, replacing whatever holds that identifier.
    void ScheduleAndroidNotification(const std::string& title, const std::string& message, int delayInSeconds);
    // Cancels everything, then the come-back series 1000, 1001, 1002 at 24, 48 and 72 hours.
    void ScheduleReengagementNotifications();
    void CancelAllNotifications();

    const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }
    const ScheduledNotification* Find(int id) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void Send(ScheduledNotification notification);
    std::vector<ScheduledNotification> scheduled_;
};

}  // namespace services

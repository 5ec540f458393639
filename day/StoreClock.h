#pragma once
// What the rest of the game asks of the day clock: whether the store is open, whether the
// working day is over, and what the clock shows. The clock's component derives from this and
// publishes itself when it wakes; until a scene has one the store counts as closed and the day
// as never over.
#include <string>

#include "core/PublishedPart.h"

namespace day {

class StoreClock : public core::PublishedPart<StoreClock> {
public:
    static constexpr const char* kPartName = "day clock";

    virtual bool StoreOpen() const = 0;
    // The board's tap (false) or the day's end (true) opens or closes the store.
    virtual void OpenCloseShop(bool isDayend) = 0;
    virtual void ShowStoreClosedMessage() = 0;
    virtual bool DayOut() const = 0;            // the day was ended
    virtual std::string TimerText() const = 0;  // e.g. "9:00"
    virtual std::string AmPmText() const = 0;   // "AM" or "PM"
    // After a sale: once the working day is over, the end-day control shows when the store is
    // empty and the "customers still inside" notice when it is not; during the day both hide.
    virtual void UpdateEndDayControls(bool storeEmpty) = 0;
    // Continuing from the day-end report: the next day starts, then its start is logged.
    virtual void DayEnd() = 0;
    virtual void LogDayEnd() = 0;
};

}  // namespace day

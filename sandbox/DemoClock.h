#pragma once
// The demo's shop clock: one in-game minute per half second of game time from 9:00 AM, shown
// on a label and announced in the log on every full hour.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace sandbox {

class DemoClock : public platform::Component {
public:
    platform::Ref<platform::Text> label;
    float secondsPerMinute = 0.5f;
    int minutes = 9 * 60;

    void Start() override;
    static std::string Format(int minutesOfDay);

private:
    platform::Routine Tick();
};

}  // namespace sandbox

#pragma once
// The sale's countdown: two hours of game time shown as "hh:mm:ss", then "Sale Ended".
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace day {

class SalesTimer : public platform::Component {
public:
    static constexpr const char* kEnded = "Sale Ended";

    platform::Ref<platform::Text> timerText;
    float saleDuration = 7200;
    float timeRemaining = 0;
    bool saleActive = true;

    void Start() override;
    void Update() override;
};

}  // namespace day

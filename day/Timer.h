#pragma once
// A 90-second countdown shown on an offer: it starts over whenever its object is shown, shows
// "mm:ss", and from its second showing on also shows a message for its first five seconds.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace day {

class Timer : public platform::Component {
public:
    static constexpr float kDuration = 90;
    static constexpr float kMessageUntil = 85;  // the message hides once less than this remains

    float timeRemaining = kDuration;
    platform::Ref<platform::Text> timerText;
    platform::Ref<platform::GameObject> messageBox;
    bool once = false;  // shown before

    void OnEnable() override;
    void Update() override;

private:
    bool running_ = false;
};

}  // namespace day

#pragma once
// Counts the presses of the demo's button in the settings store, so the count survives a restart.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace sandbox {

class TapCounter : public platform::Component {
public:
    static constexpr const char* kKey = "demoTaps";
    platform::Ref<platform::Text> label;

    void Start() override { Show(); }
    void OnTap();

private:
    void Show();
};

}  // namespace sandbox

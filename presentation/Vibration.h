#pragma once
// The phone's vibration, switched on or off by the player ("VibrationEnabled"). It holds a
// handle to the platform's vibrator service while vibration is on; every failure of that
// service is logged and swallowed, and a failed pulse drops the handle so the next pulse asks
// for a new one.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UiEvent.h"
#include "platform/Vibrator.h"

namespace presentation {

class Vibration : public platform::Component {
public:
    static platform::Ref<Vibration> Instance;

    bool vibrationEnabled = true;
    // The settings panel listens to keep its toggle in step.
    platform::UiEvent<bool> OnVibrationStateChanged;
    bool isUpdatingUI = false;

    void Vibrate(long milliseconds);
    void VibratePattern(const std::vector<long>& pattern, int repeat);
    void SetVibrationEnabled(bool enabled);
    bool IsVibrationEnabled() const { return vibrationEnabled; }
    // True when "VibrationEnabled" is 1 (absent reads as on).
    static bool GetSavedVibrationState();
    void SyncVibrationWithSavedSetting();
    void ReinitializeVibrator();
    void UpdateVibrationUI();

    bool HoldsVibrator() const { return vibrator_ != nullptr; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void AcquireVibrator();
    void ReleaseVibrator();
    // One handle per component rather than per process, so each game scene (and each test)
    // starts from the device's current state.
    std::unique_ptr<platform::Vibrator> vibrator_;
};

}  // namespace presentation

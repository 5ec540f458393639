/*
 * Drives the device's vibrator according to a saved on/off setting. Awake reads the setting and
 * acquires a handle when it is on; the pulse methods acquire one late if none is held, and
 * switching off or destroying the component releases it. Listeners learn the state through
 * OnVibrationStateChanged, with isUpdatingUI keeping their replies from starting another round.
 */
#include "presentation/Vibration.h"

#include <string>

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace presentation {

using namespace platform;

Ref<Vibration> Vibration::Instance;

bool Vibration::GetSavedVibrationState() {
    return Prefs::Current().GetInt("VibrationEnabled", 1) == 1;
}

void Vibration::Awake() {
    Instance = this;
    vibrationEnabled = GetSavedVibrationState();
    if (vibrationEnabled) AcquireVibrator();
}

void Vibration::Start() {
    if (!isUpdatingUI) OnVibrationStateChanged.Invoke(vibrationEnabled);
}

void Vibration::OnDestroy() {
    ReleaseVibrator();
    if (Instance.Get() == this) Instance.Reset();
}

void Vibration::AcquireVibrator() {
    // A handle still held is released first, so this replaces it and two are never held at once.
    ReleaseVibrator();
    std::string error;
    vibrator_ = Vibrator::Acquire(&error);
    if (!vibrator_) Log::Warning("Failed to initialize vibrator: {}", error);
}

void Vibration::ReleaseVibrator() {
    if (!vibrator_) return;
    std::string error;
    if (!vibrator_->Release(&error)) Log::Warning("Error disposing vibrator: {}", error);
    // Dropped even when the release failed, so no later pulse uses the old handle.
    vibrator_.reset();
}

void Vibration::Vibrate(long milliseconds) {
    if (!vibrationEnabled) return;
    if (!vibrator_) AcquireVibrator();
    if (!vibrator_) {
        Log::Warning("Vibrator is null, cannot vibrate");
        return;
    }
    std::string error;
    if (!vibrator_->Vibrate(milliseconds, &error)) {
        Log::Warning("Vibration failed: {}", error);
        vibrator_.reset();
    }
}

void Vibration::VibratePattern(const std::vector<long>& pattern, int repeat) {
    if (!vibrationEnabled) return;
    if (!vibrator_) AcquireVibrator();
    if (!vibrator_) {
        Log::Warning("Vibrator is null, cannot vibrate pattern");
        return;
    }
    std::string error;
    if (!vibrator_->VibratePattern(pattern, repeat, &error)) {
        Log::Warning("Vibration pattern failed: {}", error);
        vibrator_.reset();
    }
}

void Vibration::SetVibrationEnabled(bool enabled) {
    // Tells a real change from a repeat: listeners hear only changes, while the store and the
    // handle are refreshed on every call.
    const bool previous = vibrationEnabled;
    vibrationEnabled = enabled;
    Prefs::Current().SetInt("VibrationEnabled", enabled ? 1 : 0);
    Prefs::Current().Flush();
    if (enabled)
        AcquireVibrator();
    else
        ReleaseVibrator();
    if (previous != enabled && !isUpdatingUI) OnVibrationStateChanged.Invoke(enabled);
    Log::Info("Vibration {}", enabled ? "enabled" : "disabled");
}

void Vibration::UpdateVibrationUI() {
    if (isUpdatingUI) return;
    // While this is set, a listener that calls SetVibrationEnabled still changes the setting but
    // raises no further event.
    isUpdatingUI = true;
    OnVibrationStateChanged.Invoke(vibrationEnabled);
    isUpdatingUI = false;
}

void Vibration::SyncVibrationWithSavedSetting() {
    const bool saved = GetSavedVibrationState();
    if (saved != vibrationEnabled) SetVibrationEnabled(saved);
}

void Vibration::ReinitializeVibrator() {
    if (vibrationEnabled)
        AcquireVibrator();
    else
        ReleaseVibrator();
}

}  // namespace presentation

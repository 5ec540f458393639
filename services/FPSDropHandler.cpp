/*
 * Lowers the scene's look when the measured frame rate drops and leaves that state once the rate
 * holds up again. Update feeds each finished sample to TakeSample, where objectsDisabled decides
 * the direction: Degrade while it is false, Recover while it is true. Both restart the sampler, so
 * each state is judged on fresh frames.
 */
#include "services/FPSDropHandler.h"

#include <string>

#include "platform/Camera.h"
#include "platform/DeviceInfo.h"
#include "platform/Log.h"
#include "platform/RenderSettings.h"

namespace services {

using namespace platform;

// The tests run from the least memory up, and a bound belongs to the tier above it. With both
// thresholds lower, 5999 MB draws at 1280x720 at most, while 6000 MB gets width 0, which Degrade
// takes as no limit.
DegradedLook FPSDropHandler::LookFor(int memoryMB) const {
    if (memoryMB < lowRamThreshold) return {0, 640, 360, false};
    if (memoryMB < mediumRamThreshold) return {1, 960, 540, false};
    if (memoryMB < 6000) return {2, 1280, 720, true};
    return {2, 0, 0, true};
}

void FPSDropHandler::UseFrameTimes(std::shared_ptr<FrameTimeSource> source) {
    sampler_ = FrameRateSampler(std::move(source));
}

void FPSDropHandler::Start() {
    if (!mainCamera) mainCamera = Camera::Main();
}

void FPSDropHandler::Update() {
    const float interval = objectsDisabled ? recoveryCheckInterval : checkInterval;
    if (auto sample = sampler_.Frame(interval)) TakeSample(*sample);
}

void FPSDropHandler::TakeSample(int framesPerSecond) {
    if (!objectsDisabled) {
        if (framesPerSecond <= dropThreshold) Degrade(framesPerSecond);
        return;
    }
    if (framesPerSecond < improvementThreshold) {
        // Good samples must come in a row; one slow sample starts the count again.
        consecutiveGoodFPS = 0;
        return;
    }
    if (++consecutiveGoodFPS >= requiredGoodFPS) Recover();
}

void FPSDropHandler::Degrade(int framesPerSecond) {
    for (auto& object : targetObject)
        if (object) object->SetActive(false);
    if (mainCamera) mainCamera->SetFarClipPlane(kDegradedFarClip);
    objectsDisabled = true;
    consecutiveGoodFPS = 0;
    const DegradedLook look = LookFor(DeviceInfo::TotalMemoryMB());
    RenderSettings& render = RenderSettings::Of(engine());
    // Lower only: a player who chose a low quality keeps it, and a limit already lower stays.
    if (look.quality < render.QualityLevel()) render.SetQualityLevel(look.quality, true);
    const Vector2 limit = render.RenderSizeLimit();
    // A width below 1 counts as no limit set. With 960x540 in force, 1280x720 is smaller on
    // neither side, so the limit stays.
    const bool lower = limit.x < 1 || look.renderWidth < limit.x || look.renderHeight < limit.y;
    if (look.renderWidth > 0 && lower) render.LimitRenderSize(look.renderWidth, look.renderHeight);
    Log::Info("The frame rate fell to {} per second: the look is lowered (quality {}, scene drawn at {})",
              framesPerSecond, render.QualityLevel(),
              look.renderWidth > 0 ? fmt::format("{}x{} at most", look.renderWidth, look.renderHeight)
                                   : std::string("full size"));
    // The recovery watch averages frames from the drop on, not the slow ones before it.
    sampler_.Restart();
}

void FPSDropHandler::Recover() {
    if (LookFor(DeviceInfo::TotalMemoryMB()).restoredOnRecovery) {
        for (auto& object : targetObject)
            if (object) object->SetActive(true);
        if (mainCamera) mainCamera->SetFarClipPlane(kRecoveredFarClip);
        RenderSettings::Of(engine()).ClearRenderSizeLimit();
        Log::Info("The frame rate has recovered: the full look is back");
    }
    // Cleared even when the tier keeps its lowered look, so the watch for drops starts again.
    objectsDisabled = false;
    consecutiveGoodFPS = 0;
    sampler_.Restart();
}

}  // namespace services

/*
 * Turns requests about quality, frame rate and size into the values a frame is drawn with. A
 * quality level is clamped and its preset copied into the live fields, while a frame rate or size
 * out of range is logged and leaves the old value standing. SetResolution goes through
 * SetScreenSize, which also hands the pixels to the interface when there is one. RenderSize only
 * calculates from the stored limit and changes nothing.
 */
#include "platform/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UiSystem.h"

namespace platform {

const char* ShadowQualityName(ShadowQuality quality) {
    switch (quality) {
        case ShadowQuality::Disable:
            return "Disable";
        case ShadowQuality::HardOnly:
            return "HardOnly";
        case ShadowQuality::All:
            return "All";
    }
    // Reached only by a value cast from outside the enumerators, since each of them returns above.
    return "?";
}

RenderSettings* RenderSettings::Current() {
    return Engine::CurrentSystem<RenderSettings>();
}

// Looks before adding, so repeated calls hand back the same settings with their changes intact.
RenderSettings& RenderSettings::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<RenderSettings>()) return *s;
    return engine.AddSystem<RenderSettings>();
}

RenderSettings& RenderSettings::Get() {
    return Of(Engine::Get());
}

const std::vector<QualityPreset>& RenderSettings::Presets() {
    // Weak phones get no shadows and only the sun; the top preset lights lamps per pixel and
    // softens its shadows. None multisamples: on a software renderer four samples cost more
    // than the whole rest of the frame (antiAliasing can still be set on its own); the two upper
    // ones smooth their edges after drawing instead, which costs a small share of it.
    static const std::vector<QualityPreset> presets = {
        {"Low", ShadowQuality::Disable, 0, 20, 0, false},
        {"Medium", ShadowQuality::HardOnly, 2, 40, 0, true},
        {"High", ShadowQuality::All, 4, 70, 0, true},
    };
    return presets;
}

// Copying the preset overwrites whatever was set by hand on these five fields, so individual
// changes must come after this call. The player's shadowsWanted switch is left alone. Level 7
// becomes 2 (High) and -1 becomes 0 (Low).
void RenderSettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    int clamped = std::clamp(level, 0, PresetCount() - 1);
    if (clamped != level)
        Log::Warning("Quality level {} does not exist (0 to {}); using {} ({})", level, PresetCount() - 1,
                     clamped, Presets()[static_cast<size_t>(clamped)].name);
    qualityLevel_ = clamped;
    const QualityPreset& q = Quality();
    shadows = q.shadows;
    pixelLightCount = q.pixelLightCount;
    shadowDistance = q.shadowDistance;
    antiAliasing = q.antiAliasing;
    smoothEdges = q.smoothEdges;
}

void RenderSettings::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond == -1 || (framesPerSecond > 0 && framesPerSecond <= 1000)) {
        targetFrameRate_ = framesPerSecond;
        return;
    }
    Log::Warning("Target frame rate {} refused (use -1 or 1 to 1000); it stays {}", framesPerSecond,
                 targetFrameRate_);
}

bool RenderSettings::SetScreenSize(Vector2 pixels) {
    // The finite test is needed on its own: a NaN compares false with everything, so it would pass
    // the "below 1" checks.
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y) || pixels.x < 1 || pixels.y < 1) {
        Log::Error("Screen size ({}, {}) refused; it stays {}x{}", pixels.x, pixels.y, screenSize_.x,
                   screenSize_.y);
        return false;
    }
    screenSize_ = pixels;
    if (UiSystem* ui = UiSystem::Current()) ui->SetScreenSize(pixels);
    return true;
}

bool RenderSettings::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        Log::Error("Resolution {}x{} refused; it stays {}x{}", width, height, screenSize_.x, screenSize_.y);
        return false;
    }
    Log::Info("Resolution set to {}x{}{}", width, height, fullScreen ? ", full screen" : "");
    fullScreen_ = fullScreen;
    // Counted only after the bounds check, so a refused request does not look like a new one.
    ++resolutionRequests_;
    return SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

bool RenderSettings::LimitRenderSize(int width, int height) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        Log::Error("Render size {}x{} refused", width, height);
        return false;
    }
    renderSizeLimit_ = {static_cast<float>(width), static_cast<float>(height)};
    return true;
}

Vector2 RenderSettings::RenderSize(Vector2 screen) const {
    // Covers the (0, 0) that stands for no limit, and keeps a zero screen side out of the
    // divisions below.
    if (renderSizeLimit_.x < 1 || renderSizeLimit_.y < 1 || screen.x < 1 || screen.y < 1) return screen;
    // The smallest ratio fits both sides, and the 1 keeps a small screen from being enlarged. A
    // 1920x1080 screen under a 1280x1280 limit scales by 0.667, giving 1280x720.
    const float scale = std::min({1.0f, renderSizeLimit_.x / screen.x, renderSizeLimit_.y / screen.y});
    return {std::max(1.0f, std::round(screen.x * scale)), std::max(1.0f, std::round(screen.y * scale))};
}

}  // namespace platform

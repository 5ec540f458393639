#pragma once
// The look of the whole scene and the screen it is drawn on: sky, ambient light and fog; the
// quality presets (Low, Medium, High) with their shadows and per-pixel light budget; the frame
// rate the game asks for; and the screen size that cameras and the interface share.
//
// The running engine has one (RenderSettings::Get() adds it on first use). Front-ends tell it
// the real screen size; the game asks for resolutions and frame rates, and front-ends that can
// honour a request read it from here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Material.h"
#include "platform/Math.h"

namespace platform {

class Engine;

enum class ShadowQuality { Disable, HardOnly, All };
const char* ShadowQualityName(ShadowQuality quality);

struct QualityPreset {
    std::string name;
    ShadowQuality shadows = ShadowQuality::All;
    int pixelLightCount = 4;    // point lights lit per pixel; the rest are left out
    float shadowDistance = 40;  // metres from the camera
    int antiAliasing = 0;       // samples; 0 is off
    bool smoothEdges = false;   // edges softened after drawing, where nothing multisamples
};

class RenderSettings : public EngineSystem {
public:
    // The running engine's settings, or null when it has none / no engine runs.
    static RenderSettings* Current();
    // The running engine's settings, added to it on first use.
    static RenderSettings& Get();
    static RenderSettings& Of(Engine& engine);

    // ---- sky, ambient, fog ----
    // Cleared behind the scene by cameras that draw the sky; a sky material, when set, wins
    // with its colour (the day and night skies are materials the clock swaps).
    Color skyColor{0.53f, 0.74f, 0.93f, 1};
    std::shared_ptr<Material> skybox;
    Color SkyColor() const { return skybox ? skybox->color : skyColor; }
    Color ambientLight{0.8f, 0.8f, 0.8f, 1};
    float ambientIntensity = 1;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;

    // ---- quality ----
    static const std::vector<QualityPreset>& Presets();
    static int PresetCount() { return static_cast<int>(Presets().size()); }
    int QualityLevel() const { return qualityLevel_; }
    const QualityPreset& Quality() const { return Presets()[static_cast<size_t>(qualityLevel_)]; }
    // Takes the preset's shadows, light budget and shadow distance. A level outside the
    // presets is clamped to the nearest one with a warning. The desktop renderer applies every
    // change at once, so applyExpensiveChanges only matters to a phone's renderer.
    void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    // The live values, set from the preset and changeable on their own afterwards (weak phones
    // switch shadows off and the light budget to 0 on top of the Low preset).
    ShadowQuality shadows = ShadowQuality::All;
    int pixelLightCount = 4;
    float shadowDistance = 70;
    int antiAliasing = 0;  // multisamples of the scene; 0 or 1 is off
    // Jagged edges blended after the scene is drawn, at a small fixed cost per pixel (far less
    // than multisampling on a software renderer). Multisampled scenes need none of it.
    bool smoothEdges = true;
    // The player's own switch on top of the quality: shadows show only when both allow them.
    bool shadowsWanted = true;
    bool ShadowsOn() const { return shadowsWanted && shadows != ShadowQuality::Disable; }

    // ---- frame rate ----
    // -1 lets the front-end pick (its display's rate); a positive number caps frames per
    // second. Zero, other negatives and absurd rates are refused with a warning.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);

    // ---- screen ----
    // Pixels the scene and the interface are drawn on. Set by the front-end; also handed to the
    // interface so touches and rays agree. Sizes below 1 pixel or not numbers are refused.
    Vector2 ScreenSize() const { return screenSize_; }
    bool SetScreenSize(Vector2 pixels);
    // The game's request for a drawing resolution. Headless runs take it as the new screen
    // size at once; a window may resize to it. Bad sizes are refused with an error.
    bool SetResolution(int width, int height, bool fullScreen);
    bool FullScreen() const { return fullScreen_; }
    // Counts requests, so a front-end sees a new one even when it asks for the same size again.
    uint64_t ResolutionRequests() const { return resolutionRequests_; }
    // The display's own resolution (the screen size until a front-end says otherwise).
    Vector2 NativeResolution() const { return nativeResolution_.x > 0 ? nativeResolution_ : screenSize_; }
    void SetNativeResolution(Vector2 pixels) { nativeResolution_ = pixels; }

    // ---- render size ----
    // A slow device draws the scene at fewer pixels and shows it scaled up, the window keeping
    // its size and mode. The limit is a width and height the scene is drawn within (its aspect
    // kept); a screen already within it is drawn as it is. No limit is (0, 0).
    Vector2 RenderSizeLimit() const { return renderSizeLimit_; }
    // Refuses (with an error) a size below 1 pixel, not a number or beyond 16384.
    bool LimitRenderSize(int width, int height);
    void ClearRenderSizeLimit() { renderSizeLimit_ = {0, 0}; }
    // The pixels a screen of `screen` draws its scene at under the limit, whole and at least 1.
    Vector2 RenderSize(Vector2 screen) const;
    Vector2 RenderSize() const { return RenderSize(screenSize_); }

private:
    int qualityLevel_ = 2;
    int targetFrameRate_ = -1;
    Vector2 screenSize_{1280, 720};
    Vector2 nativeResolution_{0, 0};
    Vector2 renderSizeLimit_{0, 0};
    bool fullScreen_ = false;
    uint64_t resolutionRequests_ = 0;
};

}  // namespace platform

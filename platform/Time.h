#pragma once
// Frame time of the running engine. Game time is scaled by the time scale; real time is not.
// Headless runs advance both by a fixed frame time, so they are deterministic.
#include <cstdint>

namespace platform {

struct TimeState {
    double gameTime = 0;   // scaled seconds since start
    double realTime = 0;   // unscaled seconds since start
    double fixedTime = 0;  // game time of the current fixed step
    float deltaTime = 0;   // scaled seconds of this frame (fixed step length inside FixedUpdate)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // caps game time lost in a long hitch
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static TimeState& State();
    static double GameTime() { return State().gameTime; }
    static double RealTime() { return State().realTime; }
    static float DeltaTime() { return State().deltaTime; }
    static float UnscaledDeltaTime() { return State().unscaledDeltaTime; }
    static float FixedDeltaTime() { return State().fixedDeltaTime; }
    static uint64_t FrameCount() { return State().frameCount; }
    static float TimeScale() { return State().timeScale; }
    static void SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
};

}  // namespace platform

#pragma once
// Keeps the game playable on a slow device: when the frame rate, averaged over a few seconds,
// falls to dropThreshold, heavy scene objects go off, the camera sees less far and the look is
// lowered by the device's memory; after requiredGoodFPS good samples in a row a device with
// enough memory gets its full look back.
//
// The guard only ever lowers the look, and only for this run: the quality never rises above
// what the player has, the player's stored "Resolution" is never written, and the window keeps
// its size and mode (the scene is drawn at fewer pixels instead).
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/FrameRateSampler.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace platform {
class Camera;
}

namespace services {

// What a degrade does to the look on a device of a memory size.
struct DegradedLook {
    int quality = 2;            // the highest quality level a degraded game keeps
    int renderWidth = 0;        // the most pixels the scene is drawn at; 0 leaves it as it is
    int renderHeight = 0;
    bool restoredOnRecovery = false;  // the full look comes back after a recovery
};

class FPSDropHandler : public platform::Component {
public:
    static constexpr float kDegradedFarClip = 70;
    static constexpr float kRecoveredFarClip = 150;

    std::vector<platform::Ref<platform::GameObject>> targetObject;
    platform::Ref<platform::Camera> mainCamera;
    float checkInterval = 1;
    int dropThreshold = 15;
    int improvementThreshold = 25;
    float recoveryCheckInterval = 2;
    int requiredGoodFPS = 3;
    int consecutiveGoodFPS = 0;
    bool objectsDisabled = false;
    int lowRamThreshold = 2500;
    int mediumRamThreshold = 4000;

    DegradedLook LookFor(int memoryMB) const;
    // Where the frame times come from (tests feed sequences); the engine's by default.
    void UseFrameTimes(std::shared_ptr<platform::FrameTimeSource> source);
    // One averaged sample, as the monitor takes it.
    void TakeSample(int framesPerSecond);

    void Start() override;
    void Update() override;

private:
    void Degrade(int framesPerSecond);
    void Recover();
    platform::FrameRateSampler sampler_;
};

}  // namespace services

#pragma once
// A tween drives one value from where it is to an end value over time: a position, a scale, a
// rotation, a colour, a fill amount or any float reached through a getter and a setter.
//
//   Tween t = tweens.MoveLocal(box, {0, 1, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { ... });
//   tweens.To([&] { return image.fillAmount; }, [&](float v) { image.fillAmount = v; }, 1.0f, 0.75f)
//       .SetTarget(image);
//
// A Tween is a handle: copies watch the same running tween, and every call on a handle whose tween
// has ended (or on an empty handle) does nothing. A tween bound to a target (an object or a
// component) ends silently, without its completion call, once that target is destroyed. The start
// value is read when the tween starts moving, after its delay, so chained moves pick up where the
// previous one left the value.
#include <functional>
#include <memory>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class Component;
class GameObject;
class TweenSystem;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// How a tween with several loops replays: from the start each time, back and forth, or carrying
// on from where the previous loop ended (a turntable that keeps turning).
enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    // Progress of a tween's value. Kept behind the handle so a handle never dangles; the tween
    // system owns it and steps it once per frame.
    struct Core;

    Tween() = default;

    // Settings, chainable. Loops: a count of plays, -1 (or any negative) for endless; 0 reads as 1.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled tweens keep moving while the game's time scale is 0 (pause menus).
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnComplete(std::function<void()> fn);
    Tween& SetTarget(const GameObject& target);
    Tween& SetTarget(const Component& target);

    // Kill stops the tween where it is, without its completion call unless asked. Complete puts
    // the value on its final value at once and makes the completion call. An endless tween
    // completes on the end of a forward pass.
    void Kill(bool complete = false);
    void Complete();

    // True until the tween has completed, been killed or lost its target.
    bool IsActive() const;
    // True once the delay is over and the value has started moving.
    bool IsStarted() const;
    int CompletedLoops() const;

    // Eased progress for t in [0, 1]; exactly 0 at 0 and exactly 1 at 1 for every ease.
    static float Evaluate(Ease ease, float t);

    // Value at parameter t between a and b, unclamped so eases can overshoot; exactly a at 0 and
    // exactly b at 1, so a finished tween lands on its end value to the last bit.
    static float Interpolate(float a, float b, float t);
    static Vector2 Interpolate(Vector2 a, Vector2 b, float t);
    static Vector3 Interpolate(Vector3 a, Vector3 b, float t);
    static Color Interpolate(Color a, Color b, float t);
    // Along the shorter arc.
    static Quaternion Interpolate(Quaternion a, Quaternion b, float t);

private:
    friend class TweenSystem;
    explicit Tween(std::weak_ptr<Core> core) : core_(std::move(core)) {}
    std::weak_ptr<Core> core_;
};

struct Tween::Core {
    // Reads the start value, then writes the value for an interpolation parameter.
    struct Driver {
        virtual ~Driver() = default;
        virtual void Begin() = 0;
        virtual void Apply(float t) = 0;
    };

    std::unique_ptr<Driver> driver;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Linear;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    std::function<void()> onComplete;

    bool bound = false;
    std::weak_ptr<const char> life;
    const void* targetId = nullptr;

    double waited = 0;    // delay spent so far
    double position = 0;  // playing time since the start, across loops
    int completedLoops = 0;
    bool started = false;
    bool finished = false;
    bool killed = false;

    bool TargetAlive() const { return !bound || !life.expired(); }
    bool Active() const { return !finished && !killed && TargetAlive(); }
    bool Endless() const { return loops < 0; }

    void Bind(const LifeToken& token, const void* id);
    void Advance(double dt);
    void Complete();

private:
    bool StartIfNeeded();
    void ApplyAt(int loop, double loopFraction);
    void Finish();
};

}  // namespace platform

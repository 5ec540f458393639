/*
 * Plays eased interpolations. A Tween is a handle with a weak reference to its Core, so calls on
 * one whose Core is gone do nothing or return a default. Advance uses up the delay, begins the
 * driver once, turns elapsed time into a loop number and a fraction, and has ApplyAt ease that
 * fraction and pass it to the driver. Finish applies the exact end state before it marks the tween
 * finished and runs the completion callback.
 */
#include "platform/Tween.h"

#include <cmath>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace platform {

// ---- eases ----

namespace {

constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackOvershootInOut = kBackOvershoot * 1.525f;
// Angular factors for the elastic sines: with t * 10 in the sine, one full swing takes 0.3 of the
// tween. The in-out version, with t * 20, takes 0.225.
constexpr float kElasticPeriod = 2 * kPi / 3;
constexpr float kElasticPeriodInOut = 2 * kPi / 4.5f;

// Four parabolas that each meet the next at height 1, where the bounce touches. At t = 2 / d, for
// instance, the second gives 0.25 + 0.75 and the third 0.0625 + 0.9375. Changing one constant
// alone would make the curve jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Meant for t strictly between 0 and 1; Evaluate handles the ends, because some formulas miss them
// slightly. InElastic at t = 0, for example, would give about -0.0005 instead of 0.
float EaseInterior(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InBack:
            // Dips to about -0.1 near t = 0.42 before rising, so results can leave 0..1.
            return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
        case Ease::OutBack: {
            // The mirror image of InBack, equal to 1 - InBack(1 - t), written in terms of t - 1.
            float u = t - 1;
            return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBackOvershootInOut;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::InElastic:
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElasticPeriod) + 1;
        case Ease::InOutElastic:
            return t < 0.5f
                       ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticPeriodInOut)) /
                             2
                       : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticPeriodInOut)) /
                                 2 +
                             1;
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a bounce at double speed and half height: t = 0.25 gives (1 -
            // OutBounce(0.5)) / 2, about 0.117.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

}  // namespace

float Tween::Evaluate(Ease ease, float t) {
    // The ends are pinned so every ease starts and lands exactly; NaN reads as the start.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return EaseInterior(ease, t);
}

// ---- interpolation ----

float Tween::Interpolate(float a, float b, float t) {
    // The ends are returned as they are because a + (b - a) can round to something other than b.
    // Other values of t are not clamped: 1.1 between 0 and 10 gives 11, so an overshoot is carried
    // through.
    if (t == 0) return a;
    if (t == 1) return b;
    return a + (b - a) * t;
}

Vector2 Tween::Interpolate(Vector2 a, Vector2 b, float t) {
    return {Interpolate(a.x, b.x, t), Interpolate(a.y, b.y, t)};
}

Vector3 Tween::Interpolate(Vector3 a, Vector3 b, float t) {
    return {Interpolate(a.x, b.x, t), Interpolate(a.y, b.y, t), Interpolate(a.z, b.z, t)};
}

Color Tween::Interpolate(Color a, Color b, float t) {
    return {Interpolate(a.r, b.r, t), Interpolate(a.g, b.g, t), Interpolate(a.b, b.b, t),
            Interpolate(a.a, b.a, t)};
}

Quaternion Tween::Interpolate(Quaternion a, Quaternion b, float t) {
    // Exact ends, so a finished tween lands on its target to the last bit.
    if (t == 0) return a;
    if (t == 1) return b;
    return SlerpUnclamped(a, b, t);
}

// ---- the running tween ----

void Tween::Core::Bind(const LifeToken& token, const void* id) {
    bound = true;
    life = token;
    targetId = id;
}

bool Tween::Core::StartIfNeeded() {
    if (started) return true;
    // Set before Begin, so the driver is begun at most once even if Begin leads back here. The
    // result tells the caller whether the tween may go on: it is false when the target is gone or
    // the tween is no longer active after Begin.
    started = true;
    if (!TargetAlive()) return false;
    driver->Begin();
    return Active();
}

// On odd yoyo loops time runs backwards before easing: loop 1 at 0.25 is eased at 0.75.
// Incremental adds the loop number after easing, so loop 2 at a linear 0.5 applies 2.5, beyond the
// target value.
void Tween::Core::ApplyAt(int loop, double loopFraction) {
    if (!TargetAlive()) return;
    auto fraction = static_cast<float>(loopFraction);
    switch (loopType) {
        case LoopType::Restart:
            driver->Apply(Evaluate(ease, fraction));
            break;
        case LoopType::Yoyo:
            driver->Apply(Evaluate(ease, loop % 2 == 1 ? 1 - fraction : fraction));
            break;
        case LoopType::Incremental:
            driver->Apply(static_cast<float>(loop) + Evaluate(ease, fraction));
            break;
    }
}

void Tween::Core::Advance(double dt) {
    if (!Active()) return;
    if (!started) {
        // With a delay of 0.5, 0.4 already waited and a step of 0.25, the tween begins now and
        // plays the remaining 0.15.
        waited += dt;
        if (waited < delay) return;
        dt = waited - delay;  // the rest of this frame already counts as playing time
        if (!StartIfNeeded()) return;
    }
    position += dt;
    // Handled before the division below. A finite tween with no duration finishes on its first
    // playing step, while an endless one applies its end value on each step.
    if (duration <= 0) {
        if (!Endless()) {
            Finish();
        } else {
            ApplyAt(0, 1.0);
        }
        return;
    }
    // At duration 2 and position 5 this is 2.5: loop 2, halfway through. A finite tween finishes
    // once it reaches its loop count, even if one long step skips several loops.
    double loopsPlayed = position / duration;
    if (!Endless() && loopsPlayed >= loops) {
        Finish();
        return;
    }
    // Endless tweens keep only the loop parity and count that matter; the cap avoids overflow.
    double whole = std::floor(loopsPlayed);
    int loop = whole < 1e9 ? static_cast<int>(whole) : 1000000000;
    completedLoops = loop;
    ApplyAt(loop, loopsPlayed - whole);
}

void Tween::Core::Complete() {
    if (!Active()) return;
    // Completing during the delay skips the rest of it, but the driver must still begin before an
    // end value is applied.
    if (!StartIfNeeded()) return;
    Finish();
}

void Tween::Core::Finish() {
    if (Endless()) {
        // The end of a forward pass: an even loop for yoyo, one more turn for incremental.
        int loop = loopType == LoopType::Yoyo ? completedLoops - completedLoops % 2 : completedLoops;
        ApplyAt(loop, 1.0);
    } else {
        // The last loop is applied at its end: three incremental loops give 2 + 1 = 3, and two
        // yoyo loops finish back at the start value.
        completedLoops = loops;
        ApplyAt(loops - 1, 1.0);
    }
    // The setter may have killed this tween or let its target go; then no completion call.
    if (!Active()) return;
    finished = true;
    if (onComplete) {
        // Moved to a local first, so the running function stays alive if the callback sets another
        // one or releases the tween. No member is touched after the call.
        auto fn = std::move(onComplete);
        onComplete = nullptr;
        fn();
    }
}

// ---- handle ----

Tween& Tween::SetEase(Ease ease) {
    if (auto c = core_.lock()) c->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative, infinite and NaN delays become 0. Advance reads the delay only before the start,
    // so a later change has no effect.
    if (auto c = core_.lock()) c->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = core_.lock()) {
        // Any negative count is stored as -1, and 0 counts as a single loop.
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto c = core_.lock()) c->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto c = core_.lock()) c->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::SetTarget(const GameObject& target) {
    if (auto c = core_.lock()) c->Bind(target.Token(), &target);
    return *this;
}

Tween& Tween::SetTarget(const Component& target) {
    if (auto c = core_.lock()) c->Bind(target.Token(), &target);
    return *this;
}

void Tween::Kill(bool complete) {
    auto c = core_.lock();
    if (!c || !c->Active()) return;
    if (complete) {
        c->Complete();
    } else {
        // Only marks the tween: the target keeps its current value and the completion callback
        // does not run.
        c->killed = true;
    }
}

void Tween::Complete() {
    if (auto c = core_.lock()) c->Complete();
}

bool Tween::IsActive() const {
    auto c = core_.lock();
    return c && c->Active();
}

bool Tween::IsStarted() const {
    auto c = core_.lock();
    return c && c->started;
}

int Tween::CompletedLoops() const {
    auto c = core_.lock();
    // Returns 0 once the Core is gone, so 0 does not prove that no loop was played.
    return c ? c->completedLoops : 0;
}

}  // namespace platform

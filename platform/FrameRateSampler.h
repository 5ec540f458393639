#pragma once
// The frame rate the game runs at, averaged over an interval, for the guard that lowers the
// look on a slow device. One frame's rate says nothing: a save or a scene load stalls a single
// frame, and a frame that took no time would be infinitely fast. So a sample is the frames of a
// whole interval over the time they took, with the interval's slowest frame left out (one stall
// is not a slow device; a slow spell is slow in every frame), and frames that took no time, or
// an impossible time, count as nothing.
//
// The frame times come from a source: the engine's unscaled frame time by default (headless
// runs step a fixed frame time, so their frame rate is that step's), or one a test sets.
#include <memory>
#include <optional>

namespace platform {

class FrameTimeSource {
public:
    virtual ~FrameTimeSource() = default;
    // Unscaled seconds the frame that just ran took.
    virtual double LastFrameSeconds() = 0;
};

class EngineFrameTime : public FrameTimeSource {
public:
    double LastFrameSeconds() override;
};

class FrameRateSampler {
public:
    explicit FrameRateSampler(std::shared_ptr<FrameTimeSource> source = std::make_shared<EngineFrameTime>())
        : source_(std::move(source)) {}

    // Takes the frame that just ran. Once frames of at least `interval` seconds have been seen,
    // returns their average frame rate in whole frames per second (halves to even) and starts
    // the next interval; nullopt meanwhile, and for an interval of nothing but one stall.
    std::optional<int> Frame(double interval);
    // Forgets the interval under way, so the next sample covers only frames from now on.
    void Restart();

    // The average rate of `frames` frames taking `seconds`, leaving out the slowest one.
    static std::optional<int> AverageRate(int frames, double seconds, double slowest);

private:
    std::shared_ptr<FrameTimeSource> source_;
    int frames_ = 0;
    double seconds_ = 0;
    double slowest_ = 0;
};

}  // namespace platform

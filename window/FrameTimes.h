#pragma once
// How long the window's frames took, for the one line the window logs when it closes:
//   Frames: N, median X ms, 99th percentile Y ms, slowest Z ms (frame K: game A ms, ...)
// so a stall a player felt shows with what the frame spent its time on. Frames are counted
// once the scene has settled (its start-up covers the first seconds behind the loading panel).
#include <cstdint>
#include <string>
#include <vector>

namespace window {

// One frame's time, in milliseconds, by what it did.
struct FrameCost {
    double game = 0;       // the engine's frame: input, components, physics, routines
    double scene = 0;      // drawing the scene
    double interface = 0;  // drawing the interface
    double present = 0;    // handing the picture to the display (waiting for its refresh included)
    double Total() const { return game + scene + interface + present; }
};

class FrameTimes {
public:
    static constexpr double kSettleSeconds = 5;

    // A frame, and how long (in game time) the scene it belongs to has been running: frames of
    // a scene younger than kSettleSeconds are not counted.
    void Add(const FrameCost& cost, double sceneSeconds);
    int Count() const { return static_cast<int>(totals_.size()); }
    double Percentile(double p) const;  // 0..100, nearest rank
    // The log line; "Frames: 0" when no frame was counted.
    std::string Summary() const;

private:
    std::vector<double> totals_;
    FrameCost slowest_;
    int64_t slowestFrame_ = -1;
    int64_t frame_ = 0;
};

}  // namespace window

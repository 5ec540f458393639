/*
 * Gathers the cost of each settled frame and boils the lot down to one log line, sorting only when
 * a percentile is asked for.
 */
#include "window/FrameTimes.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace window {

void FrameTimes::Add(const FrameCost& cost, double sceneSeconds) {
    // Unsettled frames count here too, so the logged frame number runs from the window's first
    // frame.
    ++frame_;
    if (sceneSeconds < kSettleSeconds) return;
    // On a tie the earlier frame stays.
    if (slowestFrame_ < 0 || cost.Total() > slowest_.Total()) {
        slowest_ = cost;
        slowestFrame_ = frame_;
    }
    totals_.push_back(cost.Total());
}

double FrameTimes::Percentile(double p) const {
    if (totals_.empty()) return 0;
    std::vector<double> sorted = totals_;
    std::sort(sorted.begin(), sorted.end());
    // With 10 totals, p = 99 gives rank 10, index 9; p = 0 is lifted to rank 1.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    const size_t index = static_cast<size_t>(std::max(1.0, rank)) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

std::string FrameTimes::Summary() const {
    if (totals_.empty()) return "Frames: 0";
    return fmt::format(
        "Frames: {}, median {:.1f} ms, 99th percentile {:.1f} ms, slowest {:.1f} ms (frame {}: game {:.1f} ms, "
        "scene {:.1f} ms, interface {:.1f} ms, present {:.1f} ms)",
        totals_.size(), Percentile(50), Percentile(99), slowest_.Total(), slowestFrame_, slowest_.game,
        slowest_.scene, slowest_.interface, slowest_.present);
}

}  // namespace window

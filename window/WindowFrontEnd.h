#pragma once
// The desktop front-end: plays the harness's game in a window. The caller loads the first
// scene (and starts any script) before calling, exactly as for a headless run.
namespace runner {
class Harness;
}

namespace window {

// Runs frames until the window closes or the game quits: real frame times (capped by the
// game's target frame rate), mouse/keyboard/touch input, the scene and the interface drawn.
// With options().screenshot it instead steps the harness's fixed frame time, so the picture
// is repeatable, writes a PNG of frame options().frames (1 when 0) and returns 0.
// When no window can be opened it prints one readable line and returns 3, so the caller can
// fall back to a headless run.
int RunWindow(runner::Harness& harness);

inline constexpr int kNoWindowExitCode = 3;

}  // namespace window

#pragma once
// Saves what was drawn as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace window {

// The current framebuffer's pixels, RGBA, top row first (as image files store them).
std::vector<uint8_t> ReadPixels(int width, int height);

// Writes the current framebuffer (before it is presented) to path, making its folder if
// needed. A failure is logged with the reason and returns false.
bool WriteScreenshot(const std::string& path, int width, int height);

}  // namespace window

/*
 * Reads the bound framebuffer back from OpenGL and stores it as a PNG, so a GL context must be
 * current for both functions. WriteScreenshot checks its arguments, makes the folder, then hands
 * the result of ReadPixels to the PNG writer.
 */
#include "window/Screenshot.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/Log.h"

namespace window {

std::vector<uint8_t> ReadPixels(int width, int height) {
    if (width < 1 || height < 1) return {};
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    // Rows must come without padding: with an alignment of 8, a width of 3 would take 16 bytes a
    // row instead of 12 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    // OpenGL returns the bottom row first, so at height 3 output row 0 is copied from input row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    topDown.data() + static_cast<size_t>(y) * row);
    // The window's alpha says nothing useful; a PNG viewer should see an opaque picture.
    for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
    return topDown;
}

bool WriteScreenshot(const std::string& path, int width, int height) {
    if (path.empty() || width < 1 || height < 1) {
        platform::Log::Error("Screenshot needs a file name and a size of at least 1 x 1");
        return false;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::vector<uint8_t> pixels = ReadPixels(width, height);
    // Cleared so that a failure below cannot be blamed on an error left by an earlier call.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        platform::Log::Error("Screenshot could not be written to {}: {}", path,
                             errno ? std::strerror(errno) : "unknown error");
        return false;
    }
    platform::Log::Info("Screenshot written to {} ({} x {})", path, width, height);
    return true;
}

}  // namespace window

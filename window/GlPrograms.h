#pragma once
// Shader programs: compiled and linked from sources, with the driver's complaint when it refuses.
#include <string>

namespace window {

// The current context is OpenGL ES (a phone's), not desktop GL.
bool GlesContext();

// The sources are bodies; the context's version line goes in front (ShaderPrologue).
// 0, and *error says why, when a stage does not compile or the program does not link.
unsigned Link(const char* vertex, const char* fragment, std::string* error);

}  // namespace window

#pragma once
// The renderer's GLSL: the lit shader, compiled in variants, the outline and the lines.
#include <string>

namespace window {

// Every source here is a body without its version line: Link puts the context's dialect in
// front (ShaderPrologue), so one source serves desktop GL 3.3 and GL ES 3.0.
// The lit shader's body; each variant puts its defines (VariantHeader) in front of it.
extern const char* kLitVertex;
extern const char* kLitFragment;
// The outline shell and the line bands.
extern const char* kOutlineVertex;
extern const char* kOutlineFragment;
extern const char* kShadowVertex;
extern const char* kShadowFragment;
extern const char* kLineVertex;
extern const char* kLineFragment;
// Edge smoothing: lines along the objects' edges, reading a copy of the picture drawn.
extern const char* kSmoothVertex;
extern const char* kSmoothFragment;

inline constexpr int kVariants = 3 << 7;

// shadow: 0 none, 1 hard, 2 soft.
int Variant(bool textured, bool fog, int dirCount, int pointCount, int shadow = 0);
// The defines of a lit variant, to go in front of its body.
std::string VariantHeader(int variant);
// The version line and defaults of the context's shading language: GLSL 3.30 or GLSL ES 3.00.
std::string ShaderPrologue(bool gles);

}  // namespace window

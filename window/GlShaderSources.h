#pragma once
// The renderer's GLSL: the lit shader, compiled in variants, the outline and the lines.
#include <string>

namespace window {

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

inline constexpr int kVariants = 3 << 7;

// shadow: 0 none, 1 hard, 2 soft.
int Variant(bool textured, bool fog, int dirCount, int pointCount, int shadow = 0);
std::string VariantHeader(int variant);

}  // namespace window

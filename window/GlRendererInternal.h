#pragma once
// What the renderer's files share: OpenGL itself, the layout of the buffers they fill, and how
// a scene component is told apart from another engine's.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"

namespace window {

inline constexpr int kMaxDirectional = 2;
inline constexpr int kMaxPoint = 4;
inline constexpr int kFloatsPerVertex = 11;     // position, normal, uv, outline normal
inline constexpr int kFloatsPerLineVertex = 7;  // position, colour
inline constexpr int kFloatsPerWorldVertex = 15;  // position, normal, uv, colour, emission

// The edges of a mesh that edge smoothing draws, as pairs of its vertices: its outer edges and
// the creases between faces, not those inside a surface (a square's diagonal, the gentle facets
// of a round shape). A box gives its twelve.
std::vector<uint32_t> SmoothedEdges(const platform::Mesh& mesh);

// A repeating, mipmapped RGBA texture; rows from the bottom up.
unsigned MakeTexture(int width, int height, const uint8_t* rgba);

// Components are listed across every engine; a renderer draws only its own engine's.
inline bool LiveHere(const platform::Component& c, const platform::Engine& engine) {
    return &c.engine() == &engine;
}

}  // namespace window

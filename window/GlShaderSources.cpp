#include "window/GlShaderSources.h"

namespace window {

// The lit shader's body. Each variant defines TEXTURED, FOG (0 or 1), DIR_COUNT (0 to 2),
// POINT_COUNT (0 to 4) and SHADOW (0 none, 1 hard, 2 soft; the first directional light is the
// one that casts them) in front of it. Ambient and directional light are worked out per vertex
// (exact for the flat faces that most of the shop is made of); point lights, whose light falls
// off across a face, per pixel. Software rasterisers spend their time per pixel, and each value
// handed from vertex to pixel costs every pixel, so the vertex hands over as little as the pixel
// needs: what the texture is multiplied by, what is added on top, and the share of both that
// only reaches the pixel when the sun does. An untextured object without lamps needs just its
// colour in shadow and what the sun adds to it.
namespace {
const char* kLitCommon = R"(
#if !TEXTURED && POINT_COUNT == 0
#define FOLD 1
#else
#define FOLD 0
#endif
)";
}  // namespace

const char* kLitVertex = R"(
// Placed in the world already, with their object's colour and their place in the texture: the
// objects of a batch come in one plain draw.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aEmission;
uniform mat4 uViewProj;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
#if DIR_COUNT > 0
uniform vec3 uDirDir[DIR_COUNT];
uniform vec3 uDirColor[DIR_COUNT];
#endif
out vec3 vMul;  // the whole colour when FOLD
#if !FOLD
out vec3 vAdd;
#endif
#if SHADOW > 0
uniform mat4 uShadowMatrix;
out vec3 vShadowPos;
out vec3 vSunMul;
#if !FOLD
out vec3 vSunAdd;
#endif
#endif
flat out float vAlpha;
#if POINT_COUNT > 0
flat out vec3 vAlbedo;
out vec3 vNormal;
#endif
#if POINT_COUNT > 0 || FOG
out vec3 vWorld;
#endif
#if TEXTURED
out vec2 vUv;
#endif

// A soft highlight: (n.h)^32 by squaring, cheaper than pow().
float Shine(vec3 n, vec3 l, vec3 v) {
    float s = max(dot(n, normalize(l + v)), 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s;
    return s * 0.12;
}

void main() {
    vec4 world = vec4(aPosition, 1.0);
    vec3 n = normalize(aNormal);
    vec3 v = normalize(uCameraPos - world.xyz);
    vec3 light = uAmbient;
    vec3 shine = vec3(0.0);
#if SHADOW > 0
    // The shadow-casting light is kept apart, so each pixel can take it away where it is shadowed.
    vec3 sun = vec3(0.0);
    vec3 sunShine = vec3(0.0);
    // The light's projection is orthographic: no division by w.
    vShadowPos = (uShadowMatrix * world).xyz;
#endif
#if DIR_COUNT > 0
    for (int i = 0; i < DIR_COUNT; ++i) {
        vec3 l = -uDirDir[i];
        float ndl = max(dot(n, l), 0.0);
        vec3 diffuse = uDirColor[i] * ndl;
        vec3 highlight = uDirColor[i] * (Shine(n, l, v) * step(1e-4, ndl));
#if SHADOW > 0
        if (i == 0) {
            sun = diffuse;
            sunShine = highlight;
            continue;
        }
#endif
        light += diffuse;
        shine += highlight;
    }
#endif
#if SHADOW > 0
    // Light bounced about the shop still reaches the shadows: 55% of the sun stays there.
    light += sun * 0.55;
    vec3 sunMul = aColor.rgb * (sun * 0.45);
#endif
    vec3 mul = aColor.rgb * light;
    vec3 add = shine + aEmission;
#if FOLD
    vMul = mul + add;
#if SHADOW > 0
    vSunMul = sunMul + sunShine;
#endif
#else
    vMul = mul;
    vAdd = add;
#if SHADOW > 0
    vSunMul = sunMul;
    vSunAdd = sunShine;
#endif
#endif
    vAlpha = aColor.a;
#if POINT_COUNT > 0
    vAlbedo = aColor.rgb;
    vNormal = n;
#endif
#if POINT_COUNT > 0 || FOG
    vWorld = world.xyz;
#endif
#if TEXTURED
    vUv = aUv;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
in vec3 vMul;
#if !FOLD
in vec3 vAdd;
#endif
#if SHADOW > 0
in vec3 vShadowPos;
in vec3 vSunMul;
#if !FOLD
in vec3 vSunAdd;
#endif
uniform sampler2D uShadow;
uniform float uShadowSize;
#endif
flat in float vAlpha;
#if POINT_COUNT > 0
flat in vec3 vAlbedo;
in vec3 vNormal;
uniform vec4 uPointPos[POINT_COUNT];
uniform vec3 uPointColor[POINT_COUNT];
#endif
#if POINT_COUNT > 0 || FOG
in vec3 vWorld;
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#if FOG
uniform vec3 uCameraPos;
uniform vec2 uFog;
uniform vec3 uFogColor;
#endif
out vec4 fragColor;

#if SHADOW > 0
// 1 where the shadow-casting light reaches the pixel, 0 in its shadow. A plain depth fetch
// compared here: software rasterisers fetch plain textures much faster than shadow samplers.
// Soft shadows blend the test across the texel the pixel falls in.
float SunLight() {
    vec3 p = vShadowPos;
    float z = min(p.z - 0.0008, 1.0);
#if SHADOW == 2
    vec2 f = fract(p.xy * uShadowSize - 0.5);
#ifdef GL_ARB_texture_gather
    // The four texels around the pixel in one fetch: (0,1), (1,1), (1,0), (0,0).
    vec4 lit = step(vec4(z), textureGather(uShadow, p.xy));
    return mix(mix(lit.w, lit.z, f.x), mix(lit.x, lit.y, f.x), f.y);
#else
    vec2 base = (floor(p.xy * uShadowSize - 0.5) + 0.5) / uShadowSize;
    vec2 d = vec2(1.0 / uShadowSize);
    vec4 depths = vec4(texture(uShadow, base).r, texture(uShadow, base + vec2(d.x, 0.0)).r,
                       texture(uShadow, base + vec2(0.0, d.y)).r, texture(uShadow, base + d).r);
    vec4 lit = step(vec4(z), depths);
    return mix(mix(lit.x, lit.y, f.x), mix(lit.z, lit.w, f.x), f.y);
#endif
#else
    return step(z, texture(uShadow, p.xy).r);
#endif
}
#endif

void main() {
    vec3 mul = vMul;
#if SHADOW > 0
    float sun = SunLight();
    mul += vSunMul * sun;
#endif
#if POINT_COUNT > 0
    vec3 lamps = vec3(0.0);
    vec3 n = normalize(vNormal);
    for (int i = 0; i < POINT_COUNT; ++i) {
        // w holds 1 / range, so the fall-off needs no division per pixel.
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist2 = max(dot(d, d), 1e-10);
        float invDist = inversesqrt(dist2);
        float fade = clamp(1.0 - dist2 * invDist * uPointPos[i].w, 0.0, 1.0);
        lamps += uPointColor[i] * (max(dot(n, d) * invDist, 0.0) * fade * fade);
    }
    mul += vAlbedo * lamps;
#endif
#if FOLD
    vec3 color = mul;
    float alpha = vAlpha;
#else
    vec3 add = vAdd;
#if SHADOW > 0
    add += vSunAdd * sun;
#endif
#if TEXTURED
    vec4 texel = texture(uTex, vUv);
    vec3 color = texel.rgb * mul + add;
    float alpha = texel.a * vAlpha;
#else
    vec3 color = mul + add;
    float alpha = vAlpha;
#endif
#endif
#if FOG
    float eyeDistance = length(uCameraPos - vWorld);
    color = mix(uFogColor, color, clamp((uFog.y - eyeDistance) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0));
#endif
    fragColor = vec4(color, alpha);
}
)";

// The outline is the object's shell pushed out by a fixed number of pixels along its smoothed
// normals (so cube corners stay closed); the stencil left by the object itself keeps the shell
// off the object's own pixels, leaving a band around the silhouette.
const char* kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec3 aOutlineNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uViewport;
uniform float uWidth;
uniform vec3 uCameraPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    // Slid a little towards the eye along its own line of sight (which leaves it on the same
    // pixel), so the band is not lost in the floor a box stands on, while anything really in
    // front of the object still hides it.
    vec3 toEye = uCameraPos - world.xyz;
    float dist = length(toEye);
    world.xyz += toEye / max(dist, 1e-5) * min(0.3, dist * 0.3);
    vec4 clip = uViewProj * world;
    vec4 clipNormal = uViewProj * vec4(normalize(uNormalMat * aOutlineNormal), 0.0);
    // Screen direction in which the normal moves the projected point.
    vec2 dir = (clipNormal.xy * clip.w - clip.xy * clipNormal.w) * uViewport;
    float len = length(dir);
    if (len > 1e-6) clip.xy += dir / len * (2.0 * uWidth) / uViewport * clip.w;
    gl_Position = clip;
}
)";

const char* kOutlineFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Depth only, from the shadow-casting light, of vertices placed in the world already.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPosition, 1.0); }
)";

const char* kShadowFragment = R"(
void main() {}
)";

const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Edge smoothing: the edges of the objects drawn, as lines over a copy of the picture. Each line
// is slid a little towards the eye, so the edges in view pass the depth test and those behind a
// solid object do not. A pixel whose four diagonal neighbours differ little in brightness
// (inside a face, or an edge against a like colour) is left as it is; across an edge it is
// blended along the edge (at right angles to the brightness slope), by a short and a long
// reach, the long one taken unless it brings in a colour from beyond the neighbourhood.
const char* kSmoothVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
void main() {
    vec3 toEye = uCameraPos - aPosition;
    float dist = length(toEye);
    vec3 world = aPosition + toEye / max(dist, 1e-5) * min(0.05, dist * 0.01);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kSmoothFragment = R"(
uniform sampler2D uScene;  // the picture as drawn, pixel for pixel
uniform vec2 uTexel;       // one pixel in texture coordinates
uniform ivec2 uLast;       // its last pixel
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float LumaAt(ivec2 p) { return Luma(texelFetch(uScene, clamp(p, ivec2(0), uLast), 0).rgb); }

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    float m = LumaAt(p);
    float nw = LumaAt(p + ivec2(-1, 1));
    float ne = LumaAt(p + ivec2(1, 1));
    float sw = LumaAt(p + ivec2(-1, -1));
    float se = LumaAt(p + ivec2(1, -1));
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(1.0 / 32.0, hi * 0.125)) discard;
    vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    // Normalised on its shorter side, so a nearly straight edge reaches far along itself.
    float soften = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + soften), vec2(-8.0), vec2(8.0)) * uTexel;
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 shortReach = 0.5 * (texture(uScene, uv - along * (1.0 / 6.0)).rgb +
                             texture(uScene, uv + along * (1.0 / 6.0)).rgb);
    vec3 longReach = shortReach * 0.5 + 0.25 * (texture(uScene, uv - along * 0.5).rgb +
                                                texture(uScene, uv + along * 0.5).rgb);
    float l = Luma(longReach);
    fragColor = vec4((l < lo || l > hi) ? shortReach : longReach, 1.0);
}
)";

int Variant(bool textured, bool fog, int dirCount, int pointCount, int shadow) {
    return (textured ? 1 : 0) | (fog ? 2 : 0) | (dirCount << 2) | (pointCount << 4) | (shadow << 7);
}

std::string VariantHeader(int variant) {
    return "#define TEXTURED " + std::to_string(variant & 1) + "\n#define FOG " + std::to_string((variant >> 1) & 1) +
           "\n#define DIR_COUNT " + std::to_string((variant >> 2) & 3) + "\n#define POINT_COUNT " +
           std::to_string((variant >> 4) & 7) + "\n#define SHADOW " + std::to_string((variant >> 7) & 3) +
           "\n" + kLitCommon;
}

std::string ShaderPrologue(bool gles) {
    // A phone's GL ES wants every float's precision said; the lit shader's world positions and
    // the shadow map's depths need all of it. Desktop GL fetches four shadow texels at once where
    // the driver can (ES 3.0 has no gather, and the soft shadows take the four fetches).
    if (gles) return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
    return "#version 330 core\n#extension GL_ARB_texture_gather : enable\n";
}

}  // namespace window

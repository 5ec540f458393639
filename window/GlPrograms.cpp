/*
 * Builds GL programs from shader bodies and gives the lit pass the variant it asks for. Link
 * serves every program of the renderer; Bind uses it to build a lit variant on first use and keeps
 * the result in lit_. After that, Bind uploads the camera's values once per variant and pass, so
 * Draw has just the lamps and texture left to set. Init must have sized lit_ before the first
 * Bind.
 */
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <cstring>
#include <string>

#include "platform/Log.h"
#include "window/GlPrograms.h"
#include "window/GlShaderSources.h"

namespace window {

using namespace platform;

namespace {

// Returns 0 on failure, with the shader already deleted. The driver's log is cut to 1023
// characters, and error may be null.
unsigned Compile(GLenum kind, const char* source, std::string* error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader did not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// ES version strings start with these nine characters, desktop ones with the number. A null
// string, which GL gives on failure, counts as desktop.
bool GlesContext() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, "OpenGL ES", 9) == 0;
}

unsigned Link(const char* vertex, const char* fragment, std::string* error) {
    const std::string prologue = ShaderPrologue(GlesContext());
    // The joined string is a temporary that lives until Compile returns, which is long enough
    // because GL copies the source.
    GLuint vs = Compile(GL_VERTEX_SHADER, (prologue + vertex).c_str(), error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, (prologue + fragment).c_str(), error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are just marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("shader did not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Null means the variant cannot be used, and Draw then skips the batch. The failure is remembered,
// so a bad variant is compiled and logged once, not every frame.
GlRenderer::LitProgram* GlRenderer::Bind(int variant) {
    LitProgram& p = lit_[static_cast<size_t>(variant)];
    if (p.failed) return nullptr;
    if (!p.program) {
        std::string header = VariantHeader(variant);
        std::string error;
        p.program = Link((header + kLitVertex).c_str(), (header + kLitFragment).c_str(), &error);
        if (!p.program) {
            p.failed = true;
            Log::Error("Lit shader variant {} failed; objects that need it are not drawn: {}", variant,
                       error);
            return nullptr;
        }
        // A uniform that the variant lacks gets -1, which the glUniform calls ignore.
        auto at = [&](const char* name) { return glGetUniformLocation(p.program, name); };
        p.viewProj = at("uViewProj");
        p.tex = at("uTex");
        p.ambient = at("uAmbient");
        p.cameraPos = at("uCameraPos");
        p.dirDir = at("uDirDir");
        p.dirColor = at("uDirColor");
        p.pointPos = at("uPointPos");
        p.pointColor = at("uPointColor");
        p.fog = at("uFog");
        p.fogColor = at("uFogColor");
        p.shadowMatrix = at("uShadowMatrix");
        p.shadowMap = at("uShadow");
        p.shadowSize = at("uShadowSize");
    }
    glUseProgram(p.program);
    // Both counters start at 0, so the trial Bind in Init uploads nothing while pass_ is still
    // unfilled.
    if (p.pass != passes_) {
        // First use in this camera pass: hand over what the camera sees.
        p.pass = passes_;
        const PassValues& v = pass_;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, v.viewProj.Data());
        glUniform3f(p.cameraPos, v.eye.x, v.eye.y, v.eye.z);
        glUniform3fv(p.ambient, 1, v.ambient);
        glUniform1i(p.tex, 0);
        // Bits 2 and 3 hold the number of directional lights: variant 8 gives 8 >> 2 = 2, so two
        // vectors, six floats, are sent.
        int dirs = (variant >> 2) & 3;
        if (dirs) {
            glUniform3fv(p.dirDir, dirs, v.dirDir);
            glUniform3fv(p.dirColor, dirs, v.dirColor);
        }
        glUniform2fv(p.fog, 1, v.fogRange);
        glUniform3fv(p.fogColor, 1, v.fogColor);
        // Bits 7 and 8 are zero for objects that take no shadows. The map is read from texture
        // unit 1, as unit 0 holds the object's picture.
        if ((variant >> 7) & 3) {
            glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, shadowMatrix_.Data());
            glUniform1i(p.shadowMap, 1);
            glUniform1f(p.shadowSize, static_cast<float>(shadowSize_));
        }
    }
    return &p;
}

}  // namespace window

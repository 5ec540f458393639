#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PictureLibrary.h"
#include "window/PictureRasterizer.h"

namespace window {

using namespace platform;

unsigned MakeTexture(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

// ---- textures ----

void GlRenderer::AddTexture(const std::string& name, int width, int height, const uint8_t* rgba) {
    if (!ready_ || width < 1 || height < 1 || !rgba) {
        Log::Error("Texture '{}' not added: needs a running renderer and at least 1 x 1 pixels", name);
        return;
    }
    if (auto it = textures_.find(name); it != textures_.end() && it->second) glDeleteTextures(1, &it->second);
    textures_[name] = MakeTexture(width, height, rgba);
    missingTextures_.erase(name);
}

unsigned GlRenderer::TextureFor(const std::string& name) {
    if (name.empty() || !ready_) return 0;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    unsigned tex = 0;
    std::string tried;
    if (!textureFolder_.empty()) {
        for (const char* ext : {".png", ".jpg"}) {
            std::filesystem::path path = std::filesystem::path(textureFolder_) / (name + ext);
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) continue;
            int w = 0, h = 0, channels = 0;
            stbi_uc* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
            if (!pixels) {
                Log::Error("Texture '{}' could not be read from {}: {}", name, path.string(),
                           stbi_failure_reason());
                continue;
            }
            // Images are stored top row first; textures count rows from the bottom.
            std::vector<uint8_t> flipped(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            const size_t row = static_cast<size_t>(w) * 4;
            for (int y = 0; y < h; ++y)
                std::copy_n(pixels + static_cast<size_t>(h - 1 - y) * row, row,
                            flipped.data() + static_cast<size_t>(y) * row);
            stbi_image_free(pixels);
            tex = MakeTexture(w, h, flipped.data());
            break;
        }
        tried = " in " + textureFolder_;
    }
    if (!tex && missingTextures_.insert(name).second)
        Log::Warning("Texture '{}' not found{}; drawing the colour alone", name,
                     tried.empty() ? " (no texture folder set)" : tried);
    textures_[name] = tex;
    return tex;
}

// ---- pictures ----

void GlRenderer::SetPictureFonts(std::string emojiFont, std::string textFont) {
    emojiFont_ = std::move(emojiFont);
    textFont_ = std::move(textFont);
    pictureFontsSet_ = true;
    rasterizer_.reset();
}

void GlRenderer::UpdatePictures(Engine& engine) {
    if (!ready_) return;
    const PictureLibrary& library = PictureLibrary::Of(engine);
    if (atlasTexture_ && atlasLibrary_ == &library && atlasVersion_ == library.Version()) return;
    const auto start = std::chrono::steady_clock::now();
    if (!rasterizer_)
        rasterizer_ = pictureFontsSet_ ? std::make_unique<PictureRasterizer>(emojiFont_, textFont_)
                                       : std::make_unique<PictureRasterizer>();
    const int fromFont = atlas_.Build(library, *rasterizer_);
    if (!atlasTexture_) glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas_.Width(), atlas_.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas_.Pixels().data());
    // A few mip levels only: the cells' margins keep neighbours apart that far down.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlasLibrary_ = &library;
    atlasVersion_ = library.Version();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::Info("Pictures: {} drawn into a {} x {} atlas in {:.1f} ms, {} from the emoji font", atlas_.Count(),
              atlas_.Width(), atlas_.Height(), ms, fromFont);
}

GlRenderer::Sprite GlRenderer::SpriteFor(const std::string& name) {
    Sprite s;
    if (name.empty()) return s;
    if (const PictureAtlas::Cell* cell = atlasTexture_ ? atlas_.Find(name) : nullptr) {
        s.texture = atlasTexture_;
        s.u0 = cell->u0;
        s.v0 = cell->v0;
        s.u1 = cell->u1;
        s.v1 = cell->v1;
        return s;
    }
    s.texture = TextureFor(name);
    return s;
}

}  // namespace window

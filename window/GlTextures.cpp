/*
 * Turns names into OpenGL textures, loading or drawing their pixels when they are first needed.
 * Image files and pixels handed to AddTexture get a texture each, kept by name, while the
 * library's pictures share one atlas and its tiled surfaces have a repeating texture each.
 * UpdatePictures has to run before SpriteFor can find a picture or a surface; a name that is
 * neither goes on to TextureFor, which may read the disk. The atlas and the surfaces are compared
 * with what was last drawn, so a new library version redraws only what differs.
 */
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PictureLibrary.h"
#include "window/PictureRasterizer.h"

namespace window {

using namespace platform;

// The caller owns the returned texture, which is left bound on the active texture unit.
unsigned MakeTexture(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Reads level 0, so it has to follow the upload above.
    glGenerateMipmap(GL_TEXTURE_2D);
    // Filtered within the nearest mipmap level: half the fetches of blending two levels, which
    // a software rasteriser pays on every pixel of the floor, for a difference hardly seen.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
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
    // An entry of 0 marks a name that was looked up in vain and has nothing to delete. A real
    // texture is deleted here, so a number that TextureFor gave out earlier for this name must not
    // be used any more.
    if (auto it = textures_.find(name); it != textures_.end() && it->second) glDeleteTextures(1, &it->second);
    textures_[name] = MakeTexture(width, height, rgba);
    missingTextures_.erase(name);
}

// Returns 0 when there is no texture. That result is stored like any other, so a missing file is
// searched for once and not on every frame; AddTexture can still put a real texture in its place.
unsigned GlRenderer::TextureFor(const std::string& name) {
    if (name.empty() || !ready_) return 0;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    unsigned tex = 0;
    std::string tried;
    if (!textureFolder_.empty()) {
        // The order decides: a .png wins over a .jpg of the same name, and the .jpg is still tried
        // if the .png cannot be decoded.
        for (const char* ext : {".png", ".jpg"}) {
            std::filesystem::path path = std::filesystem::path(textureFolder_) / (name + ext);
            std::error_code ec;
            // With an error code the check does not throw; a path that cannot be examined counts
            // as absent.
            if (!std::filesystem::exists(path, ec)) continue;
            int w = 0, h = 0, channels = 0;
            // The 4 asks for RGBA whatever the file holds, so each row is w * 4 bytes; channels
            // only receives the file's own count.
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
    // insert reports true only for a name not yet in the set, which keeps the warning to one per
    // name.
    if (!tex && missingTextures_.insert(name).second)
        Log::Warning("Texture '{}' not found{}; drawing the colour alone", name,
                     tried.empty() ? " (no texture folder set)" : tried);
    textures_[name] = tex;
    return tex;
}

// ---- pictures ----

namespace {

// Each pixel of the half-size image is the average of four, weighted by their alpha so that
// transparent pixels lend no colour to a picture's edge.
void HalveImage(const std::vector<uint8_t>& in, int w, int h, std::vector<uint8_t>& out) {
    // Rounds down as OpenGL does for mipmap sizes: a width of 5 gives 2, and the last column is
    // left out.
    const int hw = w / 2, hh = h / 2;
    out.assign(static_cast<size_t>(hw) * static_cast<size_t>(hh) * 4, 0);
    for (int y = 0; y < hh; ++y)
        for (int x = 0; x < hw; ++x) {
            unsigned sum[3] = {0, 0, 0}, alpha = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const uint8_t* p = &in[(static_cast<size_t>(2 * y + dy) * static_cast<size_t>(w) +
                                            static_cast<size_t>(2 * x + dx)) *
                                           4];
                    // The extra 1 keeps the colour of four fully transparent pixels, whose weights
                    // would otherwise add up to zero.
                    for (int i = 0; i < 3; ++i) sum[i] += p[i] * (p[3] + 1u);
                    alpha += p[3];
                }
            uint8_t* q =
                &out[(static_cast<size_t>(y) * static_cast<size_t>(hw) + static_cast<size_t>(x)) * 4];
            // The four weights of alpha + 1 added up. One opaque white pixel among three
            // transparent black ones gives 255 * 256 / 259 = 252, still nearly white, with an
            // alpha of 255 / 4 = 63.
            const unsigned weight = alpha + 4;
            for (int i = 0; i < 3; ++i) q[i] = static_cast<uint8_t>(sum[i] / weight);
            q[3] = static_cast<uint8_t>(alpha / 4);
        }
}

// Uploads an image and its smaller levels, averaged here rather than by the driver: a software
// driver compiles a shader for that on first use, which costs more than the averaging.
void UploadWithLevels(unsigned texture, const std::vector<uint8_t>& pixels, int width, int height,
                      int maxLevel, GLint wrap) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> level = pixels, smaller;
    int w = width, h = height, levels = 0;
    // Stops at maxLevel or as soon as one side is a single pixel, since HalveImage would make an
    // empty image of that. levels is then the number of the last level sent.
    for (;; ++levels) {
        glTexImage2D(GL_TEXTURE_2D, levels, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        if (levels == maxLevel || w < 2 || h < 2) break;
        HalveImage(level, w, h, smaller);
        level.swap(smaller);
        w /= 2;
        h /= 2;
    }
    // Without this limit OpenGL expects levels down to 1 x 1 and treats a shorter chain as
    // incomplete, which cannot be sampled with a mipmap filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);  // as MakeTexture
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

// Dropping the rasterizer makes UpdatePictures create one with these fonts the next time it has
// something to draw. An atlas already built is not redrawn by this call, so set the fonts before
// the first UpdatePictures.
void GlRenderer::SetPictureFonts(std::string emojiFont, std::string textFont) {
    emojiFont_ = std::move(emojiFont);
    textFont_ = std::move(textFont);
    pictureFontsSet_ = true;
    rasterizer_.reset();
}

void GlRenderer::UpdatePictures(Engine& engine) {
    if (!ready_) return;
    const PictureLibrary& library = PictureLibrary::Of(engine);
    // The version alone is not enough: another engine's library may have the same number.
    if (atlasTexture_ && atlasLibrary_ == &library && atlasVersion_ == library.Version()) return;
    const auto start = std::chrono::steady_clock::now();
    if (!rasterizer_)
        rasterizer_ = pictureFontsSet_ ? std::make_unique<PictureRasterizer>(emojiFont_, textFont_)
                                       : std::make_unique<PictureRasterizer>();
    // Pictures and surfaces are drawn again only when they changed: a scene that adds its
    // floor's tiles leaves the atlas as it is.
    std::map<std::string, PictureSource, std::less<>> pictures, surfaces;
    for (const auto& [sprite, source] : library.All())
        (source.IsSurface() ? surfaces : pictures)[sprite] = source;
    int drawn = 0, fromFont = 0;
    // Any difference among the pictures rebuilds the whole atlas, but into the same texture name,
    // so only the cells' places can change for those who use it.
    if (!atlasTexture_ || atlasLibrary_ != &library || pictures != atlasPictures_) {
        fromFont = atlas_.Build(library, *rasterizer_);
        if (!atlasTexture_) glGenTextures(1, &atlasTexture_);
        // A few levels only: the cells' margins keep neighbours apart that far down.
        UploadWithLevels(atlasTexture_, atlas_.Pixels(), atlas_.Width(), atlas_.Height(), 3,
                         GL_CLAMP_TO_EDGE);
        atlasPictures_ = std::move(pictures);
        drawn = atlas_.Count();
    }
    // Tiled surfaces: one repeating texture each.
    int tiled = 0;
    for (const auto& [sprite, source] : surfaces) {
        // Same source as last time: the texture in surfaces_ still shows it.
        if (auto old = atlasSurfaces_.find(sprite); old != atlasSurfaces_.end() && old->second == source)
            continue;
        constexpr int kTile = 64;
        std::vector<uint8_t> tile(static_cast<size_t>(kTile) * kTile * 4);
        rasterizer_->Draw(source, kTile, tile.data(), kTile * 4);
        // A new name starts at 0 and gets a texture below; a changed surface keeps its texture and
        // has only the pixels replaced.
        unsigned& tex = surfaces_[sprite];
        if (!tex) glGenTextures(1, &tex);
        // Six halvings take 64 down to 1, a full chain. A repeating tile has no neighbours to
        // bleed in, so it needs no early stop like the atlas.
        UploadWithLevels(tex, tile, kTile, kTile, 6, GL_REPEAT);
        ++tiled;
    }
    // Only now, as the loop above compares against the previous set.
    atlasSurfaces_ = std::move(surfaces);
    atlasLibrary_ = &library;
    atlasVersion_ = library.Version();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (drawn > 0)
        Log::Info("Pictures: {} drawn into a {} x {} atlas in {:.1f} ms, {} from the emoji font", drawn,
                  atlas_.Width(), atlas_.Height(), ms, fromFont);
    if (tiled > 0) Log::Info("Pictures: {} tiled surfaces drawn", tiled);
}

// Surfaces come first, then atlas cells, then textures by name, so a library picture hides an
// image file of the same name. Only an atlas cell sets the texture coordinates; the others keep
// the Sprite's defaults.
GlRenderer::Sprite GlRenderer::SpriteFor(const std::string& name) {
    Sprite s;
    if (name.empty()) return s;
    if (auto surface = surfaces_.find(name); surface != surfaces_.end()) {
        s.texture = surface->second;
        return s;
    }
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

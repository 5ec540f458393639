#include "window/PictureRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/Log.h"

namespace window {

using platform::Color;
using platform::Log;
using platform::PictureKind;
using platform::PictureSource;

const char* const PictureRasterizer::kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
const char* const PictureRasterizer::kTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {

// Pictures keep a margin inside their square, so neighbours in an atlas never bleed into each
// other when the texture is sampled smaller.
int Margin(int size) {
    // A square of 128 gets 8 pixels on each side; anything under 32 still gets 1.
    return std::max(1, size / 16);
}

uint8_t Byte(float v) {
    // The clamp comes before the cast because converting an out-of-range float to a byte is
    // undefined. Adding 0.5 makes the truncating cast round to nearest, so 0.5 becomes 128.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

// Lays `coverage` of a colour over a pixel (straight alpha).
void Blend(uint8_t* p, Color c, float coverage) {
    const float a = std::clamp(coverage, 0.0f, 1.0f) * c.a;
    // Besides saving work, this keeps the division below sound: with a above 0, outA is above 0
    // too.
    if (a <= 0) return;
    const float below = p[3] / 255.0f;
    // Colours are weighted by their alphas and divided by the combined alpha, since the buffer
    // holds straight colour. White at half coverage over opaque black gives outA = 1 and a grey of
    // 128; over a transparent pixel the old colour has no weight at all.
    const float outA = a + below * (1 - a);
    for (int i = 0; i < 3; ++i) {
        const float src = i == 0 ? c.r : i == 1 ? c.g : c.b;
        const float dst = p[i] / 255.0f;
        p[i] = Byte((src * a + dst * below * (1 - a)) / outA);
    }
    p[3] = Byte(outA);
}

void Clear(int size, uint8_t* out, int stride) {
    for (int y = 0; y < size; ++y) {
        uint8_t* row = out + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < size; ++x) {
            // White under zero alpha matters when the image is filtered: a sampler mixing straight
            // colours at a shape's edge pulls in white instead of a dark fringe.
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = 0;
        }
    }
}

// Coverage of a pixel by a shape given the signed distance of its centre from the edge
// (negative inside): one pixel of soft edge.
float Coverage(float distance) {
    // A centre exactly on the edge gives 0.5, one half a pixel inside gives 1, and one half a
    // pixel outside gives 0.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Calls distance(x, y) at each pixel's centre, hence the added halves, and expects an answer in
// pixels. From 0.5 outwards coverage is zero, so those pixels are skipped.
template <typename Distance>
void Fill(int size, uint8_t* out, int stride, Color color, Distance distance) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (d < 0.5f) Blend(out + static_cast<std::ptrdiff_t>(y) * stride + x * 4, color, Coverage(d));
        }
}

// The source pixels one target pixel covers along an axis: from `first`, `count` of them,
// each with its covered share in the weights list from `weights` on.
struct Span {
    int first = 0;
    int count = 0;
    size_t weights = 0;
    // Sum of the span's weights, which Resample divides by, so a span cut short at the end of the
    // source still averages correctly.
    float total = 0;
};

// Cuts the source axis into equal stretches, one per target pixel; target must be above zero.
// Going from 3 to 2 the scale is 1.5: the first span takes pixel 0 with weight 1 and pixel 1 with
// 0.5, the second takes pixel 1 with 0.5 and pixel 2 with 1.
std::vector<Span> Spans(int source, int target, std::vector<float>& weights) {
    const float scale = static_cast<float>(source) / static_cast<float>(target);
    std::vector<Span> spans(static_cast<size_t>(target));
    for (int t = 0; t < target; ++t) {
        const float a = static_cast<float>(t) * scale, b = a + scale;
        Span& span = spans[static_cast<size_t>(t)];
        span.first = static_cast<int>(a);
        span.weights = weights.size();
        // The test against source stops a rounded-up b from reaching past the last pixel.
        for (int i = span.first; i < source && static_cast<float>(i) < b; ++i) {
            const float w = std::min(b, static_cast<float>(i + 1)) - std::max(a, static_cast<float>(i));
            weights.push_back(w);
            span.total += w;
            ++span.count;
        }
    }
    return spans;
}

// Averages the source pixels each target pixel covers (premultiplied, so transparent pixels
// lend no colour), then stores straight alpha. The average is taken across each source row
// first and then down the columns: each source pixel is read once.
// `src` is FreeType's colour bitmap: blue, green, red, alpha, premultiplied, `pitch` bytes a row.
void Resample(const uint8_t* src, int pitch, int sw, int sh, uint8_t* out, int stride, int ox, int oy, int dw,
              int dh) {
    constexpr int kRgbaFromBgra[4] = {2, 1, 0, 3};
    std::vector<float> wx, wy;
    const std::vector<Span> columns = Spans(sw, dw, wx), rows = Spans(sh, dh, wy);
    const size_t rowFloats = static_cast<size_t>(dw) * 4;
    // Holds the result of the first pass: sh rows, already dw pixels wide, as weighted sums that
    // are not yet divided by any total.
    std::vector<float> across(static_cast<size_t>(sh) * rowFloats);
    for (int y = 0; y < sh; ++y) {
        const uint8_t* row = src + static_cast<std::ptrdiff_t>(y) * pitch;
        float* o = &across[static_cast<size_t>(y) * rowFloats];
        for (const Span& c : columns) {
            float sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < c.count; ++k) {
                const float w = wx[c.weights + static_cast<size_t>(k)];
                const uint8_t* p = row + static_cast<std::ptrdiff_t>(c.first + k) * 4;
                for (int i = 0; i < 4; ++i) sum[i] += static_cast<float>(p[kRgbaFromBgra[i]]) * w;
            }
            std::copy_n(sum, 4, o);
            o += 4;
        }
    }
    for (int dy = 0; dy < dh; ++dy) {
        const Span& r = rows[static_cast<size_t>(dy)];
        uint8_t* line = out + static_cast<std::ptrdiff_t>(oy + dy) * stride + ox * 4;
        for (int dx = 0; dx < dw; ++dx) {
            float sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < r.count; ++k) {
                const float w = wy[r.weights + static_cast<size_t>(k)];
                const float* p = &across[static_cast<size_t>(r.first + k) * rowFloats + static_cast<size_t>(dx) * 4];
                for (int i = 0; i < 4; ++i) sum[i] += p[i] * w;
            }
            // Neither pass has divided yet, so the product of both totals is the area covered: at
            // a scale of 1.5 each way, 2.25 source pixels.
            const float weight = r.total * columns[static_cast<size_t>(dx)].total;
            if (weight <= 0) continue;
            const float a = sum[3] / weight;  // 0 to 255
            // An alpha this low would round to nothing, and dividing by it would blow up the
            // colour. The pixel keeps what Clear wrote.
            if (a <= 0.5f) continue;
            uint8_t* p = line + dx * 4;
            // Colour and alpha are both on the 0 to 255 scale here, so their quotient is straight
            // colour from 0 to 1: premultiplied 64 at alpha 128 gives 0.5.
            for (int i = 0; i < 3; ++i) p[i] = Byte(sum[i] / weight / a);
            p[3] = Byte(a / 255);
        }
    }
}

bool IsModifier(char32_t c) {
    // Variation selectors and the joiner shape a sequence; they draw nothing of their own.
    return c == 0xFE0E || c == 0xFE0F || c == 0x200D;
}

}  // namespace

// A handle that could not be opened is left null, and the drawing methods and the destructor test
// for that. The fonts are independent of each other, but without the library neither can be
// opened, hence the early return.
PictureRasterizer::PictureRasterizer(const std::string& emojiFont, const std::string& textFont) {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        Log::Warning("FreeType did not start; pictures show their colour alone");
        return;
    }
    if (emojiFont.empty() || FT_New_Face(library_, emojiFont.c_str(), 0, &emoji_) != 0) {
        emoji_ = nullptr;
    } else if (!FT_HAS_COLOR(emoji_) || !FT_HAS_FIXED_SIZES(emoji_)) {
        Log::Warning("{} holds no colour bitmaps; pictures show their initials", emojiFont);
        FT_Done_Face(emoji_);
        emoji_ = nullptr;
    } else {
        // The strike closest to 128 pixels: colour bitmaps only come at their own sizes.
        int best = 0;
        // The strict comparison keeps the earlier strike on a tie. Of heights 109 and 136, the
        // second wins, being 8 away rather than 19.
        for (int i = 1; i < emoji_->num_fixed_sizes; ++i)
            if (std::abs(emoji_->available_sizes[i].height - 128) <
                std::abs(emoji_->available_sizes[best].height - 128))
                best = i;
        FT_Select_Size(emoji_, best);
    }
    if (!emoji_)
        Log::Warning(
            "No colour emoji font at {} (install fonts-noto-color-emoji); product pictures show their "
            "colour and initials",
            emojiFont.empty() ? std::string("(none given)") : emojiFont);
    if (textFont.empty() || FT_New_Face(library_, textFont.c_str(), 0, &text_) != 0) {
        text_ = nullptr;
        Log::Warning(
            "No text font at {} (install fonts-dejavu-core); stand-in pictures show their colour alone",
            textFont.empty() ? std::string("(none given)") : textFont);
    }
}

// Faces go before the library, because FT_Done_FreeType also destroys the faces still open and
// their handles would then dangle.
PictureRasterizer::~PictureRasterizer() {
    if (emoji_) FT_Done_Face(emoji_);
    if (text_) FT_Done_Face(text_);
    if (library_) FT_Done_FreeType(library_);
}

bool PictureRasterizer::Draw(const PictureSource& picture, int size, uint8_t* out, int stride) {
    Clear(size, out, stride);
    const float inner = static_cast<float>(size - 2 * Margin(size));
    const float centre = static_cast<float>(size) / 2;
    auto fromCentre = [centre](float x, float y) { return std::hypot(x - centre, y - centre); };
    switch (picture.kind) {
        case PictureKind::Disc:
            Fill(size, out, stride, Color::White(),
                 [&](float x, float y) { return fromCentre(x, y) - inner / 2; });
            return false;
        case PictureKind::Ring: {
            // In a square of 128, inner is 112, so the band is 12.32 wide and runs from radius
            // 43.68 to 56.
            const float outer = inner / 2, width = std::max(2.0f, inner * 0.11f);
            Fill(size, out, stride, Color::White(), [&](float x, float y) {
                const float r = fromCentre(x, y);
                // The larger of two distances is the overlap of two shapes: inside the outer
                // circle and outside the inner one. At radius 50 both are negative, so the pixel
                // is filled.
                return std::max(r - outer, (outer - width) - r);
            });
            return false;
        }
        case PictureKind::Emoji:
            if (DrawEmoji(picture.codePoints, size, out, stride)) return true;
            DrawStandIn(picture, size, out, stride);
            return false;
        case PictureKind::Initials:
            DrawStandIn(picture, size, out, stride);
            return false;
        case PictureKind::Tiles:
        case PictureKind::Stripes:
        case PictureKind::Bricks:
        case PictureKind::Planks:
        case PictureKind::Checks:
        case PictureKind::Dots:
            DrawSurface(picture, size, out, stride);
            return false;
    }
    return false;
}

void PictureRasterizer::DrawSurface(const PictureSource& picture, int size, uint8_t* out, int stride) {
    // Every pattern meets itself at the square's edges, so the repeated squares show no seam:
    // lines run along two edges only, shapes cut by an edge continue on the opposite one.
    const float s = static_cast<float>(size), half = s / 2;
    const float line = std::max(1.0f, s / 20);
    // A constant distance of -1 means full coverage everywhere. Surfaces take no margin, as a
    // transparent border would show between the repeats.
    Fill(size, out, stride, picture.color, [](float, float) { return -1.0f; });
    std::function<float(float, float)> pattern;
    switch (picture.kind) {
        case PictureKind::Stripes:
            pattern = [=](float x, float) { return std::fabs(x - half) - s * 0.14f; };
            break;
        case PictureKind::Bricks:
            // Two courses, the lower one's joint half a brick along.
            pattern = [=](float x, float y) {
                // The smaller of two distances joins shapes, so a pixel is mortar if it lies near
                // a bed or near a joint. The upper course has its joint at the left edge, the
                // lower one at the middle.
                const float bed = std::min(y, std::fabs(y - half)) - line;
                const float joint = y < half ? x - line : std::fabs(x - half) - line;
                return std::min(bed, joint);
            };
            break;
        case PictureKind::Planks:
            pattern = [=](float x, float) { return std::min(x, std::fabs(x - half)) - line * 0.6f; };
            break;
        case PictureKind::Checks:
            // Only -1 and 1 occur, so each pixel is fully covered or untouched and the squares
            // have hard edges.
            pattern = [=](float x, float y) { return (x < half) != (y < half) ? -1.0f : 1.0f; };
            break;
        case PictureKind::Dots:
            pattern = [=](float x, float y) {
                const float centre = std::hypot(x - half, y - half);
                // Folds the point towards its nearest corner: in a square of 128, (126, 3) becomes
                // (2, 3). The four quarter dots this draws join into whole ones where copies meet.
                const float corner = std::hypot(std::min(x, s - x), std::min(y, s - y));
                return std::min(centre, corner) - s * 0.16f;
            };
            break;
        default:
            // Of the kinds Draw sends here, only Tiles has no case of its own and gets this grid.
            pattern = [=](float x, float y) { return std::min(x, y) - line; };
            break;
    }
    Fill(size, out, stride, picture.second, pattern);
}

bool PictureRasterizer::DrawEmoji(const std::u32string& codePoints, int size, uint8_t* out, int stride) {
    if (!emoji_) return false;
    // The font's colour glyphs are reached through single characters; a sequence draws its
    // first character that the font knows.
    FT_UInt glyph = 0;
    // The loop stops at the first hit, so U+1F468 U+200D U+1F4BB draws the glyph of U+1F468 alone
    // if the font has it. With no hit, glyph ends as 0, FreeType's index for a missing character.
    for (char32_t c : codePoints)
        if (!IsModifier(c) && (glyph = FT_Get_Char_Index(emoji_, static_cast<FT_ULong>(c))) != 0) break;
    if (glyph == 0 || FT_Load_Glyph(emoji_, glyph, FT_LOAD_COLOR) != 0) return false;
    const FT_Bitmap& bitmap = emoji_->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0 || bitmap.rows == 0) return false;
    const int sw = static_cast<int>(bitmap.width), sh = static_cast<int>(bitmap.rows);
    const int inner = size - 2 * Margin(size);
    // The smaller ratio keeps the proportions and fits both sides. A bitmap of 136 x 128 in a
    // square of 128 is scaled by 112 / 136 to 112 x 105 and placed at (8, 11).
    const float fit = std::min(static_cast<float>(inner) / static_cast<float>(sw),
                               static_cast<float>(inner) / static_cast<float>(sh));
    // At least one pixel each way, since Spans divides by the target length.
    const int dw = std::max(1, static_cast<int>(std::lround(static_cast<float>(sw) * fit)));
    const int dh = std::max(1, static_cast<int>(std::lround(static_cast<float>(sh) * fit)));
    Resample(bitmap.buffer, bitmap.pitch, sw, sh, out, stride, (size - dw) / 2, (size - dh) / 2, dw, dh);
    return true;
}

void PictureRasterizer::DrawStandIn(const PictureSource& picture, int size, uint8_t* out, int stride) {
    const float margin = static_cast<float>(Margin(size));
    const float half = static_cast<float>(size) / 2 - margin;
    const float radius = half * 0.35f;
    const float centre = static_cast<float>(size) / 2;
    // A rounded tile of the colour, with a darker rim so a pale colour still shows its edge.
    auto tile = [&](float inset) {
        // Signed distance to a rounded square, folded into one quadrant by fabs. With size 128,
        // half is 56 and radius 19.6; at the middle of the right side qx is 19.6 and qy is
        // negative, so the result is 19.6 - 19.6 = 0, right on the edge.
        return [=](float x, float y) {
            const float qx = std::fabs(x - centre) - (half - inset - radius);
            const float qy = std::fabs(y - centre) - (half - inset - radius);
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
                   radius;
        };
    };
    const Color c = picture.color;
    // The rim is the full tile in the darkened colour, left showing where the smaller tile painted
    // next does not reach, about 3.4 pixels at size 128. Alpha is set to 1, so the picture's own
    // alpha plays no part.
    Fill(size, out, stride, {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1}, tile(0));
    Fill(size, out, stride, {c.r, c.g, c.b, 1}, tile(std::max(1.0f, half * 0.06f)));
    // Weighs the channels by how bright they look, to pick readable ink: pure yellow gives 0.93
    // and gets dark letters, pure red gives 0.21 and gets white ones.
    const float luminance = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    DrawInitials(picture.initials, luminance > 0.6f ? Color{0.1f, 0.1f, 0.12f, 1} : Color::White(), size, out,
                 stride);
}

void PictureRasterizer::DrawInitials(const std::string& initials, Color ink, int size, uint8_t* out,
                                     int stride) {
    // Without a font or letters the tile stays plain.
    if (!text_ || initials.empty()) return;
    // At size 128 a single letter is set at 64 pixels and longer initials at 46, so that they fit
    // side by side.
    const int pixels =
        std::max(4, static_cast<int>(static_cast<float>(size) * (initials.size() > 1 ? 0.36f : 0.5f)));
    if (FT_Set_Pixel_Sizes(text_, 0, static_cast<FT_UInt>(pixels)) != 0) return;
    // Width first, so the letters sit in the middle.
    int width = 0;
    // Advances are in 64ths of a pixel, hence the shift: 1600 is 25 pixels. The cast to unsigned
    // char keeps bytes above 127 from turning into negative codes.
    for (char c : initials)
        if (FT_Load_Char(text_, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>(text_->glyph->advance.x >> 6);
    const int capHeight = static_cast<int>(static_cast<float>(pixels) * 0.73f);
    int penX = (size - width) / 2;
    // Centres the capitals vertically by an estimated height: at 46 pixels capHeight is 33, so the
    // baseline falls on row 80 of 128.
    const int baseline = (size + capHeight) / 2;
    for (char c : initials) {
        if (FT_Load_Char(text_, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = text_->glyph;
        const FT_Bitmap& b = g->bitmap;
        for (unsigned y = 0; y < b.rows; ++y)
            for (unsigned x = 0; x < b.width; ++x) {
                const int px = penX + g->bitmap_left + static_cast<int>(x);
                // bitmap_top counts upwards from the baseline while rows count downwards, so it is
                // subtracted.
                const int py = baseline - g->bitmap_top + static_cast<int>(y);
                // Letters wider than the square, or reaching beyond it, are clipped here; without
                // this Blend would write outside the caller's square.
                if (px < 0 || py < 0 || px >= size || py >= size) continue;
                const uint8_t coverage = b.buffer[static_cast<std::ptrdiff_t>(y) * b.pitch + x];
                if (coverage)
                    Blend(out + static_cast<std::ptrdiff_t>(py) * stride + px * 4, ink, coverage / 255.0f);
            }
        penX += static_cast<int>(g->advance.x >> 6);
    }
}

}  // namespace window

#pragma once
// Draws one picture into a square of RGBA pixels with FreeType: an emoji from the colour emoji
// font (its colour bitmaps, taken at the font's own strike size and scaled to the square), or
// the stand-in (the picture's colour with its initials, drawn with a plain text font), or a
// plain shape. Without the emoji font every emoji draws as its stand-in; without the text
// font the stand-in is the colour alone.
#include <cstdint>
#include <string>

#include "platform/PictureSource.h"

// FreeType's handles, so this header needs none of FreeType's.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace window {

class PictureRasterizer {
public:
    // Debian's colour emoji font and a bold text font, where the system keeps them.
    static const char* const kEmojiFont;
    static const char* const kTextFont;

    // Opens the fonts; a path that cannot be opened leaves that font out (logged once here).
    explicit PictureRasterizer(const std::string& emojiFont = kEmojiFont,
                               const std::string& textFont = kTextFont);
    ~PictureRasterizer();
    PictureRasterizer(const PictureRasterizer&) = delete;
    PictureRasterizer& operator=(const PictureRasterizer&) = delete;

    bool HasEmojiFont() const { return emoji_ != nullptr; }
    bool HasTextFont() const { return text_ != nullptr; }

    // Clears size x size pixels at out (rows top first, `stride` bytes apart, straight alpha,
    // transparent pixels white) and draws the picture there with a margin. True when an emoji
    // came from the font; false when the stand-in or a shape was drawn.
    bool Draw(const platform::PictureSource& picture, int size, uint8_t* out, int stride);

private:
    void DrawSurface(const platform::PictureSource& picture, int size, uint8_t* out, int stride);
    bool DrawEmoji(const std::u32string& codePoints, int size, uint8_t* out, int stride);
    void DrawStandIn(const platform::PictureSource& picture, int size, uint8_t* out, int stride);
    void DrawInitials(const std::string& initials, platform::Color ink, int size, uint8_t* out, int stride);

    ::FT_LibraryRec_* library_ = nullptr;
    ::FT_FaceRec_* emoji_ = nullptr;
    ::FT_FaceRec_* text_ = nullptr;
};

}  // namespace window

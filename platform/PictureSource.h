#pragma once
// What a picture is made of before anything draws it: an emoji (its code points), the colour
// and initials that stand in for it where no emoji font is at hand, or a plain shape of the
// interface (a disc, a ring). Pictures are data: headless runs keep them without any font, and
// a front-end renders them once into its texture atlas.
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace platform {

// The kinds from Tiles on are surfaces rather than pictures: one square of a pattern in the
// colour and `second`, repeated across whatever shows it. Tiles: the colour edged in the grout;
// Stripes: an upright stripe; Bricks: courses of bricks in mortar; Planks: upright boards with
// their joints; Checks: a chequer of the two; Dots: dots set diagonally.
enum class PictureKind { Emoji, Initials, Disc, Ring, Tiles, Stripes, Bricks, Planks, Checks, Dots };

struct PictureSource {
    PictureKind kind = PictureKind::Initials;
    // Emoji: its code points, variation selectors and joiners included.
    std::u32string codePoints;
    // One or two letters drawn on the colour: the picture itself for Initials, the stand-in of
    // an emoji the font cannot draw.
    std::string initials;
    Color color = Color::White();
    Color second = Color::White();

    bool operator==(const PictureSource&) const = default;
    // Drawn as a repeating texture of its own rather than a cell of the atlas.
    bool IsSurface() const { return kind >= PictureKind::Tiles; }

    static PictureSource Emoji(std::u32string codePoints, std::string initials, Color color);
    static PictureSource Initials(std::string initials, Color color);
    static PictureSource Shape(PictureKind shape);
    static PictureSource Tiles(Color tile, Color grout);
    // A surface of the pattern (a kind from Tiles on; any other kind draws as Tiles).
    static PictureSource Surface(PictureKind pattern, Color base, Color second);

    // Hexadecimal code points separated by blanks ("1F9F8", "1F3CE FE0F"), each a Unicode
    // scalar value; false on anything else.
    static bool ParseCodePoints(std::string_view text, std::u32string& out);
    // Up to two capitals from a display name: the first letters of its first two words, where
    // blanks, underscores and a capital after a small letter start words ("Aqua_Men" AM,
    // "KitCat" KC, "Balls" BA).
    static std::string InitialsOf(std::string_view name);
};

}  // namespace platform

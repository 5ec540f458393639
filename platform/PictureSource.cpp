/*
 * Builds descriptions of pictures, as emoji, initials, plain shapes or two-colour surfaces, and
 * turns text into the parts they need. The factories fill in fields and leave code points
 * unchecked; ParseCodePoints does the strict checking, and InitialsOf derives up to two characters
 * from a name.
 */
#include "platform/PictureSource.h"

#include <cctype>
#include <charconv>

namespace platform {

PictureSource PictureSource::Emoji(std::u32string codePoints, std::string initials, Color color) {
    PictureSource p;
    p.kind = PictureKind::Emoji;
    p.codePoints = std::move(codePoints);
    p.initials = std::move(initials);
    p.color = color;
    return p;
}

PictureSource PictureSource::Initials(std::string initials, Color color) {
    PictureSource p;
    p.initials = std::move(initials);
    p.color = color;
    return p;
}

PictureSource PictureSource::Shape(PictureKind shape) {
    PictureSource p;
    p.kind = shape;
    return p;
}

PictureSource PictureSource::Tiles(Color tile, Color grout) {
    return Surface(PictureKind::Tiles, tile, grout);
}

PictureSource PictureSource::Surface(PictureKind pattern, Color base, Color second) {
    PictureSource p;
    // Relies on the enum's order: a kind declared before Tiles becomes Tiles.
    p.kind = pattern >= PictureKind::Tiles ? pattern : PictureKind::Tiles;
    p.color = base;
    p.second = second;
    return p;
}

// Reads hexadecimal words separated by spaces: "1F468 200D" gives two code points. Empty or blank
// text fails, and after a failure out may still hold the words read before the bad one.
bool PictureSource::ParseCodePoints(std::string_view text, std::u32string& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(i, end - i);
        unsigned value = 0;
        // from_chars takes no 0x prefix: "0x41" stops at the x, and the check that the whole word
        // was used rejects it.
        auto [at, error] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
        // Surrogate halves and values past the last plane are not characters.
        if (error != std::errc() || at != word.data() + word.size() || word.size() > 6 || value == 0 ||
            value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        out.push_back(static_cast<char32_t>(value));
        i = end;
    }
    return !out.empty();
}

// "teddy_bears" and "teddyBears" both give TB, while "disc" gives DI and "x" gives X. An empty
// name gives an empty string.
std::string PictureSource::InitialsOf(std::string_view name) {
    std::string firsts;
    std::string firstWord;
    bool inWord = false;
    char previous = ' ';
    for (char c : name) {
        // The cctype functions need a non-negative value, and plain char may be signed.
        const auto u = static_cast<unsigned char>(c);
        const bool separator = c == ' ' || c == '_' || c == '-';
        const bool capitalAfterSmall = std::isupper(u) && std::islower(static_cast<unsigned char>(previous));
        if (separator) {
            inWord = false;
        } else if (std::isalnum(u)) {
            if (!inWord || capitalAfterSmall) firsts += static_cast<char>(std::toupper(u));
            if (firsts.size() == 1) firstWord += static_cast<char>(std::toupper(u));
            inWord = true;
        }
        previous = c;
        if (firsts.size() == 2) break;
    }
    // A one-word name shows its first two letters.
    if (firsts.size() == 1 && firstWord.size() >= 2) return firstWord.substr(0, 2);
    return firsts;
}

}  // namespace platform

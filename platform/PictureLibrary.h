#pragma once
// The pictures the game shows by name. An Image (or a Material's texture) whose sprite is a
// name in the library shows that picture; a front-end draws every picture of the library once
// into a texture atlas and looks sprites up there before it tries a texture file. Game code
// only names pictures: "picture:Teddy_Bears" for the catalogue's, kDisc and kRing for the plain
// shapes of the interface, which every library holds from the start.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/EngineSystem.h"
#include "platform/PictureSource.h"

namespace platform {

class Engine;

class PictureLibrary : public EngineSystem {
public:
    static constexpr std::string_view kPrefix = "picture:";
    static constexpr const char* kDisc = "shape:disc";
    static constexpr const char* kRing = "shape:ring";

    PictureLibrary();

    // The running engine's library, or null.
    static PictureLibrary* Current();
    // The engine's library, added on first use.
    static PictureLibrary& Of(Engine& engine);

    // "picture:" + id: the sprite name of a picture the game adds under an id of its own.
    static std::string SpriteName(std::string_view id);

    // Adds a picture or replaces the one of the same name. An empty name, or an emoji without
    // code points, is refused with an error.
    bool Add(const std::string& sprite, PictureSource source);
    const PictureSource* Find(std::string_view sprite) const;
    const std::map<std::string, PictureSource, std::less<>>& All() const { return pictures_; }
    // Rises with every change, so a front-end knows when to draw its atlas again.
    uint64_t Version() const { return version_; }

private:
    std::map<std::string, PictureSource, std::less<>> pictures_;
    uint64_t version_ = 0;
};

}  // namespace platform

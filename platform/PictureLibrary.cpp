/*
 * Keeps a map from sprite names to picture descriptions and a version number that tells readers
 * when it changed. The two plain shapes are there from construction, and Add puts in the rest
 * after checking them.
 */
#include "platform/PictureLibrary.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

// Written straight into the map, so a new library starts at version 0 with both shapes present.
PictureLibrary::PictureLibrary() {
    pictures_[kDisc] = PictureSource::Shape(PictureKind::Disc);
    pictures_[kRing] = PictureSource::Shape(PictureKind::Ring);
}

PictureLibrary* PictureLibrary::Current() {
    return Engine::CurrentSystem<PictureLibrary>();
}

PictureLibrary& PictureLibrary::Of(Engine& engine) {
    if (auto* library = engine.GetSystem<PictureLibrary>()) return *library;
    return engine.AddSystem<PictureLibrary>();
}

std::string PictureLibrary::SpriteName(std::string_view id) {
    return std::string(kPrefix) + std::string(id);
}

bool PictureLibrary::Add(const std::string& sprite, PictureSource source) {
    if (sprite.empty()) {
        Log::Error("A picture needs a name; not added");
        return false;
    }
    if (source.kind == PictureKind::Emoji && source.codePoints.empty()) {
        Log::Error("Picture '{}' is an emoji without code points; not added", sprite);
        return false;
    }
    auto it = pictures_.find(sprite);
    // Adding an identical picture again succeeds without raising the version, which spares a
    // front-end a needless redraw of its atlas.
    if (it != pictures_.end() && it->second == source) return true;
    pictures_[sprite] = std::move(source);
    ++version_;
    return true;
}

// The pointer stays good while the library lives, since map entries do not move and nothing
// removes them, but a later Add of the same name changes what it points to.
const PictureSource* PictureLibrary::Find(std::string_view sprite) const {
    auto it = pictures_.find(sprite);
    return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace platform

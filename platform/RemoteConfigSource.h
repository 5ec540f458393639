#pragma once
// The seam to a remote configuration service: one fetch of the values set on the service, as a
// JSON object of names to booleans, numbers or texts. A vendor's service would sit behind it on
// a phone; on a desktop the local source reads a file (platform/LocalRemoteConfigSource.h). The
// source is a system of the engine: Engine::CurrentSystem<RemoteConfigSource>().
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/EngineSystem.h"

namespace platform {

class RemoteConfigSource : public EngineSystem {
public:
    // nullopt with *error when the fetch failed: the caller keeps its defaults.
    virtual std::optional<nlohmann::ordered_json> Fetch(std::string* error) = 0;
};

}  // namespace platform

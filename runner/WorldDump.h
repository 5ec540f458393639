#pragma once
// The "world" section of a state dump, what `expect world` lines check:
//   {"scene", "day", "clock", "shopOpen", "cash", "energy", then every section a subsystem adds
//    through platform::WorldState ("boxes", "shelves", ...)}
// Field names stay as they are: outside tools read them.
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Prefs.h"

namespace runner {

class WorldDump {
public:
    using Json = nlohmann::ordered_json;

    static Json Build(platform::Engine& engine, const platform::Prefs& prefs);
    // One field of it, fixed or a section, made alone (the whole dump walks every section).
    static Json Field(platform::Engine& engine, const platform::Prefs& prefs, const std::string& name);

    // The value at a dotted path: "cash", "shelves.0.count", or "shelves.key=2243.count", where
    // FIELD=VALUE picks the first array entry whose field holds that value. Null when absent.
    static const Json* Find(const Json& world, std::string_view path);
};

}  // namespace runner

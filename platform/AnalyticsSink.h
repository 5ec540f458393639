#pragma once
// The seam to an analytics service and to the install-attribution service beside it: the game's
// events and the revenue of its ad impressions go here. A vendor's service would sit behind it
// on a phone; on a desktop the local sink (platform/LocalAnalyticsSink.h) keeps them in files.
// The sink is a system of the engine: Engine::CurrentSystem<AnalyticsSink>().
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/EngineSystem.h"

namespace platform {

class AnalyticsSink : public EngineSystem {
public:
    // The longest event name analytics services accept; a longer one is still recorded.
    static constexpr size_t kMaxNameLength = 40;
    // Values are texts or numbers.
    using Parameters = std::vector<std::pair<std::string, nlohmann::ordered_json>>;

    // Whether the service can be used in this run (its dependencies are there).
    virtual bool Available() = 0;
    // True when the service took the event.
    virtual bool Record(std::string_view name, const Parameters& parameters) = 0;
    // The install-attribution service's report of one impression's revenue.
    virtual bool RecordRevenue(const AdImpression& impression, const Parameters& extra) = 0;
    // Writes out what was taken (the app is paused or quits).
    virtual void Flush() = 0;
};

}  // namespace platform

/*
 * Settles the ad configuration before registering the ad, analytics and remote configuration
 * systems, so an ads file that fails to load leaves the engine with none of them.
 */
#include "runner/GameServices.h"

#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalAnalyticsSink.h"
#include "platform/LocalRemoteConfigSource.h"
#include "platform/Log.h"

namespace runner {

bool GameServices::Add(platform::Engine& engine, const Options& options, std::string* error) {
    // An explicit choice beats the headless default: headless with "local" still loads the shipped
    // ads.json.
    const std::string ads = options.ads.value_or(options.headless ? "none" : "local");
    platform::LocalAdConfig config = platform::LocalAdConfig::NoFill();
    if (ads != "none") {
        // Anything but "none" and "local" is taken as a path, so a file named local must be given
        // as ./local.
        const std::string file = ads == "local" ? platform::ContentFolder::File("ads.json").string() : ads;
        std::string problem;
        auto loaded = platform::LocalAdConfig::Load(file, &problem);
        // error must not be null here: it is written through unchecked.
        if (!loaded) {
            *error = file + ": " + problem;
            return false;
        }
        config = *loaded;
    }
    // A stream of its own, from the run's seed: ads never shift the game's draws.
    engine.AddSystem<platform::LocalAdNetwork>(engine, std::move(config), options.seed);
    engine.AddSystem<platform::LocalAnalyticsSink>(platform::DataFolder::Path() /
                                                   platform::LocalAnalyticsSink::kFolder);
    engine.AddSystem<platform::LocalRemoteConfigSource>(
        options.remoteConfig.value_or(platform::ContentFolder::File("remote_config.json").string()));
    platform::Log::Info("[ADS] Ad network: {}", ads);
    return true;
}

}  // namespace runner

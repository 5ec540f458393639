#include "services/DiscordOpener.h"

#include "platform/LinkOpener.h"
#include "rewards/AdsManager.h"

namespace services {

bool DiscordOpener::OpenDiscord() {
    rewards::AdsManager::LogEventIfRunning("JoinDiscord");
    rewards::AdsManager::LogEventIfRunning("Open_Discord");
    // A desktop has no community app to look up: the browser takes the link.
    return platform::LinkOpener::Open(discordURL, allowedHosts);
}

}  // namespace services

#pragma once
// Opens the studio's community invite. The link is the game's configuration, and it is opened
// only when it is https to one of the community's own hosts: a changed configuration can never
// send the player, or a shell, anywhere else.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace services {

class DiscordOpener : public platform::Component {
public:
    static constexpr const char* kPackageName = "com.discord";
    // The invite, for the app and for the browser alike on a desktop.
    std::string discordURL = "https://discord.gg/toystore";
    std::vector<std::string> allowedHosts = {"discord.gg", "discord.com"};

    // True when the link was handed on.
    bool OpenDiscord();
};

}  // namespace services

#pragma once
// Opens a web link outside the game (the browser, or the app that owns the link). A link is
// opened only when it is https to one of the hosts the caller allows, and never through a
// shell: the window's back end hands it to SDL, the headless one writes it to the log.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LinkBackend {
public:
    virtual ~LinkBackend() = default;
    virtual bool Open(const std::string& url, std::string* error) = 0;
};

class LinkOpener {
public:
    // True for "https://<host>[/<path>]" whose host is one of allowedHosts (exact, case-blind),
    // with no user name, port, space, control character, backslash or shell character anywhere.
    static bool IsAllowed(std::string_view url, const std::vector<std::string>& allowedHosts);
    // Opens the link when allowed; a refused or failed link is logged and false.
    static bool Open(const std::string& url, const std::vector<std::string>& allowedHosts);
    // The back end every later Open uses; null goes back to the log line.
    static void SetBackend(std::shared_ptr<LinkBackend> backend);
};

}  // namespace platform

/*
 * Checks a web link against a list of allowed hosts and hands it to a replaceable back end. Open
 * asks IsAllowed first, so a refused link is logged and does not reach the back end. The back end
 * is one shared pointer guarded by a mutex; while none is set, the first use creates one that only
 * logs.
 */
#include "platform/LinkOpener.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/Log.h"

namespace platform {

namespace {

class LoggingLinks : public LinkBackend {
public:
    bool Open(const std::string& url, std::string*) override {
        Log::Info("[link] would open {}", url);
        return true;
    }
};

std::mutex gMutex;
std::shared_ptr<LinkBackend> gBackend;

std::shared_ptr<LinkBackend> Backend() {
    std::lock_guard lock(gMutex);
    // The caller gets its own shared pointer, so a back end replaced during an Open lives until
    // that call returns, and the lock is not held while the link opens.
    if (!gBackend) gBackend = std::make_shared<LoggingLinks>();
    return gBackend;
}

bool SafeCharacter(unsigned char c) {
    if (std::isalnum(c)) return true;
    // Unreserved and the path, query and percent-escape characters; nothing a shell or a
    // command line would read as its own.
    return std::string_view("-._~/?=%+").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

bool LinkOpener::IsAllowed(std::string_view url, const std::vector<std::string>& allowedHosts) {
    constexpr std::string_view kScheme = "https://";
    if (url.size() > 2048 || url.substr(0, kScheme.size()) != kScheme) return false;
    const std::string_view rest = url.substr(kScheme.size());
    if (!std::all_of(rest.begin(), rest.end(), [](char c) { return SafeCharacter(static_cast<unsigned char>(c)); }))
        return false;
    // With @, : and # already refused above, everything before the first / or ? is the host:
    // "Shop.Example/a" gives "shop.example".
    const std::string host = Lower(rest.substr(0, rest.find_first_of("/?")));
    if (host.empty()) return false;
    return std::any_of(allowedHosts.begin(), allowedHosts.end(), [&](const std::string& h) { return Lower(h) == host; });
}

bool LinkOpener::Open(const std::string& url, const std::vector<std::string>& allowedHosts) {
    if (!IsAllowed(url, allowedHosts)) {
        Log::Warning("A link that is not https to an allowed host is not opened: {:?}", url);
        return false;
    }
    std::string error;
    if (Backend()->Open(url, &error)) return true;
    Log::Warning("The link {} could not be opened: {}", url, error);
    return false;
}

void LinkOpener::SetBackend(std::shared_ptr<LinkBackend> backend) {
    std::lock_guard lock(gMutex);
    gBackend = std::move(backend);
}

}  // namespace platform

#pragma once
// Remote configuration from a local JSON file ("remote_config.json" of the content, or the file
// --remote-config names): an object of values, each a boolean, a number or a text. A file that
// is missing, not JSON, nested too deep or holding anything else counts as a failed fetch.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/RemoteConfigSource.h"

namespace platform {

class LocalRemoteConfigSource : public RemoteConfigSource {
public:
    static constexpr size_t kMaxValues = 256;

    explicit LocalRemoteConfigSource(std::filesystem::path file) : file_(std::move(file)) {}
    std::optional<nlohmann::ordered_json> Fetch(std::string* error) override;
    // The values of a file's text, checked as Fetch checks them.
    static std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string* error);

private:
    std::filesystem::path file_;
};

}  // namespace platform

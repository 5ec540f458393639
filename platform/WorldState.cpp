/*
 * Keeps a process-wide map of named section functions and runs them on request, all into one JSON
 * object or a single one by name.
 */
#include "platform/WorldState.h"

#include <map>

namespace platform {
namespace {

// Built on first use, so registrations from other files' static initialisers find it ready.
std::map<std::string, WorldState::Section>& Sections() {
    static std::map<std::string, WorldState::Section> sections;
    return sections;
}

}  // namespace

bool WorldState::Add(const std::string& name, Section section) {
    // An empty function is refused here because Report and SectionOf call sections without
    // checking, and that call would throw.
    if (name.empty() || !section) return false;
    return Sections().emplace(name, std::move(section)).second;
}

void WorldState::Remove(const std::string& name) {
    Sections().erase(name);
}

std::vector<std::string> WorldState::Names() {
    std::vector<std::string> names;
    for (const auto& [name, section] : Sections()) names.push_back(name);
    return names;
}

WorldState::Json WorldState::Report(Engine& engine, Json fixed) {
    // Sections are stored by string key, which needs an object; a null, array or plain value is
    // replaced by an empty one.
    if (!fixed.is_object()) fixed = Json::object();
    for (const auto& [name, section] : Sections()) fixed[name] = section(engine);
    return fixed;
}

WorldState::Json WorldState::SectionOf(Engine& engine, const std::string& name) {
    const auto found = Sections().find(name);
    return found == Sections().end() ? Json(nullptr) : found->second(engine);
}

}  // namespace platform

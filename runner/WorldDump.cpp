/*
 * Turns the running game into a JSON tree and looks values up in it. Build gathers the fixed
 * fields through FixedField and hands the object to WorldState, while Field makes a single value
 * from the same sources. Find works on a finished tree, walking it one path segment at a time
 * through Step.
 */
#include "runner/WorldDump.h"

#include <charconv>

#include "platform/Money.h"
#include "platform/UiSystem.h"
#include "platform/WorldState.h"

namespace runner {
namespace {

using Json = WorldDump::Json;

// The day shown on the HUD: days completed plus one.
constexpr const char* kDaysKey = "daycount";
constexpr const char* kShopOpenKey = "ShopOpen";
// The clock's two labels on the HUD, "02:37" and "PM".
constexpr const char* kClockElement = "timerText";
constexpr const char* kDesignatorElement = "AMPMText";

// Null without a UI system or a visible time label. A missing designator only shortens the result,
// to "02:37" instead of "02:37 PM".
Json Clock() {
    const platform::UiSystem* ui = platform::UiSystem::Current();
    if (!ui) return nullptr;
    std::string time, designator;
    bool found = false;
    for (const platform::UiElementInfo& e : ui->VisibleElements()) {
        if (!e.hasText) continue;
        if (e.name == kClockElement) {
            time = e.text;
            found = true;
        } else if (e.name == kDesignatorElement) {
            designator = e.text;
        }
    }
    if (!found) return nullptr;
    return designator.empty() ? time : time + " " + designator;
}

// Strings compare by their raw text, since dump() would put quotes round them. The number 2243
// dumps as 2243 and matches "2243", but 2.0 does not match "2".
bool Matches(const Json& field, std::string_view value) {
    return field.is_string() ? field.get_ref<const std::string&>() == value : field.dump() == value;
}

const Json* Step(const Json& node, std::string_view segment) {
    if (node.is_object()) {
        auto it = node.find(std::string(segment));
        return it == node.end() ? nullptr : &*it;
    }
    if (!node.is_array()) return nullptr;
    if (size_t eq = segment.find('='); eq != std::string_view::npos) {
        const std::string field(segment.substr(0, eq));
        for (const Json& entry : node)
            if (entry.is_object() && entry.contains(field) && Matches(entry[field], segment.substr(eq + 1)))
                return &entry;
        return nullptr;
    }
    size_t index = 0;
    // The whole segment must be an index in range: "1x" fails the end check, and from_chars itself
    // refuses an empty segment or "-1".
    auto [p, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
    if (ec != std::errc() || p != segment.data() + segment.size() || index >= node.size()) return nullptr;
    return &node[index];
}

// The six fields every dump has, whatever parts the scene holds.
Json FixedField(platform::Engine& engine, const platform::Prefs& prefs, std::string_view name) {
    if (name == "scene") return engine.ActiveScene();
    // Widened before the addition, so the largest int cannot overflow.
    if (name == "day") return static_cast<int64_t>(prefs.GetInt(kDaysKey)) + 1;
    if (name == "clock") return Clock();
    if (name == "shopOpen") return prefs.GetInt(kShopOpenKey) == 1;
    // To the cent, as the HUD shows it; a balance never stored reads null.
    if (name == "cash")
        return prefs.HasKey("cash") ? Json(platform::Money::RoundToCents(prefs.GetFloat("cash"))) : Json();
    if (name == "energy") return prefs.HasKey("energy") ? Json(prefs.GetInt("energy")) : Json();
    return nullptr;
}

}  // namespace

Json WorldDump::Build(platform::Engine& engine, const platform::Prefs& prefs) {
    Json world = Json::object();
    for (const char* name : {"scene", "day", "clock", "shopOpen", "cash", "energy"})
        world[name] = FixedField(engine, prefs, name);
    return platform::WorldState::Report(engine, std::move(world));
}

Json WorldDump::Field(platform::Engine& engine, const platform::Prefs& prefs, const std::string& name) {
    // A section named like a fixed field gives that field's value in its place.
    Json section = platform::WorldState::SectionOf(engine, name);
    return section.is_null() ? FixedField(engine, prefs, name) : section;
}

// "shelves.key=2243.count" takes three steps: the array, its matching entry, the count. A failed
// step ends the loop with null, and an empty path gives the world itself. The result points into
// world and must not outlive it. Dots split first, so a VALUE cannot contain one.
const Json* WorldDump::Find(const Json& world, std::string_view path) {
    const Json* node = &world;
    while (node && !path.empty()) {
        size_t dot = path.find('.');
        node = Step(*node, path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return node;
}

}  // namespace runner

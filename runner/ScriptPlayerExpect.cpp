/*
 * Checks one expect line against the settings store, the visible UI or a fresh world dump. RunNow
 * calls Expect inside the walking loop, so a check takes no game time. Each subject reads the
 * actual value, compares it with the typed expectation and reports a mismatch through one lambda,
 * which also sets quit_ and so ends the run.
 */
#include "runner/ScriptPlayer.h"

// expect lines: a settings value, a UI element or a world field checked against the script.
#include <cmath>
#include <optional>

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/UiSystem.h"
#include "runner/WorldDump.h"

namespace runner {

using namespace platform;

namespace {

// Strings are quoted to tell "40" from the number 40 in a message. They bypass dump(), which would
// escape them and throws on invalid UTF-8.
std::string Describe(const nlohmann::ordered_json& v) {
    return v.is_string() ? "\"" + v.get<std::string>() + "\"" : v.dump();
}

// Numbers match to half a cent (money and counts alike); everything else exactly.
bool SameValue(const nlohmann::ordered_json& actual, const nlohmann::ordered_json& expected) {
    // Both sides go through double, so an integer can match a decimal: 39.996 passes for 40.00 and
    // 39.99 does not. A string never equals a number.
    if (actual.is_number() && expected.is_number())
        return std::abs(actual.get<double>() - expected.get<double>()) < 0.005;
    return actual == expected;
}

}  // namespace

void ScriptPlayer::Expect(const ScriptCommand& cmd) {
    const Expectation& e = cmd.expectation;
    auto fail = [&](const std::string& actual) {
        Fail(cmd, "expected " + e.name + " " + e.written + ", found " + actual);
        quit_ = true;
    };
    using Subject = Expectation::Subject;
    switch (e.subject) {
        case Subject::Pref: {
            const Prefs& prefs = Prefs::Current();
            const std::optional<PrefType> type = prefs.TypeOf(e.name);
            // Handled first, as this is the one case where an absent key is the success.
            if (e.prefType == "missing") {
                if (type) fail("it is set");
                return;
            }
            if (!type) return fail("it is missing");
            nlohmann::ordered_json actual;
            // Read by the stored type, not the expected one, so that a type mismatch can still
            // show what is there.
            if (*type == PrefType::Int)
                actual = prefs.GetInt(e.name);
            else if (*type == PrefType::Float)
                actual = prefs.GetFloat(e.name);
            else
                actual = prefs.GetString(e.name);
            const bool typeMatches = (e.prefType == "int" && *type == PrefType::Int) ||
                                     (e.prefType == "float" && *type == PrefType::Float) ||
                                     (e.prefType == "string" && *type == PrefType::String);
            // The type counts even when the number agrees: a float 40 checked as an int fails with
            // "40.0 (not an int)".
            if (!typeMatches) return fail(Describe(actual) + " (not " + (e.prefType == "int" ? "an " : "a ") + e.prefType + ")");
            // A decimal rarely has an exact float form, so floats get a small tolerance: 40.0004
            // passes for 40 and 40.001 fails.
            const bool same = e.prefType == "float" ? std::abs(actual.get<double>() - e.value.get<double>()) < 0.0005
                                                    : actual == e.value;
            if (!same) fail(Describe(actual));
            return;
        }
        case Subject::UiVisible:
        case Subject::UiHidden:
        case Subject::UiText: {
            const UiSystem* ui = UiSystem::Current();
            std::optional<UiElementInfo> shown;
            // The first element whose name or path matches wins. With no UI nothing is shown, so
            // "hidden" holds while "visible" and "text" fail.
            if (ui)
                for (UiElementInfo& el : ui->VisibleElements())
                    if (el.name == e.name || el.path == e.name) {
                        shown = std::move(el);
                        break;
                    }
            if (e.subject == Subject::UiVisible && !shown) fail("it is hidden");
            if (e.subject == Subject::UiHidden && shown) fail("it is visible");
            // The text must be on show: a hidden element fails, and so does one without text, even
            // when the expected text is empty.
            if (e.subject == Subject::UiText) {
                if (!shown)
                    fail("it is hidden");
                else if (!shown->hasText || shown->text != e.value.get<std::string>())
                    fail(shown->hasText ? "\"" + shown->text + "\"" : "no text");
            }
            return;
        }
        case Subject::World: {
            Engine* engine = Engine::Current();
            if (!engine) return fail("no world");
            // The found value points into this dump, so the dump has to outlive the comparison.
            const auto world = WorldDump::Build(*engine, Prefs::Current());
            const auto* actual = WorldDump::Find(world, e.name);
            // An absent field differs from one holding null, which is compared and reported as
            // null.
            if (!actual)
                fail("no such field");
            else if (!SameValue(*actual, e.value))
                fail(Describe(*actual));
            return;
        }
    }
}

}  // namespace runner

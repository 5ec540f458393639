#pragma once
// Reads of the settings store that tell a value of the wrong type from an absent one. The
// store itself answers a wrong-typed read with the default in silence; the game wants the
// repair logged, and a whole number where a decimal is expected taken at its value.
#include <string_view>

namespace core {

class StoredValue {
public:
    // The float at key; an int there is taken as its value; a string gives the default (logged).
    static float Float(std::string_view key, float defaultValue);
    // The int at key; a float or string there gives the default (logged).
    static int Int(std::string_view key, int defaultValue);
    // A bool is stored as the int 1; absent or anything else reads false.
    static bool Bool(std::string_view key);
    static void SetBool(std::string_view key, bool value);
};

}  // namespace core

#pragma once
// The localization service: the languages the game carries, in a fixed order, and the one
// selected. A phone's service initialises in the background; the desktop's is ready at once,
// and tests can hold it uninitialised to see who waits for it.
#include <string>
#include <vector>

namespace platform {

struct Locale {
    std::string code;  // "en"
    std::string name;  // "ENGLISH", as the language control shows it
};

class Localization {
public:
    static bool IsInitialized();
    static void SetInitialized(bool initialized);

    static const std::vector<Locale>& AvailableLocales();
    // -1 until a language is selected.
    static int SelectedIndex();
    // False (logged) for an index outside the list or before initialisation.
    static bool SelectLocale(int index);
    // Back to the start state: initialised, nothing selected.
    static void Reset();
};

}  // namespace platform

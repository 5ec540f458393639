/*
 * Raises the stored count by one per tap and then redraws the label.
 */
#include "sandbox/TapCounter.h"

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace sandbox {

using namespace platform;

void TapCounter::OnTap() {
    Prefs& prefs = Prefs::Current();
    int taps = prefs.GetInt(kKey) + 1;
    prefs.SetInt(kKey, taps);
    Log::Info("The button was tapped ({} in all)", taps);
    Show();
}

void TapCounter::Show() {
    // Reads the store again, so Start and OnTap share this one path.
    if (label) label->text = "Taps: " + std::to_string(Prefs::Current().GetInt(kKey));
}

}  // namespace sandbox

#pragma once
// Keeps what a box placed in the store at design time (a starter box) still holds across
// restarts: every change of its unit count is stored under its name, and the next start makes
// the stored number of units instead of the design count. So a restart neither fills a partly
// unpacked box again nor empties one, and an emptied box left standing comes back empty.
#include <string>

#include "platform/Component.h"

namespace shopfloor {

class ObjectCountinBox;

class StarterBoxUnits : public platform::Component {
public:
    static constexpr const char* kKeyPrefix = "boxUnits";

    std::string value;  // the box's name in its key, set in the scene

    std::string Key() const { return kKeyPrefix + value; }

    // Before the goods counter makes its units at start: a stored count replaces the design one.
    void Awake() override;
    void LateUpdate() override;

private:
    ObjectCountinBox* Goods() const;
    int stored_ = -1;
};

}  // namespace shopfloor

#pragma once
// The parts of the building that come and go with the expansion steps: the floor strips and
// walls of each new area, and the walls between the store and the next area. They are set when
// the store is built, from the steps already bought, so the floor, the navigation mesh and the
// space racks and boxes are put back into have grown before the saved furniture loads; a step
// bought later applies at once.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "shopfloor/PlacedItemData.h"
#include "startup/StoreLayout.h"

namespace shopfloor {

class StoreExpansion : public platform::Component {
public:
    static platform::Ref<StoreExpansion> Instance;

    struct Part {
        platform::Ref<platform::GameObject> object;
        startup::StoreBlock block;
    };

    // The store's blocks and their objects; set by the store's builder.
    std::vector<Part> parts;
    startup::StoreLayout layout;

    // The steps the store is built with: the bought steps of a save that goes on, none for a
    // game that starts afresh (the save preparation clears the settings store after the store
    // is built).
    static int StartingSteps();

    // Shows the parts standing with that many steps and hides the others (their navigation
    // sources rebake the mesh), and gives the saved furniture's keepers the grown floor.
    void Apply(int steps);
    int Steps() const { return steps_; }
    // Where a saved rack or box may stand with that many steps: the floor, clear of the walls.
    StoreBounds BoundsAt(int steps) const;

    void Awake() override;
    void OnDestroy() override;

private:
    int steps_ = 0;
};

}  // namespace shopfloor

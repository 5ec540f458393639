#pragma once
// The goods inside a box: its product, how many units it holds and how many it can take back.
// The units are the children of this object; once the box has made its units at start, the
// count is whatever children it has, so a unit flying out or in is counted by where it hangs.
#include "core/ItemData.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "shopfloor/GridLayout3D.h"

namespace shopfloor {

class ObjectCountinBox : public platform::Component {
public:
    core::ItemData* itemDataList = nullptr;  // the product
    int maxCount = 0;                        // units the box can take back
    int itemCount = 0;                       // units in the box
    platform::Ref<GridLayout3D> _GridLayout3D;
    platform::Vector3 scale = platform::Vector3::One();  // of a unit in the box
    platform::Vector3 myRotaion;                         // Euler angles of a unit in the box
    bool cancount = false;

    bool HasUnits() const { return itemCount > 0; }
    bool IsFull() const { return itemCount >= maxCount; }
    // The unit that leaves first, or null for an empty box.
    platform::GameObject* FirstUnit() const;
    // itemCount from the children, as every frame does once the units exist.
    void Recount();
    // Re-arranges the units, a moment later as after every unit change.
    void ArrangeUnits();
    // The object that is the whole box (the counter sits inside it).
    platform::GameObject& Box() const;

    void Start() override;
    void Update() override;

private:
    void MakeUnits();
};

}  // namespace shopfloor

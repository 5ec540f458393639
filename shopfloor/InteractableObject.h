#pragma once
// A box lying in the store or carried by the player: its lid, its outlines and pointing arrow,
// and what happens to the box itself when it is picked up, thrown or dropped into the trash.
// Its goods are the ObjectCountinBox inside it.
#include <string>

#include "core/ItemsName.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Outline.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "shopfloor/ObjectCountinBox.h"

namespace shopfloor {

class InteractableObject : public platform::Component {
public:
    static constexpr const char* kTag = "Box";
    static constexpr int kLayer = 13;
    // Boxes of products an older version of the game sold differently are removed on devices
    // that never ran the version that sorted them out.
    static constexpr const char* kLegacyKey = "v115";
    static constexpr float kLegacyCheckDelay = 2;
    static constexpr float kAutoOpenDelay = 0.25f;
    static constexpr float kIconDelay = 0.5f;
    static constexpr float kThrowPushSeconds = 0.5f;
    static constexpr float kTrashFlightSeconds = 1;
    static constexpr float kTrashArc = 1;

    platform::Ref<platform::Collider> collider;
    platform::Vector3 startPos;
    platform::Quaternion startRot;
    platform::Quaternion rotationOfItemInHand;
    platform::Ref<platform::GameObject> arrow;
    platform::Ref<platform::Animator> arrowAnimator;
    platform::Ref<platform::Outline> highlighteffect;
    platform::Ref<platform::Animator> anim;
    bool isopen = false;
    platform::Ref<platform::Outline> highlightEffect;
    bool isSelected = false;
    std::string uniqueKey;
    bool isPickedByRestocker = false;
    platform::Ref<platform::GameObject> productIcon;
    bool throeObj = false;
    platform::Quaternion savedRotation;
    bool isFurniture = false;
    float throwSpeed = 10;
    int c = 0;
    platform::Ref<ObjectCountinBox> objectCountinBox;
    // Bought in this version (delivered, or made again from the saved boxes): the clean-up of an
    // older version's boxes never takes it, or a paid delivery of teddy bears would vanish.
    bool delivered = false;

    static bool IsLegacyProduct(core::itemsName product);

    // The player takes the box: true when it went to the hands.
    bool Interact();
    void Open();
    void Close();
    void ShowProductIcon();
    // Off the hands along the direction, falling and bouncing as physics has it.
    void ThrowObject(platform::Vector3 direction);
    // Arrow and aim outline off, gravity off.
    void HideTrnsparentObject();
    // Flies into the trash point, shrinking, and is destroyed there with whatever it holds.
    void Trash(platform::Vector3 trashPoint);
    bool Trashing() const { return trashing_; }
    // The physics of a box in the hands (following them, no gravity) or lying free.
    void SetCarried(bool carried);
    void RecordPose();

    void Start() override;

private:
    void LegacyCleanUp();
    platform::Routine ThrowPush(platform::Vector3 direction);
    platform::Routine TrashFlight(platform::Vector3 trashPoint);
    bool trashing_ = false;
};

}  // namespace shopfloor

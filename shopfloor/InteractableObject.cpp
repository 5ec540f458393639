/*
 * Takes one box from lying in the store through being carried, thrown or trashed. Interact decides
 * whether a pick-up may happen, turns the box's physics and colliders off and passes it to
 * GrabItem; ThrowObject frees it again and starts ThrowPush, while Trash writes the goods off and
 * starts TrashFlight, which ends by destroying the box. SetCarried is the shared switch between
 * following the hands and obeying physics. Once trashing_ is set it stays set, so a box on its way
 * to the trash can be neither picked up nor trashed again.
 */
#include "shopfloor/InteractableObject.h"

#include <algorithm>
#include <numbers>

#include "day/DayLog.h"
#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Rigidbody.h"
#include "platform/Time.h"
#include "platform/UiFactory.h"
#include "presentation/SoundManager.h"
#include "shopfloor/FurniturePlacement.h"
#include "shopfloor/GrabItem.h"
#include "shopfloor/ItemDetail.h"
#include "shopfloor/PlacedItemManager.h"
#include "tutorial/Tutorial.h"

namespace shopfloor {

using platform::GameObject;
using platform::Log;
using platform::Vector3;

namespace {

using platform::UiFactory;

}  // namespace

bool InteractableObject::IsLegacyProduct(core::itemsName product) {
    return product == core::itemsName::Teddy_Bears || product == core::itemsName::Beanie_Babies ||
           product == core::itemsName::Icecream_Vanilla;
}

void InteractableObject::Start() {
    GameObject& self = gameObject();
    self.SetParent(nullptr, true);
    RecordPose();
    self.tag = kTag;
    self.layer = kLayer;
    if (highlighteffect) highlighteffect->SetEnabled(false);
    // A link that is already set is kept; the search only fills an empty one. LegacyCleanUp and
    // Trash read it later and skip their work on the goods when it is null.
    if (!objectCountinBox) objectCountinBox = self.GetComponentInChildren<ObjectCountinBox>(true);
    // The check reads delivered, the saved key and the hands two seconds from now, so whoever
    // creates a box has until then to mark it delivered.
    Invoke([this] { LegacyCleanUp(); }, kLegacyCheckDelay);
}

void InteractableObject::RecordPose() {
    startPos = gameObject().Position();
    startRot = gameObject().Rotation();
}

// Judges the whole box by its first unit: an empty box, or a unit without item data, stays. Only
// the presence of the saved key counts, not its value.
void InteractableObject::LegacyCleanUp() {
    if (delivered || platform::Prefs::Current().HasKey(kLegacyKey) || !objectCountinBox) return;
    GameObject* unit = objectCountinBox->FirstUnit();
    auto* detail = unit ? unit->GetComponent<ItemDetail>() : nullptr;
    if (!detail || !detail->ItemData || !IsLegacyProduct(detail->ItemData->itemName)) return;
    // A box in the hands is the player's now; only boxes lying about are cleared away.
    if (auto* hands = GrabItem::instance.Get(); hands && hands->itemInHand == &gameObject()) return;
    Log::Info("Box {} of {} from an older version is removed", gameObject().name,
              core::ItemsNameText(detail->ItemData->itemName));
    engine().Destroy(&gameObject());
}

// A kinematic body ignores gravity and forces, so the carried box can be moved by its transform
// alone. On release the body is woken, because a sleeping one would not start to fall. A box
// without a body is left as it is.
void InteractableObject::SetCarried(bool carried) {
    if (auto* body = gameObject().GetComponent<platform::Rigidbody>()) {
        body->useGravity = !carried;
        body->isKinematic = carried;
        if (!carried) body->WakeUp();
    }
}

bool InteractableObject::Interact() {
    GrabItem* hands = GrabItem::instance.Get();
    if (!hands) {
        Log::Warning("Box {} cannot be picked up: no hands in the scene", gameObject().name);
        return false;
    }
    // isSelected is set from outside while the aim rests on the box, so a press without aim stops
    // here.
    if (isPickedByRestocker || !isSelected || !hands->HandsEmpty() || trashing_) return false;
    // Asked last because a refusal here counts towards releasing the cool-down; presses turned
    // down by the checks above must not count. After this line the pick-up always goes through.
    if (!hands->PassCooltime(*this)) return false;

    hands->StartCooltime();
    SetCarried(true);
    if (gameObject().GetComponent<platform::BoxCollider>())
        for (auto* box : gameObject().GetComponentsInChildren<platform::BoxCollider>(true))
            box->SetEnabled(false);
    if (hands->boxCamera) hands->boxCamera->SetEnabled(true);
    presentation::SoundManager::Play(&presentation::SoundManager::grab);

    // Recorded before Grab, so startPos and startRot keep the place where the box lay and not one
    // in the hands.
    RecordPose();
    if (collider) collider->SetEnabled(false);
    hands->Grab(*this);
    HideTrnsparentObject();
    // A box in the hands moves the tutorial's box steps on.
    if (tutorial::Tutorial* guide = tutorial::Tutorial::Insatnce.Get()) guide->BoxPickedUp(*this);
    if (FurniturePlacement* placement = FurniturePlacement::Find()) placement->FurnitureCameraOff();

    // Read after BoxPickedUp, so the buttons follow the tutorial's state once that step has been
    // handled.
    const bool tutorial = tutorial::TutorialProgress::IsRunning();
    if (isFurniture) {
        UiFactory::Show(hands->openbtn, true);
        return true;
    }
    // A box that is already open gets its close button only outside the tutorial. A closed one
    // opens by itself a quarter of a second later, but its buttons switch at once to those of an
    // open box.
    if (isopen) {
        if (!tutorial) UiFactory::Show(hands->closebtn, true);
    } else {
        Invoke([this] { Open(); }, kAutoOpenDelay);
        UiFactory::Show(hands->closebtn, true);
        UiFactory::Show(hands->openbtn, false);
    }
    return true;
}

void InteractableObject::Open() {
    isopen = true;
    UiFactory::Show(productIcon, false);
    if (anim) {
        anim->SetBool("open", true);
        anim->SetBool("close", false);
    }
}

// isopen changes at once, without waiting for the lid; only the icon is delayed, by half a second.
void InteractableObject::Close() {
    isopen = false;
    if (anim) {
        anim->SetBool("open", false);
        anim->SetBool("close", true);
    }
    Invoke([this] { ShowProductIcon(); }, kIconDelay);
}

void InteractableObject::ShowProductIcon() {
    UiFactory::Show(productIcon, true);
}

void InteractableObject::HideTrnsparentObject() {
    UiFactory::Show(arrow, false);
    if (highlightEffect) highlightEffect->SetEnabled(false);
    SetCarried(true);
}

// The box is detached, freed and made solid before the checks, so with a missing body or a zero
// direction only the push is left out.
void InteractableObject::ThrowObject(Vector3 direction) {
    GameObject& self = gameObject();
    savedRotation = self.Rotation();
    throeObj = true;
    SetCarried(false);
    // Its own size again, shown smaller only while in the hands.
    self.localScale = Vector3::One();
    self.SetParent(nullptr, true);
    if (collider) {
        collider->isTrigger = false;
        collider->SetEnabled(true);
    }
    self.tag = kTag;
    self.SetActive(true);
    if (!gameObject().GetComponent<platform::Rigidbody>()) {
        Log::Warning("Box {} has no body to throw; it stays where it is", self.name);
        throeObj = false;
        return;
    }
    float length = direction.Magnitude();
    // Written as a negated test so that a NaN length is refused along with zero.
    if (!(length > 0)) {
        Log::Warning("Box {} thrown without a direction; it drops", self.name);
        throeObj = false;
        return;
    }
    // ThrowPush needs a direction of length 1: (0, 0, 2) becomes (0, 0, 1).
    StartRoutine(ThrowPush(direction / length));
}

// The push lasts half a second and holds the box at the throw speed along the direction, once
// per physics step: adding the whole speed every frame would make the throw as strong as the
// frame rate is high.
platform::Routine InteractableObject::ThrowPush(Vector3 direction) {
    const double end = platform::Time::GameTime() + kThrowPushSeconds;
    double lastStep = -1;
    while (platform::Time::GameTime() < end) {
        auto* body = gameObject().GetComponent<platform::Rigidbody>();
        if (!body || body->isKinematic) break;  // picked up again meanwhile
        const double step = engine().time.fixedTime;
        // Several frames can fall within one physics step and see the same fixedTime; only the
        // first of them pushes.
        if (step != lastStep) {
            lastStep = step;
            // Only the shortfall along the direction is added: at throwSpeed 10 and 4 already
            // reached, the box gains 6. At 12 the result is -2 and nothing brakes it. Falling
            // across the direction is untouched.
            float missing = throwSpeed - platform::Dot(body->velocity, direction);
            if (missing > 0) body->AddForce(direction * missing, platform::ForceMode::VelocityChange);
        }
        co_await platform::NextFrame();
    }
    throeObj = false;
}

void InteractableObject::Trash(Vector3 trashPoint) {
    // A second call ends here, so the goods are written off once.
    if (trashing_) return;
    trashing_ = true;
    isSelected = false;
    // The goods leave the store now, in the same save as the box: the flight is only a picture.
    if (const ObjectCountinBox* goods = objectCountinBox.Get(); goods && !isFurniture)
        day::DayLog::UnitsDiscarded(goods->itemCount);
    // Comes after trashing_ is set, so code that now asks Trashing() hears true.
    PlacedItemManager::BoxesChanged();
    StartRoutine(TrashFlight(trashPoint));
}

platform::Routine InteractableObject::TrashFlight(Vector3 trashPoint) {
    GameObject& self = gameObject();
    self.SetParent(nullptr, true);
    SetCarried(true);
    for (auto* shape : self.GetComponentsInChildren<platform::Collider>(true)) shape->SetEnabled(false);
    const Vector3 start = self.Position();
    const Vector3 startScale = self.localScale;
    float elapsed = 0;
    // Halfway, at t = 0.5, the box is midway to the trash point, raised by the full arc of 1 and
    // at half its starting scale. The time is added after the wait, so the first pass draws t = 0
    // and the loop ends before drawing t = 1; the lines after it set the exact end.
    while (elapsed < kTrashFlightSeconds) {
        float t = elapsed / kTrashFlightSeconds;
        self.SetPosition(start + (trashPoint - start) * platform::mathf::Clamp01(t) +
                         Vector3::Up() * (std::sin(std::numbers::pi_v<float> * t) * kTrashArc));
        self.localScale = startScale * (1 - t);
        co_await platform::NextFrame();
        elapsed += platform::Time::DeltaTime();
    }
    self.SetPosition(trashPoint);
    self.localScale = Vector3::Zero();
    // Told before Destroy, while the box still exists.
    if (tutorial::Tutorial* guide = tutorial::Tutorial::Insatnce.Get()) guide->TrashFlightEnded();
    engine().Destroy(&self);
}

}  // namespace shopfloor

#pragma once
// The restocker the player can hire for the day: every 2 s it looks for boxes of goods lying
// free in the store, fetches one that some shelf row has a free slot for, opens it, carries it
// to the best row (the one already holding the product first), puts the units in one by one
// through the shelf rule the player uses (each saved at once), and throws the emptied box in the
// trash; a box with goods no row can take goes back to the delivery area with its count. At the
// next day's start it puts down what it holds where it stands and goes home. The hire survives
// a restart within its day.
#include <string>
#include <vector>

#include "customers/HireableStaff.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/NavMeshAgent.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace core {
struct ItemData;
}
namespace shopfloor {
class InteractableObject;
class ObjectCountinBox;
class ShelfDetails;
}  // namespace shopfloor

namespace customers {

class Restocker : public HireableStaff {
public:
    template <typename T>
    using Ref = platform::Ref<T>;
    using Vector3 = platform::Vector3;

    enum class RestockerState { Idle, FetchingBox, GoingToShelf, Placing, GoingToTrash, GoingToDelivery, Returning };

    static platform::Ref<Restocker> Instance;
    static constexpr const char* kHireDayKey = "restockerHireDay";
    static constexpr const char* kHirePaidKey = "restockerHirePaid";
    static constexpr const char* kUnlockedKey = "restockerUnlocked";
    static constexpr int kHireEnergy = 10;
    static constexpr float kHireCash = 100;
    static constexpr float kScanSeconds = 2;
    static constexpr float kStartDelay = 3;
    static constexpr float kArrived = 0.3f;
    static constexpr float kNearBin = 3;        // close enough to throw into the trash or put a box down
    static constexpr float kReachBox = 1.2f;    // close enough to take a box from a table
    static constexpr float kPlaceSeconds = 0.6f;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kWalkGivesUpAfter = 30;  // a walk it cannot finish ends where it is
    static constexpr float kWalkSpeed = 2.5f;

    Ref<platform::NavMeshAgent> agent;
    Vector3 startPos;
    float startYaw = 0;
    Ref<platform::GameObject> handsParent;
    Vector3 trashTarget;
    Vector3 deliveryArea;
    std::vector<Ref<shopfloor::InteractableObject>> pendingBoxes;
    Ref<shopfloor::InteractableObject> currentBox;
    Ref<shopfloor::ShelfDetails> targetShelf;
    Ref<shopfloor::InteractableObject> throwing;  // the emptied box on its way into the trash
    float lastActionTime = -1000;
    float actionCooldownSeconds = 0.5f;
    bool isHierd = false;
    RestockerState state = RestockerState::Idle;
    Ref<platform::GameObject> particles;
    bool isFired = true;

    bool Hired() const override { return isHierd; }
    bool Male() const override { return true; }

    // Hires for energy or cash; too little opens the offer; one already hired costs nothing.
    void WatchVideorESTOCKER(bool isenergy);
    void HireRestocker();
    // The day is over: what it holds is put down where it stands, and it goes home.
    void FireRestocker();
    void RegisterNewBox(shopfloor::InteractableObject& box);

    // A box it may take: lying free in the store (in nobody's hands, not being thrown away),
    // not furniture, with goods.
    static bool Qualifies(const shopfloor::InteractableObject& box);
    // A free slot for the product on the row, by the row's own rules.
    static bool HasRoom(const shopfloor::ShelfDetails& shelf, const core::ItemData& product);
    bool HasShelfSpaceForBox(const shopfloor::InteractableObject& box) const;
    // The row that already holds the product with room first, else the first row with room.
    shopfloor::ShelfDetails* TrySelectTargetShelf(const core::ItemData& product) const;
    static const char* StateName(RestockerState state);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    platform::Routine StartUp();
    platform::Routine Scan();
    void TryEnqueueBoxes();
    bool TryPickNextBox();
    void WalkTo(Vector3 target, RestockerState next);
    void WakeAgent();
    bool Arrived(Vector3 target, float within) const;
    bool CooledDown() const;
    void AttachAndOpenCurrentBox();
    void PlaceOneItem();
    void AfterPlacing();
    void GoToShelfOrBack();
    void PutDownCurrentBox(Vector3 at);
    void NextOrHome();
    shopfloor::ObjectCountinBox* Contents() const;
    void Book(const char* paidWith);
    void SetShown(bool shown);

    platform::RoutineHandle scan_;
    Ref<platform::GameObject> boxParent_;  // where the box lay in the scene before it took it
    Vector3 walkTarget_;
    float walkingFor_ = 0;
    float placeWait_ = 0;
    bool placing_ = false;
};

}  // namespace customers

#pragma once
// The customer population and the queue: a pool of customer characters, the street crowd kept
// at a cap set by the device's memory and the shop level, the three lists the game finds
// customers by (every one alive, those inside the shop, those sent to the checkout), the row of
// checkout places, the customers served today and towards the next level, and the level bar.
//
// Spawning runs as one pass at a time: a request while a pass runs is dropped, so passes never
// pile up however many customers despawn. A customer leaving the queue by any way gives its
// place back and the queue moves up, so a place is never held by someone who has gone.
#include <deque>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "customers/CheckOutPoint.h"
#include "customers/CustomerQueue.h"
#include "customers/NPC_Controller.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/RandomStream.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace customers {

// A spawn place on the street: where a customer appears and which way it faces.
struct StreetPoint {
    platform::Vector3 position;
    float yaw = 0;
};

class NPCS_Queue_Manager : public CustomerQueue {
public:
    template <typename T>
    using Ref = platform::Ref<T>;
    using GameObject = platform::GameObject;
    using Vector3 = platform::Vector3;

    static Ref<NPCS_Queue_Manager> Instance;

    static constexpr const char* kServedTodayKey = "totalCustomersEntertained";
    static constexpr const char* kServedForLevelKey = "totalCustomersEntertainedforLevel";
    static constexpr const char* kBoxCleanupKey = "v115";
    static constexpr const char* kPoolName = "NPCPool";
    static constexpr const char* kCustomerTemplate = "Customer";
    static constexpr int kDefaultPoolSize = 20;
    static constexpr int kLargeDeviceMB = 4096;
    static constexpr float kStartDelay = 2;
    static constexpr float kBoxCleanupDelay = 10;
    static constexpr float kReplacementGap = 5;
    static constexpr float kPassStartDelay = 1;
    static constexpr float kDayOverPause = 20;
    static constexpr float kSpawnGap = 1;
    static constexpr int kInsideForAnotherPass = 2;      // a pass ends for good once this many are inside
    static constexpr int kInsideForReplacementPass = 9;  // a replacement starts a pass up to this many

    // ---- scene values ----
    std::vector<Ref<CheckOutPoint>> CheckOutPointsList;
    std::vector<Vector3> patrolPoint;
    std::vector<StreetPoint> startPoint;
    std::string npcControllerPrefab = kCustomerTemplate;
    StreetPoint npcPositionForTutorial;
    Ref<core::GameManager> gameManager;
    Ref<GameObject> dayEndDay;
    int poolSize = kDefaultPoolSize;
    // The yaw a customer turns to at the counter and in the queue, facing the counter.
    float counterYaw = 0;

    // ---- state ----
    std::vector<Ref<NPC_Controller>> npcsInQueue;
    std::vector<Ref<NPC_Controller>> npcsList;
    std::vector<Ref<NPC_Controller>> npcsinShop;
    std::deque<Ref<NPC_Controller>> npcPool;
    Ref<GameObject> poolParent;
    int maxnNpsCanInShop = 3;
    int totalCustomersEntertained = 0;
    int totalCustomersEntertainedforLevel = 0;
    int spawncount = 0;

    // ---- the pool ----
    void PrePopulateNPCPool();
    // A customer at the position, fresh from the pool (reset to a new visit) or newly made.
    NPC_Controller* GetPooledNPC(Vector3 position, platform::Quaternion rotation);
    void ReturnNPCToPool(NPC_Controller* npc);

    // ---- spawning ----
    static int SpawnCap(int memoryMB, int shopLevel);
    // Starts a spawn pass unless one is running; true when one was started.
    bool SpawnNpcs();
    bool SpawnPassRunning() const { return spawnPass_.IsRunning(); }
    void SpawnNpc1();
    void SpawnNpcsForTutorial();
    // One more tutorial customer, sent when the lesson's customers have all gone unserved.
    void SpawnForTutorial();
    NPC_Controller* SpawnAt(size_t index);

    // ---- lists ----
    void CleanList();
    void CheckMissingNPCS();
    void CleanupNPC(NPC_Controller* npc);
    void JoinShop(NPC_Controller& npc);
    // Out of the shop and the queue, by whatever way: its place goes back and the queue moves up;
    // the end of the day is told when this was the last customer inside.
    void LeaveShop(NPC_Controller& npc);
    void JoinQueue(NPC_Controller& npc);
    void LeaveQueue(NPC_Controller& npc);
    // The customer despawns: out of every list, back to the pool, a replacement is asked for.
    void Despawn(NPC_Controller& npc);
    int CustomersInside() const override;
    bool Contains(const std::vector<Ref<NPC_Controller>>& list, const NPC_Controller& npc) const;

    // ---- the queue ----
    // The customer's place: the one it holds, else the first free one; null when all are held.
    CheckOutPoint* ClaimPlace(NPC_Controller& npc);
    void ReleasePlace(NPC_Controller& npc);
    // The place's number in the row: 0 at the counter.
    int PlaceIndex(const CheckOutPoint& place) const;
    // Every place is given back and the queue claims again in order, so it moves up.
    void MoveQueueUp();
    // A sale was accepted: the served counters and the level's progress rise with its money.
    void CountServed();
    // The served customer has left the counter: the queue moves up.
    void UpdateQueList();
    void UpdateLevelBar();
    static bool LoadBoolean(std::string_view key);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    platform::Routine StartUp();
    platform::Routine SpawnPass();
    platform::Routine TutorialSpawns();
    void ShowClosingHint();
    static void Prune(std::vector<Ref<NPC_Controller>>& list);

    void DressNext(NPC_Controller& npc);

    platform::RoutineHandle spawnPass_;
    // The customers' looks come from a stream of their own, started from the game's seed.
    static constexpr std::uint64_t kLooksSalt = 0x100C5;
    platform::RandomStream looksRandom_{platform::Random::CurrentSeed(), kLooksSalt};
    int made_ = 0;
    bool streetEmptyTold_ = false;  // customers made so far, for their names in the log
};

}  // namespace customers
